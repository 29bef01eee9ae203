/*
 * Exercises how a student's keys from different school years are joined into one child, and what
 * that joining does to the history, the visit notice, the frequent visitors table and the search.
 * A key is built from a class and a normalised roster line, so it changes when a child moves
 * class; ReadChildren joins keys by the rosters' IDs and by a links file, and callers pass the
 * resulting other keys on to the history and the notice. The fixture gives each test its own
 * folder holding two years of rosters and logs. Later tests cover the cache over those lists, the
 * links offered for a new year, and which import starts a school year.
 */
#include <gtest/gtest.h>

#include "reports/stats/children.h"
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <chrono>
#include <ctime>
#include <filesystem>

#include "records/codepage.h"
#include "records/files.h"
#include "records/schoolyears.h"
#include "records/visit.h"
#include "reports/entry/history.h"
#include "reports/entry/visitindex.h"
#include "reports/logs/daylogfiles.h"
#include "reports/stats/report.h"
#include "tests/support/tempfolder.h"
#include "tests/support/twoyearsfolder.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Sjis;
using namespace testsupport;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
// A fixed moment in school year 2026, handed to the log search and the index so that their results
// do not depend on the day the tests run.
const records::Moment kNow{{2026, 4, 15}, 10, 0, 0};

// The roster line is normalised before the key is taken, so expected keys must be built here and
// not from the raw line.
StudentKey Key(const char* cls, const Bytes& rosterLine) {
  return KeyOfStudent(cls, records::NormaliseStudent(rosterLine));
}

// Expectations are written as UTF-8 literals while the reports hold CP932, so cells are converted
// before they are compared.
std::string Text(const Bytes& cp932) { return records::DecodeCp932(cp932); }

class TwoYears : public testing::Test {
 protected:
  void SetUp() override { WriteTwoYearsFolder(folder); }
  Bytes Path() const { return records::FromNativePath(folder.path().string()); }
  // The link stays in the folder for the rest of the test. A loop that mixes linked and unlinked
  // cases must therefore put the unlinked ones first.
  void Link() const { folder.Write("名簿/2025年度/引継ぎ.TXT", SuzukiLink()); }
  // The history's rows as the window shows them: date, class, kind.
  std::vector<std::string> History(const StudentKey& key) const {
    const std::vector<DayLogFile> logs = FindDayLogs(Path(), kSettings, kNow);
    // The other keys bring in the visits of the other years; with an empty list only the visits
    // under the key itself are found.
    const auto visits = ReadHistory(logs, key, ReadChildren(Path()).OtherKeysOf(key), SchoolTerms());
    std::vector<std::string> rows;
    // The class column is decided once for the whole list, and it shifts the cells. With it the
    // first three are date, class with number, and kind; without it they are date, kind and time.
    const bool withClass = HistoryOfManyClasses(visits);
    for (const HistoryVisit& visit : visits) {
      const records::Lines cells = HistoryCells(visit, kSettings, false, withClass);
      rows.push_back(Text(cells[0]) + " " + Text(cells[1]) + " " + Text(cells[2]));
    }
    return rows;
  }
  TempFolder folder;
};

