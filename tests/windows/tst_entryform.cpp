// What the two entry windows do: the clock, the boxes filling the entry state,
// Enter, Delete, Save and Close, the refusal of text code page 932 cannot hold,
// and errors shown while the window stays usable.

#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <filesystem>

#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/visit.h"
#include "tests/support/snapshot.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/storabletext.h"
#include "windows/visitlistmodel.h"

using namespace entrytest;
using Answer = windows::Dialogs::Answer;
using DayAnswer = windows::Dialogs::DayAnswer;
using records::Date;

namespace {

// Drives the two entry windows with simulated clicks, keys and pastes, then compares the visit
// list, the entry state, the boxes raised and the day log files with what is expected. Tests that
// build a Scene get a temporary working folder with rosters, a fixture whose clock stands at
// 2010/04/09 9:05:07, and one open window. The fixture's dialogs hand out answers the test has set
// beforehand and record questions, messages and errors, so an answer must be in place before the
// click that raises its question. The entry state is shared by the whole process and outlives a
// window; the carry-over tests rest on that, and init() clears it between tests. A few tests use
// the real message boxes instead and answer them from timers.
constexpr int kInternal = 1;
// Scene::Open tests for kInternal alone, so this value, like any other, gives a TForm2.
constexpr int kSurgical = 2;

// Runs what the events left queued, the deletion of a window that closed
// included: a window that is still there afterwards stays.
void RunQueued() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One test's world: a working folder holding two rosters, the boxes answered
// by the test, and one entry window of the kind asked for.
class Scene {
 public:
  // The rosters are on disk before the window opens, and class 9-9, offered later in Open, gets
  // none on purpose. The folder, the guard and the fixture already exist when this body runs,
  // because members are constructed first.
  explicit Scene(int window = kInternal) {
    folder.Write("class/1-1.CSV", Sjis("1,山田花子,f\r\n2,鈴木一郎,m\r\n"));
    folder.Write("class/1-2.CSV", Sjis("1,佐藤健,m\r\n"));
    Open(window);
  }
  // The window goes before the fixture whose services it was built with, since members are
  // destroyed after this body. A window that has already closed and deleted itself has left the
  // pointer null, and deleting null does nothing.
  ~Scene() { delete form; }

  // A new window of the kind, filled as the opening sequence fills it.
  void Open(int window) {
    // Frees a window that is still open; after a close the pointer is null. The entry state is
    // left as it is, so the new window starts with the values the former one stored.
    delete form;
    if (window == kInternal) {
      form = new windows::TForm1(fixture.services);
    } else {
      form = new windows::TForm2(fixture.services);
    }
    // Tests choose by position: 0 is 1-1, 1 is 1-2, and 2 is 9-9, the class without a roster.
    // Changing the order changes what those tests pick.
    form->SetClassChoices({"1-1", "1-2", "9-9"});
    form->SetComplaintChoices({Sjis("頭痛"), Sjis("腹痛")});
    // The same day as the fixture's clock, so a plain save goes to the 2010-04-09 log and raises
    // no question about the day.
    form->SetDateBoxText(records::DateBoxText({2010, 4, 9}, fixture.services.settings));
    form->show();
    form->activateWindow();
    // Keys and focus checks need an active window. A failed check returns from Open only: the
    // calling test goes on, though it is already marked as failed.
    QVERIFY(QTest::qWaitForWindowActive(form));
  }

  // Looks among the window's direct children only, so a widget nested inside a control cannot be
  // found by mistake. A wrong name or type ends the whole run with the name in the message, since
  // callers use the pointer without testing it.
  template <typename T = QWidget>
  T* Control(const char* name) const {
    T* control = form->findChild<T*>(name, Qt::FindDirectChildrenOnly);
    if (!control) qFatal("no control %s", name);
    return control;
  }
  QComboBox* Box(const char* name) const { return Control<QComboBox>(name); }
  QListView* List() const { return Control<QListView>("ListBox1"); }

  void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }
  // 記入 for a child typed into the student box.
  void EnterChild(const QString& student = QStringLiteral("01,a,m")) const {
    TypeStudent(form, student);
    Click("BitBtn2");
  }

  // What the visit list shows, as bytes, row by row.
  records::Lines Shown() const { return ShownLines(List()); }

  // Clicks the viewport, which is where a list view receives mouse events for its items. The point
  // lies 4 pixels from the row's left edge rather than at its centre, because a row can be far
  // wider than the visible part of the list.
  void Select(int row) const {
    const QRect rect = List()->visualRect(List()->model()->index(row, 0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 4, rect.center().y()));
  }

  std::string LogPath(const char* name) const { return (folder.path() / name).string(); }
  bool LogExists(const char* name) const { return std::filesystem::exists(folder.path() / name); }

  // The order of these members matters: the guard takes the folder's path, and as members are
  // destroyed in reverse, it ends before the folder does.
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  // Becomes null when the window is destroyed, which is how tests see that it closed. The deletion
  // may need the event loop, hence the QTRY_VERIFY around isNull() in the tests.
  QPointer<windows::EntryForm> form;
};

}  // namespace

// The columns of savePastMidnight_data hold these types, and QTest can store and fetch only types
// known to Qt's meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Date)
Q_DECLARE_METATYPE(std::optional<Date>)
Q_DECLARE_METATYPE(DayAnswer)

class EntryFormTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test and before each row of a table. Without it, values stored by
  // one test would show up in the boxes of the next test's window.
  void init() {
    records::InternalEntryState() = {};
    records::SurgicalEntryState() = {};
  }

  void clockTicksEverySecond();

  void typingStoresEachEdit();
  void arrowKeysChoose();
  void settingChoicesIsNoChange();
  void missingRosterKeepsChoices();
  void pickedChoiceKeepsItsBytes();
  void utf8Roster();
  void refusedText_data();
  void refusedText();
  void separatorsBecomeFullWidth_data();
  void separatorsBecomeFullWidth();

  void enterRecordsTheChildShown_data();
  void enterRecordsTheChildShown();
  void carriedValuesAreMarked();
  void correcting_data();
  void correcting();
  void correctionShowsTheLine();
  void damagedLineIsDeletedNotCorrected();
  void typedClass_data();
  void typedClass();
  void enterRefusesOverlongLine();
  void valuesCarryOverToNextWindow_data();
  void valuesCarryOverToNextWindow();
  void clearingShownValueStoresEmptyText();

  void deleteSelectedLineOnly();
  void deleteWithoutSelection();
  void correctionButtonsWithNothingToDoSaySo_data();
  void correctionButtonsWithNothingToDoSaySo();

  void horizontalExtentCoversWidestLine_data();
  void horizontalExtentCoversWidestLine();

  void shortcuts_data();
  void shortcuts();
  void saveAnswers_data();
  void saveAnswers();
  void saveThroughRealBoxes();
  void realBoxesShowTheirTitleWhole_data();
  void realBoxesShowTheirTitleWhole();
  void enterKeyAtOnceAsksToSave();
  void editedDateBoxAddsToThatDate_data();
  void editedDateBoxAddsToThatDate();
  void twoWindowsSavingOneDateKeepEveryVisit();
  void dateBoxWithoutDate_data();
  void dateBoxWithoutDate();
  void unwritableLogKeepsWindowAndList();
  void lineOfMegabytesShowsCutAndSavesWhole();
  void savePastMidnight_data();
  void savePastMidnight();
  void savePastMidnightAsksOnce();

  void closing_data();
  void closing();
  void closingAfterFailedSaveAsks();
  void closeQuestionThroughRealBox();
  void execModalReturnsOnceClosed();
};

void EntryFormTest::clockTicksEverySecond() {
  Scene scene;
  auto* clock = scene.Control<QLabel>("Label1");
  // Until the first tick the label shows its own object name.
  QCOMPARE(clock->text(), QStringLiteral("Label1"));
  auto* timer = scene.form->findChild<QTimer*>("Timer1");
  QVERIFY(timer && timer->isActive());
  QCOMPARE(timer->interval(), 1000);

  // Emits the timer's signal directly, so the test need not wait a second. The fixture's clock
  // stands still, which makes the text exact: the hour has no leading zero, while minutes and
  // seconds have two digits.
  QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
  QCOMPARE(clock->text(), QStringLiteral("2010/04/09 9:05:07"));
  // The time is much longer than the text the label starts with, so a label sized for that first
  // text would cut it off.
  QVERIFY2(clock->width() >= clock->sizeHint().width(), "the clock shows its whole text");
}

void EntryFormTest::typingStoresEachEdit() {
  Scene scene;
  auto& state = records::InternalEntryState();

  // What the box shows is what it stores: nothing completes "4" to "40.0".
  QComboBox* temperature = scene.Box("ComboBox19");
  // An editable combo box normally completes typed text from its choices, which would put a value
  // in the box that nobody typed.
  TypeInto(temperature, "4");
  QCOMPARE(temperature->currentText(), QStringLiteral("4"));
  QCOMPARE(state.Temperature, "4");

  // A value not among the choices is stored as typed, at every key.
  TypeInto(temperature, "1.5");
  // TypeInto adds to what the box holds: "4" followed by "1.5" gives "41.5".
  QCOMPARE(state.Temperature, "41.5");
  QTest::keyClick(temperature->lineEdit(), Qt::Key_Backspace);
  QCOMPARE(state.Temperature, "41.");
  QCOMPARE(temperature->currentText(), QStringLiteral("41."));

  TypeInto(scene.Box("ComboBox3"), QStringLiteral("めまい"));
  QCOMPARE(state.Complaint, Sjis("めまい"));

  // The student box stores the student value of what it holds.
  TypeInto(scene.Box("ComboBox2"), QStringLiteral("3,田中"));
  // What is stored is the normalised form of the text, not the text itself, so the expected value
  // has to go through the same function.
  QCOMPARE(state.Student, records::NormaliseStudent(Sjis("3,田中")));

  // Typing never adds a choice.
  QCOMPARE(scene.Box("ComboBox19")->count(), 56);
  QVERIFY(scene.fixture.dialogs.errors.empty());
}

// Down in an untouched box picks a choice and stores it, just as a pick with the mouse does.
void EntryFormTest::arrowKeysChoose() {
  Scene scene(kSurgical);
  QComboBox* cause = scene.Box("ComboBox7");
  cause->setFocus();
  QTest::keyClick(cause, Qt::Key_Down);
  // A copy, because the next key overwrites the field. The first choice is not spelled out: it is
  // enough that the stored bytes decode to the text shown and are not empty.
  const std::string first = records::SurgicalEntryState().Cause;
  QCOMPARE(Decoded(first), cause->currentText());
  QVERIFY(!first.empty());
  QTest::keyClick(cause, Qt::Key_Down);
  QCOMPARE(records::SurgicalEntryState().Cause, Sjis("衝突"));
}

