// The window はじめの設定, the import's preview and the window 一覧の編集, in a
// working folder of their own.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <filesystem>

#include "lists/rosterimport.h"
#include "records/carenotes.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/schoolyears.h"
#include "records/visit.h"
#include "reports/entry/history.h"
#include "reports/logs/daylogfiles.h"
#include "reports/stats/students.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/linksform.h"
#include "windows/listsform.h"
#include "windows/reportdialogs.h"
#include "windows/setupform.h"
#include "windows/theme.h"

using namespace entrytest;

namespace {

// 転入: a row added to the roster shown and filled in, cell by cell.
void FillChild(windows::TListsForm& window, std::initializer_list<const char*> cells) {
  window.AddChild();
  const int row = window.Roster()->rowCount() - 1;
  int column = 0;
  for (const char* cell : cells) window.Roster()->item(row, column++)->setText(QString::fromUtf8(cell));
}

// Gives the file the teacher chooses.
class ChosenFile : public windows::ReportDialogs {
 public:
  std::optional<QString> chosen;
  std::optional<QString> AskSavePath(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool AskPrint(QWidget*, QPrinter&) override { return false; }
  std::optional<QString> AskOpenPath(QWidget*, const QString&, const QString&) override { return chosen; }
};

lists::StudentTable TableOf(const std::string& csv) { return lists::ReadCsvTable(records::Sjis(csv)); }

}  // namespace

class SetupFormTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<testsupport::TempFolder>();
    guard_ = std::make_unique<testsupport::WorkingFolderGuard>(folder_->path());
  }
  void cleanup() {
    guard_.reset();
    folder_.reset();
  }
  void sampleListsGoWhereTheFolderHasNone();
  void thePreviewTakesTheTeachersColumnAndWritesOnlyWhenAsked();
  void anUndecidedCharacterKeepsTheWriteButtonOff();
  void theListsWindowSavesAListAsATeacherWouldWriteIt();
  void theListsWindowEditsARosterChildByChild();
  void aRosterRowHoldsNoSeparator();
  void aListThatCannotBeReadIsNotWrittenOver();
  void newWindowsFitALaptopScreen();
  void aNewYearKeepsTheEndingYearsLists();
  void aNewYearsRostersStartTheYearAndOfferItsChildren();
  void theOfferOfLinksIsAListOfCheckBoxes();
  void theListsWindowKeepsTheSchoolsChoicesInTheSettingsFile();
  void theProgramIconComesInEverySizeAskedFor();

 private:
  std::unique_ptr<testsupport::TempFolder> folder_;
  std::unique_ptr<testsupport::WorkingFolderGuard> guard_;
};

void SetupFormTest::sampleListsGoWhereTheFolderHasNone() {
  ServicesFixture fixture;
  ChosenFile files;
  folder_->Write(records::DecodeCp932(records::ComplaintListName(records::vkInternal)), "mine\r\n");
  QVERIFY(windows::ClassListMissing());
  QVERIFY(windows::MissingListsText().contains(QStringLiteral("Class.TXT")));
  QVERIFY(!windows::MissingListsText().contains(QStringLiteral("内科ITEM.CSV")));

  windows::TSetupForm setup(fixture.services, files);
  setup.UseSampleLists();
  QVERIFY(!windows::ClassListMissing());
  // The entry windows' readers offer the sample; the folder's own list stays.
  QVERIFY(records::LoadClassList().size() >= 9);
  QCOMPARE(records::LoadClassList().front(), records::Bytes("1-1"));
  QVERIFY(!records::LoadRoster("1-1").empty());
  QCOMPARE(folder_->Read(records::DecodeCp932(records::ComplaintListName(records::vkInternal))), "mine\r\n");
  QVERIFY(windows::MissingListsText().isEmpty());
  QCOMPARE(fixture.dialogs.messages.size(), std::size_t{1});
}

