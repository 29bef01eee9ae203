/*
 * Builds a month's report by setting its visits beside those of the month before and of the same
 * month a year before, and beside the enrolment. ReadMonthlyReport loads the logs and rosters, and
 * ComputeMonthlyReport does the rest: it runs ComputeReport on each month and on the three
 * together, counts the current month by grade and sex, and assembles the tables. The comparisons
 * take their rows and order from the joint report and their numbers from the separate ones. Rows
 * are matched by their key cells, so names may be hidden only once every table is built.
 */
#include "reports/monthly.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

#include "records/codepage.h"
#include "records/columns.h"
#include "reports/calendar.h"
#include "reports/names.h"
#include "reports/values.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Lines;
using records::Sjis;

// Internal medicine, surgical, both.
constexpr std::size_t kKinds = 3;
// The slot for both kinds, right after the slots 0 and 1 that KindIndex gives.
constexpr std::size_t kBoth = 2;

std::size_t KindIndex(records::TVisitKind kind) { return kind == records::vkInternal ? 0 : 1; }

Bytes Number(long value) { return std::to_string(value); }

// A quotient to one decimal place, or － when there is nothing to divide by.
Bytes Quotient(double dividend, double divisor) {
  // Reached by a grade that has visits but no enrolled students, and by a month without visit
  // days. Otherwise 7 visits among 40 students, passed as 700 and 40, give 17.5.
  if (divisor <= 0) return Sjis("－");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", dividend / divisor);
  return text;
}

// Visits and distinct students of each kind and both.
struct Usage {
  std::array<long, kKinds> visits{};
  // Sets of student keys, not counts: a student who came for both kinds is in each kind's set but
  // only once in the set for both.
  std::array<std::set<Bytes>, kKinds> students;

  // Visits add up while students unite. The student key holds no sex, so a student logged under
  // two sexes stands in two rows yet counts once in the grade's total.
  void Add(const Usage& other) {
    for (std::size_t k = 0; k < kKinds; ++k) {
      visits[k] += other.visits[k];
      students[k].insert(other.students[k].begin(), other.students[k].end());
    }
  }
};

// The month's readable visits by grade and sex, and what the notes say of
// the rest.
struct MonthUsage {
  std::map<Bytes, std::map<Bytes, Usage>> byGrade;  // grade, sex
  long unreadable = 0;
  std::set<Bytes> unlistedClasses;  // classes of visits that the class list lacks
  std::set<Bytes> sexes;            // every sex of the visits
};

MonthUsage CountUsage(const std::vector<DayLogVisits>& logs, const Enrolment& enrolment) {
  MonthUsage usage;
  const Bytes unrecorded = Sjis("（未記入）");
  for (const DayLogVisits& log : logs) {
    const std::size_t kind = KindIndex(log.kind);
    for (const Visit& visit : log.visits) {
      if (!visit.Readable()) {
        // Left out of the grade and sex counts and only mentioned in the notes; VisitDaysTable
        // still counts such a line, so its totals can be higher than those of UsageTable.
        ++usage.unreadable;
        continue;
      }
      const std::string_view className = visit.Value(Field::Class);
      const Bytes grade = className.empty() ? unrecorded : Bytes(ClassGrade(className));
      const Bytes sex = SexOf(visit.Value(Field::Sex));
      // A visit without a class goes under the unrecorded grade and is not reported as an unlisted
      // class.
      if (!className.empty() && !enrolment.Lists(className)) usage.unlistedClasses.insert(Bytes(className));
      usage.sexes.insert(sex);
      Usage& counted = usage.byGrade[grade][sex];
      // The visit is counted before the student is looked at, so a line that names nobody raises
      // the visits but not the number of students.
      ++counted.visits[kind];
      ++counted.visits[kBoth];
      const std::string_view number = visit.Value(Field::Number), name = visit.Value(Field::Name);
      // A line logged without a student names nobody.
      if (number.empty() && name.empty()) continue;
      // The commas keep the parts apart: class 1-1 with number 12 and class 1-11 with number 2
      // would otherwise both begin with 1-112. A different spelling of the name makes a different
      // student.
      const Bytes student = Bytes(className) + ',' + Bytes(number) + ',' + Bytes(name);
      counted.students[kind].insert(student);
      counted.students[kBoth].insert(student);
    }
  }
  return usage;
}

