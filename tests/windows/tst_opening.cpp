// Opening an entry window from the main window's buttons: the reference lists
// and the day's log in the new window, the "no visits yet" message before it,
// the date box, errors that open nothing, and what reaches the disk.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <set>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "records/errors.h"
#include "records/files.h"
#include "records/recovery.h"
#include "records/visit.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "tests/windows/openwindows.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/StatsForm.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/datetimepicker.h"
#include "windows/historyform.h"

using namespace entrytest;
using records::TVisitKind;
using records::vkInternal;
using records::vkSurgical;
using windows::EntryForm;
using Answer = windows::Dialogs::Answer;

namespace {

// What differs between the kinds, as the user meets it.
struct KindFacts {
  const char* button;
  const char* complaintList;
  const char* ending;
  const char* nothingLogged;
};

KindFacts Facts(TVisitKind kind) {
  if (kind == vkInternal)
    return {"BitBtn1", "内科ITEM.CSV", "H.CSV", "内科的保健室来室記録データがありません"};
  return {"BitBtn3", "外科ITEM.CSV", "G.CSV", "外科的保健室来室記録データがありません"};
}

// The day log of the kind for 9 April 2010, the date of the fixed clock.
std::string LogName(TVisitKind kind, const char* stem = "2010-04-09") {
  return std::string(stem) + Facts(kind).ending;
}

// The window that the kind's reference designates.
EntryForm* Newest(TVisitKind kind) {
  if (kind == vkInternal) return windows::Form1.data();
  return windows::Form2.data();
}

bool AnyEntryWindowVisible() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (qobject_cast<EntryForm*>(window) && window->isVisible()) return true;
  }
  return false;
}

// How an opening went, as far as the test could see.
struct Outcome {
  bool shown = false;     // an entry window of the kind came up
  bool modal = false;     // ... as the application's modal window
  bool timedOut = false;  // something was still open at the time limit
};

constexpr int kTimeLimitMs = 15000;

QPushButton* Button(QWidget* window, const char* name) {
  auto* button = window->findChild<QPushButton*>(name);
  if (!button) qFatal("no button %s", name);
  return button;
}

// A click on the control as the window system delivers it: to its window,
// which a modal window elsewhere blocks.
void ClickOnScreen(QWidget* control) {
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    control->mapTo(window, control->rect().center()));
}

// Closes whatever boxes and entry windows are still up.
void CloseEverythingOpen() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if ((qobject_cast<EntryForm*>(window) || qobject_cast<QMessageBox*>(window)) && window->isVisible()) {
      window->close();
    }
  }
}

// Presses the kind's button in the main window as a user does. Once the new
// entry window shows, `inWindow` runs on it, and a window still open after
// that is closed with 終了. Real boxes that come up go to `onBox`, which must
// answer them. Returns when the opening sequence has returned; past the time
// limit whatever is open is closed.
Outcome Press(QWidget& main, TVisitKind kind, const std::function<void(EntryForm*)>& inWindow,
              const std::function<void(QMessageBox*)>& onBox) {
  Outcome outcome;
  bool busy = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The test's own steps spin the event loop; no tick may start inside one.
    if (busy) return;
    busy = true;
    const auto done = qScopeGuard([&] { busy = false; });
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      if (onBox && box->isVisible()) onBox(box);
      return;
    }
    QPointer<EntryForm> form = Newest(kind);
    if (outcome.shown || !form || !form->isVisible()) return;
    outcome.shown = true;
    outcome.modal = QApplication::activeModalWidget() == form;
    if (inWindow) inWindow(form);
    if (form && form->isVisible()) QTest::mouseClick(Button(form, "BitBtn3"), Qt::LeftButton);
  });
  // A timer of its own: Qt never runs a timer's handler again while an
  // earlier run of it is still spinning the event loop.
  QTimer limit;
  limit.setInterval(kTimeLimitMs);
  QObject::connect(&limit, &QTimer::timeout, [&] {
    outcome.timedOut = true;
    CloseEverythingOpen();
    limit.setInterval(200);
  });
  poll.start();
  limit.start();
  ClickOnScreen(Button(&main, Facts(kind).button));
  return outcome;
}

// The main window on the fixed clock, in a working folder with a class list,
// one roster and both complaint lists. Its boxes are answered by the test, or
// are the real ones.
class Scene {
 public:
  explicit Scene(bool realBoxes = false)
      : services{realBoxes ? static_cast<windows::Dialogs&>(realDialogs) : fakeDialogs, FixedNow,
                 records::JapaneseDesktopSettings()} {
    folder.Write("Class.TXT", "1-1\r\n1-2\r\n");
    folder.Write("class/1-1.CSV", Sjis("1,山田花子,f\r\n2,鈴木一郎,m\r\n"));
    folder.Write("内科ITEM.CSV", Sjis("頭痛\r\n腹痛\r\n"));
    folder.Write("外科ITEM.CSV", Sjis("擦り傷\r\n打撲\r\n"));
    main.show();
    QApplication::setActiveWindow(&main);
    if (!QTest::qWaitForWindowActive(&main)) qWarning("the main window did not become active");
  }

