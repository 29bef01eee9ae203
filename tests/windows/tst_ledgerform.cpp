// The window 災害共済給付 and the dialog of a case on a small folder of
// cases: what the table and the lists show, a case filled in and saved,
// bad input refused, a field changed by another PC asked about, and the
// ledger's workbook.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/files.h"
#include "reports/ledger/injurycasefile.h"
#include "reports/ledger/injuryledger.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"
#include "tests/windows/entryfixture.h"
#include "tests/windows/fakeoutputs.h"
#include "windows/H_geka.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/casedialog.h"
#include "windows/historyform.h"
#include "windows/ledgerform.h"
#include "windows/reportdialogs.h"

using namespace entrytest;

namespace {

// Answers the offer of a case with answer, and counts the offers.
class OfferDialogs : public FakeDialogs {
 public:
  // Later is the answer that leaves no case in the folder, so a test that sets nothing gets offers
  // without side effects.
  CaseAnswer answer = CaseAnswer::Later;
  std::vector<records::Bytes> offered;
  // The line is noted before the answer is given, byte for byte as it was handed over, so a test
  // can compare it with the line it logged as well as count the offers.
  CaseAnswer AskStartCase(QWidget*, const records::Bytes& line) override {
    offered.push_back(line);
    return answer;
  }
};

// Keeps the other PC's value of every field asked about, and what was asked.
class AskingDialogs : public FakeDialogs {
 public:
  std::vector<records::Bytes> asked;
  // Both values are ignored and only the field's label is noted. That is enough to show that a
  // field changed on one side alone raises no question. False means that the user's own value
  // gives way to the one already in the file.
  bool AskKeepMine(QWidget*, const records::Bytes& field, const records::Bytes&,
                   const records::Bytes&) override {
    asked.push_back(field);
    return false;
  }
};

// Builds a surgical visit of class 2-1 as a line of 15 fields in code page 932, the 10th and 11th
// of them empty. The arguments go in as they are, so none may contain a comma. The treatment
// decides whether the visit counts as a referral: 医療受診（顧問） is offered as a case, 湿布 is not. The
// line is bare; tests that write it to a log pass it through QuoteLine first.
records::Bytes SurgicalLine(const char* arrival, const char* number, const char* name,
                            const char* treatment) {
  return records::Sjis(std::string(arrival) + ",11:05,2-1," + number + "," + name +
                       ",女,36.5,捻挫,右足首,,,転倒,部活中," + treatment + ",３０分");
}

// A working folder with three cases and the ledger's window open on it. The order of the members
// matters: the window is given the services and the outputs by reference to this object's members,
// and the cases lie in the temporary folder, so all of these have to exist before the window and
// outlast it.
class Scene {
 public:
  Scene() {
    // The clock stands on the same day that the form gets as its today, so no result hangs on the
    // date the test is run.
    fixture.services.now = [] { return records::Moment{{2027, 1, 20}, 10, 0, 0}; };
    const records::Bytes cases = records::JoinPath(records::WorkingFolder(), reports::CaseFolderName());
    reports::InjuryCase reported = reports::CaseFromVisit(
        records::vkSurgical, {2026, 12, 18}, SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）"));
    // The report's date, a received form and a cost of 720 points together bring this case to
    // 提出待ち. The case created next has none of them and stays at 報告前, which gives the table two
    // states to tell apart.
    reported.reported = records::Date{2026, 12, 19};
    reported.months.push_back({records::Sjis("市立病院"),
                               2026,
                               12,
                               reports::FormState::Received,
                               reports::Cost{720, false},
                               {},
                               {},
                               {}});
    // CreateCase returns the path and the contents it wrote. Only the path is kept, for the test
    // that compares the file before and after a refused edit.
    firstPath = reports::CreateCase(cases, reported).first;
    // Created after the case of 12/18 though its visit is earlier, so the order of the table's
    // rows shows that they are sorted by visit and not by creation.
    reports::CreateCase(cases,
                        reports::CaseFromVisit(records::vkSurgical, {2026, 12, 1},
                                               SurgicalLine("12:40", "02", "飯田　栞", "医療受診（担任）")));
    // A case of the school year before.
    reports::CreateCase(cases,
                        reports::CaseFromVisit(records::vkSurgical, {2025, 6, 3},
                                               SurgicalLine("09:00", "05", "阿部　蒼", "医療受診（他）")));
    // The cases have to be on disk before the form is built: nothing here asks it to read the
    // folder again.
    form = new windows::TLedgerForm(fixture.services, outputs, {2027, 1, 20});
    form->show();
    // A failed QVERIFY would only leave the constructor and let the test go on with a window that
    // is not there; qFatal ends the run.
    if (!QTest::qWaitForWindowExposed(form)) qFatal("window not shown");
  }
  // Runs before the members are destroyed, so the form goes while its services, its outputs and
  // the folder still exist.
  ~Scene() { delete form; }

  // Finds a control by its object name and ends the run if there is none, so callers may use the
  // pointer without a check.
  template <typename T>
  T* Control(const char* name) const {
    T* control = form->findChild<T*>(name);
    if (!control) qFatal("no control %s", name);
    return control;
  }
  // The texts of one column from the top row down, as the table shows them under the filters now
  // chosen. Each row must have an item in that column.
  QStringList Column(int column) const {
    QStringList cells;
    auto* table = Control<QTableWidget>("cases");
    for (int row = 0; row < table->rowCount(); ++row) cells << table->item(row, column)->text();
    return cells;
  }

  // Declared before the guard, whose initialiser uses its path. Members are destroyed in reverse,
  // so the guard lets go of the folder before the folder is removed.
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  FakeOutputs outputs;
  records::Bytes firstPath;
  windows::TLedgerForm* form = nullptr;
};

// Accepts the dialog that opens next once edit has filled it in.
void WhenDialogOpens(const std::function<void(windows::TCaseDialog*)>& edit) {
  // Has to be called before the action that opens the dialog. That action blocks in the dialog's
  // own event loop, and the timer of 0 ms fires there. The edit is copied into the timer because
  // this function has returned by then. It must end by closing the dialog, or the blocked action
  // never returns; for the same reason it may refer to the caller's locals.
  QTimer::singleShot(0, [edit] {
    auto* dialog = qobject_cast<windows::TCaseDialog*>(QApplication::activeModalWidget());
    if (!dialog) qFatal("no case dialog");
    edit(dialog);
  });
}

}  // namespace

// No test leaves anything for the next: each makes its own temporary folder and windows. A slot
// ending in _data supplies the rows for the slot of the same name without it.
class LedgerFormTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheSchoolYearsCasesWithTheirState();
  void listsWhatToDoThisMonth();
  void aCaseFilledInIsSavedToItsFile();
  void badInputIsRefusedAndChangesNothing();
  void aFieldChangedOnAnotherPcIsAskedAbout();
  void theLedgerGoesToAWorkbook();
  void theMainWindowWarnsOfAClaimAboutToLapse();
  void aVisitOfTheHistoryOpensItsCase();
  void aSavedReferralIsOfferedAsACase();
  void f4OpensTheCaseOfTheChosenLine();
  void aCaseWhoseLineChangedSaysSo();
  void theChosenCaseOpensFromTheList_data();
  void theChosenCaseOpensFromTheList();
  void tabLeavesTheMonthsAtTheirEnd_data();
  void tabLeavesTheMonthsAtTheirEnd();
};

