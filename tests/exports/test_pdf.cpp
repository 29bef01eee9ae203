// The PDF of a report, as the command line writes it: no Qt application and
// no display beforehand. Its text is read back with pdftotext.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "exports/charts.h"
#include "exports/pdf.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "reports/entry/history.h"
#include "tests/support/historyfolder.h"
#include "tests/support/samplereport.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testsupport::Utf8;

// The standard output of a tool of poppler-utils.
std::string Output(const std::vector<std::string>& arguments) {
  const testsupport::ToolRun run = testsupport::RunTool(arguments);
  EXPECT_TRUE(run.succeeded) << arguments[0];
  return run.output;
}

// The text of the pages first to last as laid out, each run of blanks as
// one blank.
std::string PdfText(const std::filesystem::path& file, int first = 1, int last = 0) {
  std::vector<std::string> arguments = {"pdftotext", "-layout", "-enc", "UTF-8", "-f", std::to_string(first)};
  if (last > 0) arguments.insert(arguments.end(), {"-l", std::to_string(last)});
  arguments.insert(arguments.end(), {testsupport::ToolPath(file), "-"});
  std::string text = Output(arguments);
  std::string squeezed;
  for (char c : text) {
    if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
  }
  return squeezed;
}

int PageCount(const std::filesystem::path& file) {
  const std::string info = Output({"pdfinfo", testsupport::ToolPath(file)});
  const std::size_t at = info.find("Pages:");
  return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

// The size of each page, as pdfinfo gives it: "595 x 842" portrait A4.
std::string PageSize(const std::filesystem::path& file, int page) {
  const std::string info = Output(
      {"pdfinfo", "-f", std::to_string(page), "-l", std::to_string(page), testsupport::ToolPath(file)});
  const std::string label = " " + std::to_string(page) + " size:";
  std::size_t at = info.find(label);
  if (at == std::string::npos) return "none";
  at = info.find_first_not_of(' ', at + label.size());
  return info.substr(at, info.find(" pts", at) - at);
}

// The height of the smallest word of the file: pdftotext -bbox gives each
// word's box as high as its font's size.
double SmallestTextHeight(const std::filesystem::path& file) {
  const std::string boxes = Output({"pdftotext", "-bbox", testsupport::ToolPath(file), "-"});
  double smallest = 1e9;
  for (std::size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at + 1)) {
    const auto value = [&](const char* name) {
      const std::size_t from = boxes.find(name, at) + std::string_view(name).size();
      return std::stod(boxes.substr(from, boxes.find('"', from) - from));
    };
    smallest = std::min(smallest, value("yMax=\"") - value("yMin=\""));
  }
  return smallest;
}

class PdfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As from a terminal without a display.
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
  }
  testsupport::TempFolder folder;
  std::filesystem::path file = folder.path() / "report.pdf";
  reports::Report report = testsupport::SampleReport();
};

TEST_F(PdfTest, HoldsTheHeadingTheChartsAndEveryTableOnA4WithEmbeddedFonts) {
  exports::WriteReportPdf(report, file.string());
  const std::string text = PdfText(file);
  // The font draws the wave dash of the period as 〜.
  EXPECT_THAT(text, AllOf(HasSubstr("保健室来室状況"), HasSubstr("期間 2026/11/20〜2026/12/19")));
  EXPECT_THAT(text, AllOf(HasSubstr("月別来室者数"), HasSubstr("主訴（上位10）"), HasSubstr("来室時間帯"),
                          HasSubstr("曜日別来室者数"), HasSubstr("内科・外科の割合")));
  for (const reports::Table& table : report.tables) {
    SCOPED_TRACE(Utf8(table.title));
    EXPECT_THAT(text, HasSubstr(Utf8(table.title)));
    std::string header;
    for (const records::Bytes& cell : table.header) header += (header.empty() ? "" : " ") + Utf8(cell);
    EXPECT_THAT(text, HasSubstr(header));
  }
  // Rows read left to right, counts included.
  // pdftotext shows the full-width blank of a name as blanks.
  EXPECT_THAT(text, AllOf(HasSubstr("2026/12 5 2 7"), HasSubstr("合計 8 3 11"),
                          HasSubstr("1-1 07 山田 太郎 3 1 4"), HasSubstr("20261202G.CSV \"9:00\",\"a,b\"")));

  EXPECT_THAT(Output({"pdfinfo", testsupport::ToolPath(file)}), HasSubstr("(A4)"));
  // Every font is embedded: the column emb, fifth from the end, says yes.
  std::istringstream fonts(Output({"pdffonts", testsupport::ToolPath(file)}));
  int embedded = 0;
  for (std::string line; std::getline(fonts, line);) {
    std::istringstream fields(line);
    const std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
    if (f.size() < 6 || f[0].starts_with("name") || f[0].starts_with("---")) continue;
    EXPECT_EQ(f[f.size() - 5], "yes") << line;
    ++embedded;
  }
  EXPECT_GT(embedded, 0);
}