  Outcome Press(TVisitKind kind, const std::function<void(EntryForm*)>& inWindow = {},
                const std::function<void(QMessageBox*)>& onBox = {}) {
    return ::Press(main, kind, inWindow, onBox);
  }

  // Saves the window's list: 保存, then Yes.
  void Save(EntryForm* form) {
    dialogs().answers = {Answer::Yes};
    QTest::mouseClick(Button(form, "BitBtn1"), Qt::LeftButton);
  }

  void SetPickerDate(const QDate& date) { main.findChild<windows::TDateTimePicker*>()->setDate(date); }

  // The full path of a file of the working folder, its name in CP932.
  std::string PathOf(const std::string& name) const {
    return records::JoinPath(records::WorkingFolder(), name);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(folder.path() / name); }

  FakeDialogs& dialogs() { return fakeDialogs; }

  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  FakeDialogs fakeDialogs;
  windows::QtDialogs realDialogs{Sjis("Hokenshitsu")};
  windows::Services services;
  windows::TForm_top main{services};
};

QListView* List(EntryForm* form) { return form->findChild<QListView*>("ListBox1"); }
QComboBox* Box(EntryForm* form, const char* name) { return form->findChild<QComboBox*>(name); }

QStringList Choices(QComboBox* box) {
  QStringList choices;
  for (int i = 0; i < box->count(); ++i) choices << box->itemText(i);
  return choices;
}

// Everything an opened window showed of what the opening sequence put in it.
struct Seen {
  records::Lines lines;
  QStringList texts;  // the lines as the list draws them
  QString dateBox;
  QStringList classes;
  QStringList complaints;
  bool boxesEmpty = true;
  int widest = 0;     // the width of its widest line
  int extent = 0;     // the width of its rows, its horizontal extent
  int scrollsTo = 0;  // how far it scrolls sideways, from its left edge
};

Seen Look(EntryForm* form) {
  Seen seen;
  QListView* list = List(form);
  seen.lines = ShownLines(list);
  const QFontMetrics metrics(list->font());
  for (int row = 0; row < list->model()->rowCount(); ++row) {
    const QModelIndex index = list->model()->index(row, 0);
    seen.texts << index.data().toString();
    seen.widest = std::max(seen.widest, metrics.horizontalAdvance(index.data().toString()));
    seen.extent = std::max(seen.extent, index.data(Qt::SizeHintRole).toSize().width());
  }
  list->doItemsLayout();  // what the list would do in a later event, done now
  seen.scrollsTo = list->horizontalScrollBar()->maximum() + list->viewport()->width();
  seen.dateBox = form->findChild<QLineEdit*>("Edit1")->text();
  seen.classes = Choices(Box(form, "ComboBox1"));
  seen.complaints = Choices(Box(form, "ComboBox3"));
  for (QComboBox* box : form->findChildren<QComboBox*>()) {
    if (!box->currentText().isEmpty()) seen.boxesEmpty = false;
  }
  return seen;
}

const char* const kDateBox = "設定日:2010/04/09";

void AddKindRows() {
  QTest::addColumn<TVisitKind>("kind");
  QTest::newRow("内科") << vkInternal;
  QTest::newRow("外科") << vkSurgical;
}

}  // namespace

Q_DECLARE_METATYPE(TVisitKind)
Q_DECLARE_METATYPE(records::Lines)

class OpeningTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    records::InternalEntryState() = {};
    records::SurgicalEntryState() = {};
  }

  void opensWithTheDaysLog_data();
  void opensWithTheDaysLog();
  void realMessageComesBeforeTheWindow_data();
  void realMessageComesBeforeTheWindow();
  void mainWindowTakesNoInputMeanwhile();
  void secondOpeningShowsWhatWasSaved_data();
  void secondOpeningShowsWhatWasSaved();
  void pickerDateIsReadAtEachOpening_data();
  void pickerDateIsReadAtEachOpening();
  void unreadableListOpensNothing_data();
  void unreadableListOpensNothing();
  void folderNamedLikeTheDayLog_data();
  void folderNamedLikeTheDayLog();
  void damagedLineIsShownWhole();
  void logInUtf16OpensNothing();
  void editedListsTakeEffectAtTheNextOpening_data();
  void editedListsTakeEffectAtTheNextOpening();
  void bothKindsOnOneDateWriteTwoLogs();
  void aSaveShowsAtOnceInTheOpenReports();
  void unsavedVisitsOfAnEndedWindowAreOffered_data();
  void unsavedVisitsOfAnEndedWindowAreOffered();
  void theRealOfferTakesThemInWithEnter();
  void eachEntryIsKeptUntilSavedOrDiscarded();
  void theSessionsEndAsksToSaveOrKeepsTheFile_data();
  void theSessionsEndAsksToSaveOrKeepsTheFile();
  void theSchoolsOwnChoicesComeAfterTheFixedOnes();
};

