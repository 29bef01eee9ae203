// The history window on a folder that spans a school-year boundary: choosing
// a student by class or by name, the rows and counts shown, and the PDF,
// printout and CSV of the history.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "exports/csv.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "reports/entry/history.h"
#include "reports/policy/outputguard.h"
#include "tests/support/historyfolder.h"
#include "tests/support/snapshot.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"
#include "tests/support/twoyearsfolder.h"
#include "tests/windows/entryfixture.h"
#include "tests/windows/fakeoutputs.h"
#include "windows/historyform.h"
#include "windows/reportdialogs.h"

using namespace entrytest;

namespace {

class Scene {
 public:
  // With the school's settings when ini holds them.
  // On the folder of two school years with twoYears.
  explicit Scene(const std::string& ini = {}, bool twoYears = false) {
    if (twoYears) {
      testsupport::WriteTwoYearsFolder(folder);
    } else {
      testsupport::WriteHistoryFolder(folder);
    }
    if (!ini.empty()) folder.Write("hokenshitsu.ini", ini);
    fixture.services.now = [] { return records::Moment{{2026, 4, 15}, 10, 0, 0}; };
    form = new windows::THistoryForm(fixture.services, outputs, {2026, 4, 15});
    form->show();
    if (!QTest::qWaitForWindowExposed(form)) qFatal("window not shown");
  }
  ~Scene() { delete form; }

  // Looks a child up by object name and by type, so a control of another class under the same name
  // counts as missing. It never returns null, and callers use the result unchecked.
  template <typename T>
  T* Control(const char* name) const {
    T* control = form->findChild<T*>(name);
    if (!control) qFatal("no control %s", name);
    return control;
  }
  void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }

  // The class must come first, because the student index counts within the class chosen. Both
  // indexes start at 0: (2, 0) is the first student of the third class, 2-1.
  void ChooseStudent(int classIndex, int studentIndex) const {
    ChooseFromList(Control<QComboBox>("ComboBox1"), classIndex);
    ChooseFromList(Control<QComboBox>("ComboBox2"), studentIndex);
  }

  QStringList Found() const {
    QStringList items;
    auto* list = Control<QListWidget>("ListBox1");
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }

  // Each row becomes one string: its header text if it has one, then every cell, joined by bars. A
  // cell without an item counts as empty text, so later cells keep their place: "09:00||頭痛" has an
  // empty cell in the middle.
  QStringList Rows(const char* gridName) const {
    QStringList rows;
    auto* grid = Control<QTableWidget>(gridName);
    for (int row = 0; row < grid->rowCount(); ++row) {
      QStringList cells;
      if (grid->verticalHeaderItem(row)) cells << grid->verticalHeaderItem(row)->text();
      for (int column = 0; column < grid->columnCount(); ++column) {
        cells << (grid->item(row, column) ? grid->item(row, column)->text() : QString());
      }
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  QString PathOf(const char* name) const { return QString::fromStdString((folder.path() / name).string()); }

  // The order of these members matters: the guard takes the path of the folder, so the folder must
  // be declared before it. On destruction the guard goes before the folder does.
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  FakeOutputs outputs;
  windows::THistoryForm* form = nullptr;
};

// The final "-" sends the text to standard output, where RunTool collects it. A failed run gives a
// fixed text instead, which no expected string matches and which then appears in the failure
// message.
QString PdfText(const QString& path) {
  const testsupport::ToolRun run =
      testsupport::RunTool({"pdftotext", "-layout", testsupport::ToolPath(path.toStdU16String()), "-"});
  return run.succeeded ? QString::fromUtf8(run.output) : QStringLiteral("pdftotext failed");
}

QString PdfFonts(const QString& path) {
  return QString::fromUtf8(
      testsupport::RunTool({"pdffonts", testsupport::ToolPath(path.toStdU16String())}).output);
}

}  // namespace

class HistoryFormTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsItsPlacesWhereTheScreenHasRoom();
  void studentByClassShowsRowsAndCounts();
  void countsFollowTheSchoolsTerms();
  void studentByNameAcrossRostersAndLogs_data();
  void studentByNameAcrossRostersAndLogs();
  void outputsWaitForAStudent();
  void refreshReadsTheLogsAgain();
  void hiddenNamesLeaveThePdfAndCsv();
  void pdfAndPrintoutHoldTheHistory_data();
  void pdfAndPrintoutHoldTheHistory();
  void csvIsTheHistoryAndAFailedWriteChangesNothing();
  void aChildWhoMovedClassIsOneHistory();
};

