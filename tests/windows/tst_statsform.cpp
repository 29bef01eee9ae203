// The statistics window: its period, tables, charts and exports, on a small
// working folder.

#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "bench/schoolyear.h"
#include "exports/csv.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/files.h"
#include "reports/stats/monthlysheet.h"
#include "tests/support/snapshot.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/openwindows.h"
#include "windows/StatsForm.h"
#include "windows/chartview.h"
#include "windows/displaytext.h"
#include "windows/historyform.h"
#include "windows/indexbuilder.h"
#include "windows/journalform.h"
#include "windows/perioddatebox.h"
#include "windows/reportdialogs.h"
#include "windows/settingsdialog.h"
#include "windows/theme.h"

using records::Date;
using reports::Period;

namespace {

// Stands in for the message boxes, so no test stops at a modal window. Errors are kept for a test
// to compare; a plain message fails the test, since none of the tests here expects one.
class RecordingDialogs : public windows::Dialogs {
 public:
  QStringList errors;
  // QFAIL returns from this function alone. The test that caused the message is marked as failed
  // but runs on after it.
  void ShowMessage(QWidget*, const records::Bytes&) override { QFAIL("unexpected message box"); }
  // The text arrives as code page 932 bytes and is decoded before it is kept, so that tests
  // compare it with ordinary string literals. The list grows until a test clears it.
  void ShowError(QWidget*, const records::Bytes& text) override {
    errors << QString::fromStdString(records::DecodeCp932(text));
  }
  // This question and the two after it get a fixed answer at once, and nothing about them is
  // recorded.
  Answer AskSaveChanges(QWidget*) override { return Answer::Cancel; }
  Answer AskCloseUnsaved(QWidget*) override { return Answer::Yes; }
  DayAnswer AskSaveDate(QWidget*, const records::Bytes&, const records::Bytes&) override {
    return DayAnswer::Opened;
  }
};

// Answers the save dialog with a set path (nothing: Cancel) and the print
// dialog by printing to a PDF file.
class AnsweringReportDialogs : public windows::ReportDialogs {
 public:
  // A full path. The name may lack its extension: exports() gives "r" here and then looks for
  // "r.xlsx".
  std::optional<QString> savePath;
  QString suggested;
  QString caption;  // of the last save dialog, and its filter
  QString filters;
  std::optional<QString> printTo;
  std::optional<QString> AskSavePath(QWidget*, const QString& title, const QString& suggestion,
                                     const QString& filter) override {
    // The three arguments are kept before the answer is given, so a cancelled dialog leaves them
    // too. suggestedNamesAreFileNames reads the suggestion after such a Cancel.
    caption = title;
    filters = filter;
    suggested = suggestion;
    return savePath;
  }
  QString printedName;  // the document name the print dialog was given
  bool AskPrint(QWidget*, QPrinter& printer) override {
    // Read before printTo is looked at, so that a refused print still leaves the document's name
    // for suggestedNamesAreFileNames.
    printedName = printer.docName();
    if (!printTo) return false;
    // The caller's own printer is changed in place. After the return of true it prints to the
    // file, and the test needs no real printer.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*printTo);
    return true;
  }
  // The preview: the pages it was shown, drawn onto a PDF of their own,
  // then printed (printTo) or closed.
  int previewPages = -1;
  // The pages are painted once here on a separate printer, then the base class goes on with the
  // caller's printer, which that painting was not given. A test can so check the preview and the
  // printed file apart from each other.
  bool PreviewPrint(QWidget* parent, QPrinter& printer,
                    const std::function<void(QPrinter&)>& paint) override {
    QPrinter preview(QPrinter::HighResolution);
    preview.setOutputFormat(QPrinter::PdfFormat);
    // The file goes to the system's temporary folder and not to the test's own, whose entries
    // exportCancelledWritesNothing counts before and after its clicks.
    preview.setOutputFileName(QDir::temp().filePath(QStringLiteral("hokenshitsu-preview.pdf")));
    paint(preview);
    // Set once paint has returned, whatever was drawn. It marks that the preview was reached;
    // without one it stays at -1.
    previewPages = 1;
    return ReportDialogs::PreviewPrint(parent, printer, paint);
  }
  // The dialog 設定: what the user changes, or nothing (cancelled).
  std::function<void(reports::SchoolSettings&)> edit;
  // The settings are changed in place, and true means accepted. A function in edit that changes
  // nothing still counts as accepted, so the window saves; only an empty edit stands for Cancel.
  bool EditSettings(QWidget*, reports::SchoolSettings& settings) override {
    if (!edit) return false;
    edit(settings);
    return true;
  }
};

// A visit line of the kind's layout in its stored form: every value quoted.
records::Bytes StoredLine(std::vector<const char*> values, std::size_t columns) {
  // The parameter columns fixes the width of the line: values missing at the end become empty
  // quoted fields, and values beyond it are dropped. Two values a and b with columns at 4 give
  // "a","b","","" and the line end. Quotes inside a value are not doubled, so values must hold
  // none.
  records::Bytes line;
  for (std::size_t i = 0; i < columns; ++i) {
    if (i > 0) line += ",";
    line += "\"" + (i < values.size() ? records::Sjis(values[i]) : records::Bytes()) + "\"";
  }
  return line + "\r\n";
}

// Four internal and one surgical visit over November 2026 to January 2027;
// 青木 comes three times.
struct Folder {
  // With the school's settings when ini holds them.
  explicit Folder(const std::string& ini = {}) {
    // Written before any form exists, since Window builds this folder first. With an empty ini
    // there is no settings file at all, and the form starts on its defaults.
    if (!ini.empty()) folder.Write("hokenshitsu.ini", ini);
    folder.Write("Class.TXT", "1-1\r\n1-2\r\n");
    // The tests below count these visits, so a change here changes their expected numbers.
    // December has one internal and one surgical visit, the school year four and one. Number 1 of
    // class 1-1 has three visits and number 2 of class 1-2 has two, so a threshold of 3 lists one
    // student and a threshold of 2 lists both.
    Log({2026, 11, 30}, records::vkInternal,
        StoredLine({"9:05", "9:20", "1-1", "1", "青木　一郎", "男", "頭痛"}, 19) +
            StoredLine({"10:00", "10:20", "1-2", "2", "田中　和子", "女", "腹痛"}, 19));
    Log({2026, 12, 1}, records::vkInternal,
        StoredLine({"8:40", "9:00", "1-1", "1", "青木　一郎", "男", "頭痛"}, 19));
    // Each kind of visit has its own log for a day, and its own width: 15 fields here against 19
    // for an internal visit.
    Log({2026, 12, 1}, records::vkSurgical,
        StoredLine({"12:30", "12:40", "1-1", "1", "青木　一郎", "男", "36.5", "すり傷"}, 15));
    Log({2027, 1, 15}, records::vkInternal,
        StoredLine({"13:10", "13:30", "1-2", "2", "田中　和子", "女", "発熱"}, 19));
  }
  // The content replaces the whole log of that date and kind, so visits of one kind on one day
  // must come in a single call, as for 30 November. The path is made with the same settings the
  // form receives, so the form looks where the log was written.
  void Log(const Date& date, records::TVisitKind kind, const records::Bytes& content) {
    const records::Bytes path = records::DayLogPath(records::WorkingFolder(), date, kind, settings);
    records::ReplaceFile(path, content);
  }
  // The order of these members matters. The guard takes the folder's path, and all three must
  // exist before the constructor's body runs, as Log already uses the working folder and the
  // settings. They go in reverse, the guard before the folder.
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
};

// One form with everything it depends on, over a fresh folder. Tests reach the controls by object
// name, so renaming one in the form shows up when the tests run, not when they are compiled.
struct Window {
  explicit Window(Date date = {2026, 12, 10}, const std::string& ini = {})
      : data(ini),
        services{dialogs,
                 [] {
                   // The clock stands still at 9:00 on 10 December 2026, whatever date the form is
                   // opened on, so that results do not depend on the day the tests are run.
                   return records::Moment{{2026, 12, 10}, 9, 0, 0};
                 },
                 data.settings},
        form(services, reportDialogs, date) {}