void EntryFormTest::settingChoicesIsNoChange() {
  Scene scene;
  TypeInto(scene.Box("ComboBox3"), "x");
  TypeInto(scene.Box("ComboBox1"), "");
  // A copy taken after the typing, so the later comparison covers every field and not only the two
  // boxes whose choices are replaced.
  const records::TInternalEntryState before = records::InternalEntryState();

  // No roster is read, nothing is stored, and the text stays.
  scene.form->SetClassChoices({"2-1", "2-2"});
  scene.form->SetComplaintChoices({Sjis("発熱")});
  QCOMPARE(records::InternalEntryState(), before);
  QCOMPARE(scene.Box("ComboBox3")->currentText(), QStringLiteral("x"));
  QCOMPARE(scene.Box("ComboBox1")->currentText(), QString());
  // The two new choices replace the three set by Scene::Open; they are not added to them.
  QCOMPARE(scene.Box("ComboBox1")->count(), 2);
  QVERIFY(scene.fixture.dialogs.errors.empty());
}

void EntryFormTest::missingRosterKeepsChoices() {
  Scene scene(kSurgical);
  ChooseFromList(scene.Box("ComboBox1"), 0);  // 1-1
  ChooseFromList(scene.Box("ComboBox1"), 2);  // 9-9 has no roster

  const records::Bytes path =
      records::JoinPath(records::JoinPath(records::WorkingFolder(), "class"), "9-9.CSV");
  QCOMPARE(scene.fixture.dialogs.errors, std::vector<records::Bytes>{records::FileOpenError(path).text()});
  QCOMPARE(records::SurgicalEntryState().StudentClass, "9-9");
  QCOMPARE(scene.Box("ComboBox2")->count(), 2);  // still the roster of 1-1
  QVERIFY(scene.form->isVisible());
}

void EntryFormTest::pickedChoiceKeepsItsBytes() {
  // 髙橋 with the NEC-selected code of 髙 (EE E0); encoding the character
  // shown would give the IBM code FB FC.
  Scene scene;
  const records::Bytes line = "3," + records::Bytes("\xEE\xE0") + Sjis("橋") + ",m";
  // Written while the window is already open: a roster is read when its class is chosen, not when
  // the window opens or the choices are set.
  scene.folder.Write("class/2-1.CSV", line + "\r\n");
  scene.form->SetClassChoices({"2-1"});
  ChooseFromList(scene.Box("ComboBox1"), 0);
  ChooseFromList(scene.Box("ComboBox2"), 0);

  const records::Bytes student = records::InternalEntryState().Student;
  QCOMPARE(student, records::NormaliseStudent(line));
  // Normalising must leave the bytes of the name alone. The check after it would catch a value
  // rebuilt from the text shown in the box.
  QVERIFY(student.find("\xEE\xE0") != std::string::npos);
  QVERIFY(student.find("\xFB\xFC") == std::string::npos);

  scene.Click("BitBtn2");
  QCOMPARE(scene.Shown().size(), 1u);
  QVERIFY(scene.Shown()[0].find("\xEE\xE0") != std::string::npos);
}

// A roster saved by Notepad in UTF-8 offers the names right, and the student
// is stored in code page 932; one with a character that code page 932 lacks
// is reported with its line, and the student box keeps its choices.
void EntryFormTest::utf8Roster() {
  Scene scene(kSurgical);
  // These names are UTF-8 as they stand in the source, without the Sjis() that the other rosters
  // pass through. This file begins with a byte order mark, and the one for 2-2 has none, so both
  // kinds are covered.
  scene.folder.Write("class/2-1.CSV",
                     "\xEF\xBB\xBF"
                     "1,髙橋　一郎,男\r\n2,山﨑　花子,女\r\n");
  // The first line could be stored; the second holds the character that cannot. One such line
  // turns down the whole roster, and the error gives its number, 2.
  scene.folder.Write("class/2-2.CSV", "1,髙橋\r\n2,\xF0\x9F\x98\x80\r\n");
  scene.form->SetClassChoices({"2-1", "2-2"});
  ChooseFromList(scene.Box("ComboBox1"), 0);
  QCOMPARE(scene.Box("ComboBox2")->itemText(1), QStringLiteral("2,山﨑　花子,女"));
  ChooseFromList(scene.Box("ComboBox2"), 1);
  // The stored student is the code page 932 form of the name, the same bytes a roster in that code
  // page would have given.
  QCOMPARE(records::SurgicalEntryState().Student, records::NormaliseStudent(Sjis("2,山﨑　花子,女")));

  ChooseFromList(scene.Box("ComboBox1"), 1);
  const records::Bytes path =
      records::JoinPath(records::JoinPath(records::WorkingFolder(), "class"), "2-2.CSV");
  QCOMPARE(scene.fixture.dialogs.errors,
           std::vector<records::Bytes>{records::UnstorableLineError(path, 2).text()});
  // The refused roster has two lines as well, so the count alone would not tell the two apart. The
  // text of the first item, with the given name that only 2-1 has, does.
  QCOMPARE(scene.Box("ComboBox2")->count(), 2);
  QCOMPARE(scene.Box("ComboBox2")->itemText(0), QStringLiteral("1,髙橋　一郎,男"));
}

void EntryFormTest::refusedText_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("paste");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");  // the tooltip of a refusal

  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // 😀
  const QString notInCodePage = windows::RefusedTextMessage();
  const QString control = windows::RefusedControlMessage();
  QTest::newRow("emoji typed into a box") << "ComboBox3" << false << emoji << notInCodePage;
  // Only part of this text cannot be stored, yet the whole paste is refused: the box must still
  // hold just "a", without the kanji before the emoji.
  QTest::newRow("emoji pasted into a box")
      << "ComboBox18" << true << (QStringLiteral("休") + emoji) << notInCodePage;
  QTest::newRow("hangul typed into the student box")
      << "ComboBox2" << false << QStringLiteral("한") << notInCodePage;
  QTest::newRow("emoji pasted into the date box") << "Edit1" << true << emoji << notInCodePage;
  // The emoji takes two UTF-16 units in a QString, so left(1) yields a lone surrogate, which is no
  // character by itself.
  QTest::newRow("half of an emoji pasted") << "ComboBox3" << true << emoji.left(1) << notInCodePage;
  QTest::newRow("kanji outside the basic plane typed")
      << "ComboBox3" << false << QString::fromUtf8("\xF0\xA0\xAE\xB7") << notInCodePage;
  // A line break in a value would end the visit's line in the day log.
  QTest::newRow("line break pasted into a box")
      << "ComboBox3" << true << QStringLiteral("頭痛\n腹痛") << control;
  QTest::newRow("CR LF pasted into the student box")
      << "ComboBox2" << true << QStringLiteral("1,山田\r\n2,鈴木") << control;
  QTest::newRow("CR pasted into the date box") << "Edit1" << true << QStringLiteral("\r") << control;
  QTest::newRow("tab pasted into a box") << "ComboBox18" << true << QStringLiteral("休養\t") << control;
  QTest::newRow("Japanese typed into a box is taken")
      << "ComboBox3" << false << QStringLiteral("髙熱") << QString();
  QTest::newRow("Japanese pasted into the date box is taken")
      << "Edit1" << true << QStringLiteral("設定日:") << QString();
}

// The text stays, with each separator turned into its full-width form. The test puts an "a" in
// front, so x" typed into the complaint must end as "ax＂".
void EntryFormTest::separatorsBecomeFullWidth_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<bool>("paste");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("taken");  // what the box then holds after "a"
  const QString told = windows::ReplacedSeparatorMessage();
  QTest::newRow("comma and quotes pasted into a value")
      << "ComboBox18" << true << QStringLiteral("休養,\"保健\"") << QStringLiteral("休養，＂保健＂");
  QTest::newRow("a quote typed into the complaint")
      << "ComboBox3" << false << QStringLiteral("x\"") << QStringLiteral("x＂");
  QTest::newRow("a comma typed into the class")
      << "ComboBox1" << false << QStringLiteral("1,2") << QStringLiteral("1，2");
  // The student box holds a roster line: its commas part number, name and sex.
  QTest::newRow("a roster line pasted into the student box")
      << "ComboBox2" << true << QStringLiteral(",5,\"新\",男") << QStringLiteral(",5,＂新＂,男");
}

void EntryFormTest::separatorsBecomeFullWidth() {
  QFETCH(QString, control);
  QFETCH(bool, paste);
  QFETCH(QString, text);
  QFETCH(QString, taken);
  Scene scene;
  QWidget* widget = scene.form->findChild<QWidget*>(control);
  // Each control in this table is a combo box. A row for Edit1, a plain line edit, would make the
  // cast null; refusedText below handles both kinds.
  auto* edit = qobject_cast<QComboBox*>(widget)->lineEdit();
  edit->setFocus();
  // setText leaves the cursor at the end, so the text that follows is added after the "a".
  edit->setText("a");
  // A tooltip left from an earlier row would satisfy the visibility check below even if this row
  // showed none.
  QToolTip::hideText();
  if (paste) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
  } else {
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
  }
  QCOMPARE(edit->text(), QStringLiteral("a") + taken);
  QTRY_VERIFY(QToolTip::isVisible());
  QCOMPARE(QToolTip::text(), windows::ReplacedSeparatorMessage());
  // What is stored holds no separator of the day log's own.
  const auto& state = records::InternalEntryState();
  // Maps the box under test to the field it stores into. A box that is not named here falls
  // through to the student, so a new row for another box needs its own case.
  const records::Bytes stored = control == "ComboBox3"    ? state.Complaint
                                : control == "ComboBox18" ? state.Treatment
                                : control == "ComboBox1"  ? state.StudentClass
                                                          : state.Student;
  QVERIFY(stored.find('"') == records::Bytes::npos);
  // The student is exempt, because the commas of a roster line are part of the value.
  if (control != "ComboBox2") QVERIFY(stored.find(',') == records::Bytes::npos);
  // An empty value would pass both searches above without proving anything.
  QVERIFY(!stored.empty());
}

void EntryFormTest::refusedText() {
  QFETCH(QString, control);
  QFETCH(bool, paste);
  QFETCH(QString, text);
  QFETCH(QString, message);
  // An empty message in the table marks text that must be taken.
  const bool refused = !message.isEmpty();
  Scene scene;
  QWidget* widget = scene.form->findChild<QWidget*>(control);
  // Edit1 is itself the line edit, while a combo box keeps one inside; either way the text goes to
  // the widget that receives the typing.
  auto* edit = qobject_cast<QLineEdit*>(widget);
  if (!edit) edit = qobject_cast<QComboBox*>(widget)->lineEdit();
  edit->setFocus();
  edit->setText("a");
  // Taken after the "a" has been stored, so any trace of the refused text in any field shows up in
  // the comparison.
  const records::TInternalEntryState before = records::InternalEntryState();
  QToolTip::hideText();

  if (paste) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
  } else {
    // The whole text in one key event, as an input method commits it.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
  }

  if (refused) {
    // Refusal is all or nothing: the earlier text stays, and no acceptable part of the new text
    // gets in.
    QCOMPARE(edit->text(), QStringLiteral("a"));
    QCOMPARE(records::InternalEntryState(), before);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), message);
  } else {
    QCOMPARE(edit->text(), QStringLiteral("a") + text);
    QVERIFY(!QToolTip::isVisible());
    // The date box is no field of the entry state, so there is no stored value to compare.
    if (control != "Edit1") {
      auto& state = records::InternalEntryState();
      // Tells apart the complaint and the treatment only, which is enough for the accepted rows in
      // the table. An accepted row for a further box needs its field added here.
      QCOMPARE(control == "ComboBox3" ? state.Complaint : state.Treatment,
               Sjis((QStringLiteral("a") + text).toUtf8().constData()));
    }
  }
}

