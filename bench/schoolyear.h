#pragma once
// Working folders of whole school years of day logs, for the statistics
// benchmarks and the pictures of the statistics window.

#include <cstddef>
#include <string_view>

#include "records/regional.h"

namespace bench {

struct SchoolYearShape {
  int firstYear = 2026;  // the school year starts on 1 April of it
  int years = 1;
  int schoolDays = 200;  // weekdays from 1 April on; the other days have no logs
  std::size_t internalPerDay = 40;
  std::size_t surgicalPerDay = 20;
  // Each day's counts drawn around the numbers above instead of exactly them,
  // as a real health room's vary.
  bool varied = false;
  records::Date until{9999, 12, 31};  // no logs after this date
};

// Writes the day logs into folder (CP932), named as the entry windows name
// them with the settings, in their stored form. The same files at every run.
void WriteSchoolYears(std::string_view folder, const SchoolYearShape& shape,
                      const records::RegionalSettings& settings);

}  // namespace bench
