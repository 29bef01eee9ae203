/*
 * Checks the text of three CSV exports: a report's tables, a period's list of visits and one
 * student's history. Inputs are built by hand or read from day logs in a temporary folder, and the
 * CP932 result is compared whole or searched for a line. Two rules run through all three writers:
 * a field is quoted only when its content needs it, and one that a spreadsheet would take for a
 * formula gets a leading apostrophe. With names hidden, a visit must still be identified by class
 * and number.
 */
#include <gtest/gtest.h>

#include "exports/csv.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/visit.h"
#include "reports/entry/history.h"
#include "reports/logs/daylogfiles.h"
#include "reports/logs/visitrows.h"
#include "reports/logs/visits.h"
#include "reports/stats/children.h"
#include "reports/stats/students.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"
#include "tests/support/twoyearsfolder.h"

namespace exports {
namespace {

using records::Bytes;
using records::Sjis;
using records::vkSurgical;
using reports::HistoryVisit;
using reports::Report;
using reports::StudentKey;
using reports::TableId;
using reports::Visit;
using namespace testsupport;

// A comma, a double quote, a carriage return or a line feed puts a field in quotes, with inner
// quotes doubled, so "熱" becomes """熱""". The table without rows still gives its title, header and
// closing empty line.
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
  EXPECT_EQ(ReportCsv(Report{}), "");
}

// The apostrophe goes in before quoting is decided: =a,b turns into '=a,b, and the comma then puts
// the whole in quotes. A minus sign is judged by the rest of the field, so -2 stays a number while
// a lone - is marked; +3 is marked although it is numeric.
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
  // The heading line joins title, period and school; the line on hidden names comes before the
  // notes, and an empty line closes the block even with no table after it.
  EXPECT_EQ(ReportCsv(report), Sjis("保健室月報,2026/11/01～2026/11/30,市立さくら中学校\r\n"
                                    "氏名は出していません（クラスと番号で示します）\r\n"
                                    "利用率は来室数 ÷ 在籍数 × 100 です。\r\n"
                                    "\r\n"));
}

// A period's list of visits: the header, then a line a visit, and with
// names hidden none of the students' names.
TEST(VisitRowsCsv, TheHeaderThenALineAVisitWithoutTheNamesWhenHidden) {
  reports::VisitRows rows;
  rows.header = {Sjis("日付"), Sjis("氏名"), Sjis("主訴")};
  rows.rows = {{Sjis("2026/12/17"), Sjis("青木　一郎"), Sjis("頭痛, 発熱")},
               {Sjis("2026/12/18"), "", "=1+1"}};
  // Unlike a report's table, the list has no title and no closing empty line. An empty name keeps
  // its place as two commas in a row.
  EXPECT_EQ(VisitRowsCsv(rows),
            Sjis("日付,氏名,主訴\r\n2026/12/17,青木　一郎,\"頭痛, 発熱\"\r\n2026/12/18,,'=1+1\r\n"));

  // True hides the names. The name column goes as a whole, so 男 follows the number 1 directly
  // instead of after an empty field.
  reports::VisitRowsBuilder builder({{2026, 12, 17}, {2026, 12, 17}}, true);
  builder.Add(
      {{{2026, 12, 17},
        records::vkInternal,
        "/x/log",
        {Visit(records::vkInternal, Sjis("8:09, 8:30,1-1,1,青木　一郎,男,頭痛,,,,,,,,,,,早退,37.9"))}}});
  const std::string csv = records::DecodeCp932(VisitRowsCsv(std::move(builder).Finish()));
  EXPECT_EQ(csv.find("青木"), std::string::npos) << csv;
  EXPECT_NE(csv.find("2026/12/17,木,内科,8:09,8:30,1-1,1,男,頭痛"), std::string::npos) << csv;
}

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();