void SetupFormTest::thePreviewTakesTheTeachersColumnAndWritesOnlyWhenAsked() {
  ServicesFixture fixture;
  // 生徒 is no heading the import knows: the teacher points at it.
  windows::TImportForm preview(fixture.services,
                               TableOf("学年,組,番号,生徒,性別\r\n1,2,1,山田　太郎,男\r\n"
                                       "1,1,3,佐藤　花子,女\r\n"),
                               QStringLiteral("meibo.csv"));
  QVERIFY(!preview.WriteButton()->isEnabled());
  QCOMPARE(preview.ColumnBox(lists::Column::Name)->currentIndex(), 0);
  preview.ColumnBox(lists::Column::Name)->setCurrentIndex(4);  // （なし）, then the columns from the first
  QVERIFY(preview.WriteButton()->isEnabled());
  preview.FormBox()->setCurrentIndex(1);
  QCOMPARE(preview.Plan().classList, (records::Lines{records::Sjis("1年1組"), records::Sjis("1年2組")}));
  QVERIFY(!std::filesystem::exists(folder_->path() / "Class.TXT"));

  QTest::mouseClick(preview.WriteButton(), Qt::LeftButton);
  QCOMPARE(folder_->Read("Class.TXT"), records::Sjis("1年1組\r\n1年2組\r\n"));
  QCOMPARE(folder_->Read("class/1年2組.CSV"), records::Sjis("01,山田　太郎,男\r\n"));
  QCOMPARE(records::LoadRoster(records::Sjis("1年1組")), records::Lines{records::Sjis("03,佐藤　花子,女")});
  QCOMPARE(preview.result(), int(QDialog::Accepted));
}

void SetupFormTest::anUndecidedCharacterKeepsTheWriteButtonOff() {
  ServicesFixture fixture;
  windows::TImportForm preview(fixture.services,
                               lists::ReadCsvTable("学年,組,番号,氏名\n1,1,1,𠮷田　一\n1,1,2,吉田　二\n"),
                               QStringLiteral("meibo.csv"));
  QVERIFY(!preview.WriteButton()->isEnabled());
  QVERIFY(preview.findChild<QPlainTextEdit*>(QStringLiteral("summary"))
              ->toPlainText()
              .contains(QStringLiteral("2行目")));
  preview.UnstorableBox()->setCurrentIndex(2);  // その生徒を入れない
  QVERIFY(preview.WriteButton()->isEnabled());
  QCOMPARE(preview.Plan().rosters.at(0).second, records::Lines{records::Sjis("02,吉田　二,")});
}

void SetupFormTest::theListsWindowSavesAListAsATeacherWouldWriteIt() {
  ServicesFixture fixture;
  folder_->Write("Class.TXT", "1-1\r\n1-2\r\n");
  windows::TListsForm window(fixture.services);
  QCOMPARE(window.Editor()->toPlainText(), QStringLiteral("1-1\n1-2"));
  // A class added and moved up: its roster is offered once the list is saved.
  window.Editor()->setPlainText(QStringLiteral("1-1\n1-2\n1-3\n"));
  QTextCursor cursor = window.Editor()->textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.movePosition(QTextCursor::PreviousBlock);
  window.Editor()->setTextCursor(cursor);
  window.MoveLine(-1);
  QCOMPARE(window.Editor()->toPlainText(), QStringLiteral("1-1\n1-3\n1-2\n"));
  QVERIFY(window.Save());
  QCOMPARE(folder_->Read("Class.TXT"), "1-1\r\n1-3\r\n1-2\r\n");
  QVERIFY(std::filesystem::exists(folder_->path() / "backup"));
  QCOMPARE(window.Files()->count(), 3 + 3 + 7);  // and the seven lists of the school's choices

  // A roster, new, child by child: a character Shift-JIS cannot hold is
  // named with its row and nothing is written.
  QVERIFY(window.ShowList(4));  // 名簿 1-3
  QCOMPARE(window.Roster()->rowCount(), 0);
  FillChild(window, {"01", "青木　一郎", "男"});
  FillChild(window, {"02", "𠮷田　花", "女"});
  QVERIFY(!window.Save());
  QVERIFY(
      window.findChild<QLabel*>(QStringLiteral("problem"))->text().contains(QStringLiteral("2 行目の氏名")));
  QVERIFY(!std::filesystem::exists(folder_->path() / "class/1-3.CSV"));
  window.Roster()->item(1, windows::TListsForm::kName)->setText(QStringLiteral("吉田　花"));
  QVERIFY(window.Save());
  QCOMPARE(records::LoadRoster("1-3"),
           (records::Lines{records::Sjis("01,青木　一郎,男"), records::Sjis("02,吉田　花,女")}));

  // Leaving unsaved edits asks first; Cancel stays on the list.
  QVERIFY(window.ShowList(0));
  window.Editor()->insertPlainText(QStringLiteral("changed"));
  const QString edited = window.Editor()->toPlainText();
  fixture.dialogs.answers = {windows::Dialogs::Answer::Cancel};
  QVERIFY(!window.ShowList(0));
  QCOMPARE(fixture.dialogs.questions, 1);
  QCOMPARE(window.Editor()->toPlainText(), edited);
}