void OpeningTest::opensWithTheDaysLog_data() {
  QTest::addColumn<TVisitKind>("kind");
  QTest::addColumn<bool>("logPresent");
  QTest::addColumn<QByteArray>("log");
  QTest::addColumn<records::Lines>("shown");
  QTest::addColumn<bool>("nothingLogged");  // the kind's message comes first

  // A wide line: the list must scroll sideways to its end.
  const records::Bytes wide = Sjis("09:05, :,1-1,2,鈴木一郎,m,発熱,") + records::Bytes(400, 'x');
  const QByteArray unordered =
      QByteArray::fromStdString(records::QuoteLine(Sjis("10:20, :,1-2,3,佐藤健,m,腹痛")) + "\r\n" +
                                records::QuoteLine(Sjis("08:40, 09:10,1-1,1,山田花子,f,頭痛")) + "\r\n" +
                                records::QuoteLine(wide) + "\r\n");
  const records::Lines sorted{Sjis("08:40, 09:10,1-1,1,山田花子,f,頭痛"), wide,
                              Sjis("10:20, :,1-2,3,佐藤健,m,腹痛")};
  // Bad input that another program may leave: a line of 1 MB, and bytes that
  // are not code page 932 (shown as replacement characters, kept as bytes).
  const records::Bytes megabyte = Sjis("09:05, :,1-1,2,鈴木一郎,m,") + records::Bytes(1 << 20, 'x');
  const records::Bytes binary = "\x01\x7F\x80\xA0\xFD\xFF\x81";

  for (const TVisitKind kind : {vkInternal, vkSurgical}) {
    const char* name = kind == vkInternal ? "内科" : "外科";
    QTest::addRow("%s, no log", name) << kind << false << QByteArray() << records::Lines{} << true;
    QTest::addRow("%s, a log of zero bytes", name)
        << kind << true << QByteArray() << records::Lines{} << true;
    QTest::addRow("%s, a log of line ends only", name)
        << kind << true << QByteArray("\r\n\r\n") << records::Lines{"", ""} << false;
    QTest::addRow("%s, visits out of order", name) << kind << true << unordered << sorted << false;
    QTest::addRow("%s, a line of 1 MB", name)
        << kind << true << QByteArray::fromStdString(records::QuoteLine(megabyte) + "\r\n")
        << records::Lines{megabyte} << false;
    QTest::addRow("%s, bytes that are not code page 932", name)
        << kind << true << QByteArray::fromStdString(binary) << records::Lines{binary} << false;
  }
}

void OpeningTest::opensWithTheDaysLog() {
  QFETCH(TVisitKind, kind);
  QFETCH(bool, logPresent);
  QFETCH(QByteArray, log);
  QFETCH(records::Lines, shown);
  QFETCH(bool, nothingLogged);
  Scene scene;
  const std::string name = LogName(kind);
  if (logPresent) scene.folder.Write(name, log.toStdString());

  bool windowWhileMessage = true;
  scene.dialogs().whileMessageShown = [&] { windowWhileMessage = AnyEntryWindowVisible(); };
  Seen seen;
  bool rightClass = false;
  const Outcome outcome = scene.Press(kind, [&](EntryForm* form) {
    seen = Look(form);
    rightClass = kind == vkInternal ? qobject_cast<windows::TForm1*>(form) != nullptr
                                    : qobject_cast<windows::TForm2*>(form) != nullptr;
  });

  if (nothingLogged) {
    QCOMPARE(scene.dialogs().messages, std::vector<records::Bytes>{Sjis(Facts(kind).nothingLogged)});
    QVERIFY2(!windowWhileMessage, "the entry window showed before the message was answered");
  } else {
    QVERIFY(scene.dialogs().messages.empty());
  }
  QVERIFY(outcome.shown && !outcome.timedOut);
  QVERIFY(outcome.modal);
  QVERIFY(rightClass);
  QCOMPARE(seen.lines, shown);
  for (const QString& text : seen.texts) QVERIFY2(!text.contains(QLatin1Char('"')), qPrintable(text));
  QCOMPARE(seen.dateBox, QString::fromUtf8(kDateBox));
  QCOMPARE(seen.classes, (QStringList{"1-1", "1-2"}));
  const QStringList complaints =
      kind == vkInternal ? QStringList{"頭痛", "腹痛"} : QStringList{"擦り傷", "打撲"};
  QCOMPARE(seen.complaints, complaints);
  QVERIFY2(seen.boxesEmpty, "filling the choices wrote into a box");
  QVERIFY2(seen.extent >= seen.widest && seen.scrollsTo >= seen.widest,
           qPrintable(QStringLiteral("widest line %1, extent %2, scrolls to %3")
                          .arg(seen.widest)
                          .arg(seen.extent)
                          .arg(seen.scrollsTo)));
  QVERIFY(scene.dialogs().errors.empty());

  // Filling the window stored nothing, and closing it touched no file.
  QCOMPARE(records::InternalEntryState(), records::TInternalEntryState{});
  QCOMPARE(records::SurgicalEntryState(), records::TSurgicalEntryState{});
  QCOMPARE(scene.Exists(name), logPresent);
  if (logPresent) QCOMPARE(scene.folder.Read(name), log.toStdString());
  QVERIFY(Newest(kind) == nullptr);  // disposed of
  QVERIFY(scene.main.isVisible());
}

void OpeningTest::realMessageComesBeforeTheWindow_data() { AddKindRows(); }

