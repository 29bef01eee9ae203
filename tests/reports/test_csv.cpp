/*
 * Builds reports by hand, passes them to ReportCsv and compares the whole CP932 text, so a missing
 * line, a stray separator or a changed order fails as surely as a wrong cell. The tests cover the
 * layout of tables and the quoting of cells, then the marking of cells that look like formulas,
 * then the heading lines. The first two leave the heading unset and so also show that no heading
 * lines are written then.
 */
#include <gtest/gtest.h>

#include "records/codepage.h"
#include "reports/csv.h"

namespace reports {
namespace {

using records::Sjis;

TEST(ReportCsv, WritesEachTableAsTitleHeaderRowsAndAnEmptyLine) {
  Report report;
  report.tables = {
      {TableId::Complaints,
       Sjis("主訴"),
       {Sjis("主訴"), Sjis("内科"), Sjis("外科"), Sjis("計")},
       {
           {Sjis("頭痛"), "3", "0", "3"},
           // Quoted only when needed; ソ and 表 end in 0x5C and need none.
           {Sjis("ソ表"), "1", "0", "1"},
           {Sjis("かぜ,気味"), "1", "0", "1"},
           {Sjis("\"熱\""), "0", "1", "1"},
           {"a\rb", "0", "1", "1"},
           {"a\nb", "0", "1", "1"},
           {"", "0", "1", "1"},
       },
       1},
      {TableId::Unreadable, Sjis("読み取れない行"), {Sjis("ファイル"), Sjis("行")}, {}, 2},
  };
  // A quote inside a cell is doubled before the cell is wrapped, so the quoted 熱 ends up with
  // three quotes on each side. A lone CR or LF is kept but forces quotes, since rows end in CR LF.
  // A table without rows still gets its title, header and empty line.
  EXPECT_EQ(ReportCsv(report), Sjis("主訴\r\n"
                                    "主訴,内科,外科,計\r\n"
                                    "頭痛,3,0,3\r\n"
                                    "ソ表,1,0,1\r\n"
                                    "\"かぜ,気味\",1,0,1\r\n"
                                    "\"\"\"熱\"\"\",0,1,1\r\n"
                                    "\"a\rb\",0,1,1\r\n"
                                    "\"a\nb\",0,1,1\r\n"
                                    ",0,1,1\r\n"
                                    "\r\n"
                                    "読み取れない行\r\n"
                                    "ファイル,行\r\n"
                                    "\r\n"));
  // With no tables and no heading there is not even an empty line.
  EXPECT_EQ(ReportCsv(Report{}), "");
}

// The apostrophe goes in before quoting, so it stands inside the quotes: =a,b becomes '=a,b and is
// then wrapped for its comma. Count columns are checked as well: -2 passes as a number, but a lone
// - and +3 are marked.
TEST(ReportCsv, ATextThatASpreadsheetWouldRunAsAFormulaIsMarkedAsText) {
  Report report;
  report.tables = {{TableId::Complaints,
                    Sjis("主訴"),
                    {Sjis("主訴"), Sjis("内科"), Sjis("外科"), Sjis("計")},
                    {
                        {"=1+1", "1", "0", "1"},
                        {"+81", "1", "0", "1"},
                        {"-", "1", "0", "1"},
                        {"@SUM(A1)", "1", "0", "1"},
                        {"\tx", "1", "0", "1"},
                        {"\rx", "1", "0", "1"},
                        {"=a,b", "1", "0", "1"},
                        // Only at the start; a negative count is a number.
                        {Sjis("1-1"), "-2", "=1", "+3"},
                    },
                    1}};
  EXPECT_EQ(ReportCsv(report), Sjis("主訴\r\n"
                                    "主訴,内科,外科,計\r\n"
                                    "'=1+1,1,0,1\r\n"
                                    "'+81,1,0,1\r\n"
                                    "'-,1,0,1\r\n"
                                    "'@SUM(A1),1,0,1\r\n"
                                    "'\tx,1,0,1\r\n"
                                    "\"'\rx\",1,0,1\r\n"
                                    "\"'=a,b\",1,0,1\r\n"
                                    "1-1,-2,'=1,'+3\r\n"
                                    "\r\n"));
}

TEST(ReportCsv, AReportWithNotesOrWithoutNamesStartsWithItsHeading) {
  Report report;
  report.period = {{2026, 11, 1}, {2026, 11, 30}};
  report.heading.title = Sjis("保健室月報");
  report.heading.school = Sjis("市立さくら中学校");
  report.heading.notes = {Sjis("利用率は来室数 ÷ 在籍数 × 100 です。")};
  report.heading.namesHidden = true;
  // The line on hidden names comes from the flag and stands before the notes; an empty line closes
  // the heading although no table follows.
  EXPECT_EQ(ReportCsv(report), Sjis("保健室月報,2026/11/01～2026/11/30,市立さくら中学校\r\n"
                                    "氏名は出していません（クラスと番号で示します）\r\n"
                                    "利用率は来室数 ÷ 在籍数 × 100 です。\r\n"
                                    "\r\n"));
}

}  // namespace
}  // namespace reports
