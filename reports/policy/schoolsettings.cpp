#include "reports/policy/schoolsettings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "records/ascii.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"

namespace reports {
namespace {

using Kind = SettingKind;

// Every entry of the file, in the order QSettings writes them: groups and
// keys in alphabetical order.
constexpr SettingEntry kEntries[] = {
    {"choices", "internal-cause", Kind::Choices, {}, {}, {}, 0, ChoiceList::InternalCause},
    {"choices", "internal-onset", Kind::Choices, {}, {}, {}, 0, ChoiceList::InternalOnset},
    {"choices", "internal-treatment", Kind::Choices, {}, {}, {}, 0, ChoiceList::InternalTreatment},
    {"choices", "surgical-cause", Kind::Choices, {}, {}, {}, 0, ChoiceList::SurgicalCause},
    {"choices", "surgical-occurrence", Kind::Choices, {}, {}, {}, 0, ChoiceList::SurgicalOccurrence},
    {"choices", "surgical-part", Kind::Choices, {}, {}, {}, 0, ChoiceList::SurgicalPart},
    {"choices", "surgical-treatment", Kind::Choices, {}, {}, {}, 0, ChoiceList::SurgicalTreatment},
    {kFeverStudentsSetting.group,
     kFeverStudentsSetting.key,
     Kind::Count,
     {},
     &kFeverStudentsSetting,
     &SchoolSettings::feverStudents},
    {kFrequentVisitsSetting.group,
     kFrequentVisitsSetting.key,
     Kind::Count,
     {},
     &kFrequentVisitsSetting,
     &SchoolSettings::frequentVisits},
    {"school", "name", Kind::Text, &SchoolSettings::schoolName},
    {"school", "teacher", Kind::Text, &SchoolSettings::teacher},
    {"terms", "term1", Kind::TermStart, {}, {}, {}, 0},
    {"terms", "term2", Kind::TermStart, {}, {}, {}, 1},
    {"terms", "term3", Kind::TermStart, {}, {}, {}, 2},
};

// The table's order is the file's.
constexpr bool InFileOrder() {
  for (std::size_t i = 1; i < std::size(kEntries); ++i) {
    const SettingEntry& a = kEntries[i - 1];
    const SettingEntry& b = kEntries[i];
    if (a.group > b.group || (a.group == b.group && a.key >= b.key)) return false;
  }
  return true;
}
static_assert(InFileOrder(), "the entries go in QSettings' order: groups, then keys, alphabetically");

// The choices of a list as the file writes them, one 、 between two.
constexpr std::string_view kChoiceSeparator = "、";

// QSettings keeps the entries outside every group under this one.
constexpr std::string_view kGeneralGroup = "general";

// What is wrong with a line of the file, in UTF-8.
struct Problem {
  int line;
  std::string reason;
};

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// A value as QSettings reads a text: blanks at either end dropped, parts in
// double quotes kept as they are, backslash escapes read, "@@" at the start
// for "@". Nothing for what QSettings would not read as a text: a quote left
// open, an escape it does not know, a value of another type ("@Variant(…)").
std::optional<std::string> ReadValue(std::string_view raw) {
  const std::string_view text = TrimBlanks(raw);
  std::string value;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c != '\\') {
      value += c;
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
      case '"':
      case '\'':
      case '?':
        value += text[i];
        break;
      case 'a':
        value += '\a';
        break;
      case 'b':
        value += '\b';
        break;
      case 'f':
        value += '\f';
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      case 'v':
        value += '\v';
        break;
      case 'x': {
        char32_t code = 0;
        std::size_t digits = 0;
        for (; i + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) && digits < 6;
             ++digits) {
          const char digit = text[++i];
          code = code * 16 + static_cast<char32_t>(digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
        }
        if (digits == 0 || code > 0x10FFFF) return std::nullopt;
        AppendUtf8(value, code);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  // A zero byte ends a text where the dialog and the reports hold it.
  if (quoted || value.find('\0') != std::string::npos) return std::nullopt;
  // As QSettings reads the text once it is unquoted and unescaped: "@@" at
  // the start for "@", and "@" and a type's name and "(" for a value of
  // another type.
  if (value.starts_with("@@")) return value.substr(1);
  if (value.starts_with('@')) {
    const std::size_t open = value.find('(');
    if (open != std::string::npos && open > 1 &&
        std::all_of(value.begin() + 1, value.begin() + static_cast<std::ptrdiff_t>(open),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
      return std::nullopt;
  }
  return value;
}

// A text as QSettings writes it: "@" at the start doubled, backslashes,
// double quotes and control characters escaped, and the whole in double
// quotes when blanks at either end or one of ",;=" would read otherwise.
std::string WrittenValue(std::string_view text) {
  std::string value = text.starts_with('@') ? "@" : "";
  static const char hex[] = "0123456789abcdef";
  // After a "\x" escape the reader takes every hex digit that follows as
  // part of it: such a digit is escaped too.
  bool afterHexEscape = false;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (afterHexEscape && std::isxdigit(byte)) {
      value += "\\x";
      value += hex[byte >> 4];
      value += hex[byte & 0xF];
      continue;
    }
    afterHexEscape = false;
    switch (c) {
      case '\\':
        value += "\\\\";
        break;
      case '"':
        value += "\\\"";
        break;
      case '\n':
        value += "\\n";
        break;
      case '\r':
        value += "\\r";
        break;
      case '\t':
        value += "\\t";
        break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          value += "\\x";
          if (byte >= 0x10) value += hex[byte >> 4];
          value += hex[byte & 0xF];
          afterHexEscape = true;
        } else {
          value += c;
        }
    }
  }
  const bool quote =
      text.starts_with(' ') || text.ends_with(' ') || text.find_first_of(",;=") != std::string_view::npos;
  return quote ? "\"" + value + "\"" : value;
}

// 4/1, or nothing.
std::optional<MonthDay> ReadMonthDay(std::string_view text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto number = [](std::string_view digits) -> std::optional<int> {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.size() > 2 || error != std::errc() || end != digits.data() + digits.size())
      return std::nullopt;
    return value;
  };
  const auto month = number(TrimBlanks(text.substr(0, slash)));
  const auto day = number(TrimBlanks(text.substr(slash + 1)));
  if (!month || !day) return std::nullopt;
  return MonthDay{*month, *day};
}

struct Found {
  std::string value;  // UTF-8
  int line;
};

// What a count's entry holds when its value does not read.
std::string CountProblem(const CountSetting& count) {
  return std::string(count.what) + "は " + std::to_string(count.least) + " から " +
         std::to_string(count.most) + " までの整数で書きます";
}

using FoundEntries = std::map<const SettingEntry*, Found>;

// The setting of one entry found, other than a term's start; a value that
// does not read is the problem of its line.
void ReadEntry(const SettingEntry& entry, const Found& found, SchoolSettings& settings) {
  switch (entry.kind) {
    case Kind::Text: {
      const std::optional<records::Bytes> bytes = records::EncodeCp932(found.value);
      if (!bytes) throw Problem{found.line, "シフトJIS で書けない文字があります"};
      settings.*entry.text = *bytes;
      return;
    }
    case Kind::Choices: {
      records::Lines choices;
      std::string_view rest = found.value;
      while (true) {
        const std::size_t end = rest.find(kChoiceSeparator);
        const std::string_view choice = TrimBlanks(rest.substr(0, end));
        if (!choice.empty()) {
          const std::optional<records::Bytes> bytes = records::EncodeCp932(choice);
          if (!bytes) throw Problem{found.line, "シフトJIS で書けない文字があります"};
          if (std::find(choices.begin(), choices.end(), *bytes) == choices.end()) choices.push_back(*bytes);
        }
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + kChoiceSeparator.size());
      }
      if (!choices.empty()) settings.choices[entry.list] = std::move(choices);
      return;
    }
    case Kind::Count: {
      const std::string_view text = TrimBlanks(found.value);
      int number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
          number < entry.count->least || number > entry.count->most) {
        throw Problem{found.line, CountProblem(*entry.count)};
      }
      settings.*entry.number = number;
      return;
    }
    case Kind::TermStart:
      return;
  }
}

