// The Excel workbook of a report, read back with openpyxl.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exports/charts.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/regional.h"
#include "records/visit.h"
#include "reports/logs/visitrows.h"
#include "reports/stats/report.h"
#include "tests/support/pdfwords.h"
#include "tests/support/recordfiles.h"
#include "tests/support/samplereport.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testsupport::Utf8;
using namespace std::string_literals;

struct Cell {
  char kind;  // 'n' a number, 's' a text
  std::string value;
  friend bool operator==(const Cell&, const Cell&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << cell.kind << ":" << cell.value;
}

struct Workbook {
  std::vector<std::string> sheets;
  std::map<std::string, std::map<std::string, Cell>> cells;  // sheet -> A1 -> cell
  std::map<std::string, std::vector<std::string>> charts;    // sheet -> "kind grouping refs"
  // "page", "header", "footer", "axes" or "column" -> sheet -> the line's
  // other fields, tab-separated, one entry a line
  std::map<std::string, std::map<std::string, std::vector<std::string>>> facts;
};

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

Workbook ReadBack(const std::filesystem::path& file) {
  const testsupport::ToolRun run =
      testsupport::RunTool({SYSTEM_PYTHON3, XLSX_READER, testsupport::ToolPath(file)});
  EXPECT_TRUE(run.succeeded) << "openpyxl could not read " << file;
  const std::string& text = run.output;
  Workbook book;
  for (const std::string& line : Split(text, '\n')) {
    const std::vector<std::string> f = Split(line, '\t');
    if (f[0] == "sheet") book.sheets.push_back(f[1]);
    if (f[0] == "cell") book.cells[f[1]][f[2]] = {f[3][0], f.size() > 4 ? f[4] : ""};
    if (f[0] == "chart") book.charts[f[1]].push_back(f[2] + " " + f[3] + " " + (f.size() > 4 ? f[4] : ""));
    if (f.size() > 1 && f[0] != "sheet" && f[0] != "cell" && f[0] != "chart") {
      const std::size_t rest = line.find('\t', f[0].size() + 1 + f[1].size());
      book.facts[f[0]][f[1]].push_back(rest == std::string::npos ? "" : line.substr(rest + 1));
    }
  }
  return book;
}

std::string CellName(std::size_t row, std::size_t column) {
  std::string letters;
  for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26)
    letters.insert(0, 1, static_cast<char>('A' + (n - 1) % 26));
  return letters + std::to_string(row + 1);
}

// The table's heading and rows as the sheet holds them from its fourth row:
// the count columns as numbers, the others as texts.
void ExpectTableInSheet(const reports::Table& table, const std::map<std::string, Cell>& cells) {
  for (std::size_t column = 0; column < table.header.size(); ++column) {
    EXPECT_EQ(cells.at(CellName(3, column)), (Cell{'s', Utf8(table.header[column])}));
  }
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    for (std::size_t column = 0; column < table.rows[row].size(); ++column) {
      const char kind = column >= table.firstCountColumn ? 'n' : 's';
      const std::string name = CellName(4 + row, column);
      if (table.rows[row][column].empty()) {
        EXPECT_FALSE(cells.contains(name)) << name;
        continue;
      }
      ASSERT_TRUE(cells.contains(name)) << name;
      EXPECT_EQ(cells.at(name), (Cell{kind, Utf8(table.rows[row][column])})) << name;
    }
  }
}

class XlsxTest : public ::testing::Test {
 protected:
  testsupport::TempFolder folder;
  std::filesystem::path file = folder.path() / "report.xlsx";
  reports::Report report = testsupport::SampleReport();
};