  // Looks through all levels below the form for a control with this name and type. Callers use the
  // pointer at once, so the warning is what names the control when the search gives null.
  template <typename T = QWidget>
  T* child(const char* name) {
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found) qWarning("no control %s", name);
    return found;
  }
  windows::TPeriodDateBox* box(const char* name) { return child<windows::TPeriodDateBox>(name); }
  // The event is sent straight to the button, which works on a form that was never shown. Handlers
  // connected directly have run by the time it returns, so tests can compare on the next line.
  void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
  // Reads the boxes and not the report. Tests compare both with the expected period, to see that
  // the report was made anew and did not just have its dates changed on screen.
  Period shownPeriod() { return {box("FromDate")->Value(), box("ToDate")->Value()}; }
  // The cells of the table under the title, row by row, its tab chosen.
  QList<QStringList> table(const QString& title) {
    // The tab stays chosen afterwards, and some tests count on it: they call table() and then take
    // the current widget as the page of that table. An unknown title gives an empty list and a
    // warning, a tab without a table just an empty list.
    auto* tabs = child<QTabWidget>("Tabs");
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) != title) continue;
      tabs->setCurrentIndex(i);
      auto* view = tabs->widget(i)->findChild<QTableWidget*>();
      if (!view) return {};
      QList<QStringList> rows;
      for (int r = 0; r < view->rowCount(); ++r) {
        QStringList row;
        // A cell without an item reads as an empty text, so an expected row needs an entry for it
        // as well.
        for (int c = 0; c < view->columnCount(); ++c)
          row << (view->item(r, c) ? view->item(r, c)->text() : "");
        rows << row;
      }
      return rows;
    }
    qWarning() << "no tab" << title;
    return {};
  }
  QString currentTab() {
    auto* tabs = child<QTabWidget>("Tabs");
    return tabs->tabText(tabs->currentIndex());
  }

  // The order of these members is needed: services takes dialogs and the folder's settings, and
  // form takes services and reportDialogs, so each must exist before the next is built. The form
  // goes first at the end, while all it uses is still there.
  Folder data;
  RecordingDialogs dialogs;
  AnsweringReportDialogs reportDialogs;
  windows::Services services;
  windows::TStatsForm form;
};

// A file that is missing or cannot be opened gives the same empty array as an empty file. Checks
// such as "holds no name" therefore test first that something was read.
QByteArray FileBytes(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

// Lets these types be columns of the test data, stored by addColumn and read by QFETCH. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(Period)
Q_DECLARE_METATYPE(Date)
Q_DECLARE_METATYPE(std::optional<Date>)

class StatsFormTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so the fonts are settled before any form is
  // built. The widths measured in everyTableShowsItsContentsWhole depend on the fonts in use.
  void initTestCase() { windows::RegisterFontSubstitutes(); }

  void opensOnTheMonthOfTheDate();
  // A slot ending in _data fills the table for the test of the same name. That test then runs once
  // for each row, each time with a new Window.
  void quickChoices_data();
  void quickChoices();
  void previousAndNextStepThePeriodOfItsKind_data();
  void previousAndNextStepThePeriodOfItsKind();
  void theSchoolsSettingsGiveTermsAndThreshold();
  void settingsAreEditedAndSavedAsQtsIniFile();
  void theMonthlyReportFollowsTheMonth();
  void namesHiddenGiveClassAndNumber();
  void everyTableShowsItsContentsWhole();
  void settingsDialogTakesOnlySettingsThatMakeSense();
  void choosingAPeriodRefreshesTheTables();
  void aFirstDateAfterTheLastMovesTheLast();
  void thresholdRefreshesTheFrequentVisitors();
  void aDayShowsItsSheet();
  void theFeverTabShowsAHeatMapAboveItsTable();
  void anUnreadableDayLogIsReportedWithItsPath();
  void onAShareTheLogsAreReadWhileTheWindowGoesOn();
  void exports_data();
  void exports();
  void exportCancelledWritesNothing();
  void exportToAnUnwritablePlaceIsReportedWithItsPath();
  void exportNeverReplacesTheFoldersData();
  void printsThroughThePrintDialog();
  void aChartIsCopiedOrSavedAsAPicture();
  void aRowOpensOntoTheVisitsItCounts();
  void fileNameSafe_data();
  void fileNameSafe();
  void suggestedNamesAreFileNames();
  void firstClickSelectsTheStartDate();
  void periodBoxTakesATypedDate_data();
  void periodBoxTakesATypedDate();
  void periodBoxDropsACalendarDown_data();
  void periodBoxDropsACalendarDown();
};

void StatsFormTest::opensOnTheMonthOfTheDate() {
  Window window;
  // Opened on 10 December, the form shows the whole month. The visits of 30 November and 15
  // January lie just outside, which leaves the two of 1 December in the summary below.
  QCOMPARE(window.shownPeriod(), (Period{{2026, 12, 1}, {2026, 12, 31}}));
  QCOMPARE(window.form.CurrentReport().period, window.shownPeriod());
  QCOMPARE(window.child<QLabel>("Summary")->text(),
           QStringLiteral("2026/12/01～2026/12/31　来室 2 件（内科 1 件・外科 1 件）"));
  QCOMPARE(window.currentTab(), QStringLiteral("グラフ"));
  // Every chart of the report, each drawn.
  const auto charts = window.child<QWidget>("Charts")->findChildren<windows::ChartView*>();
  QCOMPARE(charts.size(), 5);
  QCOMPARE(window.table("月別"), (QList<QStringList>{{"2026/12", "1", "1", "2"}, {"合計", "1", "1", "2"}}));
  QVERIFY(window.dialogs.errors.empty());
}

void StatsFormTest::quickChoices_data() {
  QTest::addColumn<Date>("mainDate");  // the main window's date at the press
  QTest::addColumn<QString>("button");
  QTest::addColumn<Period>("period");
  // The two dates lie in different calendar years but in one school year, which runs from April to
  // March. The 年度 rows expect the same period for both.
  const Date december{2026, 12, 10};
  const Date february{2027, 2, 14};
  QTest::newRow("日") << december << "DayButton" << Period{december, december};
  QTest::newRow("月 of February") << february << "MonthButton" << Period{{2027, 2, 1}, {2027, 2, 28}};
  // 2028 is a leap year, so the month ends on the 29th; the row above ends on the 28th.
  QTest::newRow("月 of a leap February")
      << Date{2028, 2, 3} << "MonthButton" << Period{{2028, 2, 1}, {2028, 2, 29}};
  QTest::newRow("学期 in December") << december << "TermButton" << Period{{2026, 9, 1}, {2026, 12, 31}};
  // The last day of a term still belongs to it. The default terms begin on 1 April, 1 September
  // and 1 January, so one day later the answer would be September to December.
  QTest::newRow("学期 on 31 August") << Date{2026, 8, 31} << "TermButton"
                                     << Period{{2026, 4, 1}, {2026, 8, 31}};
  QTest::newRow("学期 in February") << february << "TermButton" << Period{{2027, 1, 1}, {2027, 3, 31}};
  QTest::newRow("年度 from December") << december << "YearButton" << Period{{2026, 4, 1}, {2027, 3, 31}};
  QTest::newRow("年度 from February") << february << "YearButton" << Period{{2026, 4, 1}, {2027, 3, 31}};
  // The first day of a school year already counts as the new one: 1 April 2027 gives the year to
  // 31 March 2028 and not the one that ended the day before.
  QTest::newRow("年度 from April 1") << Date{2027, 4, 1} << "YearButton"
                                     << Period{{2027, 4, 1}, {2028, 3, 31}};
}

void StatsFormTest::quickChoices() {
  QFETCH(Date, mainDate);
  QFETCH(QString, button);
  QFETCH(Period, period);
  Window window;
  // The period boxes show another time: the main window's date decides.
  window.box("FromDate")->SetValue({2024, 6, 3});
  // From here the form asks this function for the date. Without it the quick choices start from
  // the date the form was opened on, as in aDayShowsItsSheet, and the February rows would be
  // answered for December.
  window.form.FollowMainDate([mainDate] { return mainDate; });
  window.click(qPrintable(button));
  QCOMPARE(window.shownPeriod(), period);
  QCOMPARE(window.form.CurrentReport().period, period);
}

void StatsFormTest::previousAndNextStepThePeriodOfItsKind_data() {
  QTest::addColumn<Period>("shown");
  QTest::addColumn<QString>("button");
  QTest::addColumn<Period>("stepped");
  // A single day steps by one day, here over the end of a month: from 1 March 2027 back to 28
  // February.
  QTest::newRow("a day back") << Period{{2027, 3, 1}, {2027, 3, 1}} << "PreviousButton"
                              << Period{{2027, 2, 28}, {2027, 2, 28}};
  // A whole month steps to the whole next month, not by its number of days, and here into the next
  // year.
  QTest::newRow("a month on") << Period{{2026, 12, 1}, {2026, 12, 31}} << "NextButton"
                              << Period{{2027, 1, 1}, {2027, 1, 31}};
  // Before the first term of 2026 comes the third term of the school year before, from 1 January
  // to 31 March 2026.
  QTest::newRow("a term back over the year")
      << Period{{2026, 4, 1}, {2026, 8, 31}} << "PreviousButton" << Period{{2026, 1, 1}, {2026, 3, 31}};
  QTest::newRow("a school year on") << Period{{2026, 4, 1}, {2027, 3, 31}} << "NextButton"
                                    << Period{{2027, 4, 1}, {2028, 3, 31}};
  // Seven days that are no whole month, term or year move by their own length: the next period
  // begins on 7 December, the day after the last, and ends on 13 December.
  QTest::newRow("a week by its length")
      << Period{{2026, 11, 30}, {2026, 12, 6}} << "NextButton" << Period{{2026, 12, 7}, {2026, 12, 13}};
}

