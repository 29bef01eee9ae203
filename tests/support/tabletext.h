#pragma once
// A table as UTF-8 text, so that a failing comparison shows the whole table.

#include <string>

#include "records/codepage.h"
#include "reports/stats/report.h"

namespace testsupport {

// The title, then the header and each row as cells joined by "|", one a line.
inline std::string TableText(const reports::Table& table) {
  std::string text = records::DecodeCp932(table.title) + "\n";
  const auto line = [&text](const records::Lines& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "|" : "") + records::DecodeCp932(cells[i]);
    text += "\n";
  };
  line(table.header);
  for (const records::Lines& row : table.rows) line(row);
  return text;
}

// The text of the report's table of that identity, or "(none)".
inline std::string TableText(const reports::Report& report, reports::TableId id) {
  const reports::Table* table = report.Find(id);
  return table ? TableText(*table) : "(none)";
}

}  // namespace testsupport
