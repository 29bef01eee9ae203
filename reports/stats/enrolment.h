#pragma once
// The students enrolled: the rosters of the classes of Class.TXT counted by
// class, grade and sex, for the rates of the monthly report. No Qt; every
// text is a CP932 byte string.

#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "reports/stats/fieldvalues.h"

namespace reports {

struct ClassEnrolment {
  records::Bytes className;
  bool hasRoster = false;                // false: class/<name>.CSV is missing
  std::map<records::Bytes, long> bySex;  // students by SexOf
  long Total() const;
};

struct Enrolment {
  // The classes of the class list in its order, each once; blank lines of
  // the list are no class.
  std::vector<ClassEnrolment> classes;
  // Every sex of the rosters: 男 and 女 always, the others by their bytes,
  // （未記入） last when some student has none.
  records::Lines sexes;
  // The grades of the classes, in the order of their first class.
  records::Lines grades;

  long Of(std::string_view grade, std::string_view sex) const;  // students of a grade and sex
  long OfGrade(std::string_view grade) const;
  long OfSex(std::string_view sex) const;  // of every grade
  long Total() const;
  bool Lists(std::string_view className) const;
};

// The enrolment of the classes, each with its roster's lines, or nothing
// for a class without a roster. A roster line holds one student unless it
// is blank.
Enrolment CountEnrolment(const records::Lines& classList,
                         const std::vector<std::optional<records::Lines>>& rosters);

// The enrolment of the class list from the rosters of folder/class. A
// missing roster counts no student; one that is there but cannot be read
// throws records::PlatformError with its path.
// The roster lines in alsoEnrolled (class, line) count with their class's
// roster, where it has one: the children who have left since.
Enrolment ReadEnrolment(std::string_view folder, const records::Lines& classList,
                        const std::vector<std::pair<records::Bytes, records::Bytes>>& alsoEnrolled = {});

}  // namespace reports
