// The charts of a build without Qt Charts: none. The statistics window then
// has no page of charts and the PDF goes straight to the tables; the Excel
// workbook keeps its own charts, which Excel draws.

#include "windows/reportcharts.h"

namespace windows {

std::vector<exports::Chart> DrawnCharts(const reports::Report&) { return {}; }

QWidget* MakeChartView(const exports::Chart&, const QFont&, bool, QWidget*) { return nullptr; }

void PaintChart(QPainter&, const exports::Chart&, const QFont&, const QRectF&, bool) {}

}  // namespace windows