// Who is one child: by the ID, by a confirmed link, and by nothing else.
TEST_F(TwoYears, TheRostersIdAndTheConfirmedLinksMakeOneChildOfTwoKeys) {
  // In each pair the class differs between the years, for instance 1-2 and then 2-1 for 山田, so no
  // key of 2025 equals its partner of 2026.
  const StudentKey yamada25 = Key("1-2", YamadaLine2025()), yamada26 = Key("2-1", YamadaLine2026());
  const StudentKey suzuki25 = Key("1-1", SuzukiLine2025()), suzuki26 = Key("2-2", SuzukiLine2026());
  const StudentKey sato25 = Key("1-2", SatoLine2025()), sato26 = Key("2-1", SatoLine2026());
  const struct {
    const char* name;
    bool linked;
    StudentKey key;
    // The child's keys in other years, each with its year. The key asked about is not listed
    // itself.
    std::vector<YearStudent> others;
  } cases[] = {
      {"the same ID in both years: one child", false, yamada26, {{2025, yamada25}}},
      {"from the earlier year's key too", false, yamada25, {{2026, yamada26}}},
      {"one name, two IDs: two children", false, sato26, {}},
      {"no ID and no link: the key alone", false, suzuki26, {}},
      {"no ID, a confirmed link: one child", true, suzuki26, {{2025, suzuki25}}},
      {"the link read from either end", true, suzuki25, {{2026, suzuki26}}},
      {"a link changes nothing of the others", true, sato25, {}},
  };
  for (const auto& c : cases) {
    if (c.linked) Link();
    // Read afresh for each case, because Link() may just have changed the folder.
    const Children children = ReadChildren(Path());
    EXPECT_EQ(children.OtherKeysOf(c.key), c.others) << c.name;
  }
  const Children children = ReadChildren(Path());
  // The key of the earlier year leads to that of the later one, and the latest key leads to
  // itself. A key joined to no other, such as that of 佐藤 in 2025, is its own latest.
  EXPECT_EQ(children.LatestOf(yamada25), yamada26);
  EXPECT_EQ(children.LatestOf(yamada26), yamada26);
  EXPECT_EQ(children.LatestOf(sato25), sato25);
}

// A links file that is damaged, of another encoding, or no file at all
// links nothing, and the IDs still link.
TEST_F(TwoYears, ADamagedOrMissingLinksFileChangesNothingButTheLinking) {
  const StudentKey suzuki26 = Key("2-2", SuzukiLine2026()), yamada26 = Key("2-1", YamadaLine2026());
  // The lengths are given because the text contains zero bytes, at which a plain literal would
  // end: two bytes of byte order mark, then four characters of two bytes each. The literal is
  // split because \0 followed directly by the digit 1 would be read as one octal escape.
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string(
                                                             "1\0-\0"
                                                             "1\0,\0",
                                                             8);
  const struct {
    const char* name;
    std::string text;
    bool folderInstead;
    // How many other keys 鈴木 has, who is joined by a link alone. It is 1 only where a good line
    // survives, which shows that a bad line before it does not spoil the rest.
    std::size_t suzukiOthers;
  } cases[] = {
      {"missing", "", false, 0},
      {"a line of five fields", Sjis("1-1,01,鈴木　一,2-2,03\r\n"), false, 0},
      {"garbage and a good line", "\x01\x02,,,\r\n" + SuzukiLink(), false, 1},
      {"UTF-16", utf16, false, 0},
      {"a folder of that name", "", true, 0},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that no links file or folder of an earlier case remains.
    TempFolder other;
    WriteTwoYearsFolder(other);
    const Bytes path = records::FromNativePath(other.path().string());
    if (c.folderInstead) {
      // A directory takes the place of the file, so the path exists but cannot be read as a text.
      fs::create_directories(other.path() / fs::path(u8"名簿/2025年度/引継ぎ.TXT"));
    } else if (!c.text.empty()) {
      // An empty text means that no file is written at all, which is not the same as an empty
      // file.
      other.Write("名簿/2025年度/引継ぎ.TXT", c.text);
    }
    const Children children = ReadChildren(path);
    EXPECT_EQ(children.OtherKeysOf(suzuki26).size(), c.suzukiOthers) << c.name;
    // 山田 is joined by the ID, so this count stays 1 whatever state the links file is in.
    EXPECT_EQ(children.OtherKeysOf(yamada26).size(), 1u) << c.name;
  }
}

