#pragma once
// The window はじめの設定: what the working folder still lacks of its lists,
// and the three ways to set them up (the sample lists, rosters imported from
// the school's system, the lists edited by hand); and the import's preview,
// where the teacher checks the columns and decides before anything is written.

#include <QDialog>
#include <optional>

#include "lists/rosterimport.h"
#include "windows/reportdialogs.h"
#include "windows/services.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace windows {

// Which lists the working folder lacks (UTF-8 sentences), empty when none.
QString MissingListsText();
bool ClassListMissing();

// The children that school year `year`'s rosters can match with the ending
// year's (reports::OfferedLinks), offered for the teacher to confirm; those
// confirmed are kept in the ending year's archive. Says what failed.
void OfferLinks(Services& services, QWidget* parent, int year);

class TSetupForm : public QDialog {
  Q_OBJECT

 public:
  TSetupForm(Services& services, ReportDialogs& dialogs, QWidget* parent = nullptr);

  // 見本の一覧を使う: the sample class list, rosters and complaint lists put
  // in the folder where it has none of that name; nothing is replaced.
  void UseSampleLists();
  // 名簿を取り込む: a file chosen, then its preview.
  void ImportRosters();
  // 一覧を編集する.
  void EditLists();
  // 新しい年度を始める: the school year's lists kept in 名簿/<year - 1>年度
  // (records::StartSchoolYear), said in a message; false, and nothing done,
  // for a year not after the current lists' one or a file that failed.
  bool StartNewYear(int year);

 private:
  void ShowState();

  Services& services_;
  ReportDialogs& dialogs_;
  QLabel* state_;
  QPushButton* sample_;
  QPushButton* import_;
  QPushButton* edit_;
  QPushButton* newYear_;
};

class TImportForm : public QDialog {
  Q_OBJECT

 public:
  // The table read from file (shown by its name, UTF-8).
  TImportForm(Services& services, lists::StudentTable table, const QString& file, QWidget* parent = nullptr);

  // The plan of the columns and choices the boxes now hold.
  const lists::ImportPlan& Plan() const { return plan_; }
  // The box of a kind of column: its items are （なし） and the headings.
  QComboBox* ColumnBox(lists::Column column) const;
  QComboBox* FormBox() const { return form_; }
  QComboBox* UnstorableBox() const { return unstorable_; }
  // The school year of the rosters: today's by default. Rosters of a year
  // after that of the folder's lists start it when written.
  QSpinBox* YearBox() const { return year_; }
  const std::optional<int>& StartsYear() const { return starts_; }
  QPushButton* WriteButton() const { return write_; }

  // 書き込む: the lists written into the working folder, the replaced ones
  // kept; says so, or names the file that failed.
  void Write();

 private:
  void Replan();

  Services& services_;
  lists::StudentTable table_;
  lists::ImportPlan plan_;
  std::map<lists::Column, QComboBox*> columns_;
  QComboBox* form_;
  QComboBox* unstorable_;
  QSpinBox* year_;
  std::optional<int> starts_;
  QTableWidget* preview_;
  QPlainTextEdit* summary_;
  QPushButton* write_;
};

}  // namespace windows
