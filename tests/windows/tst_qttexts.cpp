// Qt's own texts in Japanese, whatever the system's language: a file dialog
// that Qt draws itself, the print dialog and the context menu of a text box;
// the program's own boxes keep their texts exactly.

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "records/codepage.h"
#include "windows/dialogs.h"
#include "windows/qttexts.h"

namespace {

// A text of Qt's in Japanese: what is left without its access key "(&U)",
// its "&" and its shortcut after a tab holds no Latin letter.
bool IsJapanese(QString text) {
  text = text.section(QLatin1Char('\t'), 0, 0);
  text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  text.remove(QLatin1Char('&'));
  text = text.trimmed();
  return !text.isEmpty() && !text.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

QStringList NotJapanese(const QStringList& texts) {
  QStringList english;
  for (const QString& text : texts) {
    if (!IsJapanese(text)) english << text;
  }
  return english;
}

// The texts of the buttons of the message box that show() puts up, sorted
// (their order is the platform's).
QStringList ButtonsOfBox(const std::function<void()>& show) {
  QStringList texts;
  QTimer::singleShot(20, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    for (QAbstractButton* button : box->buttons()) texts << button->text();
    box->reject();
  });
  show();
  texts.sort();
  return texts;
}

QStringList Sorted(QStringList texts) {
  texts.sort();
  return texts;
}

}  // namespace

class QtTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // As on a PC set to English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(windows::InstallJapaneseQtTexts());
  }

  void textBoxContextMenu() {
    QLineEdit edit(QStringLiteral("1-1"));
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) {
      if (!action->isSeparator()) texts << action->text();
    }
    QCOMPARE(texts.size(), 7);  // Undo, Redo, Cut, Copy, Paste, Delete, Select All
    QCOMPARE(NotJapanese(texts), QStringList());
  }

  void fileDialog() {
    QFileDialog dialog(nullptr, QStringLiteral("PDF に書き出す"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QStringList texts;
    for (const char* label : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
      auto* shown = dialog.findChild<QLabel*>(QLatin1String(label));
      QVERIFY2(shown, label);
      texts << shown->text();
    }
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QVERIFY(buttons);
    for (QAbstractButton* button : buttons->buttons()) texts << button->text();
    QCOMPARE(texts.size(), 5);  // three labels, Save and Cancel
    QCOMPARE(NotJapanese(texts), QStringList());
  }

#ifndef _WIN32
  // Windows prints through its own dialog, in the language of Windows.
  void printDialog() {
    QPrinter printer;
    QPrintDialog dialog(&printer);
    dialog.show();
    QStringList texts{dialog.windowTitle(),
                      dialog.findChild<QGroupBox*>(QStringLiteral("printerGroup"))->title()};
    for (QAbstractButton* button : dialog.findChild<QDialogButtonBox*>()->buttons()) texts << button->text();
    QCOMPARE(texts.size(), 5);  // the title, the printer's group, Print, Cancel and Options
    QCOMPARE(NotJapanese(texts), QStringList());
  }
#endif

  // The buttons of the program's boxes are its own, not Qt's translations.
  void programBoxesKeepTheirTexts() {
    windows::QtDialogs dialogs(records::Sjis("Hokenshitsu"));
    QCOMPARE(ButtonsOfBox([&] { dialogs.ShowMessage(nullptr, records::Sjis("保存しました！")); }),
             QStringList{"OK"});
    QCOMPARE(ButtonsOfBox([&] { dialogs.ShowError(nullptr, "x"); }), QStringList{"OK"});
    QCOMPARE(ButtonsOfBox([&] { dialogs.AskSaveChanges(nullptr); }),
             Sorted({"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"}));
    QCOMPARE(ButtonsOfBox([&] { dialogs.AskCloseUnsaved(nullptr); }), Sorted({"はい(&Y)", "いいえ(&N)"}));
  }
};

QTEST_MAIN(QtTextsTest)
#include "tst_qttexts.moc"
