/*
 * Lets the teacher edit the school's lists: the row chosen on the left is read into a plain text
 * editor or, for a roster, into a table with care notes, and written back on saving. files_ and
 * rows_ run in step, and shown_ is the index in both of the list on screen. A change of list and a
 * close first pass LeaveShownList, which may save. ShowList reads and Save writes, handing a
 * roster to SaveRoster. After a failed read unread_ blocks saving, so that a list the window could
 * not show is not replaced by what it shows instead.
 */
#include "windows/listsform.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "lists/rosterimport.h"
#include "records/carenotes.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/logguard.h"
#include "records/reflists.h"
#include "records/schoolyears.h"
#include "windows/displaytext.h"

namespace windows {

TListsForm::TListsForm(Services& services, QWidget* parent) : QDialog(parent), services_(services) {
  setObjectName(QStringLiteral("ListsForm"));
  setWindowTitle(QStringLiteral("一覧の編集"));
  auto* layout = new QHBoxLayout(this);
  files_ = new QListWidget(this);
  files_->setObjectName(QStringLiteral("files"));
  files_->setFixedWidth(220);
  layout->addWidget(files_);

  auto* right = new QVBoxLayout;
  title_ = new QLabel(this);
  title_->setWordWrap(true);
  right->addWidget(title_);
  editor_ = new QPlainTextEdit(this);
  editor_->setObjectName(QStringLiteral("editor"));
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont font = editor_->font();
  font.setPixelSize(16);
  editor_->setFont(font);
  pages_ = new QStackedWidget(this);
  // The order of adding gives the page numbers: the editor is 0 and the roster page below is 1.
  // ShowList and MoveLine use these numbers.
  pages_->addWidget(editor_);
  // A roster as a table of its children, with their care notes.
  auto* rosterPage = new QWidget(this);
  auto* rosterLayout = new QVBoxLayout(rosterPage);
  rosterLayout->setContentsMargins(0, 0, 0, 0);
  roster_ = new QTableWidget(0, kRosterColumns, rosterPage);
  roster_->setObjectName(QStringLiteral("roster"));
  roster_->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("氏名"), QStringLiteral("性別"),
                                      QStringLiteral("ふりがな"), QStringLiteral("学籍番号"),
                                      QStringLiteral("要配慮")});
  roster_->setSelectionBehavior(QAbstractItemView::SelectRows);
  roster_->setSelectionMode(QAbstractItemView::SingleSelection);
  roster_->verticalHeader()->setVisible(false);
  roster_->horizontalHeader()->setStretchLastSection(true);
  roster_->setFont(font);
  // The care note column is left out because it is the last one and stretches over the remaining
  // width.
  for (const auto& [column, width] :
       {std::pair{kNumber, 44}, {kName, 120}, {kSex, 40}, {kReading, 110}, {kId, 84}}) {
    roster_->setColumnWidth(column, width);
  }
  roster_->verticalHeader()->setDefaultSectionSize(roster_->fontMetrics().height() + 6);
  roster_->horizontalHeaderItem(kCareNote)->setToolTip(
      QStringLiteral("アレルギー・エピペン・喘息・心疾患・てんかんなど。入力画面で生徒を選ぶと表示します（印"
                     "刷・書き出しには出しません）"));
  rosterLayout->addWidget(roster_);
  rosterButtons_ = new QWidget(rosterPage);
  auto* childButtons = new QHBoxLayout(rosterButtons_);
  childButtons->setContentsMargins(0, 0, 0, 0);
  auto* addChild = new QPushButton(QStringLiteral("転入（生徒を加える）"), rosterButtons_);
  addChild->setObjectName(QStringLiteral("addChild"));
  addChild->setToolTip(QStringLiteral("名簿の終わりに行を加えます。番号と氏名を入れて保存します"));
  auto* childLeft = new QPushButton(QStringLiteral("転出（名簿から外す）"), rosterButtons_);
  childLeft->setObjectName(QStringLiteral("childLeft"));
  childLeft->setToolTip(QStringLiteral(
      "選んだ生徒を名簿から外します。来室の記録は履歴に残り、前の名簿は class/backup に残ります"));
  childButtons->addWidget(addChild);
  childButtons->addWidget(childLeft);
  childButtons->addStretch();
  rosterLayout->addWidget(rosterButtons_);
  pages_->addWidget(rosterPage);
  right->addWidget(pages_);
  connect(addChild, &QPushButton::clicked, this, &TListsForm::AddChild);
  connect(childLeft, &QPushButton::clicked, this, [this] {
    if (roster_->currentRow() >= 0) ChildLeft(roster_->currentRow());
  });
  // Edits in a cell arrive here. Code that fills the table blocks roster_'s signals, so loading
  // does not count as an edit. Removing a row sends no itemChanged, so ChildLeft sets the flag
  // itself.
  connect(roster_, &QTableWidget::itemChanged, this, [this] { rosterModified_ = true; });
  problem_ = new QLabel(this);
  problem_->setObjectName(QStringLiteral("problem"));
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));
  problem_->setWordWrap(true);
  right->addWidget(problem_);
  auto* buttons = new QHBoxLayout;
  auto* up = new QPushButton(QStringLiteral("↑ 上へ"), this);
  auto* down = new QPushButton(QStringLiteral("↓ 下へ"), this);
  up->setToolTip(QStringLiteral("カーソルのある行をひとつ上へ"));
  down->setToolTip(QStringLiteral("カーソルのある行をひとつ下へ"));
  save_ = new QPushButton(QStringLiteral("保存"), this);
  save_->setObjectName(QStringLiteral("save"));
  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  buttons->addWidget(up);
  buttons->addWidget(down);
  buttons->addStretch();
  buttons->addWidget(save_);
  buttons->addWidget(close);
  right->addLayout(buttons);
  layout->addLayout(right, 1);

  connect(up, &QPushButton::clicked, this, [this] { MoveLine(-1); });
  connect(down, &QPushButton::clicked, this, [this] { MoveLine(1); });
  connect(save_, &QPushButton::clicked, this, &TListsForm::Save);
  connect(close, &QPushButton::clicked, this, &TListsForm::reject);
  // When the teacher cancels, ShowList returns false and the selection goes back to the list still
  // on screen. The signals are blocked for that step so that putting the row back does not come
  // through here again.
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row == shown_ || row < 0) return;
    if (!ShowList(row)) {
      const QSignalBlocker blocker(files_);
      files_->setCurrentRow(shown_);
    }
  });
  resize(1000, 600);  // within a 1366x768 screen
  // FillFiles blocks the signals of files_, so it loads nothing by itself. Choosing row 0
  // afterwards, with the connection above already made, is what reads the first list through
  // ShowList.
  FillFiles();
  files_->setCurrentRow(0);
}

