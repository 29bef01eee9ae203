#pragma once
// Realistic day logs for the benchmarks.

#include <cstddef>
#include <string>

#include "records/bytes.h"

namespace bench {

// Internal-medicine visit lines as the entry window composes them, with the
// values a health room picks from its lists, in code page 932; the same
// lines for the same count at every run.
records::Lines InternalVisitLines(std::size_t count);

// The stored form of the lines, in shuffled order as another program might
// leave a day log: what a day-log file of those visits holds.
records::Bytes ShuffledDayLog(const records::Lines& visits);

}  // namespace bench
