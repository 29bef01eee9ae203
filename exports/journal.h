#pragma once
// The day's journal (保健日誌) on paper: one A4 page, a second only for a
// very busy day with the table's header repeated. For the PDF file, the
// print preview and the printer alike. Qt GUI only, no widgets.

#include <string>
#include <string_view>

#include "reports/stats/dayjournal.h"

class QPagedPaintDevice;

namespace exports {

// The number of pages the journal takes on an A4 page of the papers'
// margins.
int DayJournalPages(const reports::DayJournal& journal);

// Paints the journal on the device's pages, from its first page on; false
// when the device could not be painted on.
bool PaintDayJournal(const reports::DayJournal& journal, QPagedPaintDevice& device);

// Writes the journal as an A4 PDF to path (CP932) in one step, as
// WriteReportPdf does. Throws records::FileCreateError(path).
void WriteDayJournalPdf(const reports::DayJournal& journal, std::string_view path);

}  // namespace exports