// 転入 (a row added), 転出 (a row taken out), a number changed, a care note
// written: the roster is written as a teacher would write it, a row left
// alone byte for byte; the entry windows offer the roster as saved and no
// more the child who left, whose visit stays in the history; the care notes
// follow their children.
void SetupFormTest::theListsWindowEditsARosterChildByChild() {
  ServicesFixture fixture;
  folder_->Write("Class.TXT", "1-1\r\n");
  folder_->Write("class/1-1.CSV", records::Sjis("01,青木　一郎,男,あおきいちろう,20250001\r\n"
                                                "02,井上　真央,女\r\n"
                                                " 03 ,上田　湊,男,,,持病あり\r\n"));
  folder_->Write("要配慮.CSV", records::Sjis("クラス,番号,氏名,学籍番号,配慮事項\r\n"
                                             "1-1,02,井上　真央,,喘息（吸入薬）\r\n"
                                             "1-1,01,青木　一郎,20250001,心疾患\r\n"
                                             "2-1,01,他の　子,,てんかん\r\n"));
  const records::Bytes aoki = records::Sjis("01,青木　一郎,男,あおきいちろう,20250001");
  folder_->Write("2026-04-10H.CSV",
                 testsupport::Stored({testsupport::InternalLine(
                     "09:00", "9:20", "1-1", records::NormaliseStudent(aoki), "頭痛", "", "休養", "36.5")}));
  const std::string log = folder_->Read("2026-04-10H.CSV");

  windows::TListsForm window(fixture.services);
  QVERIFY(window.ShowList(3));  // 名簿 1-1
  QTableWidget* roster = window.Roster();
  QVERIFY(roster->isVisible() || !window.isVisible());
  QCOMPARE(roster->rowCount(), 3);
  QCOMPARE(roster->item(0, windows::TListsForm::kReading)->text(), QStringLiteral("あおきいちろう"));
  QCOMPARE(roster->item(0, windows::TListsForm::kId)->text(), QStringLiteral("20250001"));
  QCOMPARE(roster->item(1, windows::TListsForm::kCareNote)->text(), QStringLiteral("喘息（吸入薬）"));
  QCOMPARE(roster->item(2, windows::TListsForm::kNumber)->text(), QStringLiteral(" 03 "));

  roster->item(1, windows::TListsForm::kNumber)->setText(QStringLiteral("04"));
  FillChild(window, {"05", "田中　蓮", "男", "たなかれん", "", "卵アレルギー（エピペンは職員室）"});
  window.ChildLeft(0);
  QVERIFY(window.findChild<QLabel*>(QStringLiteral("problem"))->text().contains(QStringLiteral("青木")));
  QVERIFY(window.Save());

  const std::string written = records::Sjis(
      "04,井上　真央,女\r\n"
      " 03 ,上田　湊,男,,,持病あり\r\n"
      "05,田中　蓮,男,たなかれん\r\n");
  QCOMPARE(folder_->Read("class/1-1.CSV"), written);
  QCOMPARE(records::LoadRoster("1-1"),
           (records::Lines{records::Sjis("04,井上　真央,女"), records::Sjis(" 03 ,上田　湊,男,,,持病あり"),
                           records::Sjis("05,田中　蓮,男,たなかれん")}));
  // Who left, when and from which class.
  QCOMPARE(folder_->Read("名簿/転出.CSV"), "2010-04-09," + records::Sjis("1-1,") + aoki + "\r\n");
  // The roster before, kept.
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder_->path() / "class/backup")) {
    kept = kept ||
           folder_->Read("class/backup/" + entry.path().filename().string()).find(aoki) != std::string::npos;
  }
  QVERIFY(kept);
  const records::CareNotes notes = records::ReadCareNotes(".");
  QCOMPARE(notes.notes.size(), std::size_t{3});              // the note of the child who left is gone
  QCOMPARE(notes.notes[0].name, records::Sjis("他の　子"));  // another class's note stays
  QCOMPARE(
      records::FindCareNote(notes, records::CareNoteKeyOf("1-1", records::Sjis("04,井上　真央,女")))->note,
      records::Sjis("喘息（吸入薬）"));
  QCOMPARE(records::FindCareNote(notes, records::CareNoteKeyOf("1-1", records::Sjis("05,田中　蓮,男")))->note,
           records::Sjis("卵アレルギー（エピペンは職員室）"));
  QVERIFY(!records::FindCareNote(notes, records::CareNoteKeyOf("1-1", records::Sjis("02,井上　真央,女"))));

  // The entry window offers the roster as saved, without the child who left.
  windows::TForm1 entry(fixture.services);
  entry.SetClassChoices({"1-1"});
  entry.show();
  QVERIFY(QTest::qWaitForWindowExposed(&entry));
  ChooseFromList(entry.findChild<QComboBox*>("ComboBox1"), 0);
  QComboBox* students = entry.findChild<QComboBox*>("ComboBox2");
  QStringList offered;
  for (int i = 0; i < students->count(); ++i) offered << students->itemText(i);
  QCOMPARE(offered,
           (QStringList{QStringLiteral("04,井上　真央,女"), QStringLiteral(" 03 ,上田　湊,男,,,持病あり"),
                        QStringLiteral("05,田中　蓮,男,たなかれん")}));
  // His visit stays in the day log and in his history.
  QCOMPARE(folder_->Read("2026-04-10H.CSV"), log);
  const auto logs = reports::FindDayLogs(".", fixture.services.settings, fixture.services.now());
  QCOMPARE(reports::ReadHistory(logs, reports::KeyOfStudent("1-1", records::NormaliseStudent(aoki))).size(),
           std::size_t{1});
}

