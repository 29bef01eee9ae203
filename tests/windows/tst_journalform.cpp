// The journal window: the day's page as it will print, the weather and the
// notes written beside it and kept in the day's file, and the page printed
// or written as PDF and workbook.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "records/codepage.h"
#include "records/daylog.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"
#include "tests/windows/entryfixture.h"
#include "tests/windows/fakeoutputs.h"
#include "windows/journalform.h"
#include "windows/reportdialogs.h"

namespace {

using namespace entrytest;

// Builds the bytes of a day log from UTF-8 lines: each is turned into the code page by Sjis before
// QuoteLine gets it, then ended with CR LF. An empty list gives an empty log.
std::string StoredLog(const std::vector<std::string>& lines) {
  std::string log;
  for (const std::string& line : lines) log += records::QuoteLine(records::Sjis(line)) + "\r\n";
  return log;
}

// The form is built on the fixture's services and on outputs, so both must outlive it: the
// destructor's body deletes it before any member goes.
class Scene {
 public:
  Scene() {
    // The later visit is logged first on purpose. Compared as text, "16:00" would also come before
    // "8:09", so only an order by time puts 青木 at the front.
    folder.Write("2026-12-18H.CSV",
                 StoredLog({"16:00, :,3-1,4,鈴木　三郎,男,腹痛,,,,,,,,,,,休養,36.8",
                            "8:09, 8:30,1-1,1,青木　一郎,男,気分不良,,,,,,,,,,,早退,37.9"}));
    folder.Write("2026-12-18G.CSV", StoredLog({"10:00,10:15,1-2,5,山田　花子,女,,打撲,右手,,,衝突,休み時間,"
                                               "医療受診（顧問）,５分"}));
    form = new windows::TJournalForm(fixture.services, outputs, {2026, 12, 18});
    form->show();
    // QVERIFY would only return from this constructor and let the test go on; qFatal ends the run.
    if (!QTest::qWaitForWindowExposed(form)) qFatal("window not shown");
  }
  ~Scene() { delete form; }

  template <typename T>
  T* Control(const char* name) const {
    // Both the type and the object name must match, or findChild gives null.
    T* control = form->findChild<T*>(name);
    if (!control) qFatal("no control %s", name);
    return control;
  }
  void Click(const char* button) const { QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton); }
  QString PathOf(const char* name) const {
    return QString::fromStdString(testsupport::NativeOf(folder.path() / name));
  }
  // The name is not ASCII, so it goes through PathOfUtf8: on Windows a path made from a plain char
  // string is read in the system's code page.
  std::filesystem::path NotesFile() const {
    return folder.path() / testsupport::PathOfUtf8("日誌2026-12-18.TXT");
  }

  // The order of these members matters: inFolder takes the path of folder, so folder is made first
  // and destroyed last.
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  FakeOutputs outputs;
  windows::TJournalForm* form = nullptr;
};

// The final "-" sends the text to standard output. A failed run gives a text that holds none of
// the expected words, so the caller's check fails.
QString PdfText(const QString& path) {
  const testsupport::ToolRun run =
      testsupport::RunTool({"pdftotext", "-layout", testsupport::ToolPath(path.toStdU16String()), "-"});
  return run.succeeded ? QString::fromUtf8(run.output) : QStringLiteral("pdftotext failed");
}

}  // namespace

class JournalFormTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheDaysPageAndItsCounts();
  void theNotesWrittenAreKeptInTheDaysFile();
  void printsAndWritesThePageWithTheNotes();
  void notesThatCannotBeWrittenKeepTheWindowOpen();
};

void JournalFormTest::showsTheDaysPageAndItsCounts() {
  Scene scene;
  QCOMPARE(scene.form->windowTitle(), QStringLiteral("保健日誌 - 2026年12月18日（金）"));
  const QString summary = scene.Control<QLabel>("Summary")->text();
  // The era year is the calendar year less 2018: 2026 gives 令和8年.
  QVERIFY2(summary.contains(QStringLiteral("令和8年12月18日")), qPrintable(summary));
  // Two lines in the H log give 内科 2, the one in the G log 外科 1. 早退 comes from 青木's line, and 医療受診
  // is counted although （顧問） follows it.
  QVERIFY2(summary.contains(QStringLiteral("内科 2 人・外科 1 人（早退 1、医療受診 1）")),
           qPrintable(summary));
  // The page count is polled while events run, since the preview need not be laid out as soon as
  // the window is exposed.
  QTRY_COMPARE(scene.Control<QPrintPreviewWidget>("Preview")->pageCount(), 1);
  QCOMPARE(scene.form->Journal().visits.front().arrival, records::Sjis("8:09"));
}

