#include "app/reportformats.h"

#include "exports/journal.h"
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

const std::vector<DayJournalFormat>& DayJournalFormats() {
  static const std::vector<DayJournalFormat> formats = {
      {".pdf", exports::WriteDayJournalPdf},
      {".xlsx", exports::WriteDayJournalXlsx},
  };
  return formats;
}

const std::vector<VisitRowsFormat>& VisitRowsFormats() {
  static const std::vector<VisitRowsFormat> formats = {
      {".xlsx", exports::WriteVisitRowsXlsx},
      {".csv", reports::WriteVisitRowsCsv},
  };
  return formats;
}

}  // namespace app