// The real message box, answered with Enter as a user does.
void OpeningTest::realMessageComesBeforeTheWindow() {
  QFETCH(TVisitKind, kind);
  Scene scene(true);
  QStringList boxes;
  bool windowWhileMessage = true;
  QString dateBox;
  const Outcome outcome = scene.Press(
      kind, [&](EntryForm* form) { dateBox = form->findChild<QLineEdit*>("Edit1")->text(); },
      [&](QMessageBox* box) {
        boxes << box->windowTitle() + QLatin1Char('|') + box->text();
        windowWhileMessage = AnyEntryWindowVisible();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
      });

  QVERIFY(!outcome.timedOut);
  QCOMPARE(boxes, QStringList{QStringLiteral("Hokenshitsu|") + QString::fromUtf8(Facts(kind).nothingLogged)});
  QVERIFY2(!windowWhileMessage, "the entry window showed before the message was answered");
  QVERIFY(outcome.shown && outcome.modal);
  QCOMPARE(dateBox, QString::fromUtf8(kDateBox));
}

// While the entry window is open, a click on the main window's buttons
// reaches nothing, and the main window's clock goes on.
void OpeningTest::mainWindowTakesNoInputMeanwhile() {
  Scene scene;
  bool otherOpened = false;
  QString clock;
  const Outcome outcome = scene.Press(vkInternal, [&](EntryForm*) {
    ClickOnScreen(Button(&scene.main, "BitBtn3"));
    QCoreApplication::processEvents();  // whatever the click left queued
    otherOpened = Newest(vkSurgical) != nullptr || scene.dialogs().messages.size() > 1;
    auto* label = scene.main.findChild<QLabel*>("Label2");
    QTRY_COMPARE_WITH_TIMEOUT(label->text(), QStringLiteral("2010/04/09 9:05:07"), 3000);
    clock = label->text();
  });
  QVERIFY(outcome.shown && !outcome.timedOut);
  QVERIFY(!otherOpened);
  QCOMPARE(clock, QStringLiteral("2010/04/09 9:05:07"));
  QCOMPARE(scene.dialogs().messages.size(), 1u);  // the internal-medicine message only

  // Once it has closed, the same click opens the surgical window.
  QVERIFY(scene.Press(vkSurgical).shown);
}

void OpeningTest::secondOpeningShowsWhatWasSaved_data() { AddKindRows(); }

void OpeningTest::secondOpeningShowsWhatWasSaved() {
  QFETCH(TVisitKind, kind);
  Scene scene;
  const std::string name = LogName(kind);

  // The first window: one visit chosen from the lists, entered and saved.
  records::Lines entered;
  QVERIFY(scene
              .Press(kind,
                     [&](EntryForm* form) {
                       ChooseFromList(Box(form, "ComboBox1"), 0);  // 1-1
                       ChooseFromList(Box(form, "ComboBox2"), 1);  // 鈴木一郎
                       ChooseFromList(Box(form, "ComboBox3"), 1);  // 腹痛 or 打撲
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                       entered = form->Visits().All();
                       scene.Save(form);
                     })
              .shown);
  QCOMPARE(entered.size(), 1u);
  QCOMPARE(scene.folder.Read(name), StoredLog(entered));
  QCOMPARE(scene.dialogs().messages,
           (std::vector<records::Bytes>{Sjis(Facts(kind).nothingLogged), Sjis("保存しました！")}));

  // The second shows it; a line entered there but not saved, dropped with
  // はい to the question on closing...
  scene.dialogs().messages.clear();
  scene.dialogs().closeAnswers = {Answer::Yes};
  records::Lines second;
  QVERIFY(scene
              .Press(kind,
                     [&](EntryForm* form) {
                       second = ShownLines(List(form));
                       TypeStudent(form);
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                     })
              .shown);
  QCOMPARE(second, entered);
  QVERIFY(scene.dialogs().messages.empty());
  QCOMPARE(scene.dialogs().closeQuestions, 1);

  // ...is gone at the third.
  records::Lines third;
  QVERIFY(scene.Press(kind, [&](EntryForm* form) { third = ShownLines(List(form)); }).shown);
  QCOMPARE(third, entered);
  QCOMPARE(scene.folder.Read(name), StoredLog(entered));
}

void OpeningTest::pickerDateIsReadAtEachOpening_data() { AddKindRows(); }

void OpeningTest::pickerDateIsReadAtEachOpening() {
  QFETCH(TVisitKind, kind);
  Scene scene;
  scene.folder.Write(LogName(kind, "2010-04-09"), StoredLog({"09:00,ninth"}));
  scene.folder.Write(LogName(kind, "2010-04-10"), StoredLog({"10:00,tenth"}));

  Seen ninth;
  QVERIFY(scene.Press(kind, [&](EntryForm* form) { ninth = Look(form); }).shown);
  QCOMPARE(ninth.lines, records::Lines{"09:00,ninth"});
  QCOMPARE(ninth.dateBox, QString::fromUtf8(kDateBox));

  scene.SetPickerDate(QDate(2010, 4, 10));
  Seen tenth;
  QVERIFY(scene
              .Press(kind,
                     [&](EntryForm* form) {
                       tenth = Look(form);
                       scene.Save(form);
                     })
              .shown);
  QCOMPARE(tenth.lines, records::Lines{"10:00,tenth"});
  QCOMPARE(tenth.dateBox, QStringLiteral("設定日:2010/04/10"));
  // The window saves to the date it was opened for.
  QCOMPARE(scene.folder.Read(LogName(kind, "2010-04-10")), StoredLog({"10:00,tenth"}));
  QCOMPARE(scene.folder.Read(LogName(kind, "2010-04-09")), StoredLog({"09:00,ninth"}));

  // A date with no log brings the message.
  scene.SetPickerDate(QDate(2011, 1, 31));
  Seen none;
  QVERIFY(scene.Press(kind, [&](EntryForm* form) { none = Look(form); }).shown);
  QVERIFY(none.lines.empty());
  QCOMPARE(none.dateBox, QStringLiteral("設定日:2011/01/31"));
  QCOMPARE(scene.dialogs().messages.back(), Sjis(Facts(kind).nothingLogged));
}