void LedgerFormTest::showsTheSchoolYearsCasesWithTheirState() {
  Scene scene;
  // The school year of today: two cases, by their visits' dates.
  QCOMPARE(scene.Column(0), (QStringList{"2026/12/01", "2026/12/18"}));
  // Rows follow the visits, so the first state belongs to 飯田 (12/01, no report yet) and the second
  // to 加藤 (12/18, reported and with a cost).
  QCOMPARE(scene.Column(8), (QStringList{QString::fromUtf8("報告前"), QString::fromUtf8("提出待ち")}));
  // The points are the sum of a case's months; a case without months shows 0, not an empty cell.
  QCOMPARE(scene.Column(7), (QStringList{"0", "720"}));
  auto* year = scene.Control<QComboBox>("year");
  year->setCurrentIndex(year->findText(QString::fromUtf8("すべて")));
  QCOMPARE(scene.Column(0).size(), 3);
  auto* state = scene.Control<QComboBox>("state");
  // The year still stands at すべて, so the state is picked out of all three cases. The other two
  // have no report, which leaves 加藤 alone.
  state->setCurrentIndex(state->findText(QString::fromUtf8("提出待ち")));
  QCOMPARE(scene.Column(4), (QStringList{QString::fromUtf8("加藤　遥")}));
}

