/*
 * Turns the tables of a report into comma-separated text and writes it to a file. Titles and cells
 * alike pass through AppendField, which decides on quoting, and the whole text is built in memory
 * before ReplaceFile receives it.
 */
#include "reports/csv.h"

#include "records/files.h"

namespace reports {
namespace {

void AppendField(records::Bytes& out, std::string_view field) {
  // None of these four bytes is ever the second byte of a CP932 character.
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += field;
    return;
  }
  out += '"';
  for (const char c : field) {
    // An inner quote is written twice, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvLine(records::Bytes& out, const records::Lines& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // No comma precedes the first cell, so an empty row gives just a line end.
    if (i > 0) out += ',';
    AppendField(out, cells[i]);
  }
  out += "\r\n";
}

records::Bytes ReportCsv(const Report& report) {
  records::Bytes out;
  for (const Table& table : report.tables) {
    AppendField(out, table.title);
    out += "\r\n";
    AppendCsvLine(out, table.header);
    for (const records::Lines& row : table.rows) AppendCsvLine(out, row);
    out += "\r\n";
  }
  return out;
}

void WriteReportCsv(const Report& report, std::string_view path) {
  records::ReplaceFile(path, ReportCsv(report));
}

}  // namespace reports