// The history of a child who moved class: each year's visits under that
// year's class, the class shown beside each.
TEST_F(TwoYears, TheHistoryShowsEachYearsClassBesideEachVisit) {
  // Newest first, with each visit under the class of its own year. Two visits on one day stay two
  // rows.
  EXPECT_EQ(History(Key("2-1", YamadaLine2026())),
            (std::vector<std::string>{"2026/04/08(水) 2-1 07 内科", "2026/02/03(火) 1-2 05 内科",
                                      "2025/11/10(月) 1-2 05 内科", "2025/11/10(月) 1-2 05 内科"}));
  // 佐藤 of 2026 is not 佐藤 of 2025: one class, no class column.
  EXPECT_EQ(History(Key("2-1", SatoLine2026())),
            (std::vector<std::string>{"2026/04/09(木) 内科 14:10", "2026/04/09(木) 内科 09:10"}));
  // Without the link only the visit of April 2026 is found; the link below adds the one of 3 March
  // under class 1-1.
  EXPECT_EQ(History(Key("2-2", SuzukiLine2026())).size(), 1u);
  Link();
  EXPECT_EQ(History(Key("2-2", SuzukiLine2026())),
            (std::vector<std::string>{"2026/04/09(木) 2-2 03 外科", "2026/03/03(火) 1-1 01 外科"}));

  const std::vector<DayLogFile> logs = FindDayLogs(Path(), kSettings, kNow);
  const StudentKey yamada = Key("2-1", YamadaLine2026());
  const auto visits = ReadHistory(logs, yamada, ReadChildren(Path()).OtherKeysOf(yamada), SchoolTerms());
  // The list holds four visits, but only that of 8 April 2026 is counted, hence {1, 0} in each
  // pair.
  EXPECT_EQ(CountHistory(visits, {2026, 4, 15}),
            (PeriodCounts{{1, 0}, {1, 0}, {1, 0}}));  // the counts stay the year's
}

// The notice counts the child's visits of earlier years in 通算, and only
// those of the child.
TEST_F(TwoYears, TheNoticeCountsEveryYearOfTheChildInTheTotal) {
  VisitIndex index;
  // Refreshed once, before any link exists. The linked case gains its extra visit only through the
  // other keys passed to ComputeNotice.
  index.Refresh(Path(), kSettings, kNow);
  const struct {
    const char* name;
    bool linked;
    StudentKey key;
    records::Date day;
    // The numbers include the visit now being entered. For 山田 on 10 April, one visit this year
    // gives 2回目 and four in all give 5回目. 通算 is left out where the child has no visits of earlier
    // years.
    const char* text;
  } cases[] = {
      {"山田 on 10 April: one this year, four in all",
       false,
       Key("2-1", YamadaLine2026()),
       {2026, 4, 10},
       "今月 2回目・今年度 2回目・通算 5回目"},
      {"山田 on 7 April: the 8th not yet",
       false,
       Key("2-1", YamadaLine2026()),
       {2026, 4, 7},
       "今月 1回目・今年度 1回目・通算 4回目"},
      {"佐藤 of 2026 counts no visit of 佐藤 of 2025",
       false,
       Key("2-1", SatoLine2026()),
       {2026, 4, 10},
       "今月 3回目・今年度 3回目"},
      {"鈴木 without the link",
       false,
       Key("2-2", SuzukiLine2026()),
       {2026, 4, 10},
       "今月 2回目・今年度 2回目"},
      {"鈴木 linked",
       true,
       Key("2-2", SuzukiLine2026()),
       {2026, 4, 10},
       "今月 2回目・今年度 2回目・通算 3回目"},
  };
  for (const auto& c : cases) {
    if (c.linked) Link();
    const auto others = ReadChildren(Path()).OtherKeysOf(c.key);
    // The entry is of internal medicine, yet the 外科 visits of 鈴木 are counted too: the notice adds
    // up both kinds.
    const Notice notice = ComputeNotice(index, c.key, c.day, records::vkInternal, {}, {}, others);
    EXPECT_EQ(Text(NoticeText(notice)), c.text) << c.name;
  }
}