void StatsFormTest::previousAndNextStepThePeriodOfItsKind() {
  QFETCH(Period, shown);
  QFETCH(QString, button);
  QFETCH(Period, stepped);
  Window window;
  // Dates that cross drag the other box along, so the pair is checked before the step. For the
  // first term, setting 31 August moves the first date from 1 December to 31 August, and the next
  // line then puts it at 1 April.
  window.box("ToDate")->SetValue(shown.last);
  window.box("FromDate")->SetValue(shown.first);
  QCOMPARE(window.shownPeriod(), shown);
  window.click(qPrintable(button));
  QCOMPARE(window.shownPeriod(), stepped);
  QCOMPARE(window.form.CurrentReport().period, stepped);
}

void StatsFormTest::theSchoolsSettingsGiveTermsAndThreshold() {
  // Two terms, from 6 April and from 1 October. 10 December falls into the second, which lasts
  // until the day before the next first term: 5 April 2027, past the end of March.
  Window window({2026, 12, 10}, "[terms]\nterm1=4/6\nterm2=10/1\n\n[report]\nfrequent=1\n");
  QVERIFY(window.dialogs.errors.empty());
  QCOMPARE(window.child<QSpinBox>("FrequentBox")->value(), 1);
  window.click("TermButton");
  QCOMPARE(window.shownPeriod(), (Period{{2026, 10, 1}, {2027, 4, 5}}));
  // The period from 1 October to 5 April holds all the visits, and with the threshold of 1 from
  // the file both students are listed.
  QCOMPARE(window.table("頻回来室者").size(), 2);
  window.click("PreviousButton");
  QCOMPARE(window.shownPeriod(), (Period{{2026, 4, 6}, {2026, 9, 30}}));

  // A malformed line is told of, naming it; its setting keeps the default
  // (the terms are one), and the other lines count.
  Window malformed({2026, 12, 10}, "[terms]\nterm1=4/6\nterm2 10/1\n[report]\nfrequent=2\n");
  // The third line lacks its "=", so term1 is left alone, and one term makes no division of the
  // year. Both lines are named, in the order of the file, within a single error.
  QCOMPARE(malformed.dialogs.errors,
           QStringList{QStringLiteral(
               "設定ファイル hokenshitsu.ini の 2 行目: 学期は二つか三つです（term1 と term2、term3）。"
               "この行は使わずに続けます\n"
               "設定ファイル hokenshitsu.ini の 3 行目: "
               "「項目=値」の形ではありません。この行は使わずに続けます")});
  malformed.click("TermButton");
  // The default terms are back, with 1 September to 31 December around 10 December, while the
  // threshold of 2 from the last line of the file still counts.
  QCOMPARE(malformed.shownPeriod(), (Period{{2026, 9, 1}, {2026, 12, 31}}));
  QCOMPARE(malformed.child<QSpinBox>("FrequentBox")->value(), 2);

  // 設定 shows what could be read, and saving keeps it.
  Window named({2026, 12, 10}, "[school]\nname=北小学校\nteacher=\"x\n[report]\nfrequent=4\n");
  reports::SchoolSettings shown;
  // The function copies what the dialog was given and changes nothing. It still counts as
  // accepted, so the file is written again from what had been read.
  named.reportDialogs.edit = [&shown](reports::SchoolSettings& settings) { shown = settings; };
  named.click("SettingsButton");
  QCOMPARE(records::DecodeCp932(shown.schoolName), std::string("北小学校"));
  QCOMPARE(shown.frequentVisits, 4);
  // The file is read back directly and not through the window. An empty problem shows that the
  // saved file holds no line the reader rejects, though the first one had a quote left open.
  const reports::SettingsReading saved =
      reports::ReadSchoolSettings(records::FromNativePath(named.data.folder.path().string()));
  QCOMPARE(records::DecodeCp932(saved.problem), std::string());
  QCOMPARE(saved.settings, shown);
}

void StatsFormTest::settingsAreEditedAndSavedAsQtsIniFile() {
  Window window;
  window.reportDialogs.edit = [](reports::SchoolSettings& settings) {
    settings.schoolName = records::Sjis("市立さくら中学校");
    // The comma is there on purpose: in an INI file QSettings takes an unquoted comma as the
    // separator of a list, so the value comes back as one string only if it was written in quotes.
    settings.teacher = records::Sjis("山田　花子, 養護");
    settings.terms = *reports::SchoolTerms::From({{4, 1}, {10, 1}});
    settings.frequentVisits = 2;
  };
  window.click("SettingsButton");
  QCOMPARE(window.child<QSpinBox>("FrequentBox")->value(), 2);
  window.click("TermButton");
  QCOMPARE(window.shownPeriod(), (Period{{2026, 10, 1}, {2027, 3, 31}}));
  QCOMPARE(records::DecodeCp932(window.form.CurrentReport().heading.school), std::string("市立さくら中学校"));

  // Qt reads the file as written, and the window reads what Qt writes.
  const QString file = QString::fromStdString((window.data.folder.path() / "hokenshitsu.ini").string());
  {
    // The block ends the life of qt before the next form reads the file. QSettings may hold its
    // changes back until it is destroyed, and without the block the new form could meet the old
    // contents.
    QSettings qt(file, QSettings::IniFormat);
    QCOMPARE(qt.status(), QSettings::NoError);
    QCOMPARE(qt.value("school/name").toString(), QStringLiteral("市立さくら中学校"));
    QCOMPARE(qt.value("school/teacher").toString(), QStringLiteral("山田　花子, 養護"));
    QCOMPARE(qt.value("terms/term2").toString(), QStringLiteral("10/1"));
    // With two terms the key must be absent, since a third start left in the file would divide the
    // year again at the next reading.
    QVERIFY(!qt.contains("terms/term3"));
    QCOMPARE(qt.value("report/frequent").toInt(), 2);
    // Blanks at both ends, a semicolon and a backslash each need quoting or escaping in an INI
    // file. The new form must get the very same name back.
    qt.setValue("school/name", QStringLiteral(" 北 ; 小学校\\分校 "));
    qt.setValue("terms/term3", QStringLiteral("1/8"));
  }
  window.dialogs.errors.clear();
  // A second form on the same folder and services, to read the settings file as QSettings has left
  // it.
  windows::TStatsForm again(window.services, window.reportDialogs, {2026, 12, 10});
  QVERIFY(window.dialogs.errors.empty());
  QCOMPARE(records::DecodeCp932(again.CurrentReport().heading.school), std::string(" 北 ; 小学校\\分校 "));
  again.FollowMainDate([] { return Date{2027, 1, 7}; });
  QTest::mouseClick(again.findChild<QPushButton*>("TermButton"), Qt::LeftButton);
  // With 1/8 added the terms start on 1 April, 1 October and 8 January. 7 January is therefore the
  // last day of the second term, and the period ends on it.
  QCOMPARE(again.CurrentReport().period, (Period{{2026, 10, 1}, {2027, 1, 7}}));

  // The names that once read back otherwise, as Qt reads them from the
  // file the program writes.
  for (const std::string& name :
       {std::string("@a, b"), std::string("\x7f") + "B", std::string("\x01") + "a"}) {
    // QSettings gives a leading "@" a meaning of its own, and it reads a \x escape through all the
    // hex digits that follow. "B" and "a" are such digits, so they must not run into the escaped
    // character before them. The function refers to the loop's name, so it has to be used within
    // the same pass.
    window.reportDialogs.edit = [&name](reports::SchoolSettings& settings) {
      settings.schoolName = records::Sjis(name);
    };
    window.click("SettingsButton");
    QSettings qt(QString::fromStdString((window.data.folder.path() / "hokenshitsu.ini").string()),
                 QSettings::IniFormat);
    QCOMPARE(qt.value("school/name").toString(), QString::fromStdString(name));
  }

  // Cancelled, nothing is written.
  window.reportDialogs.edit = nullptr;
  const QByteArray before = FileBytes(window.data.folder.path() / "hokenshitsu.ini");
  // With edit empty, EditSettings returns false. The file must then be the same byte for byte,
  // still with the last name of the loop.
  window.click("SettingsButton");
  QCOMPARE(FileBytes(window.data.folder.path() / "hokenshitsu.ini"), before);
}

