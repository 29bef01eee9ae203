/*
 * Puts messages and questions to the user in modal boxes and turns the button pressed into the
 * enum or bool that the caller expects. The message boxes go through AskBox, which takes an
 * ordered list of buttons and returns an index; each question maps that index to its answer, by a
 * table in the same order or by comparing it with 0. Closing a box counts as its escape button, so
 * the caller gets an answer then too. The question about links runs a form of its own instead. Two
 * functions of the base class answer without showing anything.
 */
#include "windows/dialogs.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>
#include <vector>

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
  // Measured in bold, so that a title bar that draws its text in bold is covered as well.
  titleFont.setBold(true);
  const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + kTitleBarAllowance;
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  // The width is set through the grid that QMessageBox lays itself out with; under any other
  // layout the box keeps its own size.
  if (!grid) return;
  // An empty item of no height in a new last row, spanning all columns, forces the least width
  // without moving the text or buttons. The layout takes ownership of it.
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// A button's place in the list, not its role, identifies it in AskBox's result, so two buttons may
// share a role.
struct BoxButton {
  QString text;
  QMessageBox::ButtonRole role;
};

// Shows a box with the buttons in their order, Enter pressing the default
// one and Esc (or the title bar's close) the escape one; the index of the
// button pressed.
std::size_t AskBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
                   const std::vector<BoxButton>& buttons, std::size_t defaultButton,
                   std::size_t escapeButton) {
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  // Pointers in the order of the list, to find the pressed button again; the box owns the buttons,
  // so they are valid only while it lives.
  std::vector<QPushButton*> made;
  for (const BoxButton& button : buttons) made.push_back(box.addButton(button.text, button.role));
  // Both indices must lie within the list, which therefore cannot be empty.
  box.setDefaultButton(made[defaultButton]);
  box.setEscapeButton(made[escapeButton]);
  FitTitle(box);
  box.exec();
  const auto pressed = std::find(made.begin(), made.end(), box.clickedButton());
  // When no button of the list was clicked, the answer is the escape one rather than an index past
  // the end.
  return pressed == made.end() ? escapeButton : static_cast<std::size_t>(pressed - made.begin());
}

void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const records::Bytes& title,
               const records::Bytes& text) {
  // The single button is both default and escape, so Enter and Esc alike dismiss the box.
  AskBox(parent, icon, ToDisplay(title), ToDisplay(text), {{QStringLiteral("OK"), QMessageBox::AcceptRole}},
         0, 0);
}

}  // namespace

void QtDialogs::ShowMessage(QWidget* parent, const records::Bytes& text) {
  ShowOkBox(parent, QMessageBox::NoIcon, title_, text);
}

void QtDialogs::ShowError(QWidget* parent, const records::Bytes& errorText) {
  ShowOkBox(parent, QMessageBox::Critical, title_, records::ErrorBoxText(errorText));
}

Dialogs::Answer QtDialogs::AskSaveChanges(QWidget* parent) {
  // Must keep the order of the buttons below: index 2, the escape button, has to stay Cancel.
  constexpr Answer kAnswers[] = {Answer::Yes, Answer::No, Answer::Cancel};
  return kAnswers[AskBox(parent, QMessageBox::Question, QStringLiteral("確認"),
                         QStringLiteral("変更を保存しますか"),
                         {{QStringLiteral("はい(&Y)"), QMessageBox::YesRole},
                          {QStringLiteral("いいえ(&N)"), QMessageBox::NoRole},
                          {QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole}},
                         0, 2)];
}

Dialogs::Answer QtDialogs::AskCloseUnsaved(QWidget* parent) {
  // The default and the escape button are both いいえ, so neither a stray Enter nor Esc closes the
  // window; losing the visits takes a press of はい.
  const std::size_t pressed =
      AskBox(parent, QMessageBox::Warning, ToDisplay(title_),
             QStringLiteral("保存していない来室記録があります。保存せずに閉じますか？"),
             {{QStringLiteral("はい(&Y)"), QMessageBox::YesRole},
              {QStringLiteral("いいえ(&N)"), QMessageBox::NoRole}},
             1, 1);
  return pressed == 0 ? Answer::Yes : Answer::No;
}

Dialogs::DayAnswer QtDialogs::AskSaveDate(QWidget* parent, const records::Bytes& opened,
                                          const records::Bytes& today) {
  // Both days' buttons have the same role, so only this order tells them apart. Enter takes the
  // day on which the window was opened, Esc cancels.
  constexpr DayAnswer kAnswers[] = {DayAnswer::Opened, DayAnswer::Today, DayAnswer::Cancel};
  return kAnswers[AskBox(parent, QMessageBox::Question, ToDisplay(title_),
                         QStringLiteral("この画面を開いたのは %1 で、日付が変わって今日は %2 です。\n"
                                        "記入した来室記録をどちらの日の記録として保存しますか？")
                             .arg(ToDisplay(opened), ToDisplay(today)),
                         {{QStringLiteral("%1 の記録(&O)").arg(ToDisplay(opened)), QMessageBox::AcceptRole},
                          {QStringLiteral("%1 の記録(&T)").arg(ToDisplay(today)), QMessageBox::AcceptRole},
                          {QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole}},
                         0, 2)];
}