void OpeningTest::unreadableListOpensNothing_data() {
  QTest::addColumn<TVisitKind>("kind");
  QTest::addColumn<QString>("missing");
  for (const TVisitKind kind : {vkInternal, vkSurgical}) {
    const char* name = kind == vkInternal ? "内科" : "外科";
    QTest::addRow("%s, no Class.TXT", name) << kind << QStringLiteral("Class.TXT");
    QTest::addRow("%s, no complaint list", name) << kind << QString::fromUtf8(Facts(kind).complaintList);
  }
}

// The file is reported with its full path and no window opens; once the file
// is back, the next press opens the window.
void OpeningTest::unreadableListOpensNothing() {
  QFETCH(TVisitKind, kind);
  QFETCH(QString, missing);
  Scene scene;
  const std::string file = missing.toStdString();
  const std::string content = scene.folder.Read(file);
  std::filesystem::remove(scene.folder.path() /
                          std::filesystem::path(std::u8string(file.begin(), file.end())));

  const Outcome outcome = scene.Press(kind);
  QVERIFY(!outcome.shown && !outcome.timedOut);
  QVERIFY(!AnyEntryWindowVisible());
  const records::Bytes path = scene.PathOf(Sjis(file.c_str()));
  QCOMPARE(scene.dialogs().errors, std::vector<records::Bytes>{records::FileOpenError(path).text()});
  QVERIFY(scene.dialogs().messages.empty());  // the sequence stopped before the day log
  QVERIFY(scene.main.isVisible() && scene.main.isEnabled());

  scene.folder.Write(file, content);
  scene.dialogs().errors.clear();
  Seen seen;
  QVERIFY(scene.Press(kind, [&](EntryForm* form) { seen = Look(form); }).shown);
  QVERIFY(scene.dialogs().errors.empty());
  QCOMPARE(seen.classes, (QStringList{"1-1", "1-2"}));
  QCOMPARE(seen.dateBox, QString::fromUtf8(kDateBox));
}

void OpeningTest::folderNamedLikeTheDayLog_data() { AddKindRows(); }

void OpeningTest::folderNamedLikeTheDayLog() {
  QFETCH(TVisitKind, kind);
  Scene scene;
  const std::string name = LogName(kind);
  std::filesystem::create_directory(scene.folder.path() / name);

  const Outcome outcome = scene.Press(kind);
  QVERIFY(!outcome.shown && !outcome.timedOut);
  QCOMPARE(scene.dialogs().errors,
           std::vector<records::Bytes>{records::FileOpenError(scene.PathOf(name)).text()});
  QVERIFY(scene.dialogs().messages.empty());
  QVERIFY(std::filesystem::is_directory(scene.folder.path() / name));
}

// A line that a zero byte damaged is a row of its own, the byte shown as ␀,
// and the lines after it are there too.
void OpeningTest::damagedLineIsShownWhole() {
  Scene scene;
  using namespace std::string_literals;
  scene.folder.Write(LogName(vkInternal),
                     "\"08:40\",\"1-1\"\r\n\"09:05\",\"1-2\",\"\0\"\r\n\"10:20\",\"2-1\"\r\n"s);
  Seen seen;
  QVERIFY(scene.Press(vkInternal, [&](EntryForm* form) { seen = Look(form); }).shown);
  QCOMPARE(seen.lines, (records::Lines{"08:40,1-1", "\"09:05\",\"1-2\",\"\0\""s, "10:20,2-1"}));
  QCOMPARE(seen.texts, (QStringList{"08:40,1-1", QString::fromUtf8("\"09:05\",\"1-2\",\"␀\""), "10:20,2-1"}));
  QVERIFY(scene.dialogs().errors.empty());
}

// Notepad's "Unicode": the file is named in an error box and no window opens.
void OpeningTest::logInUtf16OpensNothing() {
  Scene scene;
  const std::string name = LogName(vkSurgical);
  const std::string utf16(
      "\xFF\xFE\"\0"
      "0\0"
      "9\0"
      ":\0"
      "0\0"
      "5\0"
      "\"\0"
      "\r\0\n\0",
      20);
  scene.folder.Write(name, utf16);
  const Outcome outcome = scene.Press(vkSurgical);
  QVERIFY(!outcome.shown && !outcome.timedOut);
  QCOMPARE(scene.dialogs().errors,
           std::vector<records::Bytes>{records::NotCp932TextError(scene.PathOf(name)).text()});
  QCOMPARE(scene.folder.Read(name), utf16);
  QVERIFY(scene.main.isVisible() && scene.main.isEnabled());
}

