// The day's journal on paper: one A4 page for a day of 30 visits, read back
// with pdftotext's boxes, and the same page as a workbook that a
// spreadsheet program prints on one page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGlobal>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "exports/journal.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "reports/stats/dayjournal.h"
#include "tests/support/pdfwords.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"

namespace {

using records::Sjis;
using testsupport::PdfWords;
using testsupport::Word;

const char* const kFamilies[] = {"青木", "佐藤", "林", "山田", "鈴木", "高橋", "渡辺", "伊藤"};
const char* const kGiven[] = {"一郎", "次郎", "花子", "太郎", "三郎", "美咲", "健太", "さくら"};

// A day of `count` visits, two internal ones to every injury, the internal
// log in the order of its bytes (16:00 before 8:09) as the entry list keeps
// it, treatments long enough to want their column.
std::vector<reports::DayLogVisits> BusyDay(int count) {
  reports::DayLogVisits internal{{2026, 12, 18}, records::vkInternal, "/x/2026-12-18H.CSV", {}};
  reports::DayLogVisits surgical{{2026, 12, 18}, records::vkSurgical, "/x/2026-12-18G.CSV", {}};
  const char* const treatments[] = {"休養", "医療機関受診（学年主任）", "早退", "保健指導"};
  std::vector<std::string> internalLines;
  for (int i = 0; i < count; ++i) {
    const std::string time = std::to_string(8 + i * 8 / count) + ":" + std::to_string(10 + i % 50);
    const std::string who = std::to_string(1 + i % 3) + "-" + std::to_string(1 + i % 2) + "," +
                            std::to_string(1 + i) + "," + kFamilies[i % 8] + "　" + kGiven[i % 8] + ",男,";
    if (i % 3 == 2) {
      surgical.visits.emplace_back(records::vkSurgical, Sjis(time + ",:," + who +
                                                             "36.5,打撲,右手首,左ひざ,,衝突,休み時間,"
                                                             "医療受診（担任）,１０分"));
    } else {
      internalLines.push_back(time + ", :," + who + "頭痛,睡眠不足,,,今朝,,,,,,," + treatments[i % 4] +
                              ",37.2");
    }
  }
  std::sort(internalLines.begin(), internalLines.end());
  for (const std::string& line : internalLines) internal.visits.emplace_back(records::vkInternal, Sjis(line));
  return {internal, surgical};
}

reports::DayJournal Journal(int count, bool hideNames = false) {
  reports::ReportOptions options;
  options.hideNames = hideNames;
  options.school = Sjis("市立みどり中学校");
  options.teacher = Sjis("保健　由美");
  return reports::MakeDayJournal({2026, 12, 18}, BusyDay(count),
                                 {Sjis("晴れ"), Sjis("内科検診（1年）\r\nインフルエンザによる欠席 3名")},
                                 {Sjis("1-1"), Sjis("1-2"), Sjis("2-1")}, options);
}

bool Has(const std::vector<Word>& page, const std::string& text) {
  return std::any_of(page.begin(), page.end(), [&](const Word& w) { return w.text == text; });
}

const Word* Find(const std::vector<Word>& page, const std::string& text) {
  const auto found = std::find_if(page.begin(), page.end(), [&](const Word& w) { return w.text == text; });
  return found == page.end() ? nullptr : &*found;
}

// The headings, each a word of its own: none broken into its characters.
const char* const kHeadings[] = {"No",   "来室", "退室", "区分",     "クラス", "番号", "処置", "体温",
                                 "備考", "校長", "教頭", "養護教諭", "天気",   "記事", "学年", "合計"};

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
  }
  testsupport::TempFolder folder;
  std::filesystem::path file = folder.path() / "journal.pdf";
};

