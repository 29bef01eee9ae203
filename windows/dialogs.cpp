#include "windows/dialogs.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include "records/errors.h"
#include "windows/displaytext.h"
#include "windows/linksform.h"

namespace windows {
namespace {

// Room the title bar takes besides the title: the window's icon and its
// buttons, as desktops draw them.
constexpr int kTitleBarAllowance = 120;

// A message box sizes itself to its text; a short text under a long title
// would leave the title cut to its first letter. The box grows to show the
// title whole.
void FitTitle(QMessageBox& box) {
  QFont titleFont = box.font();
  titleFont.setBold(true);
  const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarAllowance;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const records::Bytes& title,
               const records::Bytes& text) {
  QMessageBox box(icon, ToDisplay(title), ToDisplay(text), QMessageBox::NoButton, parent);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  FitTitle(box);
  box.exec();
}

}  // namespace

void QtDialogs::ShowMessage(QWidget* parent, const records::Bytes& text) {
  ShowOkBox(parent, QMessageBox::NoIcon, title_, text);
}

void QtDialogs::ShowError(QWidget* parent, const records::Bytes& errorText) {
  ShowOkBox(parent, QMessageBox::Critical, title_, records::ErrorBoxText(errorText));
}

Dialogs::Answer QtDialogs::AskSaveChanges(QWidget* parent) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), QStringLiteral("変更を保存しますか"),
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
  QPushButton* cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  FitTitle(box);
  box.exec();
  if (box.clickedButton() == yes) return Answer::Yes;
  if (box.clickedButton() == no) return Answer::No;
  return Answer::Cancel;
}

