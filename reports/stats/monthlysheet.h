#pragma once
// The monthly report on one page (月報), as health rooms hand it in: the
// students enrolled and the month's use of the room by grade and sex, the
// main complaints, the injuries by body part, cause and when, what was
// done, the hours, the frequent visitors by class and number, and the month
// beside the one before and the same month a year before. A value for the
// renderers, made with the monthly report's tables; no Qt, every text CP932.

#include <array>
#include <optional>
#include <vector>

#include "records/bytes.h"
#include "reports/stats/report.h"

namespace reports {

struct SheetCount {
  records::Bytes key;
  long count = 0;
  friend bool operator==(const SheetCount&, const SheetCount&) = default;
};

// A row of the use of the room: a grade (or 全学年) and sex (or 計).
struct SheetUsage {
  records::Bytes grade;
  records::Bytes sex;
  long enrolled = 0;
  long visits = 0;
  long students = 0;    // 実人数: each student once
  records::Bytes rate;  // 利用率, visits per 100 enrolled; － without enrolment
  friend bool operator==(const SheetUsage&, const SheetUsage&) = default;
};

// The visits of a month by kind (内科, 外科, 計); none when the month has no
// visit logged at all (記録なし), which is no count of 0.
struct SheetMonth {
  records::Bytes month;  // 2026年10月 or 令和8年10月
  std::optional<std::array<long, 3>> visits;
  friend bool operator==(const SheetMonth&, const SheetMonth&) = default;
};

struct MonthlySheet {
  records::Bytes monthText;         // 2026年11月, or 令和8年11月 in the Japanese era
  std::array<long, 3> visitDays{};  // the days with visits: 内科, 外科, either
  std::array<long, 3> visits{};
  std::vector<SheetUsage> usage;        // each grade by sex and 計, then 全学年
  records::Lines sexes;                 // the sexes of usage, in its order
  std::vector<SheetCount> complaints;   // of 内科, the most first
  std::vector<SheetCount> bodyParts;    // of 外科
  std::vector<SheetCount> causes;       // of 外科
  std::vector<SheetCount> occurrences;  // of 外科: when it happened
  long rested = 0;                      // 休養
  long earlyLeaves = 0;                 // 早退
  long medical = 0;                     // 医療受診: 要医療
  std::vector<SheetCount> hours;        // 8時台 … with visits
  int frequentThreshold = 3;
  // 1-1 12番 5回, with the name only when asked for.
  records::Lines frequent;
  std::array<SheetMonth, 3> months;  // this month, the month before, the same month a year before
  long unreadable = 0;
  friend bool operator==(const MonthlySheet&, const MonthlySheet&) = default;
};

// The most of a table's rows by their count in the column, at most `most`,
// leaving out rows of none; the rest added up under その他.
std::vector<SheetCount> TopCounts(const Table& table, std::size_t column, std::size_t most);

}  // namespace reports