Dialogs::Answer Dialogs::AskSaveApart(QWidget*, const records::Bytes&, std::size_t, const records::Bytes&,
                                      std::size_t) {
  // An implementation that does not override this saves without asking.
  return Answer::Yes;
}

Dialogs::Answer QtDialogs::AskSaveApart(QWidget* parent, const records::Bytes& loadedDate, std::size_t loaded,
                                        const records::Bytes& date, std::size_t entered) {
  // Each arg call fills the lowest numbers still left: entered takes %1, the two dates %2 and both
  // places of %3, and loaded %4. Reordering the calls would put the values in the wrong places.
  const std::size_t pressed =
      AskBox(parent, QMessageBox::Question, ToDisplay(title_),
             QStringLiteral("この画面で記入した来室記録 %1 件を %2 の記録に保存します。\n"
                            "%3 から読み込んだ来室記録 %4 件は %3 の記録に残します。")
                 .arg(entered)
                 .arg(ToDisplay(date), ToDisplay(loadedDate))
                 .arg(loaded),
             {{QStringLiteral("はい(&Y)"), QMessageBox::YesRole},
              {QStringLiteral("ｷｬﾝｾﾙ"), QMessageBox::RejectRole}},
             0, 1);
  // Refusing is reported as Cancel, not No.
  return pressed == 0 ? Answer::Yes : Answer::Cancel;
}

Dialogs::RecoveryAnswer Dialogs::AskRecoverVisits(QWidget*, const records::Lines&, std::size_t) {
  // Without an override nothing is taken in and nothing is discarded.
  return RecoveryAnswer::Later;
}

namespace {

// The text of the offer of unsaved visits: the visits themselves, the first
// kShownVisits of them, and the deletions as a count.
QString RecoveryText(const records::Lines& added, std::size_t deleted) {
  // With 23 visits the heading says 23, twenty are listed and the last line counts the other 3.
  // With deletions alone, the heading has no count and the list is empty.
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
  // Esc and the title bar's close give Later, so unsaved visits are discarded only when that
  // button itself is pressed.
  constexpr RecoveryAnswer kAnswers[] = {RecoveryAnswer::Take, RecoveryAnswer::Later,
                                         RecoveryAnswer::Discard};
  return kAnswers[AskBox(parent, QMessageBox::Question, ToDisplay(title_), RecoveryText(added, deleted),
                         {{QStringLiteral("取り込む(&Y)"), QMessageBox::AcceptRole},
                          {QStringLiteral("今は取り込まない(&L)"), QMessageBox::RejectRole},
                          {QStringLiteral("破棄する(&D)"), QMessageBox::DestructiveRole}},
                         0, 1)];
}

bool QtDialogs::AskKeepMine(QWidget* parent, const records::Bytes& field, const records::Bytes& mine,
                            const records::Bytes& theirs) {
  // The three texts go in through one arg call, so a value that itself contains "%3" is shown as
  // it is and not filled in. True means that this window's value is kept; Esc counts as choosing
  // the value saved elsewhere.
  return AskBox(parent, QMessageBox::Question, ToDisplay(title_),
                QStringLiteral("ほかの画面かパソコンでも、この記録の「%1」が書き換えられています。\n"
                               "この画面の値: %2\nほかで保存された値: %3\nどちらを残しますか？")
                    .arg(ToDisplay(field), ToDisplay(mine), ToDisplay(theirs)),
                {{QStringLiteral("この画面の値(&M)"), QMessageBox::AcceptRole},
                 {QStringLiteral("ほかで保存された値(&O)"), QMessageBox::RejectRole}},
                0, 1) == 0;
}

Dialogs::CaseAnswer QtDialogs::AskStartCase(QWidget* parent, const records::Bytes& line) {
  constexpr CaseAnswer kAnswers[] = {CaseAnswer::Create, CaseAnswer::Decline, CaseAnswer::Later};
  // The visit's line is appended after the fixed text, not put in through arg, so percent signs in
  // it stay as they are. Esc means Later, so declining the benefit takes a press of its button.
  return kAnswers[AskBox(
      parent, QMessageBox::Question, ToDisplay(title_),
      QStringLiteral("医療機関を受診した来室です。災害共済給付の記録を作りますか？\n\n") + ToDisplay(line),
      {{QStringLiteral("記録を作る(&Y)"), QMessageBox::AcceptRole},
       {QStringLiteral("給付の対象にしない(&N)"), QMessageBox::DestructiveRole},
       {QStringLiteral("あとで(&L)"), QMessageBox::RejectRole}},
      0, 2)];
}

std::vector<bool> QtDialogs::AskConfirmLinks(QWidget* parent, int newYear, const records::Lines& offers) {
  TLinksForm form(newYear, offers, parent);
  // A form left without accepting confirms nothing, yet the result still has one entry for each
  // offer, so the caller can match them by index.
  if (form.exec() != QDialog::Accepted) return std::vector<bool>(offers.size(), false);
  return form.Checked();
}

}  // namespace windows