TEST_F(PdfTest, ALongTableGoesOnWithItsTitleAndHeaderOnTheNextPage) {
  reports::Table& unreadable = report.tables[5];
  for (int i = 0; i < 150; ++i) unreadable.rows.push_back({"20261201H.CSV", "line " + std::to_string(i)});
  exports::WriteReportPdf(report, file.string());
  const int pages = PageCount(file);
  int continued = 0;
  for (int page = 1; page <= pages; ++page) {
    const std::string text = PdfText(file, page, page);
    if (text.find("H.CSV line ") == std::string::npos || text.find("読み取れない行\n") != std::string::npos)
      continue;
    EXPECT_THAT(text, HasSubstr("読み取れない行（続き）\nファイル 行")) << page;
    ++continued;
  }
  EXPECT_GE(continued, 2);
  EXPECT_THAT(PdfText(file), HasSubstr("20261201H.CSV line 149"));
}

// Every page names the school, the report and its period above, its number
// among all and the day it was made below; no text is smaller than 9 points.
TEST_F(PdfTest, EveryPageHasTheHeaderAndFooterAndNoTextBelowNinePoints) {
  report.heading.school = records::Sjis("若葉台小学校");
  report.heading.made = {2026, 12, 21};
  for (int i = 0; i < 150; ++i)
    report.tables[5].rows.push_back({"20261201H.CSV", "line " + std::to_string(i)});
  exports::WriteReportPdf(report, file.string());
  const int pages = PageCount(file);
  ASSERT_GE(pages, 3);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::string text = PdfText(file, page, page);
    // pdftotext reads the footer's "1 / 3" as 1/3.
    EXPECT_THAT(text,
                AllOf(HasSubstr("若葉台小学校 保健室来室状況 2026/11/20〜2026/12/19"),
                      HasSubstr(std::to_string(page) + "/" + std::to_string(pages) + " 作成 2026/12/21")));
  }
  EXPECT_GE(SmallestTextHeight(file), 8.99);
}

// A day's report opens with its day sheets on a landscape page, every cell
// whole: a long treatment wraps inside its cell rather than being cut.
TEST_F(PdfTest, ADaysSheetComesFirstOnALandscapePageWithNothingCut) {
  report.period = {{2026, 12, 1}, {2026, 12, 1}};
  reports::Table& sheet = report.tables[6];
  sheet.header.clear();
  for (const char* title :
       {"日付",  "来室時刻", "退室時刻", "クラス", "番号",   "氏名", "性別",     "主訴",     "原因1", "原因2",
        "原因3", "発生日時", "睡眠",     "疲労度", "心配事", "食欲", "家族会話", "学校生活", "処置",  "体温"})
    sheet.header.push_back(records::Sjis(title));
  records::Lines row;
  for (const char* cell : {"2026/12/01",
                           "10:45",
                           "11:29",
                           "3-2",
                           "12",
                           "髙木　凛",
                           "女",
                           "気分不良",
                           "睡眠不足",
                           "朝食抜き",
                           "生理痛",
                           "登校後",
                           "眠れない",
                           "疲れる",
                           "心配がある",
                           "食欲がない",
                           "会話がない",
                           "楽しくない",
                           "医療機関受診（担任付き添い）",
                           "36.9"})
    row.push_back(records::Sjis(cell));
  sheet.rows = {row};
  sheet.firstCountColumn = sheet.header.size();
  exports::WriteReportPdf(report, file.string());

  EXPECT_EQ(PageSize(file, 1), "842 x 595");
  const std::string first = PdfText(file, 1, 1);
  EXPECT_THAT(first, HasSubstr("保健日誌 2026/12/01"));
  // pdftotext sets a wrapped cell's lines apart: each word is there whole.
  for (const char* word :
       {"心配がある", "食欲がない", "会話がない", "楽しくない", "髙木", "36.9", "家族会話"})
    EXPECT_THAT(first, HasSubstr(word));
  EXPECT_THAT(first, HasSubstr("医療機関受診"));
  EXPECT_THAT(PdfText(file), Not(HasSubstr("…")));
  EXPECT_GE(SmallestTextHeight(file), 8.99);
}

// Over more than two school years the chart of the months gives way to one
// of the school years.
TEST_F(PdfTest, ALongPeriodChartsItsSchoolYearsInsteadOfItsMonths) {
  EXPECT_EQ(Utf8(exports::ReportCharts(report).front().caption), "月別来室者数");
  report.tables.insert(
      report.tables.begin() + 1,
      {reports::TableId::SchoolYears,
       records::Sjis("年度別"),
       {records::Sjis("年度"), records::Sjis("内科"), records::Sjis("外科"), records::Sjis("計")},
       {{records::Sjis("2025年度"), "3", "1", "4"}, {records::Sjis("2026年度"), "5", "2", "7"}},
       1});
  const std::vector<exports::Chart> charts = exports::ReportCharts(report);
  EXPECT_EQ(Utf8(charts.front().caption), "年度別来室者数");
  exports::WriteReportPdf(report, file.string());
  EXPECT_THAT(PdfText(file), AllOf(HasSubstr("年度別来室者数"), Not(HasSubstr("月別来室者数"))));
}