// Every sex of the rosters and the visits: 男 and 女, the others by their
// bytes, （未記入） last.
Lines SexesOf(const Enrolment& enrolment, const MonthUsage& usage) {
  Lines sexes = enrolment.sexes;
  const Bytes unrecorded = Sjis("（未記入）");
  const bool anyUnrecorded =
      std::find(sexes.begin(), sexes.end(), unrecorded) != sexes.end() || usage.sexes.contains(unrecorded);
  // Taken out before the sort and put back at the end, so that its bytes do not decide its place.
  std::erase(sexes, unrecorded);
  for (const Bytes& sex : usage.sexes) {
    if (sex != unrecorded && std::find(sexes.begin(), sexes.end(), sex) == sexes.end()) {
      sexes.push_back(sex);
    }
  }
  // The first two entries keep their places and only the rest is sorted. This relies on
  // enrolment.sexes opening with two recorded sexes; with fewer, begin() + 2 would lie past the
  // end.
  std::sort(sexes.begin() + 2, sexes.end());
  if (anyUnrecorded) sexes.push_back(unrecorded);
  return sexes;
}

// The grades of the class list in its order, then those of other classes
// by their bytes, then （未記入） for visits without a class.
Lines GradesOf(const Enrolment& enrolment, const MonthUsage& usage) {
  Lines grades = enrolment.grades;
  const Bytes unrecorded = Sjis("（未記入）");
  // The map runs in byte order, so the grades missing from the class list are appended already
  // sorted.
  for (const auto& [grade, bySex] : usage.byGrade) {
    if (grade != unrecorded && std::find(grades.begin(), grades.end(), grade) == grades.end())
      grades.push_back(grade);
  }
  if (usage.byGrade.contains(unrecorded)) grades.push_back(unrecorded);
  return grades;
}

// Writes one row for each sex of a grade and then the grade's total, and closes with the same
// block for all grades. With 3 grades and 2 sexes that is (3 + 1) × (2 + 1) = 12 rows.
Table UsageTable(const Enrolment& enrolment, const MonthUsage& usage, const Lines& grades,
                 const Lines& sexes) {
  Table table{TableId::UsageByGradeAndSex, Sjis("来室者数・利用率"), {}, {}, 2};
  for (const char* cell : {"学年", "性別", "在籍数", "内科来室数", "内科実人数", "内科利用率", "外科来室数",
                           "外科実人数", "外科利用率", "来室数計", "実人数計", "利用率計"}) {
    table.header.push_back(Sjis(cell));
  }
  // The cells must follow the header's order: three leading cells, then visits, students and rate
  // for each of the three kinds, 12 in all.
  const auto row = [&table](const Bytes& grade, const Bytes& sex, long enrolled, const Usage& counted) {
    Lines cells{grade, sex, Number(enrolled)};
    for (std::size_t k = 0; k < kKinds; ++k) {
      cells.push_back(Number(counted.visits[k]));
      cells.push_back(Number(static_cast<long>(counted.students[k].size())));
      // The rate divides visits, not distinct students, so it can exceed 100.
      cells.push_back(Quotient(100.0 * counted.visits[k], static_cast<double>(enrolled)));
    }
    table.rows.push_back(std::move(cells));
  };
  const Bytes total = Sjis("計");
  std::map<Bytes, Usage> allGrades;  // by sex
  Usage everyone;
  for (const Bytes& grade : grades) {
    const auto found = usage.byGrade.find(grade);
    Usage gradeUsage;
    for (const Bytes& sex : sexes) {
      Usage counted;
      // A grade or sex without visits keeps its row, with its enrolment and zero counts.
      if (found != usage.byGrade.end()) {
        if (const auto bySex = found->second.find(sex); bySex != found->second.end()) counted = bySex->second;
      }
      row(grade, sex, enrolment.Of(grade, sex), counted);
      // Each count goes into two sums, one across the sexes of this grade and one across the
      // grades for this sex. Merging the sets here keeps the student totals distinct.
      gradeUsage.Add(counted);
      allGrades[sex].Add(counted);
    }
    row(grade, total, enrolment.OfGrade(grade), gradeUsage);
    everyone.Add(gradeUsage);
  }
  const Bytes all = Sjis("全学年");
  for (const Bytes& sex : sexes) row(all, sex, enrolment.OfSex(sex), allGrades[sex]);
  row(all, total, enrolment.Total(), everyone);
  return table;
}

