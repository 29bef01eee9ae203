#pragma once
// The statistics window: a period, its tables and charts, and the exports
// to Excel, CSV, PDF and the printer. It renders the report values of the
// reports library; it counts nothing itself.

#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

#include "records/regional.h"
#include "reports/calendar.h"
#include "reports/report.h"
#include "windows/services.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace windows {

class ReportDialogs;
class TPeriodDateBox;

// The quick choices of the period, around a date: its month, the school
// terms of its school year and the whole school year.
enum class QuickPeriod { Day, Month, Term1, Term2, Term3, SchoolYear };
reports::Period PeriodAround(QuickPeriod choice, const records::Date& date,
                             const reports::SchoolTerms& terms = {});

class TStatsForm : public QWidget {
  Q_OBJECT

 public:
  // Opens on the month of date (the main window's input date).
  TStatsForm(Services& services, ReportDialogs& reportDialogs, const records::Date& date,
             QWidget* parent = nullptr);

  const reports::Report& CurrentReport() const { return report_; }

 public slots:
  // Reads the period's day logs of the working folder afresh and shows them.
  void Refresh();

 protected:
  bool focusNextPrevChild(bool next) override;

 private:
  void ChooseQuickPeriod(QuickPeriod choice);
  void FromChanged();
  void ToChanged();
  void ShowReport();
  // The export and print buttons enabled, or disabled with the reason as
  // their tooltip.
  void SetExportable(const QString& whyNot);
  void FillTab(int index);
  void ExportExcel();
  void ExportCsv();
  void ExportPdf();
  void Print();
  // Asks for a file of the extension and writes it with write; reports the
  // error of a file that cannot be written.
  template <typename Write>
  void Export(const QString& caption, const QString& extension, const QString& filter, Write write);

  Services& services_;
  ReportDialogs& reportDialogs_;
  reports::Report report_;

  TPeriodDateBox* fromDate_;
  TPeriodDateBox* toDate_;
  QSpinBox* frequentBox_;
  QLabel* summary_;
  QLabel* status_;
  QTabWidget* tabs_;
  std::vector<std::pair<QPushButton*, QString>> outputs_;  // with their own tooltips
};

}  // namespace windows
