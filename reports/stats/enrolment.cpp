/*
 * Counts the students of each class by sex from the class rosters, and answers sums by grade, by
 * sex and overall. The reader loads one roster slot per line of the class list, and the counter
 * pairs lines and slots by index, so the two must stay in step. The sums are worked out from the
 * per-class counts at each call; nothing is cached.
 */
#include "reports/stats/enrolment.h"

#include <algorithm>
#include <set>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"
#include "records/reflists.h"
#include "reports/logs/visits.h"

namespace reports {
namespace {

// The sex of a roster line: its third field.
records::Bytes SexOfRosterLine(std::string_view line) {
  // The roster line is split by the visit parser for its columns alone. A line of fewer than three
  // fields hands SexOf an empty text.
  const Visit student(records::vkSurgical, records::Bytes(line));
  return SexOf(student.ColumnCount() > 2 ? student.Column(2) : std::string_view());
}

bool IsBlank(std::string_view line) { return WithoutBlanks(line).empty(); }

}  // namespace

long ClassEnrolment::Total() const {
  long total = 0;
  for (const auto& [sex, students] : bySex) total += students;
  return total;
}

long Enrolment::Of(std::string_view grade, std::string_view sex) const {
  long students = 0;
  for (const ClassEnrolment& each : classes) {
    if (ClassGrade(each.className) != grade) continue;
    // Looked up with find because the map is const here; a sex the class does not have adds
    // nothing.
    const auto found = each.bySex.find(records::Bytes(sex));
    if (found != each.bySex.end()) students += found->second;
  }
  return students;
}

long Enrolment::OfGrade(std::string_view grade) const {
  long students = 0;
  for (const ClassEnrolment& each : classes) {
    if (ClassGrade(each.className) == grade) students += each.Total();
  }
  return students;
}

long Enrolment::OfSex(std::string_view sex) const {
  long students = 0;
  // Adds up grade by grade, which is right only while grades holds every class's grade exactly
  // once, as CountEnrolment builds it.
  for (const records::Bytes& grade : grades) students += Of(grade, sex);
  return students;
}

long Enrolment::Total() const {
  long students = 0;
  for (const ClassEnrolment& each : classes) students += each.Total();
  return students;
}

bool Enrolment::Lists(std::string_view className) const {
  return std::any_of(classes.begin(), classes.end(),
                     [&](const ClassEnrolment& each) { return each.className == className; });
}

Enrolment CountEnrolment(const records::Lines& classList,
                         const std::vector<std::optional<records::Lines>>& rosters) {
  const records::Bytes male = records::Sjis("男"), female = records::Sjis("女");
  const records::Bytes unrecorded = records::Sjis("（未記入）");
  Enrolment enrolment;
  std::set<records::Bytes> others;
  bool anyUnrecorded = false;
  for (std::size_t i = 0; i < classList.size(); ++i) {
    // A class of the list as a visit's class column holds it.
    const records::Bytes name(Visit(records::vkSurgical, classList[i]).Column(0));
    // A class listed twice counts once, with the roster of its first line. Skipping does not shift
    // the pairing, since i still advances with the list.
    if (IsBlank(name) || enrolment.Lists(name)) continue;
    // A class without a roster is kept with no counts, so it adds 0 to the sums, and hasRoster
    // tells it from a class whose roster is empty.
    ClassEnrolment each{name, i < rosters.size() && rosters[i].has_value(), {}};
    if (each.hasRoster) {
      for (const records::Bytes& line : *rosters[i]) {
        if (IsBlank(line)) continue;
        const records::Bytes sex = SexOfRosterLine(line);
        ++each.bySex[sex];
        if (sex == unrecorded) {
          anyUnrecorded = true;
        } else if (sex != male && sex != female) {
          others.insert(sex);
        }
      }
    }
    const records::Bytes grade(ClassGrade(name));
    // Grades are listed in the order in which their first class appears.
    if (std::find(enrolment.grades.begin(), enrolment.grades.end(), grade) == enrolment.grades.end())
      enrolment.grades.push_back(grade);
    enrolment.classes.push_back(std::move(each));
  }
  // The two usual sexes are listed even when nobody has them; other values found follow in byte
  // order, and the unrecorded come last, only if there are any.
  enrolment.sexes = {male, female};
  enrolment.sexes.insert(enrolment.sexes.end(), others.begin(), others.end());
  if (anyUnrecorded) enrolment.sexes.push_back(unrecorded);
  return enrolment;
}

Enrolment ReadEnrolment(std::string_view folder, const records::Lines& classList,
                        const std::vector<std::pair<records::Bytes, records::Bytes>>& alsoEnrolled) {
  std::vector<std::optional<records::Lines>> rosters;
  const records::Bytes classFolder =
      records::JoinPath(folder, records::FolderNameOf(records::WorkingName::Rosters));
  for (const records::Bytes& line : classList) {
    const records::Bytes name(Visit(records::vkSurgical, line).Column(0));
    if (IsBlank(name) || !records::EntryExists(classFolder, name + ".CSV")) {
      rosters.emplace_back();
      continue;
    }
    rosters.emplace_back(records::LoadRoster(folder, name));
    // The extra students are added as further roster lines, so they are counted by the same rules.
    // Those of a class without a roster file are not reached, because the loop has already moved
    // on.
    for (const auto& [className, line] : alsoEnrolled) {
      if (className == name) rosters.back()->push_back(line);
    }
  }
  return CountEnrolment(classList, rosters);
}

}  // namespace reports
