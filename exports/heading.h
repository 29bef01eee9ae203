#pragma once
// The heading that every rendering of a report carries. No Qt.

#include "records/bytes.h"
#include "reports/visits.h"

namespace exports {

// 保健室来室状況, CP932.
records::Bytes ReportTitle();

// "2026/04/01～2027/03/31", or the one date of a one-day period, CP932.
records::Bytes PeriodText(const reports::Period& period);

}  // namespace exports
