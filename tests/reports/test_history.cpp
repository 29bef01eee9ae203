#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <map>
#include <optional>

#include "records/carenotes.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/recovery.h"
#include "records/visit.h"
#include "reports/entry/history.h"
#include "reports/entry/visitindex.h"
#include "reports/stats/report.h"
#include "tests/support/historyfolder.h"
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Date;
using records::Lines;
using records::Sjis;
using records::vkInternal;
using records::vkSurgical;
using namespace testsupport;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
// A fixed moment keeps the results independent of the clock. It does not bound the logs: those of
// 20 April, later than this, are read as well.
const records::Moment kNow{{2026, 4, 15}, 10, 0, 0};

Bytes FolderOf(const TempFolder& folder) { return records::FromNativePath(folder.path().string()); }

std::string Shown(const Lines& cells) {
  std::string text;
  for (const Bytes& cell : cells) text += "[" + records::DecodeCp932(cell) + "]";
  return text;
}

class HistoryFolder : public testing::Test {
 protected:
  void SetUp() override { WriteHistoryFolder(folder); }
  std::vector<DayLogFile> Logs() const { return FindDayLogs(FolderOf(folder), kSettings, kNow); }
  std::vector<std::string> ShownHistory(const StudentKey& key) const {
    std::vector<std::string> rows;
    for (const HistoryVisit& visit : ReadHistory(Logs(), key))
      rows.push_back(Shown(HistoryCells(visit, kSettings)));
    return rows;
  }
  TempFolder folder;
};

// Within one date the internal log comes first, although by name 2026-04-10G.CSV would sort before
// 2026-04-10H.CSV.
TEST_F(HistoryFolder, FindsTheLogsThatEntryWindowsWouldOpenByDateThenKind) {
  std::vector<std::string> found;
  for (const DayLogFile& log : Logs()) {
    EXPECT_EQ(log.path, records::JoinPath(FolderOf(folder), log.entry.name));
    found.push_back(log.entry.name + (log.kind == vkInternal ? " internal" : " surgical"));
  }
  // Not 2026-4-9H.CSV, 2026-04-09h.csv, the .bak, memo.txt or the rosters.
  EXPECT_EQ(found, (std::vector<std::string>{"2026-03-02H.CSV internal", "2026-03-30H.CSV internal",
                                             "2026-03-31G.CSV surgical", "2026-04-08H.CSV internal",
                                             "2026-04-10H.CSV internal", "2026-04-10G.CSV surgical",
                                             "2026-04-13H.CSV internal", "2026-04-14G.CSV surgical"}));
}

// The unsaved visits of an entry window, kept in the folder "recovery", are
// no day log to any reader: not to the search for logs, a day's reading or
// the visit index.
TEST_F(HistoryFolder, AnEntryWindowsRecoveryFileIsReadByNoReaderOfTheLogs) {
  const Bytes root = FolderOf(folder);
  const std::vector<DayLogFile> before = Logs();
  const auto day = ReadDay(root, {2026, 4, 10}, kSettings);
  VisitIndex index;
  index.Refresh(root, kSettings, kNow);
  const auto visits = index.VisitsOf({Sjis("2-1"), Bytes("12"), Sjis("山田　花子")});

  records::RecoveryFile recovery(root, vkInternal, {2026, 4, 10});
  const Bytes unsaved = InternalLine("10:00:00", "", Sjis("2-1"), records::NormaliseStudent(YamadaLine2()),
                                     "頭痛", "", "休養", "37.0");
  recovery.Write("", {unsaved, unsaved});
  ASSERT_TRUE(fs::exists(records::DecodeCp932(recovery.path())));
  // A name of the working folder too, as a left-over might be.
  folder.Write("2026-04-10H.CSV.recovery", records::QuoteLine(unsaved) + "\r\n");

  EXPECT_EQ(Logs(), before);
  const auto dayAfter = ReadDay(root, {2026, 4, 10}, kSettings);
  ASSERT_EQ(dayAfter.size(), day.size());
  for (std::size_t i = 0; i < day.size(); ++i) EXPECT_EQ(dayAfter[i].visits.size(), day[i].visits.size());
  VisitIndex after;
  after.Refresh(root, kSettings, kNow);
  EXPECT_EQ(after.LogCount(), index.LogCount());
  EXPECT_EQ(after.VisitsOf({Sjis("2-1"), Bytes("12"), Sjis("山田　花子")}), visits);
}

