// The notice beside the student box of both entry windows: what it says after
// a student is chosen, counting the saved logs and the window's own list,
// where it stands, and that it changes nothing else.

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "records/dates.h"
#include "records/files.h"
#include "records/visit.h"
#include "reports/logs/logcache.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"
#include "tests/support/twoyearsfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/historyform.h"
#include "windows/indexbuilder.h"
#include "windows/namesonscreen.h"
#include "windows/visitnotice.h"

using namespace entrytest;

namespace {

constexpr int kInternal = 1;
constexpr int kSurgical = 2;

const QColor kWarning{255, 0, 0};

// An entry window of the kind for a date, opened on the history folder as the
// opening sequence opens it.
class Scene {
 public:
  // On the folder of two school years with twoYears.
  Scene(int window, records::Date date, Qt::WindowModality modality = Qt::NonModal, bool twoYears = false) {
    if (twoYears) {
      testsupport::WriteTwoYearsFolder(folder);
    } else {
      testsupport::WriteHistoryFolder(folder);
    }
    fixture.services.now = [date] { return records::Moment{date, 10, 0, 0}; };
    if (window == kInternal) {
      form = new windows::TForm1(fixture.services);
    } else {
      form = new windows::TForm2(fixture.services);
    }
    if (twoYears) {
      form->SetClassChoices({"2-1", "2-2"});
    } else {
      form->SetClassChoices({"1-1", "1-2", "2-1", "2-2"});
    }
    const records::TVisitKind kind = window == kInternal ? records::vkInternal : records::vkSurgical;
    const auto log = records::DayLogExists(kind, date, fixture.services.settings);
    if (log.present) form->LoadVisits(*log.path);
    form->SetDateBoxText(records::DateBoxText(date, fixture.services.settings));
    form->setWindowModality(modality);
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

// Fevers around Friday 10 April 2026 beside the history folder's (髙橋, 1-1
// number 2, came with 発熱 on the 10th; 山田, 2-1, with 37.6 on the 8th):
// in 1-1 on the 9th number 8 (37，5) and 2 again, number 7 with an injury
// and 37.5度; number 9 on the 7th, before the three school days.
void WriteFevers(const testsupport::TempFolder& folder) {
  using testsupport::InternalLine;
  using testsupport::Stored;
  const auto student = [](int number) {
    return std::to_string(number) + Sjis(",生徒　") + std::to_string(number) + Sjis(",男");
  };
  folder.Write(
      "2026-04-09H.CSV",
      Stored({InternalLine("09:00", "9:20", "1-1", student(8), "頭痛", "", "休養", Sjis("37，5").c_str()),
              InternalLine("10:00", "10:20", "1-1", testsupport::Takahashi(), "頭痛", "", "休養", "38.0")}));
  folder.Write("2026-04-09G.CSV",
               Stored({testsupport::SurgicalLine("11:00", "11:10", "1-1", student(7), Sjis("37.5度").c_str(),
                                                 "打撲", "右手", "", "患部冷却")}));
  folder.Write("2026-04-07H.CSV",
               Stored({InternalLine("09:00", "9:20", "1-1", student(9), "発熱", "", "休養", "38.4")}));
}

QLabel* Fever(windows::EntryForm* form) { return form->findChild<QLabel*>("Label3"); }

// Another computer saves the 9th with 山田 of 1-1 on it so many times, as a
// save does: a new file put in the log's place.
void SaveTheNinthElsewhere(const testsupport::TempFolder& folder, int visits) {
  const records::Bytes line =
      testsupport::InternalLine("09:00", ":", "1-1", testsupport::Yamada1(), "頭痛", "", "休養", "36.5");
  folder.Write("saving.tmp", testsupport::Stored(records::Lines(static_cast<std::size_t>(visits), line)));
  std::filesystem::rename(folder.path() / "saving.tmp", folder.path() / "2026-04-09H.CSV");
}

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
  void countsAChildsEarlierYearsInTheTotal();
  void goesWithTheStudent();
  void standsInFreeSpaceAndTakesNoFocus_data();
  void standsInFreeSpaceAndTakesNoFocus();
  void opensTheStudentsHistory_data();
  void opensTheStudentsHistory();
  void feverCountBesideTheClassBox();
  void feverCountFollowsTheList();
  void feverCountReadsNoFolderPerChoice();
  void feverCountStandsInFreeSpace();
  void feverThresholdFromTheSettings();
  void countingOnAShareGoesOnInTheBackground();
  void aSaveOnAShareIsCountedInTheBackground();
  void careNoteOfTheChildChosen_data();
  void careNoteOfTheChildChosen();
  void careNoteNeverWithNamesHidden();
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
      << kInternal << 0 << 0 << "今月 1回目・今年度 1回目・通算 4回目" << false;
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
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 1回目・今年度 1回目・通算 4回目"));
  SaveTheNinthElsewhere(scene.folder, 2);
  scene.Choose(0, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 3回目・今年度 3回目・通算 6回目"));
  QCOMPARE(scene.Notice()->palette().color(QPalette::WindowText), kWarning);
}

// A child who moved class, one by the ID of the rosters, one by a link the
// teacher confirmed: the notice counts the earlier year's visits in 通算,
// smaller when the text would not fit its strip.
void VisitNoticeTest::countsAChildsEarlierYearsInTheTotal() {
  Scene scene(kInternal, {2026, 4, 10}, Qt::NonModal, true);
  scene.Choose(0, 0);  // 2-1 07 山田, 1-2 05 last year
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 2回目・今年度 2回目・通算 5回目"));
  QVERIFY(QFontMetrics(scene.Notice()->font()).horizontalAdvance(scene.Notice()->text()) <=
          scene.Notice()->width());
  scene.Choose(0, 1);  // 2-1 08 佐藤, another 佐藤 last year
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 3回目・今年度 3回目"));
  scene.Choose(1, 0);  // 2-2 03 鈴木, no ID
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 2回目・今年度 2回目"));
  scene.folder.Write("名簿/2025年度/引継ぎ.TXT", testsupport::SuzukiLink());
  scene.Choose(1, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 2回目・今年度 2回目・通算 3回目"));
}

// The notice names the student the student box shows: Enter leaves blanks
// there and the notice goes; Delete takes a visit it counted away.
void VisitNoticeTest::goesWithTheStudent() {
  Scene scene(kInternal, {2026, 4, 10});
  scene.Choose(1, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("初めての来室"));
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  QCOMPARE(scene.Notice()->text(), QString());
  QCOMPARE(scene.Notice()->toolTip(), QString());
  QVERIFY(!scene.Notice()->autoFillBackground());

  scene.Choose(1, 0);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 2回目・今年度 2回目"));
  auto* list = scene.form->findChild<QListView*>("ListBox1");
  const records::Lines lines = ShownLines(list);
  const auto entered = std::find_if(lines.begin(), lines.end(), [](const records::Bytes& line) {
    return line.find(",1-2,") != records::Bytes::npos;
  });
  QVERIFY(entered != lines.end());
  const QModelIndex row = list->model()->index(static_cast<int>(entered - lines.begin()), 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);
  QCOMPARE(scene.Notice()->text(), QStringLiteral("初めての来室"));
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

  // Readable at a glance: no smaller than the student box's text.
  QVERIFY(notice->font().pixelSize() >= scene.Box("ComboBox2")->font().pixelSize());
  QVERIFY(notice->font().bold());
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

void VisitNoticeTest::opensTheStudentsHistory_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<bool>("byKey");  // else by a click on the notice
  QTest::newRow("TForm1, F3") << kInternal << true;
  QTest::newRow("TForm1, click") << kInternal << false;
  QTest::newRow("TForm2, F3") << kSurgical << true;
}

// While the entry window keeps the others from input, the history of the
// student chosen opens beside it, and is used there; the entry window keeps
// its list. With no student chosen, nothing opens.
void VisitNoticeTest::opensTheStudentsHistory() {
  QFETCH(int, window);
  QFETCH(bool, byKey);
  Scene scene(window, {2026, 4, 10}, Qt::ApplicationModal);
  const auto open = [&] {
    if (byKey) {
      QApplication::setActiveWindow(scene.form);
      scene.Box("ComboBox2")->setFocus();
      QTest::keyClick(scene.Box("ComboBox2"), Qt::Key_F3);
    } else {
      QTest::mouseClick(scene.form->windowHandle(), Qt::LeftButton, {},
                        scene.Notice()->geometry().topLeft() + QPoint(4, 4));
    }
  };
  open();
  QVERIFY(scene.form->findChildren<windows::THistoryForm*>().isEmpty());

  scene.Choose(2, 0);  // 2-1, 12 山田
  QVERIFY(scene.Notice()->toolTip().contains(QStringLiteral("F3")));
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  scene.Choose(2, 0);
  const records::Lines list = scene.form->Visits().All();
  open();
  QList<windows::THistoryForm*> histories = scene.form->findChildren<windows::THistoryForm*>();
  QCOMPARE(histories.size(), 1);
  QPointer<windows::THistoryForm> history = histories.front();
  QTRY_VERIFY(history->isVisible());
  QCOMPARE(history->Student(), reports::KeyOfStudent("2-1", testsupport::Yamada2()));
  QCOMPARE(history->findChild<QComboBox*>("ComboBox1")->currentText(), QStringLiteral("2-1"));

  // Another student: the same window shows them.
  scene.Choose(0, 1);  // 1-1, 2 髙橋
  open();
  QCOMPARE(scene.form->findChildren<windows::THistoryForm*>(), QList<windows::THistoryForm*>{history.data()});
  QCOMPARE(history->Student(),
           reports::KeyOfStudent("1-1", records::NormaliseStudent(testsupport::TakahashiLine())));

  // The history takes input as the window system delivers it; closed, it
  // leaves the entry window open with its list.
  QPushButton* close = history->findChild<QPushButton*>("BitBtn4");
  QTest::mouseClick(history->windowHandle(), Qt::LeftButton, {},
                    close->mapTo(history, close->rect().center()));
  QTRY_VERIFY(history.isNull());
  QVERIFY(scene.form->isVisible());
  QCOMPARE(scene.form->Visits().All(), list);
}

// The students of the class chosen who came with a fever in the three
// school days up to the date box's: in the warning colour from three, the
// days and numbers in the tooltip, never a name.
void VisitNoticeTest::feverCountBesideTheClassBox() {
  Scene scene(kInternal, {2026, 4, 10});
  WriteFevers(scene.folder);
  QCOMPARE(Fever(scene.form)->text(), QString());
  ChooseFromList(scene.Box("ComboBox1"), 0);  // 1-1
  QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱3人"));
  QCOMPARE(Fever(scene.form)->palette().color(QPalette::WindowText), kWarning);
  QVERIFY(Fever(scene.form)->autoFillBackground());
  QCOMPARE(Fever(scene.form)->toolTip(), QStringLiteral("1-1 の発熱（37.5度以上または主訴「発熱」）\n"
                                                        "2026/04/10(金) 2番\n"
                                                        "2026/04/09(木) 8番、2番、7番\n"
                                                        "2026/04/08(水) なし"));

  ChooseFromList(scene.Box("ComboBox1"), 2);  // 2-1
  QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱1人"));
  QCOMPARE(Fever(scene.form)->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  QVERIFY(!Fever(scene.form)->autoFillBackground());
  ChooseFromList(scene.Box("ComboBox1"), 1);  // 1-2
  QCOMPARE(Fever(scene.form)->text(), QString());
  QCOMPARE(Fever(scene.form)->toolTip(), QString());

  // Only the internal-medicine window counts.
  Scene surgical(kSurgical, {2026, 4, 10});
  QCOMPARE(Fever(surgical.form), nullptr);
}

// A fever entered in the window counts at once; deleted, it goes.
void VisitNoticeTest::feverCountFollowsTheList() {
  Scene scene(kInternal, {2026, 4, 10});
  ChooseFromList(scene.Box("ComboBox1"), 1);  // 1-2
  QCOMPARE(Fever(scene.form)->text(), QString());
  ChooseFromList(scene.Box("ComboBox2"), 0);  // 3 山﨑
  TypeInto(scene.Box("ComboBox19"), "38.5");
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱1人"));

  auto* list = scene.form->findChild<QListView*>("ListBox1");
  const records::Lines lines = ShownLines(list);
  const auto entered = std::find_if(lines.begin(), lines.end(), [](const records::Bytes& line) {
    return line.find(",1-2,") != records::Bytes::npos;
  });
  QVERIFY(entered != lines.end());
  const QModelIndex row = list->model()->index(static_cast<int>(entered - lines.begin()), 0);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);
  QCOMPARE(Fever(scene.form)->text(), QString());
}

// Choosing a class counts with the index as it stands; choosing a student
// brings it up to date, as the visit notice always has.
void VisitNoticeTest::feverCountReadsNoFolderPerChoice() {
  Scene scene(kInternal, {2026, 4, 10});
  ChooseFromList(scene.Box("ComboBox1"), 2);  // 2-1
  QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱1人"));
  WriteFevers(scene.folder);
  ChooseFromList(scene.Box("ComboBox1"), 0);  // 1-1
  QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱1人"));
  ChooseFromList(scene.Box("ComboBox2"), 0);
  ChooseFromList(scene.Box("ComboBox1"), 0);
  QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱3人"));
}

void VisitNoticeTest::feverCountStandsInFreeSpace() {
  Scene scene(kInternal, {2026, 4, 10});
  QWidget* const focused = QApplication::focusWidget();
  WriteFevers(scene.folder);
  ChooseFromList(scene.Box("ComboBox1"), 0);
  QLabel* fever = Fever(scene.form);
  QCOMPARE(fever->focusPolicy(), Qt::NoFocus);
  QCOMPARE(QApplication::focusWidget(),
           focused == scene.Box("ComboBox1") ? focused : QApplication::focusWidget());
  QVERIFY(fever->font().pixelSize() >= scene.Box("ComboBox2")->font().pixelSize());
  // A class of a whole grade's worth still fits, and covers no control.
  fever->setText(QStringLiteral("発熱40人"));
  QVERIFY2(fever->sizeHint().width() <= fever->width(),
           qPrintable(QString::number(fever->sizeHint().width())));
  QVERIFY(fever->fontMetrics().height() <= fever->height());
  for (const QWidget* control : scene.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (control == fever || !control->isVisible()) continue;
    QVERIFY2(!control->geometry().intersects(fever->geometry()), qPrintable(control->objectName()));
  }
}

// The school's settings file sets from how many students the count warns.
void VisitNoticeTest::feverThresholdFromTheSettings() {
  for (const auto& [settings, warning] :
       {std::pair{"[report]\nfever=4\n", false}, std::pair{"[report]\nfever=2\n", true}}) {
    testsupport::TempFolder folder;
    testsupport::WorkingFolderGuard inFolder{folder.path()};
    testsupport::WriteHistoryFolder(folder);
    WriteFevers(folder);
    folder.Write("hokenshitsu.ini", settings);
    ServicesFixture fixture;
    fixture.services.now = [] { return records::Moment{{2026, 4, 10}, 10, 0, 0}; };
    windows::TForm1 form(fixture.services);
    form.SetClassChoices({"1-1"});
    form.SetDateBoxText(records::DateBoxText({2026, 4, 10}, fixture.services.settings));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ChooseFromList(form.findChild<QComboBox*>("ComboBox1"), 0);
    QCOMPARE(Fever(&form)->text(), QStringLiteral("発熱3人"));
    QCOMPARE(Fever(&form)->autoFillBackground(), warning);
  }
}

// On a file share the first reading of a folder goes on in the background:
// the notice and the fever count say 集計中 while the window takes entries,
// and show their counts once it is done.
void VisitNoticeTest::countingOnAShareGoesOnInTheBackground() {
  testsupport::TempFolder cache;
  qputenv("HOKENSHITSU_CACHE", QByteArray::fromStdString(testsupport::NativeOf(cache.path())));
  records::TakeFoldersForRemote(true);
  windows::HoldIndexReading(true);
  {
    Scene scene(kInternal, {2026, 4, 10});
    scene.Choose(2, 0);  // 2-1, 山田
    QCOMPARE(scene.Notice()->text(), QStringLiteral("集計中"));
    QCOMPARE(Fever(scene.form)->text(), QStringLiteral("集計中"));
    QComboBox* temperature = scene.Box("ComboBox19");
    QTest::keyClicks(temperature->lineEdit(), "37.2");
    QCOMPARE(temperature->currentText(), QStringLiteral("37.2"));
    windows::HoldIndexReading(false);
    QTRY_COMPARE(scene.Notice()->text(), QStringLiteral("今月 4回目・今年度 4回目"));
    QCOMPARE(Fever(scene.form)->text(), QStringLiteral("発熱1人"));
    QVERIFY(QFileInfo::exists(
        QString::fromStdString(records::DecodeCp932(reports::LogCache::FileOf(records::WorkingFolder())))));
  }
  windows::HoldIndexReading(false);
  records::TakeFoldersForRemote(false);
  qunsetenv("HOKENSHITSU_CACHE");
}

// On a file share a save changes the folder, and the index is brought up to
// date on its thread: after another computer's save the notice says 集計中
// until the new count is in; after the window's own save that reading starts
// at once, for the next window.
void VisitNoticeTest::aSaveOnAShareIsCountedInTheBackground() {
  testsupport::TempFolder cache;
  qputenv("HOKENSHITSU_CACHE", QByteArray::fromStdString(testsupport::NativeOf(cache.path())));
  records::TakeFoldersForRemote(true);
  {
    Scene scene(kInternal, {2026, 4, 10});
    scene.Choose(0, 0);
    QTRY_COMPARE(scene.Notice()->text(), QStringLiteral("今月 1回目・今年度 1回目・通算 4回目"));
    windows::HoldIndexReading(true);
    scene.Choose(0, 0);
    QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 1回目・今年度 1回目・通算 4回目"));

    SaveTheNinthElsewhere(scene.folder, 2);
    scene.Choose(0, 0);
    QCOMPARE(scene.Notice()->text(), QStringLiteral("集計中"));
    windows::HoldIndexReading(false);
    QTRY_COMPARE(scene.Notice()->text(), QStringLiteral("今月 3回目・今年度 3回目・通算 6回目"));

    // Saved again while the window is open: the window's watch over the
    // folder counts it before the next choice.
    const records::Bytes folder = records::WorkingFolder();
    QVERIFY(windows::SharedVisitIndex().QuickToRefresh(folder));
    SaveTheNinthElsewhere(scene.folder, 1);
    QVERIFY(!windows::SharedVisitIndex().QuickToRefresh(folder));
    windows::WatchForSaves(scene.fixture.services, folder);
    QTRY_VERIFY(windows::SharedVisitIndex().QuickToRefresh(folder));
    scene.Choose(0, 0);
    QCOMPARE(scene.Notice()->text(), QStringLiteral("今月 2回目・今年度 2回目・通算 5回目"));
    windows::WatchForSaves(scene.fixture.services, folder);  // nothing saved: nothing read
    windows::WaitForIndex();
    QVERIFY(windows::SharedVisitIndex().QuickToRefresh(folder));
    scene.fixture.dialogs.answers = {windows::Dialogs::Answer::Yes};
    QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    QCOMPARE(scene.fixture.dialogs.messages, std::vector<records::Bytes>{Sjis("保存しました！")});
    scene.form = nullptr;  // gone with its close
    windows::WaitForIndex();
    QCoreApplication::processEvents();
    QVERIFY(windows::SharedVisitIndex().QuickToRefresh(folder));
  }
  windows::HoldIndexReading(false);
  records::TakeFoldersForRemote(false);
  qunsetenv("HOKENSHITSU_CACHE");
}

// The care notes of the history folder: 山田 of 2-1 (number 12), and one
// child whose class and number 山田 of 1-1 shares, under another name.
void WriteCareNotes(const testsupport::TempFolder& folder) {
  folder.Write("要配慮.CSV", Sjis("クラス,番号,氏名,学籍番号,配慮事項\r\n"
                                  "2-1,12,山田　花子,,卵アレルギー（エピペンは職員室）, 喘息\r\n"
                                  "1-1,1,山田　太郎,,てんかん\r\n"));
}

QLabel* CareNote(windows::EntryForm* form) { return form->findChild<QLabel*>("CareNote"); }

void VisitNoticeTest::careNoteOfTheChildChosen_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("TForm1") << kInternal;
  QTest::newRow("TForm2") << kSurgical;
}

// The note of the child chosen, in free space of the window: within its
// client area, over no control, caption or notice, taking no focus and
// changing no field; another child, or none, shows nothing.
void VisitNoticeTest::careNoteOfTheChildChosen() {
  QFETCH(int, window);
  Scene scene(window, {2026, 4, 10});
  WriteCareNotes(scene.folder);
  QLabel* note = CareNote(scene.form);
  QVERIFY(note);
  QVERIFY(!note->isVisible());
  QWidget* const focused = QApplication::focusWidget();
  const records::TInternalEntryState internal = records::InternalEntryState();
  const records::TSurgicalEntryState surgical = records::SurgicalEntryState();

  scene.Choose(2, 0);  // 2-1, 12 山田　花子
  QVERIFY(note->isVisible());
  QCOMPARE(note->text(), QStringLiteral("要配慮 卵アレルギー（エピペンは職員室）, 喘息"));
  QCOMPARE(note->toolTip(), note->text());
  QCOMPARE(note->focusPolicy(), Qt::NoFocus);
  QCOMPARE(QApplication::focusWidget(), focused);
  QVERIFY(scene.form->rect().contains(note->geometry()));
  scene.Notice()->setText(QStringLiteral("今月 23回目・今年度 199回目"));
  for (const QWidget* control : scene.form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (control == note) continue;
    QVERIFY2(!control->geometry().intersects(note->geometry()), qPrintable(control->objectName()));
  }
  // Two lines of it are read whole.
  QVERIFY(note->fontMetrics().height() * 2 + 2 * note->margin() <= note->height());
  if (window == kInternal) {
    QCOMPARE(records::InternalEntryState().Complaint, internal.Complaint);
  } else {
    QCOMPARE(records::SurgicalEntryState().Complaint, surgical.Complaint);
  }

  scene.Choose(0, 0);  // 1-1, 1 山田　花子: the note of 1-1 number 1 names another child
  QVERIFY(!note->isVisible());
  QVERIFY(note->text().isEmpty());
  scene.Choose(2, 0);
  QVERIFY(note->isVisible());
  // Enter is done with the child, and with the note.
  QTest::mouseClick(scene.form->findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
  QVERIFY(!note->isVisible());

  // A file the window cannot read holds up nothing.
  std::filesystem::remove(scene.folder.path() / testsupport::PathOfUtf8("要配慮.CSV"));
  std::filesystem::create_directory(scene.folder.path() / testsupport::PathOfUtf8("要配慮.CSV"));
  scene.Choose(2, 0);
  QCOMPARE(note->text(), QStringLiteral("要配慮の一覧を読めません"));
  QVERIFY(scene.fixture.dialogs.errors.empty());
}

// While 氏名を出さない is ticked in an open window, here the history opened
// from the entry window, the note is shown nowhere; untick it, or close that
// window, and it is back.
void VisitNoticeTest::careNoteNeverWithNamesHidden() {
  Scene scene(kInternal, {2026, 4, 10});
  WriteCareNotes(scene.folder);
  QLabel* note = CareNote(scene.form);
  scene.Choose(2, 0);
  QVERIFY(note->isVisible());
  QApplication::setActiveWindow(scene.form);
  scene.Box("ComboBox2")->setFocus();
  QTest::keyClick(scene.Box("ComboBox2"), Qt::Key_F3);
  const QList<windows::THistoryForm*> histories = scene.form->findChildren<windows::THistoryForm*>();
  QCOMPARE(histories.size(), 1);
  QPointer<windows::THistoryForm> history = histories.front();
  auto* hideNames = history->findChild<QCheckBox*>("HideNamesBox");
  QVERIFY(hideNames);
  hideNames->setChecked(true);
  QVERIFY(!note->isVisible());
  QVERIFY(note->text().isEmpty() && note->toolTip().isEmpty());
  scene.Choose(2, 0);  // chosen again: still nothing
  QVERIFY(!note->isVisible());
  hideNames->setChecked(false);
  QVERIFY(note->isVisible());
  hideNames->setChecked(true);
  QVERIFY(!note->isVisible());
  delete history.data();
  QVERIFY(note->isVisible());
  QVERIFY(!windows::NamesOnScreen::Instance().Hidden());
}

QTEST_MAIN(VisitNoticeTest)
#include "tst_visitnotice.moc"
