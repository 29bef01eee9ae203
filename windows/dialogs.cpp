#include "windows/dialogs.h"

#include <QMessageBox>
#include <QPushButton>

#include "records/errors.h"
#include "windows/display.h"

namespace windows {
namespace {

void ShowOkBox(QWidget* parent, QMessageBox::Icon icon, const records::Bytes& title, const records::Bytes& text) {
  QMessageBox box(icon, ToDisplay(title), ToDisplay(text), QMessageBox::NoButton, parent);
  QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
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
  box.exec();
  return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

}  // namespace windows
