// The injury-benefit ledger: the scheme's rules, the case file and its safe,
// merging save, and the ledger of a folder.

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/ledger/injurycase.h"
#include "reports/ledger/injurycasefile.h"
#include "reports/ledger/injuryledger.h"
#include "reports/ledger/injuryreport.h"
#include "reports/logs/visits.h"
#include "reports/stats/hidenames.h"
#include "tests/support/tempfolder.h"

namespace {

using records::Bytes;
using records::Date;
using records::Sjis;
using namespace reports;

// A surgical visit line of 2-1 07 加藤　遥, with the treatment and 発生日時 given.
Bytes SurgicalLine(std::string_view occurrence, std::string_view treatment) {
  // The line has fifteen comma-separated fields: the arrival time comes first, and occurrence and
  // treatment fill the thirteenth and fourteenth. Tests rely on this layout, for example when one
  // overwrites the first five bytes to make a later visit.
  return Sjis("10:27,11:05,2-1,07,加藤　遥,女,36.5,捻挫,右足首,,,転倒,") + Sjis(occurrence) + "," +
         Sjis(treatment) + Sjis(",３０分");
}

// The form defaults to Received, so a month given just a cost counts as ready to file. The filing
// date, the decided amount and the hand-over date stay unset, and tests that need them set them
// afterwards.
MedicalMonth Month(const char* provider, int year, int month, std::optional<Cost> cost,
                   FormState form = FormState::Received) {
  MedicalMonth m;
  m.provider = Sjis(provider);
  m.year = year;
  m.month = month;
  m.form = form;
  m.cost = cost;
  return m;
}

// The period number after 授業中 makes no difference: ３限 and ７限 both give Subject. Text that matches
// no known choice, including an empty one, gives None rather than a guess.
TEST(InjuryCase, SuggestsTheSituationOfTheInjurysOccurrence) {
  const struct {
    const char* occurrence;
    Situation situation;
  } cases[] = {
      {"授業中３限", Situation::Subject},
      {"授業中７限", Situation::Subject},
      {"昼休み", Situation::Break},
      {"休み時間", Situation::Break},
      {"授業前", Situation::Break},
      {"放課後", Situation::Break},
      {"部活中", Situation::ExtraCurricular},
      {"学校行事中", Situation::SchoolEvent},
      {"通学中", Situation::Commuting},
      {"掃除中", Situation::SpecialActivity},
      {"その他", Situation::None},
      {"体育祭の練習", Situation::None},  // typed
      {"", Situation::None},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SuggestedSituation(Sjis(c.occurrence)), c.situation) << c.occurrence;
  }
  // The text of a situation has to lead back to the same value, because the case file stores the
  // situation as text.
  for (const Situation situation : Situations()) {
    EXPECT_EQ(SituationOfText(SituationText(situation)), situation);
  }
}

// The wording depends on the kind of log: 医療受診 marks a referral in the surgical log and 医療機関受診 in
// the internal one. Either wording in the other log is not a referral, so the kind must be passed
// along with the text.
TEST(InjuryCase, ReferralsAreTheTreatmentsThatGoToADoctor) {
  const struct {
    records::TVisitKind kind;
    const char* treatment;
    bool referral;
  } cases[] = {
      {records::vkSurgical, "医療受診（担任）", true},
      {records::vkSurgical, "医療受診（他）", true},
      {records::vkSurgical, "湿布", false},
      {records::vkSurgical, "医療機関受診（担任）", false},
      {records::vkInternal, "医療機関受診（顧問）", true},
      {records::vkInternal, "休養", false},
      {records::vkInternal, "医療受診（担任）", false},  // the injuries' text is not an illness's choice
  };
  for (const auto& c : cases) EXPECT_EQ(IsReferral(c.kind, Sjis(c.treatment)), c.referral) << c.treatment;
}