namespace {

// The box of a value of the child's own, by what it holds, in each window.
const char* BoxFor(int window, const QString& what) {
  const bool internal = window == kInternal;
  if (what == "temperature") return internal ? "ComboBox19" : "ComboBox8";
  if (what == "arrival hour") return internal ? "ComboBox14" : "ComboBox12";
  if (what == "arrival minute") return internal ? "ComboBox15" : "ComboBox13";
  if (what == "leave hour") return internal ? "ComboBox16" : "ComboBox14";
  if (what == "leave minute") return internal ? "ComboBox17" : "ComboBox15";
  if (what == "cause") return internal ? "ComboBox4" : "ComboBox7";
  qFatal("no box for %s", qPrintable(what));
}

void Retype(QComboBox* box, const QString& text) {
  box->lineEdit()->clear();
  TypeInto(box, text);
}

// One action of the teacher's: "class 0" and "student 1" choose from the
// lists, "temperature 37.8", "arrival 10:27" and "leave 9:40" type, "enter"
// clicks 記入 and "ctrl-enter" presses its key; "select 1" clicks a line of
// the list, "correct", "stamp-leaving", "undo" and "delete" click 修正, 退室,
// 元に戻す and 削除, "F2", "ctrl-z" and "esc" press keys.
void Act(Scene& scene, int window, const QString& action) {
  const QString verb = action.section(' ', 0, 0);
  const QString value = action.section(' ', 1);
  if (verb == "class") {
    ChooseFromList(scene.Box("ComboBox1"), value.toInt());
  } else if (verb == "student") {
    ChooseFromList(scene.Box("ComboBox2"), value.toInt());
  } else if (verb == "complaint") {
    ChooseFromList(scene.Box("ComboBox3"), value.toInt());
  } else if (verb == "temperature") {
    Retype(scene.Box(BoxFor(window, verb)), value);
  } else if (verb == "arrival" || verb == "leave") {
    Retype(scene.Box(BoxFor(window, verb + " hour")), value.section(':', 0, 0));
    Retype(scene.Box(BoxFor(window, verb + " minute")), value.section(':', 1));
  } else if (verb == "enter") {
    scene.Click("BitBtn2");
  } else if (verb == "ctrl-enter") {
    QTest::keyClick(scene.Box("ComboBox3")->lineEdit(), Qt::Key_Return, Qt::ControlModifier);
  } else if (verb == "select") {
    scene.Select(value.toInt());
  } else if (verb == "double-click-line") {
    const QRect rect = scene.List()->visualRect(scene.List()->model()->index(value.toInt(), 0));
    const QPoint at(rect.left() + 4, rect.center().y());
    QTest::mouseClick(scene.List()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(scene.List()->viewport(), Qt::LeftButton, {}, at);
  } else if (verb == "correct") {
    scene.Click("BitBtn5");
  } else if (verb == "F2") {
    QTest::keyClick(scene.List(), Qt::Key_F2);
  } else if (verb == "stamp-leaving") {
    scene.Click("BitBtn6");
  } else if (verb == "undo") {
    scene.Click("BitBtn7");
  } else if (verb == "ctrl-z") {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
  } else if (verb == "ctrl-z-in-box") {
    scene.Box("ComboBox3")->setFocus();
    QTest::keyClick(scene.Box("ComboBox3")->lineEdit(), Qt::Key_Z, Qt::ControlModifier);
  } else if (verb == "delete") {
    scene.Click("BitBtn4");
  } else if (verb == "esc") {
    QTest::keyClick(scene.Box("ComboBox3")->lineEdit(), Qt::Key_Escape);
  } else {
    qFatal("no action %s", qPrintable(action));
  }
}

// The line of a child of the scene's rosters, the other values empty.
records::Bytes VisitLine(int window, const char* arrival, const char* leave, const char* className,
                         const char* rosterLine, const char* complaint, const char* temperature) {
  const QString leaving = QString::fromUtf8(leave);
  if (window == kInternal) {
    records::TInternalEntryState state;
    state.ArrivalTime = arrival;
    state.LeaveHour = leaving.section(':', 0, 0).toStdString();
    state.LeaveMinute = leaving.section(':', 1).toStdString();
    state.StudentClass = className;
    state.Student = records::NormaliseStudent(Sjis(rosterLine));
    state.Complaint = Sjis(complaint);
    state.Temperature = temperature;
    return records::ComposeInternalLine(state);
  }
  records::TSurgicalEntryState state;
  state.ArrivalTime = arrival;
  state.LeaveHour = leaving.section(':', 0, 0).toStdString();
  state.LeaveMinute = leaving.section(':', 1).toStdString();
  state.StudentClass = className;
  state.Student = records::NormaliseStudent(Sjis(rosterLine));
  state.Complaint = Sjis(complaint);
  state.Temperature = temperature;
  return records::ComposeSurgicalLine(state);
}

const char* const kNoStudent = "生徒氏名を選んでください";

}  // namespace

Q_DECLARE_METATYPE(records::Lines)

// What 記入 records is the child the window shows: never a child entered
// already, never one of another class, never with the measurements of the
// child before.
void EntryFormTest::enterRecordsTheChildShown_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<records::Lines>("lines");
  QTest::addColumn<QString>("said");  // below the student box at the end
  const auto line = [](int window, const char* arrival, const char* leave, const char* className,
                       const char* student, const char* complaint, const char* temperature) {
    return VisitLine(window, arrival, leave, className, student, complaint, temperature);
  };
  for (const int w : {kInternal, kSurgical}) {
    const QByteArray kind = w == kInternal ? "TForm1: " : "TForm2: ";
    const char* complaint = "頭痛";
    QTest::newRow(kind + "two Enters record one child")
        << w << QStringList{"class 0", "student 0", "complaint 0", "enter", "enter"}
        << records::Lines{line(w, "09:05", ":", "1-1", "1,山田花子,f", complaint, "")} << kNoStudent;
    QTest::newRow(kind + "Ctrl+Enter twice")
        << w << QStringList{"class 0", "student 0", "complaint 0", "ctrl-enter", "ctrl-enter"}
        << records::Lines{line(w, "09:05", ":", "1-1", "1,山田花子,f", complaint, "")} << kNoStudent;
    QTest::newRow(kind + "no student chosen")
        << w << QStringList{"complaint 0", "enter"} << records::Lines{} << kNoStudent;
    QTest::newRow(kind + "another class, the same child")
        << w << QStringList{"class 0", "student 1", "class 1", "enter"} << records::Lines{} << kNoStudent;
    QTest::newRow(kind + "another class, then its child")
        << w << QStringList{"class 0", "student 1", "class 1", "student 0", "enter"}
        << records::Lines{line(w, "09:05", ":", "1-2", "1,佐藤健,m", "", "")} << "";
    QTest::newRow(kind + "the same class chosen again")
        << w << QStringList{"class 0", "student 1", "class 0", "enter"}
        << records::Lines{line(w, "09:05", ":", "1-1", "2,鈴木一郎,m", "", "")} << "";
    QTest::newRow(kind + "a temperature is the child's own")
        << w << QStringList{"class 0", "student 0", "complaint 0", "temperature 37.8",
                            "enter",   "student 1", "enter"}
        << records::Lines{line(w, "09:05", ":", "1-1", "1,山田花子,f", complaint, "37.8"),
                          line(w, "09:05", ":", "1-1", "2,鈴木一郎,m", complaint, "")}
        << "";
    QTest::newRow(kind + "an arrival time is the child's own")
        << w << QStringList{"class 0", "student 0", "arrival 10:27", "enter", "student 1", "enter"}
        << records::Lines{line(w, "09:05", ":", "1-1", "2,鈴木一郎,m", "", ""),
                          line(w, "10:27", ":", "1-1", "1,山田花子,f", "", "")}
        << "";
    QTest::newRow(kind + "a leaving time is the child's own")
        << w << QStringList{"class 0", "student 0", "leave 10:40", "enter", "student 1", "enter"}
        << records::Lines{line(w, "09:05", ":", "1-1", "2,鈴木一郎,m", "", ""),
                          line(w, "09:05", "10:40", "1-1", "1,山田花子,f", "", "")}
        << "";
  }
}

void EntryFormTest::enterRecordsTheChildShown() {
  QFETCH(int, window);
  QFETCH(QStringList, actions);
  QFETCH(records::Lines, lines);
  QFETCH(QString, said);
  Scene scene(window);
  for (const QString& action : actions) Act(scene, window, action);

  records::Lines shown = scene.Shown();
  std::sort(lines.begin(), lines.end());
  QCOMPARE(shown, lines);
  QCOMPARE(scene.form->findChild<QLabel*>("Label2")->text(), said);
  // The boxes of the child's own show nothing, and hold nothing.
  QCOMPARE(scene.Box("ComboBox2")->currentText().isEmpty(), actions.last().contains("enter"));
  QVERIFY(scene.fixture.dialogs.errors.empty());
}

// After 記入 a value that describes the visit stays for the next child, in
// italics and with its own colour, until the teacher changes it or presses
// Enter in its box; a new window marks what the last one left.
void EntryFormTest::carriedValuesAreMarked() {
  Scene scene;
  const auto carried = [&](const char* box) {
    const QComboBox* combo = scene.Box(box);
    const bool italic = combo->lineEdit()->font().italic();
    if (italic != combo->property("carried").toBool()) qFatal("the mark and the font disagree");
    return italic;
  };
  const QColor complaintColour = scene.Box("ComboBox3")->palette().color(QPalette::Text);
  Act(scene, kInternal, "class 0");
  Act(scene, kInternal, "student 0");
  Act(scene, kInternal, "complaint 0");
  ChooseFromList(scene.Box("ComboBox4"), 1);
  ChooseFromList(scene.Box("ComboBox18"), 1);
  Act(scene, kInternal, "temperature 37.8");
  QVERIFY(!carried("ComboBox3") && !carried("ComboBox4"));
  Act(scene, kInternal, "enter");

  QVERIFY(carried("ComboBox3") && carried("ComboBox4") && carried("ComboBox18"));
  QVERIFY(!carried("ComboBox1") && !carried("ComboBox2") && !carried("ComboBox19") && !carried("ComboBox5"));
  QCOMPARE(scene.Box("ComboBox3")->palette().color(QPalette::Text), complaintColour);
  QCOMPARE(records::InternalEntryState().Complaint, Sjis("頭痛"));
  QCOMPARE(records::InternalEntryState().Temperature, records::Bytes());

  // Enter in the box confirms, a change changes.
  scene.Box("ComboBox3")->setFocus();
  QTest::keyClick(scene.Box("ComboBox3")->lineEdit(), Qt::Key_Return);
  QVERIFY(!carried("ComboBox3"));
  ChooseFromList(scene.Box("ComboBox4"), 2);
  QVERIFY(!carried("ComboBox4"));
  QVERIFY(carried("ComboBox18"));

  scene.fixture.dialogs.closeAnswers = {Answer::Yes};
  scene.Click("BitBtn3");
  QTRY_VERIFY(scene.form.isNull());
  scene.Open(kInternal);
  QVERIFY(carried("ComboBox3") && carried("ComboBox4") && carried("ComboBox18"));
  QVERIFY(!carried("ComboBox1") && !carried("ComboBox2") && !carried("ComboBox19"));
}

