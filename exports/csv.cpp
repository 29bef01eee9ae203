/*
 * Builds CSV text in memory, in CP932, and hands it to the file functions as a whole. Each line
 * goes through AppendCsvLine, which decides cell by cell whether it is a number or text, and
 * AppendField, which then adds the apostrophe and the quotes. ReportCsv, VisitRowsCsv and
 * HistoryCsv differ only in the lines they gather, so the rules of quoting stand in one place.
 */
#include "exports/csv.h"

#include <charconv>

#include "records/codepage.h"
#include "records/files.h"
#include "reports/stats/hidenames.h"

namespace exports {
namespace {

using records::Bytes;
using records::Sjis;

// A text that a spreadsheet opening the file would run as a formula.
bool LooksLikeFormula(std::string_view field) {
  // Looks at the first byte alone, which always begins a character. An "@" can also be the second
  // byte of a CP932 character, but never stands first there.
  return !field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
}

// Lets a count such as -5 through without an apostrophe, though it begins with "-". A leading "+",
// a space or a decimal point makes it text.
bool IsWholeNumber(std::string_view field) {
  long long number = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, number);
  return !field.empty() && error == std::errc() && stop == end;
}

// The apostrophe comes before the test for quotes, so it ends up inside them: =A1,B1 becomes
// "'=A1,B1".
void AppendField(records::Bytes& out, std::string_view field, bool number) {
  const records::Bytes text =
      !number && LooksLikeFormula(field) ? "'" + records::Bytes(field) : records::Bytes(field);
  // None of these four bytes is ever the second byte of a CP932 character.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    // A quote inside is written twice: a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

// Left at its default, firstNumberColumn is the largest std::size_t, which no index reaches, so
// every cell of the line is text.
void AppendCsvLine(records::Bytes& out, const records::Lines& cells, std::size_t firstNumberColumn) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    // Both must hold: a whole number before the count columns, and a word within them, are still
    // treated as text.
    AppendField(out, cells[i], i >= firstNumberColumn && IsWholeNumber(cells[i]));
  }
  out += "\r\n";
}

records::Bytes ReportCsv(const reports::Report& report) {
  records::Bytes out;
  // A report with neither notes nor hidden names starts straight with its first table.
  if (!report.heading.notes.empty() || report.heading.namesHidden) {
    records::Lines first{report.heading.title, reports::PeriodText(report.period)};
    if (!report.heading.school.empty()) first.push_back(report.heading.school);
    AppendCsvLine(out, first);
    if (report.heading.namesHidden) AppendCsvLine(out, {reports::NamesHiddenNote()});
    for (const records::Bytes& note : report.heading.notes) AppendCsvLine(out, {note});
    out += "\r\n";
  }
  for (const reports::Table& table : report.tables) {
    AppendCsvLine(out, {table.title});
    AppendCsvLine(out, table.header);
    // Only the rows pass the first count column; titles and headers are written as text
    // throughout.
    for (const records::Lines& row : table.rows) AppendCsvLine(out, row, table.firstCountColumn);
    out += "\r\n";
  }
  return out;
}

void WriteReportCsv(const reports::Report& report, std::string_view path) {
  records::WriteExportFile(path, ReportCsv(report));
}

records::Bytes VisitRowsCsv(const reports::VisitRows& rows) {
  Bytes out;
  AppendCsvLine(out, rows.header);
  for (const records::Lines& row : rows.rows) AppendCsvLine(out, row);
  return out;
}

void WriteVisitRowsCsv(const reports::VisitRows& rows, std::string_view path) {
  records::ReplaceFile(path, VisitRowsCsv(rows));
}

Bytes HistoryCsv(const reports::StudentKey& student, const std::vector<reports::HistoryVisit>& visits,
                 const records::RegionalSettings& settings, bool hideNames) {
  Bytes csv;
  records::Lines header{Sjis("クラス"), Sjis("番号"), Sjis("氏名")};
  for (Bytes& title : reports::HistoryHeader()) header.push_back(std::move(title));
  AppendCsvLine(csv, header);
  // With the names shown the list is empty, so there is no name to take out below.
  const reports::HiddenNames names(hideNames ? records::Lines{student.name} : records::Lines{});
  const bool manyClasses = reports::HistoryOfManyClasses(visits);
  for (const reports::HistoryVisit& visit : visits) {
    // A child followed across the years: each visit under its own year's class.
    const Bytes studentClass =
        manyClasses ? Bytes(visit.visit.Value(records::Field::Class)) : student.studentClass;
    const Bytes number = manyClasses ? Bytes(visit.visit.Value(records::Field::Number)) : student.number;
    records::Lines fields{studentClass, number,
                          hideNames ? reports::StudentLabel(studentClass, number) : student.name};
    for (Bytes& cell : reports::HistoryCells(visit, settings, hideNames)) fields.push_back(std::move(cell));
    // Runs over every field, the class and number too, and before the line is built, so the search
    // sees the plain text without quotes or an apostrophe.
    for (Bytes& field : fields) field = names.Without(field);
    AppendCsvLine(csv, fields);
  }
  return csv;
}

}  // namespace exports
