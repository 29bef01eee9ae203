#pragma once
// The window 一覧の編集: the class list, each class's roster, the two
// complaint lists and the school's own choices of 処置, 部位, 原因 and 発生日時
// (kept in the settings file), one at a time, as the lines a teacher would
// write by hand. A roster is edited as a table of its children (番号, 氏名,
// 性別, ふりがな, 学籍番号) with each child's care note (要配慮, kept in
// 要配慮.CSV): a child who transferred in is added, one who left is taken out
// of the roster (転出), a number is changed in its cell. Each save replaces
// the file in one step and keeps the version before it; an entry window
// takes a list saved here at its next opening.

#include <QDialog>

#include "records/bytes.h"
#include "records/kind.h"
#include "reports/policy/schoolsettings.h"
#include "windows/services.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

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
  // Moves the line of the cursor, or the roster's child chosen, one up or
  // down.
  void MoveLine(int by);

  // The children of the roster shown, one a row, in the columns below.
  QTableWidget* Roster() const { return roster_; }
  enum RosterColumn { kNumber, kName, kSex, kReading, kId, kCareNote, kRosterColumns };
  // 転入: a row for a child who came, after the others, to be filled in.
  void AddChild();
  // 転出: the child of the row taken out of the roster (once saved): the
  // student box offers them no more, and their visits stay in the day logs
  // and the history; the roster before is kept in class/backup, and the
  // child's line, with the date and the class, in 名簿/転出.CSV.
  void ChildLeft(int row);

 protected:
  void reject() override;

 private:
  void FillFiles();
  bool LeaveShownList();
  bool Modified() const;
  void ShowRoster(const records::Lines& lines, const records::Bytes& className);
  bool SaveRoster();

  Services& services_;
  QListWidget* files_;
  QLabel* title_;
  QPlainTextEdit* editor_;
  QStackedWidget* pages_;
  QTableWidget* roster_;
  QWidget* rosterButtons_;
  bool rosterModified_ = false;
  records::Lines left_;         // the lines of the children taken out (転出) since the roster was read
  bool unread_ = false;         // the list shown could not be read: never written over
  records::Lines shownRoster_;  // the roster's lines as read, whose care notes the table shows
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