// 頻回来室者 of a period of two school years: one child one row, under
// the latest year's class; two children of one name two rows.
TEST_F(TwoYears, FrequentVisitorsOfTwoYearsCountOneChildOnce) {
  // Two whole school years, each running from 1 April to 31 March.
  const Period years{{2025, 4, 1}, {2027, 3, 31}};
  ReportOptions options;
  options.frequentVisits = 3;
  // Captures by reference and reads the report again on each call, so it follows later changes to
  // the options and to the folder.
  const auto rows = [&] {
    const Report report = ReadReport(Path(), years, kSettings, {}, options);
    std::vector<std::string> shown;
    for (const records::Lines& row : report.Find(TableId::FrequentVisitors)->rows) {
      std::string line;
      for (const Bytes& cell : row) line += Text(cell) + ",";
      shown.push_back(line);
    }
    return shown;
  };
  // With a threshold of 3 only 山田 appears: three visits of 2025 and one of 2026 make 4. The last
  // three cells are the visits of the two kinds and their sum.
  EXPECT_EQ(rows(), (std::vector<std::string>{"2-1,07,山田　花子,4,0,4,"}));
  options.frequentVisits = 2;
  EXPECT_EQ(rows(), (std::vector<std::string>{"2-1,07,山田　花子,4,0,4,", "2-1,08,佐藤　次郎,2,0,2,"}));
  Link();
  // 鈴木 has one visit in each year. Apart, each key stays below the threshold of 2; joined by the
  // link they reach it.
  EXPECT_EQ(rows(), (std::vector<std::string>{"2-1,07,山田　花子,4,0,4,", "2-1,08,佐藤　次郎,2,0,2,",
                                              "2-2,03,鈴木　一,0,2,2,"}));
  // A period that ends before the later roster names the child under the
  // class of its own last year, as it did when it was first made.
  folder.Write("名簿/年度.TXT", "2027\r\n");
  // The lists of 2026 become an archive and today's lists those of 2027, in which 山田 is number 09
  // of class 3-1, recognised by the ID.
  folder.Write("名簿/2026年度/Class.TXT", "2-1\r\n2-2\r\n");
  folder.Write("名簿/2026年度/class/2-1.CSV", YamadaLine2026() + "\r\n" + SatoLine2026() + "\r\n");
  folder.Write("名簿/2026年度/class/2-2.CSV", SuzukiLine2026() + "\r\n");
  folder.Write("class/3-1.CSV", Sjis("09,山田　花子,女,やまだ　はなこ,S1001\r\n"));
  folder.Write("Class.TXT", "3-1\r\n");
  EXPECT_EQ(rows().front(), "2-1,07,山田　花子,4,0,4,");
  // The same child over a period that reaches into school year 2027 is shown under the newest
  // roster, so the number cell changes from 07 to 09.
  EXPECT_EQ(ReadReport(Path(), {{2025, 4, 1}, {2028, 3, 31}}, kSettings, {}, options)
                .Find(TableId::FrequentVisitors)
                ->rows.front()
                .at(1),
            "09");
  // One school year alone counts each key of it, as always.
  EXPECT_EQ(ReadReport(Path(), {{2025, 4, 1}, {2026, 3, 31}}, kSettings, {}, options)
                .Find(TableId::FrequentVisitors)
                ->rows.size(),
            1u);
}

// The search finds a child once, under today's roster line, and never the
// earlier year's key apart.
TEST_F(TwoYears, TheSearchFindsAChildOfTwoYearsOnce) {
  VisitIndex index;
  index.Refresh(Path(), kSettings, kNow);
  const std::vector<Roster> rosters = {{"2-1", {YamadaLine2026(), SatoLine2026()}},
                                       {"2-2", {SuzukiLine2026()}}};
  const Children children = ReadChildren(Path());
  // Holds children by reference, so children must outlive every search that uses it.
  const auto latest = [&](const StudentKey& key) -> const StudentKey& { return children.LatestOf(key); };
  const auto found = FindStudents("山田", rosters, index.Students(), latest);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].key, Key("2-1", YamadaLine2026()));
  // Without the children the earlier key stands apart; 佐藤 of 2025 is
  // another child either way.
  EXPECT_EQ(FindStudents("山田", rosters, index.Students()).size(), 2u);
  // Mapping to the latest key does not merge the two 佐藤, because each is its own latest.
  EXPECT_EQ(FindStudents("佐藤", rosters, index.Students(), latest).size(), 2u);
  EXPECT_EQ(FindStudents("やまだ", rosters, index.Students(), latest).size(), 1u);
}