// The points are summed over the months and providers of one case before they are compared with
// the threshold, which is inclusive: 500 passes and 499 does not. A cost in yen is turned into
// points at ten yen a point, so 420 points and 800 yen make 420 + 80 = 500. A month whose cost is
// still unknown adds nothing.
TEST(InjuryCase, TheBenefitStartsAt500PointsFromTheFirstVisit) {
  const struct {
    const char* name;
    std::vector<MedicalMonth> months;
    long points;
    bool eligible;
  } cases[] = {
      {"one clinic over", {Month("整形外科", 2026, 12, Cost{720, false})}, 720, true},
      {"one clinic exactly", {Month("整形外科", 2026, 12, Cost{500, false})}, 500, true},
      {"under the threshold", {Month("整形外科", 2026, 12, Cost{499, false})}, 499, false},
      {"two clinics in one month",
       {Month("整形外科", 2026, 12, Cost{300, false}), Month("眼科", 2026, 12, Cost{250, false})},
       550,
       true},
      {"months that add up",
       {Month("整形外科", 2026, 12, Cost{200, false}), Month("整形外科", 2027, 1, Cost{300, false})},
       500,
       true},
      {"a pharmacy's cost in yen",
       {Month("整形外科", 2026, 12, Cost{420, false}), Month("薬局", 2026, 12, Cost{800, true})},
       500,
       true},
      {"a cost not yet known",
       {Month("整形外科", 2026, 12, Cost{420, false}), Month("薬局", 2026, 12, std::nullopt)},
       420,
       false},
  };
  // A new case is neither reported nor filed, which shows that the total and the threshold depend
  // on the months alone.
  for (const auto& c : cases) {
    InjuryCase injury;
    injury.months = c.months;
    EXPECT_EQ(TotalPoints(injury), c.points) << c.name;
    EXPECT_EQ(ReachesThreshold(injury), c.eligible) << c.name;
  }
  // The benefit is four tenths of the cost in yen. 720 points are 7200 yen and give 2880; a cost
  // already in yen is not multiplied by ten, so 5000 yen give 2000.
  EXPECT_EQ(BenefitYen(Cost{720, false}), 2880);
  EXPECT_EQ(BenefitYen(Cost{5000, true}), 2000);
}

