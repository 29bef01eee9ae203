/*
 * Replaces students' names in a finished report with a label made of class and number. HideNames
 * goes through the tables and picks the treatment by table id: tables with a name cell have it
 * rewritten in place, while unreadable lines are still raw text and go through LineWithoutName.
 * Both ways build the label with StudentLabel, so a student reads the same throughout.
 */
#include "reports/names.h"

#include "records/codepage.h"
#include "records/columns.h"
#include "reports/visits.h"

namespace reports {
namespace {

using records::Field;

// Every column of a visit line shares its place in both kinds' layouts up
// to the name.
constexpr std::size_t kClassColumn = records::ColumnOf(records::vkInternal, Field::Class);
constexpr std::size_t kNumberColumn = records::ColumnOf(records::vkInternal, Field::Number);
constexpr std::size_t kNameColumn = records::ColumnOf(records::vkInternal, Field::Name);
// LineWithoutName reads lines of either kind by the internal layout, and both day sheets share
// these constants; a layout that moves one of the columns stops the build here.
static_assert(records::ColumnOf(records::vkSurgical, Field::Class) == kClassColumn &&
              records::ColumnOf(records::vkSurgical, Field::Number) == kNumberColumn &&
              records::ColumnOf(records::vkSurgical, Field::Name) == kNameColumn);

void HideNameColumn(Table& table, std::size_t classColumn, std::size_t numberColumn, std::size_t nameColumn) {
  for (records::Lines& row : table.rows) {
    // An empty name stays empty, so a row that names nobody gets no label.
    if (row.size() > nameColumn && !row[nameColumn].empty())
      row[nameColumn] = StudentLabel(row[classColumn], row[numberColumn]);
  }
}

}  // namespace

records::Bytes NamesHiddenNote() { return records::Sjis("氏名は出していません（クラスと番号で示します）"); }

records::Bytes StudentLabel(std::string_view className, std::string_view number) {
  return records::Bytes(className) + " " + records::Bytes(number) + records::Sjis("番");
}

records::Bytes LineWithoutName(std::string_view line) {
  const Visit visit(records::vkInternal, records::Bytes(line));
  if (visit.ColumnCount() <= kNameColumn) return records::Bytes(line);
  // The raw text of the name column, blanks and all, lies between the
  // commas around it.
  std::size_t begin = 0;
  // The column count checked above guarantees these commas; without one, npos + 1 would wrap to 0
  // and restart at the line's beginning.
  for (std::size_t column = 0; column < kNameColumn; ++column) begin = line.find(',', begin) + 1;
  const std::size_t end = line.find(',', begin);
  // The tail keeps its leading comma; when the name is the last column there is no tail, and
  // substr(npos) would throw.
  return records::Bytes(line.substr(0, begin)) +
         StudentLabel(visit.Column(kClassColumn), visit.Column(kNumberColumn)) +
         records::Bytes(end == std::string_view::npos ? std::string_view() : line.substr(end));
}

void HideNames(Report& report) {
  for (Table& table : report.tables) {
    switch (table.id) {
      case TableId::FrequentVisitors:
      case TableId::CompareFrequentVisitors:
        // クラス, 番号, 氏名
        HideNameColumn(table, 0, 1, 2);
        table.header[2] = records::Sjis("生徒");
        break;
      case TableId::DaySheetInternal:
      case TableId::DaySheetSurgical:
        // The date, then the columns of the line.
        HideNameColumn(table, 1 + kClassColumn, 1 + kNumberColumn, 1 + kNameColumn);
        break;
      case TableId::Unreadable:
        // ファイル, 行番号, 行
        for (records::Lines& row : table.rows) {
          if (row.size() > 2) row[2] = LineWithoutName(row[2]);
        }
        break;
      // Tables of other ids pass unchanged, so a new table that shows names needs a case above.
      default:
        break;
    }
  }
  report.heading.namesHidden = true;
}

}  // namespace reports