void LedgerFormTest::listsWhatToDoThisMonth() {
  Scene scene;
  QStringList tasks;
  auto* list = scene.Control<QListWidget>("tasks");
  for (int row = 0; row < list->count(); ++row) tasks << list->item(row)->text();
  // Only 加藤's case has both its form and its cost, so there is one claim to make.
  QVERIFY2(tasks.filter(QString::fromUtf8("給付を請求する")).size() == 1, qPrintable(tasks.join('\n')));
  // Two cases have no report: 飯田's of this school year and 阿部's of the year before. The list of
  // tasks therefore reaches past the year that the table is limited to.
  QCOMPARE(tasks.filter(QString::fromUtf8("災害報告書を書く")).size(), 2);
  // The 2025/06 case's report, never written, is late.
  auto* warnings = scene.Control<QListWidget>("warnings");
  QVERIFY(warnings->count() >= 1);
}

void LedgerFormTest::theChosenCaseOpensFromTheList_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("doubleClick");
  QTest::newRow("Enter") << int(Qt::Key_Return) << false;
  QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter) << false;
  // A key of 0 is never pressed: the test looks at doubleClick first.
  QTest::newRow("a double click") << 0 << true;
}

// The case of the list's chosen row opens once, from the keyboard as with
// the mouse.
void LedgerFormTest::theChosenCaseOpensFromTheList() {
  QFETCH(int, key);
  QFETCH(bool, doubleClick);
  Scene scene;
  auto* cases = scene.Control<QTableWidget>("cases");
  scene.form->activateWindow();
  cases->setFocus();
  // Row 1 is the visit of 2026/12/18, whose student has the number 07; row 0 would give 02.
  cases->setCurrentCell(1, 0);
  QStringList opened;
  // Looks for the dialog while it may open; none open is told by the list.
  QTimer look;
  // A repeating timer rather than WhenDialogOpens, which ends the run if no dialog is open at its
  // one look and would miss a second opening. This one keeps looking, also inside the dialog's own
  // event loop, and notes and closes each dialog it finds.
  connect(&look, &QTimer::timeout, [&opened] {
    if (auto* dialog = qobject_cast<windows::TCaseDialog*>(QApplication::activeModalWidget())) {
      opened << QString::fromStdString(dialog->Case().visit.number);
      dialog->reject();
    }
  });
  look.start(20);
  if (doubleClick) {
    // visualRect counts from the viewport's corner, so the clicks below go to the viewport and not
    // to the table around it.
    const QRect cell = cases->visualRect(cases->model()->index(1, 0));
    // A real double click arrives as a plain click followed by the double click, and the table
    // gets both here.
    QTest::mouseClick(cases->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(cases->viewport(), Qt::LeftButton, {}, cell.center());
  } else {
    QTest::keyClick(cases, static_cast<Qt::Key>(key));
  }
  QTRY_COMPARE(opened, QStringList{"07"});  // 2026/12/18 加藤　遥
  // Once: nothing the key or the click left queued opens it again.
  QCoreApplication::processEvents();
  // A second opening would block inside processEvents, where the timer still runs; it would note
  // the number again, and the list would hold two entries.
  QCOMPARE(opened, QStringList{"07"});
}

// The third column is the object name of the control that must have the focus in the end: the one
// after the table for Tab, the one before it for Shift+Tab.
void LedgerFormTest::tabLeavesTheMonthsAtTheirEnd_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("editing");
  QTest::addColumn<QString>("reached");
  QTest::newRow("Tab") << int(Qt::Key_Tab) << false << QStringLiteral("addMonth");
  QTest::newRow("Tab while typing in a cell") << int(Qt::Key_Tab) << true << QStringLiteral("addMonth");
  QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << false << QStringLiteral("declined");
}

