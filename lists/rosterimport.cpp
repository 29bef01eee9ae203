/*
 * Turns a school's student list, CSV or Excel, into one roster file per class and a class list, in
 * two stages: a plan in memory, then the files. ReadStudentFile gives a table of cells;
 * RecogniseColumns maps its headings to column positions, and PlanImport checks each row against
 * that choice, collecting problems instead of stopping at a bad row. WriteImport puts the plan on
 * disk and DescribePlan puts it into words. A cell holds UTF-8 text for comparing and, when the
 * file was CP932, also the file's own bytes, so that such names are stored without a trip through
 * Unicode.
 */
#include "lists/rosterimport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

#include "records/ascii.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/logguard.h"
#include "records/reflists.h"

namespace lists {
namespace {

using records::Bytes;
using records::Lines;

// The fields of a CSV text, record by record. Works on CP932 bytes and on
// UTF-8 alike: neither the separator, the quote nor a line end is ever a
// byte of a two-byte character of either.
struct CsvRecord {
  // The line of the text on which the record starts, counted from 1. A quoted field may run over
  // several lines, so this can differ from the record's position in the list.
  int line = 0;
  std::vector<std::string> fields;
};

// Walks the text once, with quoted telling whether separators and line ends count as data. An
// unclosed quote takes the rest of the text into its field. Empty lines come back as records with
// one empty field, and ReadCsvTable drops them.
std::vector<CsvRecord> SplitCsv(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord record{1, {}};
  std::string field;
  int line = 1;
  bool quoted = false, fieldStarted = false;
  const auto endRecord = [&](int nextLine) {
    record.fields.push_back(std::move(field));
    // A moved-from string has an unspecified value, so it is cleared before the next field is
    // gathered in it.
    field.clear();
    records.push_back(std::move(record));
    record = CsvRecord{nextLine, {}};
    fieldStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside a quoted field stands for one quote character; a single one ends
        // the quoted part.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else {
        // Line ends inside quotes still count, or the line numbers of later records would drift.
        // For CR LF only the LF is counted, so the pair adds one.
        if (c == '\n' || (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) ++line;
        field += c;
      }
      continue;
    }
    // A quote opens a quoted field only as its first character. Later ones are plain data: 5"x
    // stays as it is, and "ab"c gives abc.
    if (c == '"' && !fieldStarted) {
      quoted = fieldStarted = true;
    } else if (c == separator) {
      record.fields.push_back(std::move(field));
      field.clear();
      fieldStarted = false;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      endRecord(++line);
    } else {
      field += c;
      fieldStarted = true;
    }
  }
  // The last record may lack a line end. After a final line end nothing is pending and no empty
  // record is added, while a text ending in a separator still gets its last, empty field.
  if (fieldStarted || !field.empty() || !record.fields.empty()) endRecord(line + 1);
  return records;
}

// Blanks at either end, ASCII and full-width, taken off.
std::string Trimmed(std::string_view text) {
  // Each turn takes one blank off one end, so ASCII and full-width blanks may be mixed in any
  // order.
  const std::string_view wide = "\u3000";
  for (;;) {
    if (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
      text.remove_prefix(1);
    } else if (text.starts_with(wide)) {
      text.remove_prefix(wide.size());
    } else if (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
      text.remove_suffix(1);
    } else if (text.ends_with(wide)) {
      text.remove_suffix(wide.size());
    } else {
      return std::string(text);
    }
  }
}

// Full-width ASCII letters and digits as ASCII, letters in lower case.
std::string Narrowed(std::string_view text) {
  std::string narrow;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // U+FF01..U+FF5E: EF BC 81..EF BC BF, EF BD 80..EF BD 9E.
    if (byte == 0xEF && i + 2 < text.size()) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      const auto third = static_cast<unsigned char>(text[i + 2]);
      if ((second == 0xBC && third >= 0x81) || (second == 0xBD && third <= 0x9E)) {
        // Works the code point out from the last two bytes and shifts it down to ASCII. Ａ is EF BC
        // A1: 0xFF00 + 0x21 = 0xFF21, less 0xFF01 plus 0x21 gives 0x41, A. The range also holds
        // signs, so the full-width hyphen U+FF0D becomes the - that PlanImport looks for in a
        // class name.
        const int code = (second == 0xBC ? 0xFF00 + (third - 0x80) : 0xFF40 + (third - 0x80));
        narrow += static_cast<char>(code - 0xFF01 + 0x21);
        i += 2;
        continue;
      }
    }
    narrow += static_cast<char>(byte);
  }
  for (char& c : narrow) c = records::AsciiLower(c);
  return narrow;
}

