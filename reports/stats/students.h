#pragma once
// Who a visit is, and the search for a student across the rosters and the
// day logs. No Qt; every text is a CP932 byte string unless it says
// otherwise.

#include <compare>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "reports/logs/visits.h"

namespace reports {

// Who a visit is: class, number and name (columns 3, 4 and 5), each without
// its blanks at either end and in MatchingForm, so that a name written in
// either code of a character is the same student.
struct StudentKey {
  records::Bytes studentClass;
  records::Bytes number;
  records::Bytes name;
  friend auto operator<=>(const StudentKey&, const StudentKey&) = default;
};

// The bytes by which two texts are matched: code page 932 has two codes for
// some characters (髙 and 﨑 among the IBM extensions FA40–FC4B and again
// among the NEC-selected ED40–EEFC; ¬, ∵ and the Roman numerals in both
// the NEC and IBM rows), and each such character is taken in the one code
// that the program itself would write. Every other byte stays as it is.
records::Bytes MatchingForm(std::string_view cp932);

// Whether a character has a second code (lead and trail byte).
bool HasSecondCode(unsigned char lead, unsigned char trail);

// The key of a visit line, in MatchingForm; none when it has too few columns
// to name one.
std::optional<StudentKey> KeyOfVisit(const Visit& visit);

// The key that an entry window writes for this class box text and student
// value (NormaliseStudent of a roster line).
StudentKey KeyOfStudent(std::string_view studentClass, std::string_view student);

// A student found by the search: the class, the roster line and its student
// value, or a student seen only in the day logs (no roster line).
struct FoundStudent {
  records::Bytes studentClass;
  std::optional<records::Bytes> rosterLine;
  StudentKey key;
  records::Bytes name;  // the roster's whole second field, or the key's name
  friend bool operator==(const FoundStudent&, const FoundStudent&) = default;
};

struct Roster {
  records::Bytes studentClass;
  records::Lines lines;
};

// Whether a name holds the typed text (UTF-8). Texts are compared, not
// bytes: either code of 髙 or 﨑 is found as typed, a character cut in half
// at the end of a name is left out, and blanks of either width are ignored.
bool NameMatches(std::string_view name, std::string_view typedUtf8);

// Whether a reading (a roster's ふりがな) holds the typed text, as
// NameMatches compares, hiragana and katakana alike.
bool ReadingMatches(std::string_view reading, std::string_view typedUtf8);

// The students whose name holds the typed text: those of the rosters in the
// rosters' order (matched on the roster line's whole second field, or on its
// fourth, the ふりがな an imported roster carries), then
// the students of the day logs that no roster line gives, by key. A key of
// an earlier school year whose child a roster line gives under today's key
// (latestOf, Children::LatestOf) is that child, found once.
std::vector<FoundStudent> FindStudents(
    std::string_view typedUtf8, const std::vector<Roster>& rosters, const std::vector<StudentKey>& seenInLogs,
    const std::function<const StudentKey&(const StudentKey&)>& latestOf = {});

// The class names of the folder "class": those of the class list in its
// order, then every other roster file there by its bytes.
records::Lines RosterClasses(std::string_view folder, const records::Lines& classList);

}  // namespace reports
