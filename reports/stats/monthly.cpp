#include "reports/stats/monthly.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "records/codepage.h"
#include "records/columns.h"
#include "records/schoolyears.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"
#include "reports/stats/classorder.h"
#include "reports/stats/enrolment.h"
#include "reports/stats/fieldvalues.h"
#include "reports/stats/hidenames.h"
#include "reports/stats/monthlysheet.h"
#include "reports/stats/tally.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Lines;
using records::Sjis;

// Internal medicine, surgical, both.
constexpr std::size_t kKinds = 3;
constexpr std::size_t kBoth = 2;

std::size_t KindIndex(records::TVisitKind kind) { return kind == records::vkInternal ? 0 : 1; }

Bytes Number(long value) { return std::to_string(value); }

// A quotient to one decimal place, or － when there is nothing to divide by.
Bytes Quotient(double dividend, double divisor) {
  if (divisor <= 0) return Sjis("－");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", dividend / divisor);
  return text;
}

// Visits and distinct students of each kind and both.
struct Usage {
  std::array<long, kKinds> visits{};
  std::array<long, kKinds> students{};
};

// The month's readable visits by student, grade and sex, and what the notes
// say of the rest.
struct MonthUsage {
  // The visits of each kind of one student of one grade and sex.
  struct Visitor {
    Bytes grade;
    Bytes sex;
    std::size_t student = kNobody;  // the student's number in the month, or kNobody
    std::array<long, 2> visits{};
  };
  static constexpr std::size_t kNobody = SIZE_MAX;  // a line logged without a student
  std::vector<Visitor> visitors;
  std::size_t students = 0;  // the students numbered
  long unreadable = 0;
  std::set<Bytes> grades;           // every grade of the visits
  std::set<Bytes> unlistedClasses;  // classes of visits that the class list lacks
  std::set<Bytes> sexes;            // every sex of the visits

  // The visits and students of the grade and sex; none stands for all.
  Usage Of(const Bytes* grade, const Bytes* sex) const {
    Usage usage;
    // Which of the kinds and both each student was counted under.
    std::vector<std::uint8_t> counted(students, 0);
    for (const Visitor& visitor : visitors) {
      if ((grade && visitor.grade != *grade) || (sex && visitor.sex != *sex)) continue;
      for (std::size_t kind = 0; kind < visitor.visits.size(); ++kind) {
        if (visitor.visits[kind] == 0) continue;
        for (const std::size_t k : {kind, kBoth}) {
          usage.visits[k] += visitor.visits[kind];
          if (visitor.student == kNobody || (counted[visitor.student] & (1U << k))) continue;
          counted[visitor.student] |= static_cast<std::uint8_t>(1U << k);
          ++usage.students[k];
        }
      }
    }
    return usage;
  }
};

// What the report counts of the month's own logs as they are read, beside
// its tables: the class, number, name and sex of each readable visit by
// kind, the lines that no table reads, and the days with visits.
class UsageCounter {
 public:
  void Add(const std::vector<DayLogVisits>& logs) {
    for (const DayLogVisits& log : logs) {
      const std::size_t kind = KindIndex(log.kind);
      if (!log.visits.empty()) {
        for (const std::size_t k : {kind, kBoth}) {
          days_[k].insert(log.date);
          logged_[k] += static_cast<long>(log.visits.size());
        }
      }
      const Stretch student = StudentOf(log.kind);
      for (const Visit& visit : log.visits) {
        if (visit.Readable()) {
          students_[kind].Count(TalliedPart(visit, student));
          if (log.kind == records::vkSurgical) {
            const std::string_view when = visit.Value(Field::Occurrence);
            if (!when.empty()) ++occurrences_[Bytes(when)];
          }
        } else {
          ++unreadable_;
        }
      }
    }
  }

