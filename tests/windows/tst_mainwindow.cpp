// The main window: its layout, clock, date picker, keyboard and ending.

#include <zlib.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <optional>

#include "records/codepage.h"
#include "records/dates.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/openwindows.h"
#include "windows/StatsForm.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/displaytext.h"
#include "windows/historyform.h"
#include "windows/journalform.h"
#include "windows/theme.h"

using records::Date;
using records::Moment;
using records::TVisitKind;
using windows::Face;
using windows::TForm_top;

namespace {

// The main window itself asks nothing. An entry button shows the error of
// the first list it cannot read, which tells the kind it opens.
class ErrorsOnlyDialogs : public windows::Dialogs {
 public:
  std::vector<records::Bytes> errors;
  void ShowMessage(QWidget*, const records::Bytes&) override { QFAIL("unexpected message box"); }
  void ShowError(QWidget*, const records::Bytes& text) override { errors.push_back(text); }
  Answer AskSaveChanges(QWidget*) override {
    // QFAIL ends in a plain return, which a function with a result cannot use. So the failure is
    // recorded directly and a harmless answer is returned.
    QTest::qFail("unexpected confirmation box", __FILE__, __LINE__);
    return Answer::Cancel;
  }
  Answer AskCloseUnsaved(QWidget*) override {
    QTest::qFail("unexpected question before closing", __FILE__, __LINE__);
    return Answer::No;
  }
  DayAnswer AskSaveDate(QWidget*, const records::Bytes&, const records::Bytes&) override {
    QTest::qFail("unexpected question of the date", __FILE__, __LINE__);
    return DayAnswer::Cancel;
  }
};

// Month, day, hour, minute and second are all single digits, so a form with leading zeros and one
// without give different texts.
const Moment kFivePastNine{{2010, 4, 9}, 9, 5, 7};

// One main window on a clock that the test sets, in a working folder with a
// class list and no complaint lists: an entry button then reports the
// complaint list of its kind and opens nothing.
struct MainWindow {
  // The window reads the time through the lambda on each use, so a test moves the clock by
  // assigning to now. The lambda and the window hold on to this very object, which therefore must
  // not be copied or moved.
  explicit MainWindow(Moment start = kFivePastNine,
                      records::RegionalSettings settings = records::JapaneseDesktopSettings())
      : now(start), services{dialogs, [this] { return now; }, std::move(settings)}, window(services) {
    folder.Write("Class.TXT", "1-1\r\n");
  }

  // The kinds whose opening was asked for, from the errors shown.
  std::vector<TVisitKind> opened() const {
    std::vector<TVisitKind> kinds;
    for (const records::Bytes& error : dialogs.errors) {
      // Only the name of the surgical list is looked for; an error of some other sort would count
      // as an internal visit. The errors stand in the order of the presses, and so do the kinds.
      kinds.push_back(error.find(records::Sjis("外科ITEM.CSV")) != records::Bytes::npos
                          ? records::vkSurgical
                          : records::vkInternal);
    }
    return kinds;
  }

  // Finds a child by object name and type. A missing one is reported with its name and given back
  // as null, which the test then has to check.
  template <typename T = QWidget>
  T* child(const char* name) {
    T* found = window.findChild<T*>(QLatin1String(name));
    if (!found) qWarning("no control %s", name);
    return found;
  }

  // Keyboard tests need this first: until a window is active, QApplication::focusWidget() may be
  // null.
  void showActive() {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }

  // Sets off the timer's signal by name, as the signal is private to QTimer. The clock's slot runs
  // at once, so no test has to wait a second for it.
  void tick() { QVERIFY(QMetaObject::invokeMethod(child<QTimer>("Timer1"), "timeout")); }

  // The members are built from here down and destroyed from the bottom up: the window goes first,
  // then the services and dialogs that it uses, and the folder last.
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ErrorsOnlyDialogs dialogs;
  Moment now;
  windows::Services services;
  TForm_top window;
};

// The family a face shows in: its own where it is installed, otherwise its
// substitute's.
QString ShownFamily(Face face) { return QFontInfo(QFont(windows::FaceName(face))).family(); }

// Label and Caption are both QLabels, a Caption having a sunken frame. The kind selects the checks
// in controls() and the palette role below.
enum class Kind { Label, Caption, Button, Picker };

// The colour that a control draws its text in.
QColor TextColour(QWidget* control, Kind kind) {
  // Each kind of control draws its text in another palette role. Asked for the wrong one, the
  // palette would answer with a colour that is not on the screen.
  switch (kind) {
    case Kind::Button:
      return control->palette().color(QPalette::ButtonText);
    case Kind::Picker:
      return control->palette().color(QPalette::Text);
    default:
      return control->palette().color(QPalette::WindowText);
  }
}

}  // namespace

