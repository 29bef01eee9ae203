// The monthly report's page, as the command line writes it: one A4 page
// for a busy month, read back with pdftotext's boxes; its full tables after
// it only when asked for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/schoolyear.h"
#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/files.h"
#include "reports/stats/monthly.h"
#include "tests/support/pdfwords.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"

namespace {

using testsupport::PdfWords;
using testsupport::Word;

bool Has(const std::vector<Word>& page, const std::string& text) {
  return std::any_of(page.begin(), page.end(), [&](const Word& w) { return w.text == text; });
}

// The words of a page in their order, those that touch joined (pdftotext
// parts a Japanese text where its script changes: 読み取, れない, 行:).
std::string TextOf(const std::vector<Word>& page) {
  std::string text;
  const Word* before = nullptr;
  for (const Word& word : page) {
    const bool touching = before && std::abs(word.top - before->top) < 1 && word.left - before->right < 1;
    text += (before && !touching ? " " : "") + word.text;
    before = &word;
  }
  return text;
}

// A school year of 40 illnesses and 20 injuries a school day, from April
// 2026: November has no month a year before it.
class MonthlyPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testsupport::TempFolder;
    bench::SchoolYearShape shape;
    shape.varied = true;
    bench::WriteSchoolYears(Path(), shape, testsupport::Japanese());
  }
  static void TearDownTestSuite() { delete folder_; }
  void SetUp() override {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
  }
  static records::Bytes Path() { return records::FromNativePath(testsupport::NativeOf(folder_->path())); }

  std::vector<std::vector<Word>> Pages(const reports::ReportOptions& options) const {
    const reports::Report report =
        reports::ReadMonthlyReport(Path(), 2026, 11, testsupport::Japanese(), {}, options);
    exports::WriteReportPdf(report, file_.string());
    return PdfWords(file_);
  }

  static inline testsupport::TempFolder* folder_ = nullptr;
  testsupport::TempFolder out_;
  std::filesystem::path file_ = out_.path() / "month.pdf";
};

TEST_F(MonthlyPageTest, ABusyMonthIsOnePageOfNineAndMorePointsThatNamesNobody) {
  reports::ReportOptions options;
  const std::vector<std::vector<Word>> pages = Pages(options);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<Word>& page = pages.front();
  for (const Word& word : page) EXPECT_GE(word.bottom - word.top, 8.95) << word.text;
  for (const char* heading : {"保健室月報", "2026年11月", "校長", "教頭", "養護教諭", "所見・特記事項",
                              "利用率", "主訴（内科）", "部位", "原因", "発生時", "時間帯"})
    EXPECT_TRUE(Has(page, heading)) << heading << " in " << TextOf(page);
  // November 2025 has no logs: no count, no difference.
  EXPECT_TRUE(Has(page, "記録なし"));
  const std::string text = TextOf(page);
  EXPECT_THAT(text, ::testing::HasSubstr("医療受診（要医療）"));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("読み取れない行")));
  // The students' names of the logs: none on the page by default.
  for (const char* family : {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺"})
    EXPECT_EQ(text.find(family), std::string::npos) << family;
  EXPECT_THAT(text, ::testing::HasSubstr("番"));
}

TEST_F(MonthlyPageTest, TheFullTablesFollowOnlyWhenAskedAndAnEmptyOneIsOneLine) {
  reports::ReportOptions options;
  options.appendix = true;
  options.japaneseEra = true;
  const std::vector<std::vector<Word>> pages = Pages(options);
  ASSERT_GT(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "令和8年11月"));
  EXPECT_THAT(TextOf(pages[1]), ::testing::HasSubstr("付表"));
  std::string rest;
  for (std::size_t p = 1; p < pages.size(); ++p) rest += TextOf(pages[p]);
  EXPECT_THAT(rest, ::testing::HasSubstr("読み取れない行: なし"));
  EXPECT_THAT(rest, ::testing::Not(::testing::HasSubstr("ファイル 行番号")));
  for (const std::vector<Word>& page : pages) EXPECT_GT(page.size(), 5u);  // no blank page
}

// The workbook's first sheet is the same page: a spreadsheet program
// prints it on one A4 page; without the appendix it is the only sheet.
TEST_F(MonthlyPageTest, TheWorkbookPrintsThePageOnOnePage) {
  const reports::Report report =
      reports::ReadMonthlyReport(Path(), 2026, 11, testsupport::Japanese(), {}, {});
  const std::filesystem::path book = out_.path() / "month.xlsx";
  exports::WriteReportXlsx(report, book.string());
  const std::filesystem::path converted = out_.path() / "pdf";
  const testsupport::ToolRun run = testsupport::RunTool(
      {"soffice", "-env:UserInstallation=file://" + testsupport::ToolPath(out_.path() / "profile"),
       "--headless", "--convert-to", "pdf", "--outdir", testsupport::ToolPath(converted),
       testsupport::ToolPath(book)});
  ASSERT_TRUE(run.succeeded) << run.output;
  const std::vector<std::vector<Word>> pages = PdfWords(converted / "month.pdf");
  ASSERT_EQ(pages.size(), 1u);
  const std::string text = TextOf(pages[0]);
  for (const char* part : {"保健室月報", "記録なし", "所見・特記事項", "養護教諭", "頻回来室者"})
    EXPECT_THAT(text, ::testing::HasSubstr(part));
  for (const char* family : {"佐藤", "鈴木", "高橋"})
    EXPECT_EQ(text.find(family), std::string::npos) << family;
}

}  // namespace
