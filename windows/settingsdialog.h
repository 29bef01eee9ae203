#pragma once
// The dialog 設定 of the statistics window: the school's name and the
// teacher's for the reports, its terms, how many visits make a frequent
// visitor and from how many students with a fever a class's count warns, as the working folder's
// hokenshitsu.ini keeps them.

#include <QDialog>
#include <QString>
#include <variant>

#include "reports/policy/schoolsettings.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace windows {

class TSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TSettingsDialog(const reports::SchoolSettings& settings, QWidget* parent = nullptr);

  // The settings as the boxes give them; call after the dialog is accepted.
  reports::SchoolSettings Settings() const;

  // Takes the boxes only when they make settings: names that Shift-JIS can
  // hold, terms in order within the school year. Otherwise says what is
  // wrong under the boxes and stays open.
  void accept() override;

 private:
  // The settings of the boxes, or what is wrong with them (UTF-8).
  std::variant<reports::SchoolSettings, QString> Read() const;
  void ShowTermCount();

  QLineEdit* schoolName_;
  QLineEdit* teacher_;
  QComboBox* termCount_;
  QLabel* termNames_[3];
  QSpinBox* months_[3];
  QSpinBox* days_[3];
  QSpinBox* frequent_;
  QSpinBox* fever_;  // from how many students with a fever a class's count warns
  QLabel* problem_;
  // The settings the dialog was given: what it has no box for (the lists of
  // choices) is kept as it was.
  reports::SchoolSettings given_;
};

}  // namespace windows