// The terms are one setting: a term that does not read leaves all three
// at their defaults.
void ReadTerms(const FoundEntries& found, SchoolSettings& settings) {
  const Found* terms[3] = {};
  for (const auto& [entry, value] : found) {
    if (entry->kind == Kind::TermStart) terms[entry->term] = &value;
  }
  if (!terms[0] && !terms[1] && !terms[2]) return;
  std::vector<MonthDay> starts;
  for (std::size_t i = 0; i < 3; ++i) {
    if (!terms[i]) continue;
    if (i > 0 && !terms[i - 1]) {
      throw Problem{terms[i]->line, "term" + std::to_string(i) + " がありません"};
    }
    const std::optional<MonthDay> start = ReadMonthDay(terms[i]->value);
    if (!start || !SchoolTerms::CanStart(*start))
      throw Problem{terms[i]->line, "学期の始まりは 9/1 のように 月/日 で書きます"};
    starts.push_back(*start);
    if (i > 0 && !SchoolTerms::From(starts)) {
      throw Problem{terms[i]->line, "学期の始まりは年度の中で前の学期より後の日にします"};
    }
  }
  if (starts.size() < 2) throw Problem{terms[0]->line, "学期は二つか三つです（term1 と term2、term3）"};
  settings.terms = *SchoolTerms::From(starts);
}

