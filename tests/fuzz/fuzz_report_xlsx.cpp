// A report of random day logs over a random period (see fuzzreport.h),
// written as an Excel workbook: no crash, no leak, and a whole zip archive.
// The unit tests read odd reports' workbooks back with openpyxl.

#include "exports/xlsx.h"
#include "tests/fuzz/fuzzreport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const reports::Report report = fuzzreport::ReportOf(data, size);
  const std::filesystem::path workbook = fuzzreport::Folder() / "r.xlsx";
  exports::WriteReportXlsx(report, workbook.string());
  const std::string xlsx = fuzzreport::FileBytes(workbook);
  // Its first entry, and the end record of its directory.
  FUZZ_CHECK(xlsx.starts_with("PK\x03\x04"));
  FUZZ_CHECK(xlsx.find("PK\x05\x06") != std::string::npos);
  return 0;
}