// The children's care notes sit beside the logs in the working folder, in
// lines that name a class, a number and a name as visits do: no reader of
// the logs takes them for visits.
TEST_F(HistoryFolder, TheCareNotesAreReadByNoReaderOfTheLogs) {
  const Bytes root = FolderOf(folder);
  const std::vector<DayLogFile> before = Logs();
  const auto period = ReadPeriod(root, {{2026, 3, 1}, {2026, 4, 30}}, kSettings);
  VisitIndex index;
  index.Refresh(root, kSettings, kNow);
  const auto visits = index.VisitsOf({Sjis("2-1"), Bytes("12"), Sjis("山田　花子")});
  const auto students = index.Students();

  records::CareNotes notes;
  notes.notes.push_back(
      {Sjis("2-1"), "12", Sjis("山田　花子"), "", Sjis("10:00,,2-1,12,山田　花子,女,頭痛")});
  notes.notes.push_back({Sjis("9-9"), "01", Sjis("来室　無し"), "", Sjis("喘息")});
  records::WriteCareNotes(root, notes, kNow);
  records::WriteCareNotes(root, {}, kNow);  // and a kept version in backup/
  records::WriteCareNotes(root, notes, kNow);
  ASSERT_TRUE(fs::exists(folder.path() / testsupport::PathOfUtf8("要配慮.CSV")));

  EXPECT_EQ(Logs(), before);
  const auto periodAfter = ReadPeriod(root, {{2026, 3, 1}, {2026, 4, 30}}, kSettings);
  ASSERT_EQ(periodAfter.size(), period.size());
  for (std::size_t i = 0; i < period.size(); ++i) {
    EXPECT_EQ(periodAfter[i].path, period[i].path);
    EXPECT_EQ(periodAfter[i].visits.size(), period[i].visits.size());
  }
  VisitIndex after;
  after.Refresh(root, kSettings, kNow);
  EXPECT_EQ(after.LogCount(), index.LogCount());
  EXPECT_EQ(after.VisitsOf({Sjis("2-1"), Bytes("12"), Sjis("山田　花子")}), visits);
  EXPECT_EQ(after.Students(), students);
}

// A name counts as a log if a date written in the settings' form stands before one kind letter and
// .CSV. A real date in another form is refused, since an entry window would not open that file.
TEST(FindDayLogs, NamesReadBackUnderTheSettings) {
  struct Case {
    const char* name;
    bool isLog;
  };
  const Case cases[] = {
      {"2026-02-28H.CSV", true},  {"2026-02-29H.CSV", false},  // not a leap year
      {"2026-13-01G.CSV", false}, {"26-04-01H.CSV", false},    // the settings write four digits
      {"2026-04-01.CSV", false},  {"2026-04-01HG.CSV", false},
      {"H.CSV", false},           {".2026-04-01H.CSV.Xa9k2L", false},  // a save's temporary file
      {"hokenshitsu.ini", false},                                      // the school's settings
  };
  for (const Case& c : cases) {
    TempFolder folder;
    folder.Write(c.name, "");
    EXPECT_EQ(FindDayLogs(FolderOf(folder), kSettings, kNow).size(), c.isLog ? 1u : 0u) << c.name;
  }
  // Under day/month/year with "." the stems have no "-" at all.
  records::RegionalSettings dotted = kSettings;
  // Of the two files just the first reads back under these settings, as day 9 of month 4; 4
  // September would mean that the parts were swapped.
  dotted.shortDateForm = "dd/MM/yyyy";
  dotted.dateSeparator = '.';
  TempFolder folder;
  folder.Write("09.04.2010H.CSV", "");
  folder.Write("2010-04-09H.CSV", "");
  const auto logs = FindDayLogs(FolderOf(folder), dotted, kNow);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].date, (Date{2010, 4, 9}));
  // With "-" as the separator the stem is the short date itself.
  records::RegionalSettings dashed = kSettings;
  dashed.dateSeparator = '-';
  const auto dashedLogs = FindDayLogs(FolderOf(folder), dashed, kNow);
  ASSERT_EQ(dashedLogs.size(), 1u);
  EXPECT_EQ(dashedLogs[0].entry.name, "2010-04-09H.CSV");
}

