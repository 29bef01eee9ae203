#include "exports/formats.h"

#include "exports/csv.h"
#include "exports/journal.h"
#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "records/ascii.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/policy/outputguard.h"

namespace exports {

const std::vector<ExportFormat<reports::Report>>& ReportFormats() {
  static const std::vector<ExportFormat<reports::Report>> formats = {
      {kCsvFile, WriteReportCsv},
      {kXlsxFile, WriteReportXlsx},
      {kPdfFile, WriteReportPdf},
  };
  return formats;
}

const std::vector<ExportFormat<reports::DayJournal>>& DayJournalFormats() {
  static const std::vector<ExportFormat<reports::DayJournal>> formats = {
      {kPdfFile, WriteDayJournalPdf},
      {kXlsxFile, WriteDayJournalXlsx},
  };
  return formats;
}

const std::vector<ExportFormat<reports::VisitRows>>& VisitRowsFormats() {
  static const std::vector<ExportFormat<reports::VisitRows>> formats = {
      {kXlsxFile, WriteVisitRowsXlsx},
      {kCsvFile, WriteVisitRowsCsv},
  };
  return formats;
}

const ExportFormat<reports::Report>& HistoryPdfFormat() {
  static const ExportFormat<reports::Report> format{{".pdf", "PDF (*.pdf)", "PDFに書き出す"}, WriteReportPdf};
  return format;
}

const ExportFormat<records::Bytes>& HistoryCsvFormat() {
  static const ExportFormat<records::Bytes> format{
      {".csv", "CSV (*.csv)", "CSVに書き出す"},
      [](const records::Bytes& csv, std::string_view path) { records::WriteExportFile(path, csv); }};
  return format;
}

// An extension is a dot and ASCII letters. The dot is never the second byte
// of a character, in code page 932 or in UTF-8, and each letter follows a
// character of one byte: the name's last bytes read as the extension's
// characters in either.
bool HasExtension(std::string_view path, std::string_view extension) {
  return path.size() >= extension.size() &&
         records::EqualsIgnoringAsciiCase(path.substr(path.size() - extension.size()), extension);
}

void RefuseWorkingFolderData(std::string_view folder, std::string_view path) {
  if (reports::IsWorkingFolderData(folder, path)) {
    throw records::PlatformError(reports::WorkingFolderDataMessage(path));
  }
}

}  // namespace exports