// QtTest keeps the columns of its data tables in QVariants, which need these types declared. The
// macro has to stand at global scope, so it comes after the namespace is closed.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Face)
Q_DECLARE_METATYPE(TVisitKind)
Q_DECLARE_METATYPE(Moment)

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before the other slots. The substitutes must be known before a window
  // makes its first font.
  void initTestCase() { windows::RegisterFontSubstitutes(); }

  void controls_data();
  void controls();
  void facesShowInInstalledSubstitutes_data();
  void facesShowInInstalledSubstitutes();
  void window();
  void clockShowsItsDesignTextUntilTheFirstTick();
  void clockTicksEverySecond();
  void clock_data();
  void clock();
  void pickerTakesATypedDate_data();
  void pickerTakesATypedDate();
  void pickerFollowsTheDayUntilChanged_data();
  void pickerFollowsTheDayUntilChanged();
  void pickerShowsTheShortDateForm_data();
  void pickerShowsTheShortDateForm();
  void pickerHoldsAnyDate_data();
  void pickerHoldsAnyDate();
  void pickerChangedByTheUser();
  void keyboardOrder_data();
  void keyboardOrder();
  void entryButtons_data();
  void entryButtons();
  void reportWindowsStayBesideTheMainWindow_data();
  void reportWindowsStayBesideTheMainWindow();
  void reportWindowsGoWithTheMainWindow();
  void aboutButton();
  void ending_data();
  void ending();
};

void MainWindowTest::controls_data() {
  // The name of each row is the object name of the control, by which the test finds it.
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<QRect>("place");  // labels and captions: the left and top only
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<Face>("face");
  QTest::addColumn<int>("pixelHeight");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QColor>("colour");

  const Face round = Face::RoundGothic;
  // clang-format off
  QTest::newRow("Label1")          << Kind::Label   << QRect(40, 32, 294, 48)   << "今日の来室者" << ""
                                   << round << 48 << true << QColor(255, 0, 255);
  // The caption is the design text, because no timer has fired when the test reads it.
  QTest::newRow("Label2")          << Kind::Label   << QRect(160, 96, 118, 33)  << "Label2" << ""
                                   << round << 32 << true << QColor(0, 128, 0);
  // Captions are compared character by character, with the spaces, half or full width, that pad
  // them.
  QTest::newRow("BitBtn1")         << Kind::Button  << QRect(512, 168, 137, 49) << " 内科入力 " << "内科的データを入力します"
                                   << round << 29 << false << QColor(0, 128, 128);
  // The date is that of the clock the window starts on, kFivePastNine.
  QTest::newRow("DateTimePicker1") << Kind::Picker  << QRect(160, 168, 313, 45) << "2010/04/09" << "入力日を設定します"
                                   << round << 37 << false << QColor(0, 0, 0);
  QTest::newRow("StaticText1")     << Kind::Caption << QRect(32, 96, 97, 33)    << " 本 日 " << ""
                                   << round << 29 << true << QColor(0, 128, 0);
  QTest::newRow("StaticText2")     << Kind::Caption << QRect(32, 168, 94, 33)   << "設定日" << ""
                                   << round << 29 << true << QColor(255, 0, 0);
  QTest::newRow("BitBtn2")         << Kind::Button  << QRect(512, 40, 128, 41)  << "　終　了　" << "プログラムを終了します"
                                   << Face::Textbook << 32 << true << QColor(128, 0, 0);
  QTest::newRow("StaticText3")     << Kind::Caption << QRect(120, 608, 501, 31) << "保健室利用者記録　Version 1.20" << ""
                                   << round << 27 << true << QColor(0, 128, 128);
  QTest::newRow("BitBtn3")         << Kind::Button  << QRect(512, 256, 137, 49) << " 外科入力" << "外科的データを入力します"
                                   << round << 29 << false << QColor(128, 0, 128);
  QTest::newRow("BitBtn4")         << Kind::Button  << QRect(512, 344, 137, 49) << "集計" << "来室の集計を表示します"
                                   << round << 29 << false << QColor(0, 0, 128);
  QTest::newRow("BitBtn5")         << Kind::Button  << QRect(512, 432, 137, 49) << " 来室履歴 " << "生徒ごとの来室履歴を見ます"
                                   << round << 29 << false << QColor(0, 0, 128);
  QTest::newRow("BitBtn6")         << Kind::Button  << QRect(512, 520, 137, 33) << "バージョン情報" << "版数とライセンスを表示します"
                                   << round << 16 << false << QColor(0, 0, 128);
  QTest::newRow("JournalButton")   << Kind::Button  << QRect(160, 256, 137, 49) << "保健日誌" << "設定日の保健日誌を作り、印刷します"
                                   << round << 29 << false << QColor(0, 0, 128);
  QTest::newRow("ListsButton")     << Kind::Button  << QRect(512, 561, 137, 33) << "名簿・一覧" << "クラス・名簿・主訴の一覧を用意します"
                                   << round << 16 << false << QColor(0, 0, 128);
  QTest::newRow("LedgerButton")    << Kind::Button  << QRect(160, 432, 313, 49) << "災害共済給付" << "医療機関を受診したけがの給付の記録を見ます"
                                   << round << 29 << false << QColor(0, 0, 128);
  // clang-format on
}

