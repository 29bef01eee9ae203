#pragma once
// The monthly report (月報) that the health room hands to the principal and
// through the school to the board of education: the month's visits against
// the students enrolled, by grade and sex, the month compared with the one
// before and with the same month of the school year before, and the month's
// complaints, hours and frequent visitors. A report of the same tables as
// the period's, for the same renderers. No Qt; every text is CP932.

#include <string_view>

#include "records/regional.h"
#include "reports/policy/calendar.h"
#include "reports/stats/report.h"

namespace reports {

// The periods of the three months of a report of year and month: the
// month, the month before, the same month a year before.
struct MonthlyPeriods {
  Period current;
  Period previous;
  Period lastYear;
};
MonthlyPeriods PeriodsOfMonth(int year, int month);

// The monthly report of the folder: its three months' day logs, each day
// counted as it is read, and the rosters of its class list. classList gives
// the order of the classes (the lines of Class.TXT) while the month's school
// year is the current lists' one; a month of an earlier year whose lists are
// kept (records/schoolyears.h) takes that year's class list and rosters
// instead, and one whose lists were not kept says so in its notes. Throws records::PlatformError with the
// path of a log or roster that cannot be read.
Report ReadMonthlyReport(std::string_view folder, int year, int month,
                         const records::RegionalSettings& settings, const records::Lines& classList,
                         const ReportOptions& options);

}  // namespace reports
