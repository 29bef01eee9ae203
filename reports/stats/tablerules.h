#pragma once
// The rules of the counted tables: for each table of the statistics, its
// title and key, the columns it reads, what it does with an empty value, its
// order and what it counts. One function counts any table from its rule.

#include <cstddef>
#include <vector>

#include "records/columns.h"
#include "records/kind.h"
#include "reports/stats/report.h"

namespace reports {

// How the key of a row is read from a visit, or from its day log.
enum class KeyFrom {
  kMonth,          // the log's month: 2026/04
  kSchoolYear,     // the log's school year: 2026年度
  kDate,           // the log's date and weekday: 2026/04/30, 木
  kWeekday,        // the log's weekday: 月 … 日
  kValue,          // the column's value
  kWithoutBlanks,  // the column's value with every blank removed
  kGrade,          // the class up to its first "-"
  kHour,           // the arrival hour: 8時台, or 不明
  kTemperature,    // the band of the temperature
  kStayLength,     // the value, ordered by the time it names
  kStudent,        // class, number and name
  kAnswer,         // the question's name and the answer
};

// Keys read from the log count every visit of it, readable or not; keys read
// from columns count only the lines that have their kind's columns.
bool FromLog(KeyFrom from);

enum class Empty { kSkip, kUnrecorded };  // an empty value: not counted, or counted under （未記入）

enum class Order {
  kFixed,           // the rows given in advance, in their order, all of them
  kByCount,         // 計 descending, then the key by its bytes
  kByRank,          // the rank of the key (class list, hour, date …), then its bytes
  kByRankThenCount  // the rank (the question), then 計 descending, then the bytes
};

enum class Counts { kByKind, kTotal };  // 内科,外科,計 or one column 件数

// A column of one kind that gives keys; its heading names it in the key
// when the table holds several questions.
struct Source {
  records::TVisitKind kind;
  records::Field field;
  std::size_t Column() const { return records::ColumnOf(kind, field); }
};

struct TableRule {
  TableId id;
  const char* title;                   // UTF-8
  std::vector<const char*> keyHeader;  // UTF-8, the header cells of the key
  KeyFrom from;
  std::vector<Source> sources;  // none for keys read from the log
  Empty empty;
  Order order;
  Counts counts;
  bool totalRow = false;         // a last row 合計
  bool frequentOnly = false;     // only the keys with at least ReportOptions::frequentVisits
  bool longPeriodsOnly = false;  // only in a report of more than kMonthsOfAShortPeriod months
};

// A period of more months than this is counted by school year as well: a
// chart of its months would crowd them past reading.
inline constexpr std::size_t kMonthsOfAShortPeriod = 24;

// Every counted table, in the order of the report.
const std::vector<TableRule>& Rules();

}  // namespace reports
