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