// The students of each key by sex, then 計, and a last row 合計.
template <typename Each>
Table EnrolmentTable(TableId id, const char* title, const char* keyHeading, const Lines& sexes,
                     const Lines& keys, Each studentsOf) {
  Table table{id, Sjis(title), {Sjis(keyHeading)}, {}, 1, true};
  table.header.insert(table.header.end(), sexes.begin(), sexes.end());
  table.header.push_back(Sjis("計"));
  // One sum for each sex, and a last one for the total column.
  std::vector<long> sums(sexes.size() + 1, 0);
  for (const Bytes& key : keys) {
    Lines cells{key};
    long all = 0;
    for (std::size_t s = 0; s < sexes.size(); ++s) {
      // No value means that the number is unknown: the cell stays blank and the sums take it as 0.
      const std::optional<long> students = studentsOf(key, sexes[s]);
      cells.push_back(students ? Number(*students) : Bytes());
      all += students.value_or(0);
      sums[s] += students.value_or(0);
    }
    // An empty sex asks about the key as a whole. Only whether there is an answer matters here;
    // the number shown is the sum of the row's sexes.
    cells.push_back(studentsOf(key, {}) ? Number(all) : Bytes());
    sums.back() += all;
    table.rows.push_back(std::move(cells));
  }
  Lines total{Sjis("合計")};
  for (const long sum : sums) total.push_back(Number(sum));
  table.rows.push_back(std::move(total));
  return table;
}

// Days are collected in sets, so a day with logs of both kinds counts once in the last row: 10
// internal and 8 surgical days with 6 in common make 12.
Table VisitDaysTable(const std::vector<DayLogVisits>& logs) {
  std::array<std::set<records::Date>, kKinds> days;
  std::array<long, kKinds> visits{};
  for (const DayLogVisits& log : logs) {
    // A log without lines must not add its day, or the visits per day would come out too low.
    if (log.visits.empty()) continue;
    for (const std::size_t k : {KindIndex(log.kind), kBoth}) {
      days[k].insert(log.date);
      visits[k] += static_cast<long>(log.visits.size());
    }
  }
  Table table{TableId::VisitDays,
              Sjis("来室日数"),
              {Sjis("区分"), Sjis("来室のあった日数"), Sjis("来室数"), Sjis("1日あたり")},
              {},
              1};
  const char* const kinds[] = {"内科", "外科", "計"};
  for (std::size_t k = 0; k < kKinds; ++k) {
    table.rows.push_back({Sjis(kinds[k]), Number(static_cast<long>(days[k].size())), Number(visits[k]),
                          Quotient(static_cast<double>(visits[k]), static_cast<double>(days[k].size()))});
  }
  return table;
}

// The key cells of a table's row: those before its counts.
Lines KeyOf(const Table& table, const Lines& row) {
  return Lines(row.begin(),
               row.begin() + static_cast<std::ptrdiff_t>(std::min(table.firstCountColumn, row.size())));
}

// The 計 (or 件数) of each key of the table, its total row left out.
std::map<Lines, long> TotalsByKey(const Table* table) {
  std::map<Lines, long> totals;
  // A report without the table gives no totals, which Comparison then reads as 0 for every key.
  if (!table) return totals;
  const std::size_t rows =
      table->totalRow && !table->rows.empty() ? table->rows.size() - 1 : table->rows.size();
  for (std::size_t r = 0; r < rows; ++r) {
    const Lines& row = table->rows[r];
    if (row.empty()) continue;
    // The count is the row's last cell. The leading 0 turns a blank cell into 0 where std::stol
    // would throw on an empty string, and leaves 12 as 012, still read as decimal 12.
    totals[KeyOf(*table, row)] = std::stol("0" + row.back());
  }
  return totals;
}

