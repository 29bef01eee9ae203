#include "reports/stats/students.h"

#include <set>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"
#include "records/visit.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Field;
using records::Sjis;

// A text for comparing names: UTF-8 without blanks of either width and
// without what stands for bytes that are no text (a character cut in half).
std::string ComparableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::string_view rest = utf8.substr(i);
    if (rest.starts_with(' ')) {
      i += 1;
    } else if (rest.starts_with("\xE3\x80\x80") || rest.starts_with("\xEF\xBF\xBD")) {  // U+3000, U+FFFD
      i += 3;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

// Katakana as hiragana (ァ–ヶ as ぁ–ゖ), so that a reading typed in either
// finds one written in the other.
std::string Hiragana(std::string_view utf8) {
  std::string out(utf8);
  for (std::size_t i = 0; i + 2 < out.size(); ++i) {
    const auto first = static_cast<unsigned char>(out[i]);
    const auto second = static_cast<unsigned char>(out[i + 1]);
    const auto third = static_cast<unsigned char>(out[i + 2]);
    if (first != 0xE3) continue;
    // U+30A1..U+30BF: E3 82 A1..BF, to U+3041..U+305F: E3 81 81..9F.
    if (second == 0x82 && third >= 0xA1) {
      out[i + 1] = static_cast<char>(0x81);
      out[i + 2] = static_cast<char>(third - 0x20);
    } else if (second == 0x83 && third <= 0xB6) {
      // U+30C0..U+30F6: E3 83 80..B6, to U+3060..U+3096: E3 81 A0..BF, E3 82 80..96.
      const int code = 0x30C0 + (third - 0x80) - 0x60;
      out[i + 1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out[i + 2] = static_cast<char>(0x80 | (code & 0x3F));
    }
    i += 2;
  }
  return out;
}

// The fourth field of a roster line, its ふりがな: empty when there is none.
std::string_view FourthField(std::string_view line) {
  for (int field = 0; field < 3; ++field) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {};
    line.remove_prefix(comma + 1);
  }
  return line.substr(0, line.find(','));
}

// The second field of a roster line, up to its second comma or its end.
std::string_view SecondField(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = line.substr(first + 1);
  return rest.substr(0, rest.find(','));
}

}  // namespace

bool HasSecondCode(unsigned char lead, unsigned char trail) {
  switch (lead) {
    case 0x87:  // NEC row 13: ≒ ≡ ∫ √ ⊥ ∠ ∵ ∩ ∪ and the Roman numerals
    case 0xED:  // NEC-selected IBM extensions
    case 0xEE:
    case 0xFA:  // IBM extensions
    case 0xFB:
    case 0xFC:
      return true;
    case 0x81:  // the symbols that the rows above hold again
      for (const unsigned char symbol : {0xBE, 0xBF, 0xCA, 0xDA, 0xDB, 0xDF, 0xE0, 0xE3, 0xE6, 0xE7}) {
        if (trail == symbol) return true;
      }
      return false;
    default:
      return false;
  }
}

records::Bytes MatchingForm(std::string_view cp932) {
  records::Bytes form;
  form.reserve(cp932.size());
  for (std::size_t at = 0; at < cp932.size();) {
    const auto lead = static_cast<unsigned char>(cp932[at]);
    if (records::CharacterLength(cp932, at) == 1) {
      form += cp932[at++];
      continue;
    }
    const std::string_view character = cp932.substr(at, 2);
    at += 2;
    if (!HasSecondCode(lead, static_cast<unsigned char>(character[1]))) {
      form += character;
      continue;
    }
    const std::optional<records::Bytes> written = records::EncodeCp932(records::DecodeCp932(character));
    form += written && written->size() == 2 ? std::string_view(*written) : character;
  }
  return form;
}

std::optional<StudentKey> KeyOfVisit(const Visit& visit) {
  if (visit.ColumnCount() <= records::ColumnOf(visit.Kind(), Field::Name)) return std::nullopt;
  return StudentKey{MatchingForm(visit.Value(Field::Class)), MatchingForm(visit.Value(Field::Number)),
                    MatchingForm(visit.Value(Field::Name))};
}

StudentKey KeyOfStudent(std::string_view studentClass, std::string_view student) {
  // The line the entry window would write, read back as any saved line is.
  records::TSurgicalEntryState state;
  state.StudentClass = studentClass;
  state.Student = student;
  return *KeyOfVisit(Visit(records::vkSurgical, records::ComposeSurgicalLine(state)));
}

bool NameMatches(std::string_view name, std::string_view typedUtf8) {
  const std::string wanted = ComparableText(typedUtf8);
  if (wanted.empty()) return false;
  return ComparableText(records::DecodeCp932(name)).find(wanted) != std::string::npos;
}

bool ReadingMatches(std::string_view reading, std::string_view typedUtf8) {
  const std::string wanted = Hiragana(ComparableText(typedUtf8));
  if (wanted.empty()) return false;
  return Hiragana(ComparableText(records::DecodeCp932(reading))).find(wanted) != std::string::npos;
}

std::vector<FoundStudent> FindStudents(std::string_view typedUtf8, const std::vector<Roster>& rosters,
                                       const std::vector<StudentKey>& seenInLogs,
                                       const std::function<const StudentKey&(const StudentKey&)>& latestOf) {
  std::vector<FoundStudent> found;
  std::set<StudentKey> fromRosters;
  for (const Roster& roster : rosters) {
    for (const Bytes& line : roster.lines) {
      const StudentKey key = KeyOfStudent(roster.studentClass, records::NormaliseStudent(line));
      fromRosters.insert(key);
      const std::string_view name = SecondField(line);
      if (NameMatches(name, typedUtf8) || ReadingMatches(FourthField(line), typedUtf8)) {
        found.push_back({roster.studentClass, line, key, Bytes(name)});
      }
    }
  }
  for (const StudentKey& key : seenInLogs) {
    if (fromRosters.contains(key) || (latestOf && fromRosters.contains(latestOf(key)))) continue;
    if (NameMatches(key.name, typedUtf8)) {
      found.push_back({key.studentClass, std::nullopt, key, key.name});
    }
  }
  return found;
}

records::Lines RosterClasses(std::string_view folder, const records::Lines& classList) {
  const Bytes classFolder = records::JoinPath(folder, records::FolderNameOf(records::WorkingName::Rosters));
  std::set<Bytes> files;
  try {
    for (const records::FolderEntry& entry :
         records::ListFolderEntries(classFolder, records::EntryDetail::Names)) {
      if (entry.isFile && entry.name.size() > 4 && entry.name.ends_with(".CSV")) {
        files.insert(entry.name.substr(0, entry.name.size() - 4));
      }
    }
  } catch (const records::PlatformError&) {
    return {};  // no folder "class": no rosters
  }
  records::Lines classes;
  std::set<Bytes> taken;
  for (const Bytes& name : classList) {
    if (files.contains(name) && taken.insert(name).second) classes.push_back(name);
  }
  for (const Bytes& name : files) {
    if (!taken.contains(name)) classes.push_back(name);
  }
  return classes;
}

}  // namespace reports
