#pragma once
// The CSV form of a report, as a spreadsheet opens it on a Japanese desktop.

#include <cstddef>

#include "records/bytes.h"
#include "reports/report.h"

namespace reports {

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
records::Bytes ReportCsv(const Report& report);

// Puts ReportCsv in the file's place in one step (records::ReplaceFile), so
// that a failure leaves no half-written file.
void WriteReportCsv(const Report& report, std::string_view path);

}  // namespace reports