  // The month's readable visits by student, grade and sex.
  MonthUsage UsageOf(const Enrolment& enrolment) const {
    MonthUsage usage;
    usage.unreadable = unreadable_;
    const Bytes unrecorded = Sjis("（未記入）");
    std::map<Bytes, std::size_t> numbers;  // of the students by class, number and name
    for (const records::TVisitKind visitKind : {records::vkInternal, records::vkSurgical}) {
      const std::size_t kind = KindIndex(visitKind);
      const ValueTally& students = students_[kind];
      for (std::size_t id = 0; id < students.Size(); ++id) {
        // Class, number, name and sex, split and trimmed as the line's were.
        const Visit columns(visitKind, Visit::kInLog, students.ValueOf(id));
        const std::string_view className = columns.Column(0), number = columns.Column(1),
                               name = columns.Column(2);
        MonthUsage::Visitor visitor{className.empty() ? unrecorded : Bytes(ClassGrade(className)),
                                    SexOf(columns.Column(3))};
        visitor.visits[kind] = students.CountOf(id);
        if (!className.empty() && !enrolment.Lists(className)) usage.unlistedClasses.insert(Bytes(className));
        usage.grades.insert(visitor.grade);
        usage.sexes.insert(visitor.sex);
        // A line logged without a student names nobody.
        if (!number.empty() || !name.empty()) {
          const Bytes student = Bytes(className) + ',' + Bytes(number) + ',' + Bytes(name);
          visitor.student = numbers.try_emplace(student, numbers.size()).first->second;
        }
        usage.visitors.push_back(std::move(visitor));
      }
    }
    usage.students = numbers.size();
    return usage;
  }

  const std::map<Bytes, long>& Occurrences() const { return occurrences_; }
  long DaysWithVisits(std::size_t kind) const { return static_cast<long>(days_[kind].size()); }
  long Logged(std::size_t kind) const { return logged_[kind]; }

  Table VisitDays() const {
    Table table{TableId::VisitDays,
                Sjis("来室日数"),
                {Sjis("区分"), Sjis("来室のあった日数"), Sjis("来室数"), Sjis("1日あたり")},
                {},
                1};
    const char* const kinds[] = {"内科", "外科", "計"};
    for (std::size_t k = 0; k < kKinds; ++k) {
      table.rows.push_back({Sjis(kinds[k]), Number(static_cast<long>(days_[k].size())), Number(logged_[k]),
                            Quotient(static_cast<double>(logged_[k]), static_cast<double>(days_[k].size()))});
    }
    return table;
  }

 private:
  // The columns from the class to the sex, as one stretch of the line.
  static Stretch StudentOf(records::TVisitKind kind) {
    return {kind, records::ColumnOf(kind, Field::Class), records::ColumnOf(kind, Field::Sex),
            KeyFrom::kStudent, 0};
  }

  std::array<ValueTally, 2> students_;
  long unreadable_ = 0;
  std::array<std::set<records::Date>, kKinds> days_;
  std::array<long, kKinds> logged_{};
  std::map<Bytes, long> occurrences_;  // of the injuries: when they happened
};

// Every sex of the rosters and the visits: 男 and 女, the others by their
// bytes, （未記入） last.
Lines SexesOf(const Enrolment& enrolment, const MonthUsage& usage) {
  Lines sexes = enrolment.sexes;
  const Bytes unrecorded = Sjis("（未記入）");
  const bool anyUnrecorded =
      std::find(sexes.begin(), sexes.end(), unrecorded) != sexes.end() || usage.sexes.contains(unrecorded);
  std::erase(sexes, unrecorded);
  for (const Bytes& sex : usage.sexes) {
    if (sex != unrecorded && std::find(sexes.begin(), sexes.end(), sex) == sexes.end()) {
      sexes.push_back(sex);
    }
  }
  std::sort(sexes.begin() + 2, sexes.end());
  if (anyUnrecorded) sexes.push_back(unrecorded);
  return sexes;
}

