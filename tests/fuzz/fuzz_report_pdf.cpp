// A report of random day logs over a random period (see fuzzreport.h),
// drawn as a PDF with Qt, offscreen: no crash, no leak, and a whole file to
// its end-of-file mark.

#include <QGuiApplication>
#include <cstdlib>

#include "exports/pdf.h"
#include "tests/fuzz/fuzzreport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const reports::Report report = fuzzreport::ReportOf(data, size);
  const std::filesystem::path pdf = fuzzreport::Folder() / "r.pdf";
  exports::WriteReportPdf(report, pdf.string());
  const std::string bytes = fuzzreport::FileBytes(pdf);
  FUZZ_CHECK(bytes.starts_with("%PDF-"));
  FUZZ_CHECK(bytes.find("%%EOF") != std::string::npos);
  return 0;
}