void StatsFormTest::theMonthlyReportFollowsTheMonth() {
  Window window;
  // The monthly report sets a month against others. For internal visits December has 1 and
  // November 2, which gives the -1 in the row compared below.
  window.click("MonthlyButton");
  QVERIFY(window.form.CurrentReport().monthly);
  QCOMPARE(window.shownPeriod(), (Period{{2026, 12, 1}, {2026, 12, 31}}));
  // December 2025 has no logs: no count to compare, no difference.
  QCOMPARE(window.table("比較（合計）").value(0), (QStringList{"内科", "1", "2", "-1", "記録なし", "－"}));
  // The page's choices show with the monthly report and go into it.
  auto* era = window.child<QCheckBox>("EraBox");
  // isHidden is asked and not isVisible, because this form is never shown and isVisible would be
  // false for every control in it. isHidden tells whether the box itself was hidden.
  QVERIFY(!era->isHidden());
  QVERIFY(!window.child<QCheckBox>("AppendixBox")->isHidden());
  era->setChecked(true);
  // The year in the Japanese era: 2019 is the first year of 令和, so 2026 is the eighth.
  QCOMPARE(window.form.CurrentReport().sheet->monthText, records::Sjis("令和8年12月"));
  window.child<QCheckBox>("AppendixBox")->setChecked(true);
  QVERIFY(window.form.CurrentReport().appendix);
  window.click("NextButton");
  QCOMPARE(window.form.CurrentReport().period, (Period{{2027, 1, 1}, {2027, 1, 31}}));
  QVERIFY(window.form.CurrentReport().monthly);
  // A date chosen in a box gives its month.
  window.box("FromDate")->SetValue({2026, 11, 20});
  // Only the first box was set, yet both dates changed: the monthly report covers a whole month,
  // so 20 November gives 1 to 30 November.
  QCOMPARE(window.shownPeriod(), (Period{{2026, 11, 1}, {2026, 11, 30}}));
  // In November 2026 there were visits on one day alone, the 30th: 1 day, 2 visits, 2.0 visits a
  // day.
  QCOMPARE(window.table("来室日数").last(), (QStringList{"計", "1", "2", "2.0"}));
  // Another quick choice than 月 leaves it.
  window.click("YearButton");
  QVERIFY(!window.form.CurrentReport().monthly);
  QVERIFY(!window.child<QPushButton>("MonthlyButton")->isChecked());
}

void StatsFormTest::settingsDialogTakesOnlySettingsThatMakeSense() {
  // The dialog is tested by itself, without the statistics window and without exec. Controls are
  // set directly, accept() is called, and the outcome is read from result() and Settings().
  reports::SchoolSettings settings;
  settings.schoolName = records::Sjis("北小学校");
  settings.feverStudents = 4;
  settings.choices[reports::ChoiceList::SurgicalPart] = {records::Sjis("首"), records::Sjis("腹")};
  windows::TSettingsDialog dialog(settings);
  const auto box = [&dialog](const char* name) { return dialog.findChild<QSpinBox*>(name); };
  QCOMPARE(dialog.findChild<QLineEdit*>("SchoolName")->text(), QStringLiteral("北小学校"));
  QCOMPARE(box("Term2Month")->value(), 9);
  dialog.findChild<QLineEdit*>("Teacher")->setText(QStringLiteral(" 山田　花子 "));
  auto* count = dialog.findChild<QComboBox*>("TermCount");
  // The entry is found by the number stored with it, so the wording of the list does not matter
  // here.
  count->setCurrentIndex(count->findData(2));
  // The dialog is not on screen, so isVisible would be false in either case. isVisibleTo tells
  // whether the box would show once the dialog does.
  QVERIFY(!box("Term3Month")->isVisibleTo(&dialog));
  box("Term1Day")->setValue(6);
  box("Term2Month")->setValue(10);
  box("Frequent")->setValue(5);
  // The fever threshold of the file is shown, and kept unless changed.
  QCOMPARE(box("Fever")->value(), 4);
  dialog.accept();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  const reports::SchoolSettings taken = dialog.Settings();
  // The blanks typed around the name are gone, while the full-width one inside it has stayed.
  QCOMPARE(records::DecodeCp932(taken.teacher), std::string("山田　花子"));
  QVERIFY(taken.terms == *reports::SchoolTerms::From({{4, 6}, {10, 1}}));
  QCOMPARE(taken.frequentVisits, 5);
  QCOMPARE(taken.feverStudents, 4);
  // What the dialog has no box for is kept as it was given.
  QVERIFY(taken.choices == settings.choices);
  // Settings() reads the controls at each call, so a change made after accept() still shows in it.
  box("Fever")->setValue(6);
  QCOMPARE(dialog.Settings().feverStudents, 6);

  // Settings of two terms show a third where the default terms start it,
  // should the teacher choose three.
  reports::SchoolSettings twoTerms;
  twoTerms.terms = *reports::SchoolTerms::From({{4, 1}, {10, 1}});
  windows::TSettingsDialog two(twoTerms);
  QCOMPARE(two.findChild<QSpinBox*>("Term2Month")->value(), 10);
  QCOMPARE(two.findChild<QSpinBox*>("Term3Month")->value(), 1);
  QCOMPARE(two.findChild<QSpinBox*>("Term3Day")->value(), 1);

  // What makes no settings keeps the dialog open, saying why.
  const struct {
    const char* name;
    std::function<void(windows::TSettingsDialog&)> change;
    QString problem;
  } cases[] = {
      {"terms out of order",
       [](windows::TSettingsDialog& d) {
         // Within the school year, which begins in April, January comes after September. Terms
         // starting in April, January and September are therefore out of order.
         d.findChild<QSpinBox*>("Term2Month")->setValue(1);
         d.findChild<QSpinBox*>("Term3Month")->setValue(9);
       },
       QStringLiteral("学期の始まりは、年度の中で前の学期より後の日にしてください。")},
      {"a day most years lack",
       [](windows::TSettingsDialog& d) {
         // 29 February exists in leap years only, so it cannot serve as the start of a term in
         // every year.
         d.findChild<QSpinBox*>("Term3Month")->setValue(2);
         d.findChild<QSpinBox*>("Term3Day")->setValue(29);
       },
       QStringLiteral("3学期の始まり 2/29 は毎年ある日ではありません。")},
      {"a name Shift-JIS cannot hold",
       [](windows::TSettingsDialog& d) {
         // The four bytes are a single emoji in UTF-8, a character for which Shift-JIS has no
         // code.
         d.findChild<QLineEdit*>("SchoolName")->setText(QString::fromUtf8("北小学校\xF0\x9F\x98\x80"));
       },
       QStringLiteral("学校名にシフトJISで書けない文字があります。")},
  };
  // Each case starts from a new dialog with default settings and changes one thing, so the message
  // can come from that change alone.
  for (const auto& c : cases) {
    windows::TSettingsDialog wrong({});
    c.change(wrong);
    // Set beforehand so that an Accepted result can come only from the accept() that follows.
    wrong.setResult(QDialog::Rejected);
    wrong.accept();
    QVERIFY2(wrong.result() != QDialog::Accepted, c.name);
    QCOMPARE(wrong.findChild<QLabel*>("Problem")->text(), c.problem);
  }
}

// Every cell and heading of every tab, in reports of ten school years, of a
// month and of a day: each column as wide as its widest text needs, its grid
// line included, so that nothing is cut short with "…"; a table wider than
// its view scrolls.
void StatsFormTest::everyTableShowsItsContentsWhole() {
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  const records::RegionalSettings settings = records::JapaneseDesktopSettings();
  bench::WriteSchoolYears(records::WorkingFolder(), {2016, 10, 40, 15, 8, true}, settings);
  folder.Write("Class.TXT", "1-1\r\n1-2\r\n1-3\r\n2-1\r\n2-2\r\n2-3\r\n3-1\r\n3-2\r\n3-3\r\n");
  folder.Write("class/1-1.CSV", records::Sjis("01,髙木　翔太,男\r\n02,佐藤　陽菜,女\r\n"));
  // A line edited by hand, far wider than the window.
  const records::Bytes day =
      records::DayLogPath(records::WorkingFolder(), {2025, 4, 10}, records::vkInternal, settings);
  // The log is read and written back with one line more, since a log is replaced as a whole. The
  // line has two fields, the second of 200 letters, which gives the wide column that the first two
  // rounds of checks expect.
  records::ReplaceFile(day, records::ReadWholeFile(day) + "\"" +
                                records::Sjis(std::string(60, 'x') + "、手で書き足した行") + "\",\"" +
                                std::string(200, 'y') + "\"\r\n");
  RecordingDialogs dialogs;
  AnsweringReportDialogs reportDialogs;
  // The form opens on 10 April 2025, the day whose log was just extended, while its clock stands
  // at 10 March 2026, in the same school year.
  windows::Services services{dialogs, [] { return records::Moment{{2026, 3, 10}, 9, 0, 0}; }, settings};
  windows::TStatsForm form(services, reportDialogs, {2025, 4, 10});
  form.show();
  // Column widths and scroll ranges are final only once the form has been laid out on screen, so
  // the measuring waits for that.
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto* from = form.findChild<windows::TPeriodDateBox*>("FromDate");
  auto* to = form.findChild<windows::TPeriodDateBox*>("ToDate");
  auto* tabs = form.findChild<QTabWidget*>("Tabs");
  // Whether some table scrolls across is told through scrolled.
  const auto checkEveryTab = [&](const char* report, bool& scrolled) {
    int tables = 0;
    scrolled = false;
    for (int t = 0; t < tabs->count(); ++t) {
      tabs->setCurrentIndex(t);
      auto* view = tabs->widget(t)->findChild<QTableWidget*>();
      if (!view) continue;
      ++tables;
      // Lets layout work still waiting for the tab just chosen finish before its columns are
      // measured.
      QCoreApplication::processEvents();
      const int grid = view->showGrid() ? 1 : 0;
      for (int c = 0; c < view->columnCount(); ++c) {
        const int width = view->columnWidth(c);
        QVERIFY2(
            view->horizontalHeader()->sectionSizeHint(c) <= width,
            qPrintable(QStringLiteral("%1 %2: heading of column %3").arg(report, tabs->tabText(t)).arg(c)));
        for (int r = 0; r < view->rowCount(); ++r) {
          if (!view->item(r, c)) continue;
          // The grid line takes the cell's last pixel.
          QVERIFY2(view->sizeHintForIndex(view->model()->index(r, c)).width() + grid <= width,
                   qPrintable(QStringLiteral("%1 %2: %3 cut short")
                                  .arg(report, tabs->tabText(t), view->item(r, c)->text())));
        }
      }
      // A scroll bar has a maximum above 0 when the columns together are wider than the view. One
      // such table is enough for the whole report.
      scrolled = scrolled || view->horizontalScrollBar()->maximum() > 0;
    }
    // Guards the loop itself: if no tables were found, the checks above would have had nothing to
    // fail on.
    QVERIFY2(tables > 10, report);
  };
  bool scrolled = false;
  to->SetValue({2026, 3, 31});
  from->SetValue({2016, 4, 1});
  // Ten school years of twelve months are 120 rows, and the total makes 121.
  QCOMPARE(form.CurrentReport().Find(reports::TableId::Months)->rows.size(), 121u);
  checkEveryTab("ten years", scrolled);
  if (QTest::currentTestFailed()) return;
  QVERIFY(scrolled);  // the line edited by hand
  form.FollowMainDate([] { return Date{2025, 4, 10}; });
  // The day of the form's own date is 10 April 2025, so its sheet holds the very wide line and has
  // to scroll.
  QTest::mouseClick(form.findChild<QPushButton*>("DayButton"), Qt::LeftButton);
  checkEveryTab("a day", scrolled);
  if (QTest::currentTestFailed()) return;
  QVERIFY(scrolled);  // the day's sheet
  QTest::mouseClick(form.findChild<QPushButton*>("MonthlyButton"), Qt::LeftButton);
  QVERIFY(form.CurrentReport().monthly);
  checkEveryTab("the monthly report", scrolled);
}