TEST_F(XlsxTest, OneSheetPerTableWithItsCellsCountsAsNumbers) {
  exports::WriteReportXlsx(report, file.string());
  const Workbook book = ReadBack(file);
  // Excel forbids "/" in a sheet name.
  EXPECT_THAT(book.sheets, ElementsAre("月別", "主訴", "時間帯", "曜日", "頻回来室者", "読み取れない行",
                                       "保健日誌 2026-12-01"));
  for (std::size_t t = 0; t < report.tables.size(); ++t) {
    const reports::Table& table = report.tables[t];
    const auto& cells = book.cells.at(book.sheets[t]);
    SCOPED_TRACE(book.sheets[t]);
    EXPECT_EQ(cells.at("A1").value, "保健室来室状況 " + Utf8(table.title));
    EXPECT_EQ(cells.at("A2").value, "2026/11/20～2026/12/19");
    ExpectTableInSheet(table, cells);
  }
  // Digits outside the count columns stay text: a class number keeps its 0.
  EXPECT_EQ(book.cells.at("頻回来室者").at("B5"), (Cell{'s', "07"}));
  EXPECT_EQ(book.cells.at("読み取れない行").at("B5"), (Cell{'s', "123"}));
}

TEST_F(XlsxTest, ChartsReferToTheirTablesRowsWithoutTheTotal) {
  exports::WriteReportXlsx(report, file.string());
  const Workbook book = ReadBack(file);
  // 月別: two months stacked by kind, then the kinds' share of 合計 (row 7).
  EXPECT_THAT(
      book.charts.at("月別"),
      ElementsAre("BarChart:col stacked '月別'!$A$5:$A$6 '月別'!$B$5:$B$6;'月別'!$A$5:$A$6 '月別'!$C$5:$C$6",
                  "PieChart  '月別'!$B$4:$C$4 '月別'!$B$7:$C$7"));
  // The ten most frequent of twelve complaints.
  EXPECT_THAT(book.charts.at("主訴"), ElementsAre("BarChart:bar stacked '主訴'!$A$5:$A$14 '主訴'!$B$5:$B$14;"
                                                  "'主訴'!$A$5:$A$14 '主訴'!$C$5:$C$14"));
  // The largest complaint at the top, the bars growing from the left and
  // their scale below.
  EXPECT_THAT(book.facts.at("axes").at("主訴"), ElementsAre("BarChart:bar\tmaxMin\tminMax\tmax"));
  EXPECT_THAT(book.facts.at("axes").at("時間帯"), ElementsAre("BarChart:col\tminMax\tminMax\tautoZero"));
  EXPECT_EQ(book.charts.at("時間帯").size(), 1u);
  EXPECT_EQ(book.charts.at("曜日").size(), 1u);
  EXPECT_FALSE(book.charts.contains("頻回来室者"));
}

// Printed, every sheet is A4 and one page wide, a wide table on landscape
// pages; its header row is repeated on every page and frozen on screen; the
// pages name the school, the report, the table and the period, and number
// themselves.
TEST_F(XlsxTest, EverySheetIsSetUpForPrinting) {
  report.heading.school = records::Sjis("若葉台小学校 & 分校");
  reports::Table& sheet = report.tables.back();
  sheet.header.assign(20, records::Sjis("心配事"));
  sheet.rows = {records::Lines(20, records::Sjis("心配がある"))};
  exports::WriteReportXlsx(report, file.string());
  const Workbook book = ReadBack(file);
  for (const std::string& name : book.sheets) {
    SCOPED_TRACE(name);
    const std::string orientation = name.starts_with("保健日誌") ? "landscape" : "portrait";
    EXPECT_THAT(book.facts.at("page").at(name), ElementsAre("9\t" + orientation + "\t1\t0\t$4:$4\tA5"));
    EXPECT_THAT(
        book.facts.at("header").at(name),
        ElementsAre("若葉台小学校 && 分校\t保健室来室状況 " + name.substr(0, name.find(" 2026")) +
                    (name.starts_with("保健日誌") ? " 2026/12/01" : "") + "\t2026/11/20～2026/12/19"));
    EXPECT_THAT(book.facts.at("footer").at(name), ElementsAre("&P / &N\t&D"));
  }
  // Each column as wide as its longest text: 山田　太郎 is ten characters wide.
  EXPECT_THAT(book.facts.at("column").at("頻回来室者"), ::testing::Contains("C\t12.7109"));
}

