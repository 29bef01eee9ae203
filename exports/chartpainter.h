#pragma once
// The charts of a report drawn with QPainter: the same drawing on the screen,
// in the PDF and on the printer. Qt GUI only, no widgets.

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <vector>

#include "exports/charts.h"

class QPainter;

namespace exports {

// Draws the chart into place on painter: its title at the top, its legend at
// the bottom, and its columns, bars or pie between, every label in font.
void PaintChart(QPainter& painter, const Chart& chart, const QFont& font, const QRectF& place);

// The scale of a chart's counts: from 0 to a whole number of steps, the
// highest stack of a category at most, and at least 4; the step the first of
// 1, 2, 5, 10, 20, 50 … that needs at most eight ticks.
struct ChartScale {
  int step;
  int top;
  friend bool operator==(const ChartScale&, const ChartScale&) = default;
};
ChartScale ChartScaleOf(const Chart& chart);

// Where a pie and the names of its slices go in area: each slice from its
// start through its span (degrees, counter-clockwise from three o'clock, as
// QPainter::drawPie takes them), its name and value whole beside it.
struct PieSlice {
  std::size_t series;
  double start;
  double span;
  QString text;
  QRectF place;
  Qt::Alignment alignment;
};
struct PieLayout {
  QRectF circle;
  std::vector<PieSlice> labels;  // none for a pie of nothing
};
PieLayout LayOutPie(const Chart& chart, const QFontMetricsF& metrics, const QRectF& area);

}  // namespace exports
