#pragma once
// A fever spreading through a class: which visits are fever visits, the
// school days a spread is counted over, and the count of one class's
// students with a fever on those days. No Qt; every text is CP932.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/logs/visits.h"
#include "reports/policy/countsettings.h"
#include "reports/stats/students.h"

namespace reports {

class VisitIndex;

// From this many students of one class with a fever, the count warns.
inline constexpr int kFeverWarningStudents = kFeverStudentsSetting.byDefault;

// The school days a count goes back over, the day itself included.
inline constexpr std::size_t kFeverSchoolDays = 3;

// A fever visit: a temperature of 37.5 or more, read as the 体温 table reads
// it (TemperatureBand), or the complaint 発熱. Either kind.
bool IsFeverVisit(const Visit& visit);

// A school day is a weekday: the weekend is the one break every school
// shares, and a weekday of a holiday or a vacation holds no visits to count.
bool IsSchoolDay(const records::Date& day);

// The day and the school days before it, newest first, kFeverSchoolDays in
// all. The day itself counts whatever its weekday (a Saturday event).
std::vector<records::Date> FeverDays(const records::Date& day);

// The students of one class who came with a fever on the days of a count.
struct FeverCount {
  // Each day of FeverDays, newest first, with the numbers of the students
  // of the class who had a fever visit that day, in their order in the logs.
  std::vector<std::pair<records::Date, records::Lines>> days;
  int students = 0;  // distinct students over all the days
  bool warning = false;
  friend bool operator==(const FeverCount&, const FeverCount&) = default;
};

// The count for a class on the day of an entry window of the kind: the saved
// logs of the index, the window's list standing in for the day's log of its
// kind. The warning comes from `threshold` students on.
FeverCount CountFever(const VisitIndex& index, std::string_view studentClass, const records::Date& day,
                      records::TVisitKind kind, const records::Lines& windowList,
                      int threshold = kFeverWarningStudents);

// 発熱3人 (CP932); empty when no student of the class had a fever.
records::Bytes FeverText(const FeverCount& count);

// The days and the numbers, one line a day, the dates in the short date
// form (CP932); no names:
//   1-1 の発熱（37.5度以上または主訴「発熱」）
//   2026/12/16(水) 3番、5番
//   2026/12/15(火) なし
records::Bytes FeverDetails(std::string_view studentClass, const FeverCount& count,
                            const records::RegionalSettings& settings);

}  // namespace reports
