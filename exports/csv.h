#pragma once
// The CSV forms of a report, of a period's list of visits and of one
// student's history, as a spreadsheet opens them on a Japanese desktop.

#include <cstddef>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"
#include "reports/entry/history.h"
#include "reports/logs/visitrows.h"
#include "reports/stats/report.h"

namespace exports {

// Adds one line of fields, each quoted as below, and CR LF. A field from
// firstNumberColumn on that is a whole number (perhaps negative) is written
// as it is; any other field is text, and a text that a spreadsheet would
// run as a formula (one that begins with "=", "+", "-", "@", a tab or a CR)
// gets an apostrophe first, which the spreadsheet takes as "text" and does
// not show.
void AppendCsvLine(records::Bytes& out, const records::Lines& fields,
                   std::size_t firstNumberColumn = static_cast<std::size_t>(-1));

// Every table in order: a line holding its title, the header line, its rows
// and one empty line; a report with notes or without names starts with its
// title and period, those sentences and an empty line. Code page 932, CR LF
// line ends; a field stands in double quotes (its own doubled) only when it
// holds a comma, a double quote, a CR or an LF.
records::Bytes ReportCsv(const reports::Report& report);

// Puts ReportCsv in the file's place in one step (records::ReplaceFile), so
// that a failure leaves no half-written file.
void WriteReportCsv(const reports::Report& report, std::string_view path);

// The list as CSV (AppendCsvLine): the header, then a line a visit; CP932,
// CR LF line ends.
records::Bytes VisitRowsCsv(const reports::VisitRows& rows);
// Puts VisitRowsCsv in the file's place in one step.
void WriteVisitRowsCsv(const reports::VisitRows& rows, std::string_view path);

// The history as CSV: the header クラス,番号,氏名 and those of HistoryHeader,
// then one line per visit; CR LF line ends, a field in double quotes only
// when it holds a comma, a double quote or a line end (a double quote inside
// doubled). The bytes of these four never occur inside a character.
// With names hidden, the name column gives the class and number
// (StudentLabel), and the student's name is left out wherever else it
// stands (HiddenNames).
records::Bytes HistoryCsv(const reports::StudentKey& student,
                          const std::vector<reports::HistoryVisit>& visits,
                          const records::RegionalSettings& settings, bool hideNames = false);

}  // namespace exports