// A line corrected is replaced where it stands; 退室 stamps the leaving time
// alone; each change of the list can be undone, the last first.
void EntryFormTest::correcting_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<records::Lines>("lines");  // in the order shown
  QTest::addColumn<bool>("correcting");       // at the end
  const QStringList two{"class 0",       "student 0", "complaint 0", "temperature 37.8",
                        "arrival 10:27", "enter",     "student 1",   "enter"};
  const auto with = [&two](QStringList more) { return two + more; };
  for (const int w : {kInternal, kSurgical}) {
    const QByteArray kind = w == kInternal ? "TForm1: " : "TForm2: ";
    const records::Bytes yamada = VisitLine(w, "10:27", ":", "1-1", "1,山田花子,f", "頭痛", "37.8");
    const records::Bytes suzuki = VisitLine(w, "09:05", ":", "1-1", "2,鈴木一郎,m", "頭痛", "");
    const char* now = w == kInternal ? "9:05" : "09:05";  // the clock, as the leaving-hour box writes hours
    QTest::newRow(kind + "two children") << w << two << records::Lines{suzuki, yamada} << false;
    QTest::newRow(kind + "修正, then 記入 replaces the line in place")
        << w << with({"select 1", "correct", "temperature 38.5", "arrival 08:00", "enter"})
        << records::Lines{suzuki, VisitLine(w, "08:00", ":", "1-1", "1,山田花子,f", "頭痛", "38.5")} << false;
    QTest::newRow(kind + "a correction keeps the arrival time")
        << w << with({"select 1", "correct", "complaint 1", "enter"})
        << records::Lines{suzuki, VisitLine(w, "10:27", ":", "1-1", "1,山田花子,f", "腹痛", "37.8")} << false;
    QTest::newRow(kind + "F2 corrects")
        << w << with({"select 0", "F2", "temperature 36.0", "enter"})
        << records::Lines{VisitLine(w, "09:05", ":", "1-1", "2,鈴木一郎,m", "頭痛", "36.0"), yamada} << false;
    QTest::newRow(kind + "a double click corrects")
        << w << with({"double-click-line 0", "temperature 36.0", "enter"})
        << records::Lines{VisitLine(w, "09:05", ":", "1-1", "2,鈴木一郎,m", "頭痛", "36.0"), yamada} << false;
    QTest::newRow(kind + "the window says a line is being corrected")
        << w << with({"select 1", "correct", "temperature 39.0"}) << records::Lines{suzuki, yamada} << true;
    QTest::newRow(kind + "Esc leaves the line as it was")
        << w << with({"select 1", "correct", "temperature 39.0", "esc", "enter"})
        << records::Lines{suzuki, yamada} << false;
    QTest::newRow(kind + "another line chosen leaves it as it was")
        << w << with({"select 1", "correct", "temperature 39.0", "select 0"})
        << records::Lines{suzuki, yamada} << false;
    QTest::newRow(kind + "退室 stamps now")
        << w << with({"select 1", "stamp-leaving"})
        << records::Lines{suzuki, VisitLine(w, "10:27", now, "1-1", "1,山田花子,f", "頭痛", "37.8")} << false;
    QTest::newRow(kind + "退室 takes the leaving boxes")
        << w << with({"leave 11:40", "select 0", "stamp-leaving"})
        << records::Lines{VisitLine(w, "09:05", "11:40", "1-1", "2,鈴木一郎,m", "頭痛", ""), yamada} << false;
    QTest::newRow(kind + "元に戻す takes back 記入")
        << w << with({"undo"}) << records::Lines{yamada} << false;
    QTest::newRow(kind + "Ctrl+Z in a box with nothing typed")
        << w << with({"ctrl-z-in-box"}) << records::Lines{yamada} << false;
    QTest::newRow(kind + "Ctrl+Z twice takes back both")
        << w << with({"ctrl-z", "ctrl-z"}) << records::Lines{} << false;
    QTest::newRow(kind + "元に戻す gives back a deleted line where it stood")
        << w << with({"select 0", "delete", "undo"}) << records::Lines{suzuki, yamada} << false;
    QTest::newRow(kind + "元に戻す takes back 修正")
        << w << with({"select 1", "correct", "temperature 38.5", "enter", "undo"})
        << records::Lines{suzuki, yamada} << false;
    QTest::newRow(kind + "元に戻す takes back 退室")
        << w << with({"select 1", "stamp-leaving", "undo"}) << records::Lines{suzuki, yamada} << false;
    QTest::newRow(kind + "元に戻す during a correction ends it, then undoes")
        << w << with({"select 1", "correct", "undo"}) << records::Lines{yamada} << false;
  }
}

void EntryFormTest::correcting() {
  QFETCH(int, window);
  QFETCH(QStringList, actions);
  QFETCH(records::Lines, lines);
  QFETCH(bool, correcting);
  Scene scene(window);
  int changes = 0;
  connect(scene.form, &windows::EntryForm::visitsChanged, [&changes] { ++changes; });
  for (const QString& action : actions) Act(scene, window, action);
  QCOMPARE(scene.Shown(), lines);
  QCOMPARE(scene.form->CorrectedRow().has_value(), correcting);
  QCOMPARE(scene.form->findChild<QLabel*>("Label4")->text().isEmpty(), !correcting);
  QVERIFY(scene.fixture.dialogs.messages.empty() && scene.fixture.dialogs.errors.empty());
  // Every change of the list was told, once.
  const int told = int(std::count(actions.begin(), actions.end(), "enter") +
                       std::count(actions.begin(), actions.end(), "delete") +
                       std::count(actions.begin(), actions.end(), "stamp-leaving") +
                       std::count(actions.begin(), actions.end(), "undo") +
                       std::count(actions.begin(), actions.end(), "ctrl-z") +
                       std::count(actions.begin(), actions.end(), "ctrl-z-in-box")) -
                   (actions.contains("esc") ? 1 : 0);
  QCOMPARE(changes, told);
}

// 修正 brings the child back: the student box shows the child and offers
// the class's roster, the arrival boxes the arrival time; afterwards the
// boxes hold again what they held before.
void EntryFormTest::correctionShowsTheLine() {
  Scene scene;
  for (const char* action : {"class 0", "student 0", "complaint 0", "temperature 37.8", "arrival 10:27",
                             "enter", "class 1", "complaint 1"}) {
    Act(scene, kInternal, action);
  }
  Act(scene, kInternal, "select 0");
  Act(scene, kInternal, "correct");
  QCOMPARE(scene.Box("ComboBox1")->currentText(), QStringLiteral("1-1"));
  QCOMPARE(scene.Box("ComboBox2")->currentText(), Decoded(records::NormaliseStudent(Sjis("1,山田花子,f"))));
  QCOMPARE(scene.Box("ComboBox2")->count(), 2);
  QCOMPARE(scene.Box("ComboBox3")->currentText(), QStringLiteral("頭痛"));
  QCOMPARE(scene.Box("ComboBox14")->currentText(), QStringLiteral("10"));
  QCOMPARE(scene.Box("ComboBox15")->currentText(), QStringLiteral("27"));
  QCOMPARE(scene.Box("ComboBox19")->currentText(), QStringLiteral("37.8"));
  QVERIFY(!scene.Box("ComboBox3")->lineEdit()->font().italic());
  QVERIFY(scene.form->findChild<QLabel*>("Label4")->text().contains(QStringLiteral("修正中")));

  Act(scene, kInternal, "enter");
  QCOMPARE(scene.Box("ComboBox1")->currentText(), QStringLiteral("1-2"));
  QCOMPARE(scene.Box("ComboBox2")->currentText(), QString());
  QCOMPARE(scene.Box("ComboBox2")->count(), 1);
  QCOMPARE(scene.Box("ComboBox3")->currentText(), QStringLiteral("腹痛"));
  QCOMPARE(records::InternalEntryState().Complaint, Sjis("腹痛"));
  QCOMPARE(scene.Box("ComboBox19")->currentText(), QString());
}

// A line of a zero byte was never composed whole: it goes, and comes back
// with 元に戻す, but is never taken into the boxes or stamped.
void EntryFormTest::damagedLineIsDeletedNotCorrected() {
  Scene scene;
  const records::Bytes damaged("09:00, :,1-1,01,a\0b,m ,,,,,,,,,,,,,", 35);
  scene.folder.Write("log.CSV", StoredLog({damaged, "10:00, :,1-1,02,b,m ,,,,,,,,,,,,,"}));
  scene.form->LoadVisits(scene.LogPath("log.CSV"));
  // Kept as it was stored.
  const records::Bytes shown = scene.Shown().at(0);
  QCOMPARE(shown, records::QuoteLine(damaged));
  const records::TInternalEntryState before = records::InternalEntryState();
  Act(scene, kInternal, "select 0");
  Act(scene, kInternal, "correct");
  QCOMPARE(scene.fixture.dialogs.messages.size(), 1u);
  QVERIFY(!scene.form->CorrectedRow());
  QCOMPARE(records::InternalEntryState(), before);
  Act(scene, kInternal, "stamp-leaving");
  QCOMPARE(scene.fixture.dialogs.messages.size(), 2u);
  QCOMPARE(scene.Shown().at(0), shown);
  Act(scene, kInternal, "delete");
  QCOMPARE(scene.Shown(), records::Lines{"10:00, :,1-1,02,b,m ,,,,,,,,,,,,,"});
  Act(scene, kInternal, "undo");
  QCOMPARE(scene.Shown().at(0), shown);
}

