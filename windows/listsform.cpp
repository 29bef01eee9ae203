#include "windows/listsform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "lists/rosterimport.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/logguard.h"
#include "records/reflists.h"
#include "windows/display.h"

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
  right->addWidget(editor_);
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
  connect(files_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row == shown_ || row < 0) return;
    if (!ShowList(row)) {
      const QSignalBlocker blocker(files_);
      files_->setCurrentRow(shown_);
    }
  });
  resize(820, 600);  // within a 1366x768 screen
  FillFiles();
  files_->setCurrentRow(0);
}

// The lists of the folder: the class list, the complaint lists, the roster
// of each class the class list names, then the school's own choices.
void TListsForm::FillFiles() {
  const QSignalBlocker blocker(files_);
  const QString current = shown_ >= 0 && shown_ < files_->count() ? files_->item(shown_)->text() : QString();
  files_->clear();
  rows_.clear();
  const records::Bytes folder = records::WorkingFolder();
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
  records::Lines classes;
  try {
    if (records::EntryExists(folder, records::ClassListName())) classes = records::LoadClassList(folder);
  } catch (const records::PlatformError&) {
  }
  for (const records::Bytes& name : classes) {
    if (name.empty() || name.find_first_of("/\\") != records::Bytes::npos) continue;
    add(QStringLiteral("名簿 %1").arg(ToDisplay(name)),
        {ListRow::Kind::Roster,
         records::JoinPath(records::JoinPath(folder, records::RosterFolderName()), name + ".CSV"),
         records::vkInternal, name});
  }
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

bool TListsForm::LeaveShownList() {
  if (shown_ < 0 || !editor_->document()->isModified()) return true;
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

bool TListsForm::ShowList(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (!LeaveShownList()) return false;
  problem_->clear();
  QString text;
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
        if (records::ReadFileUnlessMissing(list.path)) lines = records::LoadRoster(folder, list.className);
        break;
      case ListRow::Kind::SchoolChoices: {
        const reports::SettingsReading settings = reports::ReadSchoolSettings(folder);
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
  }
  shown_ = row;
  title_->setText((rows_[row].kind == ListRow::Kind::SchoolChoices
                       ? QStringLiteral("%1（hokenshitsu.ini）― 決まった選択肢のあとに出す、学校の選択肢。")
                             .arg(QString::fromUtf8(reports::ChoiceListTitle(rows_[row].choices)))
                       : ToDisplay(rows_[row].path) + QStringLiteral(" ―")) +
                  QStringLiteral(" 1行にひとつ。保存すると、次に入力画面を開くときから使われます。"));
  editor_->setPlainText(text);
  editor_->document()->setModified(false);
  return true;
}

bool TListsForm::Save() {
  if (shown_ < 0) return false;
  records::Lines lines;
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
      if (choices.empty()) {
        changed.choices.erase(list.choices);
      } else {
        changed.choices[list.choices] = choices;
      }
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
  if (list.kind == ListRow::Kind::ClassList) FillFiles();  // the rosters of the classes as now listed
  return true;
}

void TListsForm::MoveLine(int by) {
  QTextCursor cursor = editor_->textCursor();
  const QTextBlock block = cursor.block();
  const QTextBlock other = by < 0 ? block.previous() : block.next();
  if (!other.isValid()) return;
  const QString line = block.text(), neighbour = other.text();
  cursor.beginEditBlock();
  QTextCursor first(by < 0 ? other : block);
  first.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
  first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  first.insertText(by < 0 ? line + u'\n' + neighbour : neighbour + u'\n' + line);
  cursor.endEditBlock();
  QTextCursor moved(editor_->document()->findBlockByNumber(block.blockNumber() + by));
  editor_->setTextCursor(moved);
}

void TListsForm::reject() {
  if (LeaveShownList()) QDialog::reject();
}

}  // namespace windows