// 山田 moved from 1-2 05 to 2-1 07, the same ID in both rosters: one
// history, each visit with its year's class; found by name once.
void HistoryFormTest::aChildWhoMovedClassIsOneHistory() {
  Scene scene({}, true);
  scene.ChooseStudent(0, 0);  // 2-1 07 山田
  auto* grid = scene.Control<QTableWidget>("StringGrid2");
  QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("クラス"));
  QCOMPARE(scene.Rows("StringGrid2"), (QStringList{"2026/04/08(水)|2-1 07|内科|08:40|9:00|頭痛||休養|36.8",
                                                   "2026/02/03(火)|1-2 05|内科|10:00|10:30|頭痛||休養|36.7",
                                                   "2025/11/10(月)|1-2 05|内科|13:00|13:20|腹痛||休養|36.6",
                                                   "2025/11/10(月)|1-2 05|内科|09:00|9:30|頭痛||休養|36.5"}));
  // The counts stay those of this year.
  QCOMPARE(scene.Rows("StringGrid1").last(), QStringLiteral("今年度（2026年度）|1|0|1"));
  // Another child of one class: the columns as always.
  scene.ChooseStudent(0, 1);  // 2-1 08 佐藤
  QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("区分"));
  QCOMPARE(grid->rowCount(), 2);

  TypeText(scene.Control<QLineEdit>("Edit1"), QStringLiteral("山田"));
  QCOMPARE(scene.Found(), (QStringList{"2-1　07番　山田　花子"}));
}

// On a screen with room for it, the window and its controls have the sizes
// and places of its layout; a smaller screen shrinks them (tst_smallscreen).
void HistoryFormTest::keepsItsPlacesWhereTheScreenHasRoom() {
  Scene scene;
  QCOMPARE(scene.form->size(), QSize(986, 696));
  QCOMPARE(scene.Control<QPushButton>("BitBtn1")->geometry(), QRect(876, 60, 96, 40));
  QCOMPARE(scene.Control<QTableWidget>("StringGrid2")->geometry(), QRect(16, 264, 956, 418));
  QCOMPARE(scene.Control<QComboBox>("ComboBox1")->font().pixelSize(), 17);
}

void HistoryFormTest::studentByClassShowsRowsAndCounts() {
  Scene scene;
  QCOMPARE(scene.Rows("StringGrid1"),
           (QStringList{"今月（2026年4月）|0|0|0", "今学期（1学期）|0|0|0", "今年度（2026年度）|0|0|0"}));
  scene.ChooseStudent(2, 0);  // 2-1, 12 山田
  QCOMPARE(scene.Control<QLabel>("StaticText5")->text(), QStringLiteral("2-1　12番　山田　花子"));
  // The newest visit comes first, also within a day: 10:00 stands above 09:00 on 8 April. In the
  // middle row the fifth cell holds a whole comma-separated text, and the three cells after it are
  // empty.
  QCOMPARE(scene.Rows("StringGrid2"),
           (QStringList{
               "2026/04/10(金)|内科|11:00|11:30|腹痛||授業に参加|36.6",
               "2026/04/08(水)|内科|10:00|10:20|10:00, 10:20,2-1,12,山田　花子,女,かぜ,気味,,,,今朝,眠れた,"
               "疲れない,心配がない,食欲がある,会話がある,楽しい,休養,36.8|||",
               "2026/04/08(水)|内科|09:00||頭痛|冷　　え|休養|37.6"}));
  QCOMPARE(scene.Rows("StringGrid1"),
           (QStringList{"今月（2026年4月）|3|0|3", "今学期（1学期）|3|0|3", "今年度（2026年度）|3|0|3"}));
  // The same student in last year's class: another history.
  scene.ChooseStudent(0, 0);
  // The history goes back past the school year while the counts do not: three visits are listed,
  // yet this year's row stays at 0 because they date from March 2026.
  QCOMPARE(scene.Rows("StringGrid2").size(), 3);
  QVERIFY(scene.Rows("StringGrid2").front().startsWith(QStringLiteral("2026/03/31(火)|外科|13:05")));
  QCOMPARE(scene.Rows("StringGrid1").last(), QStringLiteral("今年度（2026年度）|0|0|0"));
}