// A class typed key by key reads no roster and raises no box until the text
// is a class of the list, or the box is left.
void EntryFormTest::typedClass_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("leave");
  QTest::addColumn<int>("errors");
  QTest::addColumn<int>("students");  // offered by the student box at the end
  QTest::newRow("a listed class") << "1-1" << false << 0 << 2;
  QTest::newRow("a listed class, left") << "1-2" << true << 0 << 1;
  QTest::newRow("a listed class without a roster") << "9-9" << false << 1 << 0;
  QTest::newRow("no class of the list, typed") << "2-1" << false << 0 << 0;
  QTest::newRow("no class of the list, left") << "2-1" << true << 1 << 0;
  QTest::newRow("a class with a roster but not listed, left") << "3-1" << true << 0 << 1;
}

void EntryFormTest::typedClass() {
  QFETCH(QString, typed);
  QFETCH(bool, leave);
  QFETCH(int, errors);
  QFETCH(int, students);
  Scene scene;
  scene.folder.Write("class/3-1.CSV", Sjis("1,森　ソラ,男\r\n"));
  ChooseFromList(scene.Box("ComboBox1"), 0);  // 1-1, its roster offered
  Retype(scene.Box("ComboBox1"), typed);
  // Every key reached the box.
  QCOMPARE(scene.Box("ComboBox1")->currentText(), typed);
  QCOMPARE(records::InternalEntryState().StudentClass, typed.toStdString());
  if (leave) QTest::keyClick(scene.Box("ComboBox1")->lineEdit(), Qt::Key_Tab);
  QCOMPARE(int(scene.fixture.dialogs.errors.size()), errors);
  if (errors == 1) {
    const records::Bytes path =
        records::JoinPath(records::JoinPath(records::WorkingFolder(), "class"), typed.toStdString() + ".CSV");
    QCOMPARE(scene.fixture.dialogs.errors.front(), records::FileOpenError(path).text());
  }
  QCOMPARE(scene.Box("ComboBox2")->count(), students);
}

void EntryFormTest::enterRefusesOverlongLine() {
  Scene scene;
  QGuiApplication::clipboard()->setText(QString(4100, 'a'));
  QTest::keySequence(scene.Box("ComboBox3")->lineEdit(), QKeySequence::Paste);
  QCOMPARE(records::InternalEntryState().Complaint.size(), 4100u);

  TypeStudent(scene.form);
  scene.Click("BitBtn2");
  QCOMPARE(scene.form->Visits().Count(), 0u);
  QCOMPARE(scene.fixture.dialogs.messages.size(), 1u);
  QVERIFY(scene.form->isVisible());
}

// The same values sit in differently named boxes in the two windows, so the table names the boxes
// for the test.
void EntryFormTest::valuesCarryOverToNextWindow_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QString>("cause");  // a box with fixed choices
  QTest::addColumn<QString>("arrivalHour");
  QTest::addColumn<QString>("arrivalMinute");
  QTest::newRow("TForm1") << kInternal << "ComboBox5"
                          << "ComboBox14"
                          << "ComboBox15";
  QTest::newRow("TForm2") << kSurgical << "ComboBox7"
                          << "ComboBox12"
                          << "ComboBox13";
}

// The next window shows what the fields carry: the values that describe the
// visit, not the child or the times of the child entered. An Enter there for
// another child writes those values.
void EntryFormTest::valuesCarryOverToNextWindow() {
  QFETCH(int, window);
  QFETCH(QString, cause);
  QFETCH(QString, arrivalHour);
  QFETCH(QString, arrivalMinute);
  Scene scene(window);
  ChooseFromList(scene.Box("ComboBox1"), 0);  // 1-1
  ChooseFromList(scene.Box("ComboBox2"), 1);  // 2,鈴木一郎,m
  ChooseFromList(scene.Box("ComboBox3"), 1);  // 腹痛
  ChooseFromList(scene.Box(qPrintable(cause)), 2);
  TypeInto(scene.Box(qPrintable(arrivalHour)), "08");
  TypeInto(scene.Box(qPrintable(arrivalMinute)), "05");
  scene.Click("BitBtn2");
  const QString causeShown = scene.Box(qPrintable(cause))->itemText(2);
  scene.fixture.dialogs.closeAnswers = {Answer::Yes};
  scene.Click("BitBtn3");
  QTRY_VERIFY(scene.form.isNull());

  scene.Open(window);
  QCOMPARE(scene.Box("ComboBox1")->currentText(), QStringLiteral("1-1"));
  QCOMPARE(scene.Box("ComboBox2")->currentText(), QString());
  QCOMPARE(scene.Box("ComboBox3")->currentText(), QStringLiteral("腹痛"));
  QCOMPARE(scene.Box(qPrintable(cause))->currentText(), causeShown);
  QCOMPARE(scene.Box(qPrintable(arrivalHour))->currentText(), QString());
  QCOMPARE(scene.Box(qPrintable(arrivalMinute))->currentText(), QString());
  // Showing is no change: no roster was read, and the untouched boxes still
  // show nothing.
  QCOMPARE(scene.Box("ComboBox2")->count(), 0);
  QVERIFY(scene.fixture.dialogs.errors.empty());
  QVERIFY(scene.Box("ComboBox4")->currentText().isEmpty() || cause == "ComboBox4");

  TypeStudent(scene.form, QStringLiteral("1,山田花子,f"));
  scene.Click("BitBtn2");
  const records::Bytes line = scene.Shown().at(0);
  QVERIFY(line.starts_with("09:05"));
  QVERIFY(line.find("1-1," + records::NormaliseStudent(Sjis("1,山田花子,f")) + ",") != std::string::npos);
  QVERIFY(line.find(Sjis("腹痛")) != std::string::npos);
  QVERIFY(line.find(causeShown.toStdString().empty() ? "" : records::Sjis(causeShown.toStdString())) !=
          std::string::npos);
}

// A box that shows a carried value is cleared as a user clears it, and the
// field then holds the empty text.
void EntryFormTest::clearingShownValueStoresEmptyText() {
  Scene scene;
  ChooseFromList(scene.Box("ComboBox3"), 0);   // 頭痛
  ChooseFromList(scene.Box("ComboBox18"), 2);  // 休養
  scene.Click("BitBtn3");
  QTRY_VERIFY(scene.form.isNull());

  scene.Open(kInternal);
  QComboBox* treatment = scene.Box("ComboBox18");
  QCOMPARE(treatment->currentText(), QStringLiteral("休養"));
  treatment->setFocus();
  treatment->lineEdit()->selectAll();
  QTest::keyClick(treatment->lineEdit(), Qt::Key_Delete);
  QCOMPARE(records::InternalEntryState().Treatment, records::Bytes());
  QCOMPARE(records::InternalEntryState().Complaint, Sjis("頭痛"));

  TypeStudent(scene.form);
  scene.Click("BitBtn2");
  QCOMPARE(scene.Shown().at(0), "09:05, :,,01,a,m ," + Sjis("頭痛") + ",,,,,,,,,,,,");
}

void EntryFormTest::deleteSelectedLineOnly() {
  Scene scene;
  for (const char* hour : {"08", "10", "09"}) {
    scene.Box("ComboBox14")->setFocus();
    scene.Box("ComboBox14")->lineEdit()->clear();
    TypeInto(scene.Box("ComboBox14"), hour);
    TypeInto(scene.Box("ComboBox15"), "00");
    scene.EnterChild();
    scene.Box("ComboBox15")->lineEdit()->clear();
  }
  QCOMPARE(scene.Shown().size(), 3u);
  QCOMPARE(scene.Shown()[1].substr(0, 5), "09:00");

  scene.Select(1);
  scene.Click("BitBtn4");
  records::Lines left = scene.Shown();
  QCOMPARE(left.size(), 2u);
  QCOMPARE(left[0].substr(0, 5), "08:00");
  QCOMPARE(left[1].substr(0, 5), "10:00");
  QCOMPARE(scene.form->Visits().All(), left);

  // One press removes one line: a second press finds nothing selected.
  scene.Click("BitBtn4");
  QCOMPARE(scene.Shown(), left);
}

void EntryFormTest::deleteWithoutSelection() {
  Scene scene;
  scene.EnterChild();
  scene.EnterChild();
  scene.Click("BitBtn4");
  QCOMPARE(scene.form->Visits().Count(), 2u);
  QVERIFY(scene.fixture.dialogs.errors.empty());
}

void EntryFormTest::correctionButtonsWithNothingToDoSaySo_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("children");  // entered before the press
  QTest::addColumn<QString>("said");
  const QString noLine = QString::fromUtf8("一覧の行を選んでください");
  for (const int w : {kInternal, kSurgical}) {
    const QByteArray kind = w == kInternal ? "TForm1: " : "TForm2: ";
    QTest::newRow(kind + "修正 with no line chosen") << w << "BitBtn5" << 2 << noLine;
    QTest::newRow(kind + "退室 with no line chosen") << w << "BitBtn6" << 2 << noLine;
    QTest::newRow(kind + "元に戻す with nothing done")
        << w << "BitBtn7" << 0 << QString::fromUtf8("元に戻せる操作はありません");
  }
}

// 修正, 退室 and 元に戻す with nothing to act on change nothing and say why,
// below the student box, instead of leaving the teacher to wonder.
void EntryFormTest::correctionButtonsWithNothingToDoSaySo() {
  QFETCH(int, window);
  QFETCH(QString, button);
  QFETCH(int, children);
  QFETCH(QString, said);
  Scene scene(window);
  for (int i = 0; i < children; ++i) scene.EnterChild(QStringLiteral("0%1,a,m").arg(i + 1));
  scene.List()->clearSelection();
  const records::Lines before = scene.Shown();
  scene.Click(button.toLatin1().constData());
  QCOMPARE(scene.form->findChild<QLabel*>("Label2")->text(), said);
  QCOMPARE(scene.Shown(), before);
  QVERIFY(scene.fixture.dialogs.errors.empty());
  QVERIFY(scene.fixture.dialogs.messages.empty());
  // The next child chosen takes the words away.
  Act(scene, window, "class 0");
  Act(scene, window, "student 0");
  QVERIFY(scene.form->findChild<QLabel*>("Label2")->text() != said);
}

void EntryFormTest::horizontalExtentCoversWidestLine_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("after Enter") << "enter";
  QTest::newRow("after Delete of the widest") << "delete";
  QTest::newRow("after load") << "load";
}

void EntryFormTest::horizontalExtentCoversWidestLine() {
  QFETCH(QString, how);
  Scene scene(kSurgical);
  const QString wide = QString(300, QChar(u'痛'));
  if (how == "load") {
    scene.folder.Write("log.CSV", StoredLog({"10:00,short", "09:00," + Sjis(wide.toUtf8().constData())}));
    scene.form->LoadVisits(scene.LogPath("log.CSV"));
  } else {
    scene.EnterChild();  // a short line
    TypeInto(scene.Box("ComboBox3"), wide);
    scene.EnterChild();  // the widest line, shown whole at once
    if (how == "delete") {
      scene.Select(1);
      scene.Click("BitBtn4");
    }
  }

  const QFontMetrics metrics(scene.List()->font());
  int widest = 0;
  for (const auto& line : scene.form->Visits().All()) {
    widest = std::max(widest, metrics.horizontalAdvance(Decoded(line)));
  }
  const int extent = scene.List()->model()->index(0, 0).data(Qt::SizeHintRole).toSize().width();
  QVERIFY2(extent >= widest && extent <= widest + 12,
           qPrintable(QStringLiteral("extent %1 for a widest line of %2").arg(extent).arg(widest)));

  QScrollBar* scroll = scene.List()->horizontalScrollBar();
  if (how == "delete") {
    QTRY_COMPARE(scroll->maximum(), 0);
  } else {
    QTRY_VERIFY(scroll->maximum() > 0);
    QTRY_VERIFY(scroll->maximum() + scene.List()->viewport()->width() >= widest);
  }
}

