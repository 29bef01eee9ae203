#pragma once
// The monthly report's one page (月報) drawn with QPainter, for the PDF and
// the printer: what reports::MonthlySheet holds, the remarks to write by
// hand and the approval boxes, all on one A4 page. Qt GUI only.

#include <QRectF>
#include <vector>

#include "exports/papergrid.h"
#include "reports/stats/report.h"

namespace exports {

// The draws of the page within body (points from its top left), for a
// report that has its sheet.
std::vector<PaperDraw> MonthlyPageDraws(const reports::Report& report, const QRectF& body);

}  // namespace exports