void SetupFormTest::aRosterRowHoldsNoSeparator() {
  ServicesFixture fixture;
  folder_->Write("Class.TXT", "1-1\r\n");
  folder_->Write("class/1-1.CSV", "01,a,m\r\n");
  windows::TListsForm window(fixture.services);
  QVERIFY(window.ShowList(3));
  window.Roster()->item(0, windows::TListsForm::kName)->setText(QStringLiteral("a,b"));
  QVERIFY(!window.Save());
  QCOMPARE(folder_->Read("class/1-1.CSV"), "01,a,m\r\n");
  // A note may hold commas; a row emptied is no child.
  window.Roster()->item(0, windows::TListsForm::kName)->setText(QStringLiteral("a"));
  window.Roster()->item(0, windows::TListsForm::kCareNote)->setText(QStringLiteral("卵, 乳"));
  window.AddChild();
  QVERIFY(window.Save());
  QCOMPARE(folder_->Read("class/1-1.CSV"), "01,a,m\r\n");
  QCOMPARE(records::ReadCareNotes(".").notes.at(0).note, records::Sjis("卵, 乳"));
  QCOMPARE(window.Roster()->rowCount(), 1);
}

// A roster, or the care notes, that cannot be read show as empty: saving
// would put nothing in their place, so the window does not save.
void SetupFormTest::aListThatCannotBeReadIsNotWrittenOver() {
  ServicesFixture fixture;
  folder_->Write("Class.TXT", "1-1\r\n1-2\r\n");
  std::filesystem::create_directories(folder_->path() / "class/1-1.CSV");
  folder_->Write("class/1-2.CSV", "01,a,m\r\n");
  windows::TListsForm window(fixture.services);
  QVERIFY(window.ShowList(3));
  QCOMPARE(window.Roster()->rowCount(), 0);
  window.AddChild();
  window.Roster()->item(0, windows::TListsForm::kName)->setText(QStringLiteral("b"));
  QVERIFY(!window.Save());
  QVERIFY(std::filesystem::is_directory(folder_->path() / "class/1-1.CSV"));

  std::filesystem::create_directories(folder_->path() / testsupport::PathOfUtf8("要配慮.CSV"));
  fixture.dialogs.answers = {windows::Dialogs::Answer::No};  // the edits given up
  QVERIFY(window.ShowList(4));                               // 1-2, whose notes cannot be read
  QCOMPARE(window.Roster()->rowCount(), 1);
  // Readable again by the time of the save (another program let it go): its
  // note of the child, which the window never showed, stays.
  std::filesystem::remove(folder_->path() / testsupport::PathOfUtf8("要配慮.CSV"));
  const std::string notes = records::Sjis("クラス,番号,氏名,学籍番号,配慮事項\r\n1-2,01,a,,喘息\r\n");
  folder_->Write("要配慮.CSV", notes);
  QVERIFY(!window.Save());
  QCOMPARE(folder_->Read("要配慮.CSV"), notes);
}