void MainWindowTest::controls() {
  QFETCH(Kind, kind);
  QFETCH(QRect, place);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(Face, face);
  QFETCH(int, pixelHeight);
  QFETCH(bool, bold);
  QFETCH(QColor, colour);

  MainWindow main;
  // The tag of the current row is the control's name.
  QWidget* control = main.child(QTest::currentDataTag());
  QVERIFY(control);

  QCOMPARE(control->pos(), place.topLeft());
  QCOMPARE(control->toolTip(), hint);
  // Both sides go through QFontInfo, which tells the family really used, so the check also holds
  // where a substitute stands in for the face.
  QCOMPARE(QFontInfo(control->font()).family(), ShownFamily(face));
  // This is the height asked for and not the one found, so it does not depend on the fonts
  // installed.
  QCOMPARE(control->font().pixelSize(), pixelHeight);
  QCOMPARE(control->font().bold(), bold);
  QCOMPARE(TextColour(control, kind), colour);

  switch (kind) {
    case Kind::Label:
    case Kind::Caption: {
      auto* label = qobject_cast<QLabel*>(control);
      QVERIFY(label);
      QCOMPARE(label->text(), caption);
      // Sized to its text, in whatever face stands in for the layout's.
      QCOMPARE(label->size(), label->sizeHint());
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
      // The sunken frame is all that sets a caption apart from a label here.
      if (kind == Kind::Caption) QCOMPARE(label->frameShadow(), QFrame::Sunken);
      break;
    }
    case Kind::Button: {
      auto* button = qobject_cast<QAbstractButton*>(control);
      QVERIFY(button);
      QCOMPARE(button->text(), caption);
      QVERIFY(button->icon().isNull());
      // Buttons and the picker keep the size of the layout whatever their text needs, unlike the
      // labels above.
      QCOMPARE(control->size(), place.size());
      break;
    }
    case Kind::Picker: {
      auto* picker = qobject_cast<QDateEdit*>(control);
      QVERIFY(picker);
      QCOMPARE(picker->text(), caption);
      QCOMPARE(control->size(), place.size());
      QVERIFY(picker->calendarPopup());
      QCOMPARE(picker->calendarWidget()->firstDayOfWeek(), Qt::Sunday);
      // The mask leaves only the hour, minute and second fields, and there must be none: the
      // picker holds a date alone.
      QCOMPARE(picker->displayedSections() & QDateTimeEdit::TimeSections_Mask, QDateTimeEdit::NoSection);
      break;
    }
  }
}

void MainWindowTest::facesShowInInstalledSubstitutes_data() {
  QTest::addColumn<Face>("face");
  QTest::addColumn<QStringList>("shownIn");  // any of these faces
#ifdef _WIN32
  // The named face (by either of its names), or where Office's HG faces are
  // missing a Japanese face that every Japanese Windows has.
  const QStringList gothic{"ＭＳ Ｐゴシック", "MS PGothic"};
  QTest::newRow("ＭＳ Ｐゴシック") << Face::PGothic << gothic;
  QTest::newRow("HG丸ｺﾞｼｯｸM-PRO") << Face::RoundGothic << (QStringList{"HG丸ｺﾞｼｯｸM-PRO"} + gothic);
  QTest::newRow("HG教科書体") << Face::Textbook << QStringList{"HG教科書体", "ＭＳ Ｐ明朝", "MS PMincho"};
#else
  // Here a face has one substitute each and not a list of choices, so another font in its place
  // fails the test.
  QTest::newRow("ＭＳ Ｐゴシック") << Face::PGothic << QStringList{"IPAPGothic"};
  QTest::newRow("HG丸ｺﾞｼｯｸM-PRO") << Face::RoundGothic << QStringList{"MotoyaLMaru"};
  QTest::newRow("HG教科書体") << Face::Textbook << QStringList{"Klee One"};
#endif
}

void MainWindowTest::facesShowInInstalledSubstitutes() {
  QFETCH(Face, face);
  QFETCH(QStringList, shownIn);
  // Both weights are tried, since a family may be matched differently when bold is asked for.
  for (bool bold : {false, true}) {
    // 29 pixels is a height that the layout itself uses; the substitute must show it exactly and
    // not the nearest size it has.
    const QFontInfo shown(windows::LayoutFont({face, 29, bold, {}}));
    QVERIFY2(shownIn.contains(shown.family()), qPrintable(shown.family()));
    QCOMPARE(shown.pixelSize(), 29);
  }
}