// The grades of the class list in its order, then those of other classes
// by their bytes, then （未記入） for visits without a class.
Lines GradesOf(const Enrolment& enrolment, const MonthUsage& usage) {
  Lines grades = enrolment.grades;
  const Bytes unrecorded = Sjis("（未記入）");
  for (const Bytes& grade : usage.grades) {
    if (grade != unrecorded && std::find(grades.begin(), grades.end(), grade) == grades.end())
      grades.push_back(grade);
  }
  if (usage.grades.contains(unrecorded)) grades.push_back(unrecorded);
  return grades;
}

Table UsageTable(const Enrolment& enrolment, const MonthUsage& usage, const Lines& grades,
                 const Lines& sexes) {
  Table table{TableId::UsageByGradeAndSex, Sjis("来室者数・利用率"), {}, {}, 2};
  for (const char* cell : {"学年", "性別", "在籍数", "内科来室数", "内科実人数", "内科利用率", "外科来室数",
                           "外科実人数", "外科利用率", "来室数計", "実人数計", "利用率計"}) {
    table.header.push_back(Sjis(cell));
  }
  const Bytes total = Sjis("計");
  const Bytes all = Sjis("全学年");
  // A row of the grade and sex; none stands for all.
  const auto row = [&](const Bytes* grade, const Bytes* sex) {
    const long enrolled = grade ? (sex ? enrolment.Of(*grade, *sex) : enrolment.OfGrade(*grade))
                                : (sex ? enrolment.OfSex(*sex) : enrolment.Total());
    const Usage counted = usage.Of(grade, sex);
    Lines cells{grade ? *grade : all, sex ? *sex : total, Number(enrolled)};
    for (std::size_t k = 0; k < kKinds; ++k) {
      cells.push_back(Number(counted.visits[k]));
      cells.push_back(Number(counted.students[k]));
      cells.push_back(Quotient(100.0 * counted.visits[k], static_cast<double>(enrolled)));
    }
    table.rows.push_back(std::move(cells));
  };
  for (const Bytes& grade : grades) {
    for (const Bytes& sex : sexes) row(&grade, &sex);
    row(&grade, nullptr);
  }
  for (const Bytes& sex : sexes) row(nullptr, &sex);
  row(nullptr, nullptr);
  return table;
}

// The students of each key by sex, then 計, and a last row 合計.
template <typename Each>
Table EnrolmentTable(TableId id, const char* title, const char* keyHeading, const Lines& sexes,
                     const Lines& keys, Each studentsOf) {
  Table table{id, Sjis(title), {Sjis(keyHeading)}, {}, 1, true};
  table.header.insert(table.header.end(), sexes.begin(), sexes.end());
  table.header.push_back(Sjis("計"));
  std::vector<long> sums(sexes.size() + 1, 0);
  for (const Bytes& key : keys) {
    Lines cells{key};
    long all = 0;
    for (std::size_t s = 0; s < sexes.size(); ++s) {
      const std::optional<long> students = studentsOf(key, sexes[s]);
      cells.push_back(students ? Number(*students) : Bytes());
      all += students.value_or(0);
      sums[s] += students.value_or(0);
    }
    cells.push_back(studentsOf(key, {}) ? Number(all) : Bytes());
    sums.back() += all;
    table.rows.push_back(std::move(cells));
  }
  Lines total{Sjis("合計")};
  for (const long sum : sums) total.push_back(Number(sum));
  table.rows.push_back(std::move(total));
  return table;
}

using KeyCells = std::vector<std::string_view>;  // where they lie in their table

// The key cells of a table's row: those before its counts.
KeyCells KeyOf(const Table& table, const Lines& row) {
  return KeyCells(row.begin(),
                  row.begin() + static_cast<std::ptrdiff_t>(std::min(table.firstCountColumn, row.size())));
}

// The 計 (or 件数) of each key of the table, its total row left out.
std::map<KeyCells, long> TotalsByKey(const Table* table) {
  std::map<KeyCells, long> totals;
  if (!table) return totals;
  const std::size_t rows =
      table->totalRow && !table->rows.empty() ? table->rows.size() - 1 : table->rows.size();
  for (std::size_t r = 0; r < rows; ++r) {
    const Lines& row = table->rows[r];
    if (row.empty()) continue;
    totals[KeyOf(*table, row)] = std::stol("0" + row.back());
  }
  return totals;
}