// A child followed across the school years: each line under the class and
// number of its visit's year.
TEST(HistoryCsv, AChildOfTwoYearsGivesEachVisitsOwnClass) {
  TempFolder folder;
  WriteTwoYearsFolder(folder);
  const Bytes path = records::FromNativePath(folder.path().string());
  const StudentKey yamada = reports::KeyOfStudent("2-1", records::NormaliseStudent(YamadaLine2026()));
  // The key is that of the 2026 class; OtherKeysOf adds the keys the same child had in other
  // years, which is how the visit under 1-2, 05 is found.
  const auto visits =
      reports::ReadHistory(reports::FindDayLogs(path, kSettings, {{2026, 4, 15}, 10, 0, 0}), yamada,
                           reports::ReadChildren(path).OtherKeysOf(yamada), reports::SchoolTerms());
  const std::string csv = records::DecodeCp932(HistoryCsv(yamada, visits, kSettings));
  // The leading line break ties the match to the start of a row, so class and number are its first
  // columns. February 2026 still belongs to the school year before April, hence 1-2.
  EXPECT_NE(csv.find("\r\n2-1,07,山田　花子,2026/04/08(水),内科,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\r\n1-2,05,山田　花子,2026/02/03(火),内科,"), std::string::npos) << csv;
  EXPECT_NE(records::DecodeCp932(HistoryCsv(yamada, visits, kSettings, true)).find("\r\n1-2,05,1-2 05番,"),
            std::string::npos);
}

TEST(HistoryCsv, QuotesOnlyTheFieldsThatNeedIt) {
  TempFolder folder;
  WriteHistoryFolder(folder);
  const std::vector<reports::DayLogFile> logs = reports::FindDayLogs(
      records::FromNativePath(folder.path().string()), kSettings, {{2026, 4, 15}, 10, 0, 0});
  const StudentKey yamada = reports::KeyOfStudent("2-1", Yamada2());
  // The newest visit comes first, within a day too: on 8 April the one at 10:00 stands before the
  // one at 09:00.
  const std::vector<HistoryVisit> visits = reports::ReadHistory(logs, yamada);
  // The irregular line, whole in one field, holds commas.
  EXPECT_EQ(records::DecodeCp932(HistoryCsv(yamada, visits, kSettings)),
            "クラス,番号,氏名,日付,区分,来室,退室,主訴,原因・部位,処置,体温\r\n"
            "2-1,12,山田　花子,2026/04/10(金),内科,11:00,11:30,腹痛,,授業に参加,36.6\r\n"
            "2-1,12,山田　花子,2026/04/08(水),内科,10:00,10:20,\"10:00, "
            "10:20,2-1,12,山田　花子,女,かぜ,気味,,,,今朝,"
            "眠れた,疲れない,心配がない,食欲がある,会話がある,楽しい,休養,36.8\",,,\r\n"
            "2-1,12,山田　花子,2026/04/08(水),内科,09:00,,頭痛,冷　　え,休養,37.6\r\n");
  // Each field holds its own position, so the output shows where a column comes from: 8 is the
  // complaint, 9 to 11 are joined with ・, 14 is the treatment and 7 the temperature, while 6, 12,
  // 13 and 15 do not appear.
  const HistoryVisit quoted{
      {2026, 4, 1}, vkSurgical, Visit(vkSurgical, "1,2,3,4,5,6,7,8 \"a\",9,10,11,12,13,14,15")};
  // An empty history gives the header line alone, so cutting off its length leaves just the
  // visit's row.
  EXPECT_EQ(HistoryCsv({"3", "4", "5"}, {quoted}, kSettings).substr(HistoryCsv({}, {}, kSettings).size()),
            Sjis("3,4,5,2026/04/01(水),外科,1,2,\"8 \"\"a\"\"\",9・10・11,14,7\r\n"));
  // Without names: class and number in the name column, and none of the
  // irregular line, whose name could stand in any column; a complaint that
  // a spreadsheet would run is text.
  EXPECT_EQ(records::DecodeCp932(HistoryCsv(yamada, visits, kSettings, true)),
            "クラス,番号,氏名,日付,区分,来室,退室,主訴,原因・部位,処置,体温\r\n"
            "2-1,12,2-1 12番,2026/04/10(金),内科,11:00,11:30,腹痛,,授業に参加,36.6\r\n"
            "2-1,12,2-1 12番,2026/04/08(水),内科,10:00,10:20,"
            "（氏名を出さないため、行の内容は出していません）,,,\r\n"
            "2-1,12,2-1 12番,2026/04/08(水),内科,09:00,,頭痛,冷　　え,休養,37.6\r\n");
  const HistoryVisit formula{
      {2026, 4, 1}, vkSurgical, Visit(vkSurgical, "1,2,3,4,5,6,7,=1+1,9,10,11,12,13,14,15")};
  EXPECT_EQ(HistoryCsv({"3", "4", "5"}, {formula}, kSettings).substr(HistoryCsv({}, {}, kSettings).size()),
            Sjis("3,4,5,2026/04/01(水),外科,1,2,'=1+1,9・10・11,14,7\r\n"));
}

}  // namespace
}  // namespace exports
