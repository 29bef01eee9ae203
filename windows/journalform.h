#pragma once
// The journal window: the day's journal (保健日誌) as its page will print,
// beside the day's weather and notes that the teacher writes into it, with
// printing and saving as PDF or workbook. It renders the journal value of
// the reports library.

#include <QTimer>
#include <QWidget>

#include "exports/formats.h"
#include "records/regional.h"
#include "reports/stats/dayjournal.h"
#include "windows/services.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPrintPreviewWidget;
class QPrinter;

namespace windows {

class ReportDialogs;

class TJournalForm : public QWidget {
  Q_OBJECT

 public:
  // Reads the day's logs and notes of the working folder; a log that cannot
  // be read is told of, and the page shows what could be read.
  TJournalForm(Services& services, ReportDialogs& reportDialogs, const records::Date& day,
               QWidget* parent = nullptr);
  ~TJournalForm() override;

  const reports::DayJournal& Journal() const { return journal_; }
  records::Date Day() const { return journal_.date; }

  // Reads the day's logs afresh, keeping the notes as written.
  void Refresh();

  // Writes the notes to the day's file when they changed; false, after
  // telling why, when they could not be written.
  bool SaveNotes();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void NotesEdited();
  void PrintJournal();
  void Export(const exports::ExportFormat<reports::DayJournal>& format);

  Services& services_;
  ReportDialogs& reportDialogs_;
  reports::DayJournal journal_;
  reports::DayNotes savedNotes_;

  QLineEdit* weather_;
  QPlainTextEdit* article_;
  QLabel* summary_;
  QLabel* status_;
  QPrinter* previewPrinter_;
  QPrintPreviewWidget* preview_;
  QTimer previewTimer_;
};

}  // namespace windows