void OpeningTest::editedListsTakeEffectAtTheNextOpening_data() { AddKindRows(); }

void OpeningTest::editedListsTakeEffectAtTheNextOpening() {
  QFETCH(TVisitKind, kind);
  Scene scene;
  const std::string complaintFile = Facts(kind).complaintList;

  // Edited while a window is open: that window keeps what it read.
  Seen before;
  QVERIFY(scene
              .Press(kind,
                     [&](EntryForm* form) {
                       scene.folder.Write("Class.TXT", "3-1\r\n3-2\r\n3-3\r\n");
                       scene.folder.Write(complaintFile, Sjis("めまい\r\n"));
                       before = Look(form);
                     })
              .shown);
  QCOMPARE(before.classes, (QStringList{"1-1", "1-2"}));
  QCOMPARE(before.complaints.size(), 2);

  Seen after;
  QVERIFY(scene.Press(kind, [&](EntryForm* form) { after = Look(form); }).shown);
  QCOMPARE(after.classes, (QStringList{"3-1", "3-2", "3-3"}));
  QCOMPARE(after.complaints, QStringList{"めまい"});
}

// The settings file's choices, offered after the fixed ones of their boxes
// from the next opening on; a fixed one is not offered twice.
void OpeningTest::theSchoolsOwnChoicesComeAfterTheFixedOnes() {
  Scene scene;
  QStringList parts, treatments, causes, internalTreatments;
  QVERIFY(scene.Press(vkSurgical, [&](EntryForm* form) { parts = Choices(Box(form, "ComboBox6")); }).shown);
  const QStringList fixedParts = parts;
  scene.folder.Write("hokenshitsu.ini",
                     "[choices]\nsurgical-part=首、頭、背中\nsurgical-treatment=保護者迎え\n"
                     "internal-treatment=早退\n");
  QVERIFY(scene
              .Press(vkSurgical,
                     [&](EntryForm* form) {
                       parts = Choices(Box(form, "ComboBox6"));
                       treatments = Choices(Box(form, "ComboBox10"));
                       causes = Choices(Box(form, "ComboBox7"));
                     })
              .shown);
  QCOMPARE(parts, (fixedParts + QStringList{"首", "背中"}));  // 頭 is a fixed choice
  QCOMPARE(treatments.last(), QStringLiteral("保護者迎え"));
  QVERIFY(!causes.contains(QStringLiteral("保護者迎え")));
  QVERIFY(
      scene.Press(vkInternal, [&](EntryForm* form) { internalTreatments = Choices(Box(form, "ComboBox18")); })
          .shown);
  QCOMPARE(internalTreatments.last(), QStringLiteral("早退"));
  QCOMPARE(internalTreatments.count(QStringLiteral("早退")), 1);
}

// 内科入力 then 外科入力 for the same date: two logs, each window saving and
// later showing only its own kind's visits.
void OpeningTest::bothKindsOnOneDateWriteTwoLogs() {
  Scene scene;
  records::Lines internal, surgical;
  QVERIFY(scene
              .Press(vkInternal,
                     [&](EntryForm* form) {
                       TypeStudent(form);
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                       internal = form->Visits().All();
                       scene.Save(form);
                     })
              .shown);
  QVERIFY(scene
              .Press(vkSurgical,
                     [&](EntryForm* form) {
                       TypeStudent(form);
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                       TypeStudent(form);
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                       surgical = form->Visits().All();
                       scene.Save(form);
                     })
              .shown);

  // The stamped time, the student and the empty values of each kind's line.
  QCOMPARE(internal, records::Lines{"09:05, :,,01,a,m ,,,,,,,,,,,,,"});
  QCOMPARE(surgical, (records::Lines{"09:05,:,,01,a,m ,,,,,,,,,", "09:05,:,,01,a,m ,,,,,,,,,"}));
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), StoredLog(internal));
  QCOMPARE(scene.folder.Read("2010-04-09G.CSV"), StoredLog(surgical));

  records::Lines internalAgain;
  QVERIFY(scene.Press(vkInternal, [&](EntryForm* form) { internalAgain = ShownLines(List(form)); }).shown);
  QCOMPARE(internalAgain, internal);
}

// The statistics and the history stay open while a student is logged: the
// entry button answers, and the save shows in both at once, while
// 保存しました！ is still up.
void OpeningTest::aSaveShowsAtOnceInTheOpenReports() {
  Scene scene;
  ClickOnScreen(Button(&scene.main, "BitBtn4"));  // 集計
  ClickOnScreen(Button(&scene.main, "BitBtn5"));  // 来室履歴
  auto* statistics = testsupport::OpenWindowsOf<windows::TStatsForm>().value(0);
  auto* history = testsupport::OpenWindowsOf<windows::THistoryForm>().value(0);
  QVERIFY(statistics && statistics->isVisible() && history && history->isVisible());
  ChooseFromList(history->findChild<QComboBox*>("ComboBox1"), 0);  // 1-1
  ChooseFromList(history->findChild<QComboBox*>("ComboBox2"), 1);  // 鈴木一郎
  auto* summary = statistics->findChild<QLabel*>("Summary");
  auto* visits = history->findChild<QTableWidget*>("StringGrid2");
  QVERIFY(!summary->text().contains(QStringLiteral("来室 1 件")));
  QCOMPARE(visits->rowCount(), 0);

  QString summaryWhileSaved;
  int visitsWhileSaved = -1;
  scene.dialogs().whileMessageShown = [&] {
    summaryWhileSaved = summary->text();
    visitsWhileSaved = visits->rowCount();
  };
  QVERIFY(scene
              .Press(vkInternal,
                     [&](EntryForm* form) {
                       ChooseFromList(Box(form, "ComboBox1"), 0);  // 1-1
                       ChooseFromList(Box(form, "ComboBox2"), 1);  // 鈴木一郎
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                       scene.Save(form);
                     })
              .shown);
  QVERIFY2(summaryWhileSaved.contains(QStringLiteral("来室 1 件（内科 1 件・外科 0 件）")),
           qPrintable(summaryWhileSaved));
  QCOMPARE(visitsWhileSaved, 1);
}

