#include "reports/stats/hidenames.h"

#include <algorithm>

#include "records/codepage.h"
#include "records/columns.h"
#include "records/errors.h"
#include "records/reflists.h"
#include "reports/logs/visits.h"
#include "reports/stats/students.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;

// Every column of a visit line shares its place in both kinds' layouts up
// to the name.
constexpr std::size_t kClassColumn = records::ColumnOf(records::vkInternal, Field::Class);
constexpr std::size_t kNumberColumn = records::ColumnOf(records::vkInternal, Field::Number);
constexpr std::size_t kNameColumn = records::ColumnOf(records::vkInternal, Field::Name);
static_assert(records::ColumnOf(records::vkSurgical, Field::Class) == kClassColumn &&
              records::ColumnOf(records::vkSurgical, Field::Number) == kNumberColumn &&
              records::ColumnOf(records::vkSurgical, Field::Name) == kNameColumn);

// Gives the name column of each row as StudentLabel, and adds the name to
// the names left out elsewhere.
void HideNameColumn(Table& table, std::size_t classColumn, std::size_t numberColumn, std::size_t nameColumn,
                    HiddenNames& names) {
  for (records::Lines& row : table.rows) {
    if (row.size() > nameColumn && !row[nameColumn].empty()) {
      names.Add(row[nameColumn]);
      row[nameColumn] = StudentLabel(row[classColumn], row[numberColumn]);
    }
  }
}

// The blanks of a name: half-width and full-width.
const Bytes& FullWidthBlank() {
  static const Bytes blank = records::Sjis("　");
  return blank;
}

// The name with every blank as `blank` (none: taken out).
Bytes WithBlanks(std::string_view name, std::string_view blank) {
  Bytes out;
  for (std::size_t at = 0; at < name.size();) {
    if (name[at] == ' ') {
      out += blank;
      ++at;
    } else if (name.substr(at).starts_with(FullWidthBlank())) {
      out += blank;
      at += 2;
    } else {
      const std::size_t step = records::IsLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
      out += name.substr(at, step);
      at += step;
    }
  }
  return out;
}

std::string_view WithoutOuterBlanks(std::string_view name) {
  std::size_t begin = std::string_view::npos, end = 0;
  for (std::size_t at = 0; at < name.size();) {
    std::size_t step = records::IsLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
    step = std::min(step, name.size() - at);
    const std::string_view character = name.substr(at, step);
    if (character != " " && character != FullWidthBlank()) {
      if (begin == std::string_view::npos) begin = at;
      end = at + step;
    }
    at += step;
  }
  return begin == std::string_view::npos ? std::string_view() : name.substr(begin, end - begin);
}

bool SaysTooLittle(std::string_view name) {
  return name.size() < 2 || std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '.';
         });
}

}  // namespace

records::Bytes NamesHiddenNote() { return records::Sjis("氏名は出していません（クラスと番号で示します）"); }

records::Bytes StudentLabel(std::string_view className, std::string_view number) {
  return records::Bytes(className) + " " + records::Bytes(number) + records::Sjis("番");
}

records::Bytes NameLeftOut() { return records::Sjis("（氏名）"); }

records::Bytes LineLeftOut() { return records::Sjis("（氏名を出さないため、行の内容は出していません）"); }

HiddenNames::HiddenNames(const records::Lines& names) {
  for (const Bytes& name : names) Add(name);
}

void HiddenNames::Add(std::string_view name) {
  const std::string_view core = WithoutOuterBlanks(name);
  for (const std::string_view blank :
       {std::string_view(), std::string_view(" "), std::string_view(FullWidthBlank())})
    AddForm(MatchingForm(WithBlanks(core, blank)));
  AddForm(MatchingForm(core));
}

void HiddenNames::AddForm(Bytes form) {
  if (SaysTooLittle(form)) return;
  lengths_.insert(form.size());
  names_.insert(std::move(form));
}

records::Bytes HiddenNames::Without(std::string_view text) const {
  if (names_.empty()) return Bytes(text);
  // MatchingForm keeps every character's length, so a place in it is the
  // same place in the text.
  const Bytes form = MatchingForm(text);
  Bytes out;
  for (std::size_t at = 0; at < text.size();) {
    bool found = false;
    for (const std::size_t length : lengths_) {
      if (length <= form.size() - at && names_.contains(form.substr(at, length))) {
        out += NameLeftOut();
        at += length;
        found = true;
        break;
      }
    }
    if (found) continue;
    const std::size_t step =
        records::IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    out += text.substr(at, step);
    at += step;
  }
  return out;
}

records::Lines RosterNames(std::string_view folder, const records::Lines& classList) {
  records::Lines names;
  for (const Bytes& className : RosterClasses(folder, classList)) {
    records::Lines lines;
    try {
      lines = records::LoadRoster(folder, className);
    } catch (const records::PlatformError&) {
      continue;  // a roster that cannot be read names no one here
    }
    for (const Bytes& line : lines) {
      const Visit fields(records::vkInternal, line);
      if (fields.ColumnCount() > 1 && !fields.Column(1).empty()) names.emplace_back(fields.Column(1));
    }
  }
  return names;
}

void HideNames(Report& report, const records::Lines& rosterNames) {
  HiddenNames names(rosterNames);
  for (Table& table : report.tables) {
    switch (table.id) {
      case TableId::FrequentVisitors:
      case TableId::CompareFrequentVisitors:
        // クラス, 番号, 氏名
        HideNameColumn(table, 0, 1, 2, names);
        table.header[2] = records::Sjis("生徒");
        break;
      case TableId::DaySheetInternal:
      case TableId::DaySheetSurgical:
        // The date, then the columns of the line; a line that no table could
        // read comes already without its text.
        HideNameColumn(table, 1 + kClassColumn, 1 + kNumberColumn, 1 + kNameColumn, names);
        break;
      case TableId::Unreadable:
        // ファイル, 行番号, 行: a file that is not code page 932 keeps its
        // note, which holds no text of the file.
        for (records::Lines& row : table.rows) {
          if (row.size() > 2 && !row[1].empty()) row[2] = LineLeftOut();
        }
        break;
      default:
        break;
    }
  }
  for (Table& table : report.tables) {
    for (records::Lines& row : table.rows) {
      for (std::size_t column = 0; column < row.size() && column < table.firstCountColumn; ++column)
        row[column] = names.Without(row[column]);
    }
  }
  report.heading.namesHidden = true;
}

}  // namespace reports
