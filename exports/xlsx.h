#pragma once
// A report as an Excel workbook (.xlsx): one sheet per table, the counts as
// numbers, and native Excel charts beside the main tables. No Qt.

#include <string_view>

#include "reports/logs/visitrows.h"
#include "reports/stats/dayjournal.h"
#include "reports/stats/report.h"

namespace exports {

// Writes the workbook to path (CP932) in one step: nothing is left
// half-written and an earlier file stays as it was on a failure. Throws
// records::FileCreateError(path) or records::StreamWriteError() when the file
// cannot be written.
void WriteReportXlsx(const reports::Report& report, std::string_view path);

// Writes the day's journal (保健日誌) to path as one sheet that prints on one
// A4 page (more pages down only for a very busy day, its header repeated),
// in one step as WriteReportXlsx does, and throws as it does.
void WriteDayJournalXlsx(const reports::DayJournal& journal, std::string_view path);

// Writes every visit of a period (来室一覧) as one sheet: the header frozen
// with a filter on it, the columns sized, the dates as dates and the
// temperatures as numbers, printed landscape one page wide with the header
// on every page. In one step, and throws, as WriteReportXlsx does.
void WriteVisitRowsXlsx(const reports::VisitRows& rows, std::string_view path);

// The name a sheet of the title gets: Excel's rules allow at most 31
// characters and none of []:*?/\ in a name. UTF-8.
std::string SheetName(std::string_view titleUtf8);

// The version of libxlsxwriter that writes the workbooks.
std::string XlsxWriterVersion();

}  // namespace exports