// The kept children follow the lists: a link kept, a roster replaced, a
// year started, another folder.
TEST_F(TwoYears, TheCacheReadsTheChildrenAgainWhenTheirListsChange) {
  ChildrenCache cache;
  const StudentKey suzuki26 = Key("2-2", SuzukiLine2026());
  // This first call fills the cache, so the next one passes only if the cache notices the new
  // links file.
  EXPECT_TRUE(cache.Of(Path()).OtherKeysOf(suzuki26).empty());
  // Links are offered by the year that begins, 2026, but kept under the year that ends, 2025.
  KeepYearLinks(Path(), 2025, OfferedLinks(Path(), 2026));
  EXPECT_EQ(cache.Of(Path()).OtherKeysOf(suzuki26).size(), 1u);
  // 山田's ID taken out of today's roster, as the lists window saves it.
  records::ReplaceFile(records::JoinPath(records::JoinPath(Path(), "class"), "2-1.CSV"),
                       Sjis("07,山田　花子,女,やまだ　はなこ\r\n"));
  // With the ID gone from today's line nothing joins the two years, as the one link kept is that
  // of 鈴木.
  EXPECT_TRUE(cache.Of(Path()).OtherKeysOf(Key("2-1", YamadaLine2026())).empty());
  TempFolder other;
  EXPECT_TRUE(cache.Of(records::FromNativePath(other.path().string())).Empty());
  // Going back to the first folder must not return the empty result of the other one.
  EXPECT_FALSE(cache.Of(Path()).Empty());
}

// What a new year offers to link without IDs.
TEST(ProposeLinks, OffersOneMatchOnEachSideByNameSexAndReading) {
  // Takes the first child parsed, so the line must be one that RosterChildren accepts; front() of
  // an empty list is undefined.
  const auto child = [](const char* cls, const char* line) {
    return RosterChildren(cls, {Sjis(line)}).front();
  };
  const struct {
    const char* name;
    std::vector<RosterChild> ending, next;
    std::vector<YearLink> kept;
    // Two children of one name on either side give 0, since nothing tells which of them is meant.
    std::size_t offered;
  } cases[] = {
      {"moved class, no ID",
       {child("1-1", "01,鈴木　一,男,すずき")},
       {child("2-2", "03,鈴木一,男,すずき")},
       {},
       1},
      {"the same key needs no link",
       {child("1-1", "01,鈴木　一,男")},
       {child("1-1", "01,鈴木　一,男")},
       {},
       0},
      {"IDs on both sides link by themselves",
       {child("1-1", "01,鈴木　一,男,すずき,A1")},
       {child("2-2", "03,鈴木　一,男,すずき,A1")},
       {},
       0},
      {"an ID on one side only",
       {child("1-1", "01,鈴木　一,男,すずき,A1")},
       {child("2-2", "03,鈴木　一,男,すずき")},
       {},
       1},
      {"another sex", {child("1-1", "01,鈴木　一,男")}, {child("2-2", "03,鈴木　一,女")}, {}, 0},
      {"another reading",
       {child("1-1", "01,鈴木　一,男,すずき")},
       {child("2-2", "03,鈴木　一,男,すすき")},
       {},
       0},
      {"two of one name in the ending year",
       {child("1-1", "01,鈴木　一,男"), child("1-2", "04,鈴木　一,男")},
       {child("2-2", "03,鈴木　一,男")},
       {},
       0},
      {"two of one name in the new year",
       {child("1-1", "01,鈴木　一,男")},
       {child("2-2", "03,鈴木　一,男"), child("2-3", "09,鈴木　一,男")},
       {},
       0},
      {"already linked",
       {child("1-1", "01,鈴木　一,男")},
       {child("2-2", "03,鈴木　一,男")},
       {{KeyOfStudent("1-1", Sjis("01,鈴木　一,男")), KeyOfStudent("2-2", Sjis("03,鈴木　一,男"))}},
       0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProposeLinks({2025, c.ending}, {2026, c.next}, c.kept).size(), c.offered) << c.name;
  }
}