void MainWindowTest::window() {
  MainWindow main;
  QCOMPARE(main.window.windowTitle(), QStringLiteral("保健室利用者メイン"));
  // The window takes the colour of the application's buttons, not the usual window colour.
  QCOMPARE(main.window.palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
  QVERIFY(main.window.autoFillBackground());
  QCOMPARE(QFontInfo(main.window.font()).family(), ShownFamily(Face::PGothic));
  QCOMPARE(main.window.font().pixelSize(), 12);

  main.window.show();
  // The frame belongs to the window system and is known only once the window is on the screen, so
  // the outer size cannot be read earlier.
  QVERIFY(QTest::qWaitForWindowExposed(&main.window));
  const QRect outer = main.window.frameGeometry();
  // The size includes the title bar and the borders.
  QCOMPARE(outer.size(), QSize(712, 697));
  const QRect screenArea = main.window.screen()->availableGeometry();
  // One pixel of play, because halving an odd number of pixels has to round one way or the other.
  QVERIFY2(qAbs(outer.center().x() - screenArea.center().x()) <= 1 &&
               qAbs(outer.center().y() - screenArea.center().y()) <= 1,
           qPrintable(QStringLiteral("frame %1,%2 on a screen of %3 x %4")
                          .arg(outer.left())
                          .arg(outer.top())
                          .arg(screenArea.width())
                          .arg(screenArea.height())));
}

void MainWindowTest::clockShowsItsDesignTextUntilTheFirstTick() {
  MainWindow main;
  // The test never runs the event loop, so the timer, though active, cannot fire before this is
  // read.
  QCOMPARE(main.child<QLabel>("Label2")->text(), QStringLiteral("Label2"));
  auto* timer = main.child<QTimer>("Timer1");
  QVERIFY(timer->isActive());
  QCOMPARE(timer->interval(), 1000);
  QVERIFY(!timer->isSingleShot());
}

void MainWindowTest::clockTicksEverySecond() {
  MainWindow main;
  const QString expected = windows::ToDisplay(records::ClockText(kFivePastNine, main.services.settings));
  // Waits for the window's real timer, where clock() below sets the signal off itself. With an
  // interval of one second, 5 seconds leave room for a slow machine.
  QTRY_COMPARE_WITH_TIMEOUT(main.child<QLabel>("Label2")->text(), expected, 5000);
  // Moves the clock on from 9:05:07 by one second. That the label follows shows that the timer
  // goes on after its first tick.
  main.now.second = 8;
  const QString next = windows::ToDisplay(records::ClockText(main.now, main.services.settings));
  QTRY_COMPARE_WITH_TIMEOUT(main.child<QLabel>("Label2")->text(), next, 5000);
}

void MainWindowTest::clock_data() {
  QTest::addColumn<Moment>("moment");
  QTest::addColumn<bool>("dateAlone");
  QTest::newRow("morning") << kFivePastNine << false;
  // At exactly 0:00:00 the text is the date with no time. The rows after it, one second and one
  // minute past midnight, must show the time again, so a test for hour zero alone would not do.
  QTest::newRow("first second of the day") << Moment{{2010, 4, 10}, 0, 0, 0} << true;
  QTest::newRow("one second after midnight") << Moment{{2010, 4, 10}, 0, 0, 1} << false;
  QTest::newRow("a minute after midnight") << Moment{{2010, 4, 10}, 0, 1, 0} << false;
  QTest::newRow("last second of the day") << Moment{{2010, 12, 31}, 23, 59, 59} << false;
}

void MainWindowTest::clock() {
  QFETCH(Moment, moment);
  QFETCH(bool, dateAlone);
  MainWindow main;
  main.now = moment;
  main.tick();

  auto* label = main.child<QLabel>("Label2");
  const auto& settings = main.services.settings;
  // This only shows that the label has the text of ClockText. The checks after it compare that
  // text with the plain date, which is made separately.
  QCOMPARE(label->text(), windows::ToDisplay(records::ClockText(moment, settings)));
  const QString date = windows::ToDisplay(records::ShortDateText(moment.date, settings));
  if (dateAlone) {
    QCOMPARE(label->text(), date);
  } else {
    // The space after the date is part of the check: it shows that a time follows.
    QVERIFY2(label->text().startsWith(date + QLatin1Char(' ')), qPrintable(label->text()));
  }
  // The text changes its length with the date and the time. The label is fitted to it again at
  // each tick, while its left and top stay in place.
  QCOMPARE(label->size(), label->sizeHint());
  QCOMPARE(label->pos(), QPoint(160, 96));
}

void MainWindowTest::pickerFollowsTheDayUntilChanged_data() {
  // A null date is how a row says that the user touched nothing; the test checks it with isValid.
  QTest::addColumn<QDate>("chosen");  // by the user before midnight; null: untouched
  QTest::addColumn<QList<Moment>>("ticks");
  QTest::addColumn<QDate>("expected");
  const Moment midnight{{2010, 4, 10}, 0, 0, 0};
  QTest::newRow("untouched: the new day") << QDate() << QList<Moment>{midnight} << QDate(2010, 4, 10);
  // The second night is the point of this row: the picker's own move at the first midnight must
  // not count as a choice of the user, or it would stay at 4/10.
  QTest::newRow("untouched, two nights")
      << QDate() << QList<Moment>{midnight, Moment{{2010, 4, 11}, 0, 0, 1}} << QDate(2010, 4, 11);
  // One second before midnight, the last moment at which the picker must still show the old day.
  QTest::newRow("ticks within the day change nothing")
      << QDate() << QList<Moment>{Moment{{2010, 4, 9}, 23, 59, 59}} << QDate(2010, 4, 9);
  QTest::newRow("another date chosen: kept")
      << QDate(2010, 4, 1) << QList<Moment>{midnight} << QDate(2010, 4, 1);
  // A chosen date must outlast more than one change of day.
  QTest::newRow("another date chosen, two nights: kept")
      << QDate(2010, 3, 31) << QList<Moment>{midnight, Moment{{2010, 4, 11}, 0, 0, 1}} << QDate(2010, 3, 31);
}

// Left on overnight, a picker the teacher has not changed moves to the new
// day; a date the teacher chose stays.
void MainWindowTest::pickerFollowsTheDayUntilChanged() {
  QFETCH(QDate, chosen);
  QFETCH(QList<Moment>, ticks);
  QFETCH(QDate, expected);
  // Two seconds before midnight, so the first tick below still falls on the old day.
  MainWindow main(Moment{{2010, 4, 9}, 23, 59, 58});
  auto* picker = main.child<QDateEdit>("DateTimePicker1");
  QCOMPARE(picker->date(), QDate(2010, 4, 9));
  main.tick();
  // Set after a tick has passed, as by a user at a window that has been running. A change of the
  // date from outside the clock counts as the user's.
  if (chosen.isValid()) picker->setDate(chosen);
  for (const Moment& moment : ticks) {
    main.now = moment;
    main.tick();
  }
  QCOMPARE(picker->date(), expected);
  // The date that the window hands on must agree with the one on display.
  QCOMPARE(main.window.InputPickerDate(), (Date{expected.year(), expected.month(), expected.day()}));
}

void MainWindowTest::pickerShowsTheShortDateForm_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<char>("separator");
  QTest::addColumn<QString>("shown");
  QTest::newRow("Japanese desktop") << "yyyy/MM/dd" << '/' << "2010/04/09";
  QTest::newRow("no leading zeros") << "yyyy/M/d" << '/' << "2010/4/9";
  // The slash in the form is only a placeholder: the separator of the settings takes its place, so
  // dd/MM/yyyy with a dot gives 09.04.2010.
  QTest::newRow("day first, dots") << "dd/MM/yyyy" << '.' << "09.04.2010";
  QTest::newRow("month first, two-digit year") << "M/d/yy" << '-' << "4-9-10";
  // In these forms m is the month in either case, whereas Qt takes a small m for minutes.
  QTest::newRow("letters in either case") << "YYYY/mm/DD" << '/' << "2010/04/09";
  // The form has no slash, so the separator goes unused and the kanji are shown as they are.
  QTest::newRow("kanji between the fields") << "yyyy年M月d日" << '/' << "2010年4月9日";
  // Qt reads h and t as fields of a time. Here they must come out as plain letters.
  QTest::newRow("literal letters that are not date fields") << "yyyy/MM/dd (ht)" << '/' << "2010/04/09 (ht)";
}