void HistoryFormTest::countsFollowTheSchoolsTerms() {
  // Two terms, the year from 6 April: 15 April 2026 is in its first term.
  Scene scene("[terms]\nterm1=4/6\nterm2=10/1\n");
  scene.ChooseStudent(0, 0);  // 1-1: visits on 2 and 30/31 March 2026
  QCOMPARE(scene.Rows("StringGrid1"),
           (QStringList{"今月（2026年4月）|0|0|0", "今学期（前期）|0|0|0", "今年度（2026年度）|0|0|0"}));
  // Now 15 April is one day before the first term, so the term that began on 1 October 2025 is
  // still running. The month row follows the calendar alone and stays at 0.
  Scene late("[terms]\nterm1=4/16\nterm2=10/1\n");
  late.ChooseStudent(0, 0);
  // Until 15 April, the school year 2025 and its second term hold March.
  QCOMPARE(late.Rows("StringGrid1"),
           (QStringList{"今月（2026年4月）|0|0|0", "今学期（後期）|2|1|3", "今年度（2025年度）|2|1|3"}));
}

void HistoryFormTest::studentByNameAcrossRostersAndLogs_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QStringList>("found");
  // The index in the found list of the entry to click, starting at 0.
  QTest::addColumn<int>("chosen");
  QTest::addColumn<int>("rows");
  // The class and student boxes after the choice: the text shown, a
  // placeholder where no roster has the class or the student.
  QTest::addColumn<QString>("classBox");
  QTest::addColumn<QString>("studentBox");
  QTest::newRow("山田: both classes")
      << "山田" << QStringList{"1-1　1番　山田　花子", "2-1　12番　山田　花子"} << 1 << 3 << "2-1"
      << "12,山田　花子,女";
  QTest::newRow("髙 as typed") << "髙" << QStringList{"1-1　2番　髙橋一郎"} << 0 << 2 << "1-1"
                               << "2,髙橋一郎,男";
  QTest::newRow("﨑 as typed") << "山﨑" << QStringList{"1-2　3番　山﨑太郎"} << 0 << 1 << "1-2"
                               << "3,山﨑太郎,男";
  QTest::newRow("a name cut by the student value")
      << "長谷川" << QStringList{"2-2　17番　長谷川小百合子美奈代江"} << 0 << 1 << "2-2"
      << "17,長谷川小百合子美奈代江,女";
  // No roster has class 3-9, so both boxes are expected to show placeholders. The note 名簿になし
  // belongs to the list entry and is not repeated in the student box.
  QTest::newRow("in the logs only") << "次郎" << QStringList{"3-9　5番　佐藤次郎（名簿になし）"} << 0 << 1
                                    << "3-9"
                                    << "5番　佐藤次郎";
}

// The boxes follow the student found: the window never names two students.
void HistoryFormTest::studentByNameAcrossRostersAndLogs() {
  QFETCH(QString, typed);
  QFETCH(QStringList, found);
  QFETCH(int, chosen);
  QFETCH(int, rows);
  QFETCH(QString, classBox);
  QFETCH(QString, studentBox);
  Scene scene;
  scene.ChooseStudent(0, 0);  // someone else first
  TypeText(scene.Control<QLineEdit>("Edit1"), typed);
  QCOMPARE(scene.Found(), found);
  auto* list = scene.Control<QListWidget>("ListBox1");
  // The items are drawn in the list's viewport and visualItemRect gives viewport coordinates, so
  // the click must go there and not to the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(chosen)).center());
  QCOMPARE(scene.Rows("StringGrid2").size(), rows);
  // With no entry selected the index is -1 and currentText would be empty, so the placeholder is
  // read instead.
  const auto shown = [](QComboBox* box) {
    return box->currentIndex() >= 0 ? box->currentText() : box->placeholderText();
  };
  QCOMPARE(shown(scene.Control<QComboBox>("ComboBox1")), classBox);
  QCOMPARE(shown(scene.Control<QComboBox>("ComboBox2")), studentBox);
}

