#pragma once
// A report that leaves the health room carries no child's name: each name
// is given as the student's class and number instead, and every name the
// folder knows is left out wherever else it stands. No Qt; every text is a
// CP932 byte string.

#include <cstddef>
#include <functional>
#include <set>
#include <string_view>
#include <unordered_set>

#include "records/bytes.h"
#include "reports/stats/report.h"

namespace reports {

// What a report without names says of them.
records::Bytes NamesHiddenNote();

// 1-1 03番: who a student is, without the name.
records::Bytes StudentLabel(std::string_view className, std::string_view number);

// What stands for a name found outside a name column: （氏名）.
records::Bytes NameLeftOut();

// What stands for a line that no table could read: its text may hold a name
// anywhere, so none of it is shown.
records::Bytes LineLeftOut();

// Names to leave out of a text wherever they stand, each as written and
// with its blanks taken out or of the other width. Names are found at the
// start of a character only, and either code of 髙 or 﨑 is the same name
// (MatchingForm). A name of one byte, or of digits and blanks alone, says
// too little to be told from a number, and is left to the name columns.
class HiddenNames {
 public:
  HiddenNames() = default;
  explicit HiddenNames(const records::Lines& names);
  void Add(std::string_view name);
  bool Empty() const { return names_.empty(); }
  // The text with each name in it given as NameLeftOut, the longest first.
  records::Bytes Without(std::string_view text) const;

 private:
  void AddForm(records::Bytes form);
  std::unordered_set<records::Bytes> names_;       // in MatchingForm
  std::set<std::size_t, std::greater<>> lengths_;  // of names_, longest first
};

// The names of every roster of the folder "class" (RosterClasses): the
// second field of each line, without its blanks at either end.
records::Lines RosterNames(std::string_view folder, const records::Lines& classList);

// Every name in the report's tables hidden: the name column of the frequent
// visitors and of the day's sheets given as StudentLabel, the lines that no
// table could read without their text, and then every name of rosterNames
// (RosterNames) and every name of a name column left out of every
// cell that is not a count (a name shifted into another column by a line
// with a comma too many, or a label made of such a line's columns). The
// heading says so.
void HideNames(Report& report, const records::Lines& rosterNames);

}  // namespace reports