struct Heading {
  const char* text;
  Column column;
};

// Compared with headings that have gone through Narrowed, so Latin letters here must be ASCII and
// in lower case: a heading ＩＤ or Id is found as id.
constexpr Heading kHeadings[] = {
    {"学年", Column::Grade},    {"組", Column::Class},      {"クラス", Column::Class},
    {"学級", Column::Class},    {"番号", Column::Number},   {"出席番号", Column::Number},
    {"出席番", Column::Number}, {"no", Column::Number},     {"no.", Column::Number},
    {"氏名", Column::Name},     {"名前", Column::Name},     {"生徒氏名", Column::Name},
    {"児童氏名", Column::Name}, {"姓", Column::FamilyName}, {"名", Column::GivenName},
    {"ふりがな", Column::Kana}, {"フリガナ", Column::Kana}, {"かな", Column::Kana},
    {"カナ", Column::Kana},     {"よみ", Column::Kana},     {"ヨミ", Column::Kana},
    {"よみがな", Column::Kana}, {"ヨミガナ", Column::Kana}, {"氏名かな", Column::Kana},
    {"氏名カナ", Column::Kana}, {"性別", Column::Sex},      {"男女", Column::Sex},
    {"学籍番号", Column::Id},   {"生徒番号", Column::Id},   {"児童番号", Column::Id},
    {"id", Column::Id},         {"生徒id", Column::Id},
};

// The digits of a grade, class or number: full-width ones as ASCII, and a
// trailing 年, 組 or 番 taken off.
std::string Plain(std::string_view text, std::string_view unit) {
  std::string plain = Narrowed(Trimmed(text));
  // The unit goes only when something stands before it: 3年 gives 3, but a lone 年 stays and is
  // later not read as a number.
  if (!unit.empty() && plain.size() > unit.size() && plain.ends_with(unit))
    plain.resize(plain.size() - unit.size());
  return plain;
}

// The whole text must be digits: 12a, an empty text and a value too large for int all give
// nothing. from_chars accepts a minus sign, hence the test for negative values.
std::optional<int> NumberOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0)
    return std::nullopt;
  return value;
}

// The sex as the rosters write it: 男, 女, or nothing.
std::optional<std::string> SexOf(std::string_view text) {
  const std::string sex = Narrowed(Trimmed(text));
  // An empty cell is a valid answer, the empty string; nullopt is kept for text that cannot be
  // read, which PlanImport reports.
  if (sex.empty()) return "";
  for (const char* male : {"男", "男子", "m", "male", "1"}) {
    if (sex == male) return "男";
  }
  for (const char* female : {"女", "女子", "f", "female", "2"}) {
    if (sex == female) return "女";
  }
  return std::nullopt;
}

// CP932 bytes with blanks at either end, ASCII and full-width, taken off,
// walking the characters so that no second byte is taken for a blank.
Bytes TrimmedCp932(std::string_view bytes) {
  // Walking by characters matters where a second byte 0x81 is followed by an ASCII @ (0x40):
  // searched as bytes, the two would pass for a full-width blank. As end moves only past non-blank
  // characters, blanks within the text stay.
  std::size_t start = 0, end = 0;  // of the text between the blanks
  bool leading = true;
  for (std::size_t i = 0; i < bytes.size();) {
    const bool wide = records::IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size();
    const std::size_t length = wide ? 2 : 1;
    const bool blank = bytes[i] == ' ' || bytes[i] == '\t' || (wide && bytes.substr(i, 2) == "\x81\x40");
    if (!blank) {
      if (leading) start = i;
      leading = false;
      end = i + length;
    }
    i += length;
  }
  return leading ? Bytes() : Bytes(bytes.substr(start, end - start));
}