// In the months of a case Tab goes cell by cell, as in a spreadsheet, and
// past the last cell (Shift+Tab before the first) on to the dialog's next
// control: the keyboard is never held in the table.
void LedgerFormTest::tabLeavesTheMonthsAtTheirEnd() {
  QFETCH(int, key);
  QFETCH(bool, editing);
  QFETCH(QString, reached);
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  reports::InjuryCase injury = reports::CaseFromVisit(
      records::vkSurgical, {2026, 12, 18}, SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）"));
  // Two months make two rows, December 2026 and January 2027, so the key has to pass from one row
  // to the other before it can leave the table.
  for (int month : {12, 1}) {
    injury.months.push_back({records::Sjis("市立病院"),
                             month == 12 ? 2026 : 2027,
                             month,
                             reports::FormState::Requested,
                             std::nullopt,
                             {},
                             {},
                             {}});
  }
  // Shown without exec, so the dialog does not block and the test can press keys one by one.
  windows::TCaseDialog dialog(injury);
  dialog.show();
  QVERIFY(QTest::qWaitForWindowActive(&dialog));
  auto* months = dialog.findChild<QTableWidget*>("months");
  months->setFocus();
  // Shift+Tab starts in the last cell and Tab in the first, so either way the whole table is
  // crossed.
  if (key == Qt::Key_Backtab) {
    months->setCurrentCell(months->rowCount() - 1, months->columnCount() - 1);
  } else {
    months->setCurrentCell(0, 0);
  }
  // An open editor takes the focus, and with it the first key press.
  if (editing) months->editItem(months->currentItem());
  QString focused;
  // The bound turns a table that holds on to the keyboard into a failed comparison instead of an
  // endless loop. 40 is well above what the two rows need.
  for (int press = 0; press < 40 && focused != reached; ++press) {
    // The focus is looked up anew for each press, because it may pass between the table and a
    // cell's editor on the way.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
    focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
  }
  QCOMPARE(focused, reached);
}

void LedgerFormTest::aCaseFilledInIsSavedToItsFile() {
  Scene scene;
  // Queued before OpenCase below, which returns only when the dialog is closed.
  WhenDialogOpens([](windows::TCaseDialog* dialog) {
    dialog->findChild<QComboBox*>("place")->setCurrentText(QString::fromUtf8("運動場"));
    dialog->findChild<QComboBox*>("diagnosis")->setCurrentText(QString::fromUtf8("骨折"));
    dialog->findChild<QCheckBox*>("reported")->setChecked(true);
    dialog->AddMonth();
    auto* months = dialog->findChild<QTableWidget*>("months");
    months->item(0, 0)->setText(QString::fromUtf8("整形外科"));
    months->item(0, 1)->setText("2026/12");
    months->item(0, 3)->setText("450");
    dialog->AddMonth();  // the same clinic, the next month
    months->item(1, 1)->setText("2027/01");
    months->item(1, 3)->setText("60");
    // 450 points alone would stay under the limit of 500. With the 60 of the next month the total
    // is 510, so the label shows that months of one case are added up before the limit is applied.
    QCOMPARE(dialog->findChild<QLabel*>("total")->text(),
             QString::fromUtf8("医療費の合計 510 点（500 点以上：給付の対象）"));
    dialog->accept();
  });
  scene.form->OpenCase(0);  // 2026/12/01 飯田　栞
  QVERIFY(scene.fixture.dialogs.errors.empty());
  // Read back from the folder and not from the form, so an edit kept in memory alone would fail
  // here.
  const reports::Ledger ledger = reports::ReadLedger(records::WorkingFolder());
  const reports::LedgerCase* saved = nullptr;
  for (const auto& c : ledger.cases) {
    // Cases are told apart by the student's number, 02 being 飯田. The pointer leads into the ledger
    // above and holds as long as that does.
    if (c.injury.visit.number == "02") saved = &c;
  }
  QVERIFY(saved);
  QCOMPARE(saved->injury.place, records::Sjis("運動場"));
  QCOMPARE(saved->injury.months.size(), std::size_t{2});
  // No clinic was typed in the second row: a month added below another takes over its clinic.
  QCOMPARE(saved->injury.months[1].provider, records::Sjis("整形外科"));
  QCOMPARE(reports::StateOf(saved->injury), reports::CaseState::AwaitingFiling);
  // The table was refreshed by the save, and the case keeps row 0, as its visit's date has not
  // changed.
  QCOMPARE(scene.Column(8)[0], QString::fromUtf8("提出待ち"));
}

void LedgerFormTest::badInputIsRefusedAndChangesNothing() {
  // Each row has one thing wrong and is otherwise valid, so the problem reported can only be the
  // one meant. The injury is of 2026/12, which makes 2026/11 one month too early.
  const struct {
    const char* name;
    const char* month;
    const char* cost;
    const char* problem;
  } cases[] = {
      {"a cost that is no number", "2026/12", "七百", "数ではありません"},
      {"a month in another form", "12月", "700", "2026/12 の形"},
      {"a month before the injury", "2026/11", "700", "災害発生の月より前"},
  };
  for (const auto& c : cases) {
    Scene scene;
    // The whole file is compared byte for byte afterwards, so even a rewrite that kept the meaning
    // would be noticed.
    const std::string before = records::ReadWholeFile(scene.firstPath);
    bool refused = false;
    WhenDialogOpens([&](windows::TCaseDialog* dialog) {
      auto* months = dialog->findChild<QTableWidget*>("months");
      months->item(0, 1)->setText(c.month);
      months->item(0, 3)->setText(QString::fromUtf8(c.cost));
      dialog->accept();
      // A refused accept leaves the dialog open. This has to be read before reject below, which
      // hides the dialog in either case.
      refused = dialog->isVisible();
      const QString problem = dialog->findChild<QLabel*>("problem")->text();
      // The check after the loop names only the row; this prints the text that the dialog really
      // showed.
      if (!problem.contains(QString::fromUtf8(c.problem))) qWarning("%s: %s", c.name, qPrintable(problem));
      refused = refused && problem.contains(QString::fromUtf8(c.problem));
      // Without this the refused dialog would stay open and OpenCase would not return.
      dialog->reject();
    });
    scene.form->OpenCase(1);  // 2026/12/18, the case with a month
    QVERIFY2(refused, c.name);
    QCOMPARE(records::ReadWholeFile(scene.firstPath), before);
  }
}

void LedgerFormTest::aFieldChangedOnAnotherPcIsAskedAbout() {
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  // Built by hand and not with Scene, because the test needs dialogs that answer the question
  // about a field.
  AskingDialogs dialogs;
  windows::Services services{dialogs,
                             [] {
                               return records::Moment{{2027, 1, 20}, 10, 0, 0};
                             },
                             records::JapaneseDesktopSettings()};
  FakeOutputs outputs;
  const records::Bytes cases = records::JoinPath(records::WorkingFolder(), reports::CaseFolderName());
  // The contents at creation are kept as the common starting point of the two edits that follow.
  const auto [path, base] = reports::CreateCase(
      cases, reports::CaseFromVisit(records::vkSurgical, {2026, 12, 18},
                                    SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）")));
  windows::TLedgerForm form(services, outputs, {2027, 1, 20});
  // Another PC writes the diagnosis after this window read the case.
  reports::InjuryCase other = *reports::ReadCaseFile(path, base).injury;
  other.diagnosis = records::Sjis("骨折");
  // The file still holds base, so this save meets no other change. From here on the form's copy is
  // older than the file.
  reports::SaveCase(path, base, other, services.now(), nullptr);
  reports::InjuryCase mine = form.ShownCases()[0]->injury;
  mine.diagnosis = records::Sjis("捻挫");
  // Only this side sets the place, while the diagnosis differs on both. So the diagnosis alone is
  // asked about and the place is saved without a question.
  mine.place = records::Sjis("体育館");
  QVERIFY(form.SaveEdited(mine, form.ShownCases()[0]));
  QCOMPARE(dialogs.asked, (std::vector<records::Bytes>{records::Sjis("傷病名")}));
  // The file now holds a mixture: the diagnosis of one PC and the place of the other.
  const reports::InjuryCase saved = *reports::ReadCaseFile(path, records::ReadWholeFile(path)).injury;
  QCOMPARE(saved.diagnosis, records::Sjis("骨折"));  // the other PC's, as answered
  QCOMPARE(saved.place, records::Sjis("体育館"));
}

void LedgerFormTest::theLedgerGoesToAWorkbook() {
  Scene scene;
  scene.Control<QCheckBox>("hideNames")->setChecked(true);
  // The path that the faked save dialog answers with; the export writes there.
  scene.outputs.savePath = QString::fromStdString(testsupport::NativeOf(scene.folder.path() / "ledger.xlsx"));
  scene.form->ExportXlsx();
  QVERIFY(scene.fixture.dialogs.errors.empty());
  // A separate tool reads the workbook, so the check does not lean on the code that wrote it.
  const testsupport::ToolRun run = testsupport::RunTool(
      {SYSTEM_PYTHON3, XLSX_READER, testsupport::ToolPath(scene.folder.path() / "ledger.xlsx")});
  QVERIFY(run.succeeded);
  const std::string& cells = run.output;
  // With the names hidden, class and number still tell whose case it is.
  QVERIFY2(cells.find("2-1 07") != std::string::npos, cells.c_str());
  QVERIFY(cells.find("加藤") == std::string::npos);
  // The PDF, on A4, names nobody either.
  scene.outputs.savePath = QString::fromStdString(testsupport::NativeOf(scene.folder.path() / "ledger.pdf"));
  scene.form->ExportPdf();
  QVERIFY(scene.fixture.dialogs.errors.empty());
  const testsupport::ToolRun text = testsupport::RunTool(
      {"pdftotext", "-layout", testsupport::ToolPath(scene.folder.path() / "ledger.pdf"), "-"});
  QVERIFY(text.succeeded);
  QVERIFY2(text.output.find("提出待ち") != std::string::npos, text.output.c_str());
  QVERIFY(text.output.find("加藤") == std::string::npos);
  // Set LEDGER_PDF to a path to keep the PDF for looking at; a copy from an earlier run is
  // overwritten.
  if (const char* keep = std::getenv("LEDGER_PDF"))
    std::filesystem::copy_file(scene.folder.path() / "ledger.pdf", keep,
                               std::filesystem::copy_options::overwrite_existing);
  // The folder of cases is the folder's data: nothing is written there.
  scene.outputs.savePath = QString::fromStdString(testsupport::NativeOf(
      scene.folder.path() / records::DecodeCp932(reports::CaseFolderName()) / "x.xlsx"));
  scene.form->ExportXlsx();
  // The errors were empty after both exports above, so this one belongs to the export into the
  // folder of cases.
  QCOMPARE(scene.fixture.dialogs.errors.size(), std::size_t{1});
}

void LedgerFormTest::theMainWindowWarnsOfAClaimAboutToLapse() {
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  fixture.services.now = [] { return records::Moment{{2027, 1, 20}, 10, 0, 0}; };
  {
    // A scope of its own ends this window before the case is created. With no cases the label is
    // there but empty.
    windows::TForm_top main(fixture.services);
    QCOMPARE(main.findChild<QLabel*>("LedgerWarning")->text(), QString());
  }
  reports::InjuryCase injury = reports::CaseFromVisit(
      records::vkSurgical, {2025, 2, 10}, SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）"));
  // With the report dated, no warning of an unwritten report can add to the one that the claim
  // gives. On 2027/1/20 the claim has 39 days left until the end of February.
  injury.reported = records::Date{2025, 2, 12};
  // February 2025's claim lapses at the end of February 2027.
  injury.months.push_back({records::Sjis("市立病院"),
                           2025,
                           2,
                           reports::FormState::Received,
                           reports::Cost{720, false},
                           {},
                           {},
                           {}});
  reports::CreateCase(records::JoinPath(records::WorkingFolder(), reports::CaseFolderName()), injury);
  // A new window, built once the case is on disk, has counted it by the end of its constructor; it
  // need not be shown.
  windows::TForm_top main(fixture.services);
  auto* warning = main.findChild<QLabel*>("LedgerWarning");
  QCOMPARE(warning->text(), QString::fromUtf8("災害共済給付：注意が 1 件あります"));
  // The label is as wide as its text needs, so the warning is not cut off.
  QVERIFY(warning->width() >= warning->sizeHint().width());
}

void LedgerFormTest::aVisitOfTheHistoryOpensItsCase() {
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  folder.Write("Class.TXT", "2-1\r\n");
  // The student's list of class 2-1. Number and name agree with the log below and with the student
  // asked for, which is how the visit is found.
  folder.Write("class/2-1.CSV", records::Sjis("07,加藤　遥,女\r\n"));
  folder.Write("2026-12-18G.CSV",
               records::QuoteLine(SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）")) + "\r\n");
  ServicesFixture fixture;
  fixture.services.now = [] { return records::Moment{{2027, 1, 20}, 10, 0, 0}; };
  FakeOutputs outputs;
  windows::THistoryForm history(fixture.services, outputs, {2027, 1, 20});
  history.show();
  QVERIFY(QTest::qWaitForWindowExposed(&history));
  history.ShowStudentOf({"2-1", "07", records::Sjis("加藤　遥")});
  QCOMPARE(history.Visits().size(), std::size_t{1});
  // The button acts on the chosen visit, so a row has to be chosen first.
  history.findChild<QTableWidget*>("StringGrid2")->setCurrentCell(0, 0);
  for (int opening = 0; opening < 2; ++opening) {
    QString situation;
    // Queued anew in each round, because one call serves one dialog only.
    WhenDialogOpens([&situation](windows::TCaseDialog* dialog) {
      situation = dialog->findChild<QComboBox*>("situation")->currentText();
      dialog->findChild<QComboBox*>("diagnosis")->setCurrentText(QString::fromUtf8("捻挫"));
      dialog->accept();
    });
    QTest::mouseClick(history.findChild<QPushButton*>("CaseButton"), Qt::LeftButton);
    QCOMPARE(situation, QString::fromUtf8("課外指導"));  // 部活中, prefilled
  }
  // The second opening found the case of the first: one case, not two.
  const reports::Ledger ledger = reports::ReadLedger(records::WorkingFolder());
  QCOMPARE(ledger.cases.size(), std::size_t{1});
  QCOMPARE(ledger.cases[0].injury.diagnosis, records::Sjis("捻挫"));
}

void LedgerFormTest::aSavedReferralIsOfferedAsACase() {
  using Answer = windows::Dialogs::CaseAnswer;
  // One row for each answer. Create and Decline both leave a case, which keeps the line from being
  // offered again; Later leaves none, so the next save asks once more.
  const struct {
    const char* name;
    Answer answer;
    std::size_t cases;         // in the folder afterwards
    bool declined;             // the case made is 対象外
    std::size_t offeredAgain;  // at the next save
  } rows[] = {
      {"記録を作る", Answer::Create, 1, false, 0},
      {"給付の対象にしない", Answer::Decline, 1, true, 0},
      {"あとで", Answer::Later, 0, false, 1},
  };
  for (const auto& row : rows) {
    testsupport::TempFolder folder;
    testsupport::WorkingFolderGuard inFolder{folder.path()};
    const records::Bytes referral = SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）");
    // The second line is a visit treated at school. It must not be offered, whatever the answer to
    // the first.
    folder.Write("2026-12-18G.CSV", records::QuoteLine(referral) + "\r\n" +
                                        records::QuoteLine(SurgicalLine("11:00", "02", "飯田　栞", "湿布")) +
                                        "\r\n");
    OfferDialogs dialogs;
    dialogs.answer = row.answer;
    windows::Services services{dialogs,
                               [] {
                                 return records::Moment{{2026, 12, 18}, 12, 0, 0};
                               },
                               records::JapaneseDesktopSettings()};
    // Only this answer opens the dialog. Queued for the others, the timer would find no dialog and
    // end the run.
    if (row.answer == Answer::Create) {
      WhenDialogOpens([](windows::TCaseDialog* dialog) {
        dialog->findChild<QComboBox*>("diagnosis")->setCurrentText(QString::fromUtf8("骨折"));
        dialog->accept();
      });
    }
    // The return value tells whether a case was made, by filling one in or by declining.
    QCOMPARE(windows::OfferCasesOfDay(nullptr, services, {2026, 12, 18}), row.cases > 0);
    QCOMPARE(dialogs.offered, (records::Lines{referral}));  // the referral alone
    const reports::Ledger ledger = reports::ReadLedger(records::WorkingFolder());
    QVERIFY2(ledger.cases.size() == row.cases, row.name);
    if (row.cases > 0) QCOMPARE(ledger.cases[0].injury.declined, row.declined);
    // Cleared so that the count below is that of the second save alone.
    dialogs.offered.clear();
    windows::OfferCasesOfDay(nullptr, services, {2026, 12, 18});
    QVERIFY2(dialogs.offered.size() == row.offeredAgain, row.name);
  }
}

void LedgerFormTest::f4OpensTheCaseOfTheChosenLine() {
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  const records::Bytes referral = SurgicalLine("10:27", "07", "加藤　遥", "医療受診（顧問）");
  const auto log = folder.Write("2026-12-18G.CSV", records::QuoteLine(referral) + "\r\n");
  ServicesFixture fixture;
  fixture.services.now = [] { return records::Moment{{2026, 12, 18}, 12, 0, 0}; };
  windows::TForm2 window(fixture.services);
  window.LoadVisits(records::FromNativePath(testsupport::NativeOf(log)));
  // The window is given the log and the day separately; both must name 2026/12/18 for the case to
  // get the right date.
  window.SetDateBoxText(records::DateBoxText({2026, 12, 18}, fixture.services.settings));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  auto* list = window.findChild<QAbstractItemView*>("ListBox1");
  list->setCurrentIndex(list->model()->index(0, 0));
  QString shown;
  WhenDialogOpens([&shown](windows::TCaseDialog* dialog) {
    shown = dialog->findChild<QLabel*>("visit")->text();
    dialog->accept();
  });
  // The key goes to the window and not to the list, so it works wherever the focus is.
  QTest::keyClick(&window, Qt::Key_F4);
  QVERIFY2(shown.contains(QString::fromUtf8("2026/12/18 外科 10:27")), qPrintable(shown));
  const reports::Ledger ledger = reports::ReadLedger(records::WorkingFolder());
  QCOMPARE(ledger.cases.size(), std::size_t{1});
  // The case keeps the bare line, without the quotes that the log has around its fields.
  QCOMPARE(ledger.cases[0].injury.visit.line, referral);
}

void LedgerFormTest::aCaseWhoseLineChangedSaysSo() {
  Scene scene;
  // The 2026/12/18 case's line is in no log of the folder: it was deleted.
  QString note;
  bool shown = false;
  WhenDialogOpens([&](windows::TCaseDialog* dialog) {
    auto* label = dialog->findChild<QLabel*>("visitNote");
    note = label->text();
    // isVisibleTo asks whether the label itself is hidden, whatever the state of the dialog around
    // it.
    shown = label->isVisibleTo(dialog);
    dialog->reject();
  });
  scene.form->OpenCase(1);
  QVERIFY(shown);
  QVERIFY2(note.contains(QString::fromUtf8("変更または削除されています")), qPrintable(note));
  // Logged as it was: nothing to say.
  scene.folder.Write("2026-12-18G.CSV",
                     records::QuoteLine(scene.form->ShownCases()[1]->injury.visit.line) + "\r\n");
  WhenDialogOpens([&](windows::TCaseDialog* dialog) {
    shown = dialog->findChild<QLabel*>("visitNote")->isVisibleTo(dialog);
    dialog->reject();
  });
  // The form was not told to reload: the log is looked up again at each opening, so the note goes
  // as soon as the line is back.
  scene.form->OpenCase(1);
  QVERIFY(!shown);
}

QTEST_MAIN(LedgerFormTest)
#include "tst_ledgerform.moc"