// 印刷, PDF and CSV wait for a student; another class chosen puts the
// student shown away with them.
void HistoryFormTest::outputsWaitForAStudent() {
  Scene scene;
  const auto enabled = [&] {
    QList<bool> states;
    for (const char* name : {"BitBtn1", "BitBtn2", "BitBtn3"})
      states << scene.Control<QPushButton>(name)->isEnabled();
    return states;
  };
  QCOMPARE(enabled(), (QList<bool>{false, false, false}));
  scene.ChooseStudent(2, 0);
  QCOMPARE(enabled(), (QList<bool>{true, true, true}));
  // Only the class is changed, with no student picked after it. That alone must empty the history
  // and disable the three buttons.
  ChooseFromList(scene.Control<QComboBox>("ComboBox1"), 1);
  QCOMPARE(enabled(), (QList<bool>{false, false, false}));
  QCOMPARE(scene.Rows("StringGrid2"), QStringList());
  QCOMPARE(scene.Control<QLabel>("StaticText5")->text(), QString());
  QCOMPARE(scene.Rows("StringGrid1").last(), QStringLiteral("今年度（2026年度）|0|0|0"));
}

// After a save, the student shown has the new visit.
void HistoryFormTest::refreshReadsTheLogsAgain() {
  Scene scene;
  scene.ChooseStudent(2, 0);  // 2-1, 12 山田
  QCOMPARE(scene.Rows("StringGrid2").size(), 3);
  const records::Bytes line =
      testsupport::InternalLine("08:30", "", "2-1", testsupport::Yamada2(), "頭痛", "", "休養", "37.8");
  // The log is written after the student was chosen, under the date of the fixed clock, so the
  // form can know of it only by reading the folder again.
  scene.folder.Write("2026-04-15H.CSV", testsupport::Stored({line}));
  scene.form->Refresh();
  QCOMPARE(scene.Rows("StringGrid2").size(), 4);
  QVERIFY(scene.Rows("StringGrid2").front().startsWith(QStringLiteral("2026/04/15(水)|内科|08:30")));
  // Three visits in April before, plus the new one, make 4. The student is not chosen again, so
  // Refresh must keep the choice.
  QCOMPARE(scene.Rows("StringGrid1").value(0), QStringLiteral("今月（2026年4月）|4|0|4"));
}

void HistoryFormTest::pdfAndPrintoutHoldTheHistory_data() {
  QTest::addColumn<bool>("print");
  QTest::newRow("PDF") << false;
  QTest::newRow("print") << true;
}

void HistoryFormTest::pdfAndPrintoutHoldTheHistory() {
  QFETCH(bool, print);
  Scene scene;
  scene.ChooseStudent(0, 0);  // 1-1, 1 山田, last school year
  const QString path = scene.PathOf("history.pdf");
  // Both ways end in a PDF at the same path, the printout through AskPrint, so the checks below
  // serve both.
  if (print) {
    scene.outputs.printedTo = path;
    scene.Click("BitBtn1");
  } else {
    scene.outputs.savePath = path;
    scene.Click("BitBtn2");
    QVERIFY(scene.outputs.suggested.endsWith(QStringLiteral("来室履歴_1-1_1.pdf")));
  }
  // pdftotext gives the full-width blank as a blank and spaces the columns.
  const auto plain = [](QString text) { return text.replace(QChar(0x3000), QLatin1Char(' ')).simplified(); };
  const QString text = plain(PdfText(path));
  for (const QString& expected :
       {QStringLiteral("来室履歴"), QStringLiteral("1-1　1番　山田　花子"),
        QStringLiteral("今年度（2026年度）"), QStringLiteral("2026/03/31(火)"),
        QStringLiteral("右ひざ・左ひざ"), QStringLiteral("2026/03/02(月)"), QStringLiteral("睡眠不足")}) {
    QVERIFY2(text.contains(plain(expected)), qPrintable(expected + QStringLiteral(" not in:\n") + text));
  }
  // Every font is embedded, so the page reads the same on any computer.
  const QString fonts = PdfFonts(path);
  // pdffonts prints two heading lines before the fonts; mid(2) drops them. Without the check for
  // an empty list, a run that gave no fonts would pass the loop unnoticed.
  const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
  QVERIFY2(!lines.isEmpty(), qPrintable(fonts));
  for (const QString& line : lines) QVERIFY2(line.contains(QStringLiteral(" yes ")), qPrintable(fonts));
}

