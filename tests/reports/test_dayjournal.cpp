// The journal of a day: its visits of both kinds in the order of arrival,
// its counts, and the teacher's notes kept in a file of the day.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "reports/logs/daylogfiles.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"
#include "reports/policy/outputguard.h"
#include "reports/stats/dayjournal.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

using records::Bytes;
using records::Sjis;
using records::vkInternal;
using records::vkSurgical;

std::string StoredLog(const std::vector<std::string>& lines) {
  std::string log;
  for (const std::string& line : lines) log += records::QuoteLine(Sjis(line)) + "\r\n";
  return log;
}

std::string Utf8(const Bytes& bytes) { return records::DecodeCp932(bytes); }

// A row as UTF-8: kind, arrival, leaving, class, number, name, complaint,
// treatment, temperature and the marks.
std::string RowText(const JournalVisit& visit) {
  std::string text = visit.kind == vkInternal ? "内" : "外";
  for (const Bytes* cell : {&visit.arrival, &visit.leaving, &visit.studentClass, &visit.number, &visit.name,
                            &visit.complaint, &visit.treatment, &visit.temperature})
    text += "|" + Utf8(*cell);
  if (visit.earlyLeave) text += "|早退";
  if (visit.medical) text += "|受診";
  return text;
}

// Friday 18 December 2026: internal visits in the order the entry list
// keeps them (by bytes: 16:00 before 8:09), injuries beside them.
class DayJournalTest : public testing::Test {
 protected:
  DayJournalTest() {
    folder_.Write("2026-12-18H.CSV",
                  StoredLog({
                      "10:00, 10:20,2-1,3,佐藤　次郎,男,頭痛,,,,,,,,,,,早退,38.2",
                      "16:00, :,3-1,4,鈴木　三郎,男,腹痛,,,,,,,,,,,休養,36.8",
                      "8:09, 8:30,1-1,1,青木　一郎,男,気分不良,,,,,,,,,,,医療機関受診（担任）,37.0",
                      "午前 9:10, :,1-1,2,林　花子",
                  }));
    folder_.Write(
        "2026-12-18G.CSV",
        StoredLog({"10:00,10:15,1-2,5,山田　花子,女,,打撲,右手,左手,,衝突,休み時間,医療受診（顧問）,５分",
                   "12:10,12:20,1-1,1,青木　一郎,男,36.4,すり傷,,,,転倒,昼休み,消毒,１０分"}));
    // A log of another day is not this day's.
    folder_.Write("2026-12-17H.CSV", StoredLog({"9:00, :,1-1,1,青木　一郎,男,頭痛,,,,,,,,,,,休養,36.5"}));
  }

  Bytes Folder() const { return records::FromNativePath(testsupport::NativeOf(folder_.path())); }

  DayJournal Read(bool hideNames = false) const {
    ReportOptions options;
    options.hideNames = hideNames;
    return ReadDayJournal(Folder(), {2026, 12, 18}, testsupport::Japanese(),
                          {Sjis("3-1"), Sjis("1-1"), Sjis("2-1")}, options);
  }

  testsupport::TempFolder folder_;
};

TEST_F(DayJournalTest, EveryVisitOfBothKindsInTheOrderOfArrival) {
  const DayJournal journal = Read();
  std::vector<std::string> rows;
  for (const JournalVisit& visit : journal.visits) rows.push_back(RowText(visit));
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "内|8:09|8:30|1-1|1|青木　一郎|気分不良|医療機関受診（担任）|37.0|受診",
                      // At the same time, internal medicine first.
                      "内|10:00|10:20|2-1|3|佐藤　次郎|頭痛|早退|38.2|早退",
                      "外|10:00|10:15|1-2|5|山田　花子|打撲（右手・左手）|医療受診（顧問）||受診",
                      "外|12:10|12:20|1-1|1|青木　一郎|すり傷|消毒|36.4",
                      "内|16:00||3-1|4|鈴木　三郎|腹痛|休養|36.8",
                      // A time that reads as none comes last, its line not spread under headings.
                      "内|午前 9:10||1-1|2||（読み取れない行）||",
                  }));
  EXPECT_EQ(Utf8(journal.westernDate), "2026年12月18日（金）");
  EXPECT_EQ(Utf8(journal.eraDate), "令和8年12月18日");
  EXPECT_EQ(Utf8(journal.heading.title), "保健日誌");
  EXPECT_EQ(journal.earlyLeaves, 1);
  EXPECT_EQ(journal.medical, 2);
}

