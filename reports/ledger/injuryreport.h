#pragma once
// The injury-benefit ledger of a period as a report: the cases, one a row,
// then the period's injuries counted in the scheme's terms (場合, 場所, 部位,
// 傷病名, 学年 × 性別). The window and every export render it as they
// render the statistics. No Qt; every text is a CP932 byte string.

#include "reports/ledger/injuryledger.h"
#include "reports/stats/report.h"

namespace reports {

// With options.hideNames every name is given as the student's class and
// number; the heading says so.
Report LedgerReport(const Ledger& ledger, const Period& period, const ReportOptions& options);

// The statistics of a period with the injuries of its injury-benefit cases
// in the scheme's terms (場合, 場所, 部位, 傷病名, 学年・性別), before
// 読み取れない行; nothing when the period holds no case. A folder of cases
// that cannot be read adds a note that says so, and no table.
void AddInjuryTables(Report& report, std::string_view folder);

}  // namespace reports