// The settings of the entries found; an entry whose value does not read
// keeps its default, and its line is among the problems.
SchoolSettings SettingsOf(const FoundEntries& found, std::vector<Problem>& problems) {
  SchoolSettings settings;
  const auto setting = [&problems](const auto& read) {
    try {
      read();
    } catch (const Problem& problem) {
      problems.push_back(problem);
    }
  };
  for (const auto& [entry, value] : found)
    setting([&, entry = entry, value = &value] { ReadEntry(*entry, *value, settings); });
  setting([&] { ReadTerms(found, settings); });
  return settings;
}

// The settings of the file's text, and the problems of its lines in their
// order: a line that does not read is left out, and the entries of a group
// that does not read with it; every other entry counts.
SchoolSettings Parse(std::string_view text, std::vector<Problem>& problems) {
  if (text.starts_with(records::kUtf8Mark)) text.remove_prefix(records::kUtf8Mark.size());
  FoundEntries found;
  std::string group = kGeneralGroup.data();
  bool groupRead = true;
  int number = 0;
  records::ForEachLine(text, [&](std::string_view raw) {
    ++number;
    try {
      if (!records::IsValidUtf8(raw))
        throw Problem{number, "UTF-8 でない文字があります（UTF-8 で保存してください）"};
      const std::string_view line = TrimBlanks(raw);
      if (line.empty() || line.starts_with(';') || line.starts_with('#')) return;
      if (line.starts_with('[')) {
        groupRead = false;
        if (!line.ends_with(']')) throw Problem{number, "グループの名前が ] で閉じていません"};
        group = records::AsciiLower(TrimBlanks(line.substr(1, line.size() - 2)));
        bool known = group == kGeneralGroup;
        for (const SettingEntry& rule : kEntries) known = known || rule.group == group;
        if (!known) throw Problem{number, "知らないグループです"};
        groupRead = true;
        return;
      }
      // The group's own line told what is wrong with its entries.
      if (!groupRead) return;
      const std::size_t equals = line.find('=');
      if (equals == std::string_view::npos) throw Problem{number, "「項目=値」の形ではありません"};
      const std::string key = records::AsciiLower(TrimBlanks(line.substr(0, equals)));
      const SettingEntry* rule = nullptr;
      for (const SettingEntry& each : kEntries) {
        if (each.group == group && each.key == key) rule = &each;
      }
      if (!rule) throw Problem{number, "知らない項目です"};
      const std::optional<std::string> value = ReadValue(line.substr(equals + 1));
      if (!value) throw Problem{number, "値が読めません"};
      if (!found.emplace(rule, Found{*value, number}).second) {
        throw Problem{number, "同じ項目が二度あります"};
      }
    } catch (const Problem& problem) {
      problems.push_back(problem);
    }
  });
  SchoolSettings settings = SettingsOf(found, problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return settings;
}

records::Bytes ProblemText(const std::string& what) {
  return records::Sjis("設定ファイル " + std::string(kSettingsFileName) + " " + what +
                       "。既定の設定で続けます");
}

// One line a problem: the file, the line and what is wrong with it.
records::Bytes ProblemsText(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& problem : problems) {
    if (!text.empty()) text += "\n";
    text += "設定ファイル " + std::string(kSettingsFileName) + " の " + std::to_string(problem.line) +
            " 行目: " + problem.reason + "。この行は使わずに続けます";
  }
  return records::Sjis(text);
}