void StatsFormTest::namesHiddenGiveClassAndNumber() {
  Window window;
  window.click("YearButton");
  window.child<QCheckBox>("HideNamesBox")->setChecked(true);
  // The third cell shows class and number in place of the name. The row and its counts are the
  // same as in thresholdRefreshesTheFrequentVisitors.
  QCOMPARE(window.table("頻回来室者"), (QList<QStringList>{{"1-1", "1", "1-1 1番", "2", "1", "3"}}));
  window.reportDialogs.savePath = QString::fromStdString((window.data.folder.path() / "r.csv").string());
  window.click("CsvButton");
  const QByteArray csv = FileBytes(window.data.folder.path() / "r.csv");
  // Must come before the search: a file that was not written reads as empty, and no name would be
  // found in it either.
  QVERIFY(!csv.isEmpty());
  // The names are looked for as Shift-JIS bytes. Looked for in UTF-8, they would not match text in
  // that encoding, and the check would pass whatever the file held.
  for (const char* name : {"青木", "田中"}) QVERIFY(!csv.contains(records::Sjis(name).c_str()));
}

void StatsFormTest::choosingAPeriodRefreshesTheTables() {
  Window window;
  window.click("YearButton");
  const QList<QStringList> months = window.table("月別");
  // April to March gives twelve rows, months without visits included, and the total is the
  // thirteenth.
  QCOMPARE(months.size(), 13);
  // Row 0 is April, so row 7 is November with its two internal visits. Row 9 is January 2027, and
  // row 12 the total of 4 + 1 = 5.
  QCOMPARE(months[7], (QStringList{"2026/11", "2", "0", "2"}));
  QCOMPARE(months[9], (QStringList{"2027/01", "1", "0", "1"}));
  QCOMPARE(months[12], (QStringList{"合計", "4", "1", "5"}));
  const QList<QStringList> complaints = window.table("主訴");
  QVERIFY(!complaints.isEmpty());
  // The headache was noted on 30 November and on 1 December, both times as an internal visit.
  QCOMPARE(complaints.first(), (QStringList{"頭痛", "2", "0", "2"}));

  // Typing a date in the box refreshes too: the first date a month later.
  auto* from = window.box("FromDate");
  from->SetValue({2026, 5, 1});
  QCOMPARE(window.form.CurrentReport().period, (Period{{2026, 5, 1}, {2027, 3, 31}}));
  // May to March are eleven months, and the total makes twelve rows.
  QCOMPARE(window.table("月別").size(), 12);
  // The table shown stays shown.
  window.child<QTabWidget>("Tabs")->setCurrentIndex(2);
  const QString shown = window.currentTab();
  window.click("MonthButton");
  QCOMPARE(window.currentTab(), shown);
}

void StatsFormTest::aFirstDateAfterTheLastMovesTheLast() {
  Window window;
  // 15 January lies after the last date, 31 December. The box just changed wins, and the other
  // takes the same date, so the period shrinks to one day and does not run backwards.
  window.box("FromDate")->SetValue({2027, 1, 15});
  QCOMPARE(window.shownPeriod(), (Period{{2027, 1, 15}, {2027, 1, 15}}));
  // The same rule the other way round: a last date before the first one moves the first.
  window.box("ToDate")->SetValue({2026, 11, 30});
  QCOMPARE(window.shownPeriod(), (Period{{2026, 11, 30}, {2026, 11, 30}}));
  QCOMPARE(window.form.CurrentReport().period, window.shownPeriod());
}

void StatsFormTest::thresholdRefreshesTheFrequentVisitors() {
  Window window;
  window.click("YearButton");
  // With the default threshold the student with 2 + 1 = 3 visits is listed, and the one with two
  // visits is not.
  QCOMPARE(window.table("頻回来室者"), (QList<QStringList>{{"1-1", "1", "青木　一郎", "2", "1", "3"}}));
  // Setting the value is enough, as the box tells the form of its change; no button is pressed
  // between the two tables.
  window.child<QSpinBox>("FrequentBox")->setValue(2);
  QCOMPARE(window.table("頻回来室者"), (QList<QStringList>{{"1-1", "1", "青木　一郎", "2", "1", "3"},
                                                           {"1-2", "2", "田中　和子", "2", "0", "2"}}));
}

void StatsFormTest::aDayShowsItsSheet() {
  Window window({2026, 12, 1});
  window.click("DayButton");
  // Asked before the first call of table(), which would choose a tab itself: the form must have
  // gone to the day's sheet on its own.
  QCOMPARE(window.currentTab(), QStringLiteral("保健日誌（内科）"));
  QVERIFY(window.child<QTabWidget>("Tabs")->currentWidget()->findChild<QTableWidget*>());
  const QList<QStringList> sheet = window.table("保健日誌（内科）");
  QCOMPARE(sheet.size(), 1);
  QVERIFY(sheet[0].contains("青木　一郎"));
  QVERIFY(sheet[0].contains("8:40"));
  QVERIFY(window.table("保健日誌（外科）").value(0).contains("すり傷"));
}

// The 発熱 tab of the school year: the one fever, 1-2 on 15 January, as a
// row of the table and as a cell of the heat map drawn above it; a month
// without a fever shows the table alone.
void StatsFormTest::theFeverTabShowsAHeatMapAboveItsTable() {
  Window window;
  // December has no fever, which leaves the row of totals alone and no chart to draw.
  QCOMPARE(window.table("発熱"), (QList<QStringList>{{"合計", "", "", "0", "0", "0"}}));
  QVERIFY(!window.form.findChild<windows::ChartView*>("FeverHeatMap"));

  window.click("YearButton");
  QCOMPARE(window.table("発熱"),
           (QList<QStringList>{{"2027/01/15", "金", "1-2", "1", "0", "1"}, {"合計", "", "", "1", "0", "1"}}));
  auto* tabs = window.child<QTabWidget>("Tabs");
  // The call of table() above has left the 発熱 tab chosen, so the current widget is its page.
  QWidget* page = tabs->currentWidget();
  auto* map = page->findChild<windows::ChartView*>("FeverHeatMap");
  QVERIFY(map);
  const exports::Chart& chart = map->Chart();
  QCOMPARE(chart.series.size(), 1u);
  QCOMPARE(windows::ToDisplay(chart.series[0].name), QStringLiteral("1-2"));
  // The categories are days written as month and day without leading zeros. The position found
  // here is also the index into the values of each series.
  const auto day = std::find(chart.categories.begin(), chart.categories.end(), "1/15");
  QVERIFY(day != chart.categories.end());
  const auto at = static_cast<std::size_t>(day - chart.categories.begin());
  QCOMPARE(chart.series[0].values[at], 1.0);
  // Each other day must hold a 0 of its own. With one fever, that makes one zero fewer than there
  // are categories.
  QCOMPARE(std::count(chart.series[0].values.begin(), chart.series[0].values.end(), 0.0),
           static_cast<std::ptrdiff_t>(chart.categories.size() - 1));
  // Above the table, on its page; Tab goes past it.
  QVERIFY(page->layout()->indexOf(map) < page->layout()->indexOf(page->findChild<QTableWidget*>()));
  QCOMPARE(map->focusPolicy(), Qt::NoFocus);
}