// The tables that the comparisons and the month's own tables are made of.
const TableChoice kCounted{TableId::Complaints, TableId::Classes,   TableId::Sexes,
                           TableId::Weekdays,   TableId::Hours,     TableId::FrequentVisitors,
                           TableId::Unreadable, TableId::BodyParts, TableId::Causes,
                           TableId::Treatments};

// The three months, each day counted as it was read.
struct MonthCounts {
  ReportCounts current{kCounted};
  ReportCounts previous{kCounted};
  ReportCounts lastYear{kCounted};
  UsageCounter usage;  // of the month itself
};

// Which of the three months hold a visit logged: one that holds none has
// no count to compare (記録なし), rather than a count of 0.
struct Logged {
  bool current = true;
  bool previous = true;
  bool lastYear = true;
};

struct MonthReports {
  Report current;
  Report previous;
  Report lastYear;
  Report together;  // the three months at once: the order of the keys
  MonthlyPeriods periods;
  Logged logged;
};

Lines ComparisonHeader(const Lines& keyHeader, const MonthlyPeriods& periods) {
  Lines header = keyHeader;
  header.push_back(MonthText(periods.current.first.year, periods.current.first.month));
  header.push_back(MonthText(periods.previous.first.year, periods.previous.first.month));
  header.push_back(Sjis("前月との差"));
  header.push_back(MonthText(periods.lastYear.first.year, periods.lastYear.first.month));
  header.push_back(Sjis("前年同月との差"));
  return header;
}

Bytes NoRecords() { return Sjis("記録なし"); }

Lines ComparisonCells(Lines cells, long current, long previous, long lastYear, const Logged& logged) {
  const auto count = [](bool held, long value) { return held ? Number(value) : NoRecords(); };
  const auto difference = [](bool held, long value) { return held ? Number(value) : Sjis("－"); };
  cells.push_back(count(logged.current, current));
  cells.push_back(count(logged.previous, previous));
  cells.push_back(difference(logged.current && logged.previous, current - previous));
  cells.push_back(count(logged.lastYear, lastYear));
  cells.push_back(difference(logged.current && logged.lastYear, current - lastYear));
  return cells;
}

// A main table of the month beside the month before and the same month a
// year before: the 計 of each key that some month holds at least `least`
// times, in the order of the three months together.
Table Comparison(TableId id, const char* title, TableId source, const MonthReports& months, long least) {
  const Table* together = months.together.Find(source);
  Table table{id, Sjis(title), {}, {}, 0};
  if (!together) return table;
  const KeyCells keyHeader = KeyOf(*together, together->header);
  table.header = ComparisonHeader(Lines(keyHeader.begin(), keyHeader.end()), months.periods);
  table.firstCountColumn = together->firstCountColumn;
  const auto current = TotalsByKey(months.current.Find(source));
  const auto previous = TotalsByKey(months.previous.Find(source));
  const auto lastYear = TotalsByKey(months.lastYear.Find(source));
  const auto valueOf = [](const std::map<KeyCells, long>& totals, const KeyCells& key) {
    const auto found = totals.find(key);
    return found == totals.end() ? 0L : found->second;
  };
  const std::size_t rows =
      together->totalRow && !together->rows.empty() ? together->rows.size() - 1 : together->rows.size();
  for (std::size_t r = 0; r < rows; ++r) {
    const KeyCells key = KeyOf(*together, together->rows[r]);
    const long now = valueOf(current, key), before = valueOf(previous, key),
               yearBefore = valueOf(lastYear, key);
    if (std::max({now, before, yearBefore}) < least) continue;
    table.rows.push_back(
        ComparisonCells(Lines(key.begin(), key.end()), now, before, yearBefore, months.logged));
  }
  return table;
}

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
                                         visits(months.previous, k), visits(months.lastYear, k),
                                         months.logged));
  }
  return table;
}