TEST_F(JournalTest, ADayOfThirtyVisitsIsOneA4PageOfWholeWordsNoneSmallerThanNinePoints) {
  exports::WriteDayJournalPdf(Journal(30), file.string());
  const std::vector<std::vector<Word>> pages = PdfWords(file);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<Word>& page = pages.front();
  EXPECT_THAT(testsupport::RunTool({"pdfinfo", testsupport::ToolPath(file)}).output,
              ::testing::HasSubstr("(A4)"));
  for (const char* heading : kHeadings) EXPECT_TRUE(Has(page, heading)) << heading;
  EXPECT_TRUE(Has(page, "保健日誌"));
  EXPECT_TRUE(Has(page, "2026年12月18日（金）"));
  EXPECT_TRUE(Has(page, "令和8年12月18日"));
  for (const Word& word : page) EXPECT_GE(word.bottom - word.top, 8.95) << word.text;

  // Every name stands on one line, family name and given name side by side.
  int names = 0;
  for (const Word& word : page) {
    for (int n = 0; n < 8; ++n) {
      if (word.text != kFamilies[n]) continue;
      const bool beside = std::any_of(page.begin(), page.end(), [&](const Word& other) {
        return other.text == kGiven[n] && std::abs(other.top - word.top) < 1 && other.left > word.right &&
               other.left - word.right < 20;
      });
      EXPECT_TRUE(beside) << kFamilies[n] << " at " << word.top;
      names += beside;
    }
  }
  EXPECT_EQ(names, 30);

  // In the order of arrival: the first of the day above the last.
  const Word* first = Find(page, "8:10");
  const Word* last = Find(page, "15:39");
  ASSERT_TRUE(first && last);
  EXPECT_LT(first->top, last->top);
  EXPECT_TRUE(Has(page, "晴れ"));
  EXPECT_TRUE(Has(page, "3名"));
}

TEST_F(JournalTest, AVeryBusyDayGoesOnToASecondPageUnderTheHeaderAgain) {
  exports::WriteDayJournalPdf(Journal(60), file.string());
  const std::vector<std::vector<Word>> pages = PdfWords(file);
  ASSERT_EQ(pages.size(), 2u);
  for (const std::vector<Word>& page : pages) {
    EXPECT_GT(page.size(), 20u);  // no blank page
    for (const char* heading : {"来室", "退室", "処置", "体温"}) EXPECT_TRUE(Has(page, heading)) << heading;
  }
  EXPECT_TRUE(Has(pages[1], "記事"));
  EXPECT_TRUE(Has(pages[1], "2"));
  EXPECT_EQ(exports::DayJournalPages(Journal(60)), 2);
  EXPECT_EQ(exports::DayJournalPages(Journal(30)), 1);
  EXPECT_EQ(exports::DayJournalPages(Journal(0)), 1);
}

TEST_F(JournalTest, HiddenNamesLeaveNoNameOnThePage) {
  exports::WriteDayJournalPdf(Journal(30, true), file.string());
  const std::vector<std::vector<Word>> pages = PdfWords(file);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_FALSE(Has(pages[0], "氏名"));
  for (const Word& word : pages[0]) {
    for (const char* given : kGiven) EXPECT_EQ(word.text.find(given), std::string::npos) << word.text;
  }
}

TEST_F(JournalTest, TheWorkbookPrintsAsOneA4Page) {
  const std::filesystem::path book = folder.path() / "journal.xlsx";
  exports::WriteDayJournalXlsx(Journal(30), book.string());
  const testsupport::ToolRun read =
      testsupport::RunTool({SYSTEM_PYTHON3, XLSX_READER, testsupport::ToolPath(book)});
  ASSERT_TRUE(read.succeeded);
  EXPECT_THAT(read.output, ::testing::HasSubstr("cell\t保健日誌\tA1\ts\t保健日誌\n"));
  EXPECT_THAT(read.output,
              ::testing::HasSubstr("cell\t保健日誌\tA2\ts\t2026年12月18日（金）　令和8年12月18日\n"));
  // A4 (9), fitted to one page across and down (a height of 1 is the
  // file's default, which openpyxl reads as None).
  EXPECT_THAT(read.output, ::testing::HasSubstr("page\t保健日誌\t9\tportrait\t1\tNone\t$13:$13\t"));
  EXPECT_THAT(read.output, ::testing::HasSubstr("\ts\t内科検診（1年）\nインフルエンザによる欠席 3名\n"));

  // Printed by a spreadsheet program: one page, the last visit on it.
  const std::filesystem::path converted = folder.path() / "pdf";
  const testsupport::ToolRun run = testsupport::RunTool(
      {"soffice", "-env:UserInstallation=file://" + testsupport::ToolPath(folder.path() / "profile"),
       "--headless", "--convert-to", "pdf", "--outdir", testsupport::ToolPath(converted),
       testsupport::ToolPath(book)});
  ASSERT_TRUE(run.succeeded) << run.output;
  const std::vector<std::vector<Word>> pages = PdfWords(converted / "journal.pdf");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_TRUE(Has(pages[0], "15:39"));
  EXPECT_TRUE(Has(pages[0], "養護教諭"));
}

}  // namespace
