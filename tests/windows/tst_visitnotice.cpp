// The notice beside the student box of both entry windows: what it says after
// a student is chosen, counting the saved logs and the window's own list,
// where it stands, and that it changes nothing else.

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "records/dates.h"
#include "records/files.h"
#include "records/visit.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"

using namespace entrytest;

namespace {

constexpr int kInternal = 1;
constexpr int kSurgical = 2;

const QColor kWarning{255, 0, 0};

// An entry window of the kind for a date, opened on the history folder as the
// opening sequence opens it.
class Scene {
 public:
  Scene(int window, records::Date date) {
    testsupport::WriteHistoryFolder(folder);
    fixture.services.now = [date] { return records::Moment{date, 10, 0, 0}; };
    if (window == kInternal) {
      form = new windows::TForm1(fixture.services);
    } else {
      form = new windows::TForm2(fixture.services);
    }
    form->SetClassChoices({"1-1", "1-2", "2-1", "2-2"});
    const records::TVisitKind kind = window == kInternal ? records::vkInternal : records::vkSurgical;
    const auto log = records::DayLogExists(kind, date, fixture.services.settings);
    if (log.present) form->LoadVisits(*log.path);
    form->SetDateBoxText(records::DateBoxText(date, fixture.services.settings));
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form)) qFatal("window not active");
  }
  ~Scene() { delete form; }

  QComboBox* Box(const char* name) const { return form->findChild<QComboBox*>(name); }
  QLabel* Notice() const { return form->findChild<QLabel*>("Label2"); }

  void Choose(int classIndex, int studentIndex) const {
    ChooseFromList(Box("ComboBox1"), classIndex);
    ChooseFromList(Box("ComboBox2"), studentIndex);
  }

  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  windows::EntryForm* form = nullptr;
};

}  // namespace

class VisitNoticeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    records::InternalEntryState() = {};
    records::SurgicalEntryState() = {};
  }

  void afterChoosingAStudent_data();
  void afterChoosingAStudent();
  void countsAVisitEnteredButNotSaved();
  void followsALogSavedMeanwhile();
  void standsInFreeSpaceAndTakesNoFocus_data();
  void standsInFreeSpaceAndTakesNoFocus();
};

void VisitNoticeTest::afterChoosingAStudent_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<int>("classIndex");
  QTest::addColumn<int>("studentIndex");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("warning");
  // On 10 April 2026; the window's list holds the day's saved log of its kind.
  QTest::newRow("2-1: two on the 8th, one in the list")
      << kInternal << 2 << 0 << "今月 4回目・今年度 4回目" << true;
  QTest::newRow("1-1 髙橋: both kinds that day") << kSurgical << 0 << 1 << "今月 3回目・今年度 3回目" << true;
  QTest::newRow("1-1 山田: March is last school year")
      << kInternal << 0 << 0 << "今月 1回目・今年度 1回目" << false;
  QTest::newRow("1-2 山﨑: a visit only after the day") << kSurgical << 1 << 0 << "初めての来室" << false;
}

void VisitNoticeTest::afterChoosingAStudent() {
  QFETCH(int, window);
  QFETCH(int, classIndex);
  QFETCH(int, studentIndex);
  QFETCH(QString, text);
  QFETCH(bool, warning);
  Scene scene(window, {2026, 4, 10});
  QCOMPARE(scene.Notice()->text(), QString());
  scene.Choose(classIndex, studentIndex);
  QCOMPARE(scene.Notice()->text(), text);
  QCOMPARE(scene.Notice()->palette().color(QPalette::WindowText) == kWarning, warning);
  QCOMPARE(scene.Notice()->autoFillBackground(), warning);
}

void VisitNoticeTest::countsAVisitEnteredButNotSaved() {
  Scene scene(kInternal, {2026, 4, 10});
  scene.Choose(1, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("初めての来室"));
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  scene.Choose(1, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 2回目・今年度 2回目"));
  // Emptied by the user, the box names no student and the notice goes.
  scene.Box("ComboBox2")->lineEdit()->selectAll();
  QTest::keyClick(scene.Box("ComboBox2")->lineEdit(), Qt::Key_Delete);
  QCOMPARE(scene.Notice()->text(), QString());
}

void VisitNoticeTest::followsALogSavedMeanwhile() {
  Scene scene(kInternal, {2026, 4, 10});
  scene.Choose(0, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 1回目・今年度 1回目"));
  // Another computer saves the 9th, with this student twice.
  const records::Bytes line =
      testsupport::InternalLine("09:00", ":", "1-1", testsupport::Yamada1(), "頭痛", "", "休養", "36.5");
  scene.folder.Write("2026-04-09H.CSV", testsupport::Stored({line, line}));
  scene.Choose(0, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 3回目・今年度 3回目"));
  QCOMPARE(scene.Notice()->palette().color(QPalette::WindowText), kWarning);
}

void VisitNoticeTest::standsInFreeSpaceAndTakesNoFocus_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("TForm1") << kInternal;
  QTest::newRow("TForm2") << kSurgical;
}

void VisitNoticeTest::standsInFreeSpaceAndTakesNoFocus() {
  QFETCH(int, window);
  Scene scene(window, {2026, 4, 10});
  QWidget* const focused = QApplication::focusWidget();
  // Some values in the entry state beforehand, which the notice must leave.
  records::InternalEntryState().Complaint = records::Sjis("頭痛");
  records::SurgicalEntryState().Complaint = records::Sjis("打撲");
  records::TInternalEntryState internal = records::InternalEntryState();
  records::TSurgicalEntryState surgical = records::SurgicalEntryState();
  scene.Choose(2, 0);
  QVERIFY(!scene.Notice()->text().isEmpty());
  // Choosing sets the class and the student of its kind, and nothing else.
  if (window == kInternal) {
    QVERIFY(records::InternalEntryState().Student != internal.Student);
    internal.StudentClass = records::InternalEntryState().StudentClass;
    internal.Student = records::InternalEntryState().Student;
  } else {
    QVERIFY(records::SurgicalEntryState().Student != surgical.Student);
    surgical.StudentClass = records::SurgicalEntryState().StudentClass;
    surgical.Student = records::SurgicalEntryState().Student;
  }
  QLabel* notice = scene.Notice();
  QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
  QCOMPARE(QApplication::focusWidget(), focused);

  // The longest text a school year gives still fits, and covers no control.
  notice->setText(QStringLiteral("今月 23回目・今年度 199回目"));
  QVERIFY2(notice->sizeHint().width() <= notice->width(),
           qPrintable(QString::number(notice->sizeHint().width())));
  QVERIFY(notice->fontMetrics().height() <= notice->height());
  for (const QWidget* control : scene.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (control == notice || !control->isVisible()) continue;
    QVERIFY2(!control->geometry().intersects(notice->geometry()), qPrintable(control->objectName()));
  }
  QVERIFY(records::InternalEntryState() == internal);
  QVERIFY(records::SurgicalEntryState() == surgical);
}

QTEST_MAIN(VisitNoticeTest)
#include "tst_visitnotice.moc"
