#pragma once
// The window 一覧の編集: the class list, each class's roster, the two
// complaint lists and the school's own choices of 処置, 部位, 原因 and 発生日時
// (kept in the settings file), one at a time, as the lines a teacher would
// write by hand. Each save replaces the file in one step and keeps the
// version before it; an entry window takes a list saved here at its next
// opening.

#include <QDialog>

#include "records/bytes.h"
#include "records/kind.h"
#include "reports/schoolsettings.h"
#include "windows/services.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace windows {

class TListsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TListsForm(Services& services, QWidget* parent = nullptr);

  QListWidget* Files() const { return files_; }
  QPlainTextEdit* Editor() const { return editor_; }

  // Shows the list of that row of Files, once the edits of the one shown are
  // saved or given up (変更を保存しますか); false when the teacher stays.
  bool ShowList(int row);
  // 保存: the shown list written; false when it was not (a character that
  // Shift-JIS cannot hold, named with its line, or a file that could not be
  // written).
  bool Save();
  // Moves the line of the cursor one up or down.
  void MoveLine(int by);

 protected:
  void reject() override;

 private:
  void FillFiles();
  bool LeaveShownList();

  Services& services_;
  QListWidget* files_;
  QLabel* title_;
  QPlainTextEdit* editor_;
  QLabel* problem_;
  QPushButton* save_;
  // What each row of files_ edits.
  struct ListRow {
    enum class Kind { ClassList, Complaints, Roster, SchoolChoices } kind;
    records::Bytes path;
    records::TVisitKind visitKind = records::vkInternal;  // of Complaints
    records::Bytes className;                             // of a Roster
    reports::ChoiceList choices{};                        // of SchoolChoices
  };
  std::vector<ListRow> rows_;
  int shown_ = -1;
};

}  // namespace windows
