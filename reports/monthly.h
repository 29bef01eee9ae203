#pragma once
// The monthly report (月報) that the health room hands to the principal and
// through the school to the board of education: the month's visits against
// the students enrolled, by grade and sex, the month compared with the one
// before and with the same month of the school year before, and the month's
// complaints, hours and frequent visitors. A report of the same tables as
// the period's, for the same renderers. No Qt; every text is CP932.

#include <string_view>
#include <vector>

#include "records/regional.h"
#include "reports/enrolment.h"
#include "reports/report.h"
#include "reports/visits.h"

namespace reports {

// The logs of the three months that the report reads.
struct MonthlyLogs {
  int year = 0;
  int month = 1;
  std::vector<DayLogVisits> current;   // the month
  std::vector<DayLogVisits> previous;  // the month before
  std::vector<DayLogVisits> lastYear;  // the same month a year before
};

// The periods of the three months of a report of year and month: the
// month, the month before, the same month a year before.
struct MonthlyPeriods {
  Period current;
  Period previous;
  Period lastYear;
};
MonthlyPeriods PeriodsOfMonth(int year, int month);

// The monthly report from the three months' logs and the enrolment.
// classList gives the order of the classes (the lines of Class.TXT).
Report ComputeMonthlyReport(const MonthlyLogs& logs, const Enrolment& enrolment,
                            const records::Lines& classList, const ReportOptions& options);

// The monthly report of the folder: its three months' day logs and the
// rosters of its class list. Throws records::PlatformError with the path of
// a log or roster that cannot be read.
Report ReadMonthlyReport(std::string_view folder, int year, int month,
                         const records::RegionalSettings& settings, const records::Lines& classList,
                         const ReportOptions& options);

}  // namespace reports