// The lists of the folder: the class list, the complaint lists, the roster
// of each class the class list names, then the school's own choices.
void TListsForm::FillFiles() {
  // Clearing and refilling would otherwise send currentRowChanged and start ShowList while files_
  // and rows_ are out of step.
  const QSignalBlocker blocker(files_);
  // The shown list is remembered by its text, not its row: when a class is added or removed, the
  // rows after the rosters shift.
  const QString current = shown_ >= 0 && shown_ < files_->count() ? files_->item(shown_)->text() : QString();
  files_->clear();
  rows_.clear();
  const records::Bytes folder = records::WorkingFolder();
  // The only place that adds rows, always one to files_ and one to rows_, so that a row number
  // means the same list in both.
  const auto add = [&](const QString& text, ListRow row) {
    files_->addItem(text);
    rows_.push_back(std::move(row));
  };
  add(QStringLiteral("クラスの一覧（Class.TXT）"),
      {ListRow::Kind::ClassList, records::JoinPath(folder, records::ClassListName())});
  add(QStringLiteral("内科の主訴（内科ITEM.CSV）"),
      {ListRow::Kind::Complaints, records::JoinPath(folder, records::ComplaintListName(records::vkInternal)),
       records::vkInternal});
  add(QStringLiteral("外科の主訴（外科ITEM.CSV）"),
      {ListRow::Kind::Complaints, records::JoinPath(folder, records::ComplaintListName(records::vkSurgical)),
       records::vkSurgical});
  // A class list that is missing or cannot be read gives no roster rows; the other lists are still
  // offered, the class list itself among them.
  records::Lines classes;
  try {
    if (records::EntryExists(folder, records::ClassListName())) classes = records::LoadClassList(folder);
  } catch (const records::PlatformError&) {
  }
  for (const records::Bytes& name : classes) {
    // The name becomes a file name in the roster folder, so an empty one or one holding a path
    // separator gets no row.
    if (name.empty() || name.find_first_of("/\\") != records::Bytes::npos) continue;
    // A class named 1-2 gets the row 名簿 1-2 and the file 1-2.CSV. The visit kind is only a filler
    // here, needed to reach className in the initializer; it is read for complaint lists alone.
    add(QStringLiteral("名簿 %1").arg(ToDisplay(name)),
        {ListRow::Kind::Roster,
         records::JoinPath(records::JoinPath(folder, records::RosterFolderName()), name + ".CSV"),
         records::vkInternal, name});
  }
  // These rows share one path, the settings file; the last field tells which of its lists a row
  // stands for.
  for (const reports::ChoiceList list : reports::kChoiceLists) {
    add(QStringLiteral("追加の選択肢 %1").arg(QString::fromUtf8(reports::ChoiceListTitle(list))),
        {ListRow::Kind::SchoolChoices,
         records::JoinPath(folder, reports::kSettingsFileName),
         records::vkInternal,
         {},
         list});
  }
  for (int row = 0; row < files_->count(); ++row) {
    if (files_->item(row)->text() == current) {
      shown_ = row;
      files_->setCurrentRow(row);
    }
  }
}