TEST(FindDayLogs, AFolderThatCannotBeReadIsAnErrorWithItsPath) {
  TempFolder folder;
  const Bytes missing = FolderOf(folder) + "/nothing";
  try {
    FindDayLogs(missing, kSettings, kNow);
    // Reached if no error is thrown. Without it the catch block would be skipped and the test
    // would pass.
    ADD_FAILURE() << "listed a missing folder";
  } catch (const records::PlatformError& error) {
    EXPECT_EQ(error.text(), records::FileOpenError(missing).text());
  }
}

TEST_F(HistoryFolder, EachClassOfAStudentHasItsOwnHistoryNewestFirst) {
  // The cells are date, kind, arrival, departure, complaint, cause or site, treatment and
  // temperature. Several sites of an injury share one cell, joined with ・.
  EXPECT_EQ(ShownHistory(KeyOfStudent("1-1", Yamada1())),
            (std::vector<std::string>{
                "[2026/03/31(火)][外科][13:05][13:20][すり傷][右ひざ・左ひざ][消毒][36.5]",
                "[2026/03/30(月)][内科][10:15][10:40][腹痛][朝食抜き][保健指導][36.4]",
                "[2026/03/02(月)][内科][08:40][9:10][頭痛][睡眠不足][休養][36.9]",
            }));
  // The line with one comma too many is hers too, shown whole; the stray
  // files are not read.
  EXPECT_EQ(
      ShownHistory(KeyOfStudent("2-1", Yamada2())),
      (std::vector<std::string>{
          "[2026/04/10(金)][内科][11:00][11:30][腹痛][][授業に参加][36.6]",
          "[2026/04/08(水)][内科][10:00][10:20][10:00, 10:20,2-1,12,山田　花子,女,かぜ,気味,,,,今朝,眠れた,"
          "疲れない,心配がない,食欲がある,会話がある,楽しい,休養,36.8][][][]",
          "[2026/04/08(水)][内科][09:00][][頭痛][冷　　え][休養][37.6]",
      }));
  // Newest first holds within a day too: the surgical visit of 12:30 stands above the internal one
  // of 08:50, though FindDayLogs gives the internal log first.
  EXPECT_EQ(ShownHistory(KeyOfStudent("1-1", Takahashi())),
            (std::vector<std::string>{
                "[2026/04/10(金)][外科][12:30][12:45][打撲][右手][患部冷却][36.7]",
                "[2026/04/10(金)][内科][08:50][9:30][発熱][疲　　れ][休養][38.1]",
            }));
  // Cut in the middle of its name, the student value names no one: the
  // class and the number find her.
  EXPECT_EQ(ShownHistory(KeyOfStudent("2-2", Hasegawa())).size(), 1u);
  EXPECT_TRUE(ShownHistory(KeyOfStudent("2-1", Yamada1())).empty());
}

TEST_F(HistoryFolder, ReadsTheLinesOfALogAsLoadingItWould) {
  // Every kind of line end, the student's name in another class's line, and
  // a line damaged by a zero byte: shown as no visit can be read, with the
  // lines after it as ever. A log in UTF-16 beside it holds nobody's line.
  const auto line = [](const char* arrival, const char* cls) {
    return records::QuoteLine(InternalLine(arrival, ":", cls, Yamada2(), "頭痛", "", "休養", "36.5"));
  };
  Bytes damaged = line("11:00", "2-1");
  damaged.insert(damaged.find(Sjis("頭痛")) + 2, 1, '\0');
  using namespace std::string_literals;
  folder.Write("2026-04-20H.CSV", line("08:00", "2-1") + "\r" + line("09:00", "3-1") + "\n" +
                                      line("10:00", "2-1") + "\r\n\r\n" + damaged + "\n" +
                                      line("12:00", "2-1") + "\r\n");
  folder.Write("2026-04-20G.CSV",
               "\xFF\xFE\"\0"
               "1\0"
               "2\0\"\0\r\0\n\0"s);
  std::vector<std::string> arrivals;
  std::vector<bool> readable;
  for (const HistoryVisit& visit : ReadHistory(Logs(), KeyOfStudent("2-1", Yamada2()))) {
    if (visit.date != Date{2026, 4, 20}) continue;
    arrivals.emplace_back(visit.visit.Value(records::Field::Arrival));
    readable.push_back(visit.visit.Readable());
  }
  EXPECT_EQ(arrivals, (std::vector<std::string>{"12:00", "11:00", "10:00", "08:00"}));
  EXPECT_EQ(readable, (std::vector<bool>{true, false, true, true}));

  VisitIndex index;
  index.Refresh(FolderOf(folder), kSettings, kNow);
  EXPECT_EQ(index.VisitsOf(KeyOfStudent("2-1", Yamada2())).at({Date{2026, 4, 20}, vkInternal}), 4);
}