// Links kept: read back, each once, the file its owner's alone; no reader
// of logs takes it.
TEST_F(TwoYears, KeptLinksAreReadBackOnceAndTheFileIsTheOwnersAlone) {
  EXPECT_TRUE(ReadYearLinks(Path(), 2025).empty());
  const std::vector<YearLink> offered = OfferedLinks(Path(), 2026);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(Text(LinkText(offered[0])), "1-1　01番　鈴木　一 → 2-2　03番　鈴木　一");
  KeepYearLinks(Path(), 2025, offered);
  // Kept a second time on purpose: the file must still hold the link once.
  KeepYearLinks(Path(), 2025, offered);
  EXPECT_EQ(folder.Read("名簿/2025年度/引継ぎ.TXT"), SuzukiLink());
  EXPECT_TRUE(OfferedLinks(Path(), 2026).empty());
  EXPECT_TRUE(OfferedLinks(Path(), 2025).empty()) << "no archive of 2024";
#ifndef _WIN32
  // The word struct is needed because the function stat hides the type of the same name.
  struct stat status {};
  ASSERT_EQ(stat((folder.path() / fs::path(u8"名簿/2025年度/引継ぎ.TXT")).c_str(), &status), 0);
  // The mask drops the file type bits; 0600 lets the owner read and write and gives nobody else
  // access.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
#endif
  EXPECT_EQ(FindDayLogs(Path(), kSettings, kNow).size(), 7u);
}

// Which import starts a school year: one of a later year than today's lists.
TEST(YearAnImportStarts, ALaterYearThanTheListsStartsIt) {
  const struct {
    const char* name;
    // A null pointer means that the file is not written. The year of the lists is then taken from
    // the last change of Class.TXT, which these cases have only just written, so their expected
    // years come from the real clock and not from kNow.
    const char* recorded;  // 名簿/年度.TXT, or none
    bool classList;
    int importYear;
    std::optional<int> starts;
  } cases[] = {
      {"the year recorded", "2026\r\n", true, 2026, std::nullopt},
      {"the next year", "2026\r\n", true, 2027, 2027},
      {"an earlier year", "2026\r\n", true, 2025, std::nullopt},
      {"no class list: nothing to keep", nullptr, false, 2027, std::nullopt},
      {"lists never kept: the year they were written in (today's)", nullptr, true,
       SchoolTerms().SchoolYearNumber(records::LocalNow().date), std::nullopt},
      {"lists never kept, rosters of next year", nullptr, true,
       SchoolTerms().SchoolYearNumber(records::LocalNow().date) + 1,
       SchoolTerms().SchoolYearNumber(records::LocalNow().date) + 1},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (c.recorded) folder.Write("名簿/年度.TXT", c.recorded);
    if (c.classList) folder.Write("Class.TXT", "1-1\r\n");
    EXPECT_EQ(YearAnImportStarts(records::FromNativePath(folder.path().string()), c.importYear), c.starts)
        << c.name;
  }
  // A class list last changed in February 2026 is of school year 2025.
  TempFolder old;
  const fs::path list = old.Write("Class.TXT", "1-1\r\n");
  struct std::tm february {};
  // tm_year counts from 1900 and tm_mon from 0, so 1 is February. Noon keeps the date well away
  // from midnight.
  february.tm_year = 2026 - 1900;
  february.tm_mon = 1;
  february.tm_mday = 10;
  february.tm_hour = 12;
  const auto stamp = std::chrono::system_clock::from_time_t(std::mktime(&february));
  // The file clock may have another epoch than the system clock, so the distance from now is
  // measured on one and added to the present time of the other.
  fs::last_write_time(
      list, fs::file_time_type::clock::now() + std::chrono::duration_cast<fs::file_time_type::duration>(
                                                   stamp - std::chrono::system_clock::now()));
  // 10 February 2026 lies before April and so in school year 2025: an import for 2026 starts a new
  // year, one for 2025 does not.
  EXPECT_EQ(YearAnImportStarts(records::FromNativePath(old.path().string()), 2026), 2026);
  EXPECT_EQ(YearAnImportStarts(records::FromNativePath(old.path().string()), 2025), std::nullopt);
}

}  // namespace
}  // namespace reports