void EntryFormTest::shortcuts_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<QString>("does");  // "save" asks the save question, "enter" adds a line
  const int ctrl = Qt::ControlModifier;
  for (const int window : {kInternal, kSurgical}) {
    const QByteArray kind = window == kInternal ? "TForm1" : "TForm2";
    QTest::newRow(kind + ", Ctrl+S on 保存") << window << "BitBtn1" << int(Qt::Key_S) << ctrl << "save";
    QTest::newRow(kind + ", Ctrl+S in a box") << window << "ComboBox3" << int(Qt::Key_S) << ctrl << "save";
    QTest::newRow(kind + ", Ctrl+Enter in a box")
        << window << "ComboBox3" << int(Qt::Key_Return) << ctrl << "enter";
  }
  QTest::newRow("Ctrl+Enter in the date box")
      << kInternal << "Edit1" << int(Qt::Key_Return) << ctrl << "enter";
  QTest::newRow("Ctrl+Enter on the list")
      << kSurgical << "ListBox1" << int(Qt::Key_Return) << ctrl << "enter";
  // The keypad's Enter has a key code of its own and arrives with the keypad modifier set, so a
  // shortcut bound to Ctrl+Return alone would miss it.
  QTest::newRow("Ctrl+Enter of the keypad")
      << kInternal << "ComboBox1" << int(Qt::Key_Enter) << int(ctrl | Qt::KeypadModifier) << "enter";
  QTest::newRow("Ctrl+S on 削除") << kSurgical << "BitBtn4" << int(Qt::Key_S) << ctrl << "save";
  // Keys without Ctrl keep their meaning: Enter in a box does nothing.
  QTest::newRow("Enter in a box") << kInternal << "ComboBox3" << int(Qt::Key_Return) << 0 << "nothing";
  QTest::newRow("S typed in a box") << kInternal << "ComboBox3" << int(Qt::Key_S) << 0 << "nothing";
}

void EntryFormTest::shortcuts() {
  QFETCH(int, window);
  QFETCH(QString, focus);
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(QString, does);
  Scene scene(window);
  TypeStudent(scene.form);
  QWidget* control = scene.Control(qPrintable(focus));
  control->setFocus();
  QCOMPARE(QApplication::focusWidget(), control);
  scene.fixture.dialogs.answers = {Answer::No};

  QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  QCOMPARE(scene.fixture.dialogs.questions, does == "save" ? 1 : 0);
  QCOMPARE(scene.form->Visits().Count(), does == "enter" ? 1u : 0u);
  QVERIFY(scene.form->isVisible());

  // The tooltips name the keys.
  QCOMPARE(scene.Control("BitBtn1")->toolTip(), QStringLiteral("ファイルを保存します（Ctrl+S）"));
  QCOMPARE(scene.Control("BitBtn2")->toolTip(), QStringLiteral("データを記入します（Ctrl+Enter）"));
}

void EntryFormTest::saveAnswers_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("saved");
  QTest::addColumn<bool>("stillOpen");
  QTest::newRow("Yes saves and closes") << int(Answer::Yes) << true << false;
  QTest::newRow("No keeps the window") << int(Answer::No) << false << true;
  QTest::newRow("Cancel closes without saving") << int(Answer::Cancel) << false << false;
}

void EntryFormTest::saveAnswers() {
  QFETCH(int, answer);
  QFETCH(bool, saved);
  QFETCH(bool, stillOpen);
  Scene scene;
  ChooseFromList(scene.Box("ComboBox3"), 0);
  scene.EnterChild();
  ChooseFromList(scene.Box("ComboBox14"), 8);
  ChooseFromList(scene.Box("ComboBox15"), 30);
  scene.EnterChild();
  const records::Lines lines = scene.form->Visits().All();

  // While the message is up, the list shows what was written.
  records::Lines shownWhileMessage;
  scene.fixture.dialogs.whileMessageShown = [&] { shownWhileMessage = scene.Shown(); };
  scene.fixture.dialogs.answers = {Answer(answer)};
  scene.fixture.dialogs.closeAnswers = {Answer::Yes};
  scene.Click("BitBtn1");

  QCOMPARE(scene.fixture.dialogs.questions, 1);
  // Only Cancel drops the visits entered, and asks before it does.
  QCOMPARE(scene.fixture.dialogs.closeQuestions, Answer(answer) == Answer::Cancel ? 1 : 0);
  QCOMPARE(scene.LogExists("2010-04-09H.CSV"), saved);
  if (saved) {
    QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), StoredLog(lines));
    QCOMPARE(scene.fixture.dialogs.messages, std::vector<records::Bytes>{Sjis("保存しました！")});
    QCOMPARE(shownWhileMessage, (records::Lines{records::QuoteLine(lines[0]), records::QuoteLine(lines[1])}));
  } else {
    QVERIFY(scene.fixture.dialogs.messages.empty());
  }
  if (stillOpen) {
    QVERIFY(scene.form && scene.form->isVisible());
    QCOMPARE(scene.Shown(), lines);
  } else {
    QTRY_VERIFY(scene.form.isNull());
  }
}

// Answers the modal boxes as they come up, each by one key pressed as a user
// presses it, and keeps their texts.
void AnswerBoxes(QList<Qt::Key> keys, QStringList* texts, QPointer<QMessageBox> answered = nullptr) {
  // The list of keys gets shorter with each box answered, and the chain of timers ends when it is
  // empty. With too many keys the timers go on waiting for a further box.
  if (keys.isEmpty()) return;
  // Has to be called before the click that raises the box: a modal box runs its own event loop
  // inside that click, and the timer fires there. The keys are copied into the lambda, but texts
  // is a plain pointer, so the list must outlive the timers.
  QTimer::singleShot(20, [=]() mutable {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // Tries again 20 ms later until a box is up, and skips the one just answered in case it is
    // still closing. The QPointer turns null once that box is destroyed, so a new box at the same
    // address is not taken for it.
    if (!box || box == answered) return AnswerBoxes(keys, texts, answered);
    *texts << box->text();
    // Sent to the box's window and not to a button, so that the box itself decides what Enter, Esc
    // or a letter means.
    QTest::keyClick(box->windowHandle(), keys.takeFirst());
    AnswerBoxes(keys, texts, box);
  });
}

void EntryFormTest::saveThroughRealBoxes() {
  Scene scene;
  windows::QtDialogs real(Sjis("Hokenshitsu"));
  windows::Services services{real, FixedNow, records::JapaneseDesktopSettings()};
  QStringList texts;

  // Esc answers Cancel: the window closes and nothing is written.
  QPointer<windows::EntryForm> form = new windows::TForm1(services);
  form->SetDateBoxText(records::DateBoxText({2010, 4, 9}, services.settings));
  form->show();
  AnswerBoxes({Qt::Key_Escape}, &texts);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  QCOMPARE(texts, QStringList{"変更を保存しますか"});
  QTRY_VERIFY(form.isNull());
  QVERIFY(!scene.LogExists("2010-04-09H.CSV"));

  // Enter answers Yes: the log is written and the message says so.
  texts.clear();
  form = new windows::TForm1(services);
  form->SetDateBoxText(records::DateBoxText({2010, 4, 9}, services.settings));
  form->show();
  TypeStudent(form);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  AnswerBoxes({Qt::Key_Return, Qt::Key_Return}, &texts);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  QCOMPARE(texts, (QStringList{"変更を保存しますか", "保存しました！"}));
  QTRY_VERIFY(form.isNull());
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), StoredLog({"09:05, :,,01,a,m ,,,,,,,,,,,,,"}));
}

void EntryFormTest::realBoxesShowTheirTitleWhole_data() {
  QTest::addColumn<QString>("box");
  QTest::newRow("message") << "message";
  QTest::newRow("error") << "error";
  QTest::newRow("save question") << "save";
  QTest::newRow("close question") << "close";
}

// A box with a short text is still as wide as its title and the title bar's
// buttons.
void EntryFormTest::realBoxesShowTheirTitleWhole() {
  QFETCH(QString, box);
  windows::QtDialogs real(Sjis("Hokenshitsu-Kirokuyou"));
  int width = 0;
  QString title;
  // Runs inside the event loop of the box opened below. The captured variables are filled by the
  // time the call returns, because that call blocks until reject() closes the box.
  QTimer::singleShot(20, [&] {
    auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(shown);
    width = shown->width();
    title = shown->windowTitle();
    shown->reject();
  });
  if (box == "message") real.ShowMessage(nullptr, Sjis("保存しました！"));
  if (box == "error") real.ShowError(nullptr, "x");
  if (box == "save") real.AskSaveChanges(nullptr);
  if (box == "close") real.AskCloseUnsaved(nullptr);
  QFont bold = QApplication::font("QMessageBox");
  bold.setBold(true);
  // The title bar is not drawn by the box itself, so the width needed is an estimate: the title in
  // bold, plus 100 pixels for the buttons.
  QVERIFY2(width >= QFontMetrics(bold).horizontalAdvance(title) + 100,
           qPrintable(QStringLiteral("%1 wide for the title %2").arg(width).arg(title)));
}

void EntryFormTest::enterKeyAtOnceAsksToSave() {
  Scene scene;
  scene.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(scene.form));
  // The focus starts on Save, which is why Enter works straight after opening, without a click or
  // a Tab.
  QCOMPARE(QApplication::focusWidget(), scene.Control("BitBtn1"));

  // Esc means nothing to the window; Enter presses the focused Save button.
  QTest::keyClick(scene.form->windowHandle(), Qt::Key_Escape);
  QVERIFY(scene.form && scene.form->isVisible());
  scene.fixture.dialogs.answers = {Answer::No};
  QTest::keyClick(scene.form->windowHandle(), Qt::Key_Return);
  QCOMPARE(scene.fixture.dialogs.questions, 1);
}

void EntryFormTest::editedDateBoxAddsToThatDate_data() {
  QTest::addColumn<int>("answer");  // to the question naming both dates
  QTest::addColumn<bool>("deleteLoaded");
  QTest::addColumn<bool>("loaded");  // the window loaded a log
  QTest::newRow("Enter: the entered visit goes, the loaded stays") << int(Answer::Yes) << false << true;
  QTest::newRow("a loaded visit deleted is deleted from its own date") << int(Answer::Yes) << true << true;
  QTest::newRow("Esc: nothing is written") << int(Answer::Cancel) << false << true;
  QTest::newRow("nothing loaded: no question") << int(Answer::Cancel) << false << false;
}