#ifndef _WIN32
// A named pipe named like a log is refused with its name, at once: neither
// the index nor the history waits on it.
TEST_F(HistoryFolder, ANamedPipeNamedLikeALogIsAnErrorAtOnce) {
  const fs::path pipe = folder.path() / "2026-04-21H.CSV";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string wanted = "ファイル " + pipe.string() +
                             " は普通のファイルではありません (名前付きパイプや装置など)。読み込みません";
  alarm(20);
  VisitIndex index;
  EXPECT_EQ(records::DecodeCp932(ErrorTextOf([&] { index.Refresh(FolderOf(folder), kSettings, kNow); })),
            wanted);
  EXPECT_EQ(records::DecodeCp932(ErrorTextOf([&] { ReadHistory(Logs(), KeyOfStudent("2-1", Yamada2())); })),
            wanted);
  alarm(0);
}
#endif

// Its CSV form is tested with the other CSV forms (tests/exports/test_csv.cpp).

TEST_F(HistoryFolder, CountsTheMonthTermAndSchoolYearOfTheDayByKind) {
  const auto yamada1 = ReadHistory(Logs(), KeyOfStudent("1-1", Yamada1()));
  const auto yamada2 = ReadHistory(Logs(), KeyOfStudent("2-1", Yamada2()));
  struct Case {
    const char* name;
    const std::vector<HistoryVisit>* visits;
    Date day;
    PeriodCounts counts;
  };
  // The cases show terms starting in April and September and a school year from April to March:
  // the three visits of April 2026 still count for the year on 31 March 2027.
  const Case cases[] = {
      {"1-1 at the end of March", &yamada1, {2026, 3, 31}, {{2, 1}, {2, 1}, {2, 1}}},
      {"1-1 in February: the term and year", &yamada1, {2026, 2, 10}, {{0, 0}, {2, 1}, {2, 1}}},
      {"1-1 in April: a new school year", &yamada1, {2026, 4, 15}, {{0, 0}, {0, 0}, {0, 0}}},
      {"2-1 in April", &yamada2, {2026, 4, 15}, {{3, 0}, {3, 0}, {3, 0}}},
      {"2-1 in August: still the first term", &yamada2, {2026, 8, 31}, {{0, 0}, {3, 0}, {3, 0}}},
      {"2-1 in September: a new term", &yamada2, {2026, 9, 1}, {{0, 0}, {0, 0}, {3, 0}}},
      {"2-1 in March 2027: same school year", &yamada2, {2027, 3, 31}, {{0, 0}, {0, 0}, {3, 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(CountHistory(*c.visits, c.day), c.counts) << c.name;
}

TEST_F(HistoryFolder, SearchComparesTextAcrossEveryRosterAndTheLogs) {
  VisitIndex index;
  index.Refresh(FolderOf(folder), kSettings, kNow);
  const Lines classes = RosterClasses(FolderOf(folder), {"1-1", "1-2", "2-1", "2-2"});
  std::vector<Roster> rosters;
  for (const Bytes& name : classes) {
    rosters.push_back({name, records::SplitLines(folder.Read("class/" + name + ".CSV"))});
  }
  auto found = [&](const char* typed) {
    std::vector<std::string> names;
    for (const FoundStudent& student : FindStudents(typed, rosters, index.Students())) {
      // For a student found in a roster, the key must equal the one built from the normalised
      // roster line, or the history could not be looked up with it.
      EXPECT_EQ(student.key, student.rosterLine ? KeyOfStudent(student.studentClass,
                                                               records::NormaliseStudent(*student.rosterLine))
                                                : student.key);
      names.push_back(student.studentClass + " " + records::DecodeCp932(student.key.number) + " " +
                      (student.rosterLine ? "roster" : "logs"));
    }
    return names;
  };
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  // A student in both a roster and the logs is listed once, from the roster; 次郎 of 3-9 comes from
  // the logs. An empty or blank search finds no one instead of everyone, and 高 does not find 髙,
  // which is a character of its own.
  const Case cases[] = {
      {"山田", {"1-1 1 roster", "2-1 12 roster"}},
      {"山田花子", {"1-1 1 roster", "2-1 12 roster"}},  // blanks of either width do not count
      {"髙", {"1-1 2 roster"}},                         // typed 髙 is 0xFB 0xFC, the roster's 0xEE 0xE0
      {"﨑太", {"1-2 3 roster"}},
      {"長谷川", {"2-2 17 roster"}},  // her student value holds no name
      {"次郎", {"3-9 5 logs"}},
      {"高", {}},
      {"", {}},
      {"　", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.typed), c.found) << c.typed;
}

// A roster imported from a school's system carries the ふりがな as its
// fourth field: the search finds by it too, in hiragana or katakana.
TEST(FindStudents, FindsByTheReadingOfAnImportedRoster) {
  const std::vector<Roster> rosters = {{"1-1",
                                        {Sjis("01,東海林　翔,男,しょうじ　しょう,S001"),
                                         Sjis("02,佐藤　花,女,サトウ　ハナ"), Sjis("03,林　一,男")}}};
  const struct {
    const char* typed;
    std::vector<std::string> numbers;
  } cases[] = {
      {"しょうじ", {"01"}}, {"ショウジ", {"01"}}, {"さとう　はな", {"02"}},
      {"はな", {"02"}},     {"S001", {}},  // the ID is no reading
      {"男", {}},                          // nor the sex
      {"ぱ", {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> numbers;
    for (const FoundStudent& student : FindStudents(c.typed, rosters, {})) {
      numbers.push_back(records::DecodeCp932(student.key.number));
    }
    EXPECT_EQ(numbers, c.numbers) << c.typed;
  }
}

TEST(NameMatches, ACharacterCutInHalfAtTheEndIsLeftOut) {
  // 0x82 opens a two-byte character; with 0xA0 after it, it would be あ. Alone at the end it is
  // dropped, so 佐藤 matches and 佐藤あ does not.
  EXPECT_TRUE(NameMatches(Sjis("佐藤") + "\x82", "佐藤"));
  EXPECT_FALSE(NameMatches(Sjis("佐藤") + "\x82", "佐藤あ"));
}

TEST(RosterClasses, ClassListOrderThenOtherRosterFiles) {
  TempFolder folder;
  for (const char* name : {"class/2-1.CSV", "class/1-1.CSV", "class/0-9.CSV", "class/notes.txt"}) {
    folder.Write(name, "");
  }
  // 3-3 has no file and is left out, 2-1 is listed twice but given once, and 0-9 has a file but is
  // not in the list, so it goes last. notes.txt is no roster.
  EXPECT_EQ(RosterClasses(FolderOf(folder), {"2-1", "3-3", "1-1", "2-1"}), (Lines{"2-1", "1-1", "0-9"}));
  TempFolder empty;
  // Without a class folder the answer is an empty list, not an error.
  EXPECT_TRUE(RosterClasses(FolderOf(empty), {"1-1"}).empty());
}

TEST_F(HistoryFolder, NoticeCountsSavedVisitsAndTheWindowsListUpToTheDay) {
  VisitIndex index;
  index.Refresh(FolderOf(folder), kSettings, kNow);
  const Lines april10 = {InternalLine("08:50", "9:30", "1-1", Takahashi(), "発熱", "", "休養", "38.1"),
                         InternalLine("11:00", "11:30", "2-1", Yamada2(), "腹痛", "", "授業に参加", "36.6")};
  const Lines unsaved = {SurgicalLine("09:00", ":", "1-2", Yamazaki(), "", "打撲", "", "", "")};
  struct Case {
    const char* name;
    StudentKey student;
    Date day;
    records::TVisitKind kind;
    Lines list;
    Notice notice;
    const char* text;
  };
  const Case cases[] = {
      {"2-1 on 10 April: two saved on the 8th, one in the list, the irregular line counted",
       KeyOfStudent("2-1", Yamada2()),
       {2026, 4, 10},
       vkInternal,
       april10,
       {4, 4, false, true, 4},
       "今月 4回目・今年度 4回目"},
      {"the list replaces the saved log of its date and kind: emptied, it counts nothing",
       KeyOfStudent("2-1", Yamada2()),
       {2026, 4, 10},
       vkInternal,
       {},
       {3, 3, false, true, 3},
       "今月 3回目・今年度 3回目"},
      {"both kinds of one day: the internal log counts in the surgical window",
       KeyOfStudent("1-1", Takahashi()),
       {2026, 4, 10},
       vkSurgical,
       {},
       {2, 2, false, false, 2},
       "今月 2回目・今年度 2回目"},
      {"the 8th is the seventh day back from the 14th",
       KeyOfStudent("2-1", Yamada2()),
       {2026, 4, 14},
       vkInternal,
       {},
       {4, 4, false, true, 4},
       "今月 4回目・今年度 4回目"},
      {"and no longer from the 15th",
       KeyOfStudent("2-1", Yamada2()),
       {2026, 4, 15},
       vkInternal,
       {},
       {4, 4, false, false, 4},
       "今月 4回目・今年度 4回目"},
      {"1-1 in the new school year: March is another month and year",
       KeyOfStudent("1-1", Yamada1()),
       {2026, 4, 10},
       vkInternal,
       {},
       {1, 1, false, false, 4},
       "今月 1回目・今年度 1回目・通算 4回目"},
      {"a visit only after the day: the first",
       KeyOfStudent("1-2", Yamazaki()),
       {2026, 4, 10},
       vkSurgical,
       {},
       {1, 1, true, false, 1},
       "初めての来室"},
      {"a visit entered but not saved",
       KeyOfStudent("1-2", Yamazaki()),
       {2026, 4, 10},
       vkSurgical,
       unsaved,
       {2, 2, false, false, 2},
       "今月 2回目・今年度 2回目"},
      {"the same student value in another class",
       KeyOfStudent("2-1", Yamada1()),
       {2026, 4, 10},
       vkInternal,
       {},
       {1, 1, true, false, 1},
       "初めての来室"},
  };
  for (const Case& c : cases) {
    const Notice notice = ComputeNotice(index, c.student, c.day, c.kind, c.list);
    EXPECT_EQ(notice, c.notice) << c.name;
    EXPECT_EQ(records::DecodeCp932(NoticeText(notice)), c.text) << c.name;
  }
}

// On a disk, and on a file share whose stamps cost a round trip each, where
// the index looks at them only when the folder's own stamp has changed.
class IndexFolder : public HistoryFolder, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    HistoryFolder::SetUp();
    records::TakeFoldersForRemote(GetParam());
  }
  void TearDown() override { records::TakeFoldersForRemote(false); }
};
INSTANTIATE_TEST_SUITE_P(DiskAndShare, IndexFolder, testing::Bool());

TEST_P(IndexFolder, IndexFollowsChangedNewAndRemovedLogs) {
  VisitIndex index;
  const StudentKey yamada = KeyOfStudent("2-1", Yamada2());
  index.Refresh(FolderOf(folder), kSettings, kNow);
  EXPECT_EQ(index.LogCount(), 8u);
  using Visits = std::map<std::pair<Date, records::TVisitKind>, int>;
  EXPECT_EQ(index.VisitsOf(yamada),
            (Visits{{{{2026, 4, 8}, vkInternal}, 2}, {{{2026, 4, 10}, vkInternal}, 1}}));

  // Saved again in place with a third line: a save replaces the file.
  EXPECT_EQ(index.FeverStudents({2026, 4, 8}, vkInternal), std::vector<StudentKey>{yamada});
  const Lines april8 = {InternalLine("09:00", ":", "2-1", Yamada2(), "頭痛", "", "休養", "36.6"),
                        InternalLine("13:00", ":", "2-1", Yamada2(), "頭痛", "", "休養", "37.0")};
  records::ReplaceFile(FolderOf(folder) + "/2026-04-08H.CSV", Stored(april8));
  index.Refresh(FolderOf(folder), kSettings, kNow);
  EXPECT_TRUE(index.FeverStudents({2026, 4, 8}, vkInternal).empty());
  fs::remove(folder.path() / "2026-04-10H.CSV");
  folder.Write("2026-04-15G.CSV",
               Stored({SurgicalLine("08:00", ":", "2-1", Yamada2(), "", "打撲", "", "", "")}));
  index.Refresh(FolderOf(folder), kSettings, kNow);
  EXPECT_EQ(index.VisitsOf(yamada),
            (Visits{{{{2026, 4, 8}, vkInternal}, 2}, {{{2026, 4, 15}, vkSurgical}, 1}}));
  EXPECT_EQ(index.VisitsOf(yamada, std::pair{Date{2026, 4, 8}, vkInternal}),
            (Visits{{{{2026, 4, 15}, vkSurgical}, 1}}));

  // A log that cannot be read stops the refresh and leaves what was known.
  fs::create_directory(folder.path() / "2026-04-16H.CSV");
  fs::remove(folder.path() / "2026-04-15G.CSV");
  EXPECT_THROW(index.Refresh(FolderOf(folder), kSettings, kNow), records::PlatformError);
  EXPECT_EQ(index.VisitsOf(yamada),
            (Visits{{{{2026, 4, 8}, vkInternal}, 2}, {{{2026, 4, 15}, vkSurgical}, 1}}));
}

// The search lists the students seen only in the logs in the order of their
// keys, whatever the order of the logs and their lines; a student known only
// from a log that is gone, or from a refresh that stopped, is none.
TEST(VisitIndexStudents, AreThoseOfTheLogsReadInTheOrderOfTheirKeys) {
  TempFolder folder;
  const auto student = [](const char* number, const char* name) {
    return records::NormaliseStudent(number + Sjis(std::string(",") + name + ",男"));
  };
  const auto internal = [&](const char* cls, const char* number, const char* name) {
    return InternalLine("09:00", ":", cls, student(number, name), "頭痛", "", "休養", "36.5");
  };
  // The classes stand in falling order here, so the expected list cannot come from the order of
  // reading.
  folder.Write("2026-04-08H.CSV", Stored({internal("2-1", "3", "佐藤一郎"), internal("1-2", "10", "鈴木二郎"),
                                          internal("1-1", "7", "田中三郎")}));
  // Number 3 of 2-1 is in both logs and must be listed once.
  folder.Write("2026-04-09G.CSV",
               Stored({SurgicalLine("10:00", ":", "1-2", student("9", "高橋四郎"), "", "打撲", "", "", ""),
                       SurgicalLine("10:30", ":", "2-1", student("3", "佐藤一郎"), "", "打撲", "", "", "")}));
  const auto numbers = [](const VisitIndex& index) {
    std::vector<std::string> shown;
    for (const StudentKey& key : index.Students()) shown.push_back(key.studentClass + " " + key.number);
    return shown;
  };
  VisitIndex index;
  index.Refresh(FolderOf(folder), kSettings, kNow);
  // By bytes: number 10 before 9.
  EXPECT_EQ(numbers(index), (std::vector<std::string>{"1-1 7", "1-2 10", "1-2 9", "2-1 3"}));

  // A refresh that stops at a log it cannot read has met 3-1's student in
  // the log before it, and learnt nothing.
  folder.Write("2026-04-10H.CSV", Stored({internal("3-1", "1", "山本五郎")}));
  // A directory with a log's name is found by that name but cannot be read as a file, and its date
  // puts it after the log of 3-1.
  fs::create_directory(folder.path() / "2026-04-13H.CSV");
  EXPECT_THROW(index.Refresh(FolderOf(folder), kSettings, kNow), records::PlatformError);
  EXPECT_EQ(numbers(index), (std::vector<std::string>{"1-1 7", "1-2 10", "1-2 9", "2-1 3"}));

  fs::remove(folder.path() / "2026-04-13H.CSV");
  fs::remove(folder.path() / "2026-04-09G.CSV");
  index.Refresh(FolderOf(folder), kSettings, kNow);
  // Number 9 was in the removed log alone and is gone; number 3 stays through the log of 8 April,
  // and the student of 3-1 appears now that the refresh runs to its end.
  EXPECT_EQ(numbers(index), (std::vector<std::string>{"1-1 7", "1-2 10", "2-1 3", "3-1 1"}));
}

// Lines edited by hand or saved by a spreadsheet: reading drops a double
// quote inside a value, and makes a comma inside a quoted field full-width,
// so the student's values do not stand in the file as they are read. The
// history and the index find each line's student as the visits reader reads
// it.
TEST(AnEditedLog, NamesTheStudentOfEachLineToEveryReader) {
  const struct {
    const char* name;
    const char* stored;
  } cases[] = {
      {"a double quote inside the name", "09:00,09:30,2-1,12,山田\"　花子,女,頭痛,,,,,,,,,,,休養,36.5"},
      {"a doubled one in a quoted field",
       "\"09:00\",\"09:30\",\"2-1\",\"12\",\"山\"\"田　花子\",\"女\",\"頭痛,発熱\",,,,,,,,,,,休養,36.5"},
      {"a comma inside a quoted field", "09:00,09:30,2-1,\"12,山田　花子\",女,頭痛,,,,,,,,,,,休養,36.5"},
  };
  for (const auto& each : cases) {
    TempFolder folder;
    folder.Write("2026-04-08H.CSV", Sjis(each.stored) + "\r\n");
    const std::vector<DayLogVisits> read = ReadDay(FolderOf(folder), {2026, 4, 8}, kSettings);
    ASSERT_EQ(read.size(), 1u) << each.name;
    ASSERT_EQ(read[0].visits.size(), 1u) << each.name;
    const std::optional<StudentKey> key = KeyOfVisit(read[0].visits[0]);
    ASSERT_TRUE(key) << each.name;

    const std::vector<HistoryVisit> history =
        ReadHistory(FindDayLogs(FolderOf(folder), kSettings, kNow), *key);
    EXPECT_EQ(history.size(), 1u) << each.name;
    if (history.size() == 1) {
      EXPECT_EQ(history[0].visit.Line(), read[0].visits[0].Line()) << each.name;
    }
    VisitIndex index;
    index.Refresh(FolderOf(folder), kSettings, kNow);
    EXPECT_EQ(index.VisitsOf(*key),
              (std::map<std::pair<Date, records::TVisitKind>, int>{{{{2026, 4, 8}, vkInternal}, 1}}))
        << each.name;
  }
}

// 髙 has two codes, FBFC among the IBM extensions and EEE0 among the
// NEC-selected ones: a roster in one and logs in the other name one student
// in the history, the notice, the search and the frequent visitors.
TEST(TwoCodesOfACharacter, NameOneStudentEverywhere) {
  const Bytes ibm = "\xFB\xFC" + Sjis("橋　一郎");
  const Bytes nec = "\xEE\xE0" + Sjis("橋　一郎");
  ASSERT_EQ(records::DecodeCp932(ibm), records::DecodeCp932(nec));
  // Both ways round, so that the test does not pass just because one of the codes happens to be
  // the one kept.
  for (const auto& [inRoster, inLogs] : {std::pair{ibm, nec}, std::pair{nec, ibm}}) {
    TempFolder folder;
    folder.Write(
        "2026-04-08H.CSV",
        records::QuoteLine("09:00, 09:30,1-1,1," + inLogs + Sjis(",男,頭痛,,,,,,,,,,,休養,36.5")) + "\r\n");
    folder.Write("2026-04-09G.CSV",
                 records::QuoteLine("10:00,10:10,1-1,1," + inRoster + Sjis(",男,,すり傷,,,,,,,")) + "\r\n");
    const Bytes rosterLine = "1," + inRoster + Sjis(",男");
    const reports::StudentKey key = reports::KeyOfStudent("1-1", records::NormaliseStudent(rosterLine));

    const auto logs = reports::FindDayLogs(FolderOf(folder), kSettings, kNow);
    EXPECT_EQ(reports::ReadHistory(logs, key).size(), 2u);

    reports::VisitIndex index;
    index.Refresh(FolderOf(folder), kSettings, kNow);
    // Two saved visits and the one at hand make 3; a key that kept the codes apart would find one
    // saved visit and give 2.
    EXPECT_EQ(reports::ComputeNotice(index, key, {2026, 4, 10}, vkInternal, {}).month, 3);
    EXPECT_EQ(index.Students().size(), 1u);

    const auto found = reports::FindStudents("髙橋", {{"1-1", {rosterLine}}}, index.Students());
    EXPECT_EQ(found.size(), 1u);

    // The threshold of 2 is reached when the visits of both logs are put together; with one visit
    // each, two separate students would give no row.
    const reports::Report report = reports::ReadReport(FolderOf(folder), {{2026, 4, 1}, {2026, 4, 30}},
                                                       kSettings, {"1-1"}, {.frequentVisits = 2});
    const reports::Table* frequent = report.Find(reports::TableId::FrequentVisitors);
    ASSERT_NE(frequent, nullptr);
    ASSERT_EQ(frequent->rows.size(), 1u);
    EXPECT_EQ(frequent->rows[0].back(), "2");
  }
}

}  // namespace
}  // namespace reports