// A claim lapses on the last day of the same month two years on, so the day has to come from the
// length of the target month: February gives the 28th in 2026 and the 29th in 2028.
TEST(InjuryCase, AClaimLapsesTwoYearsAfterItsMonthAndWarnsThreeMonthsBefore) {
  EXPECT_EQ(LapseDate(2025, 4), (Date{2027, 4, 30}));
  EXPECT_EQ(LapseDate(2024, 2), (Date{2026, 2, 28}));
  EXPECT_EQ(LapseDate(2026, 2), (Date{2028, 2, 29}));  // a leap year
  // This month lapses on 2027/04/30, so the warning begins on 2027/01/30 and the day before is
  // still quiet. It does not stop at the lapse itself, as 2027/05/01 shows.
  const MedicalMonth april = Month("整形外科", 2025, 4, Cost{720, false});
  const struct {
    Date today;
    bool near;
  } cases[] = {
      {{2027, 1, 29}, false}, {{2027, 1, 30}, true},
      {{2027, 4, 30}, true},  {{2027, 5, 1}, true},  // lapsed: still said
      {{2025, 5, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NearLapse(april, c.today), c.near)
        << c.today.year << "/" << c.today.month << "/" << c.today.day;
  }
  // A filing date ends the warning even though the day asked about lies inside the three months.
  MedicalMonth filed = april;
  filed.filed = Date{2025, 6, 1};
  EXPECT_FALSE(NearLapse(filed, {2027, 4, 1}));
  // Three months before a lapse on the 31st, in a month of 30 days.
  EXPECT_TRUE(NearLapse(Month("a", 2025, 5, Cost{1, false}), {2027, 2, 28}));
  // This lapse falls on 2027/05/31. Three months earlier would be 31 February, which is cut back
  // to the 28th, so the 27th is one day too early.
  EXPECT_FALSE(NearLapse(Month("a", 2025, 5, Cost{1, false}), {2027, 2, 27}));
}

// The state is worked out from the fields of the case and not stored in it. The rows follow a case
// through its life, so a new state or a changed rule should get its row at the matching step.
TEST(InjuryCase, ItsStateFollowsTheReportTheFormsAndThePayments) {
  // The cases built here are already reported, so their states differ through the months and the
  // end of treatment alone.
  const auto reported = [](std::vector<MedicalMonth> months, bool ended = false) {
    InjuryCase injury;
    injury.reported = Date{2026, 12, 20};
    injury.months = std::move(months);
    injury.treatmentEnded = ended;
    return injury;
  };
  // The form state and the filing date are set together, as a filed month carries both. The paid
  // month is then built on the filed one by adding the decided amount and the hand-over date.
  MedicalMonth filed = Month("整形外科", 2026, 12, Cost{720, false}, FormState::Filed);
  filed.filed = Date{2027, 1, 5};
  MedicalMonth paid = filed;
  paid.decided = 2880;
  paid.handedOver = Date{2027, 3, 10};
  // This case is reported and has no months, which would otherwise mean AwaitingCost. Declining
  // takes precedence and makes it NotEligible.
  InjuryCase declined = reported({});
  declined.declined = true;
  const struct {
    const char* name;
    InjuryCase injury;
    CaseState state;
  } cases[] = {
      {"nothing written", InjuryCase{}, CaseState::NotReported},
      {"reported, no month yet", reported({}), CaseState::AwaitingCost},
      {"a form asked for", reported({Month("整形外科", 2026, 12, std::nullopt, FormState::Requested)}),
       CaseState::AwaitingCost},
      {"under the threshold so far", reported({Month("整形外科", 2026, 12, Cost{300, false})}),
       CaseState::AwaitingCost},
      {"ended under the threshold", reported({Month("整形外科", 2026, 12, Cost{300, false})}, true),
       CaseState::NotEligible},
      {"over it, to file", reported({Month("整形外科", 2026, 12, Cost{720, false})}),
       CaseState::AwaitingFiling},
      {"filed", reported({filed}), CaseState::AwaitingPayment},
      {"paid while the treatment goes on", reported({paid}), CaseState::AwaitingPayment},
      {"paid and ended", reported({paid}, true), CaseState::Done},
      {"declined", declined, CaseState::NotEligible},
  };
  // Two pairs of rows differ in the end of treatment alone. 300 points wait for more cost while
  // treatment goes on and become NotEligible once it ends; a paid case likewise stays at
  // AwaitingPayment until then, since further months may follow.
  for (const auto& c : cases) EXPECT_EQ(StateOf(c.injury), c.state) << c.name;
}

// A case prefilled from a visit must pass CaseProblems at once, before the diagnosis, place or
// account is filled in.
TEST(InjuryCase, IsPrefilledFromTheVisit) {
  const InjuryCase injury =
      CaseFromVisit(records::vkSurgical, {2026, 12, 18}, SurgicalLine("授業中３限", "医療受診（担任）"));
  EXPECT_EQ(injury.visit.arrival, "10:27");
  EXPECT_EQ(injury.visit.studentClass, "2-1");
  EXPECT_EQ(injury.visit.number, "07");
  EXPECT_EQ(injury.visit.name, Sjis("加藤　遥"));
  // The visit line holds no date, so the day of the injury is taken from the date of the log,
  // passed in as the second argument.
  EXPECT_EQ(injury.occurredOn, (Date{2026, 12, 18}));
  EXPECT_EQ(injury.occurredWhen, Sjis("授業中３限"));
  EXPECT_EQ(injury.situation, Situation::Subject);
  EXPECT_EQ(injury.bodyPart, Sjis("右足首"));
  EXPECT_TRUE(CaseProblems(injury).empty());
}

// Three separate faults are planted: an injury dated the day after the visit, a month of treatment
// before the injury, and a cost of zero. The count of three shows that checking goes on after the
// first problem.
TEST(InjuryCase, BadInputIsNamed) {
  InjuryCase injury =
      CaseFromVisit(records::vkSurgical, {2026, 12, 18}, SurgicalLine("昼休み", "医療受診（担任）"));
  injury.occurredOn = {2026, 12, 19};
  injury.months = {Month("整形外科", 2026, 11, Cost{0, false})};
  EXPECT_EQ(CaseProblems(injury).size(), 3u);
}

// The shared sample of a complete case. Later tests depend on its details: the visit date gives
// the file name, the visit line is matched against logs, and the place, diagnosis and situation
// are looked for in the report text. Change a value here only together with those tests.
InjuryCase FullCase() {
  InjuryCase injury =
      CaseFromVisit(records::vkSurgical, {2026, 12, 18}, SurgicalLine("部活中", "医療受診（顧問）"));
  injury.situationDetail = Sjis("サッカー部");
  injury.place = Sjis("運動場");
  injury.diagnosis = Sjis("捻挫");
  // Two lines, a backslash, and the trail bytes 0x5C of ソ and 表.
  injury.account = Sjis("ボールを追って転倒し、\r\n右足首をひねった。ソ表 \\ 終わり");
  // The case is reported, and its first month is filed with 2880 yen decided, which is four tenths
  // of 7200 yen. The second month has a cost in yen and a received form but no filing date, so
  // both units and both stages go through the file.
  injury.reported = Date{2026, 12, 20};
  injury.months = {Month("市立病院", 2026, 12, Cost{720, false}, FormState::Filed),
                   Month("駅前薬局", 2026, 12, Cost{1200, true})};
  injury.months[0].filed = Date{2027, 1, 5};
  injury.months[0].decided = 2880;
  return injury;
}

// Writing and reading must be exact inverses, since a save compares the fields read from different
// versions of a file. Comparing whole cases also catches a field that is added to the case but
// left out of the file.
TEST(CaseFile, ReadsBackWhatItWrote) {
  const InjuryCase injury = FullCase();
  const Bytes bytes = CaseFileBytes(injury);
  // The first line feed must directly follow a carriage return, so the heading line ends in CRLF.
  EXPECT_EQ(bytes.find('\n'), bytes.find("\r\n") + 1);
  // The line break inside the account is stored as a backslash and the letter n, two bytes, and
  // the second line of the account starts right after them. A raw break would cut the field in
  // two, as the format has one field per line.
  EXPECT_EQ(bytes.find(Sjis("右足首をひねった")), bytes.find("\\n") + 2) << "one line per field";
  const CaseReading reading = ReadCaseFile("x.txt", bytes);
  ASSERT_TRUE(reading.injury) << reading.problem;
  EXPECT_EQ(*reading.injury, injury);
  // A case opened by hand, with no visit.
  InjuryCase byHand;
  // A case without a visit has an empty visit line and few filled fields, so this also covers
  // fields that are left empty or out of the file.
  byHand.occurredOn = {2026, 11, 2};
  byHand.visit.name = Sjis("飯田　栞");
  EXPECT_EQ(*ReadCaseFile("y.txt", CaseFileBytes(byHand)).injury, byHand);
}

// Reading is strict: a single bad line rejects the whole file instead of being skipped. Skipping
// it would lose that field for good at the next save.
TEST(CaseFile, AFileThatCannotBeReadIsNamedWithWhy) {
  // The later rows put this valid heading before their one bad line, so that line alone can be the
  // reason for the refusal.
  const Bytes heading = Sjis("災害共済給付の記録 1") + "\r\n";
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", ""},
      {"another heading", Sjis("来室記録") + "\r\n"},
      {"a UTF-8 mark", Bytes(records::kUtf8Mark) + heading},
      {"a line without =", heading + Sjis("場所") + "\r\n"},
      {"a bad escape", heading + Sjis("場所=a\\x") + "\r\n"},
      {"an unknown field", heading + Sjis("天気=晴れ") + "\r\n"},
      {"a bad date", heading + Sjis("報告日=2026/02/30") + "\r\n"},
      {"a cost that is no number", heading + Sjis("医療1.点数=七百") + "\r\n"},
      {"a bad month", heading + Sjis("医療1.診療月=2026/13") + "\r\n"},
      {"an unknown form state", heading + Sjis("医療1.様式=なくした") + "\r\n"},
      {"an unknown situation", heading + Sjis("場合=遠足") + "\r\n"},
  };
  // The problem text must contain the file name passed in, because the ledger lists several files
  // and the user has to know which one is meant.
  for (const auto& c : cases) {
    const CaseReading reading = ReadCaseFile("c.txt", c.bytes);
    EXPECT_FALSE(reading.injury) << c.name;
    EXPECT_NE(reading.problem.find("c.txt"), Bytes::npos) << c.name;
  }
}

