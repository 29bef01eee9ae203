/*
 * Follows the fever count from a single visit to the text shown for a class. IsFeverVisit judges
 * one line, FeverDays picks the three days to look at, and CountFever gathers the students of a
 * class over those days from the VisitIndex and the window's own list. FeverText and FeverDetails
 * then put the resulting FeverCount into words. The index learns of the folder's logs through
 * Refresh, so the fixture writes its files first, and a test that changes them has to refresh
 * again.
 */
#include <gtest/gtest.h>

#include "records/codepage.h"
#include "records/visit.h"
#include "reports/entry/fever.h"
#include "reports/entry/visitindex.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Lines;
using records::Sjis;
using records::vkInternal;
using records::vkSurgical;
using namespace testsupport;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();

// The converted temperature is a temporary that lives until the return expression ends, so its
// pointer is good for this call and no longer.
Bytes Internal(const char* temperature, const char* complaint = "頭痛") {
  return InternalLine("09:00", "9:30", "1-1", Yamada1(), complaint, "", "休養", Sjis(temperature).c_str());
}

struct RuleCase {
  const char* name;
  records::TVisitKind kind;
  Bytes line;
  bool fever;
};

TEST(IsFeverVisit, TemperaturesAsTheyAreWrittenAndTheComplaint) {
  // A temperature is cut to tenths and then compared with 37.5, so 37.49 becomes 37.4 and falls
  // short. The complaint counts by itself, even beside 36.5, but it must be the whole word once
  // blanks are dropped. A full-width comma passes for the decimal point, while a plain one splits
  // the field and shifts the columns after it.
  const RuleCase cases[] = {
      {"37.5", vkInternal, Internal("37.5"), true},
      {"37.4", vkInternal, Internal("37.4"), false},
      {"37.49 is cut, not rounded", vkInternal, Internal("37.49"), false},
      {"38 without tenths", vkInternal, Internal("38"), true},
      {"37.5度", vkInternal, Internal("37.5度"), true},
      {"37.5℃", vkInternal, Internal("37.5℃"), true},
      {"full width ３７．５", vkInternal, Internal("３７．５"), true},
      {"full-width comma ３７，５", vkInternal, Internal("３７，５"), true},
      {"decimal comma 37,5: the line holds a column too many", vkInternal, Internal("37,5"), false},
      {"a comma in the complaint moves 38.0 of the treatment into the temperature's column", vkInternal,
       InternalLine("09:00", "9:30", "1-1", Yamada1(), "かぜ,気味", "", "38.0", "36.5"), false},
      {"blank", vkInternal, Internal(""), false},
      {"unreadable 微熱", vkInternal, Internal("微熱"), false},
      {"two points", vkInternal, Internal("37.5.1"), false},
      {"complaint 発熱, no temperature", vkInternal, Internal("", "発熱"), true},
      {"complaint 発　熱 with a blank", vkInternal, Internal("36.5", "発　熱"), true},
      {"complaint 発熱感 is another", vkInternal, Internal("", "発熱感"), false},
      {"surgical 38.2", vkSurgical,
       SurgicalLine("10:00", "10:10", "1-1", Yamada1(), "38.2", "すり傷", "右ひざ", "", "消毒"), true},
      {"surgical 36.5", vkSurgical,
       SurgicalLine("10:00", "10:10", "1-1", Yamada1(), "36.5", "すり傷", "右ひざ", "", "消毒"), false},
  };
  for (const RuleCase& each : cases) {
    EXPECT_EQ(IsFeverVisit(Visit(each.kind, each.line)), each.fever) << each.name;
  }
}

TEST(FeverDays, TheDayAndTheWeekdaysBeforeIt) {
  // The day itself comes first, even a Saturday, followed by the two nearest earlier weekdays.
  // Public holidays are not skipped: Friday 1 January 2027 is among the days for Monday the 4th.
  const struct {
    Date day;
    std::vector<Date> days;
  } cases[] = {
      {{2026, 12, 16}, {{2026, 12, 16}, {2026, 12, 15}, {2026, 12, 14}}},  // Wednesday
      {{2026, 12, 14}, {{2026, 12, 14}, {2026, 12, 11}, {2026, 12, 10}}},  // Monday: back over the weekend
      {{2026, 12, 19}, {{2026, 12, 19}, {2026, 12, 18}, {2026, 12, 17}}},  // a Saturday's event
      {{2027, 1, 4}, {{2027, 1, 4}, {2027, 1, 1}, {2026, 12, 31}}},        // over the turn of the year
  };
  for (const auto& each : cases) {
    EXPECT_EQ(FeverDays(each.day), each.days)
        << each.day.year << "/" << each.day.month << "/" << each.day.day;
  }
}

Bytes Student(int number) {
  return std::to_string(number) + Sjis(",生徒　") + std::to_string(number) + Sjis(",男");
}

// The complaint is a headache, so the temperature alone decides; the default 38.0 makes the visit
// a fever.
Bytes Fever(const char* cls, int number, const char* temperature = "38.0") {
  return InternalLine("09:00", "9:30", cls, Student(number), "頭痛", "", "休養", Sjis(temperature).c_str());
}

Bytes Injury(const char* cls, int number, const char* temperature) {
  return SurgicalLine("10:00", "10:10", cls, Student(number), Sjis(temperature).c_str(), "すり傷", "右ひざ",
                      "", "消毒");
}

