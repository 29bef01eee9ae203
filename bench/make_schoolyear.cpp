// Writes a school year of day logs into a working folder, with each day's
// counts varying around the given numbers, for trying the statistics window.
//
//   make_schoolyear FOLDER [FIRST_YEAR [INTERNAL_PER_DAY [SURGICAL_PER_DAY [UNTIL]]]]
//
// UNTIL (YYYY-MM-DD) is the last date with logs: a school year up to today.

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/schoolyear.h"
#include "records/codepage.h"
#include "records/errors.h"

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [FIRST_YEAR [INTERNAL_PER_DAY [SURGICAL_PER_DAY [UNTIL]]]]\n",
                 argv[0]);
    return 2;
  }
  bench::SchoolYearShape shape;
  shape.varied = true;
  if (argc > 2) shape.firstYear = std::atoi(argv[2]);
  if (argc > 3) shape.internalPerDay = static_cast<std::size_t>(std::atoi(argv[3]));
  if (argc > 4) shape.surgicalPerDay = static_cast<std::size_t>(std::atoi(argv[4]));
  if (argc > 5 &&
      std::sscanf(argv[5], "%d-%d-%d", &shape.until.year, &shape.until.month, &shape.until.day) != 3) {
    std::fprintf(stderr, "not a date: %s\n", argv[5]);
    return 2;
  }
  try {
    bench::WriteSchoolYears(records::FromNativePath(argv[1]), shape, records::SystemRegionalSettings());
  } catch (const records::PlatformError& error) {
    std::fprintf(stderr, "%s\n", records::DecodeCp932(error.text()).c_str());
    return 1;
  }
  return 0;
}