void SetupFormTest::theListsWindowKeepsTheSchoolsChoicesInTheSettingsFile() {
  ServicesFixture fixture;
  folder_->Write("hokenshitsu.ini", "[school]\nname=北小学校\n");
  windows::TListsForm window(fixture.services);
  int row = -1;
  for (int i = 0; i < window.Files()->count(); ++i) {
    if (window.Files()->item(i)->text().contains(QStringLiteral("部位（外科）"))) row = i;
  }
  QVERIFY(row >= 0);
  QVERIFY(window.ShowList(row));
  QCOMPARE(window.Editor()->toPlainText(), QString());
  window.Editor()->setPlainText(QStringLiteral("首\n胸\n\n腹\n"));
  QVERIFY(window.Save());
  const reports::SettingsReading read = reports::ReadSchoolSettings(".");
  QCOMPARE(read.problem, records::Bytes());
  QCOMPARE(read.settings.schoolName, records::Sjis("北小学校"));  // the rest stays
  QCOMPARE(read.settings.choices.at(reports::ChoiceList::SurgicalPart),
           (records::Lines{records::Sjis("首"), records::Sjis("胸"), records::Sjis("腹")}));
  QVERIFY(std::filesystem::exists(folder_->path() / "backup"));
  // A choice holding the file's separator is refused.
  window.Editor()->setPlainText(QStringLiteral("首、胸"));
  QVERIFY(!window.Save());
  // A settings file that does not read is not written over.
  folder_->Write("hokenshitsu.ini", "bad line\n");
  window.Editor()->setPlainText(QStringLiteral("首"));
  QVERIFY(!window.Save());
  QCOMPARE(folder_->Read("hokenshitsu.ini"), "bad line\n");
}

// The window's start of a school year does what `hokenshitsu lists new-year`
// does, once.
void SetupFormTest::aNewYearKeepsTheEndingYearsLists() {
  ServicesFixture fixture;
  ChosenFile files;
  folder_->Write("Class.TXT", "1-1\r\n");
  folder_->Write("class/1-1.CSV", records::Sjis("01,青木　一郎,男\r\n"));
  windows::TSetupForm setup(fixture.services, files);
  QVERIFY(setup.StartNewYear(2027));
  QCOMPARE(folder_->Read("名簿/2026年度/Class.TXT"), "1-1\r\n");
  QCOMPARE(folder_->Read("名簿/2026年度/class/1-1.CSV"), records::Sjis("01,青木　一郎,男\r\n"));
  QCOMPARE(records::CurrentListsYear("."), std::optional<int>(2027));
  QVERIFY(!setup.StartNewYear(2027));
  QCOMPARE(fixture.dialogs.messages.size(), std::size_t{2});
}

// Rosters of school year 2010 (today's, 9 April 2010) in a folder whose lists
// are of 2009: written, they start 2010, keeping 2009's lists first, then
// offer the children who changed class without an ID; only those the teacher
// leaves checked are kept. The rosters of the lists' own year start nothing.
void SetupFormTest::aNewYearsRostersStartTheYearAndOfferItsChildren() {
  ServicesFixture fixture;
  folder_->Write("名簿/年度.TXT", "2009\r\n");
  folder_->Write("Class.TXT", "1-1\r\n");
  const std::string roster = records::Sjis("01,鈴木　一,男,すずき　はじめ\r\n02,青木　一郎,男\r\n");
  folder_->Write("class/1-1.CSV", roster);
  windows::TImportForm preview(
      fixture.services,
      TableOf("学年,組,番号,氏名,ふりがな,性別\r\n2,2,3,鈴木　一,すずき　はじめ,男\r\n"
              "2,2,4,青木　一郎,,男\r\n"),
      QStringLiteral("2010.csv"));
  auto* summary = preview.findChild<QPlainTextEdit*>(QStringLiteral("summary"));
  QCOMPARE(preview.YearBox()->value(), 2010);
  QCOMPARE(preview.StartsYear(), std::optional<int>(2010));
  QVERIFY(summary->toPlainText().contains(QStringLiteral("2010 年度を始め")));
  preview.YearBox()->setValue(2009);
  QCOMPARE(preview.StartsYear(), std::nullopt);
  QVERIFY(!summary->toPlainText().contains(QStringLiteral("年度を始め")));
  preview.YearBox()->setValue(2010);

  fixture.dialogs.linksConfirmed = {true, false};
  QTest::mouseClick(preview.WriteButton(), Qt::LeftButton);
  QCOMPARE(folder_->Read("名簿/2009年度/Class.TXT"), "1-1\r\n");
  QCOMPARE(folder_->Read("名簿/2009年度/class/1-1.CSV"), roster);
  QCOMPARE(records::CurrentListsYear("."), std::optional<int>(2010));
  QCOMPARE(folder_->Read("Class.TXT"), "2-2\r\n");
  QCOMPARE(fixture.dialogs.linkOffers.size(), std::size_t{1});
  QCOMPARE(fixture.dialogs.linkOffers[0].first, 2010);
  QCOMPARE(fixture.dialogs.linkOffers[0].second,
           (records::Lines{records::Sjis("1-1　01番　鈴木　一 → 2-2　03番　鈴木　一"),
                           records::Sjis("1-1　02番　青木　一郎 → 2-2　04番　青木　一郎")}));
  QCOMPARE(folder_->Read("名簿/2009年度/引継ぎ.TXT"), records::Sjis("1-1,01,鈴木　一,2-2,03,鈴木　一\r\n"));

  // The same rosters again: the year is started, the links kept; 青木 is
  // offered again, and declined again nothing is written.
  windows::TImportForm again(fixture.services,
                             TableOf("学年,組,番号,氏名,ふりがな,性別\r\n2,2,3,鈴木　一,すずき　はじめ,男\r\n"
                                     "2,2,4,青木　一郎,,男\r\n"),
                             QStringLiteral("2010.csv"));
  QCOMPARE(again.StartsYear(), std::nullopt);
  fixture.dialogs.linksConfirmed = {};
  QTest::mouseClick(again.WriteButton(), Qt::LeftButton);
  QCOMPARE(fixture.dialogs.linkOffers.size(), std::size_t{2});
  QCOMPARE(fixture.dialogs.linkOffers[1].second.size(), std::size_t{1});
  QCOMPARE(folder_->Read("名簿/2009年度/引継ぎ.TXT"), records::Sjis("1-1,01,鈴木　一,2-2,03,鈴木　一\r\n"));
}