// The merge is three-way. A field that differs from the base on one side takes that side's value,
// and a field changed differently on both sides goes to the callback. Removal counts as a change:
// d is missing from theirs and untouched in mine, so it goes.
TEST(CaseFile, MergesFieldByField) {
  const CaseFields base{{"a", "1"}, {"b", "1"}, {"c", "1"}, {"d", "1"}};
  const CaseFields mine{{"a", "2"}, {"b", "1"}, {"c", "2"}, {"d", "1"}, {"m", "new"}};
  const CaseFields theirs{{"a", "1"}, {"b", "3"}, {"c", "3"}, {"t", "new"}};
  std::vector<Bytes> asked;
  // The answer true keeps mine and false takes theirs. Recording the question as well as the
  // result shows that c alone was asked about, although a and b also differ between the two sides.
  const CaseFields merged = MergeFields(base, mine, theirs, [&asked](const FieldConflict& conflict) {
    asked.push_back(conflict.key + ":" + conflict.mine + "/" + conflict.theirs);
    return false;
  });
  // a changed here, b there, c on both (theirs chosen), d removed there, m
  // and t each added on one side.
  const CaseFields expected{{"a", "2"}, {"b", "3"}, {"c", "3"}, {"m", "new"}, {"t", "new"}};
  EXPECT_EQ(merged, expected);
  EXPECT_EQ(asked, std::vector<Bytes>{"c:2/3"});
  // The same change on both sides asks nothing.
  EXPECT_EQ(MergeFields(base, mine, mine, [](const FieldConflict&) -> bool { throw 0; }), mine);
}