// The teacher opens a day, changes the date box to the day before to log a
// forgotten visit, and saves: that day's visits stay and the visit entered
// joins them; the visits loaded from the day opened stay in its log. She is
// told both dates and counts first.
void EntryFormTest::editedDateBoxAddsToThatDate() {
  QFETCH(int, answer);
  QFETCH(bool, deleteLoaded);
  QFETCH(bool, loaded);
  Scene scene(kSurgical);
  const std::string opened = StoredLog({"08:00,today", "08:10,also today"});
  if (loaded) {
    scene.folder.Write("2010-04-09G.CSV", opened);
    scene.form->LoadVisits(scene.LogPath("2010-04-09G.CSV"));
  }
  const std::string dayBefore = StoredLog({"08:30,earlier", "12:00,later"});
  scene.folder.Write("2010-04-08G.CSV", dayBefore);
  auto* dateBox = scene.Control<QLineEdit>("Edit1");
  dateBox->setFocus();
  dateBox->end(false);
  QTest::keyClick(dateBox, Qt::Key_Backspace);
  QTest::keyClicks(dateBox, "8");
  QCOMPARE(dateBox->text(), QStringLiteral("設定日:2010/04/08"));
  if (deleteLoaded) {
    scene.Select(1);
    scene.Click("BitBtn4");
  }
  scene.EnterChild();
  const records::Bytes entered = "09:05,:,,01,a,m ,,,,,,,,,";

  scene.fixture.dialogs.apartAnswer = Answer(answer);
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  if (!loaded) {
    QVERIFY(scene.fixture.dialogs.apartQuestions.empty());
    QCOMPARE(scene.folder.Read("2010-04-08G.CSV"), StoredLog({"08:30,earlier", entered, "12:00,later"}));
    return;
  }
  QCOMPARE(scene.fixture.dialogs.apartQuestions.size(), 1u);
  const auto& question = scene.fixture.dialogs.apartQuestions.front();
  QCOMPARE(question.loadedDate, "2010/04/09");
  QCOMPARE(question.loaded, deleteLoaded ? 1u : 2u);
  QCOMPARE(question.date, "2010/04/08");
  QCOMPARE(question.entered, 1u);
  if (Answer(answer) == Answer::Cancel) {
    QCOMPARE(scene.folder.Read("2010-04-08G.CSV"), dayBefore);
    QCOMPARE(scene.folder.Read("2010-04-09G.CSV"), opened);
    QVERIFY(scene.form && scene.form->isVisible());
    return;
  }
  QCOMPARE(scene.folder.Read("2010-04-08G.CSV"), StoredLog({"08:30,earlier", entered, "12:00,later"}));
  QCOMPARE(scene.folder.Read("2010-04-09G.CSV"), deleteLoaded ? StoredLog({"08:00,today"}) : opened);
  QCOMPARE(Decoded(scene.folder.Read("backup/2010-04-08G.CSV.0001-20100409-090507")), Decoded(dayBefore));
  QCOMPARE(scene.fixture.dialogs.messages,
           std::vector<records::Bytes>{Sjis("保存しました！\n2010/04/08 の記録に追加しました。"
                                            "その日にすでにあった来室記録 2 件もそのまま残っています。")});
  QTRY_VERIFY(scene.form.isNull());
}

// Two machines open the same empty day; one logs two visits and saves, then
// the other logs one and saves: all three stay.
void EntryFormTest::twoWindowsSavingOneDateKeepEveryVisit() {
  Scene scene;
  QPointer<windows::EntryForm> other = new windows::TForm1(scene.fixture.services);
  other->SetDateBoxText(records::DateBoxText({2010, 4, 9}, scene.fixture.services.settings));

  TypeInto(scene.Box("ComboBox1"), "1-1");
  scene.EnterChild();
  scene.Box("ComboBox1")->lineEdit()->clear();
  TypeInto(scene.Box("ComboBox1"), "1-2");
  scene.EnterChild();
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QCOMPARE(scene.fixture.dialogs.messages, std::vector<records::Bytes>{Sjis("保存しました！")});

  other->show();
  QVERIFY(QTest::qWaitForWindowExposed(other));
  TypeInto(other->findChild<QComboBox*>("ComboBox1"), "9-9");
  TypeStudent(other);
  QTest::mouseClick(other->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  scene.fixture.dialogs.answers = {Answer::Yes};
  QTest::mouseClick(other->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);

  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"),
           StoredLog({"09:05, :,1-1,01,a,m ,,,,,,,,,,,,,", "09:05, :,1-2,01,a,m ,,,,,,,,,,,,,",
                      "09:05, :,9-9,01,a,m ,,,,,,,,,,,,,"}));
  QCOMPARE(
      scene.fixture.dialogs.messages.back(),
      Sjis("保存しました！\nほかの画面やパソコンでこの日に保存された来室記録 2 件も消さずに残しています。"));
  QTRY_VERIFY(other.isNull());
}

void EntryFormTest::dateBoxWithoutDate_data() {
  QTest::addColumn<QString>("text");         // the whole text of the box
  QTest::addColumn<QByteArray>("notADate");  // what the error quotes
  const QString caption = QStringLiteral("設定日:");
  // Far more digits than any number type holds: the text has to be rejected as no date, not
  // overflow into one.
  const QString digits(10'000, QLatin1Char('9'));
  // The caption is missing as well, since the paste replaces the whole text. Where the caption is
  // present, the error quotes just what follows it.
  QTest::newRow("a word") << QStringLiteral("あした") << QByteArray(Sjis("あした").c_str());
  QTest::newRow("an empty box") << QString() << QByteArray();
  QTest::newRow("the caption alone") << caption << QByteArray();
  QTest::newRow("10,000 digits") << caption + digits << digits.toLatin1();
  QTest::newRow("month 13") << caption + "2010/13/09" << QByteArray("2010/13/09");
  QTest::newRow("30 February") << caption + "2010/02/30" << QByteArray("2010/02/30");
  QTest::newRow("the year 10000") << caption + "10000/04/09" << QByteArray("10000/04/09");
}

// The box is filled as a user does: emptied, or all of it replaced by a paste.
void EntryFormTest::dateBoxWithoutDate() {
  QFETCH(QString, text);
  QFETCH(QByteArray, notADate);
  Scene scene;
  auto* dateBox = scene.Control<QLineEdit>("Edit1");
  dateBox->setFocus();
  dateBox->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(dateBox, Qt::Key_Backspace);
  } else {
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(dateBox, QKeySequence::Paste);
  }
  QCOMPARE(dateBox->text(), text);
  scene.EnterChild();
  const records::Lines lines = scene.Shown();
  const auto before = testsupport::Snapshot(scene.folder.path());

  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QCOMPARE(scene.fixture.dialogs.errors,
           std::vector<records::Bytes>{records::NotADateError(notADate.toStdString()).text()});
  QVERIFY(scene.fixture.dialogs.messages.empty());
  QCOMPARE(testsupport::Differences(before, testsupport::Snapshot(scene.folder.path())), std::string());
  QVERIFY(scene.form && scene.form->isVisible());
  QCOMPARE(scene.Shown(), lines);
}

void EntryFormTest::unwritableLogKeepsWindowAndList() {
  Scene scene;
  const std::string old = StoredLog({"08:00, :,,,,,,,,,,,,,,,"});
  const auto log = scene.folder.Write("2010-04-09H.CSV", old);
  std::filesystem::permissions(log, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                        std::filesystem::perms::others_read);
  scene.EnterChild();
  scene.EnterChild();
  const records::Lines lines = scene.Shown();

  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QCOMPARE(scene.fixture.dialogs.errors,
           std::vector<records::Bytes>{records::FileCreateError(log.string()).text()});
  QVERIFY(scene.fixture.dialogs.messages.empty());
  QVERIFY(scene.form && scene.form->isVisible());
  QCOMPARE(scene.Shown(), lines);
  QCOMPARE(scene.form->Visits().All(), lines);
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), old);

  // Once the file may be written again, the same list saves.
  std::filesystem::permissions(log, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  // The window loaded nothing, so the line already there stays beside its own.
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), old + StoredLog(lines));
}

// A log damaged into one line of megabytes: the list shows its start (laying
// out all of it held the window for many seconds at every paint), the save
// writes it back whole, and both run under the busy cursor.
namespace {
std::vector<int> gCursorShapes;
void NoteCursor(std::string_view step) {
  if (step != "written") return;
  const QCursor* cursor = QGuiApplication::overrideCursor();
  gCursorShapes.push_back(cursor ? int(cursor->shape()) : -1);
}
}  // namespace

void EntryFormTest::lineOfMegabytesShowsCutAndSavesWhole() {
  Scene scene;
  const records::Bytes line = records::Bytes(3'000'000, 'a') + Sjis("頭痛");
  scene.folder.Write("2010-04-09H.CSV", line + "\r\n");
  scene.form->LoadVisits(scene.LogPath("2010-04-09H.CSV"));
  QVERIFY(!QGuiApplication::overrideCursor());
  const QModelIndex row = scene.List()->model()->index(0, 0);
  const QString shown = row.data(Qt::DisplayRole).toString();
  QCOMPARE(shown, QString(int(windows::VisitListModel::kShownBytes), QLatin1Char('a')) + QStringLiteral("…"));
  QCOMPARE(row.data(windows::VisitListModel::BytesRole).toByteArray().size(), qsizetype(line.size()));
  // A character at the cut is left whole or out, never halved.
  QCOMPARE(windows::VisitListModel::ShownPart(std::string(8191, 'a') + Sjis("頭痛")), std::string(8191, 'a'));

  gCursorShapes.clear();
  records::ObserveSaveSteps(NoteCursor);
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  records::ObserveSaveSteps(nullptr);
  QCOMPARE(gCursorShapes, std::vector<int>{int(Qt::WaitCursor)});
  QVERIFY(!QGuiApplication::overrideCursor());
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), records::QuoteLine(line) + "\r\n");
}

