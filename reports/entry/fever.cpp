#include "reports/entry/fever.h"

#include <array>
#include <set>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "reports/entry/visitindex.h"
#include "reports/policy/calendar.h"
#include "reports/stats/fieldvalues.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Field;
using records::Sjis;

constexpr std::size_t kFeverBand = 2;  // TemperatureBand's 37.5 and above

}  // namespace

bool IsFeverVisit(const Visit& visit) {
  // The columns of a line that does not read in its kind's layout may have
  // moved: such a line is counted as unreadable, never as a fever.
  if (!visit.Readable()) return false;
  // Every visit of the statistics asks: the columns are looked up once, and
  // the complaint is compared as it stands, only one with blanks inside
  // copied.
  static const std::array<std::size_t, 2> temperature = {
      records::ColumnOf(records::vkInternal, Field::Temperature),
      records::ColumnOf(records::vkSurgical, Field::Temperature)};
  static const std::array<std::size_t, 2> complaints = {
      records::ColumnOf(records::vkInternal, Field::Complaint),
      records::ColumnOf(records::vkSurgical, Field::Complaint)};
  static const Bytes fever = Sjis("発熱");
  const std::size_t kind = visit.Kind() == records::vkInternal ? 0 : 1;
  if (TemperatureBand(visit.Column(temperature[kind])) == kFeverBand) return true;
  const std::string_view complaint = visit.Column(complaints[kind]);
  if (complaint == fever) return true;
  const bool blanks =
      complaint.find(' ') != std::string_view::npos || complaint.find("\x81\x40") != std::string_view::npos;
  return blanks && WithoutBlanks(complaint) == fever;
}

bool IsSchoolDay(const Date& day) {
  constexpr std::size_t kSaturday = 5;  // WeekdayIndex counts from Monday, 0
  return WeekdayIndex(day) < kSaturday;
}

std::vector<Date> FeverDays(const Date& day) {
  std::vector<Date> days{day};
  for (Date earlier = AddDays(day, -1); days.size() < kFeverSchoolDays; earlier = AddDays(earlier, -1)) {
    if (IsSchoolDay(earlier)) days.push_back(earlier);
  }
  return days;
}

FeverCount CountFever(const VisitIndex& index, std::string_view studentClass, const Date& day,
                      records::TVisitKind kind, const records::Lines& windowList, int threshold) {
  // The class as a visit's key holds it, without blanks at either end.
  const Bytes wanted = KeyOfStudent(studentClass, "").studentClass;
  FeverCount count;
  std::set<StudentKey> distinct;
  for (const Date& date : FeverDays(day)) {
    std::set<StudentKey> ofDay;
    records::Lines numbers;
    const auto add = [&](const StudentKey& student) {
      if (student.studentClass != wanted || !ofDay.insert(student).second) return;
      distinct.insert(student);
      numbers.push_back(student.number);
    };
    for (const records::TVisitKind each : {records::vkInternal, records::vkSurgical}) {
      if (date != day || each != kind) {
        for (const StudentKey& student : index.FeverStudents(date, each)) add(student);
        continue;
      }
      for (const Bytes& line : windowList) {
        // Only a line that holds the class's bytes can be one of its visits:
        // the others are not read into columns.
        if (line.empty() || line.find(wanted) == Bytes::npos) continue;
        // A list that failed to save shows stored forms; read as a saved line is.
        const Visit visit(kind, records::UnquoteLine(line));
        if (!IsFeverVisit(visit)) continue;
        if (const auto student = KeyOfVisit(visit)) add(*student);
      }
    }
    count.days.emplace_back(date, std::move(numbers));
  }
  count.students = static_cast<int>(distinct.size());
  count.warning = count.students >= threshold;
  return count;
}

Bytes FeverText(const FeverCount& count) {
  if (count.students == 0) return {};
  return Sjis("発熱") + std::to_string(count.students) + Sjis("人");
}

Bytes FeverDetails(std::string_view studentClass, const FeverCount& count,
                   const records::RegionalSettings& settings) {
  Bytes text = KeyOfStudent(studentClass, "").studentClass + Sjis(" の発熱（37.5度以上または主訴「発熱」）");
  for (const auto& [date, numbers] : count.days) {
    text += "\n" + records::ShortDateText(date, settings) + "(" + WeekdayText(date) + ") ";
    if (numbers.empty()) text += Sjis("なし");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      if (i > 0) text += Sjis("、");
      text += numbers[i].empty() ? Sjis("番号なし") : numbers[i] + Sjis("番");
    }
  }
  return text;
}

}  // namespace reports
