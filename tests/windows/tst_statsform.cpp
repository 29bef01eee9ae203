// The statistics window: its period, tables, charts and exports, on a small
// working folder.

#include <QCalendarWidget>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>
#include <filesystem>
#include <optional>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/files.h"
#include "reports/csv.h"
#include "tests/support/snapshot.h"
#include "tests/support/tempfolder.h"
#include "windows/StatsForm.h"
#include "windows/chartview.h"
#include "windows/look.h"
#include "windows/perioddatebox.h"
#include "windows/reportdialogs.h"

using records::Date;
using reports::Period;
using windows::QuickPeriod;

namespace {

class RecordingDialogs : public windows::Dialogs {
 public:
  QStringList errors;
  void ShowMessage(QWidget*, const records::Bytes&) override { QFAIL("unexpected message box"); }
  void ShowError(QWidget*, const records::Bytes& text) override {
    errors << QString::fromStdString(records::DecodeCp932(text));
  }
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
  std::optional<QString> savePath;
  QString suggested;
  std::optional<QString> printTo;
  std::optional<QString> AskSavePath(QWidget*, const QString&, const QString& suggestion,
                                     const QString&) override {
    suggested = suggestion;
    return savePath;
  }
  bool AskPrint(QWidget*, QPrinter& printer) override {
    if (!printTo) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*printTo);
    return true;
  }
};

// A visit line of the kind's layout in its stored form: every value quoted.
records::Bytes StoredLine(std::vector<const char*> values, std::size_t columns) {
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
  Folder() {
    folder.Write("Class.TXT", "1-1\r\n1-2\r\n");
    Log({2026, 11, 30}, records::vkInternal,
        StoredLine({"9:05", "9:20", "1-1", "1", "青木　一郎", "男", "頭痛"}, 19) +
            StoredLine({"10:00", "10:20", "1-2", "2", "田中　和子", "女", "腹痛"}, 19));
    Log({2026, 12, 1}, records::vkInternal,
        StoredLine({"8:40", "9:00", "1-1", "1", "青木　一郎", "男", "頭痛"}, 19));
    Log({2026, 12, 1}, records::vkSurgical,
        StoredLine({"12:30", "12:40", "1-1", "1", "青木　一郎", "男", "36.5", "すり傷"}, 15));
    Log({2027, 1, 15}, records::vkInternal,
        StoredLine({"13:10", "13:30", "1-2", "2", "田中　和子", "女", "発熱"}, 19));
  }
  void Log(const Date& date, records::TVisitKind kind, const records::Bytes& content) {
    const records::Bytes path = records::DayLogPath(records::WorkingFolder(), date, kind, settings);
    records::ReplaceFile(path, content);
  }
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
};

struct Window {
  explicit Window(Date date = {2026, 12, 10})
      : services{dialogs,
                 [] {
                   return records::Moment{{2026, 12, 10}, 9, 0, 0};
                 },
                 data.settings},
        form(services, reportDialogs, date) {}