// A monthly report sets its own tables before the charts and ends with a
// box of ruled lines for the teacher's remarks.
TEST_F(PdfTest, AMonthlyReportEndsWithABoxForRemarks) {
  report.monthly = true;
  report.heading.title = records::Sjis("保健室月報");
  exports::WriteReportPdf(report, file.string());
  const std::string text = PdfText(file);
  const std::size_t months = text.find("月別\n月 内科 外科 計");
  const std::size_t charts = text.find("月別来室者数");
  ASSERT_NE(months, std::string::npos);
  ASSERT_NE(charts, std::string::npos);
  EXPECT_LT(months, charts);
  EXPECT_THAT(PdfText(file, PageCount(file), PageCount(file)), HasSubstr("所見・特記事項"));
  EXPECT_THAT(text, HasSubstr("保健室月報"));
}

// A student's history over many pages: each page names the student and
// repeats the columns' headings.
TEST_F(PdfTest, AHistoryNamesTheStudentAndItsColumnsOnEveryPage) {
  std::vector<reports::HistoryVisit> visits;
  for (int day = 1; day <= 28; ++day) {
    for (int hour = 8; hour < 12; ++hour) {
      const std::string arrival = std::to_string(hour) + ":00";
      visits.push_back(
          {{2026, 11, day},
           records::vkInternal,
           reports::Visit(records::vkInternal,
                          testsupport::InternalLine(arrival, arrival, "2-1", testsupport::Yamada2(), "頭痛",
                                                    "睡眠不足", "休養", "36.5"))});
    }
  }
  const reports::StudentKey student{"2-1", "12", records::Sjis("山田　花子")};
  const reports::Report history = reports::HistoryReport(student, student.name, visits, {2026, 11, 30},
                                                         records::JapaneseDesktopSettings(), {});
  exports::WriteReportPdf(history, file.string());
  const int pages = PageCount(file);
  ASSERT_GE(pages, 3);
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::string text = PdfText(file, page, page);
    EXPECT_THAT(text, AllOf(HasSubstr("来室履歴 2-1 12番 山田 花子"), HasSubstr("日付 区分 来室")));
  }
  EXPECT_GE(SmallestTextHeight(file), 8.99);
}

// The heat map of the fevers, drawn as the window draws it, stands right
// before their table; a report without fevers has none.
TEST_F(PdfTest, TheFeverHeatMapStandsBeforeTheFeverTable) {
  const std::string caption = "発熱の来室（クラス・日別）";
  exports::WriteReportPdf(report, file.string());
  EXPECT_THAT(PdfText(file), Not(HasSubstr(caption)));

  using records::Sjis;
  report.tables.insert(
      report.tables.end() - 1,
      reports::Table{reports::TableId::Fevers,
                     Sjis("発熱"),
                     {Sjis("日付"), Sjis("曜日"), Sjis("クラス"), Sjis("内科"), Sjis("外科"), Sjis("計")},
                     {{"2026/12/01", Sjis("火"), "2-1", "1", "1", "2"},
                      {"2026/12/02", Sjis("水"), "2-1", "3", "0", "3"},
                      {Sjis("合計"), "", "", "4", "1", "5"}},
                     3,
                     true});
  exports::WriteReportPdf(report, file.string());
  const std::string text = PdfText(file);
  const std::size_t map = text.find(caption);
  ASSERT_NE(map, std::string::npos);
  const std::size_t table = text.find("発熱\n日付 曜日 クラス 内科 外科 計");
  ASSERT_NE(table, std::string::npos);
  EXPECT_LT(map, table);
  // The class beside its row, the days under their columns.
  const std::string between = text.substr(map, table - map);
  EXPECT_THAT(between, AllOf(HasSubstr("2-1"), HasSubstr("12/1"), HasSubstr("12/2")));
}

TEST_F(PdfTest, AnUnwritablePlaceIsAnErrorWithItsPathAndLeavesNothing) {
  const std::filesystem::path inMissingFolder = folder.path() / "missing" / "report.pdf";
  try {
    exports::WriteReportPdf(report, inMissingFolder.string());
    FAIL() << "no error";
  } catch (const records::PlatformError& error) {
    EXPECT_EQ(Utf8(error.text()), "ﾌｧｲﾙ " + inMissingFolder.string() + " を作成できません");
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(PdfTest, ReplacesAnEarlierFileWhole) {
  folder.Write("report.pdf", "old");
  exports::WriteReportPdf(report, file.string());
  EXPECT_THAT(PdfText(file), HasSubstr("保健室来室状況"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
