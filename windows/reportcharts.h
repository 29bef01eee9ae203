#pragma once
// The charts of a report (exports::ReportCharts), drawn with Qt Charts for
// the statistics window, the PDF and the print alike.

#include <QFont>
#include <QRectF>
#include <vector>

#include "exports/charts.h"
#include "reports/report.h"

class QPainter;
class QWidget;

namespace windows {

// A new view of the chart, in the given font, owned by parent. A wide chart
// takes the whole width of its page, where more keys fit side by side.
QWidget* MakeChartView(const exports::Chart& chart, const QFont& font, bool wide, QWidget* parent);

// Draws the chart into place on painter: it is laid out at twice the size of
// its place, where every label finds room in the font, and drawn scaled.
void PaintChart(QPainter& painter, const exports::Chart& chart, const QFont& font, const QRectF& place,
                bool wide);

}  // namespace windows