  template <typename T = QWidget>
  T* child(const char* name) {
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found) qWarning("no control %s", name);
    return found;
  }
  windows::TPeriodDateBox* box(const char* name) { return child<windows::TPeriodDateBox>(name); }
  void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
  Period shownPeriod() { return {box("FromDate")->Value(), box("ToDate")->Value()}; }
  // The cells of the table under the title, row by row, its tab chosen.
  QList<QStringList> table(const QString& title) {
    auto* tabs = child<QTabWidget>("Tabs");
    for (int i = 0; i < tabs->count(); ++i) {
      if (tabs->tabText(i) != title) continue;
      tabs->setCurrentIndex(i);
      auto* view = tabs->widget(i)->findChild<QTableWidget*>();
      if (!view) return {};
      QList<QStringList> rows;
      for (int r = 0; r < view->rowCount(); ++r) {
        QStringList row;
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

  Folder data;
  RecordingDialogs dialogs;
  AnsweringReportDialogs reportDialogs;
  windows::Services services;
  windows::TStatsForm form;
};

QByteArray FileBytes(const std::filesystem::path& file) {
  QFile in(QString::fromStdString(file.string()));
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

Q_DECLARE_METATYPE(Period)
Q_DECLARE_METATYPE(Date)
Q_DECLARE_METATYPE(std::optional<Date>)

class StatsFormTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { windows::RegisterFontSubstitutes(); }

  void opensOnTheMonthOfTheDate();
  void quickChoices_data();
  void quickChoices();
  void choosingAPeriodRefreshesTheTables();
  void aFirstDateAfterTheLastMovesTheLast();
  void thresholdRefreshesTheFrequentVisitors();
  void aDayShowsItsSheet();
  void anUnreadableDayLogIsReportedWithItsPath();
  void exports_data();
  void exports();
  void exportCancelledWritesNothing();
  void exportToAnUnwritablePlaceIsReportedWithItsPath();
  void exportNeverReplacesTheFoldersData();
  void printsThroughThePrintDialog();
  void periodBoxTakesATypedDate_data();
  void periodBoxTakesATypedDate();
  void periodBoxDropsACalendarDown_data();
  void periodBoxDropsACalendarDown();
};

void StatsFormTest::opensOnTheMonthOfTheDate() {
  Window window;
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
  QTest::addColumn<Date>("from");  // the first date before the choice
  QTest::addColumn<QString>("button");
  QTest::addColumn<Period>("period");
  const Date december{2026, 12, 10};
  const Date february{2027, 2, 14};
  QTest::newRow("日") << december << "DayButton" << Period{december, december};
  QTest::newRow("月 of February") << february << "MonthButton" << Period{{2027, 2, 1}, {2027, 2, 28}};
  QTest::newRow("月 of a leap February")
      << Date{2028, 2, 3} << "MonthButton" << Period{{2028, 2, 1}, {2028, 2, 29}};
  QTest::newRow("1学期") << december << "Term1Button" << Period{{2026, 4, 1}, {2026, 8, 31}};
  QTest::newRow("2学期") << december << "Term2Button" << Period{{2026, 9, 1}, {2026, 12, 31}};
  QTest::newRow("3学期 from December") << december << "Term3Button" << Period{{2027, 1, 1}, {2027, 3, 31}};
  QTest::newRow("3学期 from February") << february << "Term3Button" << Period{{2027, 1, 1}, {2027, 3, 31}};
  QTest::newRow("年度 from December") << december << "YearButton" << Period{{2026, 4, 1}, {2027, 3, 31}};
  QTest::newRow("年度 from February") << february << "YearButton" << Period{{2026, 4, 1}, {2027, 3, 31}};
  QTest::newRow("年度 from April 1") << Date{2027, 4, 1} << "YearButton"
                                     << Period{{2027, 4, 1}, {2028, 3, 31}};
  QTest::newRow("1学期 from March 31")
      << Date{2027, 3, 31} << "Term1Button" << Period{{2026, 4, 1}, {2026, 8, 31}};
}

void StatsFormTest::quickChoices() {
  QFETCH(Date, from);
  QFETCH(QString, button);
  QFETCH(Period, period);
  Window window;
  window.box("FromDate")->SetValue(from);
  window.click(qPrintable(button));
  QCOMPARE(window.shownPeriod(), period);
  QCOMPARE(window.form.CurrentReport().period, period);
}

void StatsFormTest::choosingAPeriodRefreshesTheTables() {
  Window window;
  window.click("YearButton");
  const QList<QStringList> months = window.table("月別");
  QCOMPARE(months.size(), 13);
  QCOMPARE(months[7], (QStringList{"2026/11", "2", "0", "2"}));
  QCOMPARE(months[9], (QStringList{"2027/01", "1", "0", "1"}));
  QCOMPARE(months[12], (QStringList{"合計", "4", "1", "5"}));
  const QList<QStringList> complaints = window.table("主訴");
  QVERIFY(!complaints.isEmpty());
  QCOMPARE(complaints.first(), (QStringList{"頭痛", "2", "0", "2"}));

  // Typing a date in the box refreshes too: the first date a month later.
  auto* from = window.box("FromDate");
  from->SetValue({2026, 5, 1});
  QCOMPARE(window.form.CurrentReport().period, (Period{{2026, 5, 1}, {2027, 3, 31}}));
  QCOMPARE(window.table("月別").size(), 12);
  // The table shown stays shown.
  window.child<QTabWidget>("Tabs")->setCurrentIndex(2);
  const QString shown = window.currentTab();
  window.click("MonthButton");
  QCOMPARE(window.currentTab(), shown);
}

void StatsFormTest::aFirstDateAfterTheLastMovesTheLast() {
  Window window;
  window.box("FromDate")->SetValue({2027, 1, 15});
  QCOMPARE(window.shownPeriod(), (Period{{2027, 1, 15}, {2027, 1, 15}}));
  window.box("ToDate")->SetValue({2026, 11, 30});
  QCOMPARE(window.shownPeriod(), (Period{{2026, 11, 30}, {2026, 11, 30}}));
  QCOMPARE(window.form.CurrentReport().period, window.shownPeriod());
}

void StatsFormTest::thresholdRefreshesTheFrequentVisitors() {
  Window window;
  window.click("YearButton");
  QCOMPARE(window.table("頻回来室者"), (QList<QStringList>{{"1-1", "1", "青木　一郎", "2", "1", "3"}}));
  window.child<QSpinBox>("FrequentBox")->setValue(2);
  QCOMPARE(window.table("頻回来室者"), (QList<QStringList>{{"1-1", "1", "青木　一郎", "2", "1", "3"},
                                                           {"1-2", "2", "田中　和子", "2", "0", "2"}}));
}

void StatsFormTest::aDayShowsItsSheet() {
  Window window;
  window.box("FromDate")->SetValue({2026, 12, 1});
  window.click("DayButton");
  QCOMPARE(window.currentTab(), QStringLiteral("保健日誌（内科）"));
  QVERIFY(window.child<QTabWidget>("Tabs")->currentWidget()->findChild<QTableWidget*>());
  const QList<QStringList> sheet = window.table("保健日誌（内科）");
  QCOMPARE(sheet.size(), 1);
  QVERIFY(sheet[0].contains("青木　一郎"));
  QVERIFY(sheet[0].contains("8:40"));
  QVERIFY(window.table("保健日誌（外科）")[0].contains("すり傷"));
}

void StatsFormTest::anUnreadableDayLogIsReportedWithItsPath() {
  Window window;
  // A folder where a day log should be cannot be read.
  const records::Bytes path =
      records::DayLogPath(records::WorkingFolder(), {2027, 1, 20}, records::vkSurgical, window.data.settings);
  std::filesystem::create_directory(records::ToNativePath(path).value());
  window.click("YearButton");
  QCOMPARE(window.dialogs.errors,
           QStringList{QStringLiteral("ﾌｧｲﾙ %1 は開けません").arg(QString::fromStdString(path))});
  QVERIFY(window.form.CurrentReport().tables.empty());
  QVERIFY(window.child<QLabel>("Status")->text().contains(QString::fromStdString(path)));

  // What could not be counted cannot be written or printed: each button
  // says why, and a later period that reads enables them again.
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) {
    QVERIFY2(!window.child<QPushButton>(button)->isEnabled(), button);
    QVERIFY2(window.child<QPushButton>(button)->toolTip().contains(QString::fromStdString(path)), button);
  }
  window.click("MonthButton");
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) {
    QVERIFY2(window.child<QPushButton>(button)->isEnabled(), button);
    QVERIFY2(!window.child<QPushButton>(button)->toolTip().contains(QString::fromStdString(path)), button);
  }
}

