#pragma once
// The statistics of a period as values: tables of a title, a header and rows.
// The window, CSV, Excel, PDF and print render these values; none of them
// counts anything itself.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "reports/logs/visits.h"
#include "reports/policy/countsettings.h"

namespace reports {

class Children;

// Which table a table is: the windows and renderers ask for a table by
// this, never by its title or its place.
enum class TableId {
  Months,            // 月別
  Complaints,        // 主訴
  Classes,           // クラス
  Sexes,             // 性別
  Weekdays,          // 曜日
  Hours,             // 時間帯
  FrequentVisitors,  // 頻回来室者
  Days,              // 日別
  Grades,            // 学年
  Causes,            // 原因
  BodyParts,         // 部位
  Treatments,        // 処置
  Temperatures,      // 体温
  DailyLife,         // 生活の様子
  StayLengths,       // 利用時間
  DaySheetInternal,  // 保健日誌（内科）
  DaySheetSurgical,  // 保健日誌（外科）
  Fevers,            // 発熱: the fever visits by day and class
  Unreadable,        // 読み取れない行
  SchoolYears,       // 年度別: the visits of a period longer than two years by school year
  // The monthly report's own tables.
  VisitDays,                // 来室日数
  UsageByGradeAndSex,       // 来室者数・利用率
  EnrolmentByGrade,         // 在籍数（学年）
  EnrolmentByClass,         // 在籍数（クラス）
  CompareTotals,            // 比較（合計）
  CompareComplaints,        // 比較（主訴）
  CompareClasses,           // 比較（クラス）
  CompareSexes,             // 比較（性別）
  CompareWeekdays,          // 比較（曜日）
  CompareHours,             // 比較（時間帯）
  CompareFrequentVisitors,  // 比較（頻回来室者）
  // A student's history.
  HistoryCounts,  // 来室回数
  HistoryVisits,  // 来室の記録
  // The injury-benefit ledger.
  InjuryCases,            // 台帳
  InjurySituations,       // 場合
  InjuryPlaces,           // 場所
  InjuryBodyParts,        // 部位（災害）
  InjuryDiagnoses,        // 傷病名
  InjuryGradesBySex,      // 学年・性別
  InjuryUnreadableFiles,  // 読み取れないファイル
  // Not a table: how many ids there are. Keep it last.
  Count,
};

// The tables that a report makes, so that it counts only what it shows.
class TableChoice {
 public:
  static TableChoice Every() {
    TableChoice every;
    every.ids_.set();
    return every;
  }
  TableChoice(std::initializer_list<TableId> ids) {
    for (const TableId id : ids) ids_.set(static_cast<std::size_t>(id));
  }
  bool Has(TableId id) const { return ids_.test(static_cast<std::size_t>(id)); }
  friend bool operator==(const TableChoice&, const TableChoice&) = default;