void StatsFormTest::anUnreadableDayLogIsReportedWithItsPath() {
  Window window;
  // A folder where a day log should be cannot be read.
  const records::Bytes path =
      records::DayLogPath(records::WorkingFolder(), {2027, 1, 20}, records::vkSurgical, window.data.settings);
  // Made after the form has opened on December, which does not include this day. The failure comes
  // first with the school year, which reaches 20 January.
  std::filesystem::create_directory(records::ToNativePath(path).value());
  window.click("YearButton");
  QCOMPARE(window.dialogs.errors,
           QStringList{QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(QString::fromStdString(path))});
  // One log that cannot be read leaves the report without tables, rather than with counts that
  // lack a day.
  QVERIFY(window.form.CurrentReport().tables.empty());
  QVERIFY(window.child<QLabel>("Status")->text().contains(QString::fromStdString(path)));

  // What could not be counted cannot be written or printed: each button
  // says why, and a later period that reads enables them again.
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) {
    QVERIFY2(!window.child<QPushButton>(button)->isEnabled(), button);
    QVERIFY2(window.child<QPushButton>(button)->toolTip().contains(QString::fromStdString(path)), button);
  }
  // December does not include the folder standing at 20 January, so this period reads without an
  // error.
  window.click("MonthButton");
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) {
    QVERIFY2(window.child<QPushButton>(button)->isEnabled(), button);
    QVERIFY2(!window.child<QPushButton>(button)->toolTip().contains(QString::fromStdString(path)), button);
  }
}

// On a file share, where a period of years takes seconds to read, the logs
// are read off the window's thread: the window says 集計中 and takes the
// teacher's choices meanwhile, and shows the last period chosen, or its
// error, once read.
void StatsFormTest::onAShareTheLogsAreReadWhileTheWindowGoesOn() {
  testsupport::TempFolder cache;
  // This and the two switches after it hold for the whole process. They must be set before the
  // form is built, because it begins to read in its constructor.
  qputenv("HOKENSHITSU_CACHE", QByteArray::fromStdString(cache.path().string()));
  records::TakeFoldersForRemote(true);
  // Keeps the reading waiting until it is let go below. Without this a quick reading could be over
  // before the checks look for 集計中.
  windows::HoldIndexReading(true);
  Window window;
  // Released before the window waits for its reading as it goes.
  const auto restore = qScopeGuard([] {
    // The guard also runs when a failed check leaves the test early. Declared after the window, it
    // goes before it, as locals are destroyed in reverse order; a reading still held back would
    // keep the window waiting. It also spares later tests these settings.
    windows::HoldIndexReading(false);
    records::TakeFoldersForRemote(false);
    qunsetenv("HOKENSHITSU_CACHE");
  });
  auto* status = window.child<QLabel>("Status");
  QCOMPARE(status->text(), QStringLiteral("集計中"));
  QVERIFY(!window.child<QTabWidget>("Tabs")->isEnabled());
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) {
    QVERIFY2(!window.child<QPushButton>(button)->isEnabled(), button);
  }
  // The window answers while its month is being read.
  window.click("YearButton");
  // The boxes take the new period at once, while the report is still to come. So the boxes are
  // compared here and the report only after the reading is let go.
  QCOMPARE(window.shownPeriod(), (Period{{2026, 4, 1}, {2027, 3, 31}}));
  QCOMPARE(status->text(), QStringLiteral("集計中"));

  windows::HoldIndexReading(false);
  // The result comes from another thread, so it has to be waited for with the event loop running,
  // which QTRY_COMPARE does. The month was asked for first and the year after it; the report must
  // end up on the year.
  QTRY_COMPARE(window.form.CurrentReport().period, (Period{{2026, 4, 1}, {2027, 3, 31}}));
  QTRY_VERIFY(status->text().isEmpty());
  QCOMPARE(window.child<QLabel>("Summary")->text(),
           QStringLiteral("2026/04/01～2027/03/31　来室 5 件（内科 4 件・外科 1 件）"));
  QVERIFY(window.child<QTabWidget>("Tabs")->isEnabled());
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) {
    QVERIFY2(window.child<QPushButton>(button)->isEnabled(), button);
  }
  QVERIFY(window.dialogs.errors.empty());

  // A log that cannot be read is told once the reading is done.
  const records::Bytes path =
      records::DayLogPath(records::WorkingFolder(), {2026, 12, 2}, records::vkSurgical, window.data.settings);
  std::filesystem::create_directory(records::ToNativePath(path).value());
  window.click("MonthButton");
  // Logs are still read off the window's thread, so the error too arrives some time after the
  // click.
  QTRY_COMPARE(window.dialogs.errors,
               QStringList{QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(QString::fromStdString(path))});
  QVERIFY(window.form.CurrentReport().tables.empty());
  QVERIFY(status->text().contains(QString::fromStdString(path)));
  QVERIFY(!window.child<QPushButton>("ExcelButton")->isEnabled());
}

void StatsFormTest::exports_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("chosen");     // the name given in the dialog
  QTest::addColumn<QString>("written");    // the file then written
  QTest::addColumn<QByteArray>("starts");  // its first bytes
  QTest::addColumn<QString>("caption");    // of the save dialog
  QTest::addColumn<QString>("filters");
  const QString excel = QStringLiteral("Excel に書き出す"),
                excelFilter = QStringLiteral("Excel ブック (*.xlsx)");
  const QString visits = QStringLiteral("来室一覧を書き出す"),
                visitsFilter = QStringLiteral("Excel ブック (*.xlsx);;CSV ファイル (*.csv)");
  // The visits as CSV begin with the headings for date, weekday and kind, in Shift-JIS. This sets
  // them apart from the workbook the same button can write.
  const QByteArray visitsCsv = QByteArray::fromStdString(records::Sjis("日付,曜日,区分"));
  // An xlsx workbook is a ZIP archive, and those begin with the letters PK.
  QTest::newRow("Excel") << "ExcelButton"
                         << "r.xlsx"
                         << "r.xlsx" << QByteArray("PK") << excel << excelFilter;
  QTest::newRow("Excel without extension") << "ExcelButton"
                                           << "r"
                                           << "r.xlsx" << QByteArray("PK") << excel << excelFilter;
  QTest::newRow("PDF") << "PdfButton"
                       << "r.pdf"
                       << "r.pdf" << QByteArray("%PDF") << QStringLiteral("PDF に書き出す")
                       << QStringLiteral("PDF (*.pdf)");
  // The expected start is empty here, because exports() compares the CSV report as a whole. The
  // extension in capitals must be kept and not be followed by a second one.
  QTest::newRow("CSV") << "CsvButton"
                       << "r.CSV"
                       << "r.CSV" << QByteArray() << QStringLiteral("CSV に書き出す")
                       << QStringLiteral("CSV ファイル (*.csv)");
  // This button offers two formats, and the extension of the chosen name decides between them. A
  // name without one gives the workbook, as the next row shows.
  QTest::newRow("visits") << "VisitsButton"
                          << "v.xlsx"
                          << "v.xlsx" << QByteArray("PK") << visits << visitsFilter;
  QTest::newRow("visits without extension") << "VisitsButton"
                                            << "v"
                                            << "v.xlsx" << QByteArray("PK") << visits << visitsFilter;
  // The format goes by the extension in any case.
  QTest::newRow("visits as CSV") << "VisitsButton"
                                 << "v.Csv"
                                 << "v.Csv" << visitsCsv << visits << visitsFilter;
}

void StatsFormTest::exports() {
  QFETCH(QString, button);
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  QFETCH(QByteArray, starts);
  QFETCH(QString, caption);
  QFETCH(QString, filters);
  Window window;
  const std::filesystem::path folder = window.data.folder.path();
  window.reportDialogs.savePath = QString::fromStdString((folder / chosen.toStdString()).string());
  window.click(qPrintable(button));
  QVERIFY(window.dialogs.errors.empty());
  const QByteArray bytes = FileBytes(folder / written.toStdString());
  // An empty array also starts with an empty text, so in the CSV row the next check alone would
  // pass without a file.
  QVERIFY(!bytes.isEmpty());
  QVERIFY(bytes.startsWith(starts));
  if (button == QLatin1String("CsvButton")) {
    // The file must match, byte for byte, what the exporter makes of the report now shown.
    QCOMPARE(bytes.toStdString(), exports::ReportCsv(window.form.CurrentReport()));
  }
  QCOMPARE(window.reportDialogs.caption, caption);
  QCOMPARE(window.reportDialogs.filters, filters);
  // Ends at the dot before the extension, which differs from row to row. The dates are those of
  // December 2026, the month the form opens on.
  const QString suggested = button == QLatin1String("VisitsButton")
                                ? QStringLiteral("来室一覧_20261201-20261231.")
                                : QStringLiteral("保健室来室状況_20261201-20261231.");
  QVERIFY2(window.reportDialogs.suggested.startsWith(suggested), qPrintable(window.reportDialogs.suggested));
  // The status names the file really written, with the extension that was added where the chosen
  // name had none.
  QVERIFY(window.child<QLabel>("Status")->text().contains(
      QString::fromStdString((folder / written.toStdString()).string())));
}

