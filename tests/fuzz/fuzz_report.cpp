// A report of random day logs over a random period (see fuzzreport.h),
// counted and written as CSV: neither may crash or leak, and the CSV holds
// every table. The Excel and PDF renderers, a hundred times slower, have
// targets of their own, so that this one meets many inputs.

#include "exports/csv.h"
#include "tests/fuzz/fuzzreport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const reports::Report report = fuzzreport::ReportOf(data, size);
  // Each table's title line and heading line, in order.
  const records::Bytes csv = exports::ReportCsv(report);
  std::size_t at = 0;
  for (const reports::Table& table : report.tables) {
    records::Bytes opening;
    exports::AppendCsvLine(opening, {table.title});
    exports::AppendCsvLine(opening, table.header);
    at = csv.find(opening, at);
    FUZZ_CHECK(at != records::Bytes::npos);
    at += opening.size();
  }
  return 0;
}