 private:
  static constexpr std::size_t kBits = 64;
  static_assert(static_cast<std::size_t>(TableId::Count) <= kBits, "every table id has its bit");
  TableChoice() = default;
  std::bitset<kBits> ids_;
};

struct Table {
  TableId id;
  records::Bytes title;              // CP932, e.g. 月別
  records::Lines header;             // CP932
  std::vector<records::Lines> rows;  // CP932 cells; counts as decimal digits
  // Columns from this one on hold counts (whole numbers); the renderers
  // write them as numbers. header.size() when the table holds no counts.
  std::size_t firstCountColumn = 0;
  bool totalRow = false;  // the last row, 合計, adds up the others
  friend bool operator==(const Table&, const Table&) = default;
};

struct ReportOptions {
  int frequentVisits = kFrequentVisitsSetting.byDefault;  // 頻回来室者: at least this many visits
  // Every student's name in every table given as class and number instead,
  // for a report that leaves the health room.
  bool hideNames = false;
  // The names of the folder's rosters (RosterNames), left out of every
  // table wherever they stand when names are hidden. ReadReport and
  // ReadMonthlyReport read them from the folder themselves.
  records::Lines rosterNames;
  // The children followed across the school years: 頻回来室者 counts each
  // under the key of the child's latest year. ReadReport reads them from the
  // folder for a period of more than one school year, up to the period's
  // last year (so that a report reprinted later is the same); none counts
  // every key apart.
  std::shared_ptr<const Children> children;
  SchoolTerms terms;      // the school years of 年度別
  records::Bytes school;  // the heading's school and teacher (CP932), empty when not known
  records::Bytes teacher;
  // The monthly report: its full tables after its page (付表), the names
  // of its frequent visitors on the page (never with hideNames), and its
  // month in the Japanese era (令和8年11月).
  bool appendix = false;
  bool frequentNames = false;
  bool japaneseEra = false;
};

// What a report's every rendering says above its tables.
struct ReportHeading {
  records::Bytes title;   // CP932: 保健室来室状況, or 保健室月報 of a monthly report
  records::Bytes school;  // from the school's settings; empty when not given
  records::Bytes teacher;
  bool namesHidden = false;  // the names are given as class and number
  records::Lines notes;      // sentences on what the tables count (CP932)
  // What the pages' header names beside the title, when not the period:
  // the student of a history (CP932).
  records::Bytes subject;
  records::Date made{};  // the day the report is made; none (year 0): today
};

// The visits of a period by kind.
struct VisitTotals {
  std::int64_t internal = 0;
  std::int64_t surgical = 0;
  std::int64_t Total() const { return internal + surgical; }
  friend bool operator==(const VisitTotals&, const VisitTotals&) = default;
};

struct MonthlySheet;

struct Report {
  Period period;
  std::vector<Table> tables;  // 月別, 主訴, クラス, 性別, 曜日, 時間帯, 頻回来室者, then the others,
                              // 発熱, 読み取れない行 last; a one-day period adds the day's sheet
                              // before 読み取れない行, a period longer than two years 年度別 after 月別
  VisitTotals visits;  // every visit line of the period, readable or not
  ReportHeading heading;
  bool monthly = false;  // the monthly report: its comparisons and enrolment, a box for comments
  // The monthly report's one page (reports/stats/monthlysheet.h); its tables
  // above are the 付表, printed after the page when appendix is set.
  std::shared_ptr<const MonthlySheet> sheet;
  bool appendix = false;

  // The table of that identity, or none when the report lacks it.
  const Table* Find(TableId id) const;
};

// The heading of a report of the period: its title, and the school, the
// teacher and whether names are hidden as the options give them.
ReportHeading HeadingOf(const char* titleUtf8, const ReportOptions& options);

// The counts of day logs that the tables of a report are made of. Logs are
// added as they are read and may go once added, so a long period takes no
// more memory than a day of it; the counts of periods one after another add
// up to those of the periods together.
class ReportCounts {
 public:
  explicit ReportCounts(TableChoice tables = TableChoice::Every());
  ReportCounts(ReportCounts&&) noexcept;
  ReportCounts& operator=(ReportCounts&&) noexcept;
  ~ReportCounts();

  // Logs by date, of days after those already counted.
  void Add(const std::vector<DayLogVisits>& logs);
  // The counts of later days, of the same tables.
  void Add(const ReportCounts& later);

  // The chosen tables of the period, in the order of a report. classList
  // gives the order of the classes (the lines of Class.TXT); the day sheets
  // of a one-day period are made of its logs, dayLogs.
  Report TablesOf(const Period& period, const records::Lines& classList, const ReportOptions& options,
                  const std::vector<DayLogVisits>& dayLogs = {}) const;

 private:
  struct Counts;
  std::unique_ptr<Counts> counts_;
};

// Every table of the period from its day logs. classList gives the order of
// the classes (the lines of Class.TXT).
Report ComputeReport(const std::vector<DayLogVisits>& logs, const Period& period,
                     const records::Lines& classList, const ReportOptions& options);

// ReadPeriod and ComputeReport in one, as the program makes its statistics:
// each day is counted as soon as it is read, and let go. Throws as
// ReadPeriod does.
Report ReadReport(std::string_view folder, const Period& period, const records::RegionalSettings& settings,
                  const records::Lines& classList, const ReportOptions& options);

}  // namespace reports