// Gives each test its own temporary folder, in which CreateCase makes the cases folder when it
// first writes there.
class CaseFolder : public ::testing::Test {
 protected:
  std::string Cases() const { return testsupport::NativeOf(folder.path() / "cases"); }
  testsupport::TempFolder folder;
  // Saves in these tests share this one moment. Two saves of the same file must still leave two
  // backups, so the names of the kept versions cannot rest on the time alone.
  const records::Moment now{{2027, 1, 2}, 9, 0, 0};
};

// Both windows start from the same base bytes. SaveCase compares the base with what is on disk
// now: if they are equal it writes directly, and if not it merges the fields first.
TEST_F(CaseFolder, TwoPCsChangingOneCaseKeepEachOthersFields) {
  const auto [path, base] = CreateCase(Cases(), FullCase());
  // Another PC records the clinic's form; this window meanwhile the place.
  InjuryCase other = *ReadCaseFile(path, base).injury;
  other.months[1].form = FormState::Filed;
  // The callback throws, so any question to the user fails the test. It needs its written return
  // type because a body that only throws would be deduced as returning void.
  const CaseSave first = SaveCase(path, base, other, now, [](const FieldConflict&) -> bool { throw 0; });
  EXPECT_FALSE(first.merged);
  InjuryCase mine = *ReadCaseFile(path, base).injury;
  mine.place = Sjis("体育館");
  // The base passed here is the version from before the other save. That old base is what lets the
  // merge see that the form was changed elsewhere and the place here; passing the current file
  // instead would make the other change look undone by this window.
  const CaseSave second = SaveCase(path, base, mine, now, [](const FieldConflict&) -> bool { throw 0; });
  EXPECT_TRUE(second.merged);
  const InjuryCase saved = *ReadCaseFile(path, records::ReadWholeFile(path)).injury;
  EXPECT_EQ(saved.place, Sjis("体育館"));
  EXPECT_EQ(saved.months[1].form, FormState::Filed);
  // The returned bytes are the merged content now on disk, so a window that stays open can use
  // them as the base of its next save.
  EXPECT_EQ(second.bytes, records::ReadWholeFile(path));
  // Each replaced version is kept.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "cases" / "backup"),
                          std::filesystem::directory_iterator()),
            2);
}