// Rosters and text lists keep their modified marks in different places, so the kind of the shown
// list decides which one counts.
bool TListsForm::Modified() const {
  return shown_ >= 0 &&
         (rows_[shown_].kind == ListRow::Kind::Roster ? rosterModified_ : editor_->document()->isModified());
}

// True when the shown list may be left: nothing was changed, the changes were saved, or the
// teacher gave them up. A save that fails counts like a cancel, so the edits stay on screen.
bool TListsForm::LeaveShownList() {
  if (!Modified()) return true;
  switch (services_.dialogs.AskSaveChanges(this)) {
    case Dialogs::Answer::Yes:
      return Save();
    case Dialogs::Answer::No:
      return true;
    case Dialogs::Answer::Cancel:
      return false;
  }
  return false;
}

// Returns false only when the shown list was not left or the row does not exist. A list that fails
// to load still becomes the shown one, with its error below it, and the result is true.
bool TListsForm::ShowList(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (!LeaveShownList()) return false;
  problem_->clear();
  unread_ = false;
  {
    // Emptied before the read, so that a roster that fails to load does not leave the children of
    // the former class in the table.
    const QSignalBlocker blocker(roster_);
    roster_->setRowCount(0);
  }
  QString text;
  // Taken only after LeaveShownList: saving the class list there runs FillFiles, which rebuilds
  // rows_ and would leave an earlier reference dangling.
  const ListRow& list = rows_[row];
  const records::Bytes folder = records::WorkingFolder();
  try {
    // Read as every reader reads it: a UTF-8 list comes as its characters,
    // a roster quoted as a school system writes it as its lines.
    records::Lines lines;
    switch (list.kind) {
      case ListRow::Kind::ClassList:
        if (records::EntryExists(folder, records::ClassListName())) lines = records::LoadClassList(folder);
        break;
      case ListRow::Kind::Complaints:
        if (records::EntryExists(folder, records::ComplaintListName(list.visitKind)))
          lines = records::LoadComplaintList(folder, list.visitKind);
        break;
      case ListRow::Kind::Roster:
        // A class without a roster file shows an empty table, and saving then writes its first
        // roster.
        if (records::ReadFileUnlessMissing(list.path)) lines = records::LoadRoster(folder, list.className);
        ShowRoster(lines, list.className);
        break;
      case ListRow::Kind::SchoolChoices: {
        const reports::SettingsReading settings = reports::ReadSchoolSettings(folder);
        // A problem in the settings is shown but does not set unread_; Save reads the file again
        // and refuses as long as the problem is there.
        if (!settings.problem.empty()) problem_->setText(ToDisplay(settings.problem));
        const auto found = settings.settings.choices.find(list.choices);
        if (found != settings.settings.choices.end()) lines = found->second;
        break;
      }
    }
    QStringList shown;
    for (const records::Bytes& line : lines) shown << ToDisplay(line);
    text = shown.join(u'\n');
  } catch (const records::PlatformError& error) {
    problem_->setText(ToDisplay(records::ErrorBoxText(error.text())));
    unread_ = true;
  }
  shown_ = row;
  title_->setText(
      (rows_[row].kind == ListRow::Kind::SchoolChoices
           ? QStringLiteral("%1（hokenshitsu.ini）― 決まった選択肢のあとに出す、学校の選択肢。")
                 .arg(QString::fromUtf8(reports::ChoiceListTitle(rows_[row].choices)))
           : ToDisplay(rows_[row].path) + QStringLiteral(" ―")) +
      (rows_[row].kind == ListRow::Kind::Roster
           ? QStringLiteral(" 1行にひとりの生徒。転出した生徒は名簿から外します。要配慮は 要配慮.CSV "
                            "に保存し、入力画面で生徒を選ぶと表示します。")
           : QStringLiteral(" 1行にひとつ。")) +
      QStringLiteral("保存すると、次に入力画面を開くときから使われます。"));
  editor_->setPlainText(text);
  // Modified reads this mark, so it is cleared once the text is in place; from here on only the
  // teacher's edits set it.
  editor_->document()->setModified(false);
  pages_->setCurrentIndex(list.kind == ListRow::Kind::Roster ? 1 : 0);
  if (list.kind != ListRow::Kind::Roster) roster_->setRowCount(0);
  return true;
}