void StatsFormTest::exports_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("chosen");     // the name given in the dialog
  QTest::addColumn<QString>("written");    // the file then written
  QTest::addColumn<QByteArray>("starts");  // its first bytes
  QTest::newRow("Excel") << "ExcelButton"
                         << "r.xlsx"
                         << "r.xlsx" << QByteArray("PK");
  QTest::newRow("Excel without extension") << "ExcelButton"
                                           << "r"
                                           << "r.xlsx" << QByteArray("PK");
  QTest::newRow("PDF") << "PdfButton"
                       << "r.pdf"
                       << "r.pdf" << QByteArray("%PDF");
  QTest::newRow("CSV") << "CsvButton"
                       << "r.CSV"
                       << "r.CSV" << QByteArray();
}

void StatsFormTest::exports() {
  QFETCH(QString, button);
  QFETCH(QString, chosen);
  QFETCH(QString, written);
  QFETCH(QByteArray, starts);
  Window window;
  const std::filesystem::path folder = window.data.folder.path();
  window.reportDialogs.savePath = QString::fromStdString((folder / chosen.toStdString()).string());
  window.click(qPrintable(button));
  QVERIFY(window.dialogs.errors.empty());
  const QByteArray bytes = FileBytes(folder / written.toStdString());
  QVERIFY(!bytes.isEmpty());
  QVERIFY(bytes.startsWith(starts));
  if (button == QLatin1String("CsvButton")) {
    QCOMPARE(bytes.toStdString(), reports::ReportCsv(window.form.CurrentReport()));
  }
  QVERIFY(window.reportDialogs.suggested.startsWith(QStringLiteral("保健室来室状況_20261201-20261231.")));
  QVERIFY(window.child<QLabel>("Status")->text().contains(
      QString::fromStdString((folder / written.toStdString()).string())));
}