// Both sides change the diagnosis from 捻挫, one to 骨折 and one to 打撲, so neither value can be chosen
// without asking.
TEST_F(CaseFolder, AFieldChangedOnBothSidesIsAskedAbout) {
  const auto [path, base] = CreateCase(Cases(), FullCase());
  InjuryCase other = *ReadCaseFile(path, base).injury;
  other.diagnosis = Sjis("骨折");
  // No callback is needed here, as the file still equals the base and no conflict can arise.
  SaveCase(path, base, other, now, nullptr);
  InjuryCase mine = *ReadCaseFile(path, base).injury;
  mine.diagnosis = Sjis("打撲");
  int asked = 0;
  SaveCase(path, base, mine, now, [&asked](const FieldConflict& conflict) {
    ++asked;
    EXPECT_EQ(conflict.mine, Sjis("打撲"));
    EXPECT_EQ(conflict.theirs, Sjis("骨折"));
    // Answering true keeps this window's value, which the file must hold afterwards.
    return true;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadCaseFile(path, records::ReadWholeFile(path)).injury->diagnosis, Sjis("打撲"));
}

// A file that no longer parses cannot be merged. The save must fail before writing, because
// overwriting would destroy whatever the other side left there.
TEST_F(CaseFolder, AFileDamagedMeanwhileIsLeftAlone) {
  const auto [path, base] = CreateCase(Cases(), FullCase());
  folder.Write("cases/" + std::filesystem::path(path).filename().string(), "garbage");
  EXPECT_THROW(SaveCase(path, base, FullCase(), now, nullptr), records::PlatformError);
  EXPECT_EQ(records::ReadWholeFile(path), "garbage");
}

// The two cases are identical, so their names can differ by the running number alone. Creating a
// case must not replace an existing one of the same date.
TEST_F(CaseFolder, NewCasesOfOneDateTakeTheNextFreeNumber) {
  const auto first = CreateCase(Cases(), FullCase());
  const auto second = CreateCase(Cases(), FullCase());
  EXPECT_EQ(std::filesystem::path(first.first).filename(), "2026-12-18-01.txt");
  EXPECT_EQ(std::filesystem::path(second.first).filename(), "2026-12-18-02.txt");
}

// A folder that does not exist yet reads as an empty ledger and not as an error. One bad case file
// is listed with its path and does not keep the others from being read.
TEST_F(CaseFolder, TheLedgerReadsEveryCaseAndNamesTheFilesItCannotRead) {
  const Bytes root = records::FromNativePath(testsupport::NativeOf(folder.path()));
  const Bytes cases = records::JoinPath(root, CaseFolderName());
  EXPECT_TRUE(ReadLedger(root).cases.empty());  // no folder yet
  CreateCase(cases, FullCase());
  InjuryCase later = FullCase();
  later.visit.date = {2027, 1, 8};
  CreateCase(cases, later);
  // The folder helper takes UTF-8 names while CaseFolderName gives CP932 bytes, so the name is
  // converted before files are placed there.
  const std::string sub = records::DecodeCp932(CaseFolderName());
  folder.Write(sub + "/2026-11-01-01.txt", "not a case");
  folder.Write(sub + "/2026-12-18-01.txt.lock", "pc\r\n1\r\n");  // a save under way
  // Neither the lock file nor this one may show up as a case or among the unreadable files; the
  // counts below check both.
  folder.Write(sub + "/notes.md", "");
  const Ledger ledger = ReadLedger(root);
  ASSERT_EQ(ledger.cases.size(), 2u);
  EXPECT_EQ(ledger.cases[0].injury.visit.date, (Date{2026, 12, 18}));
  EXPECT_EQ(ledger.cases[1].injury.visit.date, (Date{2027, 1, 8}));
  ASSERT_EQ(ledger.unreadable.size(), 1u);
  EXPECT_NE(ledger.unreadable[0].path.find("2026-11-01-01.txt"), Bytes::npos);
  // The later case had only its visit date moved, and its injury is still dated 2026/12/18.
  // Finding it in January shows that a period goes by the date of the visit.
  EXPECT_EQ(CasesIn(ledger, {{2027, 1, 1}, {2027, 1, 31}}).size(), 1u);
}

// The first case has no report and two months, one without a form and one with a form requested,
// which gives three tasks. The second has 720 points received but not filed, which gives the
// fourth. The declined copy of the first adds nothing.
TEST(Ledger, SaysWhatToDoThisMonthAndWhatIsLate) {
  Ledger ledger;
  InjuryCase unreported = FullCase();
  unreported.reported.reset();
  unreported.months = {Month("市立病院", 2026, 12, std::nullopt, FormState::None),
                       Month("駅前薬局", 2026, 12, std::nullopt, FormState::Requested)};
  InjuryCase toFile = FullCase();
  // February 2025 lapses on 2027/02/28, and the 2027/01/20 used below lies within the three months
  // before that. The first case's months are from December 2026, so its warning concerns the
  // missing report.
  toFile.months = {Month("市立病院", 2025, 2, Cost{720, false})};
  InjuryCase declined = unreported;
  declined.declined = true;
  ledger.cases = {{"a", "", unreported}, {"b", "", toFile}, {"c", "", declined}};
  std::vector<LedgerTask::Kind> kinds;
  for (const LedgerTask& task : TasksOf(ledger)) kinds.push_back(task.kind);
  using K = LedgerTask::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::WriteReport, K::AskForForm, K::CollectForm, K::FileClaim}));
  const std::vector<Bytes> warnings = LedgerWarnings(ledger, {2027, 1, 20});
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find(Sjis("災害報告書")), Bytes::npos);
  EXPECT_NE(warnings[1].find("2027/02/28"), Bytes::npos);
}

// Of the three visits, the first already has its case and the second was treated with a compress,
// so the third alone is offered.
TEST(Ledger, OffersEveryReferralThatHasNoCase) {
  DayLogVisits log;
  log.date = {2026, 12, 18};
  log.kind = records::vkSurgical;
  log.visits.emplace_back(records::vkSurgical, SurgicalLine("部活中", "医療受診（顧問）"));
  log.visits.emplace_back(records::vkSurgical, SurgicalLine("部活中", "湿布"));
  Bytes other = SurgicalLine("昼休み", "医療受診（担任）");
  // The arrival time is five ASCII bytes at the start of the line. Changing it makes a second
  // visit by the same student on the same day, which the existing case must not cover.
  other.replace(0, 5, "12:40");
  log.visits.emplace_back(records::vkSurgical, other);
  Ledger ledger;
  ledger.cases = {{"a", "", FullCase()}};  // the 10:27 visit's case
  const auto referrals = ReferralsWithoutCase({log}, ledger);
  ASSERT_EQ(referrals.size(), 1u);
  EXPECT_EQ(referrals[0].line, other);
}