TEST_F(DayJournalTest, CountsByGradeInTheOrderOfTheClassList) {
  std::vector<std::string> grades;
  for (const JournalCount& count : Read().grades) {
    grades.push_back(Utf8(count.key) + "|" + std::to_string(count.visits[0]) + "|" +
                     std::to_string(count.visits[1]));
  }
  EXPECT_EQ(grades, (std::vector<std::string>{"3|1|0", "1|2|2", "2|1|0", "合計|4|2"}));
}

TEST_F(DayJournalTest, HiddenNamesLeaveClassAndNumber) {
  for (const JournalVisit& visit : Read(true).visits) {
    EXPECT_TRUE(visit.name.empty()) << RowText(visit);
    EXPECT_EQ(RowText(visit).find("郎"), std::string::npos) << RowText(visit);
  }
  EXPECT_EQ(Utf8(Read(true).visits.front().number), "1");
}

TEST_F(DayJournalTest, TheDaysNotesAreKeptInAFileOfTheirOwnThatNoReaderTakesForALog) {
  const records::Date day{2026, 12, 18};
  EXPECT_TRUE(Read().notes.Empty());
  const DayNotes notes{Sjis("晴れ"), Sjis("午前 内科検診（1年）\r\nインフルエンザ注意")};
  WriteDayNotes(Folder(), day, notes);
  EXPECT_EQ(Utf8(DayNotesFileName(day)), "日誌2026-12-18.TXT");
  EXPECT_EQ(folder_.Read("日誌2026-12-18.TXT"),
            Sjis("晴れ\r\n午前 内科検診（1年）\r\nインフルエンザ注意\r\n"));
  EXPECT_EQ(Read().notes, notes);
#ifndef _WIN32
  EXPECT_EQ(std::filesystem::status(folder_.path() / "日誌2026-12-18.TXT").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
  // A file written elsewhere with other line ends reads the same.
  EXPECT_EQ(ParseDayNotes(Sjis("晴れ\n午前 内科検診（1年）\nインフルエンザ注意")), notes);
  EXPECT_EQ(ParseDayNotes(""), DayNotes{});

  // Neither the logs' readers nor an export take it.
  EXPECT_EQ(ReadDay(Folder(), day, testsupport::Japanese()).size(), 2u);
  for (const DayLogFile& log : FindDayLogs(Folder(), testsupport::Japanese(), {{2026, 12, 18}, 12, 0, 0}))
    EXPECT_NE(Utf8(log.path).find("CSV"), std::string::npos) << Utf8(log.path);
  EXPECT_EQ(FindDayLogs(Folder(), testsupport::Japanese(), {{2026, 12, 18}, 12, 0, 0}).size(), 3u);
  EXPECT_TRUE(IsWorkingFolderData(Folder(), records::JoinPath(Folder(), Sjis("日誌2026-12-18.txt"))));
  EXPECT_FALSE(IsWorkingFolderData(Folder(), records::JoinPath(Folder(), Sjis("日誌.pdf"))));

  // Emptied, the file goes.
  WriteDayNotes(Folder(), day, {});
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "日誌2026-12-18.TXT"));
  WriteDayNotes(Folder(), day, {});
}

TEST(JapaneseEra, DatesAndMonthsInTheEraOfTheirDay) {
  const struct {
    int year, month, day;
    const char* text;
  } cases[] = {
      {2026, 12, 18, "令和8年12月18日"}, {2019, 5, 1, "令和元年5月1日"}, {2019, 4, 30, "平成31年4月30日"},
      {1989, 1, 8, "平成元年1月8日"},    {1989, 1, 7, "1989年1月7日"},   {2026, 11, 0, "令和8年11月"},
      {2019, 4, 0, "平成31年4月"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8(EraText(c.year, c.month, c.day)), c.text);
}

}  // namespace
}  // namespace reports
