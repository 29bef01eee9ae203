#pragma once
// The dialog of one injury-benefit case: the report's fields, prefilled from
// the visit and confirmed by the teacher, and the months of treatment with
// their forms, costs and claims.

#include <QDialog>
#include <QString>
#include <variant>

#include "reports/ledger/injurycase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace windows {

class TCaseDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TCaseDialog(const reports::InjuryCase& injury, QWidget* parent = nullptr);

  // The case as the boxes give it; call after the dialog is accepted.
  const reports::InjuryCase& Case() const { return result_; }

  // Takes the boxes only when they make a sound case: texts that Shift-JIS
  // can hold, costs that are numbers, no date before the visit. Otherwise
  // says what is wrong under the boxes and stays open.
  void accept() override;

  // A note under the visit the case came from: that its line has changed in
  // the day's log since, say.
  void SetVisitNote(const QString& note);

  // The months' table, one row a month of treatment.
  void AddMonth();
  void RemoveMonth();

  // What the boxes give, or what is wrong with them (UTF-8).
  std::variant<reports::InjuryCase, QString> Read() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowTotal();

  reports::InjuryCase original_;
  reports::InjuryCase result_;
  QDateEdit* occurredOn_;
  QLineEdit* occurredWhen_;
  QComboBox* situation_;
  QLineEdit* situationDetail_;
  QComboBox* place_;
  QLineEdit* bodyPart_;
  QComboBox* diagnosis_;
  QPlainTextEdit* account_;
  QCheckBox* reported_;
  QDateEdit* reportedOn_;
  QCheckBox* declined_;
  QCheckBox* ended_;
  QTableWidget* months_;
  QLabel* total_;
  QLabel* problem_;
  QLabel* visitNote_;
};

}  // namespace windows