TEST(Ledger, TheReportTextFollowsTheSchemesOrder) {
  const Bytes text = ReportText(FullCase());
  const std::size_t when = text.find(Sjis("災害発生の日時：2026/12/18 部活中"));
  const std::size_t situation = text.find(Sjis("場合：課外指導（サッカー部）"));
  const std::size_t place = text.find(Sjis("場所：運動場"));
  const std::size_t diagnosis = text.find(Sjis("傷病名：捻挫"));
  // A failed search gives npos, the largest value of its type, which would pass as coming last.
  // The positions are therefore checked before their order is compared.
  ASSERT_NE(when, Bytes::npos);
  ASSERT_NE(situation, Bytes::npos);
  ASSERT_NE(place, Bytes::npos);
  ASSERT_NE(diagnosis, Bytes::npos);
  EXPECT_LT(when, situation);
  EXPECT_LT(situation, place);
  EXPECT_LT(place, diagnosis);
}

}  // namespace

namespace {

// Two cases fall in the school year and one after it. Each table is checked against these two, so
// the total rows must say 2 wherever they appear.
TEST(LedgerReport, ListsThePeriodsCasesAndCountsThemInTheSchemesTerms) {
  using namespace reports;
  InjuryCase first = FullCase();  // 2-1 07, a girl, 課外指導 at the 運動場
  InjuryCase second = FullCase();
  second.visit.studentClass = "1-3";
  // The sex is given in the visit line alone, so the table by grade and sex has to read it from
  // there. The class 1-3 puts this boy in grade 1, beside the girl in grade 2.
  second.visit.line =
      Sjis("09:10,09:40,1-3,12,阿部　蒼,男,36.5,打撲,頭,,,衝突,昼休み,医療受診（担任）,３０分");
  second.situation = Situation::Break;
  // An empty place must still be counted, under its own row, or the rows would not add up to the
  // total.
  second.place.clear();
  InjuryCase outside = FullCase();
  // Only the visit date changes; the injury keeps its day in December. The case still has to drop
  // out of the period.
  outside.visit.date = {2027, 4, 8};  // the next school year
  Ledger ledger;
  ledger.cases = {{"a", "", first}, {"b", "", second}, {"c", "", outside}};
  ledger.unreadable = {{"d.txt", "garbage"}};
  ReportOptions options;
  options.hideNames = true;
  const Report report = LedgerReport(ledger, {{2026, 4, 1}, {2027, 3, 31}}, options);
  const Table* cases = report.Find(TableId::InjuryCases);
  ASSERT_NE(cases, nullptr);
  ASSERT_EQ(cases->rows.size(), 2u);
  EXPECT_EQ(cases->rows[0][4], StudentLabel("2-1", "07"));
  EXPECT_EQ(report.heading.namesHidden, true);
  // Hiding names has to hold for the whole report, so the search covers the cells of all tables
  // and not just the list of cases.
  for (const Table& table : report.tables) {
    for (const records::Lines& row : table.rows) {
      for (const Bytes& cell : row)
        EXPECT_EQ(cell.find(Sjis("加藤")), Bytes::npos) << "a name under 氏名を出さない";
    }
  }
  const Table* situations = report.Find(TableId::InjurySituations);
  ASSERT_NE(situations, nullptr);
  // In the scheme's order, not by count.
  EXPECT_EQ(situations->rows, (std::vector<records::Lines>{
                                  {Sjis("課外指導"), "1"}, {Sjis("休憩時間"), "1"}, {Sjis("合計"), "2"}}));
  const Table* places = report.Find(TableId::InjuryPlaces);
  ASSERT_NE(places, nullptr);
  EXPECT_EQ(places->rows.size(), 3u);  // 運動場, （未記入）, 合計
  const Table* grades = report.Find(TableId::InjuryGradesBySex);
  ASSERT_NE(grades, nullptr);
  // The columns after the grade begin with boys and girls, and the last is the row's total.
  EXPECT_EQ(grades->rows,
            (std::vector<records::Lines>{
                {"1", "1", "0", "0", "1"}, {"2", "0", "1", "0", "1"}, {Sjis("合計"), "1", "1", "0", "2"}}));
  EXPECT_NE(report.Find(TableId::InjuryUnreadableFiles), nullptr);
}

}  // namespace

