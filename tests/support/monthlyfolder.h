#pragma once
// A working folder for the monthly report of November 2026: a class list,
// rosters of every shape, and day logs of the month, the month before, the
// same month a year before and the days around them. Counted by hand in
// tests/reports/test_monthly.cpp.

#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace testsupport {

void WriteMonthlyFolder(const TempFolder& folder);

// The names of the students in its rosters and logs (UTF-8).
const std::vector<std::string>& MonthlyFolderNames();

}  // namespace testsupport