void MainWindowTest::pickerShowsTheShortDateForm() {
  QFETCH(QString, form);
  QFETCH(char, separator);
  QFETCH(QString, shown);
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
  // The settings hold the form in code page 932, which matters for the row with kanji.
  settings.shortDateForm = records::Sjis(form.toStdString());
  settings.dateSeparator = separator;
  // The settings go in with the constructor, before the window makes its picker.
  MainWindow main(kFivePastNine, settings);
  QCOMPARE(main.child<QDateEdit>("DateTimePicker1")->text(), shown);
}

void MainWindowTest::pickerHoldsAnyDate_data() {
  QTest::addColumn<QDate>("date");
  // A QDateEdit left as it is begins at 14 September 1752, so this date is held only if the window
  // has lowered the limit.
  QTest::newRow("before the Gregorian reform in Britain") << QDate(1700, 3, 1);
  QTest::newRow("leap day") << QDate(2000, 2, 29);
  QTest::newRow("last day of 9999") << QDate(9999, 12, 31);
}

void MainWindowTest::pickerHoldsAnyDate() {
  QFETCH(QDate, date);
  MainWindow main;
  auto* picker = main.child<QDateEdit>("DateTimePicker1");
  picker->setDate(date);
  // A date outside the picker's range would not be taken over unchanged, and this is where it
  // would show.
  QCOMPARE(picker->date(), date);
  QCOMPARE(main.window.InputPickerDate(), (Date{date.year(), date.month(), date.day()}));
}

void MainWindowTest::pickerTakesATypedDate_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("key");  // that ends the typing
  QTest::addColumn<QDate>("date");
  // The day on which the window starts, so the rows that expect it show that the typing had no
  // effect.
  const QDate unchanged(2010, 4, 9);
  QTest::newRow("the short date form, Enter") << "2026/12/19" << int(Qt::Key_Return) << QDate(2026, 12, 19);
  // The digits and the slashes are both full width and must be read like the plain ones.
  QTest::newRow("full width, as an input method types it")
      << "２０２６／１２／１９" << int(Qt::Key_Return) << QDate(2026, 12, 19);
  // A typed month and day take the year from the date in the picker, 2010.
  QTest::newRow("month and day, left by Tab") << "12/19" << int(Qt::Key_Tab) << QDate(2010, 12, 19);
  QTest::newRow("Esc leaves the date") << "2026/12/19" << int(Qt::Key_Escape) << unchanged;
  QTest::newRow("no date") << "あした" << int(Qt::Key_Return) << unchanged;
}