// The four reports must be computed with the same options and class list, because their rows are
// matched by equal key cells.
struct MonthReports {
  Report current;
  Report previous;
  Report lastYear;
  Report together;  // the three months at once: the order of the keys
  MonthlyPeriods periods;
};

// The order of these five columns must match the values that ComparisonCells appends.
Lines ComparisonHeader(const Lines& keyHeader, const MonthlyPeriods& periods) {
  Lines header = keyHeader;
  header.push_back(MonthText(periods.current.first.year, periods.current.first.month));
  header.push_back(MonthText(periods.previous.first.year, periods.previous.first.month));
  header.push_back(Sjis("前月との差"));
  header.push_back(MonthText(periods.lastYear.first.year, periods.lastYear.first.month));
  header.push_back(Sjis("前年同月との差"));
  return header;
}

// Differences are the current month minus the other one: 12, 9 and 15 visits give the cells 12, 9,
// 3, 15 and -3.
Lines ComparisonCells(Lines cells, long current, long previous, long lastYear) {
  for (const long value : {current, previous, current - previous, lastYear, current - lastYear}) {
    cells.push_back(Number(value));
  }
  return cells;
}

// A main table of the month beside the month before and the same month a
// year before: the 計 of each key that some month holds at least `least`
// times, in the order of the three months together.
Table Comparison(TableId id, const char* title, TableId source, const MonthReports& months, long least) {
  const Table* together = months.together.Find(source);
  Table table{id, Sjis(title), {}, {}, 0};
  if (!together) return table;
  // Only the key headings are taken over from the source; its count columns give way to the five
  // comparison columns.
  table.header = ComparisonHeader(KeyOf(*together, together->header), months.periods);
  table.firstCountColumn = together->firstCountColumn;
  const auto current = TotalsByKey(months.current.Find(source));
  const auto previous = TotalsByKey(months.previous.Find(source));
  const auto lastYear = TotalsByKey(months.lastYear.Find(source));
  // A key that a month does not hold counts as 0 there, so a complaint new this month still gets
  // its differences.
  const auto valueOf = [](const std::map<Lines, long>& totals, const Lines& key) {
    const auto found = totals.find(key);
    return found == totals.end() ? 0L : found->second;
  };
  const std::size_t rows =
      together->totalRow && !together->rows.empty() ? together->rows.size() - 1 : together->rows.size();
  for (std::size_t r = 0; r < rows; ++r) {
    const Lines key = KeyOf(*together, together->rows[r]);
    const long now = valueOf(current, key), before = valueOf(previous, key),
               yearBefore = valueOf(lastYear, key);
    // The largest single month decides, not the sum: with a least of 3, counts of 1, 3 and 0 stay
    // while 2, 2 and 2 go. A least of 0 keeps rows that are zero in all three months.
    if (std::max({now, before, yearBefore}) < least) continue;
    table.rows.push_back(ComparisonCells(key, now, before, yearBefore));
  }
  return table;
}

// Takes its numbers from the visit counts of the reports and not from a table, so it needs no key
// matching.
Table TotalsComparison(const MonthReports& months) {
  Table table{
      TableId::CompareTotals, Sjis("比較（合計）"), ComparisonHeader({Sjis("区分")}, months.periods), {}, 1};
  const auto visits = [](const Report& report, std::size_t kind) {
    return static_cast<long>(kind == 0   ? report.visits.internal
                             : kind == 1 ? report.visits.surgical
                                         : report.visits.Total());
  };
  const char* const kinds[] = {"内科", "外科", "計"};
  for (std::size_t k = 0; k < kKinds; ++k) {
    table.rows.push_back(ComparisonCells({Sjis(kinds[k])}, visits(months.current, k),
                                         visits(months.previous, k), visits(months.lastYear, k)));
  }
  return table;
}