using testsupport::PdfWords;
using testsupport::Word;

// Printed by a spreadsheet program (LibreOffice Calc, converting the workbook
// to PDF), each chart lies whole on one page: on the page of its title, its
// legend below the title, and its axis or labels left of the title, right of
// the table beside it.
TEST_F(XlsxTest, ASpreadsheetProgramPrintsEachChartWholeOnOnePage) {
  // Long enough tables that a chart beside one could fall across a page.
  std::vector<records::Lines>& complaints = report.tables[1].rows;
  for (int i = 0; i < 40; ++i)
    complaints.push_back({records::Sjis("その他") + std::to_string(i), "1", "0", "1"});
  exports::WriteReportXlsx(report, file.string());
  const std::filesystem::path converted = folder.path() / "pdf";
  const testsupport::ToolRun run = testsupport::RunTool(
      {"soffice", "-env:UserInstallation=file://" + testsupport::ToolPath(folder.path() / "profile"),
       "--headless", "--convert-to", "pdf", "--outdir", testsupport::ToolPath(converted),
       testsupport::ToolPath(file)});
  ASSERT_TRUE(run.succeeded) << run.output;
  const std::vector<std::vector<Word>> pages = PdfWords(converted / "report.pdf");
  for (const exports::Chart& chart : exports::ReportCharts(report)) {
    const std::string caption = Utf8(chart.caption);
    SCOPED_TRACE(caption);
    // pdftotext parts 主訴（上位10） into 主訴（上位, 10 and ）.
    const std::string head = caption.substr(0, caption.find_first_of("0123456789"));
    int found = 0;
    for (const std::vector<Word>& page : pages) {
      const auto title =
          std::find_if(page.begin(), page.end(), [&](const Word& w) { return w.text == head; });
      if (title == page.end()) continue;
      ++found;
      // The table's columns end with its header 計, left of the chart.
      double tableRight = 0;
      for (const Word& w : page)
        if (w.text == "計" && w.bottom <= title->bottom + 20) tableRight = std::max(tableRight, w.right);
      const auto below = [&](const char* text) {
        return std::any_of(page.begin(), page.end(), [&](const Word& w) {
          return w.text == text && w.top > title->bottom && w.left > tableRight;
        });
      };
      EXPECT_TRUE(below("内科") && below("外科")) << "legend not on the title's page";
      EXPECT_TRUE(std::any_of(page.begin(), page.end(), [&](const Word& w) {
        return w.top > title->bottom && w.left > tableRight && w.right < title->left;
      })) << "nothing of the chart left of its title";
    }
    EXPECT_EQ(found, 1);
  }
}

TEST_F(XlsxTest, ReplacesAnEarlierFile) {
  folder.Write("report.xlsx", "old");
  exports::WriteReportXlsx(report, file.string());
  EXPECT_EQ(ReadBack(file).sheets.size(), report.tables.size());
}

TEST_F(XlsxTest, AnEmptyReportStillMakesAWorkbook) {
  exports::WriteReportXlsx(reports::Report{report.period, {}, {}}, file.string());
  EXPECT_THAT(ReadBack(file).sheets, ElementsAre("保健室来室状況"));
}

TEST_F(XlsxTest, APeriodWithoutVisitsGivesEveryTableWithZerosAndNoRows) {
  for (const reports::Period period :
       {reports::Period{{2027, 1, 5}, {2027, 1, 5}}, reports::Period{{2026, 5, 1}, {2026, 5, 31}}}) {
    const reports::Report empty = reports::ComputeReport({}, period, {}, {});
    exports::WriteReportXlsx(empty, file.string());
    const Workbook book = ReadBack(file);
    EXPECT_EQ(book.sheets.size(), empty.tables.size());
    // The month and its total, both zero.
    EXPECT_EQ(book.cells.at("月別").at("A6"), (Cell{'s', "合計"}));
    EXPECT_EQ(book.cells.at("月別").at("D6"), (Cell{'n', "0"}));
    EXPECT_FALSE(book.cells.at("主訴").contains("A5"));
  }
}

