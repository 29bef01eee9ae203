#include "app/reportformats.h"

#include "reports/csv.h"

namespace app {

const std::vector<ReportFormat>& ReportFormats() {
  static const std::vector<ReportFormat> formats = {
      {".csv", reports::WriteReportCsv},
  };
  return formats;
}

}  // namespace app