Dialogs::Answer QtDialogs::AskCloseUnsaved(QWidget* parent) {
  QMessageBox box(QMessageBox::Warning, ToDisplay(title_),
                  QStringLiteral("保存していない来室記録があります。保存せずに閉じますか？"),
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  FitTitle(box);
  box.exec();
  return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

Dialogs::DayAnswer QtDialogs::AskSaveDate(QWidget* parent, const records::Bytes& opened,
                                          const records::Bytes& today) {
  QMessageBox box(QMessageBox::Question, ToDisplay(title_),
                  QStringLiteral("この画面を開いたのは %1 で、日付が変わって今日は %2 です。\n"
                                 "記入した来室記録をどちらの日の記録として保存しますか？")
                      .arg(ToDisplay(opened), ToDisplay(today)),
                  QMessageBox::NoButton, parent);
  QPushButton* openedDay =
      box.addButton(QStringLiteral("%1 の記録(&O)").arg(ToDisplay(opened)), QMessageBox::AcceptRole);
  QPushButton* todayButton =
      box.addButton(QStringLiteral("%1 の記録(&T)").arg(ToDisplay(today)), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  box.setDefaultButton(openedDay);
  box.setEscapeButton(cancel);
  FitTitle(box);
  box.exec();
  if (box.clickedButton() == openedDay) return DayAnswer::Opened;
  if (box.clickedButton() == todayButton) return DayAnswer::Today;
  return DayAnswer::Cancel;
}

Dialogs::Answer Dialogs::AskSaveApart(QWidget*, const records::Bytes&, std::size_t, const records::Bytes&,
                                      std::size_t) {
  return Answer::Yes;
}

Dialogs::Answer QtDialogs::AskSaveApart(QWidget* parent, const records::Bytes& loadedDate, std::size_t loaded,
                                        const records::Bytes& date, std::size_t entered) {
  QMessageBox box(QMessageBox::Question, ToDisplay(title_),
                  QStringLiteral("この画面で記入した来室記録 %1 件を %2 の記録に保存します。\n"
                                 "%3 から読み込んだ来室記録 %4 件は %3 の記録に残します。")
                      .arg(entered)
                      .arg(ToDisplay(date), ToDisplay(loadedDate))
                      .arg(loaded),
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
  QPushButton* cancel = box.addButton(QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole);
  box.setDefaultButton(yes);
  box.setEscapeButton(cancel);
  FitTitle(box);
  box.exec();
  return box.clickedButton() == yes ? Answer::Yes : Answer::Cancel;
}

Dialogs::RecoveryAnswer Dialogs::AskRecoverVisits(QWidget*, const records::Lines&, std::size_t) {
  return RecoveryAnswer::Later;
}

namespace {

// The text of the offer of unsaved visits: the visits themselves, the first
// kShownVisits of them, and the deletions as a count.
QString RecoveryText(const records::Lines& added, std::size_t deleted) {
  constexpr std::size_t kShownVisits = 20;
  QString text = QStringLiteral("保存しないまま終わった画面の来室記録が残っています");
  if (!added.empty()) text += QStringLiteral("（%1 件）").arg(added.size());
  text += QStringLiteral("。\n");
  for (std::size_t i = 0; i < added.size() && i < kShownVisits; ++i) {
    text += QStringLiteral("\n") + ToDisplay(added[i]);
  }
  if (added.size() > kShownVisits) text += QStringLiteral("\n…ほか %1 件").arg(added.size() - kShownVisits);
  if (deleted > 0) text += QStringLiteral("\n\n読み込んだ来室記録の削除 %1 件も残っています。").arg(deleted);
  text += QStringLiteral("\n\nこの画面に取り込みますか？取り込んだ記録は「保存」で保存されます。");
  return text;
}

}  // namespace

Dialogs::RecoveryAnswer QtDialogs::AskRecoverVisits(QWidget* parent, const records::Lines& added,
                                                    std::size_t deleted) {
  QMessageBox box(QMessageBox::Question, ToDisplay(title_), RecoveryText(added, deleted),
                  QMessageBox::NoButton, parent);
  QPushButton* take = box.addButton(QStringLiteral("取り込む(&Y)"), QMessageBox::AcceptRole);
  QPushButton* later = box.addButton(QStringLiteral("今は取り込まない(&L)"), QMessageBox::RejectRole);
  QPushButton* discard = box.addButton(QStringLiteral("破棄する(&D)"), QMessageBox::DestructiveRole);
  box.setDefaultButton(take);
  box.setEscapeButton(later);
  FitTitle(box);
  box.exec();
  if (box.clickedButton() == take) return RecoveryAnswer::Take;
  if (box.clickedButton() == discard) return RecoveryAnswer::Discard;
  return RecoveryAnswer::Later;
}

bool QtDialogs::AskKeepMine(QWidget* parent, const records::Bytes& field, const records::Bytes& mine,
                            const records::Bytes& theirs) {
  QMessageBox box(QMessageBox::Question, ToDisplay(title_),
                  QStringLiteral("ほかの画面かパソコンでも、この記録の「%1」が書き換えられています。\n"
                                 "この画面の値: %2\nほかで保存された値: %3\nどちらを残しますか？")
                      .arg(ToDisplay(field), ToDisplay(mine), ToDisplay(theirs)),
                  QMessageBox::NoButton, parent);
  QPushButton* keepMine = box.addButton(QStringLiteral("この画面の値(&M)"), QMessageBox::AcceptRole);
  QPushButton* keepTheirs = box.addButton(QStringLiteral("ほかで保存された値(&O)"), QMessageBox::RejectRole);
  box.setDefaultButton(keepMine);
  box.setEscapeButton(keepTheirs);
  FitTitle(box);
  box.exec();
  return box.clickedButton() == keepMine;
}

Dialogs::CaseAnswer QtDialogs::AskStartCase(QWidget* parent, const records::Bytes& line) {
  QMessageBox box(
      QMessageBox::Question, ToDisplay(title_),
      QStringLiteral("医療機関を受診した来室です。災害共済給付の記録を作りますか？\n\n") + ToDisplay(line),
      QMessageBox::NoButton, parent);
  QPushButton* create = box.addButton(QStringLiteral("記録を作る(&Y)"), QMessageBox::AcceptRole);
  QPushButton* decline =
      box.addButton(QStringLiteral("給付の対象にしない(&N)"), QMessageBox::DestructiveRole);
  QPushButton* later = box.addButton(QStringLiteral("あとで(&L)"), QMessageBox::RejectRole);
  box.setDefaultButton(create);
  box.setEscapeButton(later);
  FitTitle(box);
  box.exec();
  if (box.clickedButton() == create) return CaseAnswer::Create;
  if (box.clickedButton() == decline) return CaseAnswer::Decline;
  return CaseAnswer::Later;
}

std::vector<bool> QtDialogs::AskConfirmLinks(QWidget* parent, int newYear, const records::Lines& offers) {
  TLinksForm form(newYear, offers, parent);
  if (form.exec() != QDialog::Accepted) return std::vector<bool>(offers.size(), false);
  return form.Checked();
}

}  // namespace windows