namespace {

// Splits at each comma and keeps empty fields: "3,,女" gives three fields, "3," gives two and an
// empty line gives one empty field. Searching by bytes is enough, as the second byte of a CP932
// character is never a comma.
records::Lines FieldsOf(std::string_view line) {
  records::Lines fields;
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    fields.emplace_back(line.substr(start, comma == std::string_view::npos ? line.npos : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

QTableWidgetItem* Cell(const QString& text) { return new QTableWidgetItem(text); }

}  // namespace

// Each roster line a row: its first five fields in their cells, the line
// itself kept with the row so that a row left as it was is written back
// byte for byte, with any further fields.
void TListsForm::ShowRoster(const records::Lines& lines, const records::Bytes& className) {
  const QSignalBlocker blocker(roster_);
  roster_->setRowCount(0);
  records::CareNotes notes;
  // The children are still listed when the care notes cannot be read, but with empty note cells,
  // so the roster may be looked at and not saved.
  try {
    notes = records::ReadCareNotes(records::WorkingFolder());
  } catch (const records::PlatformError& error) {
    problem_->setText(ToDisplay(records::ErrorBoxText(error.text())));
    unread_ = true;  // its notes would be lost at a save
  }
  for (const records::Bytes& line : lines) {
    const int row = roster_->rowCount();
    roster_->insertRow(row);
    const records::Lines fields = FieldsOf(line);
    // A line with fewer than five fields gets empty cells for the rest, so that each row has an
    // item in every column. Fields after the fifth are not shown and live on only in the line kept
    // below.
    for (int column = kNumber; column < kCareNote; ++column) {
      roster_->setItem(
          row, column,
          Cell(static_cast<std::size_t>(column) < fields.size() ? ToDisplay(fields[column]) : QString()));
    }
    roster_->item(row, kNumber)->setData(Qt::UserRole, QByteArray::fromStdString(line));
    const records::CareNote* note = records::FindCareNote(notes, records::CareNoteKeyOf(className, line));
    roster_->setItem(row, kCareNote, Cell(note ? ToDisplay(note->note) : QString()));
  }
  // The lines as read stay beside the table: SaveRoster needs the old keys of children who have
  // since been renamed, renumbered or removed to find their earlier care notes.
  shownRoster_ = lines;
  left_.clear();
  rosterModified_ = false;
}

void TListsForm::AddChild() {
  const int row = roster_->rowCount();
  roster_->insertRow(row);
  // insertRow makes no items, and ChildLeft and SaveRoster use the number cell's item without a
  // check, so the cells are filled at once. The new number cell carries no kept line, which marks
  // the row as a child not yet in the file.
  for (int column = kNumber; column < kRosterColumns; ++column)
    roster_->setItem(row, column, Cell(QString()));
  roster_->setCurrentCell(row, kNumber);
  rosterModified_ = true;
}

void TListsForm::ChildLeft(int row) {
  if (row < 0 || row >= roster_->rowCount()) return;
  // The name and the kept line are taken before removeRow, which deletes the row's items.
  const QString who =
      roster_->item(row, kNumber)->text() + QLatin1Char(' ') + roster_->item(row, kName)->text();
  const QByteArray line = roster_->item(row, kNumber)->data(Qt::UserRole).toByteArray();
  // Only a child read from the file is noted as having left; a row added in this window and
  // removed again leaves no trace. Nothing is written until SaveRoster hands left_ to
  // RecordLeavers.
  if (!line.isEmpty()) left_.push_back(line.toStdString());
  roster_->removeRow(row);
  rosterModified_ = true;
  problem_->setText(QStringLiteral("%1 を名簿から外します（保存すると、入力画面の生徒氏名に出なくなります。"
                                   "来室の記録は履歴に残ります）。")
                        .arg(who.trimmed()));
}

// The roster as lines a teacher would write: number, name, sex, then
// ふりがな and the ID where there are any, then the further fields the line
// had; a row left as it was is its line unchanged. The care notes of its
// children go to 要配慮.CSV, under the key each row has now.
bool TListsForm::SaveRoster() {
  const ListRow& list = rows_[shown_];
  records::Lines lines;
  std::vector<records::CareNote> notes;
  const QStringList titles{QStringLiteral("番号"),     QStringLiteral("氏名"),     QStringLiteral("性別"),
                           QStringLiteral("ふりがな"), QStringLiteral("学籍番号"), QStringLiteral("要配慮")};
  // The whole table is checked and turned into lines before anything is written, so a bad cell in
  // the last row leaves the files as they were.
  for (int row = 0; row < roster_->rowCount(); ++row) {
    records::Lines cells;
    for (int column = kNumber; column < kRosterColumns; ++column) {
      const QTableWidgetItem* item = roster_->item(row, column);
      const QString text = item ? item->text() : QString();
      const std::optional<records::Bytes> bytes = FromDisplay(text);
      if (!bytes) {
        problem_->setText(
            QStringLiteral("%1 行目の%2にシフトJISで記録できない文字があります。保存していません。")
                .arg(row + 1)
                .arg(titles[column]));
        return false;
      }
      // A comma would split a roster field in two, so it is refused there but allowed in the care
      // note, which is not part of the roster line. Line breaks are refused in every column.
      if ((column != kCareNote && bytes->find(',') != records::Bytes::npos) ||
          bytes->find_first_of("\r\n") != records::Bytes::npos) {
        problem_->setText(QStringLiteral("%1 行目の%2に「,」や改行は使えません。保存していません。")
                              .arg(row + 1)
                              .arg(titles[column]));
        return false;
      }
      cells.push_back(*bytes);
    }
    // Rows holding nothing but spaces are skipped without a message; trimmed takes full-width
    // spaces away too.
    const bool empty = std::all_of(cells.begin(), cells.end(), [](const records::Bytes& cell) {
      return ToDisplay(cell).trimmed().isEmpty();
    });
    if (empty) continue;
    // One of the two is enough: a child with a name and no number yet can be saved.
    if (cells[kNumber].empty() && cells[kName].empty()) {
      problem_->setText(QStringLiteral("%1 行目に番号と氏名がありません。保存していません。").arg(row + 1));
      return false;
    }
    const records::Bytes original =
        roster_->item(row, kNumber)->data(Qt::UserRole).toByteArray().toStdString();
    records::Lines fields = FieldsOf(original);
    records::Lines wanted(cells.begin(), cells.begin() + kCareNote);
    // Short lines are filled up for the comparison only: "3,佐藤花子,女" becomes five fields, the last
    // two empty, which equal the untouched cells, so the line is written as it was.
    if (fields.size() < wanted.size()) fields.resize(wanted.size());
    records::Bytes line = original;
    // In a changed row the first five fields are replaced and later ones stay. Empty fields at the
    // end are then dropped down to two: a new child with only 12 and 山本花子 gives "12,山本花子", while
    // with a ふりがな the empty sex before it stays as ",,".
    if (original.empty() || !std::equal(wanted.begin(), wanted.end(), fields.begin())) {
      std::copy(wanted.begin(), wanted.end(), fields.begin());
      while (fields.size() > 2 && fields.back().empty()) fields.pop_back();
      line.clear();
      for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + fields[i];
    }
    lines.push_back(line);
    // The key comes from the line as it will be written, so a note follows a child whose number or
    // name was changed.
    const records::CareNoteKey key = records::CareNoteKeyOf(list.className, line);
    notes.push_back({key.studentClass, key.number, key.name, key.id, cells[kCareNote]});
  }
  try {
    const records::Bytes folder = records::WorkingFolder();
    // The notes of the children shown when the roster was read, and of those
    // it holds now, are replaced by the table's; every other note stays.
    records::CareNotes careNotes = records::ReadCareNotes(folder);
    // Both old and new keys are needed. When a child goes from number 3 to 4, the note under 3 is
    // found through shownRoster_ and one already under 4 through notes; both go before the table's
    // note is added.
    std::vector<records::CareNoteKey> keys;
    for (const records::Bytes& line : shownRoster_)
      keys.push_back(records::CareNoteKeyOf(list.className, line));
    for (const records::CareNote& note : notes)
      keys.push_back({note.studentClass, note.number, note.name, note.id});
    std::erase_if(careNotes.notes, [&](const records::CareNote& note) {
      return std::any_of(keys.begin(), keys.end(),
                         [&](const auto& key) { return records::IsNoteOf(note, key); });
    });
    // A blank cell adds nothing, and as the old note was erased above, clearing the cell deletes
    // the note.
    for (records::CareNote& note : notes) {
      if (!ToDisplay(note.note).trimmed().isEmpty()) careNotes.notes.push_back(std::move(note));
    }
    // The folder must exist before the roster is written into it. If a later step throws, what was
    // written before it stays, while the table, its modified mark and left_ are kept for another
    // try.
    const records::Bytes classes = records::JoinPath(folder, records::RosterFolderName());
    if (!records::MakeFolder(classes)) throw records::FileCreateError(classes);
    lists::ReplaceListFile(list.path, lines, services_.now());
    records::WriteCareNotes(folder, careNotes, services_.now());
    records::RecordLeavers(folder, services_.now().date, list.className, left_);
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
    return false;
  }
  // Set before ShowRoster, which replaces this message with its own error when the care notes
  // cannot be read back. ShowRoster also gives the rows their new lines and clears left_, so that
  // the same leavers are not recorded again at the next save.
  problem_->setText(QStringLiteral("保存しました（前の版は backup に残しました）。"));
  ShowRoster(lines, list.className);
  return true;
}

// True only when the list was written; LeaveShownList takes false as a reason to stay on the list.
bool TListsForm::Save() {
  if (shown_ < 0) return false;
  if (unread_) {
    // What the window shows is not the file: saving would replace it.
    problem_->setText(QStringLiteral("この一覧は読めなかったため、保存しません。"));
    return false;
  }
  if (rows_[shown_].kind == ListRow::Kind::Roster) return SaveRoster();
  records::Lines lines;
  // The text "a\nb\n" splits into three pieces and gives two lines; an empty editor gives none.
  // Empty lines in between are kept here, and only the school's choices drop them later.
  const QStringList shown = editor_->toPlainText().split(u'\n');
  for (qsizetype i = 0; i < shown.size(); ++i) {
    // A last empty line is the end of the one before it.
    if (i + 1 == shown.size() && shown[i].isEmpty()) break;
    const std::optional<records::Bytes> line = FromDisplay(shown[i]);
    if (!line) {
      problem_->setText(
          QStringLiteral("%1 行目にシフトJISで記録できない文字があります。保存していません。").arg(i + 1));
      return false;
    }
    lines.push_back(*line);
  }
  const ListRow& list = rows_[shown_];
  try {
    const records::Bytes folder = records::WorkingFolder();
    if (list.kind == ListRow::Kind::SchoolChoices) {
      // The rest of the file stays as it is; one that does not read is not
      // written over with the defaults.
      const reports::SettingsReading settings = reports::ReadSchoolSettings(folder);
      if (!settings.problem.empty()) {
        problem_->setText(ToDisplay(settings.problem) + QStringLiteral(" 直すまで保存できません。"));
        return false;
      }
      reports::SchoolSettings changed = settings.settings;
      records::Lines choices;
      for (records::Bytes& line : lines) {
        if (line.find(records::Sjis("、")) != records::Bytes::npos) {
          problem_->setText(QStringLiteral("選択肢に「、」は使えません。保存していません。"));
          return false;
        }
        if (!line.empty()) choices.push_back(std::move(line));
      }
      // A list without choices loses its entry instead of keeping an empty one; ShowList takes a
      // missing entry as an empty list.
      if (choices.empty()) {
        changed.choices.erase(list.choices);
      } else {
        changed.choices[list.choices] = choices;
      }
      // The backup is made from the bytes the file holds now, so it has to come before
      // WriteSchoolSettings. A settings file that does not exist yet has nothing to keep.
      if (const auto earlier = records::ReadFileUnlessMissing(list.path)) {
        records::KeepBackup(list.path, *earlier, services_.now());
      }
      reports::WriteSchoolSettings(folder, changed);
    } else {
      if (list.kind == ListRow::Kind::Roster) {
        const records::Bytes classes = records::JoinPath(folder, records::RosterFolderName());
        if (!records::MakeFolder(classes)) throw records::FileCreateError(classes);
      }
      lists::ReplaceListFile(list.path, lines, services_.now());
    }
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
    return false;
  }
  problem_->setText(QStringLiteral("保存しました（前の版は backup に残しました）。"));
  editor_->document()->setModified(false);
  // FillFiles clears rows_, which list refers into, so list must not be used after this call.
  if (list.kind == ListRow::Kind::ClassList) FillFiles();  // the rosters of the classes as now listed
  return true;
}

// Moves the current row or line one place, by being -1 for up and 1 for down; at either end
// nothing happens.
void TListsForm::MoveLine(int by) {
  if (pages_->currentIndex() == 1) {
    const int row = roster_->currentRow(), other = row + by;
    if (row < 0 || other < 0 || other >= roster_->rowCount()) return;
    // takeItem hands the item over without deleting it, so both cells can be exchanged. The kept
    // line is stored in the number cell and moves along with its child.
    for (int column = 0; column < kRosterColumns; ++column) {
      QTableWidgetItem* item = roster_->takeItem(row, column);
      roster_->setItem(row, column, roster_->takeItem(other, column));
      roster_->setItem(other, column, item);
    }
    // The selection follows the moved row, so that pressing the button again moves the same child
    // further.
    roster_->setCurrentCell(other, roster_->currentColumn());
    rosterModified_ = true;
    return;
  }
  QTextCursor cursor = editor_->textCursor();
  const QTextBlock block = cursor.block();
  const QTextBlock other = by < 0 ? block.previous() : block.next();
  if (!other.isValid()) return;
  const QString line = block.text(), neighbour = other.text();
  // Groups the replacement into one step for undo.
  cursor.beginEditBlock();
  // Selects both lines from the start of the upper to the end of the lower and writes them in the
  // other order: with "a" above "b", moving "a" down replaces "a\nb" by "b\na". The break after
  // the pair is not touched, so this works on the last line too.
  QTextCursor first(by < 0 ? other : block);
  first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  first.insertText(by < 0 ? line + u'\n' + neighbour : neighbour + u'\n' + line);
  cursor.endEditBlock();
  QTextCursor moved(editor_->document()->findBlockByNumber(block.blockNumber() + by));
  editor_->setTextCursor(moved);
}

// Qt also sends Escape and the closing of the window here, so unsaved changes are asked about
// whichever way the teacher leaves; a cancel or a failed save keeps the dialog open.
void TListsForm::reject() {
  if (LeaveShownList()) QDialog::reject();
}

}  // namespace windows