// The month's frequent visitors: the rows of the table of every visitor
// with at least `least` visits.
Table FrequentOnly(Table table, long least) {
  // The table is a copy, so the month's own report keeps all its visitors. The count is read from
  // the last cell as in TotalsByKey.
  std::erase_if(table.rows, [least](const Lines& row) { return std::stol("0" + row.back()) < least; });
  return table;
}

// The set gives each item once and in byte order; the separator goes before every item but the
// first.
Bytes Joined(const std::set<Bytes>& items) {
  Bytes joined;
  for (const Bytes& item : items) joined += (joined.empty() ? "" : Sjis("、")) + item;
  return joined;
}

// The first four notes always appear, the others only when they apply to this month. The frequent
// value must be the one the tables are filtered by, since the text states it.
Lines NotesOf(const Enrolment& enrolment, const MonthUsage& usage, long frequent) {
  Lines notes = {
      Sjis("利用率は来室数 ÷ 在籍数 × 100（在籍者 100 人あたりの来室数）です。実人数は来室した生徒の数で、"
           "同じ生徒の二度目からの来室は数えません。"),
      Sjis("1日あたりは来室数 ÷ 来室のあった日数です。"),
      Sjis("在籍数は、作成したときの名簿（class フォルダ）の生徒の数です。"),
      Sjis("比較の表は今月・前月・前年同月の計です。頻回来室者は三つの月のどれかで " +
           std::to_string(frequent) + " 回以上来室した生徒です。"),
  };
  // A set, so a class that is listed twice is named once.
  std::set<Bytes> missing;
  for (const ClassEnrolment& each : enrolment.classes) {
    if (!each.hasRoster) missing.insert(each.className);
  }
  if (!missing.empty()) {
    notes.push_back(Sjis("名簿のないクラス（") + Joined(missing) + Sjis("）は在籍数に入っていません。"));
  }
  if (!usage.unlistedClasses.empty()) {
    notes.push_back(Sjis("Class.TXT にないクラス（") + Joined(usage.unlistedClasses) +
                    Sjis("）の来室は来室数に入りますが、そのクラスの在籍数はありません。"));
  }
  if (usage.unreadable > 0) {
    notes.push_back(Sjis("読み取れない行（" + std::to_string(usage.unreadable) +
                         " 件）は来室日数の表には入りますが、学年と性別の表には入っていません。"));
  }
  return notes;
}

}  // namespace

MonthlyPeriods PeriodsOfMonth(int year, int month) {
  const records::Date first{year, month, 1};
  // The day before the first lies in the previous month whatever its length, and the step crosses
  // the year: for January 2026 it is 31 December 2025.
  return {MonthOf(first), MonthOf(AddDays(first, -1)), MonthOf({year - 1, month, 1})};
}