void SetupFormTest::theOfferOfLinksIsAListOfCheckBoxes() {
  windows::TLinksForm form(2027, {records::Sjis("1-1　01番　鈴木　一 → 2-2　03番　鈴木　一"),
                                  records::Sjis("1-1　02番　青木　一郎 → 2-2　04番　青木　一郎")});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.List()->count(), 2);
  QCOMPARE(form.List()->item(1)->text(), QStringLiteral("1-1　02番　青木　一郎 → 2-2　04番　青木　一郎"));
  QCOMPARE(form.Checked(), (std::vector<bool>{true, true}));
  // A click on the second one's box takes it out.
  QListWidgetItem* second = form.List()->item(1);
  const QRect row = form.List()->visualItemRect(second);
  QTest::mouseClick(form.List()->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 10, row.center().y()));
  QCOMPARE(form.Checked(), (std::vector<bool>{true, false}));
  QTest::mouseClick(form.KeepButton(), Qt::LeftButton);
  QCOMPARE(form.result(), int(QDialog::Accepted));
}

void SetupFormTest::newWindowsFitALaptopScreen() {
  ServicesFixture fixture;
  ChosenFile files;
  windows::TSetupForm setup(fixture.services, files);
  windows::TImportForm preview(fixture.services, TableOf("学年,組,番号,氏名\r\n1,1,1,a\r\n"),
                               QStringLiteral("a.csv"));
  windows::TListsForm lists(fixture.services);
  for (QWidget* window : std::initializer_list<QWidget*>{&setup, &preview, &lists}) {
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // 1366×768 less a task bar of 40 and a title bar of 30.
    QVERIFY2(window->width() <= 1366 && window->height() <= 768 - 40 - 30, qPrintable(window->objectName()));
    window->hide();
  }
}

// Title bars ask for 16 and 24, task bars for 32 and 48, high-density
// screens for more; each size is drawn, none scaled from another.
void SetupFormTest::theProgramIconComesInEverySizeAskedFor() {
  const QIcon icon = windows::ProgramIcon();
  QList<QSize> sizes;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) sizes << QSize(size, size);
  QCOMPARE(icon.availableSizes(), sizes);
  for (const QSize& size : sizes) {
    const QImage drawn = icon.pixmap(size).toImage();
    QCOMPARE(drawn.size(), size);
    // The red cross stands in the middle, the corners are clear.
    QCOMPARE(drawn.pixelColor(size.width() / 2, size.height() / 2), QColor(0xd0, 0, 0));
    QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);
  }
}

QTEST_MAIN(SetupFormTest)
#include "tst_setupform.moc"