// Wednesday 16 December 2026, in a window whose list stands in for the
// day's internal-medicine log. 1-1: number 3 on Friday (outside the three
// days), 4 on Monday and again on Tuesday, 5 with an injury and a fever on
// Tuesday, 6 only in the saved log of the day (deleted from the list since),
// 7 in the window's list; 1-2: 8 on Monday.
class FeverFolder : public testing::Test {
 protected:
  void SetUp() override {
    folder.Write("2026-12-11H.CSV", Stored({Fever("1-1", 3)}));
    // Number 9 is in the class and within the three days but has 36.5, so it must not turn up in a
    // count.
    folder.Write("2026-12-14H.CSV",
                 Stored({Fever("1-1", 4, "37.8"), Fever("1-2", 8), Fever("1-1", 9, "36.5")}));
    folder.Write("2026-12-15H.CSV", Stored({Fever("1-1", 4, "３８．１")}));
    folder.Write("2026-12-15G.CSV", Stored({Injury("1-1", 5, "37.5度")}));
    folder.Write("2026-12-16H.CSV", Stored({Fever("1-1", 6)}));
    // Has to come after the writes, since the index reads the logs that are in the folder at this
    // moment.
    index.Refresh(records::FromNativePath(folder.path().string()), kSettings, {{2026, 12, 16}, 10, 0, 0});
  }
  TempFolder folder;
  VisitIndex index;
  // The second line is a 1-1 student without fever, who must stay out of the count.
  const Lines list{Fever("1-1", 7, "37.9"), Internal("36.5")};
};

TEST_F(FeverFolder, CountsTheDistinctStudentsOfTheClassOverTheThreeDays) {
  // The blanks around the class name are deliberate: they must not keep it from matching 1-1.
  const FeverCount count = CountFever(index, " 1-1 ", {2026, 12, 16}, vkInternal, list);
  EXPECT_EQ(count.days, (std::vector<std::pair<Date, Lines>>{
                            {{2026, 12, 16}, {"7"}}, {{2026, 12, 15}, {"4", "5"}}, {{2026, 12, 14}, {"4"}}}));
  // The days hold four entries, 7, 4, 5 and 4 again; number 4 counts once, which leaves 3.
  EXPECT_EQ(count.students, 3);
  // With no threshold passed, 3 students warn, while the 2 in FollowsChangedAndRemovedLogs do not.
  EXPECT_TRUE(count.warning);
  EXPECT_EQ(records::DecodeCp932(FeverText(count)), "発熱3人");
  // One line per day, newest first, with the numbers joined by "、" and no line break at the end.
  EXPECT_EQ(records::DecodeCp932(FeverDetails("1-1", count, kSettings)),
            "1-1 の発熱（37.5度以上または主訴「発熱」）\n"
            "2026/12/16(水) 7番\n"
            "2026/12/15(火) 4番、5番\n"
            "2026/12/14(月) 4番");

  // Below the threshold, and another class.
  EXPECT_FALSE(CountFever(index, "1-1", {2026, 12, 16}, vkInternal, list, 4).warning);
  const FeverCount other = CountFever(index, "1-2", {2026, 12, 16}, vkInternal, list);
  EXPECT_EQ(other.students, 1);
  EXPECT_FALSE(other.warning);
  EXPECT_EQ(CountFever(index, "2-1", {2026, 12, 16}, vkInternal, list).students, 0);
  // A class without fever gets an empty text, not a count of zero.
  EXPECT_EQ(FeverText(CountFever(index, "2-1", {2026, 12, 16}, vkInternal, list)), "");
}

// A surgical window's list stands in for the day's surgical log only: the
// day's saved internal-medicine log counts then.
TEST_F(FeverFolder, TheWindowsListStandsInForItsOwnKindOnly) {
  // The empty list replaces only the surgical log of the 16th, so number 6 comes back from the
  // saved internal log and 7 is gone. With 4 and 5 from the earlier days the total is again 3.
  const FeverCount count = CountFever(index, "1-1", {2026, 12, 16}, vkSurgical, {});
  EXPECT_EQ(count.days.front().second, Lines{"6"});
  EXPECT_EQ(count.students, 3);
}

// The index follows saves: a fever taken back, a log gone.
TEST_F(FeverFolder, FollowsChangedAndRemovedLogs) {
  // Number 4 drops to 36.9 on Tuesday, and removing the surgical log takes away number 5, leaving
  // that day without a fever.
  folder.Write("2026-12-15H.CSV", Stored({Fever("1-1", 4, "36.9")}));
  std::filesystem::remove(folder.path() / "2026-12-15G.CSV");
  index.Refresh(records::FromNativePath(folder.path().string()), kSettings, {{2026, 12, 16}, 10, 0, 0});
  const FeverCount count = CountFever(index, "1-1", {2026, 12, 16}, vkInternal, list);
  // A day without fevers keeps its place with an empty list, so positions in days still match
  // those of FeverDays.
  EXPECT_EQ(count.days[1].second, Lines{});
  // Number 7 from the list and number 4, whose 37.8 on Monday still stands.
  EXPECT_EQ(count.students, 2);
  EXPECT_FALSE(count.warning);
}

}  // namespace
}  // namespace reports