// Select all and type: the date typed is the date, as in the statistics
// window's boxes; the arrows and the calendar work as before.
void MainWindowTest::pickerTakesATypedDate() {
  QFETCH(QString, typed);
  QFETCH(int, key);
  QFETCH(QDate, date);
  MainWindow main;
  main.showActive();
  auto* picker = main.child<QDateEdit>("DateTimePicker1");
  picker->setFocus(Qt::TabFocusReason);
  picker->selectAll();
  for (const QChar c : typed) {
    // Each character is sent as text without a key code, as kana and full-width digits have no key
    // of their own. The focus is asked for each time, because it may move from the picker to the
    // box for typing.
    QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                        Qt::NoModifier);
  }
  // The box in which the typing ends up is a child of the picker. It has to show the text exactly
  // as typed, full width included, until a key ends the typing.
  auto* typing = picker->findChild<QLineEdit*>("TypedDate");
  QVERIFY(typing && typing->isVisible());
  QCOMPARE(typing->text(), typed);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
  // Checked right after the key, so the date has to be taken over at once and not at some later
  // event.
  QCOMPARE(picker->date(), date);
  QCOMPARE(main.window.InputPickerDate(), (Date{date.year(), date.month(), date.day()}));
  // An unreadable text stays, red, to be mended.
  QCOMPARE(typing->isVisible(), typed == QStringLiteral("あした"));
}

void MainWindowTest::pickerChangedByTheUser() {
  MainWindow main;
  main.showActive();
  // Tab into the picker selects its first field, the year.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("DateTimePicker1"));
  // Up adds one to the selected field. Since 2010 becomes 2011 with month and day unchanged, the
  // field was the year.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  QCOMPARE(main.window.InputPickerDate(), (Date{2011, 4, 9}));
  // Each press of an entry button leaves an error here, so an empty list means that the keys
  // pressed none.
  QVERIFY(main.opened().empty());
}

void MainWindowTest::keyboardOrder_data() {
  QTest::addColumn<int>("key");
  // The list begins with the control that has the focus at the start and ends with the same one,
  // to show that the order closes in a circle: 11 names for 10 controls.
  QTest::addColumn<QStringList>("focusOrder");
  // The statistics, history, version, journal, lists and ledger buttons come
  // last, after the four of the layout.
  QTest::newRow("Tab") << int(Qt::Key_Tab)
                       << QStringList{"BitBtn1",     "DateTimePicker1", "BitBtn2", "BitBtn3",
                                      "BitBtn4",     "BitBtn5",         "BitBtn6", "JournalButton",
                                      "ListsButton", "LedgerButton",    "BitBtn1"};
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab)
                             << QStringList{"BitBtn1", "LedgerButton",    "ListsButton", "JournalButton",
                                            "BitBtn6", "BitBtn5",         "BitBtn4",     "BitBtn3",
                                            "BitBtn2", "DateTimePicker1", "BitBtn1"};
}

void MainWindowTest::keyboardOrder() {
  QFETCH(int, key);
  QFETCH(QStringList, focusOrder);
  MainWindow main;
  main.showActive();
  // The first focus is framed from the start: Enter presses that button.
  QVERIFY(main.window.testAttribute(Qt::WA_KeyboardFocusChange));
  QStringList visited{QApplication::focusWidget()->objectName()};
  // Starts at 1, as the first name is read before any key is pressed. There is one press for each
  // further name, so the picker too must be left by a single Tab and not field by field.
  for (qsizetype step = 1; step < focusOrder.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, focusOrder);
}

void MainWindowTest::entryButtons_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("byEnter");  // else by mouse
  QTest::addColumn<TVisitKind>("kind");
  // An empty name stands for the control that has the focus when the window opens.
  QTest::newRow("Enter right after start") << "" << true << records::vkInternal;
  QTest::newRow("click 内科入力") << "BitBtn1" << false << records::vkInternal;
  QTest::newRow("click 外科入力") << "BitBtn3" << false << records::vkSurgical;
  QTest::newRow("Enter on 外科入力") << "BitBtn3" << true << records::vkSurgical;
}

void MainWindowTest::entryButtons() {
  QFETCH(QString, button);
  QFETCH(bool, byEnter);
  QFETCH(TVisitKind, kind);
  MainWindow main;
  main.showActive();
  // Must be called with the window active, or there would be no focus to start from.
  QWidget* target = button.isEmpty() ? QApplication::focusWidget() : main.child(qPrintable(button));
  if (byEnter) {
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);
  } else {
    QTest::mouseClick(target, Qt::LeftButton);
  }
  // Exactly one kind: a press that opened twice, or opened the other kind, would give another
  // list.
  QCOMPARE(main.opened(), std::vector<TVisitKind>{kind});
  QVERIFY(main.window.isVisible());
}

void MainWindowTest::reportWindowsStayBesideTheMainWindow_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<bool>("byEnter");  // else by mouse
  QTest::newRow("集計, click") << "BitBtn4" << false;
  QTest::newRow("集計, Enter") << "BitBtn4" << true;
  QTest::newRow("来室履歴, click") << "BitBtn5" << false;
  QTest::newRow("来室履歴, Enter") << "BitBtn5" << true;
  QTest::newRow("保健日誌, click") << "JournalButton" << false;
  QTest::newRow("保健日誌, Enter") << "JournalButton" << true;
}