void StatsFormTest::exportCancelledWritesNothing() {
  Window window;
  // Counts the entries directly in the folder; the empty braces stand for the end of the listing.
  const auto before = std::distance(std::filesystem::directory_iterator(window.data.folder.path()), {});
  // Neither savePath nor printTo is set, so each dialog answers with Cancel.
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) window.click(button);
  QCOMPARE(std::distance(std::filesystem::directory_iterator(window.data.folder.path()), {}), before);
  QVERIFY(window.dialogs.errors.empty());
}

void StatsFormTest::exportToAnUnwritablePlaceIsReportedWithItsPath() {
  Window window;
  // The folder in this path does not exist. The export has to report that and must not create the
  // folder, which the last check of this part looks for.
  const std::string missing = (window.data.folder.path() / "missing" / "r.xlsx").string();
  window.reportDialogs.savePath = QString::fromStdString(missing);
  window.click("ExcelButton");
  QCOMPARE(window.dialogs.errors,
           QStringList{QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(QString::fromStdString(missing))});
  QVERIFY(!std::filesystem::exists(window.data.folder.path() / "missing"));

  // A name that code page 932 cannot hold is refused, and the file its
  // nearest CP932 form would name stays as it was, where a name may hold a
  // "?" (Windows takes no such name).
#ifdef _WIN32
  constexpr bool questionMarkNames = false;
#else
  constexpr bool questionMarkNames = true;
#endif
  // The emoji has no place in code page 932 and would turn into "?". A file already standing under
  // that name shows whether the export wrote to it after all.
  if (questionMarkNames) window.data.folder.Write("?.csv", "kept");
  window.dialogs.errors.clear();
  // With "/" before the name, as the file dialog gives it on every system.
  window.reportDialogs.savePath =
      QString::fromStdString(testsupport::NativeOf(window.data.folder.path())) + QStringLiteral("/😀.csv");
  window.click("CsvButton");
  QCOMPARE(window.dialogs.errors.size(), 1);
  // The start of the message gives the reason and its end the name in its nearest form. The folder
  // between them differs from run to run, so it is not compared.
  QVERIFY2(window.dialogs.errors[0].startsWith(
               QStringLiteral("シフトJIS で表せない文字を含む名前には書き出せません")) &&
               window.dialogs.errors[0].endsWith(QStringLiteral("/?.csv")),
           qPrintable(window.dialogs.errors[0]));
  if (questionMarkNames) QCOMPARE(window.data.folder.Read("?.csv"), std::string("kept"));
  // Nor may a file appear under the name as it was typed, with the emoji itself.
  QVERIFY(
      !std::filesystem::exists(window.data.folder.path() / testsupport::PathOfUtf8("\xF0\x9F\x98\x80.csv")));
}

void StatsFormTest::exportNeverReplacesTheFoldersData() {
  Window window;
  const std::filesystem::path folder = window.data.folder.path();
  window.data.folder.Write("2026-12-16H.CSV", "kept");
  window.data.folder.Write("backup/2026-12-16H.CSV.1", "kept");
  // The first name is that of the existing day log except for its small letters, which on Windows
  // is the same file. The others lie under class and backup, where a new file is refused too,
  // whatever its format.
  const struct {
    const char* button;
    const char* chosen;
  } cases[] = {
      {"CsvButton", "2026-12-16h.csv"}, {"PdfButton", "class/1-1.pdf"}, {"ExcelButton", "backup/x.xlsx"}};
  for (const auto& c : cases) {
    // The whole folder is recorded and compared after the click, so a file added by the export is
    // noticed as well as one changed.
    const auto before = testsupport::Snapshot(folder);
    window.dialogs.errors.clear();
    const std::string chosen = (folder / c.chosen).string();
    window.reportDialogs.savePath = QString::fromStdString(chosen);
    window.click(c.button);
    QCOMPARE(window.dialogs.errors.size(), 1);
    QVERIFY2(window.dialogs.errors[0].contains(QString::fromStdString(chosen)),
             qPrintable(window.dialogs.errors[0]));
    QCOMPARE(QString::fromStdString(testsupport::Differences(before, testsupport::Snapshot(folder))),
             QString());
  }
}

// A double-click or Enter on a row lists the visits it counts; a frequent
// visitor's row opens the student's history.
void StatsFormTest::aRowOpensOntoTheVisitsItCounts() {
  Window window;
  const QList<QStringList> complaints = window.table("主訴");
  QVERIFY(!complaints.isEmpty());
  auto* view = window.child<QTabWidget>("Tabs")->currentWidget()->findChild<QTableWidget*>();
  view->setFocus();
  // Enter acts on the current row, so one has to be chosen first. Row 0 is also the row whose
  // cells are compared below.
  view->setCurrentCell(0, 0);
  QTest::keyClick(view, Qt::Key_Return);
  QDialog* listed = nullptr;
  // The search is part of the condition, so it is repeated at each try until the window is there,
  // and listed then points to it.
  QTRY_VERIFY((listed = window.form.findChild<QDialog*>("CountedVisits")));
  auto* rows = listed->findChild<QTableWidget*>("CountedRows");
  // The last cell of the row holds its total, and the list must have just as many rows.
  QCOMPARE(QString::number(rows->rowCount()), complaints[0].back());
  const int complaint = [&] {
    // The column is looked up by its heading, so the test does not depend on the order of the
    // columns.
    for (int c = 0; c < rows->columnCount(); ++c)
      if (rows->horizontalHeaderItem(c)->text() == QStringLiteral("主訴")) return c;
    return -1;
  }();
  for (int r = 0; r < rows->rowCount(); ++r) QCOMPARE(rows->item(r, complaint)->text(), complaints[0][0]);
  QVERIFY2(listed->windowTitle().startsWith(QStringLiteral("主訴 ") + complaints[0][0]),
           qPrintable(listed->windowTitle()));
  listed->close();

  // In December no student reaches the default threshold of 3. With 1, the student who came twice
  // on 1 December has a row to open.
  window.child<QSpinBox>("FrequentBox")->setValue(1);
  QVERIFY(!window.table("頻回来室者").isEmpty());
  auto* frequent = window.child<QTabWidget>("Tabs")->currentWidget()->findChild<QTableWidget*>();
  frequent->setFocus();
  frequent->setCurrentCell(0, 0);
  QTest::keyClick(frequent, Qt::Key_Return);
  QTRY_COMPARE(testsupport::OpenWindowsOf<windows::THistoryForm>().size(), 1);
}

// A chart goes into the school's newsletter: copied, or saved as a PNG
// picture from its menu.
void StatsFormTest::aChartIsCopiedOrSavedAsAPicture() {
  Window window;
  window.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window.form));
  const auto views = window.form.findChildren<windows::ChartView*>();
  QVERIFY(!views.isEmpty());
  windows::ChartView* view = views.front();
  const QImage picture = view->Picture();
  // The picture has a fixed size, whatever room the chart has in the window.
  QCOMPARE(picture.size(), QSize(1200, 800));
  // Every eighth pixel in both directions gives 150 x 100 = 15000 samples. More than 100 that are
  // not white show that something was drawn on the background.
  int coloured = 0;
  for (int y = 0; y < picture.height(); y += 8)
    for (int x = 0; x < picture.width(); x += 8) coloured += picture.pixel(x, y) != qRgb(255, 255, 255);
  QVERIFY(coloured > 100);
  view->CopyPicture();
  QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(1200, 800));

  const std::filesystem::path saved = window.data.folder.path() / "chart.png";
  // The name lacks its extension on purpose; the file is then looked for as chart.png.
  window.reportDialogs.savePath = QString::fromStdString((window.data.folder.path() / "chart").string());
  // Set up before the event is sent: if the menu runs a loop of its own, sendEvent comes back only
  // once the menu is closed, and the timer has to fire inside that loop to close it.
  QTimer::singleShot(0, view, [] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* action : menu->actions()) {
      // The entry is found by its object name, so its wording may change.
      if (action->objectName() == QLatin1String("SavePicture")) action->trigger();
    }
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, view->rect().center(),
                          view->mapToGlobal(view->rect().center()));
  QApplication::sendEvent(view, &event);
  QTRY_VERIFY(std::filesystem::exists(saved));
  QVERIFY(FileBytes(saved).startsWith("\x89PNG"));
}