namespace {

using RecoveryAnswer = windows::Dialogs::RecoveryAnswer;

// A process id that runs no process now.
long EndedProcess() {
#ifdef _WIN32
  return 0x7ffffff0;
#else
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
#endif
}

records::Bytes Entered(const char* minute, const char* name) {
  return Sjis("09:") + minute + Sjis(":00, ,1-1,1,") + Sjis(name) + Sjis(",頭痛,,,,,,,,,,,休養,36.8");
}

// The recovery file that a window of the kind, for the fixed clock's date,
// left when its process ended: the visits it added to the log it loaded.
std::string LeaveRecovery(const Scene& scene, TVisitKind kind, const records::Lines& added,
                          const records::Lines& deleted = {}) {
  records::RecoveryState state{kind, {2010, 4, 9}, records::RecoveryOwner(), EndedProcess(), {}, {}};
  for (const records::Bytes& line : deleted) state.changes.push_back({line, 1, 0});
  for (const records::Bytes& line : added) state.changes.push_back({line, 0, 1});
  const std::string name =
      "recovery/" + records::RecoveryFileName(kind, state.date, state.machine, state.process);
  scene.folder.Write(name, records::RecoveryFileBytes(state));
  return name;
}

std::set<std::string> FilesKept(const Scene& scene) {
  std::set<std::string> names;
  if (!scene.Exists("recovery")) return names;
  for (const auto& entry : std::filesystem::directory_iterator(scene.folder.path() / "recovery")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace

Q_DECLARE_METATYPE(windows::Dialogs::RecoveryAnswer)

void OpeningTest::unsavedVisitsOfAnEndedWindowAreOffered_data() {
  QTest::addColumn<TVisitKind>("kind");
  QTest::addColumn<RecoveryAnswer>("answer");
  QTest::newRow("内科, taken in") << vkInternal << RecoveryAnswer::Take;
  QTest::newRow("外科, taken in") << vkSurgical << RecoveryAnswer::Take;
  QTest::newRow("not now") << vkInternal << RecoveryAnswer::Later;
  QTest::newRow("discarded") << vkInternal << RecoveryAnswer::Discard;
}

// The log holds a visit saved before; the ended window had deleted another
// that the log still holds, and entered two.
void OpeningTest::unsavedVisitsOfAnEndedWindowAreOffered() {
  QFETCH(TVisitKind, kind);
  QFETCH(RecoveryAnswer, answer);
  Scene scene;
  const records::Bytes kept = Entered("01", "山田花子"), deleted = Entered("02", "鈴木一郎");
  const records::Lines added{Entered("03", "山田花子"), Entered("04", "鈴木一郎")};
  scene.folder.Write(LogName(kind), StoredLog({kept, deleted}));
  const std::string left = LeaveRecovery(scene, kind, added, {deleted});
  // Another kind's, and another date's, are not this window's.
  const std::string otherKind = LeaveRecovery(scene, kind == vkInternal ? vkSurgical : vkInternal, added);
  scene.dialogs().recoveryAnswer = answer;
  scene.dialogs().closeAnswers = {Answer::Yes};

  records::Lines shown;
  std::set<std::string> whileOpen;
  QVERIFY(scene
              .Press(kind,
                     [&](EntryForm* form) {
                       shown = ShownLines(List(form));
                       whileOpen = FilesKept(scene);
                       if (answer == RecoveryAnswer::Take) scene.Save(form);
                     })
              .shown);
  QCOMPARE(scene.dialogs().recoveryOffers.size(), 1u);
  QCOMPARE(scene.dialogs().recoveryOffers[0].first, added);
  QCOMPARE(scene.dialogs().recoveryOffers[0].second, 1u);
  const std::string own =
      records::RecoveryFileName(kind, {2010, 4, 9}, records::RecoveryOwner(), records::ThisProcessId());
  if (answer == RecoveryAnswer::Take) {
    QCOMPARE(shown, (records::Lines{kept, added[0], added[1]}));
    // The window's own file holds them now, in place of the ended one's.
    QCOMPARE(whileOpen, (std::set<std::string>{own, otherKind.substr(9)}));
    QCOMPARE(scene.folder.Read(LogName(kind)), StoredLog({kept, added[0], added[1]}));
    QCOMPARE(FilesKept(scene), std::set<std::string>{otherKind.substr(9)});
  } else {
    QCOMPARE(shown, (records::Lines{kept, deleted}));
    const std::set<std::string> expected = answer == RecoveryAnswer::Later
                                               ? std::set<std::string>{left.substr(9), otherKind.substr(9)}
                                               : std::set<std::string>{otherKind.substr(9)};
    QCOMPARE(whileOpen, expected);
    QCOMPARE(FilesKept(scene), expected);
  }
}

// The real box shows the visits, and Enter takes them in.
void OpeningTest::theRealOfferTakesThemInWithEnter() {
  Scene scene(true);
  const records::Lines added{Entered("03", "山田花子")};
  scene.folder.Write(LogName(vkInternal), StoredLog({Entered("01", "鈴木一郎")}));
  LeaveRecovery(scene, vkInternal, added);
  QString offer;
  records::Lines shown;
  scene.Press(
      vkInternal,
      [&](EntryForm* form) {
        shown = ShownLines(List(form));
        // 終了 asks before the visits taken in are lost.
        form->SessionEnding(false);
      },
      [&](QMessageBox* box) {
        offer = box->text();
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
      });
  QVERIFY(offer.contains(Decoded(added[0])));
  QCOMPARE(shown, (records::Lines{Entered("01", "鈴木一郎"), added[0]}));
}

// 記入, 削除 and 元に戻す reach the recovery file at once; the question on closing,
// answered はい, removes it.
void OpeningTest::eachEntryIsKeptUntilSavedOrDiscarded() {
  Scene scene;
  scene.dialogs().closeAnswers = {Answer::Yes};
  std::vector<std::size_t> kept;
  QVERIFY(scene
              .Press(vkInternal,
                     [&](EntryForm* form) {
                       ChooseFromList(Box(form, "ComboBox1"), 0);  // 1-1
                       for (int i = 0; i < 2; ++i) {
                         ChooseFromList(Box(form, "ComboBox2"), i);  // 山田花子, then 鈴木一郎
                         QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                         const auto files = FilesKept(scene);
                         QCOMPARE(files.size(), 1u);
                         const auto state =
                             records::ParseRecoveryFile(scene.folder.Read("recovery/" + *files.begin()));
                         QVERIFY(state);
                         kept.push_back(records::AddedLines(state->changes).size());
                       }
                       const auto keptNow = [&] {
                         const auto files = FilesKept(scene);
                         if (files.size() != 1) return std::size_t(99);
                         return records::AddedLines(records::ParseRecoveryFile(
                                                        scene.folder.Read("recovery/" + *files.begin()))
                                                        ->changes)
                             .size();
                       };
                       List(form)->setCurrentIndex(List(form)->model()->index(0, 0));
                       QTest::mouseClick(Button(form, "BitBtn4"), Qt::LeftButton);  // 削除
                       kept.push_back(keptNow());
                       QTest::mouseClick(Button(form, "BitBtn7"), Qt::LeftButton);  // 元に戻す
                       kept.push_back(keptNow());
                     })
              .shown);
  QCOMPARE(kept, (std::vector<std::size_t>{1, 2, 1, 2}));
  QCOMPARE(scene.dialogs().closeQuestions, 1);
  QCOMPARE(FilesKept(scene), std::set<std::string>{});
}

void OpeningTest::theSessionsEndAsksToSaveOrKeepsTheFile_data() {
  QTest::addColumn<bool>("mayAsk");
  QTest::addColumn<Answer>("answer");
  QTest::newRow("asked, はい") << true << Answer::Yes;
  QTest::newRow("asked, いいえ") << true << Answer::No;
  QTest::newRow("asked, ｷｬﾝｾﾙ") << true << Answer::Cancel;
  QTest::newRow("no time to ask") << false << Answer::Yes;
}

// A log-off with a visit entered: saved when the teacher says so, and else
// kept in the recovery file, which closing the window then leaves.
void OpeningTest::theSessionsEndAsksToSaveOrKeepsTheFile() {
  QFETCH(bool, mayAsk);
  QFETCH(Answer, answer);
  Scene scene;
  scene.dialogs().answers = {answer};
  records::Lines entered;
  QVERIFY(scene
              .Press(vkInternal,
                     [&](EntryForm* form) {
                       ChooseFromList(Box(form, "ComboBox1"), 0);  // 1-1
                       ChooseFromList(Box(form, "ComboBox2"), 0);  // 山田花子
                       QTest::mouseClick(Button(form, "BitBtn2"), Qt::LeftButton);
                       entered = form->Visits().All();
                       QCOMPARE(entered.size(), 1u);
                       form->SessionEnding(mayAsk);
                     })
              .shown);
  const bool saved = mayAsk && answer == Answer::Yes;
  QCOMPARE(scene.dialogs().questions, mayAsk ? 1 : 0);
  QCOMPARE(scene.dialogs().closeQuestions, 0);
  QCOMPARE(scene.Exists(LogName(vkInternal)), saved);
  if (saved) QCOMPARE(scene.folder.Read(LogName(vkInternal)), StoredLog(entered));
  QCOMPARE(FilesKept(scene).size(), saved ? 0u : 1u);
}

QTEST_MAIN(OpeningTest)
#include "tst_opening.moc"