namespace {

// The statistics or the history windows, whichever the button opens. They
// are windows of their own: Windows keeps a window that another owns above
// its owner, where it would cover the entry buttons.
QList<QWidget*> ReportWindows(const QString& button) {
  QList<QWidget*> windows;
  // Each button has its own type of window, and the lists come as QWidgets so that the test can
  // treat them alike. A name other than these two counts as the history's button.
  if (button == QLatin1String("BitBtn4")) {
    for (auto* window : testsupport::OpenWindowsOf<windows::TStatsForm>()) windows << window;
  } else if (button == QLatin1String("JournalButton")) {
    for (auto* window : testsupport::OpenWindowsOf<windows::TJournalForm>()) windows << window;
  } else {
    for (auto* window : testsupport::OpenWindowsOf<windows::THistoryForm>()) windows << window;
  }
  return windows;
}

// A click as the window system delivers it: to the control's window, which
// a modal window elsewhere would block.
void ClickOnScreen(QWidget* control) {
  QWidget* window = control->window();
  // Sent to the window's handle, with the control's centre given in the window's coordinates. Sent
  // to the widget itself, the click would arrive even past a modal window. The window must have
  // been shown, since it has no handle before.
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                    control->mapTo(window, control->rect().center()));
}

}  // namespace

// The statistics and history windows open beside the main window, whose
// entry buttons go on working; pressed again, the button brings the open
// window to the front rather than opening a second.
void MainWindowTest::reportWindowsStayBesideTheMainWindow() {
  QFETCH(QString, button);
  QFETCH(bool, byEnter);
  MainWindow main;
  main.showActive();
  // Not the clock's day, so that the windows show whether they take their date from the picker.
  main.child<QDateEdit>("DateTimePicker1")->setDate(QDate(2011, 2, 14));
  QWidget* opener = main.child(qPrintable(button));
  const auto press = [&] {
    if (byEnter) {
      // The report window opened before has become the active one, so the main window must be made
      // active again before its button can have the focus.
      QApplication::setActiveWindow(&main.window);
      opener->setFocus();
      QTest::keyClick(opener, Qt::Key_Return);
    } else {
      ClickOnScreen(opener);
    }
  };
  press();
  QCOMPARE(ReportWindows(button).size(), 1);
  // A QPointer becomes null when the window is deleted, which is how the closing is noticed
  // further down.
  QPointer<QWidget> shown = ReportWindows(button).front();
  QVERIFY(shown->isVisible());
  QVERIFY(QTest::qWaitForWindowActive(shown));
  if (auto* statistics = qobject_cast<windows::TStatsForm*>(shown)) {
    // The statistics open on the whole month of the picked day: 14 February 2011 gives the 1st to
    // the 28th.
    QCOMPARE(statistics->CurrentReport().period, (reports::Period{{2011, 2, 1}, {2011, 2, 28}}));
  }
  if (auto* journal = qobject_cast<windows::TJournalForm*>(shown)) {
    // The journal opens on the picked day itself.
    QCOMPARE(journal->Day(), (records::Date{2011, 2, 14}));
  }

  // A student walks in: the entry button answers at once.
  ClickOnScreen(main.child("BitBtn3"));
  // The only entry button pressed so far is this one. Had the report window been modal, the click
  // would not have reached it and the list would be empty.
  QCOMPARE(main.opened(), std::vector<TVisitKind>{records::vkSurgical});

  // Minimised, then asked for again: the same window comes back.
  // A window system minimises and restores in its own time: the window is
  // asked for again once the window manager has had a moment to finish
  // (Wine tells Qt before it has).
  shown->showMinimized();
  QTRY_VERIFY(shown->isMinimized());
  QTest::qWait(500);
  press();
  // Compares the window itself and not just the number of them, so closing the old one and opening
  // another would fail too.
  QCOMPARE(ReportWindows(button), QList<QWidget*>{shown.data()});
  QTRY_VERIFY(!shown->isMinimized());
  QVERIFY(QTest::qWaitForWindowActive(shown));

  // Without a parent Windows does not keep it above the main window.
  QVERIFY(!shown->parentWidget());

  shown->close();
  // Closing has to delete the window, not only hide it. The deletion may come with a later event,
  // hence the wait.
  QTRY_VERIFY(shown.isNull());
  press();
  // With the old window gone the button opens a new one, so no pointer to the closed one is left
  // in use.
  QCOMPARE(ReportWindows(button).size(), 1);
}