void StatsFormTest::exportCancelledWritesNothing() {
  Window window;
  const auto before = std::distance(std::filesystem::directory_iterator(window.data.folder.path()), {});
  for (const char* button : {"ExcelButton", "CsvButton", "PdfButton", "PrintButton"}) window.click(button);
  QCOMPARE(std::distance(std::filesystem::directory_iterator(window.data.folder.path()), {}), before);
  QVERIFY(window.dialogs.errors.empty());
}

void StatsFormTest::exportToAnUnwritablePlaceIsReportedWithItsPath() {
  Window window;
  const std::string missing = (window.data.folder.path() / "missing" / "r.xlsx").string();
  window.reportDialogs.savePath = QString::fromStdString(missing);
  window.click("ExcelButton");
  QCOMPARE(window.dialogs.errors,
           QStringList{QStringLiteral("ﾌｧｲﾙ %1 を作成できません").arg(QString::fromStdString(missing))});
  QVERIFY(!std::filesystem::exists(window.data.folder.path() / "missing"));
}

void StatsFormTest::exportNeverReplacesTheFoldersData() {
  Window window;
  const std::filesystem::path folder = window.data.folder.path();
  window.data.folder.Write("2026-12-16H.CSV", "kept");
  window.data.folder.Write("backup/2026-12-16H.CSV.1", "kept");
  const struct {
    const char* button;
    const char* chosen;
  } cases[] = {
      {"CsvButton", "2026-12-16h.csv"}, {"PdfButton", "class/1-1.pdf"}, {"ExcelButton", "backup/x.xlsx"}};
  for (const auto& c : cases) {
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

void StatsFormTest::printsThroughThePrintDialog() {
  Window window;
  const std::filesystem::path printed = window.data.folder.path() / "printed.pdf";
  window.reportDialogs.printTo = QString::fromStdString(printed.string());
  window.click("PrintButton");
  QVERIFY(window.dialogs.errors.empty());
  QVERIFY(FileBytes(printed).startsWith("%PDF"));
}

void StatsFormTest::periodBoxTakesATypedDate_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("byTab");  // else by Enter
  QTest::addColumn<std::optional<Date>>("read");
  QTest::newRow("the short date form") << "2026/11/5" << false << std::optional<Date>{{2026, 11, 5}};
  QTest::newRow("full width, as an input method types it")
      << "２０２６／１１／５" << false << std::optional<Date>{{2026, 11, 5}};
  QTest::newRow("with hyphens") << "2026-11-05" << false << std::optional<Date>{{2026, 11, 5}};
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
  QTRY_COMPARE(from->selectedText(), QStringLiteral("2026/12/01"));
  for (const QChar c : typed)
    QTest::sendKeyEvent(QTest::Click, from, Qt::Key_unknown, QString(c), Qt::NoModifier);
  QCOMPARE(from->text(), typed);
  if (read) {
    QTest::keyClick(from, byTab ? Qt::Key_Tab : Qt::Key_Return);
    QCOMPARE(window.form.CurrentReport().period.first, *read);
    QCOMPARE(from->text(), QStringLiteral("%1/%2/%3")
                               .arg(read->year)
                               .arg(read->month, 2, 10, QLatin1Char('0'))
                               .arg(read->day, 2, 10, QLatin1Char('0')));
    return;
  }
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
    QTest::keyClick(to, how == QLatin1String("F4") ? Qt::Key_F4 : Qt::Key_Down,
                    how == QLatin1String("F4") ? Qt::NoModifier : Qt::AltModifier);
  }
  QCalendarWidget* calendar = to->Calendar();
  QTRY_VERIFY(calendar->isVisible());
  QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 31));
  QVERIFY(calendar->geometry().top() >= to->mapToGlobal(QPoint(0, to->height())).y() - 1 ||
          calendar->geometry().bottom() <= to->mapToGlobal(QPoint()).y() + 1);
  QWidget* days = QApplication::focusWidget();
  QVERIFY(calendar->isAncestorOf(days));
  QTest::keyClick(days, Qt::Key_Left);
  QTest::keyClick(days, Qt::Key_Return);
  QTRY_VERIFY(!calendar->isVisible());
  QCOMPARE(window.form.CurrentReport().period, (Period{{2026, 12, 1}, {2026, 12, 30}}));
  QCOMPARE(to->text(), QStringLiteral("2026/12/30"));
}

QTEST_MAIN(StatsFormTest)
#include "tst_statsform.moc"