// The CP932 bytes of a cell, blanks at its ends taken off, or nothing when it
// holds a character that code page 932 cannot hold and replace is false;
// with replace each such character becomes 〓.
std::optional<Bytes> Cp932Of(const Cell& cell, bool replace) {
  // Bytes that came from a CP932 file need no encoding, so this path never fails and replace has
  // no effect on it.
  if (cell.cp932) return TrimmedCp932(*cell.cp932);
  const std::string trimmed = Trimmed(cell.text);
  if (auto whole = records::EncodeCp932(trimmed)) return whole;
  if (!replace) return std::nullopt;
  Bytes bytes;
  for (std::size_t i = 0; i < trimmed.size();) {
    const auto lead = static_cast<unsigned char>(trimmed[i]);
    // The length of the UTF-8 character, read from its first byte. Encoding one character at a
    // time confines 〓 to those that do not fit.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const auto encoded = records::EncodeCp932(std::string_view(trimmed).substr(i, length));
    bytes += encoded ? *encoded : records::Sjis("〓");
    i += length;
  }
  return bytes;
}

// Orders the classes and tells them apart. Numbers put class 2 before class 10, which text order
// would reverse; the texts stay in the key, so 1 and 01 are two different keys.
struct ClassKey {
  std::optional<int> grade;
  std::string gradeText;
  std::optional<int> number;
  std::string classText;
  friend bool operator<(const ClassKey& a, const ClassKey& b) {
    // Grades and classes by their numbers, those without one after, by text.
    const auto key = [](const ClassKey& k) {
      return std::make_tuple(!k.grade.has_value(), k.grade.value_or(0), k.gradeText, !k.number.has_value(),
                             k.number.value_or(0), k.classText);
    };
    return key(a) < key(b);
  }
};

constexpr std::size_t kStudentBytes = 24;  // what a visit keeps of a roster line

}  // namespace

// Takes UTF-8 with or without its mark, or else CP932, and makes the first row that is not blank
// the header. A text without such a row gives a table with an empty header and no rows.
StudentTable ReadCsvTable(std::string_view bytes) {
  bool utf8 = false;
  if (bytes.starts_with(records::kUtf8Mark)) {
    // Left in place, the mark would stick to the first heading and RecogniseColumns would not know
    // it.
    bytes.remove_prefix(records::kUtf8Mark.size());
    utf8 = true;
  } else {
    utf8 = records::IsUtf8Text(bytes);
  }
  const std::string_view firstLine = bytes.substr(0, bytes.find_first_of("\r\n"));
  // Decided on the first line alone. Tabs must outnumber commas, so a tie, also that of none at
  // all, means a comma.
  const char separator = std::count(firstLine.begin(), firstLine.end(), '\t') >
                                 std::count(firstLine.begin(), firstLine.end(), ',')
                             ? '\t'
                             : ',';
  StudentTable table;
  bool header = true;
  for (CsvRecord& record : SplitCsv(bytes, separator)) {
    Row row{record.line, {}};
    bool blank = true;
    for (std::string& field : record.fields) {
      Cell cell;
      if (utf8) {
        cell.text = std::move(field);
      } else {
        // The text is decoded before the field is moved into cp932; the other way round there
        // would be nothing left to decode.
        cell.text = records::DecodeCp932(field);
        cell.cp932 = std::move(field);
      }
      if (!Trimmed(cell.text).empty()) blank = false;
      row.cells.push_back(std::move(cell));
    }
    // Blank rows are dropped, but the rows after them keep their own line numbers, so messages
    // still point at the right line of the file.
    if (blank) continue;
    if (header) {
      table.header = std::move(row);
      header = false;
    } else {
      table.rows.push_back(std::move(row));
    }
  }
  return table;
}

bool ReadsWorkbooks() {
#ifdef HOKENSHITSU_XLSX_IMPORT
  return true;
#else
  return false;
#endif
}

StudentTable ReadStudentFile(std::string_view path) {
  const Bytes bytes = records::ReadWholeFile(path);
  // An .xlsx is a ZIP archive and starts with these four bytes. The content decides, not the
  // extension; whatever starts otherwise is read as CSV.
  if (!bytes.starts_with("PK\x03\x04")) return ReadCsvTable(bytes);
#ifdef HOKENSHITSU_XLSX_IMPORT
  if (auto table = ReadXlsxTable(bytes)) return std::move(*table);
#endif
  // Reached by an archive when the workbook reader is not built in or finds no table.
  throw records::FileOpenError(path);
}

