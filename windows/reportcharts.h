#pragma once
// The charts of a report, for the statistics window, the PDF and the print
// alike. They are drawn with Qt Charts; a build without Qt Charts (a Windows
// build where its source could not be had) draws none, and says so through
// DrawnCharts.

#include <QFont>
#include <QRectF>
#include <vector>

#include "exports/charts.h"
#include "reports/report.h"

class QPainter;
class QWidget;

namespace windows {

// The charts of the report that this build draws: all of them, or none.
std::vector<exports::Chart> DrawnCharts(const reports::Report& report);

// A new view of the chart, in the given font, owned by parent. A wide chart
// takes the whole width of its page, where more keys fit side by side.
QWidget* MakeChartView(const exports::Chart& chart, const QFont& font, bool wide, QWidget* parent);

// Draws the chart into place on painter: it is laid out at twice the size of
// its place, where every label finds room in the font, and drawn scaled.
void PaintChart(QPainter& painter, const exports::Chart& chart, const QFont& font, const QRectF& place,
                bool wide);

}  // namespace windows
