#pragma once
// Every visit of a period as one list (来室一覧): a row for each visit of
// either kind with its date and every field under its heading, the table a
// teacher sorts, filters and pivots in a spreadsheet. No Qt; every text is
// CP932.

#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"
#include "reports/stats/report.h"

namespace reports {

struct VisitRows {
  Period period;
  records::Lines header;
  std::vector<records::Lines> rows;
  std::size_t dateColumn = 0;         // 日付: 2026/12/18
  std::size_t temperatureColumn = 0;  // 体温, a number where it reads as one
  bool namesHidden = false;
};

// The rows of the logs (by date, as ReadDay gives them): both kinds of a day
// by the time of arrival, internal medicine first among equals. The columns
// are 日付, 曜日, 区分, then the fields of both layouts, each once (an
// illness's 原因１ and an injury's 原因 share a column, as do the two
// 発生日時), and 備考, which marks a line of other columns. Without names
// the 氏名 column is left out.
class VisitRowsBuilder {
 public:
  explicit VisitRowsBuilder(const Period& period, bool hideNames);
  void Add(const std::vector<DayLogVisits>& logs);
  VisitRows Finish() &&;

 private:
  VisitRows rows_;
};

// Every visit of the period in folder. Throws as ReadDay does.
VisitRows ReadVisitRows(std::string_view folder, const Period& period,
                        const records::RegionalSettings& settings, bool hideNames);

// Whether the statistics can list the visits that a row of the table
// counts: 月別, 主訴, クラス, 性別, 曜日, 時間帯, 日別, 学年, 原因, 部位 and 処置
// (its 医療受診 計 too).
bool ListsVisitsOf(TableId table);

// The list's rows (indexes) that the row of the table whose key cells are
// key counts, as the table counted them; none for another table or the
// 合計 row.
std::vector<std::size_t> RowsCountedBy(const VisitRows& rows, TableId table, const records::Lines& key);

// Its CSV form is exports::VisitRowsCsv.

}  // namespace reports
