#pragma once
// The statistics window: a period, its tables and charts, and the exports
// to Excel, CSV, PDF and the printer. It renders the report values of the
// reports library; it counts nothing itself.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "exports/formats.h"
#include "records/regional.h"
#include "reports/policy/calendar.h"
#include "reports/policy/schoolsettings.h"
#include "reports/stats/report.h"
#include "windows/services.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QThread;

namespace windows {

class ReportDialogs;
class TPeriodDateBox;
class ChartView;
class TJournalForm;
class THistoryForm;

// The columns of a table view wide enough for the whole of their header
// and of every cell, whatever the rows: a view wider than its place
// scrolls across.
void FitColumnsToContents(QTableWidget* view);

class TStatsForm : public QWidget {
  Q_OBJECT

 public:
  // Opens on the month of date (the main window's input date), with the
  // settings of the working folder's hokenshitsu.ini; a malformed one is
  // told of, and the defaults serve.
  TStatsForm(Services& services, ReportDialogs& reportDialogs, const records::Date& date,
             QWidget* parent = nullptr);
  ~TStatsForm() override;

  const reports::Report& CurrentReport() const { return report_; }

  // The date that the quick choices 日, 月, 学期 and 年度 take the period
  // around: the main window's input date as it is at the press. Without
  // it, the date the window opened on.
  void FollowMainDate(std::function<records::Date()> mainDate);

 public slots:
  // Reads the period's day logs of the working folder afresh and shows them.
  void Refresh();

 protected:
  bool focusNextPrevChild(bool next) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Sets the period boxes to the period and counts it.
  void ShowPeriod(const reports::Period& period);
  void ChooseQuickPeriod(reports::PeriodKind kind);
  void StepPeriod(int steps);
  void MonthlyToggled(bool monthly);
  void EditSettings();
  // The window within the free area of its screen, its frame included.
  void FitToScreen();
  void FromChanged();
  void ToChanged();
  void ShowReport();
  // Nothing of the period shown, and the error told.
  void ShowReadError(const reports::Period& period, const records::Bytes& error);
  // The export and print buttons enabled, or disabled with the reason as
  // their tooltip.
  void SetExportable(const QString& whyNot);
  void FillTab(int index);
  void AddFeverHeatMap(QWidget* page);
  void ExportExcel();
  void ExportCsv();
  void ExportPdf();
  void Print();
  // The visits that a row of a table counts, in a window of their own; a
  // frequent visitor's row opens the student's history.
  void OpenCounted(std::size_t tableIndex, std::size_t rowIndex);
  // A chart's menu saves it as a PNG picture, or copies it.
  void OfferPicture(ChartView* view);
  // Every visit of the period, one row each, as a workbook or CSV.
  void ExportVisits();
  // The day's journal of a one-day period, in a window of its own.
  void OpenJournal();
  // Asks for a file of the report's format and writes it; reports the
  // error of a file that cannot be written.
  void Export(const exports::ExportFormat<reports::Report>& format);

  Services& services_;
  ReportDialogs& reportDialogs_;
  reports::Report report_;
  reports::SchoolSettings school_;
  std::function<records::Date()> mainDate_;

  TPeriodDateBox* fromDate_;
  TPeriodDateBox* toDate_;
  QSpinBox* frequentBox_;
  QCheckBox* hideNamesBox_;
  QCheckBox* appendixBox_;
  QCheckBox* eraBox_;
  QCheckBox* frequentNamesBox_;
  std::vector<QCheckBox*> monthlyChoices_;
  QPushButton* monthlyButton_;
  QLabel* summary_;
  QLabel* status_;
  QTabWidget* tabs_;
  std::vector<std::pair<QPushButton*, QString>> outputs_;  // with their own tooltips
  QPushButton* journalButton_;
  QPointer<TJournalForm> journal_;
  QPointer<THistoryForm> history_;
  // The period's logs read on a thread of their own, where that takes a
  // while (a file share); another Refresh meanwhile reads again after it.
  QThread* reading_ = nullptr;
  bool readAgain_ = false;
};

}  // namespace windows
