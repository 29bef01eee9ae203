/*
 * Pairs file extensions with the functions that write a report, a day's journal or a list of
 * visits in that format. Each list is a static vector built on the first call and returned by
 * reference, so later calls give the same rows without building them again.
 */
#include "app/reportformats.h"

#include "exports/csv.h"
#include "exports/journal.h"
#include "exports/pdf.h"
#include "exports/xlsx.h"

namespace app {

const std::vector<ReportFormat>& ReportFormats() {
  static const std::vector<ReportFormat> formats = {
      {".csv", exports::WriteReportCsv},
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
      {".csv", exports::WriteVisitRowsCsv},
  };
  return formats;
}

}  // namespace app
