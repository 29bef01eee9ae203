#pragma once
// The heading that every rendering of a report carries. No Qt.

#include "records/bytes.h"
#include "reports/visits.h"

namespace exports {

// 保健室来室状況, CP932.
records::Bytes ReportTitle();

}  // namespace exports