void StatsFormTest::printsThroughThePrintDialog() {
  Window window;
  const std::filesystem::path printed = window.data.folder.path() / "printed.pdf";
  window.reportDialogs.printTo = QString::fromStdString(printed.string());
  // One click goes the whole way: the preview is drawn, AskPrint turns the printer to the PDF
  // file, and the pages are printed there.
  window.click("PrintButton");
  // The pages are shown before they are printed.
  QCOMPARE(window.reportDialogs.previewPages, 1);
  QVERIFY(window.dialogs.errors.empty());
  QVERIFY(FileBytes(printed).startsWith("%PDF"));
}

void StatsFormTest::fileNameSafe_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("safe");
  // Slashes become hyphens and not underscores, so that the dates stay readable. The full-width
  // sign between them is allowed in a file name and stays.
  QTest::newRow("a period") << "保健室来室状況 2026/04/01～2027/03/31"
                            << "保健室来室状況 2026-04-01～2027-03-31";
  QTest::newRow("a backslash and a colon") << "a\\b:c"
                                           << "a-b-c";
  // Each refused character gives one underscore, the tab included, which is a control character.
  QTest::newRow("what Windows refuses") << "a*b?c\"d<e>f|g\tend"
                                        << "a_b_c_d_e_f_g_end";
  // Dots and blanks at the end are taken off in any mixture until neither is left, since Windows
  // does not keep them there. Those inside a name stay, as the last row shows.
  QTest::newRow("dots and blanks at the end") << "1-1. . "
                                              << "1-1";
  QTest::newRow("a name that is one already") << "来室履歴_2-1_07.pdf"
                                              << "来室履歴_2-1_07.pdf";
}

void StatsFormTest::fileNameSafe() {
  QFETCH(QString, name);
  QFETCH(QString, safe);
  QCOMPARE(windows::FileNameSafe(name), safe);
}

// The print dialog's printer to a PDF file names the file after the
// document, as the save dialogs start at the name suggested: both hold only
// what a file name may hold.
void StatsFormTest::suggestedNamesAreFileNames() {
  Window window;
  // printTo is empty, so nothing is printed, but AskPrint has noted the document's name before it
  // refuses.
  window.click("PrintButton");
  window.reportDialogs.savePath.reset();
  const QString printed = window.reportDialogs.printedName;
  QVERIFY2(printed.contains(QStringLiteral("保健室来室状況")), qPrintable(printed));
  window.click("PdfButton");
  const QString suggested = window.reportDialogs.suggested;
  for (const QString& name : {printed, suggested}) {
    // An empty name would pass the loop over the forbidden characters, so it is ruled out first.
    QVERIFY2(!name.isEmpty(), "no name was given");
    for (const QChar c : QStringLiteral("/\\:*?\"<>|")) QVERIFY2(!name.contains(c), qPrintable(name));
  }
}

// The window opens with the focus in the start-date box: the first click
// there selects the date, so that typing replaces it.
void StatsFormTest::firstClickSelectsTheStartDate() {
  Window window;
  window.form.show();
  window.form.activateWindow();
  // Waits until the window is active and not just exposed, since without that no control of it has
  // the focus.
  QVERIFY(QTest::qWaitForWindowActive(&window.form));
  auto* from = window.box("FromDate");
  QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(from));
  // The box selects its date once the focus has come.
  QTRY_COMPARE(from->selectedText(), from->text());
  // Takes away the selection that came with the focus, so that the one checked next can come only
  // from the click.
  from->deselect();
  QCOMPARE(from->selectedText(), QString());
  QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(from->width() / 2, from->height() / 2));
  QTRY_COMPARE(from->selectedText(), from->text());
  // A second click places the cursor, as in any box.
  QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(8, from->height() / 2));
  QCOMPARE(from->selectedText(), QString());
}

void StatsFormTest::periodBoxTakesATypedDate_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("byTab");  // else by Enter
  QTest::addColumn<std::optional<Date>>("read");
  QTest::newRow("the short date form") << "2026/11/5" << false << std::optional<Date>{{2026, 11, 5}};
  // Digits and slashes are all full width here, and they must give the same date as the plain
  // ones.
  QTest::newRow("full width, as an input method types it")
      << "２０２６／１１／５" << false << std::optional<Date>{{2026, 11, 5}};
  QTest::newRow("with hyphens") << "2026-11-05" << false << std::optional<Date>{{2026, 11, 5}};
  // The year comes from the date in the box, 2026/12/01, so 11/5 is read as 5 November 2026.
  QTest::newRow("month and day: the year shown") << "11/5" << true << std::optional<Date>{{2026, 11, 5}};
  QTest::newRow("no such month") << "2026/13/5" << false << std::optional<Date>{};
  QTest::newRow("no date, left by Tab") << "あした" << true << std::optional<Date>{};
}

// A click into the box selects the whole date, so that what is typed
// replaces it; Enter or Tab takes it. A text that names no date turns red
// and changes nothing; left, the box shows the date in use again.
void StatsFormTest::periodBoxTakesATypedDate() {
  QFETCH(QString, typed);
  QFETCH(bool, byTab);
  QFETCH(std::optional<Date>, read);
  Window window;
  window.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window.form));
  auto* from = window.box("FromDate");
  QTest::mouseClick(from, Qt::LeftButton, {}, QPoint(8, from->height() / 2));
  // The box shows 1 December, the start of the month the form opened on. The whole text must be
  // selected for the typing below to replace it.
  QTRY_COMPARE(from->selectedText(), QStringLiteral("2026/12/01"));
  // The characters are sent as text without a key code, since full-width digits and kana have no
  // key of their own.
  for (const QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, from, Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCOMPARE(from->text(), typed);
  if (read) {
    QTest::keyClick(from, byTab ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(window.form.CurrentReport().period.first, *read);
    // The box writes the date anew with two digits for month and day, however it was typed:
    // 2026/11/5 becomes 2026/11/05.
    QCOMPARE(from->text(), QStringLiteral("%1/%2/%3")
                               .arg(read->year)
                               .arg(read->month, 2, 10, QLatin1Char('0'))
                               .arg(read->day, 2, 10, QLatin1Char('0')));
    return;
  }
  // Both rows without a date press Enter first. The text stays for the teacher to correct, and the
  // report keeps its first date.
  QTest::keyClick(from, Qt::Key_Return);
  QCOMPARE(from->text(), typed);
  QCOMPARE(from->palette().color(QPalette::Text), QColor(255, 0, 0));
  QCOMPARE(window.form.CurrentReport().period.first, (Date{2026, 12, 1}));
  if (byTab) {
    QTest::keyClick(from, Qt::Key_Tab);
    QCOMPARE(from->text(), QStringLiteral("2026/12/01"));
    QVERIFY(from->palette().color(QPalette::Text) != QColor(255, 0, 0));
  }
}

void StatsFormTest::periodBoxDropsACalendarDown_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("its button") << "button";
  QTest::newRow("F4") << "F4";
  QTest::newRow("Alt+Down") << "Alt+Down";
}

// The calendar opens on the box's date, under the box; a day chosen in it
// with the keys becomes the box's date.
void StatsFormTest::periodBoxDropsACalendarDown() {
  QFETCH(QString, how);
  Window window;
  window.form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window.form));
  auto* to = window.box("ToDate");
  to->setFocus();
  if (how == QLatin1String("button")) {
    QTest::mouseClick(to->findChild<QWidget*>("DropDown"), Qt::LeftButton);
  } else {
    // F4 is sent without a modifier, the Down key together with Alt.
    QTest::keyClick(to, how == QLatin1String("F4") ? Qt::Key_F4 : Qt::Key_Down,
                    how == QLatin1String("F4") ? Qt::NoModifier : Qt::AltModifier);
  }
  QCalendarWidget* calendar = to->Calendar();
  QTRY_VERIFY(calendar->isVisible());
  QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 31));
  // The calendar may open below the box or, if there is no room, above it; one pixel of overlap is
  // allowed in both cases.
  QVERIFY(calendar->geometry().top() >= to->mapToGlobal(QPoint(0, to->height())).y() - 1 ||
          calendar->geometry().bottom() <= to->mapToGlobal(QPoint()).y() + 1);
  // The keys must go to the widget inside the calendar that has the focus. That it lies there
  // shows that opening the calendar moved the focus.
  QWidget* days = QApplication::focusWidget();
  QVERIFY(calendar->isAncestorOf(days));
  // Left goes back one day, from the 31st to the 30th. Return takes that day and closes the
  // calendar, and the report then ends on 30 December.
  QTest::keyClick(days, Qt::Key_Left);
  QTest::keyClick(days, Qt::Key_Return);
  QTRY_VERIFY(!calendar->isVisible());
  QCOMPARE(window.form.CurrentReport().period, (Period{{2026, 12, 1}, {2026, 12, 30}}));
  QCOMPARE(to->text(), QStringLiteral("2026/12/30"));
}

// Supplies main() with a QApplication, which widgets need, and runs the slots above. The moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(StatsFormTest)
#include "tst_statsform.moc"