ColumnChoice RecogniseColumns(const Row& header) {
  ColumnChoice choice;
  for (std::size_t i = 0; i < header.cells.size(); ++i) {
    const std::string heading = Narrowed(Trimmed(header.cells[i].text));
    for (const Heading& known : kHeadings) {
      // emplace leaves an existing entry alone, so of two columns with headings of the same kind
      // the leftmost is taken.
      if (heading == known.text) choice.emplace(known.column, static_cast<int>(i));
    }
  }
  return choice;
}

std::string ColumnTitle(Column column) {
  switch (column) {
    case Column::Grade:
      return "学年";
    case Column::Class:
      return "組";
    case Column::Number:
      return "番号";
    case Column::Name:
      return "氏名";
    case Column::FamilyName:
      return "姓";
    case Column::GivenName:
      return "名";
    case Column::Kana:
      return "ふりがな";
    case Column::Sex:
      return "性別";
    case Column::Id:
      return "学籍番号";
  }
  return "";
}

// Writes nothing and reads no files. Each row ends in a roster, or is left out with a problem that
// names its line; a row can also get in with a problem noted.
ImportPlan PlanImport(const StudentTable& table, const ColumnChoice& columns, const ImportOptions& options) {
  ImportPlan plan;
  const auto column = [&](Column kind) -> std::optional<int> {
    const auto found = columns.find(kind);
    // A negative index counts as no column, just like a missing entry.
    if (found == columns.end() || found->second < 0) return std::nullopt;
    return found->second;
  };
  // The family name alone is enough for a name, the given name alone is not.
  const bool hasName = column(Column::Name) || column(Column::FamilyName);
  if (!column(Column::Class) || !hasName || !column(Column::Number)) {
    std::string missing;
    if (!column(Column::Class)) missing += "「組」";
    if (!column(Column::Number)) missing += "「番号」";
    if (!hasName) missing += "「氏名」";
    // Without these columns no row can be placed, so the plan comes back with this one problem and
    // no classes.
    plan.problems.push_back({table.header.line, "見出しに " + missing + " の列が見つかりません", false});
    return plan;
  }

  struct Planned {
    ClassKey key;
    Bytes name;
    std::map<int, Bytes> students;  // by number
  };
  std::map<ClassKey, Planned> classes;
  for (const Row& row : table.rows) {
    const auto cellAt = [&](Column kind) -> const Cell* {
      const auto at = column(kind);
      // Rows may be shorter than the header. A cell beyond their end is treated as missing, and
      // text() gives an empty string for it.
      if (!at || *at >= static_cast<int>(row.cells.size())) return nullptr;
      return &row.cells[*at];
    };
    const auto text = [&](Column kind) { return cellAt(kind) ? Trimmed(cellAt(kind)->text) : std::string(); };
    // Only notes the problem and marks the row as left out; the caller must still continue with
    // the next row.
    const auto leaveOut = [&](std::string why) { plan.problems.push_back({row.line, std::move(why), true}); };

    // The class: 学年 and 組 in the chosen form, or 組 alone as its whole name.
    ClassKey key;
    const std::string classText = text(Column::Class);
    if (classText.empty()) {
      leaveOut("組がありません");
      continue;
    }
    Bytes className;
    if (column(Column::Grade)) {
      // Both parts are reduced to their bare values first: ３年 and 2組 give 3 and 2, named 3-2 in
      // the hyphen form and 3年2組 in the other.
      const std::string grade = Plain(text(Column::Grade), "年");
      const std::string room = Plain(classText, "組");
      if (grade.empty()) {
        leaveOut("学年がありません");
        continue;
      }
      key = {NumberOf(grade), grade, NumberOf(room), room};
      const std::string name =
          options.form == ClassNameForm::Hyphen ? grade + "-" + room : grade + "年" + room + "組";
      // A name that code page 932 cannot hold becomes empty here, which the check below turns
      // away.
      className = records::EncodeCp932(name).value_or(Bytes());
    } else {
      const std::string whole = Narrowed(classText);
      // The split serves only the order: 2-1 sorts as grade 2, class 1. A name without a hyphen or
      // number sorts by its text after the numbered ones. The class keeps its name as the file
      // writes it.
      const std::size_t dash = whole.find('-');
      const std::string grade = dash == std::string::npos ? whole : whole.substr(0, dash);
      const std::string room = dash == std::string::npos ? std::string() : whole.substr(dash + 1);
      key = {NumberOf(grade), grade, NumberOf(room), whole};
      className = records::EncodeCp932(classText).value_or(Bytes());
    }
    if (className.empty() || className.find_first_of("/\\,") != Bytes::npos) {
      leaveOut("組「" + classText + "」はクラスの名前にできません");
      continue;
    }

    const auto number = NumberOf(Plain(text(Column::Number), "番"));
    // Numbers run from 0 to 99, so that two digits always hold them in the roster line.
    if (!number || *number > 99) {
      leaveOut("番号「" + text(Column::Number) + "」が読めません");
      continue;
    }

    // The name: 氏名, or 姓 and 名 joined with a full-width blank.
    std::string name = text(Column::Name);
    const Cell* nameCell = cellAt(Column::Name);
    // Declared outside the block because nameCell may point to it until the name has been encoded.
    Cell joined;
    if (name.empty() && column(Column::FamilyName)) {
      const std::string family = text(Column::FamilyName), given = text(Column::GivenName);
      const bool both = !family.empty() && !given.empty();
      name = family + (both ? "\u3000" : "") + given;
      joined.text = name;
      const Cell* familyCell = cellAt(Column::FamilyName);
      const Cell* givenCell = cellAt(Column::GivenName);
      // The joined bytes are used only if every part present has its own CP932 bytes. Otherwise
      // cp932 stays unset and Cp932Of encodes the joined text.
      if (familyCell && familyCell->cp932 && (!givenCell || givenCell->cp932)) {
        joined.cp932 = TrimmedCp932(*familyCell->cp932) + (both ? records::Sjis("\u3000") : Bytes()) +
                       (givenCell ? TrimmedCp932(*givenCell->cp932) : Bytes());
      }
      nameCell = &joined;
    }
    if (name.empty()) {
      leaveOut("氏名がありません");
      continue;
    }
    const auto sex = SexOf(text(Column::Sex));
    if (!sex) {
      plan.problems.push_back(
          {row.line, "性別「" + text(Column::Sex) + "」は男・女として読めないため空けました", false});
    }

    // Every field in CP932; a character it cannot hold is the teacher's to decide.
    bool unstorable = false;
    // Sets unstorable instead of leaving the row at once, so a row with several such fields still
    // gets a single problem.
    const auto field = [&](const Cell* cell, const std::string& trimmed) {
      if (!cell || trimmed.empty()) return Bytes();
      auto bytes = Cp932Of(*cell, options.unstorable == Unstorable::Replace);
      if (!bytes) {
        unstorable = true;
        return Bytes();
      }
      return *bytes;
    };
    const Bytes nameBytes = field(nameCell, name);
    const Bytes kana = field(cellAt(Column::Kana), text(Column::Kana));
    const Bytes id = field(cellAt(Column::Id), text(Column::Id));
    if (unstorable) {
      if (options.unstorable == Unstorable::Skip) {
        leaveOut("「" + name + "」にシフトJISで記録できない文字があるため、入れませんでした");
      } else {
        // With neither Skip nor Replace chosen, the row stays out of the rosters and its line is
        // listed here, until PlanImport is run again with a choice. Under Replace this point is
        // not reached, as Cp932Of then always gives bytes.
        plan.undecided.push_back(row.line);
        plan.problems.push_back(
            {row.line,
             "「" + name +
                 "」にシフトJISで記録できない文字があります（〓に置き換えるか、入れないかを選んでください）",
             false});
      }
      continue;
    }
    // Reported only when the 〓 came from the replacement, not when the name already held one.
    if (options.unstorable == Unstorable::Replace && nameBytes.find(records::Sjis("〓")) != Bytes::npos &&
        name.find("〓") == std::string::npos) {
      plan.problems.push_back({row.line, "「" + name + "」の記録できない文字を〓にしました", false});
    }
    // The roster lines are comma-separated without quoting, so a comma inside a field would shift
    // the fields after it.
    for (const Bytes* each : {&nameBytes, &kana, &id}) {
      if (each->find(',') != Bytes::npos) unstorable = true;
    }
    if (unstorable) {
      leaveOut("「" + name + "」の欄にコンマがあります");
      continue;
    }

    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", *number);
    Bytes line = Bytes(digits) + "," + nameBytes + "," + records::Sjis(sex.value_or(""));
    // Fields are known by position, so an id without kana still needs the empty kana field:
    // 05,name,男,,1234. With neither, the line ends after the sex.
    if (!kana.empty() || !id.empty()) line += "," + kana;
    if (!id.empty()) line += "," + id;
    // Number, comma, name, comma and a two-byte sex: nine full-width characters give 2 + 1 + 18 +
    // 1 + 2 = 24 and just fit, ten give 26. This only warns; the roster itself keeps the whole
    // line.
    if (2 + 1 + nameBytes.size() + 1 + 2 > kStudentBytes) {
      plan.problems.push_back(
          {row.line, "「" + name + "」は長いため、来室記録には性別が残りません（氏名は全角9文字まで）",
           false});
    }

    Planned& planned = classes[key];
    // When the class stands alone in its column, spellings that differ only in width or case share
    // a key, and the last row read sets the name.
    planned.key = key;
    planned.name = className;
    // The first row with a number keeps it. A later one in the same class is left out and not
    // counted in plan.students.
    if (!planned.students.emplace(*number, std::move(line)).second) {
      leaveOut(records::DecodeCp932(className) + " の " + digits + " 番が二度あります");
      continue;
    }
    ++plan.students;
  }

  std::set<Bytes> names;
  for (auto& [key, planned] : classes) {
    if (!names.insert(planned.name).second) continue;  // 1-1 and 1-01: one class
    plan.classList.push_back(planned.name);
    Lines roster;
    // The maps put classes in ClassKey order and students in number order, whatever the order in
    // the file. The lines are moved out, so classes must not be used after this loop.
    for (auto& [number, line] : planned.students) roster.push_back(std::move(line));
    plan.rosters.emplace_back(planned.name, std::move(roster));
  }
  // Stable, so several problems of one line keep the order in which they were found.
  std::stable_sort(plan.problems.begin(), plan.problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return plan;
}

namespace {

// Each line gets a CR LF, the last one too; no lines give an empty text.
Bytes Joined(const Lines& lines) {
  Bytes text;
  for (const Bytes& line : lines) text += line + "\r\n";
  return text;
}

void ReplaceKeeping(std::string_view path, std::string_view content, const records::Moment& now) {
  if (const auto earlier = records::ReadFileUnlessMissing(path)) {
    // Unchanged content is not written again and makes no backup, so repeating an import leaves
    // the files alone.
    if (*earlier == content) return;
    // The backup comes before the replacement: if it throws, the earlier file is still in place.
    records::KeepBackup(path, *earlier, now);
  }
  records::ReplaceFile(path, content);
}

}  // namespace

// The lines come without line ends, which Joined adds. Unchanged lists and backups are handled as
// in WriteImport.
void ReplaceListFile(std::string_view path, const records::Lines& lines, const records::Moment& now) {
  ReplaceKeeping(path, Joined(lines), now);
}

// Writes the plan as it stands, without looking at its problems or undecided rows. Roster files of
// classes outside the plan are not touched. If a roster fails with an exception, those before it
// stay written and the class list stays as it was.
void WriteImport(std::string_view folder, const ImportPlan& plan, const records::Moment& now) {
  const Bytes classFolder = records::JoinPath(folder, records::RosterFolderName());
  if (!records::MakeFolder(classFolder)) throw records::FileCreateError(classFolder);
  for (const auto& [name, roster] : plan.rosters) {
    ReplaceKeeping(records::JoinPath(classFolder, name + ".CSV"), Joined(roster), now);
  }
  // The class list last: until it names them, the new rosters are offered by no window.
  ReplaceKeeping(records::JoinPath(folder, records::ClassListName()), Joined(plan.classList), now);
}

// One line per roster with its head count, then the totals, then the problems in line order. Only
// rows that were left out get the closing remark, which sets them apart from mere notices.
std::string DescribePlan(const ImportPlan& plan) {
  std::string text;
  for (const auto& [name, roster] : plan.rosters) {
    text += "class/" + records::DecodeCp932(name) + ".CSV  " + std::to_string(roster.size()) + "人\n";
  }
  text += "Class.TXT  " + std::to_string(plan.classList.size()) + "クラス、" + std::to_string(plan.students) +
          "人\n";
  for (const Problem& problem : plan.problems) {
    text += std::to_string(problem.line) + "行目: " + problem.text +
            (problem.leftOut ? "（入れません）" : "") + "\n";
  }
  return text;
}

}  // namespace lists