Report ComputeMonthlyReport(const MonthlyLogs& logs, const Enrolment& enrolment, const Lines& classList,
                            const ReportOptions& options) {
  // Every student counted, names and all: the comparisons and the
  // frequent visitors are taken from these, and names go last.
  ReportOptions every = options;
  // With the caller's limit, a student with 5 visits this month and 1 last month would be missing
  // from last month's table and compare as 5 against 0. The limit is applied later, by Comparison
  // and FrequentOnly.
  every.frequentVisits = 1;
  every.hideNames = false;
  MonthReports months{{}, {}, {}, {}, PeriodsOfMonth(logs.year, logs.month)};
  months.current = ComputeReport(logs.current, months.periods.current, classList, every);
  months.previous = ComputeReport(logs.previous, months.periods.previous, classList, every);
  months.lastYear = ComputeReport(logs.lastYear, months.periods.lastYear, classList, every);
  std::vector<DayLogVisits> together = logs.lastYear;
  together.insert(together.end(), logs.previous.begin(), logs.previous.end());
  together.insert(together.end(), logs.current.begin(), logs.current.end());
  // The period spans from the first day of last year's month to the last day of the current one,
  // but only the logs of the three months are passed in.
  months.together =
      ComputeReport(together, {months.periods.lastYear.first, months.periods.current.last}, classList, every);

  const MonthUsage usage = CountUsage(logs.current, enrolment);
  const Lines sexes = SexesOf(enrolment, usage);
  const Lines grades = GradesOf(enrolment, usage);
  const long frequent = options.frequentVisits;

  Report report{months.periods.current, {}, months.current.visits, HeadingOf("保健室月報", options), true};
  report.heading.notes = NotesOf(enrolment, usage, frequent);
  report.tables.push_back(VisitDaysTable(logs.current));
  report.tables.push_back(UsageTable(enrolment, usage, grades, sexes));
  report.tables.push_back(
      EnrolmentTable(TableId::EnrolmentByGrade, "在籍数（学年）", "学年", sexes, enrolment.grades,
                     [&](const Bytes& grade, const Bytes& sex) -> std::optional<long> {
                       // An empty sex is EnrolmentTable asking for the whole grade.
                       return sex.empty() ? enrolment.OfGrade(grade) : enrolment.Of(grade, sex);
                     }));
  Lines classes;
  for (const ClassEnrolment& each : enrolment.classes) classes.push_back(each.className);
  report.tables.push_back(EnrolmentTable(
      TableId::EnrolmentByClass, "在籍数（クラス）", "クラス", sexes, classes,
      [&](const Bytes& className, const Bytes& sex) -> std::optional<long> {
        // The class names come from this same list, so the search finds an entry and the result
        // can be used without a check for the end.
        const auto each = std::find_if(enrolment.classes.begin(), enrolment.classes.end(),
                                       [&](const ClassEnrolment& c) { return c.className == className; });
        // A class without a roster shows blank cells, while a sex that an existing roster lacks
        // shows 0.
        if (!each->hasRoster) return std::nullopt;
        if (sex.empty()) return each->Total();
        const auto found = each->bySex.find(sex);
        return found == each->bySex.end() ? 0 : found->second;
      }));
  report.tables.push_back(TotalsComparison(months));
  const struct {
    TableId id;
    const char* title;
    TableId source;
    long least;
  } comparisons[] = {
      {TableId::CompareComplaints, "比較（主訴）", TableId::Complaints, 1},
      {TableId::CompareClasses, "比較（クラス）", TableId::Classes, 1},
      {TableId::CompareSexes, "比較（性別）", TableId::Sexes, 1},
      {TableId::CompareWeekdays, "比較（曜日）", TableId::Weekdays, 0},
      {TableId::CompareHours, "比較（時間帯）", TableId::Hours, 1},
      {TableId::CompareFrequentVisitors, "比較（頻回来室者）", TableId::FrequentVisitors, frequent},
  };
  for (const auto& each : comparisons) {
    report.tables.push_back(Comparison(each.id, each.title, each.source, months, each.least));
  }
  // The results of Find are used without a null check, so ComputeReport has to supply these tables
  // even for a month without visits. The same holds for the two tables below.
  for (const TableId id : {TableId::Complaints, TableId::Hours})
    report.tables.push_back(*months.current.Find(id));
  report.tables.push_back(FrequentOnly(*months.current.Find(TableId::FrequentVisitors), frequent));
  report.tables.push_back(*months.current.Find(TableId::Unreadable));
  // Must stay after the last table is added, so that it covers the comparisons and the frequent
  // visitors too.
  if (options.hideNames) HideNames(report);
  return report;
}

Report ReadMonthlyReport(std::string_view folder, int year, int month,
                         const records::RegionalSettings& settings, const Lines& classList,
                         const ReportOptions& options) {
  const MonthlyPeriods periods = PeriodsOfMonth(year, month);
  MonthlyLogs logs{year, month, ReadPeriod(folder, periods.current, settings),
                   ReadPeriod(folder, periods.previous, settings),
                   ReadPeriod(folder, periods.lastYear, settings)};
  // The enrolment is read without regard to the month, so a report on a past month shows the
  // rosters as they are at the time of the call.
  return ComputeMonthlyReport(logs, ReadEnrolment(folder, classList), classList, options);
}

}  // namespace reports