// The month's frequent visitors: the rows of the table of every visitor
// with at least `least` visits.
Table FrequentOnly(Table table, long least) {
  std::erase_if(table.rows, [least](const Lines& row) { return std::stol("0" + row.back()) < least; });
  return table;
}

Bytes Joined(const std::set<Bytes>& items) {
  Bytes joined;
  for (const Bytes& item : items) joined += (joined.empty() ? "" : Sjis("、")) + item;
  return joined;
}

Lines NotesOf(const Enrolment& enrolment, const MonthUsage& usage, long frequent) {
  Lines notes = {
      Sjis("利用率は来室数 ÷ 在籍数 × 100（在籍者 100 人あたりの来室数）です。実人数は来室した生徒の数で、"
           "同じ生徒の二度目からの来室は数えません。"),
      Sjis("1日あたりは来室数 ÷ 来室のあった日数です。"),
      Sjis("在籍数は、作成したときの名簿（class フォルダ）の生徒の数です。"),
      Sjis("比較の表は今月・前月・前年同月の計です。頻回来室者は三つの月のどれかで " +
           std::to_string(frequent) + " 回以上来室した生徒です。"),
  };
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

Bytes MonthName(const Period& month, bool era) {
  const int year = month.first.year, number = month.first.month;
  return era ? EraText(year, number)
             : std::to_string(year) + Sjis("年") + std::to_string(number) + Sjis("月");
}

// The month's page from its tables as counted.
MonthlySheet SheetOf(const MonthCounts& counts, const MonthReports& months, const Table& usage,
                     const Lines& sexes, const ReportOptions& options) {
  MonthlySheet sheet;
  sheet.monthText = MonthName(months.periods.current, options.japaneseEra);
  for (std::size_t k = 0; k < kKinds; ++k) {
    sheet.visitDays[k] = counts.usage.DaysWithVisits(k);
    sheet.visits[k] = counts.usage.Logged(k);
  }
  sheet.sexes = sexes;
  // 学年, 性別, 在籍数, then three columns of each kind: the last three are both.
  for (const Lines& row : usage.rows) {
    sheet.usage.push_back({row[0], row[1], std::stol("0" + row[2]), std::stol("0" + row[9]),
                           std::stol("0" + row[10]), row[11]});
  }
  const Report& current = months.current;
  if (const Table* complaints = current.Find(TableId::Complaints))
    sheet.complaints = TopCounts(*complaints, complaints->firstCountColumn, 8);
  if (const Table* parts = current.Find(TableId::BodyParts))
    sheet.bodyParts = TopCounts(*parts, parts->firstCountColumn, 6);
  if (const Table* causes = current.Find(TableId::Causes))
    sheet.causes = TopCounts(*causes, causes->firstCountColumn + 1, 6);
  Table occurrences{TableId::Causes, {}, {}, {}, 1};
  for (const auto& [when, count] : counts.usage.Occurrences())
    occurrences.rows.push_back({when, Number(count)});
  std::stable_sort(occurrences.rows.begin(), occurrences.rows.end(),
                   [](const Lines& a, const Lines& b) { return std::stol(a[1]) > std::stol(b[1]); });
  sheet.occurrences = TopCounts(occurrences, 1, 6);
  if (const Table* treatments = current.Find(TableId::Treatments)) {
    static const Bytes rest = Sjis("休養");
    for (const Lines& row : treatments->rows) {
      const long total = std::stol("0" + row.back());
      if (row.front() == Sjis("医療受診 計")) {
        sheet.medical = total;
      } else if (IsEarlyLeave(row.front())) {
        sheet.earlyLeaves += total;
      } else if (row.front().find(rest) != Bytes::npos) {
        sheet.rested += total;
      }
    }
  }
  if (const Table* hours = current.Find(TableId::Hours)) {
    for (const Lines& row : hours->rows) {
      const long total = std::stol("0" + row.back());
      if (total > 0) sheet.hours.push_back({row.front(), total});
    }
  }
  sheet.frequentThreshold = options.frequentVisits;
  if (const Table* visitors = current.Find(TableId::FrequentVisitors)) {
    const bool names = options.frequentNames && !options.hideNames;
    for (const Lines& row : FrequentOnly(*visitors, options.frequentVisits).rows) {
      Bytes text = row[0] + " " + row[1] + Sjis("番 ") + row.back() + Sjis("回");
      if (names) text += Sjis("　") + row[2];
      sheet.frequent.push_back(std::move(text));
    }
  }
  const Report* reports[] = {&months.current, &months.previous, &months.lastYear};
  const Period* periods[] = {&months.periods.current, &months.periods.previous, &months.periods.lastYear};
  for (std::size_t m = 0; m < 3; ++m) {
    sheet.months[m].month = MonthName(*periods[m], options.japaneseEra);
    const VisitTotals& visits = reports[m]->visits;
    // A month's visits are far below what a 32-bit long holds, as on Windows.
    if (visits.Total() > 0) {
      sheet.months[m].visits = {static_cast<long>(visits.internal), static_cast<long>(visits.surgical),
                                static_cast<long>(visits.Total())};
    }
  }
  if (const Table* unreadable = current.Find(TableId::Unreadable))
    sheet.unreadable = static_cast<long>(unreadable->rows.size());
  return sheet;
}

// The monthly report of the three months as counted.
Report MonthlyReportOf(const MonthCounts& counts, const MonthlyPeriods& periods, const Enrolment& enrolment,
                       const Lines& classList, const ReportOptions& options) {
  // Every student counted, names and all: the comparisons and the
  // frequent visitors are taken from these, and names go last.
  ReportOptions every = options;
  every.frequentVisits = 1;
  every.hideNames = false;
  MonthReports months{{}, {}, {}, {}, periods};
  months.current = counts.current.TablesOf(periods.current, classList, every);
  months.previous = counts.previous.TablesOf(periods.previous, classList, every);
  months.lastYear = counts.lastYear.TablesOf(periods.lastYear, classList, every);
  ReportCounts together(kCounted);
  for (const ReportCounts* month : {&counts.lastYear, &counts.previous, &counts.current})
    together.Add(*month);
  months.together = together.TablesOf({periods.lastYear.first, periods.current.last}, classList, every);
  months.logged = {months.current.visits.Total() > 0, months.previous.visits.Total() > 0,
                   months.lastYear.visits.Total() > 0};

  const MonthUsage usage = counts.usage.UsageOf(enrolment);
  const Lines sexes = SexesOf(enrolment, usage);
  const Lines grades = GradesOf(enrolment, usage);
  const long frequent = options.frequentVisits;

  Report report{months.periods.current, {}, months.current.visits, HeadingOf("保健室月報", options), true};
  report.heading.notes = NotesOf(enrolment, usage, frequent);
  report.tables.push_back(counts.usage.VisitDays());
  report.tables.push_back(UsageTable(enrolment, usage, grades, sexes));
  report.tables.push_back(
      EnrolmentTable(TableId::EnrolmentByGrade, "在籍数（学年）", "学年", sexes, enrolment.grades,
                     [&](const Bytes& grade, const Bytes& sex) -> std::optional<long> {
                       return sex.empty() ? enrolment.OfGrade(grade) : enrolment.Of(grade, sex);
                     }));
  Lines classes;
  for (const ClassEnrolment& each : enrolment.classes) classes.push_back(each.className);
  report.tables.push_back(EnrolmentTable(
      TableId::EnrolmentByClass, "在籍数（クラス）", "クラス", sexes, classes,
      [&](const Bytes& className, const Bytes& sex) -> std::optional<long> {
        const auto each = std::find_if(enrolment.classes.begin(), enrolment.classes.end(),
                                       [&](const ClassEnrolment& c) { return c.className == className; });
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
  for (const TableId id : {TableId::Complaints, TableId::Hours})
    report.tables.push_back(*months.current.Find(id));
  report.tables.push_back(FrequentOnly(*months.current.Find(TableId::FrequentVisitors), frequent));
  report.tables.push_back(*months.current.Find(TableId::Unreadable));
  report.sheet =
      std::make_shared<const MonthlySheet>(SheetOf(counts, months, report.tables[1], sexes, options));
  report.appendix = options.appendix;
  if (options.hideNames) HideNames(report, options.rosterNames);
  return report;
}

}  // namespace

std::vector<SheetCount> TopCounts(const Table& table, std::size_t column, std::size_t most) {
  std::vector<SheetCount> top;
  long rest = 0;
  const std::size_t rows = table.totalRow && !table.rows.empty() ? table.rows.size() - 1 : table.rows.size();
  std::vector<SheetCount> all;
  for (std::size_t r = 0; r < rows; ++r) {
    const Lines& row = table.rows[r];
    if (column >= row.size()) continue;
    const long count = std::stol("0" + row[column]);
    if (count > 0) all.push_back({row.front(), count});
  }
  std::stable_sort(all.begin(), all.end(),
                   [](const SheetCount& a, const SheetCount& b) { return a.count > b.count; });
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (i < most) {
      top.push_back(all[i]);
    } else {
      rest += all[i].count;
    }
  }
  if (rest > 0) top.push_back({Sjis("その他"), rest});
  return top;
}

MonthlyPeriods PeriodsOfMonth(int year, int month) {
  const records::Date first{year, month, 1};
  return {MonthOf(first), MonthOf(AddDays(first, -1)), MonthOf({year - 1, month, 1})};
}

Report ReadMonthlyReport(std::string_view folder, int year, int month,
                         const records::RegionalSettings& settings, const Lines& classList,
                         const ReportOptions& options) {
  const MonthlyPeriods periods = PeriodsOfMonth(year, month);
  MonthCounts counts;
  const FolderNames names(folder);  // one listing for the three months
  const auto read = [&](const Period& period, ReportCounts& into, UsageCounter* usage) {
    ReadEachDay(folder, period, settings, names, [&](const std::vector<DayLogVisits>& logs) {
      into.Add(logs);
      if (usage) usage->Add(logs);
    });
  };
  read(periods.current, counts.current, &counts.usage);
  read(periods.previous, counts.previous, nullptr);
  read(periods.lastYear, counts.lastYear, nullptr);
  // The students of the month's own school year: its kept lists once a later
  // year has started.
  const int schoolYear = options.terms.SchoolYearNumber(periods.current.first);
  const records::YearLists lists = records::ListsOfSchoolYear(folder, schoolYear);
  const Lines yearClasses = lists.folder == folder ? classList : ReadClassOrder(lists.folder);
  ReportOptions chosen = options;
  if (options.hideNames) chosen.rosterNames = RosterNames(lists.folder, yearClasses);
  // A child taken out of a roster during the year counts in every month
  // of that year that began before the day they left, so that a month's
  // report made again later counts the same children.
  std::vector<std::pair<Bytes, Bytes>> leftSince;
  for (records::Leaver& leaver : records::ReadLeavers(folder)) {
    if (options.terms.SchoolYearNumber(leaver.day) == schoolYear && leaver.day >= periods.current.first) {
      leftSince.emplace_back(std::move(leaver.className), std::move(leaver.rosterLine));
    }
  }
  Report report = MonthlyReportOf(counts, periods, ReadEnrolment(lists.folder, yearClasses, leftSince),
                                  yearClasses, chosen);
  if (lists.standIn) {
    report.heading.notes.push_back(Sjis(std::to_string(schoolYear) +
                                        "年度の名簿が「名簿」フォルダーに保管されていないため、" +
                                        "在籍数は今の名簿（Class.TXT と class）で数えています。"));
  }
  return report;
}

}  // namespace reports