// The value of the entry as the file writes it (UTF-8), or nothing for an
// entry that is left out: a list without choices, a third term of two.
std::optional<std::string> EntryValue(const SettingEntry& entry, const SchoolSettings& settings) {
  switch (entry.kind) {
    case Kind::Text:
      return records::DecodeCp932(settings.*entry.text);
    case Kind::Count:
      return std::to_string(settings.*entry.number);
    case Kind::TermStart: {
      const std::vector<MonthDay>& starts = settings.terms.Starts();
      if (entry.term >= starts.size()) return std::nullopt;
      return MonthDayText(starts[entry.term]);
    }
    case Kind::Choices: {
      const auto choices = settings.choices.find(entry.list);
      if (choices == settings.choices.end() || choices->second.empty()) return std::nullopt;
      std::string joined;
      for (const records::Bytes& choice : choices->second) {
        joined += (joined.empty() ? "" : std::string(kChoiceSeparator)) + records::DecodeCp932(choice);
      }
      return joined;
    }
  }
  return std::nullopt;
}

}  // namespace

ReportOptions OptionsOf(const SchoolSettings& settings) {
  ReportOptions options;
  options.frequentVisits = settings.frequentVisits;
  options.terms = settings.terms;
  options.school = settings.schoolName;
  options.teacher = settings.teacher;
  return options;
}

std::string MonthDayText(const MonthDay& day) {
  return std::to_string(day.month) + "/" + std::to_string(day.day);
}

const char* ChoiceListTitle(ChoiceList list) {
  switch (list) {
    case ChoiceList::InternalCause:
      return "原因（内科）";
    case ChoiceList::InternalOnset:
      return "発生日時（内科）";
    case ChoiceList::InternalTreatment:
      return "処置（内科）";
    case ChoiceList::SurgicalCause:
      return "原因（外科）";
    case ChoiceList::SurgicalOccurrence:
      return "発生日時（外科）";
    case ChoiceList::SurgicalPart:
      return "部位（外科）";
    case ChoiceList::SurgicalTreatment:
      return "処置（外科）";
  }
  return "";
}

SettingsReading ParseSchoolSettings(std::string_view text) {
  std::vector<Problem> problems;
  SchoolSettings settings = Parse(text, problems);
  return {std::move(settings), ProblemsText(problems)};
}

SettingsReading ReadSchoolSettings(std::string_view folder) {
  records::Bytes text;
  try {
    if (!records::EntryExists(folder, kSettingsFileName)) return {};
    text = records::ReadWholeFile(records::JoinPath(folder, kSettingsFileName));
  } catch (const records::PlatformError&) {
    return {SchoolSettings{}, ProblemText("を読めません")};
  }
  return ParseSchoolSettings(text);
}

std::span<const SettingEntry> SettingEntries() { return kEntries; }

std::string SchoolSettingsText(const SchoolSettings& settings) {
  std::string text;
  std::string_view group;
  for (const SettingEntry& entry : kEntries) {
    const std::optional<std::string> value = EntryValue(entry, settings);
    if (!value) continue;
    if (entry.group != group) {
      if (!group.empty()) text += "\n";
      group = entry.group;
      text += "[" + std::string(group) + "]\n";
    }
    text += std::string(entry.key) + "=" + WrittenValue(*value) + "\n";
  }
  return text;
}

void WriteSchoolSettings(std::string_view folder, const SchoolSettings& settings) {
  records::ReplaceFile(records::JoinPath(folder, kSettingsFileName), SchoolSettingsText(settings));
}

}  // namespace reports
