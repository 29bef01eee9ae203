#pragma once
// A fixed report for testing the renderings: a few tables of each shape,
// with the cells that trip renderers up (a class number with a leading zero,
// digits in a table without counts, a title holding "/").

#include "reports/stats/report.h"

namespace testsupport {

// The period 2026/11/20 to 2026/12/19: 月別 (two months and 合計), 主訴
// (twelve complaints), 時間帯, 曜日, 頻回来室者 and 読み取れない行.
reports::Report SampleReport();

// The same report's cells in UTF-8, for comparing with what a reader shows.
std::string Utf8(std::string_view cp932);

}  // namespace testsupport