void JournalFormTest::theNotesWrittenAreKeptInTheDaysFile() {
  {
    Scene scene;
    QVERIFY(!std::filesystem::exists(scene.NotesFile()));
    auto* weather = scene.Control<QLineEdit>("Weather");
    weather->setFocus();
    TypeText(weather, QStringLiteral("雨"));
    auto* article = scene.Control<QPlainTextEdit>("Article");
    article->setFocus();
    TypeText(article, QStringLiteral("避難訓練"));
    // The journal in memory follows the typing at once; only the file lags behind.
    QCOMPARE(scene.form->Journal().notes.weather, records::Sjis("雨"));
    // Not yet written: the file waits for the window to close or the page
    // to leave it.
    QVERIFY(!std::filesystem::exists(scene.NotesFile()));
    scene.Click("CloseButton");
    QCOMPARE(scene.folder.Read("日誌2026-12-18.TXT"), records::Sjis("雨\r\n避難訓練\r\n"));

    // Opened again, the day shows them.
    Scene again;
  }
  Scene scene;
  scene.folder.Write("日誌2026-12-18.TXT", records::Sjis("くもり\r\n内科検診\r\n"));
  // The file was written after the scene's own form was built, so a second form is needed to read
  // it.
  windows::TJournalForm reopened(scene.fixture.services, scene.outputs, {2026, 12, 18});
  QCOMPARE(reopened.findChild<QLineEdit*>("Weather")->text(), QStringLiteral("くもり"));
  QCOMPARE(reopened.findChild<QPlainTextEdit*>("Article")->toPlainText(), QStringLiteral("内科検診"));
  QCOMPARE(reopened.Journal().notes.article, records::Sjis("内科検診"));
}

void JournalFormTest::printsAndWritesThePageWithTheNotes() {
  Scene scene;
  auto* weather = scene.Control<QLineEdit>("Weather");
  weather->setFocus();
  TypeText(weather, QStringLiteral("晴れ"));

  scene.outputs.printedTo = scene.PathOf("printed.pdf");
  scene.Click("PrintButton");
  QVERIFY(PdfText(scene.outputs.printedTo).contains(QStringLiteral("晴れ")));
  // Printing wrote the notes first.
  QCOMPARE(scene.folder.Read("日誌2026-12-18.TXT"), records::Sjis("晴れ\r\n"));

  // The path has no extension, and the PDF is read back below as journal.pdf: the form adds the
  // ending.
  scene.outputs.savePath = scene.PathOf("journal");
  scene.Click("PdfButton");
  QCOMPARE(scene.outputs.suggested, QStringLiteral("保健日誌_2026-12-18.pdf"));
  const QString text = PdfText(scene.PathOf("journal.pdf"));
  QVERIFY2(text.contains(QStringLiteral("2026年12月18日（金）")), qPrintable(text));
  QVERIFY(text.contains(QStringLiteral("青木")));
  // pdftotext ends each page with a form feed, so one form feed means one page.
  QCOMPARE(text.count(QLatin1Char('\f')), 1);

  scene.outputs.savePath = scene.PathOf("journal.xlsx");
  scene.Click("ExcelButton");
  QVERIFY(std::filesystem::file_size(scene.folder.path() / "journal.xlsx") > 0);
  QVERIFY(scene.Control<QLabel>("Status")->text().startsWith(QStringLiteral("書き出しました")));
  QVERIFY(scene.fixture.dialogs.errors.empty());
}

// Notes that cannot be written keep the window open, so that they are not
// lost: a folder stands where the day's file goes.
void JournalFormTest::notesThatCannotBeWrittenKeepTheWindowOpen() {
  Scene scene;
  // With a directory of that name in place, opening the file for writing fails whatever the user's
  // rights.
  std::filesystem::create_directory(scene.NotesFile());
  auto* weather = scene.Control<QLineEdit>("Weather");
  weather->setFocus();
  TypeText(weather, QStringLiteral("雪"));
  // close() returns false when the window refuses its close event.
  QVERIFY(!scene.form->close());
  QVERIFY(scene.form->isVisible());
  QCOMPARE(scene.fixture.dialogs.errors.size(), std::size_t{1});
  // Once the way is clear, the same window closes and writes the text it kept. With no article the
  // file is the weather line alone.
  std::filesystem::remove(scene.NotesFile());
  QVERIFY(scene.form->close());
  QCOMPARE(scene.folder.Read("日誌2026-12-18.TXT"), records::Sjis("雪\r\n"));
}

// Defines main. The .moc file has to be included after it because the Q_OBJECT class is declared
// in a source file, not a header.
QTEST_MAIN(JournalFormTest)
#include "tst_journalform.moc"
