// The heat map of the fevers, taken from the 発熱 table of a report counted
// from day logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/charts.h"
#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "reports/logs/visits.h"
#include "reports/stats/report.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"

namespace {

using records::Sjis;

// A day log as the entry windows store it, from UTF-8 visit lines.
std::string StoredLog(const std::vector<std::string>& lines) {
  std::string log;
  for (const std::string& line : lines) log += records::QuoteLine(Sjis(line)) + "\r\n";
  return log;
}

std::string Internal(const std::string& studentClass, int number, const std::string& complaint,
                     const std::string& temperature) {
  return "10:00, 10:30," + studentClass + "," + std::to_string(number) + ",青木　一郎,男," + complaint +
         ",,,,,,,,,,,休養," + temperature;
}

std::vector<std::string> Utf8(const records::Lines& lines) {
  std::vector<std::string> texts;
  for (const records::Bytes& line : lines) texts.push_back(records::DecodeCp932(line));
  return texts;
}

// Friday 11 to Tuesday 15 December 2026. Fevers: 2-1 on the Friday, 1-2
// (first in the list) at a Saturday event, two in 2-1 on the Monday (one of
// each kind, one by the complaint alone), and
// 9-9, a class the list lacks, on the Tuesday, beside a visit without one.
class FeverHeatMapTest : public testing::Test {
 protected:
  FeverHeatMapTest() {
    folder_.Write("2026-12-11H.CSV",
                  StoredLog({Internal("2-1", 5, "頭痛", "38.0"), Internal("1-2", 1, "腹痛", "37.4"),
                             Internal("1-1", 2, "腹痛", "36.5")}));
    folder_.Write("2026-12-12H.CSV", StoredLog({Internal("1-2", 2, "頭痛", "37.8")}));
    folder_.Write("2026-12-14H.CSV", StoredLog({Internal("2-1", 7, "発熱", "")}));
    folder_.Write("2026-12-14G.CSV",
                  StoredLog({"12:10,12:20,2-1,6,佐藤　次郎,男,37.5,打撲,頭,,,衝突,休み時間,患部冷却,５分"}));
    folder_.Write("2026-12-15H.CSV",
                  StoredLog({Internal("1-1", 1, "頭痛", "36.5"), Internal("9-9", 3, "頭痛", "39.0")}));
  }

  reports::Report Read(const reports::Period& period) const {
    const records::Bytes path = records::FromNativePath(testsupport::NativeOf(folder_.path()));
    return reports::ComputeReport(reports::ReadPeriod(path, period, testsupport::Japanese()), period,
                                  {"1-2", "2-1", "1-1"}, reports::ReportOptions{});
  }

  testsupport::TempFolder folder_;
};

TEST_F(FeverHeatMapTest, ARowForEachClassWithAFeverAndACellForEachSchoolDay) {
  const reports::Report report = Read({{2026, 12, 11}, {2026, 12, 15}});
  const std::optional<exports::Chart> chart = exports::FeverHeatMap(report);
  ASSERT_TRUE(chart);
  EXPECT_EQ(chart->shape, exports::ChartShape::HeatMap);
  EXPECT_EQ(chart->table, report.Find(reports::TableId::Fevers));
  // The Saturday with a fever is a column; the Sunday without one is not.
  EXPECT_EQ(Utf8(chart->categories), (std::vector<std::string>{"12/11", "12/12", "12/14", "12/15"}));
  // The classes in the order of the list, the one it lacks after them.
  std::vector<std::string> classes;
  std::vector<std::vector<double>> values;
  for (const exports::ChartSeries& series : chart->series) {
    classes.push_back(records::DecodeCp932(series.name));
    values.push_back(series.values);
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"1-2", "2-1", "9-9"}));
  EXPECT_EQ(values, (std::vector<std::vector<double>>{{0, 1, 0, 0}, {1, 0, 2, 0}, {0, 0, 0, 1}}));
}

TEST_F(FeverHeatMapTest, SchoolDaysWithoutAFeverStandAsEmptyColumnsAndAPeriodWithoutOneHasNoMap) {
  // Monday 14 to Friday 18: the days after the logs are columns too.
  const std::optional<exports::Chart> week = exports::FeverHeatMap(Read({{2026, 12, 14}, {2026, 12, 18}}));
  ASSERT_TRUE(week);
  EXPECT_EQ(Utf8(week->categories), (std::vector<std::string>{"12/14", "12/15", "12/16", "12/17", "12/18"}));
  EXPECT_FALSE(exports::FeverHeatMap(Read({{2026, 12, 16}, {2026, 12, 18}})));
  // A report without the table, as an older one, has none either.
  reports::Report withoutTable = Read({{2026, 12, 11}, {2026, 12, 15}});
  std::erase_if(withoutTable.tables,
                [](const reports::Table& table) { return table.id == reports::TableId::Fevers; });
  EXPECT_FALSE(exports::FeverHeatMap(withoutTable));
}

}  // namespace
