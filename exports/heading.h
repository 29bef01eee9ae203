#pragma once
// The heading that every rendering of a report carries. No Qt.

#include "records/bytes.h"
#include "reports/stats/report.h"

namespace exports {

// The report's title: its heading's, or 保健室来室状況 (CP932).
records::Bytes ReportTitle(const reports::Report& report);

// What the report is of, named beside its title on every page (CP932): the
// subject of its heading (the student of a history), or its period.
records::Bytes ReportSubject(const reports::Report& report);

// The lines under the title (CP932): the school and the teacher when the
// settings give them, that the names are hidden, and the report's notes.
records::Lines HeadingLines(const reports::Report& report);

}  // namespace exports
