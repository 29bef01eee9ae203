#include "app/reportformats.h"

#include "exports/xlsx.h"
#include "reports/csv.h"
#include "windows/reportpdf.h"

namespace app {

const std::vector<ReportFormat>& ReportFormats() {
  static const std::vector<ReportFormat> formats = {
      {".csv", reports::WriteReportCsv},
      {".xlsx", exports::WriteReportXlsx},
      {".pdf", windows::WriteReportPdf},
  };
  return formats;
}

}  // namespace app
