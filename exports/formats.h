#pragma once
// The file formats that reports are exported in, one list for each kind of
// value: the command line (`hokenshitsu report --out FILE`) takes the format
// from FILE's extension, and the windows' export buttons offer the same
// rows, with their captions and their save dialogs' filters. A new format is
// one more row.

#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "reports/logs/visitrows.h"
#include "reports/stats/dayjournal.h"
#include "reports/stats/report.h"

namespace exports {

// A kind of file, as the save dialog shows it (UTF-8).
struct FileKind {
  std::string_view extension;  // with its dot, in lower case; matched in any case
  std::string_view filter;     // "CSV ファイル (*.csv)"
  std::string_view caption;    // of the save dialog: "CSV に書き出す"
};

inline constexpr FileKind kCsvFile{".csv", "CSV ファイル (*.csv)", "CSV に書き出す"};
inline constexpr FileKind kXlsxFile{".xlsx", "Excel ブック (*.xlsx)", "Excel に書き出す"};
inline constexpr FileKind kPdfFile{".pdf", "PDF (*.pdf)", "PDF に書き出す"};

// Writes the value to the file at path (CP932 bytes), whole or not at all:
// on a failure the earlier file is as it was. Throws records::PlatformError.
// A renderer that needs Qt's GUI classes (fonts, painting) makes its own
// QGuiApplication on the "offscreen" platform when there is none.
template <typename Value>
struct ExportFormat {
  FileKind kind;
  void (*write)(const Value& value, std::string_view path);
};

// A report's formats: CSV, a workbook, PDF.
const std::vector<ExportFormat<reports::Report>>& ReportFormats();
// The day's journal (--daily): its page as PDF or as a workbook.
const std::vector<ExportFormat<reports::DayJournal>>& DayJournalFormats();
// Every visit of a period (--visits): a workbook or CSV.
const std::vector<ExportFormat<reports::VisitRows>>& VisitRowsFormats();

// One student's history, under the history window's own captions: its page
// as PDF, and its visits as CSV (the bytes of exports::HistoryCsv).
const ExportFormat<reports::Report>& HistoryPdfFormat();
const ExportFormat<records::Bytes>& HistoryCsvFormat();

// Whether the path's name ends in the extension, in any case.
bool HasExtension(std::string_view path, std::string_view extension);

// The format of the list whose extension the path's name ends in; nullptr
// when none does.
template <typename Value>
const ExportFormat<Value>* FormatOf(std::string_view path, const std::vector<ExportFormat<Value>>& formats) {
  for (const ExportFormat<Value>& format : formats) {
    if (HasExtension(path, format.kind.extension)) return &format;
  }
  return nullptr;
}

// The format of the list that writes files of the extension (one of the
// list's own).
template <typename Value>
const ExportFormat<Value>& FormatWith(std::string_view extension,
                                      const std::vector<ExportFormat<Value>>& formats) {
  for (const ExportFormat<Value>& format : formats) {
    if (format.kind.extension == extension) return format;
  }
  return formats.front();
}

// The export guard, as every export applies it before it writes: throws
// records::PlatformError (reports::WorkingFolderDataMessage) when path
// names a file of the working folder's own data, or a file within one of
// its folders.
void RefuseWorkingFolderData(std::string_view folder, std::string_view path);

}  // namespace exports