// With 氏名を出さない the papers name the student by class and number only.
void HistoryFormTest::hiddenNamesLeaveThePdfAndCsv() {
  Scene scene;
  scene.ChooseStudent(0, 0);  // 1-1, 1 山田　花子
  scene.Control<QCheckBox>("HideNamesBox")->setChecked(true);
  scene.outputs.savePath = scene.PathOf("history.pdf");
  scene.Click("BitBtn2");
  scene.outputs.savePath = scene.PathOf("history.csv");
  scene.Click("BitBtn3");
  const QString text = PdfText(scene.PathOf("history.pdf"));
  // This comes before the search for the names: an empty or failed text would hold no name either
  // and would pass that search.
  QVERIFY2(text.contains(QStringLiteral("1-1 1番")) && text.contains(QStringLiteral("来室履歴")),
           qPrintable(text));
  const records::Bytes csv = scene.folder.Read("history.csv");
  QVERIFY(csv.starts_with(records::Sjis("クラス,番号,氏名,日付,")));
  // Family and given name are looked for separately, so a different blank between them cannot hide
  // a match. The CSV is searched in Shift_JIS bytes, the encoding its heading is checked in.
  for (const char* part : {"山田", "花子"}) {
    QVERIFY2(!text.contains(QString::fromUtf8(part)), qPrintable(text));
    QVERIFY(csv.find(records::Sjis(part)) == records::Bytes::npos);
  }
}

void HistoryFormTest::csvIsTheHistoryAndAFailedWriteChangesNothing() {
  Scene scene;
  scene.ChooseStudent(2, 0);
  scene.outputs.savePath = scene.PathOf("history.csv");
  scene.Click("BitBtn3");
  QCOMPARE(scene.folder.Read("history.csv"), exports::HistoryCsv(*scene.form->Student(), scene.form->Visits(),
                                                                 scene.fixture.services.settings));
  QVERIFY(scene.folder.Read("history.csv").starts_with(records::Sjis("クラス,番号,氏名,日付,")));

  // A folder where the file should go: the error names the path, and no
  // file changes.
  std::filesystem::create_directory(scene.folder.path() / "taken.csv");
  std::filesystem::create_directory(scene.folder.path() / "taken.pdf");
  const auto before = testsupport::Snapshot(scene.folder.path());
  scene.outputs.savePath = scene.PathOf("taken.csv");
  scene.Click("BitBtn3");
  scene.outputs.savePath = scene.PathOf("taken.pdf");
  scene.Click("BitBtn2");
  QCOMPARE(testsupport::Differences(before, testsupport::Snapshot(scene.folder.path())), std::string());
  QCOMPARE(scene.fixture.dialogs.errors,
           (std::vector<records::Bytes>{
               records::FileCreateError(scene.PathOf("taken.csv").toStdString()).text(),
               records::FileCreateError(scene.PathOf("taken.pdf").toStdString()).text()}));

  // The folder's own data is never written over, by either export: a day
  // log by the CSV, the folder of backups by the PDF.
  scene.folder.Write("2026-04-20H.CSV", "kept");
  scene.fixture.dialogs.errors.clear();
  const auto withLog = testsupport::Snapshot(scene.folder.path());
  scene.outputs.savePath = scene.PathOf("2026-04-20h.csv");
  scene.Click("BitBtn3");
  scene.outputs.savePath = scene.PathOf("backup/history.pdf");
  scene.Click("BitBtn2");
  QCOMPARE(testsupport::Differences(withLog, testsupport::Snapshot(scene.folder.path())), std::string());
  QCOMPARE(scene.fixture.dialogs.errors,
           (std::vector<records::Bytes>{
               reports::WorkingFolderDataMessage(scene.PathOf("2026-04-20h.csv").toStdString()),
               reports::WorkingFolderDataMessage(scene.PathOf("backup/history.pdf").toStdString())}));
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HistoryFormTest)
#include "tst_historyform.moc"
