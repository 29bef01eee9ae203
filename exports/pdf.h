#pragma once
// A report on paper: A4 pages with the heading and the charts first, then
// every table, for the PDF file and the printer alike. Qt GUI only, no
// widgets: the command line draws it without a display.

#include <string>
#include <string_view>

#include "reports/stats/report.h"

class QPagedPaintDevice;

namespace exports {

// Paints the report on the device's pages, from its first page on; false
// when the device could not be painted on.
bool PaintReport(const reports::Report& report, QPagedPaintDevice& device);

// Writes the report as an A4 PDF to path (CP932), with its fonts embedded, in
// one step: nothing is left half-written, an earlier file stays as it was on
// a failure. Throws records::FileCreateError(path) when the file cannot be
// written. Needs no display: without a Qt application it makes a GUI one of its
// own, offscreen unless QT_QPA_PLATFORM says otherwise, for the call.
void WriteReportPdf(const reports::Report& report, std::string_view path);

// The same PDF as bytes, for a caller that puts them in place itself;
// empty when it could not be made.
std::string ReportPdf(const reports::Report& report);

}  // namespace exports
