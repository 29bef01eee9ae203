#pragma once
// The window 災害共済給付: the injury-benefit cases of a school year with
// their state, what is to be done this month, the claims about to lapse,
// and the exports of the ledger and of one case.

#include <QWidget>
#include <optional>
#include <vector>

#include "records/regional.h"
#include "reports/ledger/injuryledger.h"
#include "reports/policy/schoolsettings.h"
#include "reports/stats/report.h"
#include "windows/services.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTableWidget;

namespace windows {

class ReportDialogs;

// Opens the case of a visit line of the kind on date in the case's dialog:
// the case made of it before, or a new one prefilled from it; saves what the
// teacher confirms (an error is shown). True when a case was saved.
bool EditCaseOfVisit(QWidget* parent, Services& services, records::TVisitKind kind, const records::Date& date,
                     std::string_view line);

// Saves a case edited in the dialog: a new one (read null) is made in the
// folder of cases, one read before is saved over what was read, a field
// that another PC changed too asked about. False when the save failed (the
// error is shown).
bool SaveCaseEdited(QWidget* parent, Services& services, const reports::InjuryCase& edited,
                    const reports::LedgerCase* read);

// After a save of the day's logs: each visit of the day sent to a doctor
// that has no case yet is offered as one (Dialogs::AskStartCase). True when
// a case was made.
bool OfferCasesOfDay(QWidget* parent, Services& services, const records::Date& day);

class TLedgerForm : public QWidget {
  Q_OBJECT

 public:
  TLedgerForm(Services& services, ReportDialogs& outputs, records::Date today, QWidget* parent = nullptr);

  // Reads the folder of cases afresh.
  void Refresh();

  // The cases the table shows, in its order.
  const std::vector<const reports::LedgerCase*>& ShownCases() const { return shown_; }
  const reports::Ledger& Ledger() const { return ledger_; }

  // The ledger of the chosen school year as the exports write it.
  reports::Report PaperReport() const;

  // Opens the case of the table's row in the case's dialog, and saves what
  // the teacher confirms.
  void OpenCase(int row);
  // A case that was not logged that day, opened by hand.
  void NewCase();
  // Saves a case edited in the dialog: a new one is made in the folder of
  // cases, one read before is saved over what was read. False when the
  // save failed (the error is shown) or the teacher cancelled.
  bool SaveEdited(const reports::InjuryCase& edited, const reports::LedgerCase* read);

  void CopyReportText();  // the chosen case's report, for the online form
  void CopyLetter();      // the letter to the guardian of the chosen case
  void ExportXlsx();
  void ExportPdf();

 signals:
  // A case was saved: the main window's warning may have changed.
  void casesChanged();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void FillYears();
  void ShowCases();
  void ShowTasks();
  std::optional<reports::Period> ChosenPeriod() const;
  const reports::LedgerCase* ChosenCase() const;
  QString SuggestedName(const char* extension) const;

  Services& services_;
  ReportDialogs& outputs_;
  records::Date today_;
  reports::SchoolSettings school_;
  reports::Ledger ledger_;
  std::vector<const reports::LedgerCase*> shown_;

  QComboBox* year_ = nullptr;
  QComboBox* state_ = nullptr;
  QCheckBox* hideNames_ = nullptr;
  QTableWidget* cases_ = nullptr;
  QListWidget* tasks_ = nullptr;
  QListWidget* warnings_ = nullptr;
  QLabel* unreadable_ = nullptr;
};

}  // namespace windows
