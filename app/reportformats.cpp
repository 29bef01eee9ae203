/*
 * One table pairs each extension with its renderer; it is built on first call and lives until
 * exit.
 */
#include "app/reportformats.h"

#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "reports/csv.h"

namespace app {

const std::vector<ReportFormat>& ReportFormats() {
  static const std::vector<ReportFormat> formats = {
      {".csv", reports::WriteReportCsv},
      {".xlsx", exports::WriteReportXlsx},
      {".pdf", exports::WriteReportPdf},
  };
  return formats;
}

}  // namespace app
