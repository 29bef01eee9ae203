// Every visit of a period as one list: both kinds of each day by arrival,
// every field under its heading, names left out on request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench/schoolyear.h"
#include "records/codepage.h"
#include "records/files.h"
#include "reports/logs/visitrows.h"
#include "reports/stats/report.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

using records::Sjis;

std::string Joined(const records::Lines& cells) {
  std::string text;
  for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "|" : "") + records::DecodeCp932(cells[i]);
  return text;
}

DayLogVisits Log(records::Date date, records::TVisitKind kind, const std::vector<std::string>& lines) {
  DayLogVisits log{date, kind, "/x/log", {}};
  for (const std::string& line : lines) log.visits.emplace_back(kind, Sjis(line));
  return log;
}

std::vector<DayLogVisits> TwoDays() {
  return {Log({2026, 12, 17}, records::vkInternal,
              {"16:00, "
               ":,3-1,4,鈴木　三郎,男,腹痛,かぜ,,,今朝,眠れた,疲れない,心配がない,食欲がある,会話がある,"
               "楽しい,休養,36.8",
               "8:09, 8:30,1-1,1,青木　一郎,男,頭痛,,,,,,,,,,,早退,37.9"}),
          Log({2026, 12, 17}, records::vkSurgical,
              {"8:09,8:20,1-2,5,山田　花子,女,36.5,打撲,右手,左手,,衝突,休み時間,湿布,５分"}),
          Log({2026, 12, 18}, records::vkInternal, {"午前 9:10, :,2-1,3,佐藤　次郎"})};
}

TEST(VisitRows, EveryVisitOfBothKindsADayByArrivalEachFieldUnderItsHeading) {
  VisitRowsBuilder builder({{2026, 12, 17}, {2026, 12, 18}}, false);
  builder.Add(TwoDays());
  const VisitRows rows = std::move(builder).Finish();
  EXPECT_EQ(Joined(rows.header),
            "日付|曜日|区分|来室時刻|退室時刻|クラス|番号|氏名|性別|主訴|原因１|原因２|原因３|発生日時|"
            "部位１|部位２|"
            "部位３|睡眠|疲労度|心配事|食欲|家族会話|学校生活|処置|体温|利用時間|備考");
  ASSERT_EQ(rows.rows.size(), 4u);
  EXPECT_EQ(Joined(rows.rows[0]),
            "2026/12/17|木|内科|8:09|8:30|1-1|1|青木　一郎|男|頭痛||||||||||||||早退|37.9||");
  // An injury's cause and when it happened share the illness's columns.
  EXPECT_EQ(Joined(rows.rows[1]),
            "2026/12/"
            "17|木|外科|8:09|8:20|1-2|5|山田　花子|女|打撲|衝突|||休み時間|右手|左手||||||||湿布|36.5|５分|");
  EXPECT_EQ(Joined(rows.rows[2]),
            "2026/12/"
            "17|木|内科|16:00||3-1|4|鈴木　三郎|男|腹痛|かぜ|||今朝||||眠れた|疲れない|心配がない|食欲がある|"
            "会話がある|楽しい|休養|36.8||");
  // A line of other columns keeps what stands before its name.
  EXPECT_EQ(Joined(rows.rows[3]), "2026/12/18|金|内科|午前 9:10||2-1|3||||||||||||||||||||読み取れない行");
  EXPECT_EQ(rows.header[rows.temperatureColumn], Sjis("体温"));
}

TEST(VisitRows, WithoutNamesTheNameColumnIsLeftOut) {
  VisitRowsBuilder builder({{2026, 12, 17}, {2026, 12, 18}}, true);
  builder.Add(TwoDays());
  const VisitRows rows = std::move(builder).Finish();
  EXPECT_TRUE(rows.namesHidden);
  EXPECT_EQ(Joined(rows.header).find("氏名"), std::string::npos);
  std::string shown;
  for (const records::Lines& row : rows.rows) shown += Joined(row) + "\n";
  for (const char* family : {"鈴木", "青木", "山田", "佐藤"})
    EXPECT_EQ(shown.find(family), std::string::npos);
  EXPECT_NE(shown.find("2026/12/17|木|内科|8:09|8:30|1-1|1|男|頭痛"), std::string::npos) << shown;
  EXPECT_EQ(rows.header[rows.temperatureColumn], Sjis("体温"));
}

// Each row of the tables that open onto their visits lists as many visits
// as it counts, over a month of the benchmarks' school year.
TEST(VisitRows, EachRowOfATableListsTheVisitsItCounts) {
  testsupport::TempFolder folder;
  const records::Bytes path = records::FromNativePath(testsupport::NativeOf(folder.path()));
  bench::SchoolYearShape shape;
  shape.varied = true;
  shape.schoolDays = 45;
  bench::WriteSchoolYears(path, shape, testsupport::Japanese());
  const Period period{{2026, 5, 1}, {2026, 5, 31}};
  const Report report = ReadReport(path, period, testsupport::Japanese(), {}, {});
  const VisitRows rows = ReadVisitRows(path, period, testsupport::Japanese(), false);
  ASSERT_EQ(static_cast<std::int64_t>(rows.rows.size()), report.visits.Total());
  int checked = 0;
  for (const Table& table : report.tables) {
    if (!ListsVisitsOf(table.id)) continue;
    for (const records::Lines& row : table.rows) {
      const records::Lines key(row.begin(),
                               row.begin() + static_cast<std::ptrdiff_t>(table.firstCountColumn));
      const std::size_t listed = RowsCountedBy(rows, table.id, key).size();
      if (key.front() == Sjis("合計")) {
        EXPECT_EQ(listed, 0u);
        continue;
      }
      // A visit with one cause in two of its columns is counted twice, listed once.
      const std::size_t counted = std::stoul(row.back());
      if (table.id == TableId::Causes || table.id == TableId::BodyParts) {
        EXPECT_LE(listed, counted) << Joined(row);
        EXPECT_GT(listed, 0u) << Joined(row);
      } else {
        EXPECT_EQ(listed, counted) << records::DecodeCp932(table.title) << ": " << Joined(row);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);
  EXPECT_TRUE(RowsCountedBy(rows, TableId::FrequentVisitors, {Sjis("1-1")}).empty());
}

}  // namespace
}  // namespace reports
