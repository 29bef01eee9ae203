// The monthly report of November 2026 from a folder counted by hand
// (tests/support/monthlyfolder.cpp).

#include <gtest/gtest.h>

#include "records/codepage.h"
#include "records/files.h"
#include "records/schoolyears.h"
#include "reports/stats/classorder.h"
#include "reports/stats/monthly.h"
#include "reports/stats/monthlysheet.h"
#include "reports/stats/report.h"
#include "tests/support/monthlyfolder.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tabletext.h"

namespace reports {
namespace {

using testsupport::TableText;

class MonthlyFolder : public testing::Test {
 protected:
  MonthlyFolder() { testsupport::WriteMonthlyFolder(folder_); }

  Report Read(ReportOptions options = {}) const {
    // Set here whatever the test passes, as the expected tables take a student as frequent from
    // two visits on.
    options.frequentVisits = 2;
    return ReadMonthlyReport(path_, 2026, 11, testsupport::Japanese(), ReadClassOrder(path_), options);
  }

  testsupport::TempFolder folder_;
  // Members are built in the order they are declared, so path_ must stay below folder_, which it
  // reads.
  const records::Bytes path_ = records::FromNativePath(testsupport::NativeOf(folder_.path()));
};

TEST_F(MonthlyFolder, CountsTheDaysWithVisitsAndTheVisitsPerDay) {
  const Report report = Read();
  EXPECT_TRUE(report.monthly);
  EXPECT_EQ(report.period, (Period{{2026, 11, 1}, {2026, 11, 30}}));
  EXPECT_EQ(report.visits, (VisitTotals{7, 2}));
  // One day has visits of both kinds, so 2 and 2 days make 3, not 4. The averages divide by the
  // days with visits: 7 / 2 = 3.5 and 9 / 3 = 3.0.
  EXPECT_EQ(TableText(report, TableId::VisitDays),
            "来室日数\n"
            "区分|来室のあった日数|来室数|1日あたり\n"
            "内科|2|7|3.5\n"
            "外科|2|2|1.0\n"
            "計|3|9|3.0\n");
}

TEST_F(MonthlyFolder, CountsTheEnrolmentByGradeAndClass) {
  const Report report = Read();
  // Grade 1 holds the numbers of 1-1 alone, since 1-2 has no roster; the totals of both tables
  // must still agree at 5.
  EXPECT_EQ(TableText(report, TableId::EnrolmentByGrade),
            "在籍数（学年）\n"
            "学年|男|女|（未記入）|計\n"
            "1|2|1|0|3\n"
            "2|0|1|1|2\n"
            "合計|2|2|1|5\n");
  // 1-2 has no roster: no count rather than 0.
  EXPECT_EQ(TableText(report, TableId::EnrolmentByClass),
            "在籍数（クラス）\n"
            "クラス|男|女|（未記入）|計\n"
            "1-1|2|1|0|3\n"
            "1-2||||\n"
            "2-1|0|1|1|2\n"
            "合計|2|2|1|5\n");
}

// 01 青木 taken out of 1-1's roster, as the lists window does it, on the
// day given: a month that began before that day, in the same school year,
// still counts him.
TEST_F(MonthlyFolder, AChildWhoLeftCountsInTheMonthsOfTheYearBeforeTheyLeft) {
  const Report before = Read();
  folder_.Write("class/1-1.CSV", records::Sjis("\r\n02,石井　花子,女\r\n03,上野　健,M\r\n"));
  const struct {
    records::Date left;
    const char* class11;  // 1-1's row of 在籍数（クラス）
  } cases[] = {
      {{2026, 12, 10}, "1-1|2|1|0|3"},  // after November
      {{2026, 11, 1}, "1-1|2|1|0|3"},   // on the month's first day
      {{2026, 10, 31}, "1-1|1|1|0|2"},  // before it
      {{2026, 3, 31}, "1-1|1|1|0|2"},   // in the school year before
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.class11);
    folder_.Write("名簿/転出.CSV", "");  // no child left yet
    records::RecordLeavers(path_, c.left, "1-1", {records::Sjis("01,青木　一郎,男")});
    const Report report = Read();
    EXPECT_NE(TableText(report, TableId::EnrolmentByClass).find(c.class11), std::string::npos)
        << TableText(report, TableId::EnrolmentByClass);
    if (c.left >= records::Date{2026, 11, 1}) {
      EXPECT_EQ(TableText(report, TableId::UsageByGradeAndSex),
                TableText(before, TableId::UsageByGradeAndSex));
    }
  }
}

TEST_F(MonthlyFolder, CountsVisitsStudentsAndRatesByGradeAndSex) {
  // Rates divide visits, not students, by the enrolment: grade 1 has 4 internal visits by 3
  // enrolled, 133.3. Where no one is enrolled, as in grade 9, － stands for the rate. A student
  // with both kinds of visit is one person in the total, so 1 and 1 give 1. The bottom line has 6
  // internal visits, not 7, because the unreadable line is in no grade.
  EXPECT_EQ(TableText(Read(), TableId::UsageByGradeAndSex),
            "来室者数・利用率\n"
            "学年|性別|在籍数|内科来室数|内科実人数|内科利用率|外科来室数|外科実人数|外科利用率|来室数計|"
            "実人数計|利用率計\n"
            "1|男|2|2|1|100.0|1|1|50.0|3|1|150.0\n"
            "1|女|1|1|1|100.0|0|0|0.0|1|1|100.0\n"
            "1|（未記入）|0|1|0|－|0|0|－|1|0|－\n"
            "1|計|3|4|2|133.3|1|1|33.3|5|2|166.7\n"
            "2|男|0|0|0|－|0|0|－|0|0|－\n"
            "2|女|1|1|1|100.0|0|0|0.0|1|1|100.0\n"
            "2|（未記入）|1|0|0|0.0|1|1|100.0|1|1|100.0\n"
            "2|計|2|1|1|50.0|1|1|50.0|2|2|100.0\n"
            "9|男|0|0|0|－|0|0|－|0|0|－\n"
            "9|女|0|1|1|－|0|0|－|1|1|－\n"
            "9|（未記入）|0|0|0|－|0|0|－|0|0|－\n"
            "9|計|0|1|1|－|0|0|－|1|1|－\n"
            "全学年|男|2|2|1|100.0|1|1|50.0|3|1|150.0\n"
            "全学年|女|2|3|3|150.0|0|0|0.0|3|3|150.0\n"
            "全学年|（未記入）|1|1|0|100.0|1|1|100.0|2|1|200.0\n"
            "全学年|計|5|6|4|120.0|2|2|40.0|8|5|160.0\n");
}

TEST_F(MonthlyFolder, ComparesTheMonthWithTheMonthBeforeAndTheSameMonthAYearBefore) {
  const Report report = Read();
  // Differences are this month minus the other: 7 - 2 = 5 and 7 - 1 = 6. A negative one keeps its
  // sign, as the -2 for Wednesday further down.
  EXPECT_EQ(TableText(report, TableId::CompareTotals),
            "比較（合計）\n"
            "区分|2026/11|2026/10|前月との差|2025/11|前年同月との差\n"
            "内科|7|2|5|1|6\n"
            "外科|2|0|2|1|1\n"
            "計|9|2|7|2|7\n");
  // The complaints add up to 8 for November, one less than the 9 visits, as the unreadable line
  // gives no complaint.
  EXPECT_EQ(TableText(report, TableId::CompareComplaints),
            "比較（主訴）\n"
            "主訴|2026/11|2026/10|前月との差|2025/11|前年同月との差\n"
            "頭痛|3|2|1|1|2\n"
            "すり傷|1|0|1|1|0\n"
            "気分不良|1|0|1|0|1\n"
            "打撲|1|0|1|0|1\n"
            "発熱|1|0|1|0|1\n"
            "腹痛|1|0|1|0|1\n");
  // Only 青木 comes twice in some month; 石井 once in each, and 1-1 01 of a
  // year before is another student.
  EXPECT_EQ(TableText(report, TableId::CompareFrequentVisitors),
            "比較（頻回来室者）\n"
            "クラス|番号|氏名|2026/11|2026/10|前月との差|2025/11|前年同月との差\n"
            "1-1|01|青木　一郎|3|1|2|0|3\n");
  // Every weekday, with visits or not; the unreadable line counts here, as in 曜日.
  EXPECT_EQ(TableText(report, TableId::CompareWeekdays),
            "比較（曜日）\n"
            "曜日|2026/11|2026/10|前月との差|2025/11|前年同月との差\n"
            "月|3|0|3|0|3\n"
            "火|5|0|5|0|5\n"
            "水|0|0|0|2|-2\n"
            "木|0|2|-2|0|0\n"
            "金|1|0|1|0|1\n"
            "土|0|0|0|0|0\n"
            "日|0|0|0|0|0\n");
  EXPECT_EQ(TableText(report, TableId::FrequentVisitors),
            "頻回来室者\n"
            "クラス|番号|氏名|内科|外科|計\n"
            "1-1|01|青木　一郎|2|1|3\n");
}

TEST_F(MonthlyFolder, SaysWhatTheRatesDivideByAndWhatTheEnrolmentLacks) {
  const Report report = Read();
  std::string notes;
  // The notes are joined, so the checks below ask for a phrase in some note and not for the order
  // or number of the notes.
  for (const records::Bytes& note : report.heading.notes) notes += records::DecodeCp932(note) + "\n";
  EXPECT_NE(notes.find("利用率は来室数 ÷ 在籍数 × 100"), std::string::npos) << notes;
  EXPECT_NE(notes.find("1日あたりは来室数 ÷ 来室のあった日数"), std::string::npos) << notes;
  EXPECT_NE(notes.find("名簿のないクラス（1-2）"), std::string::npos) << notes;
  EXPECT_NE(notes.find("Class.TXT にないクラス（9-9）"), std::string::npos) << notes;
  EXPECT_NE(notes.find("読み取れない行（1 件）"), std::string::npos) << notes;
  EXPECT_EQ(records::DecodeCp932(report.heading.title), "保健室月報");
}

TEST_F(MonthlyFolder, HiddenNamesGiveClassAndNumberAfterTheComparisons) {
  ReportOptions options;
  options.hideNames = true;
  const Report report = Read(options);
  EXPECT_TRUE(report.heading.namesHidden);
  // The heading 氏名 becomes 生徒 and the cell gives class and number, but the counts 3, 1 and 0 are
  // the same as with names: hiding must not disturb the matching of a student between the months.
  EXPECT_EQ(TableText(report, TableId::CompareFrequentVisitors),
            "比較（頻回来室者）\n"
            "クラス|番号|生徒|2026/11|2026/10|前月との差|2025/11|前年同月との差\n"
            "1-1|01|1-1 01番|3|1|2|0|3\n");
  // Each table of the report is searched, so one added later is covered without a change here.
  for (const Table& table : report.tables) {
    const std::string text = TableText(table);
    for (const std::string& name : testsupport::MonthlyFolderNames()) {
      EXPECT_EQ(text.find(name), std::string::npos) << text;
    }
  }
}

// Everything a report shows, as UTF-8 text.
std::string ReportText(const Report& report) {
  std::string text;
  for (const Table& table : report.tables) text += TableText(table);
  for (const records::Bytes& note : report.heading.notes) text += records::DecodeCp932(note) + "\n";
  return text;
}

// A class list saved by Notepad in UTF-8, with its mark, is read as the same
// list in code page 932: the statistics and the monthly report give the same
// classes, in the list's order, with their enrolment.
TEST_F(MonthlyFolder, AClassListInUtf8WithAMarkGivesTheSameClassesInTheSameOrder) {
  // Not in the order of the names' bytes, so that the order is the list's.
  const std::string classes = "2-1\r\n1-1\r\n1-2\r\n";
  folder_.Write("Class.TXT", classes);
  const Period november{{2026, 11, 1}, {2026, 11, 30}};
  const std::string statistics =
      ReportText(ReadReport(path_, november, testsupport::Japanese(), ReadClassOrder(path_), {}));
  const std::string monthly = ReportText(Read());
  ASSERT_NE(statistics.find("クラス|内科|外科|計\n2-1|"), std::string::npos) << statistics;
  ASSERT_NE(monthly.find("クラス|男|女|（未記入）|計\n2-1|0|1|1|2\n1-1|2|1|0|3\n"), std::string::npos)
      << monthly;

  folder_.Write("Class.TXT", std::string(records::kUtf8Mark) + classes);
  EXPECT_EQ(ReportText(ReadReport(path_, november, testsupport::Japanese(), ReadClassOrder(path_), {})),
            statistics);
  EXPECT_EQ(ReportText(Read()), monthly);
}

std::string Utf8(const records::Bytes& bytes) { return records::DecodeCp932(bytes); }

std::string MonthText(const SheetMonth& month) {
  std::string text = Utf8(month.month) + ":";
  if (!month.visits) return text + " 記録なし";
  for (const long count : *month.visits) text += " " + std::to_string(count);
  return text;
}

TEST_F(MonthlyFolder, ThePageCountsTheMonthAndNamesNobodyUnlessAsked) {
  const Report report = Read();
  ASSERT_TRUE(report.sheet);
  const MonthlySheet& sheet = *report.sheet;
  EXPECT_EQ(Utf8(sheet.monthText), "2026年11月");
  EXPECT_EQ(sheet.visits, (std::array<long, 3>{7, 2, 9}));
  EXPECT_EQ(MonthText(sheet.months[0]), "2026年11月: 7 2 9");
  EXPECT_EQ(MonthText(sheet.months[1]), "2026年10月: 2 0 2");
  EXPECT_EQ(MonthText(sheet.months[2]), "2025年11月: 1 1 2");
  ASSERT_EQ(sheet.frequent.size(), 1u);
  EXPECT_EQ(Utf8(sheet.frequent[0]), "1-1 01番 3回");
  EXPECT_EQ(sheet.frequentThreshold, 2);
  EXPECT_FALSE(report.appendix);

  ReportOptions named;
  named.frequentNames = true;
  EXPECT_EQ(Utf8(Read(named).sheet->frequent.at(0)), "1-1 01番 3回　青木　一郎");
  named.hideNames = true;  // 氏名を出さない wins
  EXPECT_EQ(Utf8(Read(named).sheet->frequent.at(0)), "1-1 01番 3回");
  named.japaneseEra = true;
  EXPECT_EQ(Utf8(Read(named).sheet->monthText), "令和8年11月");
  EXPECT_EQ(Utf8(Read(named).sheet->months[2].month), "令和7年11月");
}

// A month without a visit logged has no count to compare: 記録なし, and no
// difference, rather than 0 and a rise.
TEST_F(MonthlyFolder, AMonthWithoutLogsReadsNoRecordsNotNought) {
  // January 2027 has no logs, nor has January 2026; December 2026 has one.
  const Report report = ReadMonthlyReport(path_, 2027, 1, testsupport::Japanese(), ReadClassOrder(path_), {});
  EXPECT_EQ(MonthText(report.sheet->months[0]), "2027年1月: 記録なし");
  EXPECT_EQ(MonthText(report.sheet->months[1]), "2026年12月: 1 0 1");
  EXPECT_EQ(MonthText(report.sheet->months[2]), "2026年1月: 記録なし");
  EXPECT_EQ(TableText(report, TableId::CompareTotals),
            "比較（合計）\n"
            "区分|2027/01|2026/12|前月との差|2026/01|前年同月との差\n"
            "内科|記録なし|1|－|記録なし|－\n"
            "外科|記録なし|0|－|記録なし|－\n"
            "計|記録なし|1|－|記録なし|－\n");
}

// Each period runs from the first to the last day of its month, so the length of the month
// matters: the last check needs 29 February, as 2028 is a leap year.
TEST(MonthlyPeriods, TheMonthBeforeJanuaryIsDecemberOfTheYearBefore) {
  const MonthlyPeriods periods = PeriodsOfMonth(2027, 1);
  EXPECT_EQ(periods.previous, (Period{{2026, 12, 1}, {2026, 12, 31}}));
  EXPECT_EQ(periods.lastYear, (Period{{2026, 1, 1}, {2026, 1, 31}}));
  EXPECT_EQ(PeriodsOfMonth(2028, 3).previous, (Period{{2028, 2, 1}, {2028, 2, 29}}));
}

}  // namespace
}  // namespace reports