// Windows of their own, the statistics and the history still go with the
// main window.
void MainWindowTest::reportWindowsGoWithTheMainWindow() {
  // On the heap, so that the test can end the main window halfway and look at what is left.
  auto main = std::make_unique<MainWindow>();
  main->showActive();
  ClickOnScreen(main->child("BitBtn4"));
  ClickOnScreen(main->child("BitBtn5"));
  ClickOnScreen(main->child("JournalButton"));
  // value(0) gives null for an empty list, so a window that did not open fails the check below
  // instead of reading past the end.
  QPointer<QWidget> statistics = ReportWindows("BitBtn4").value(0);
  QPointer<QWidget> history = ReportWindows("BitBtn5").value(0);
  QPointer<QWidget> journal = ReportWindows("JournalButton").value(0);
  QVERIFY(statistics && history && journal);
  main.reset();
  // No event loop runs in between, so the three windows must be gone by the time the main window's
  // destructor is done; a deletion left for later would fail.
  QVERIFY(statistics.isNull() && history.isNull() && journal.isNull());
}

// バージョン情報 shows the version, the licence and every library with the
// version the program runs with, modally; OK closes it.
void MainWindowTest::aboutButton() {
  MainWindow main;
  main.showActive();
  // Stays false if no dialog is found, and the check after the click then fails.
  bool modal = false;
  QString title, heading, licence;
  QStringList libraries;
  // Queued before the click, which does not return until the dialog is closed. It reads everything
  // while the dialog exists and copies it out for the checks.
  QTimer::singleShot(0, &main.window, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!box) return;
    modal = box->isModal();
    title = box->windowTitle();
    heading = box->findChild<QLabel*>(QStringLiteral("Heading"))->text();
    licence = box->findChild<QLabel*>(QStringLiteral("Licence"))->text();
    auto* table = box->findChild<QTableWidget*>(QStringLiteral("Libraries"));
    // Each row is joined as name, version and licence, in the order of the expected lines below.
    for (int row = 0; row < table->rowCount(); ++row) {
      libraries << table->item(row, 0)->text() + " " + table->item(row, 1)->text() + " " +
                       table->item(row, 2)->text();
    }
    // Pressing OK is what lets the click below return, so it has to come last.
    QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("OK")), Qt::LeftButton);
  });
  QTest::mouseClick(main.child("BitBtn6"), Qt::LeftButton);
  QVERIFY(modal);
  QCOMPARE(title, QStringLiteral("バージョン情報"));
  QVERIFY2(heading.contains(QLatin1String("1.20")), qPrintable(heading));
  QVERIFY2(licence.contains(QStringLiteral("GNU 一般公衆利用許諾書（GPL）バージョン 3、またはそれ以降")),
           qPrintable(licence));
  // qVersion and zlibVersion ask the libraries loaded at run time. The constants in their headers
  // would give the versions that the test was built with, which can differ.
  const QString qt = QString::fromLatin1(qVersion());
  QStringList expected{"Qt (Core, Gui, Widgets, PrintSupport) " + qt + " LGPL-3.0-only",
                       "libxlsxwriter 1.1.4 BSD-2-Clause",
                       "zlib " + QString::fromLatin1(zlibVersion()) + " Zlib", "minizip 1.1 Zlib"};
#ifdef _WIN32
  expected << "MinGW-w64 runtime 10.0.0 ZPL-2.1 AND MIT AND BSD-3-Clause"
           << "GCC runtime libraries 12.2.0 GPL-3.0-or-later WITH GCC-exception-3.1";
#endif
  // Compared as a whole, so the order counts, and a library that is added or left out fails as
  // well.
  QCOMPARE(libraries, expected);
  QTRY_VERIFY(!QApplication::activeModalWidget());
  QVERIFY(main.opened().empty());
}

void MainWindowTest::ending_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("exit button") << "click";
  QTest::newRow("Enter on the exit button") << "enter";
  QTest::newRow("closing the window") << "close";
  // The text ends in another, by which the test knows to open a second window.
  QTest::newRow("closing it while another window is open") << "close beside another";
}

// The program runs its event loop here; ending it returns at once, asking
// nothing.
void MainWindowTest::ending() {
  QFETCH(QString, how);
  MainWindow main;
  main.showActive();
  std::unique_ptr<QWidget> other;
  if (how.endsWith(QLatin1String("another"))) {
    // Qt ends its loop by itself when the last window closes. With this one still open it does
    // not, so the main window has to end the program of its own accord.
    other = std::make_unique<QWidget>();
    other->show();
  }
  auto* exitButton = main.child("BitBtn2");
  // Fires once exec below has started: leaving the loop has no effect before it runs.
  QTimer::singleShot(0, &main.window, [&] {
    if (how == QLatin1String("click")) {
      QTest::mouseClick(exitButton, Qt::LeftButton);
    } else if (how == QLatin1String("enter")) {
      exitButton->setFocus();
      QTest::keyClick(exitButton, Qt::Key_Enter);
    } else {
      // Reached by both rows that close the window, with or without another beside it.
      main.window.close();
    }
  });
  QTimer safety;
  safety.setSingleShot(true);
  // If the program does not end, the loop is left after 10 seconds with 1, and the comparison with
  // 0 below fails instead of the test hanging.
  connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  safety.start(10000);

  QCOMPARE(QApplication::exec(), 0);
  // The exit button must leave the window closed, as closing it directly does, and not just stop
  // the loop.
  QVERIFY(!main.window.isVisible());
  QVERIFY(main.opened().empty());
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
