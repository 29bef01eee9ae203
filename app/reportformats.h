#pragma once
// The file formats of `hokenshitsu report --out FILE`, chosen by FILE's
// extension.

#include <string_view>
#include <vector>

#include "reports/dayjournal.h"
#include "reports/report.h"
#include "reports/visitrows.h"

namespace app {

// Writes the report to the file at path (CP932 bytes), whole or not at all:
// on a failure the earlier file is as it was. Throws records::PlatformError.
// A renderer that needs Qt's GUI classes (fonts, painting) makes its own
// QGuiApplication on the "offscreen" platform: the command has no display.
using RenderReport = void (*)(const reports::Report& report, std::string_view path);

struct ReportFormat {
  std::string_view extension;  // with its dot, in lower case; matched in any case
  RenderReport render;
};

// Every format the command writes. A new format is one more row.
const std::vector<ReportFormat>& ReportFormats();

// The formats of the day's journal (--daily): its page as PDF or as a
// workbook.
using RenderDayJournal = void (*)(const reports::DayJournal& journal, std::string_view path);
struct DayJournalFormat {
  std::string_view extension;
  RenderDayJournal render;
};
const std::vector<DayJournalFormat>& DayJournalFormats();

// The formats of every visit of a period (--visits): a workbook or CSV.
using RenderVisitRows = void (*)(const reports::VisitRows& rows, std::string_view path);
struct VisitRowsFormat {
  std::string_view extension;
  RenderVisitRows render;
};
const std::vector<VisitRowsFormat>& VisitRowsFormats();

}  // namespace app
