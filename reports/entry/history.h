#pragma once
// One student's visits across every day log of the working folder, newest
// first, as the history window shows, prints and writes them, with the
// counts of the month, school term and school year. No Qt; every text is a
// CP932 byte string unless it says otherwise.

#include <string_view>
#include <utility>
#include <vector>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/logs/daylogfiles.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"
#include "reports/stats/children.h"
#include "reports/stats/report.h"
#include "reports/stats/students.h"

namespace reports {

// One visit of a student's history.
struct HistoryVisit {
  records::Date date;
  records::TVisitKind kind;
  Visit visit;
};

// Every visit of the student in the logs, newest first: by date, then by
// arrival time, the later first. A line with too few columns for its kind is
// kept when its key columns match.
std::vector<HistoryVisit> ReadHistory(const std::vector<DayLogFile>& logs, const StudentKey& student);

// The same, with the visits of the child under the keys of other school
// years (Children::OtherKeysOf), each key's within its own school year.
std::vector<HistoryVisit> ReadHistory(const std::vector<DayLogFile>& logs, const StudentKey& student,
                                      const std::vector<YearStudent>& otherYears, const SchoolTerms& terms);

// Whether the visits name the student under more than one class or number:
// a child followed across the school years. The history then shows each
// visit's class and number beside its date.
bool HistoryOfManyClasses(const std::vector<HistoryVisit>& visits);

// The cells a history row shows: date with weekday, kind, arrival, leaving,
// complaint, causes or body parts (joined by "・"), treatment, temperature.
// A line that does not read in its kind's layout shows its whole text as
// the complaint, or none of it when names are hidden (LineLeftOut).
// With withClass, the visit's class and number (2-1 07) follow the date,
// under the heading クラス.
records::Lines HistoryCells(const HistoryVisit& visit, const records::RegionalSettings& settings,
                            bool hideNames = false, bool withClass = false);
records::Lines HistoryHeader(bool withClass = false);

// Its CSV form is exports::HistoryCsv.

struct KindCounts {
  int internal = 0;
  int surgical = 0;
  int Total() const { return internal + surgical; }
  friend bool operator==(const KindCounts&, const KindCounts&) = default;
};

struct PeriodCounts {
  KindCounts month;
  KindCounts term;  // the school term
  KindCounts year;  // the school year
  friend bool operator==(const PeriodCounts&, const PeriodCounts&) = default;
};

// The visits of the month, term and school year that hold the day.
PeriodCounts CountHistory(const std::vector<HistoryVisit>& visits, const records::Date& day,
                          const SchoolTerms& terms = {});

// The rows of the counts as the window and the papers show them: 今月（2026年4月）,
// 今学期（1学期）, 今年度（2026年度） (CP932), each with its counts.
std::vector<std::pair<records::Bytes, KindCounts>> HistoryCountRows(const std::vector<HistoryVisit>& visits,
                                                                    const records::Date& day,
                                                                    const SchoolTerms& terms);

// 2-1　12番　山田　花子: the student as the history names them; without the
// name when names are hidden (StudentLabel).
records::Bytes HistoryStudentText(const StudentKey& student, std::string_view name, bool hideNames);

// The history as a report for the papers: 来室履歴, the student as the
// subject of every page, the day it counts to, a table of the counts and
// one of the visits.
Report HistoryReport(const StudentKey& student, std::string_view name,
                     const std::vector<HistoryVisit>& visits, const records::Date& day,
                     const records::RegionalSettings& settings, const ReportOptions& options);

}  // namespace reports