namespace {

// The injury tables appear in the general statistics only for a period that has cases. The titles
// are compared before and after a case is created, so the tables the logs give by themselves need
// not be listed here.
TEST(LedgerReport, TheStatisticsOfAPeriodWithCasesCountItsInjuries) {
  using namespace reports;
  testsupport::TempFolder folder;
  const Bytes root = records::FromNativePath(testsupport::NativeOf(folder.path()));
  folder.Write("2026-12-18G.CSV", records::QuoteLine(SurgicalLine("部活中", "医療受診（顧問）")) + "\r\n");
  const Period december{{2026, 12, 1}, {2026, 12, 31}};
  // The report is read from the folder again on each call, so a case created between two calls
  // shows up in the second.
  const auto titles = [&](const Period& period) {
    std::vector<Bytes> shown;
    for (const Table& table : ReadReport(root, period, records::JapaneseDesktopSettings(), {}, {}).tables) {
      shown.push_back(table.title);
    }
    return shown;
  };
  const std::vector<Bytes> without = titles(december);
  CreateCase(records::JoinPath(root, CaseFolderName()), FullCase());
  EXPECT_EQ(titles({{2026, 11, 1}, {2026, 11, 30}}).size(), without.size()) << "a month without cases";
  std::vector<Bytes> with = titles(december);
  ASSERT_EQ(with.size(), without.size() + 5);
  EXPECT_EQ(with.back(), without.back()) << "読み取れない行 stays last";
  // The last table is the one that stays last, and the five new ones stand right before it. With
  // ten tables before there would be fifteen now, and index 15 - 6 = 9 is the first of the new
  // ones.
  EXPECT_EQ(with[with.size() - 6], Sjis("場合"));
}

}  // namespace

namespace {

// A visit counts as still logged when a log of the same date and kind holds exactly the same line.
// One corrected field is enough to break the link, and so is the same line in the other kind of
// log.
TEST(Ledger, KnowsWhenTheVisitOfACaseIsNoLongerLogged) {
  using namespace reports;
  const InjuryCase injury = FullCase();  // 2026/12/18, 外科, the 部活中 line
  DayLogVisits log;
  log.date = {2026, 12, 18};
  log.kind = records::vkSurgical;
  log.visits.emplace_back(records::vkSurgical, injury.visit.line);
  EXPECT_TRUE(VisitStillLogged({log}, injury.visit));
  DayLogVisits changed = log;
  changed.visits.clear();
  changed.visits.emplace_back(records::vkSurgical, SurgicalLine("部活中", "湿布"));  // corrected since
  EXPECT_FALSE(VisitStillLogged({changed}, injury.visit));
  EXPECT_FALSE(VisitStillLogged({}, injury.visit));  // the log is gone
  DayLogVisits internal = log;
  internal.kind = records::vkInternal;  // the same bytes in the other kind's log
  EXPECT_FALSE(VisitStillLogged({internal}, injury.visit));
  // A case opened by hand came from no visit, so there is nothing to miss and it must not be
  // reported as lost, even with no logs at all.
  InjuryCase byHand;
  EXPECT_TRUE(VisitStillLogged({}, byHand.visit));
}

#ifndef _WIN32
TEST_F(CaseFolder, TheFolderAndItsCasesAreTheUsersAlone) {
  // With this mask, files made with the usual modes would be readable by others: 0644 for files
  // and 0755 for folders. The owner-only modes below can therefore come only from the code under
  // test. The mask belongs to the whole process, so it is put back before the checks.
  const mode_t before = umask(022);
  const auto [path, bytes] = CreateCase(Cases(), FullCase());
  SaveCase(path, bytes, FullCase(), now, nullptr);  // replaced: keeps its mode
  InjuryCase changed = FullCase();
  changed.place = Sjis("廊下");
  // The base is read afresh because the save before has replaced the file. This save has a real
  // change, so a new version takes the old one's place.
  SaveCase(path, records::ReadWholeFile(path), changed, now, nullptr);
  umask(before);
  const auto modeOf = [](const std::filesystem::path& p) {
    // Masking with perms::all leaves the nine permission bits and drops the set-id and sticky
    // bits, which a folder may inherit from its parent on some systems.
    return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
  };
  using std::filesystem::perms;
  EXPECT_EQ(modeOf(folder.path() / "cases"), perms::owner_all);
  EXPECT_EQ(modeOf(path), perms::owner_read | perms::owner_write);
  // The kept versions hold the same personal details as the case itself, so they need the same
  // protection.
  for (const auto& kept : std::filesystem::directory_iterator(folder.path() / "cases" / "backup")) {
    EXPECT_EQ(modeOf(kept.path()), perms::owner_read | perms::owner_write) << kept.path();
  }
}
#endif

}  // namespace