// Reports of odd day logs and periods, read from a folder as the program
// reads them: every table is a sheet holding its cells, whatever the bytes.
TEST_F(XlsxTest, OddReportsReadBackWithEveryTableAndCell) {
  // A stored line of these columns, as many as a line of the kind has.
  const auto line = [](records::TVisitKind kind, records::Bytes columns) {
    const auto commas = static_cast<std::size_t>(std::count(columns.begin(), columns.end(), ','));
    columns.append(records::ColumnCount(kind) - 1 - commas, ',');
    return records::QuoteLine(columns) + "\r\n";
  };
  const records::Bytes visit = records::Sjis(" 9:05, 9:30,1-1,01,山田　太郎,男,頭痛");
  const records::Bytes internal = line(records::vkInternal, visit);
  const records::Bytes surgical = line(records::vkSurgical, visit);
  const records::Bytes odd =
      line(records::vkInternal, records::Sjis("10:05,10:20,1-2,02,ｶﾀｶﾅ,女,=1+1")) +  // a formula's form
      line(records::vkInternal, "11:00,\x81,\x7f\x01<&>") +  // a lone lead byte, control characters
      "\"10:30\",\"1-2\",\"\x93\xaa\0\x92\xc9\"\r\n"s +      // a zero byte
      "\"11:30\",\"unclosed\r\n" +                           // an open quote
      "\x82\xa0,\xff\xfe,\x80\r\n";                          // no code page 932
  const struct {
    const char* name;
    reports::Period period;
    std::vector<std::pair<const char*, records::Bytes>> logs;
  } cases[] = {
      {"a day of the holidays", {{2027, 1, 5}, {2027, 1, 5}}, {}},
      {"a day of visits",
       {{2026, 12, 16}, {2026, 12, 16}},
       {{"2026-12-16H.CSV", internal}, {"2026-12-16G.CSV", surgical}}},
      {"a month of one kind", {{2026, 11, 1}, {2026, 11, 30}}, {{"2026-11-04G.CSV", surgical + surgical}}},
      {"ten school years",
       {{2016, 4, 1}, {2026, 3, 31}},
       {{"2016-04-08H.CSV", internal}, {"2021-02-01G.CSV", surgical}, {"2026-03-31H.CSV", internal}}},
      {"odd bytes", {{2026, 12, 16}, {2026, 12, 16}}, {{"2026-12-16H.CSV", odd + internal}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder logs;
    for (const auto& [name, bytes] : c.logs) logs.Write(name, bytes);
    const reports::Report odd = reports::ReadReport(testsupport::PathOf(logs.path()), c.period,
                                                    records::JapaneseDesktopSettings(), {}, {});
    exports::WriteReportXlsx(odd, file.string());
    const Workbook book = ReadBack(file);
    ASSERT_EQ(book.sheets.size(), odd.tables.size());
    for (std::size_t t = 0; t < odd.tables.size(); ++t) {
      SCOPED_TRACE(book.sheets[t]);
      ExpectTableInSheet(odd.tables[t], book.cells.at(book.sheets[t]));
    }
  }
}

// A name in Japanese, as the windows suggest: the workbook is made beside it
// under a scratch name and takes its place whole.
TEST_F(XlsxTest, AJapaneseNameIsWritten) {
  const std::filesystem::path named =
      folder.path() / testsupport::PathOfUtf8("災害共済給付台帳_2026年度.xlsx");
  exports::WriteReportXlsx(report, records::FromNativePath(testsupport::NativeOf(named)));
  EXPECT_EQ(ReadBack(named).sheets.at(0), "月別");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(XlsxTest, AnUnwritablePlaceIsAnErrorWithItsPathAndLeavesNothing) {
  const std::filesystem::path inMissingFolder = folder.path() / "missing" / "report.xlsx";
  try {
    exports::WriteReportXlsx(report, inMissingFolder.string());
    FAIL() << "no error";
  } catch (const records::PlatformError& error) {
    EXPECT_THAT(Utf8(error.text()), HasSubstr(inMissingFolder.string()));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SheetName, FollowsExcelsRules) {
  const struct {
    std::string title, name;
  } cases[] = {
      {"月別", "月別"},
      {"a/b\\c[d]e:f*g?h", "a-b-c-d-e-f-g-h"},
      {"'quoted'", "-quoted-"},
      {"", "Sheet"},
      {"1234567890123456789012345678901234", "1234567890123456789012345678901"},
      {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ",
       "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま"},
  };
  for (const auto& c : cases) EXPECT_EQ(exports::SheetName(c.title), c.name) << c.title;
}

}  // namespace

namespace {

// Every visit of a period as one sheet that a teacher filters and pivots:
// the header frozen with a filter over the rows, the dates as dates, the
// temperatures as numbers, the columns sized, printed landscape a page wide.
TEST_F(XlsxTest, TheListOfVisitsIsOneFilteredFrozenPrintableSheet) {
  reports::VisitRowsBuilder builder({{2026, 12, 17}, {2026, 12, 18}}, false);
  reports::DayLogVisits log{{2026, 12, 17}, records::vkInternal, "/x/2026-12-17H.CSV", {}};
  log.visits.emplace_back(records::vkInternal,
                          records::Sjis("8:09, 8:30,1-1,1,青木　一郎,男,頭痛,,,,,,,,,,,早退,３７．９"));
  log.visits.emplace_back(records::vkInternal,
                          records::Sjis("9:00, :,1-1,2,林　花子,女,腹痛,,,,,,,,,,,休養,"));
  builder.Add({log});
  const std::filesystem::path book = folder.path() / "visits.xlsx";
  exports::WriteVisitRowsXlsx(std::move(builder).Finish(), book.string());
  const Workbook read = ReadBack(book);
  ASSERT_THAT(read.sheets, ElementsAre("来室一覧"));
  const auto& cells = read.cells.at("来室一覧");
  EXPECT_EQ(cells.at("A1"), (Cell{'s', "日付"}));
  EXPECT_EQ(cells.at("H1"), (Cell{'s', "氏名"}));
  EXPECT_EQ(cells.at("A2"), (Cell{'d', "2026-12-17"}));
  EXPECT_EQ(cells.at("D2"), (Cell{'s', "8:09"}));
  EXPECT_EQ(cells.at("H2"), (Cell{'s', "青木　一郎"}));
  EXPECT_EQ(cells.at("Y2"), (Cell{'n', "37.9"}));
  EXPECT_FALSE(cells.contains("Y3"));
  EXPECT_EQ(cells.at("H3"), (Cell{'s', "林　花子"}));
  EXPECT_THAT(read.facts.at("filter").at("来室一覧"), ElementsAre("A1:AA3"));
  // A4 (9) landscape, one page wide, the header on every page, frozen under it.
  EXPECT_THAT(read.facts.at("page").at("来室一覧"), ElementsAre("9\tlandscape\t1\t0\t$1:$1\tA2"));
  std::map<std::string, double> widths;
  for (const std::string& line : read.facts.at("column").at("来室一覧")) {
    widths[line.substr(0, line.find('\t'))] = std::stod(line.substr(line.find('\t') + 1));
  }
  EXPECT_GE(widths.at("H"), 11);  // 青木　一郎, ten bytes
  EXPECT_GE(widths.at("A"), 10);  // the date
}

}  // namespace