void EntryFormTest::savePastMidnight_data() {
  QTest::addColumn<Date>("openedFor");             // the date box at the opening, on 9 April
  QTest::addColumn<std::optional<Date>>("typed");  // the date box changed by the teacher
  QTest::addColumn<Date>("savedOn");
  QTest::addColumn<DayAnswer>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<QString>("written");  // the day log saved, none after Cancel
  const Date ninth{2010, 4, 9}, tenth{2010, 4, 10}, eighth{2010, 4, 8};
  const std::optional<Date> untouched;
  QTest::newRow("past midnight: the day it was opened for")
      << ninth << untouched << tenth << DayAnswer::Opened << true << "2010-04-09H.CSV";
  QTest::newRow("past midnight: today")
      << ninth << untouched << tenth << DayAnswer::Today << true << "2010-04-10H.CSV";
  // An empty file name marks the row in which the save is called off. savePastMidnight then saves
  // a second time to see that the question returns.
  QTest::newRow("past midnight: cancelled") << ninth << untouched << tenth << DayAnswer::Cancel << true << "";
  // The new day need not be the next one: three days lie between the opening and the save.
  QTest::newRow("over a weekend") << ninth << untouched << Date{2010, 4, 12} << DayAnswer::Today << true
                                  << "2010-04-12H.CSV";
  QTest::newRow("the same day") << ninth << untouched << ninth << DayAnswer::Today << false
                                << "2010-04-09H.CSV";
  // The window opens on the 9th for the 8th, so its date was not that day's date even then. Were
  // the question asked all the same, the answer Today would move the visits to the 10th, and the
  // file name would show it.
  QTest::newRow("opened for the day before")
      << eighth << untouched << tenth << DayAnswer::Today << false << "2010-04-08H.CSV";
  QTest::newRow("the date box changed")
      << ninth << std::optional<Date>(eighth) << tenth << DayAnswer::Today << false << "2010-04-08H.CSV";
}

// A window opened for today and left open past midnight asks once whether
// its visits belong to the day it was opened for or to today; any date the
// teacher chose is saved as chosen.
void EntryFormTest::savePastMidnight() {
  QFETCH(Date, openedFor);
  QFETCH(std::optional<Date>, typed);
  QFETCH(Date, savedOn);
  QFETCH(DayAnswer, answer);
  QFETCH(bool, asked);
  QFETCH(QString, written);
  Scene scene;
  const records::RegionalSettings& settings = scene.fixture.services.settings;
  scene.form->SetDateBoxText(records::DateBoxText(openedFor, settings));
  if (typed) {
    auto* dateBox = scene.Control<QLineEdit>("Edit1");
    dateBox->selectAll();
    TypeText(dateBox, Decoded(records::DateBoxText(*typed, settings)));
  }
  scene.EnterChild();
  const auto before = testsupport::Snapshot(scene.folder.path());
  scene.fixture.services.now = [savedOn] { return records::Moment{savedOn, 0, 10, 0}; };
  scene.fixture.dialogs.dayAnswer = answer;
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");

  using Question = std::pair<records::Bytes, records::Bytes>;
  const std::vector<Question> question{
      {records::ShortDateText(openedFor, settings), records::ShortDateText(savedOn, settings)}};
  QCOMPARE(scene.fixture.dialogs.dateQuestions, asked ? question : std::vector<Question>{});
  if (written.isEmpty()) {
    QCOMPARE(testsupport::Differences(before, testsupport::Snapshot(scene.folder.path())), std::string());
    QVERIFY(scene.form && scene.form->isVisible());
    // Not answered, so asked again at the next save.
    scene.fixture.dialogs.dayAnswer = DayAnswer::Opened;
    scene.fixture.dialogs.answers = {Answer::Yes};
    scene.Click("BitBtn1");
    QCOMPARE(scene.fixture.dialogs.dateQuestions, (std::vector<Question>{question[0], question[0]}));
    written = QStringLiteral("2010-04-09H.CSV");
  }
  std::vector<std::string> logs;
  for (const auto& entry : std::filesystem::directory_iterator(scene.folder.path())) {
    if (entry.path().filename().string().ends_with("H.CSV")) logs.push_back(entry.path().filename().string());
  }
  QCOMPARE(logs, std::vector<std::string>{written.toStdString()});
  QTRY_VERIFY(scene.form.isNull());
}

// Answered once, the question is not asked again when the save has to be
// tried again.
void EntryFormTest::savePastMidnightAsksOnce() {
  Scene scene;
  const auto log = scene.folder.Write("2010-04-09H.CSV", "");
  std::filesystem::permissions(log, std::filesystem::perms::owner_read);
  scene.EnterChild();
  scene.fixture.services.now = [] { return records::Moment{{2010, 4, 10}, 0, 10, 0}; };
  scene.fixture.dialogs.dayAnswer = DayAnswer::Opened;
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QCOMPARE(scene.fixture.dialogs.errors.size(), 1u);
  std::filesystem::permissions(log, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QCOMPARE(scene.fixture.dialogs.dateQuestions.size(), 1u);
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), StoredLog({"09:05, :,,01,a,m ,,,,,,,,,,,,,"}));
}

void EntryFormTest::closing_data() {
  QTest::addColumn<QString>("way");      // button, title bar, or Save then Cancel
  QTest::addColumn<QString>("changes");  // what the list went through
  QTest::addColumn<int>("answer");       // to the question, should it come
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("closed");

  for (const char* way : {"button", "title bar", "save cancelled"}) {
    const QByteArray w(way);
    // The answer No is there to catch a needless question: if one came, the window would stay open
    // and the row would fail. The loaded log that was left alone works the same way.
    QTest::newRow(w + ", nothing entered") << way << "none" << int(Answer::No) << false << true;
    QTest::newRow(w + ", a visit entered, Yes") << way << "entered" << int(Answer::Yes) << true << true;
    QTest::newRow(w + ", a visit entered, No") << way << "entered" << int(Answer::No) << true << false;
  }
  QTest::newRow("a log loaded and left alone") << "button"
                                               << "loaded" << int(Answer::No) << false << true;
  QTest::newRow("a loaded visit deleted, Yes") << "title bar"
                                               << "deleted" << int(Answer::Yes) << true << true;
  QTest::newRow("a loaded visit deleted, No") << "button"
                                              << "deleted" << int(Answer::No) << true << false;
}

void EntryFormTest::closing() {
  QFETCH(QString, way);
  QFETCH(QString, changes);
  QFETCH(int, answer);
  QFETCH(bool, asked);
  QFETCH(bool, closed);
  Scene scene;
  const std::string log = StoredLog({"08:00, :,,,,,,,,,,,,,,,", "10:00, :,,,,,,,,,,,,,,,"});
  if (changes == "loaded" || changes == "deleted") {
    scene.folder.Write("2010-04-09H.CSV", log);
    scene.form->LoadVisits(scene.LogPath("2010-04-09H.CSV"));
  }
  if (changes == "deleted") {
    scene.Select(0);
    scene.Click("BitBtn4");
  }
  if (changes == "entered") scene.EnterChild();
  const records::Lines lines = scene.Shown();
  const auto before = testsupport::Snapshot(scene.folder.path());

  scene.fixture.dialogs.closeAnswers = {Answer(answer)};
  if (way == "title bar") {
    // What the window system sends when the title bar's close button is pressed.
    QCloseEvent close;
    QCoreApplication::sendEvent(scene.form->windowHandle(), &close);
  } else if (way == "save cancelled") {
    scene.fixture.dialogs.answers = {Answer::Cancel};
    scene.Click("BitBtn1");
  } else {
    scene.Click("BitBtn3");
  }

  QCOMPARE(scene.fixture.dialogs.closeQuestions, asked ? 1 : 0);
  QCOMPARE(testsupport::Differences(before, testsupport::Snapshot(scene.folder.path())), std::string());
  if (closed) {
    QTRY_VERIFY(scene.form.isNull());
    return;
  }
  // Back in the window with every line; a save now writes them.
  RunQueued();
  QVERIFY(scene.form && scene.form->isVisible());
  QCOMPARE(scene.Shown(), lines);
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QTRY_VERIFY(scene.form.isNull());
  QCOMPARE(scene.folder.Read("2010-04-09H.CSV"), StoredLog(lines));
  QCOMPARE(scene.fixture.dialogs.closeQuestions, 1);
}

// A save that fails leaves the visits unsaved: closing still asks.
void EntryFormTest::closingAfterFailedSaveAsks() {
  Scene scene;
  const auto log = scene.folder.Write("2010-04-09H.CSV", "");
  std::filesystem::permissions(log, std::filesystem::perms::owner_read);
  scene.EnterChild();
  scene.fixture.dialogs.answers = {Answer::Yes};
  scene.Click("BitBtn1");
  QCOMPARE(scene.fixture.dialogs.errors.size(), 1u);

  scene.Click("BitBtn3");
  QCOMPARE(scene.fixture.dialogs.closeQuestions, 1);
  QVERIFY(scene.form && scene.form->isVisible());
}

// The real question: its caption, icon and texts, いいえ for Enter and Esc,
// はい to close.
void EntryFormTest::closeQuestionThroughRealBox() {
  Scene scene;
  windows::QtDialogs real(Sjis("Hokenshitsu"));
  windows::Services services{real, FixedNow, records::JapaneseDesktopSettings()};
  QPointer<windows::EntryForm> form = new windows::TForm2(services);
  form->show();
  TypeStudent(form);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);

  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
  QString defaultButton;
  QTimer::singleShot(20, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    QVERIFY(box);
    caption = box->windowTitle();
    text = box->text();
    icon = box->icon();
    for (QAbstractButton* button : box->buttons()) buttons << button->text();
    defaultButton = box->defaultButton()->text();
  });
  QStringList texts;
  AnswerBoxes({Qt::Key_Escape}, &texts);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  QCOMPARE(caption, QStringLiteral("Hokenshitsu"));
  QCOMPARE(text, QStringLiteral("保存していない来室記録があります。保存せずに閉じますか？"));
  QCOMPARE(icon, QMessageBox::Warning);
  buttons.sort();
  QCOMPARE(buttons, (QStringList{"いいえ(&N)", "はい(&Y)"}));
  QCOMPARE(defaultButton, QStringLiteral("いいえ(&N)"));
  RunQueued();
  QVERIFY(form && form->isVisible());

  AnswerBoxes({Qt::Key_Return}, &texts);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  RunQueued();
  QVERIFY(form && form->isVisible());

  AnswerBoxes({Qt::Key_Y}, &texts);
  QTest::mouseClick(form->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  QTRY_VERIFY(form.isNull());
  QCOMPARE(texts.size(), 3);
  QVERIFY(!scene.LogExists("2010-04-09G.CSV"));
}

void EntryFormTest::execModalReturnsOnceClosed() {
  ServicesFixture fixture;
  QPointer<windows::EntryForm> form = new windows::TForm2(fixture.services);
  bool modalWhileShown = false;
  // ExecModal blocks until the window closes, so the click that closes it is queued first and runs
  // once the event loop inside ExecModal is going. Nothing was entered, so no question comes in
  // between.
  QTimer::singleShot(0, [&] {
    modalWhileShown = QApplication::activeModalWidget() == form.data();
    QTest::mouseClick(form->findChild<QPushButton*>("BitBtn3"), Qt::LeftButton);
  });
  form->ExecModal();
  // No waiting here: the window must already be destroyed when ExecModal returns, so a caller may
  // not use the pointer afterwards.
  QVERIFY(form.isNull());
  QVERIFY(modalWhileShown);
}

// Supplies main(), which creates the application object and runs the private slots. The include
// after it brings in moc's output, needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(EntryFormTest)
#include "tst_entryform.moc"
