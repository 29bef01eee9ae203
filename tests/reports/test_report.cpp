#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/stats/hidenames.h"
#include "reports/stats/report.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

using records::Bytes;
using records::Lines;
using records::Sjis;
using records::vkInternal;
using records::vkSurgical;

// A table as UTF-8 text: the title, then the header and each row as cells
// joined by "|", one a line, so that a failure shows the whole table.
std::string TextOf(const Table& table) {
  std::string text = records::DecodeCp932(table.title) + "\n";
  const auto line = [&text](const Lines& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "|" : "") + records::DecodeCp932(cells[i]);
    text += "\n";
  };
  line(table.header);
  for (const Lines& row : table.rows) line(row);
  return text;
}

// Keyed by title, so the order of the tables is lost here and TitlesOf checks it instead. Tests
// look a table up with at(), which throws and so fails the test when the report has no table of
// that title.
std::map<std::string, std::string> TablesByTitle(const Report& report) {
  std::map<std::string, std::string> tables;
  for (const Table& table : report.tables) tables[records::DecodeCp932(table.title)] = TextOf(table);
  return tables;
}

std::vector<std::string> TitlesOf(const Report& report) {
  std::vector<std::string> titles;
  for (const Table& table : report.tables) titles.push_back(records::DecodeCp932(table.title));
  return titles;
}

// A day log as the entry windows store it, from UTF-8 visit lines.
std::string StoredLog(const std::vector<std::string>& lines) {
  // Each column gets its own quotes, with the blank before a leaving time kept inside them, and
  // each line ends in CR LF.
  std::string log;
  for (const std::string& line : lines) log += records::QuoteLine(Sjis(line)) + "\r\n";
  return log;
}

// Four days over the end of March and of the school year: the 30th has no
// logs, nor has 1 April. Counted by hand below.
class FixtureFolder : public testing::Test {
 protected:
  FixtureFolder() {
    folder_.Write(
        "2027-03-31H.CSV",
        StoredLog({
            "08:50, 09:10,1-1,1,青木　一郎,男,頭痛,睡眠不足,疲　　れ,,今　朝,眠れない,疲れる,,食欲がある,,"
            "楽しい,休養,37.5",
            // Full-width blanks around the complaint.
            "10:05, 10:30,1-1,1,青木　一郎,男,　腹痛　,便　　秘,,,,眠れた,,,,,,保健指導,36.8",
            // A class that Class.TXT does not hold, no temperature.
            "13:00, 13:20,9-9,5,林　花子,女,頭痛,心理的,,,,,,,,,,休養,",
        }));
    // The first visit names two body parts, and each counts once in the table of parts: four parts
    // come from three readable surgical visits.
    folder_.Write("2027-03-31G.CSV",
                  StoredLog({
                      "12:10,12:20,1-1,1,青木　一郎,男,36.4,すり傷,右ひざ,左ひざ,,転倒,昼休み,消毒,１０分",
                      "12:15,12:25,2-1,3,佐藤　次郎,男,,打撲,頭,,,衝突,休み時間,患部冷却,５分",
                  }));
    folder_.Write("2027-04-02H.CSV", StoredLog({
                                         "9:05, 09:20,2-1,3,佐藤　次郎,男,頭痛,,,,,,,,,,,休養,37.2",
                                         // An arrival time that does not read as an hour.
                                         "午前 9:10, :,1-1,1,青木　一郎,男,腹痛,,,,,,,,,,,,37.0",
                                         // A comma inside the cause: twenty columns.
                                         "11:00, 11:10,2-1,4,鈴木　三郎,男,頭痛,かぜ,気味,,,,,,,,,,,38.0",
                                         // Blank complaint and sex.
                                         "14:00, 14:10,1-2,2,田中　和子,　,　,,,,,,,,,,,,36.0",
                                     }));
    // Written by hand: three columns, no quotes.
    folder_.Write("2027-04-02G.CSV",
                  StoredLog({"15:30,15:40,1-1,1,青木　一郎,男,36.5,すり傷,右手,,,転倒,放課後,消毒,"
                             "１時間３０分"}) +
                      "16:00,16:10,3-1\r\n");
  }

  Report Compute(const Period& period, int frequentVisits = 3) const {
    const auto logs = ReadPeriod(path_, period, testsupport::Japanese());
    return ComputeReport(logs, period, classList_, ReportOptions{frequentVisits});
  }

  testsupport::TempFolder folder_;
  // Made from folder_, so it must stay declared after it: members are initialised in the order of
  // their declaration, and before the constructor's body writes the logs.
  const Bytes path_ = records::FromNativePath(folder_.path().string());
  // Out of byte order, one line with a trailing blank.
  const Lines classList_ = {"1-2", "1-1", "2-1 ", "3-1"};
  const Period period_{{2027, 3, 30}, {2027, 4, 2}};
};

TEST_F(FixtureFolder, TablesComeInTheirOrderWithTheUnreadableLinesLast) {
  EXPECT_EQ(TitlesOf(Compute(period_)),
            (std::vector<std::string>{"月別", "主訴", "クラス", "性別", "曜日", "時間帯", "頻回来室者",
                                      "日別", "学年", "原因", "部位", "処置", "体温", "生活の様子",
                                      "利用時間", "発熱", "読み取れない行"}));
  // A period of one day adds the two day sheets, just before the unreadable lines.
  EXPECT_EQ(
      TitlesOf(Compute({{2027, 4, 2}, {2027, 4, 2}})),
      (std::vector<std::string>{"月別", "主訴", "クラス", "性別", "曜日", "時間帯", "頻回来室者", "日別",
                                "学年", "原因", "部位", "処置", "体温", "生活の様子", "利用時間", "発熱",
                                "保健日誌（内科）", "保健日誌（外科）", "読み取れない行"}));
}

TEST_F(FixtureFolder, EachTableIsFoundByItsIdentityAndTheVisitsAreTotalled) {
  using enum TableId;
  const Report report = Compute({{2027, 4, 2}, {2027, 4, 2}});
  // In the order the tables stand in the report, since the loop below pairs ids[i] with tables[i].
  const TableId ids[] = {
      Months,           Complaints, Classes,     Sexes,  Weekdays,         Hours,
      FrequentVisitors, Days,       Grades,      Causes, BodyParts,        Treatments,
      Temperatures,     DailyLife,  StayLengths, Fevers, DaySheetInternal, DaySheetSurgical,
      Unreadable};
  // Stops the test on a mismatch, since the loop would otherwise index past the end of the tables.
  ASSERT_EQ(report.tables.size(), std::size(ids));
  for (std::size_t i = 0; i < std::size(ids); ++i) {
    // Compares addresses: Find must give the very table in the report, not merely one with equal
    // contents.
    EXPECT_EQ(report.Find(ids[i]), &report.tables[i]) << TextOf(report.tables[i]);
  }
  EXPECT_EQ(Compute(period_).Find(DaySheetInternal), nullptr);
  // The month table's total row holds the same counts.
  const Report longer = Compute(period_);
  // Refers into longer, which must therefore stay a named variable for as long as total is used.
  const Lines& total = longer.Find(Months)->rows.back();
  EXPECT_TRUE(longer.Find(Months)->totalRow);
  EXPECT_EQ(total, (Lines{Sjis("合計"), std::to_string(longer.visits.internal),
                          std::to_string(longer.visits.surgical), std::to_string(longer.visits.Total())}));
  // Without these two checks a report that counted nothing would pass, its zeros agreeing with
  // each other.
  EXPECT_GT(longer.visits.internal, 0);
  EXPECT_GT(longer.visits.surgical, 0);
}

TEST_F(FixtureFolder, CountsEveryTableByHand) {
  const auto tables = TablesByTitle(Compute(period_));
  const std::map<std::string, std::string> expected = {
      // Every visit counts by its date, the unreadable lines included.
      {"月別", "月別\n月|内科|外科|計\n2027/03|3|2|5\n2027/04|4|2|6\n合計|7|4|11\n"},
      {"日別", "日別\n日付|曜日|内科|外科|計\n2027/03/31|水|3|2|5\n2027/04/02|金|4|2|6\n合計||7|4|11\n"},
      {"曜日",
       "曜日\n曜日|内科|外科|計\n月|0|0|0\n火|0|0|0\n水|3|2|5\n木|0|0|0\n金|4|2|6\n土|0|0|0\n日|0|0|0\n"},
      // The others count the readable lines only.
      {"主訴",
       "主訴\n主訴|内科|外科|計\n頭痛|3|0|3\nすり傷|0|2|2\n腹痛|2|0|2\n（未記入）|1|0|1\n打撲|0|1|1\n"},
      {"クラス", "クラス\nクラス|内科|外科|計\n1-2|1|0|1\n1-1|3|2|5\n2-1|1|1|2\n9-9|1|0|1\n"},
      {"性別", "性別\n性別|内科|外科|計\n男|4|3|7\n（未記入）|1|0|1\n女|1|0|1\n"},
      {"時間帯",
       "時間帯\n時間帯|内科|外科|計\n8時台|1|0|1\n9時台|1|0|1\n10時台|1|0|1\n12時台|0|2|2\n13時台|1|0|1\n"
       "14時台|1|0|1\n15時台|0|1|1\n不明|1|0|1\n"},
      {"頻回来室者", "頻回来室者\nクラス|番号|氏名|内科|外科|計\n1-1|1|青木　一郎|3|2|5\n"},
      {"学年", "学年\n学年|内科|外科|計\n1|4|2|6\n2|1|1|2\n9|1|0|1\n"},
      {"原因",
       "原因\n原因|内科|外科|計\n転倒|0|2|2\n衝突|0|1|1\n心理的|1|0|1\n睡眠不足|1|0|1\n疲　　れ|1|0|1\n"
       "便　　秘|1|0|1\n"},
      {"部位", "部位\n部位|件数\n右ひざ|1\n右手|1\n左ひざ|1\n頭|1\n"},
      {"処置",
       "処置\n処置|内科|外科|計\n休養|3|0|3\n消毒|0|2|2\n患部冷却|0|1|1\n保健指導|1|0|1\n医療受診 "
       "計|0|0|0\n"},
      {"体温",
       "体温\n体温|内科|外科|計\n37.0未満|2|2|4\n37.0～37.4|2|0|2\n37.5以上（発熱）|1|0|1\n"
       "（未記入・不明）|1|1|2\n"},
      {"生活の様子",
       "生活の様子\n項目|回答|件数\n睡眠|眠れた|1\n睡眠|眠れない|1\n睡眠|（未記入）|4\n疲労度|疲れる|1\n"
       "疲労度|（未記入）|5\n心配事|（未記入）|6\n食欲|食欲がある|1\n食欲|（未記入）|5\n"
       "家族会話|（未記入）|6\n学校生活|楽しい|1\n学校生活|（未記入）|5\n"},
      {"利用時間", "利用時間\n利用時間|件数\n５分|1\n１０分|1\n１時間３０分|1\n"},
      // 37.5 or more, or the complaint 発熱, in a readable line: the 38.0
      // of the line with a column too many is not read.
      {"発熱", "発熱\n日付|曜日|クラス|内科|外科|計\n2027/03/31|水|1-1|1|0|1\n合計|||1|0|1\n"},
      {"読み取れない行",
       "読み取れない行\nファイル|行番号|行\n"
       "2027-04-02H.CSV|3|11:00, 11:10,2-1,4,鈴木　三郎,男,頭痛,かぜ,気味,,,,,,,,,,,38.0\n"
       "2027-04-02G.CSV|2|16:00,16:10,3-1\n"},
  };
  for (const auto& [title, text] : expected) EXPECT_EQ(tables.at(title), text) << title;
}

// The threshold itself is enough: the pupil with 3 + 2 visits is listed at 5 and gone at 6.
// Internal and surgical visits add together, so the pupil with one of each is listed at 2.
TEST_F(FixtureFolder, FrequentVisitorsFollowTheChosenThreshold) {
  const struct {
    int threshold;
    std::string rows;
  } cases[] = {
      {6, ""},
      {5, "1-1|1|青木　一郎|3|2|5\n"},
      {2, "1-1|1|青木　一郎|3|2|5\n2-1|3|佐藤　次郎|1|1|2\n"},
      // Ties by class, number and name bytes; the irregular line names nobody.
      {1, "1-1|1|青木　一郎|3|2|5\n2-1|3|佐藤　次郎|1|1|2\n1-2|2|田中　和子|1|0|1\n9-9|5|林　花子|1|0|1\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TablesByTitle(Compute(period_, c.threshold)).at("頻回来室者"),
              "頻回来室者\nクラス|番号|氏名|内科|外科|計\n" + c.rows)
        << c.threshold;
  }
}

TEST_F(FixtureFolder, AOneDayPeriodGivesTheDaysSheet) {
  const auto tables = TablesByTitle(Compute({{2027, 4, 2}, {2027, 4, 2}}));
  // The 20-column line shows how the rest is kept: its 19th value is empty and its 20th is 38.0,
  // so the last cell reads ",38.0". Blank cells stay empty here, where the counting tables write
  // （未記入）. The row of 9:05 stands after that of 14:00, so the rows do not run by the clock.
  EXPECT_EQ(tables.at("保健日誌（内科）"),
            "保健日誌（内科）\n"
            "日付|来室時刻|退室時刻|クラス|番号|氏名|性別|主訴|原因１|原因２|原因３|発生日時|睡眠|疲労度|"
            "心配事|食欲|"
            "家族会話|学校生活|処置|体温\n"
            // In the order of the loaded list; the irregular line keeps its
            // values in order and the rest of it in the last cell.
            "2027/04/02|11:00|11:10|2-1|4|鈴木　三郎|男|頭痛|かぜ|気味||||||||||,38.0\n"
            "2027/04/02|14:00|14:10|1-2|2|田中　和子||||||||||||||36.0\n"
            "2027/04/02|9:05|09:20|2-1|3|佐藤　次郎|男|頭痛|||||||||||休養|37.2\n"
            "2027/04/02|午前 9:10|:|1-1|1|青木　一郎|男|腹痛||||||||||||37.0\n");
  // The line of three columns still gets its row, filled up with empty cells to the width of the
  // header.
  EXPECT_EQ(tables.at("保健日誌（外科）"),
            "保健日誌（外科）\n"
            "日付|来室時刻|退室時刻|クラス|番号|氏名|性別|体温|主訴|部位１|部位２|部位３|原因|発生日時|処置|"
            "利用時間\n"
            "2027/04/02|15:30|15:40|1-1|1|青木　一郎|男|36.5|すり傷|右手|||転倒|放課後|消毒|１時間３０分\n"
            "2027/04/02|16:00|16:10|3-1||||||||||||\n");
  EXPECT_EQ(tables.at("月別"), "月別\n月|内科|外科|計\n2027/04|4|2|6\n合計|4|2|6\n");
}

TEST_F(FixtureFolder, APeriodOfMoreThanTwoYearsIsCountedBySchoolYearToo) {
  const Period longer{{2025, 4, 1}, {2027, 4, 30}};  // 25 months
  const Report report = Compute(longer);
  ASSERT_GT(report.tables.size(), 1u);
  // The school-year table comes straight after the months. By default the year turns on 1 April,
  // so the logs of 31 March 2027 count in 2026 and those of 2 April in 2027.
  EXPECT_EQ(report.tables[1].id, TableId::SchoolYears);
  EXPECT_EQ(TablesByTitle(report).at("年度別"),
            "年度別\n年度|内科|外科|計\n2025年度|0|0|0\n2026年度|3|2|5\n2027年度|4|2|6\n合計|7|4|11\n");
  // The school's own year: one that starts on 6 April holds 2 April in the
  // year before.
  ReportOptions late;
  // The first of the three dates begins the school year. With 6 April, the period's first day, 1
  // April 2025, still belongs to 2024, so a row for 2024 appears, and all 11 visits fall in 2026.
  late.terms = *SchoolTerms::From({{4, 6}, {9, 1}, {1, 8}});
  EXPECT_EQ(
      TextOf(*ComputeReport(ReadPeriod(path_, longer, testsupport::Japanese()), longer, classList_, late)
                  .Find(TableId::SchoolYears)),
      "年度別\n年度|内科|外科|計\n2024年度|0|0|0\n2025年度|0|0|0\n2026年度|7|4|11\n2027年度|0|0|0\n"
      "合計|7|4|11\n");
  // Two years exactly are counted by month alone.
  EXPECT_EQ(Compute({{2025, 5, 1}, {2027, 4, 30}}).Find(TableId::SchoolYears), nullptr);
}

TEST_F(FixtureFolder, HiddenNamesGiveClassAndNumberInEveryTable) {
  ReportOptions options{1};
  options.hideNames = true;
  const Period day{{2027, 4, 2}, {2027, 4, 2}};
  const Report report =
      ComputeReport(ReadPeriod(path_, day, testsupport::Japanese()), day, classList_, options);
  EXPECT_TRUE(report.heading.namesHidden);
  const auto tables = TablesByTitle(report);
  EXPECT_EQ(tables.at("頻回来室者"),
            "頻回来室者\nクラス|番号|生徒|内科|外科|計\n1-1|1|1-1 1番|1|1|2\n1-2|2|1-2 2番|1|0|1\n"
            "2-1|3|2-1 3番|1|0|1\n");
  EXPECT_NE(tables.at("保健日誌（内科）").find("|2-1|3|2-1 3番|男|頭痛|"), std::string::npos);
  EXPECT_EQ(tables.at("読み取れない行"),
            "読み取れない行\nファイル|行番号|行\n"
            "2027-04-02H.CSV|3|（氏名を出さないため、行の内容は出していません）\n"
            "2027-04-02G.CSV|2|（氏名を出さないため、行の内容は出していません）\n");
  for (const Table& table : report.tables) {
    for (const char* name : {"青木", "佐藤", "鈴木", "田中"}) {
      EXPECT_EQ(TextOf(table).find(name), std::string::npos) << TextOf(table);
    }
  }
}

// A name is left out by what it is, wherever it stands: as written, with
// its blanks of either width or none, in either code of 髙, and only where a
// character starts.
TEST(HiddenNames, LeaveANameOutWhereverItStands) {
  const HiddenNames names({Sjis("飯田　栞"), Sjis(" 髙橋 一郎 "), "03", "A", "\x83\x41"});
  const struct {
    Bytes text, hidden;
  } cases[] = {
      {Sjis("02 飯田　栞番"), Sjis("02 （氏名）番")},
      {Sjis("飯田 栞,飯田栞"), Sjis("（氏名）,（氏名）")},
      {"\xFB\xFC" + Sjis("橋　一郎と") + "\xEE\xE0" + Sjis("橋一郎"), Sjis("（氏名）と（氏名）")},
      // Too little to be told from a number or a class: 03 and A stay.
      {"1-A,03", "1-A,03"},
      // ア (83 41) as bytes of ＼ (81 83) and A: a trail byte starts no
      // character.
      {"\x81\x83\x41", "\x81\x83\x41"},
      {Sjis("頭痛"), Sjis("頭痛")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(records::DecodeCp932(names.Without(c.text)), records::DecodeCp932(c.hidden));
}

// A line with a column missing, or a class holding a comma (1,A in
// Class.TXT), puts the name in another column: under hidden names no table
// holds it, nor a label made of the shifted columns.
TEST(HiddenNames, LeaveNoNameOfAShiftedLineInAnyTable) {
  testsupport::TempFolder folder;
  folder.Write("Class.TXT", "1,A\r\n1-1\r\n");
  folder.Write("class/1,A.CSV", Sjis("03,飯田　栞,女\r\n"));
  folder.Write("class/1-1.CSV", Sjis("02,山本　陽菜,女\r\n01,青木　一郎,男\r\n"));
  const Bytes visit = Sjis(",,,,,,,,,,,休養,36.5");
  folder.Write("2027-04-05H.CSV",
               records::QuoteLine(Sjis(" 9:00, 9:10,1,A,03,飯田　栞,女,頭痛") + visit) + "\r\n" +
                   records::QuoteLine(Sjis("10:00,1-1,02,山本　陽菜,女,腹痛") + visit) + "\r\n" +
                   records::QuoteLine(Sjis("11:00,11:10,1-1,01,青木　一郎,男,頭痛") + visit) + "\r\n");
  const Period day{{2027, 4, 5}, {2027, 4, 5}};
  ReportOptions options{1};
  options.hideNames = true;
  const std::string folderPath = records::FromNativePath(folder.path().string());
  const Report report =
      ReadReport(folderPath, day, testsupport::Japanese(), {Sjis("1,A"), Sjis("1-1")}, options);
  const auto tables = TablesByTitle(report);
  for (const auto& [title, text] : tables) {
    for (const char* name : {"飯田", "栞", "山本", "陽菜", "青木"})
      EXPECT_EQ(text.find(name), std::string::npos) << text;
  }
  EXPECT_NE(tables.at("保健日誌（内科）").find("|1-1|01|1-1 01番|男|頭痛|"), std::string::npos);
  EXPECT_EQ(tables.at("読み取れない行"),
            "読み取れない行\nファイル|行番号|行\n"
            "2027-04-05H.CSV|1|（氏名を出さないため、行の内容は出していません）\n"
            "2027-04-05H.CSV|2|（氏名を出さないため、行の内容は出していません）\n");
  // The names come from the rosters: without them only the name columns
  // are known, and a report read with names shows them all.
  options.hideNames = false;
  EXPECT_NE(TablesByTitle(ReadReport(folderPath, day, testsupport::Japanese(), {}, options))
                .at("読み取れない行")
                .find("飯田"),
            std::string::npos);
}

TEST_F(FixtureFolder, APeriodWithoutVisitsKeepsEveryTableAndItsFixedRows) {
  // The period crosses a new year, so the month table must go from 2027/12 to 2028/01. Months and
  // temperature bands keep rows at 0, while complaints appear only when a visit has them and days
  // only when they have visits.
  const auto tables = TablesByTitle(Compute({{2027, 12, 30}, {2028, 1, 2}}));
  EXPECT_EQ(tables.at("月別"), "月別\n月|内科|外科|計\n2027/12|0|0|0\n2028/01|0|0|0\n合計|0|0|0\n");
  EXPECT_EQ(tables.at("主訴"), "主訴\n主訴|内科|外科|計\n");
  EXPECT_EQ(tables.at("日別"), "日別\n日付|曜日|内科|外科|計\n合計||0|0|0\n");
  EXPECT_EQ(tables.at("体温"),
            "体温\n体温|内科|外科|計\n37.0未満|0|0|0\n37.0～37.4|0|0|0\n37.5以上（発熱）|0|0|0\n"
            "（未記入・不明）|0|0|0\n");
  EXPECT_EQ(tables.at("読み取れない行"), "読み取れない行\nファイル|行番号|行\n");
}

// A line damaged by a zero byte is unreadable, and the lines after it count
// as ever; a log in UTF-16 counts no visit and is named as unreadable. Each
// row gives the line's number in its file.
TEST(DamagedLogs, AreNamedUnderTheUnreadableLinesWithTheirLineNumbers) {
  using namespace std::string_literals;
  testsupport::TempFolder folder;
  const std::string visit = "10:40, 11:00,2-3,5,佐藤　花子,女,腹痛,,,,,,,,,,,休養,36.5";
  // Nineteen columns, as a visit has, but for the zero byte in its complaint.
  Bytes damaged = StoredLog({"10:05, 10:20,1-2,2,田中　和子,女,頭痛,,,,,,,,,,,休養,36.1"});
  damaged.insert(damaged.find(Sjis("頭痛")) + 2, 1, '\0');
  folder.Write("2027-05-10H.CSV", StoredLog({"09:05, 09:30,1-1,1,青木　一郎,男,頭痛,,,,,,,,,,,休養,36.8"}) +
                                      damaged + StoredLog({visit, visit}));
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("\"12:00\",\"12:10\",\"1-1\"\r\n")) utf16 += {c, '\0'};
  folder.Write("2027-05-10G.CSV", utf16);
  const Period day{{2027, 5, 10}, {2027, 5, 10}};
  const Report report = ComputeReport(
      ReadPeriod(records::FromNativePath(folder.path().string()), day, testsupport::Japanese()), day, {}, {});
  EXPECT_EQ(report.visits, (VisitTotals{4, 0}));
  EXPECT_EQ(
      TablesByTitle(report).at("読み取れない行"),
      "読み取れない行\nファイル|行番号|行\n"
      "2027-05-10H.CSV|2|\"10:05\",\" 10:20\",\"1-2\",\"2\",\"田中　和子\",\"女\",\"頭␀痛\",\"\",\"\",\"\","
      "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"休養\",\"36.1\"\n"
      "2027-05-10G.CSV||（シフトJISではないファイル：UTF-8 や UTF-16 など）\n");
  EXPECT_EQ(TablesByTitle(report).at("主訴"), "主訴\n主訴|内科|外科|計\n腹痛|2|0|2\n頭痛|1|0|1\n");
}

// A school year of logs, varied by the day, read and counted as one period
// (which a machine of several cores reads and counts in parts side by side)
// and as its months one by one (each read and counted whole).
class SchoolYearFolder : public testing::Test {
 protected:
  SchoolYearFolder() {
    const std::vector<std::string> complaints = {"頭痛", "腹痛", "　発熱", "", "気分不良"};
    const std::vector<std::string> classes = {"1-1", "1-2", "2-1", "9-9"};
    const std::vector<std::string> answers = {"眠れた", "", "眠れない"};
    using namespace std::chrono;
    const sys_days first = year_month_day{year{2026}, April, std::chrono::day{1}};
    // Day 0 is 1 April 2026 and day 364 is 31 March 2027, as no leap day lies between. These are
    // the bounds of kYear.
    for (int day = 0; day < 365; ++day) {
      if (day % 7 >= 5) continue;  // no logs at the weekend
      const year_month_day ymd{first + days{day}};
      const records::Date date{static_cast<int>(ymd.year()), static_cast<int>(unsigned{ymd.month()}),
                               static_cast<int>(unsigned{ymd.day()})};
      std::vector<std::string> internal, surgical;
      for (int i = 0; i <= day % 3; ++i) {
        // Differs for each visit of the year, and its remainders choose the cells. Day 1 has two
        // visits, n = 3 and 4: the first comes at 09:13 from class 9-9 with no complaint and 36.5,
        // the second at 08:14 from 1-1 with 気分不良 and 37.5. Number and name both come from n % 7,
        // so they agree with each other.
        const int n = day * 3 + i;
        internal.push_back("0" + std::to_string(8 + n % 2) + ":1" + std::to_string(n % 6) + ", 10:00," +
                           classes[n % 4] + "," + std::to_string(n % 7) + ",生徒　" + std::to_string(n % 7) +
                           "," + (n % 5 ? "男" : "女") + "," + complaints[n % 5] + ",睡眠不足,,," + "," +
                           answers[n % 3] + ",,,,,,休養,3" + std::to_string(6 + n % 3) + ".5");
      }
      if (day % 2 == 0) {
        surgical.push_back("12:10,12:20," + classes[day % 4] +
                           ",1,生徒　1,男,36.4,すり傷,右ひざ,,,転倒,昼休み,消毒," +
                           (day % 4 ? "５分" : "１時間"));
      }
      if (day % 50 == 0) surgical.push_back("16:00,16:10,3-1");  // an unreadable line
      // Named with the same regional settings that ReadPeriod is given, so that the logs are found
      // again.
      const std::string stem = records::DecodeCp932(records::DateStem(date, testsupport::Japanese()));
      folder_.Write(stem + "H.CSV", StoredLog(internal));
      // A day without surgical lines gets no G log at all, so the reading also meets days with one
      // log missing.
      if (!surgical.empty()) folder_.Write(stem + "G.CSV", StoredLog(surgical));
    }
  }

  // The threshold must be 1 for the comparison with the months: a higher one could list a pupil
  // for the whole year whose visits in some month fall short of it, and the sums would differ.
  Report Compute(const Period& period) const {
    return ComputeReport(ReadPeriod(path_, period, testsupport::Japanese()), period, classList_,
                         ReportOptions{1});
  }

  static constexpr Period kYear{{2026, 4, 1}, {2027, 3, 31}};
  testsupport::TempFolder folder_;
  const Bytes path_ = records::FromNativePath(folder_.path().string());
  const Lines classList_ = {"1-2", "1-1", "2-1"};
};

// The counts of a table by the cells of its key; the 合計 row left out.
using CountsByKey = std::map<Lines, std::vector<long long>>;

// Adds a table's rows into sums, so that calling it once a month builds up the year. With
// firstCountColumn 1, a row 1-1|3|2|5 adds 3, 2 and 5 under the key 1-1. It suits tables whose
// cells from that column on are whole numbers, as stoll throws on other text.
void AddCounts(CountsByKey& sums, const Table& table) {
  for (const Lines& row : table.rows) {
    if (row.front() == Sjis("合計")) continue;
    std::vector<long long>& counts = sums[Lines(row.begin(), row.begin() + table.firstCountColumn)];
    // A new key starts with zeros; for one already there the size stays the same and the sums are
    // kept.
    counts.resize(row.size() - table.firstCountColumn);
    for (std::size_t i = table.firstCountColumn; i < row.size(); ++i) {
      counts[i - table.firstCountColumn] += std::stoll(row[i]);
    }
  }
}

TEST_F(SchoolYearFolder, AYearCountsWhatItsMonthsCount) {
  const Report wholeYear = Compute(kYear);
  std::map<Bytes, CountsByKey> byMonths;
  Lines unreadableByMonths;
  for (int i = 0; i < 12; ++i) {
    const int y = i < 9 ? 2026 : 2027;
    // i = 0 gives April, 8 December, 9 January and 11 March; the year changes at i = 9 to match.
    const int m = (i + 3) % 12 + 1;
    using namespace std::chrono;
    const year_month_day_last end = year{y} / month{static_cast<unsigned>(m)} / last;
    const Report part = Compute({{y, m, 1}, {y, m, static_cast<int>(unsigned{end.day()})}});
    for (const Table& table : part.tables) {
      // Its rows hold text, not counts, so they are joined one after another. The months run in
      // order, so the joined list must equal the year's, order included.
      if (table.title == Sjis("読み取れない行")) {
        for (const Lines& row : table.rows) unreadableByMonths.push_back(row[0] + "|" + row[1]);
      } else {
        AddCounts(byMonths[table.title], table);
      }
    }
  }
  for (const Table& table : wholeYear.tables) {
    const std::string title = records::DecodeCp932(table.title);
    if (title == "読み取れない行") {
      Lines unreadable;
      for (const Lines& row : table.rows) unreadable.push_back(row[0] + "|" + row[1]);
      EXPECT_EQ(unreadable, unreadableByMonths);
      // The constructor adds such a line on each 50th day: 0, 50, 100, 150, 200 and 350. Days 250
      // and 300 leave 5 and 6 when divided by 7, so they have no logs.
      EXPECT_EQ(unreadable.size(), 6u);
      continue;
    }
    CountsByKey counts;
    AddCounts(counts, table);
    // The fixed rows of the months (曜日, 体温) are there at 0 in each.
    EXPECT_EQ(counts, byMonths[table.title]) << title;
    // Looking up a title the months lack gives an empty map, which would equal an empty table of
    // the year; this check rules that out.
    EXPECT_FALSE(counts.empty()) << title;
  }
}

TEST_F(SchoolYearFolder, CountingAsTheLogsAreReadGivesTheTablesOfCountingThemAfterwards) {
  // A whole year, a month, a single day for the day sheets, and a stretch over the new year that
  // begins and ends within a month.
  const Period periods[] = {
      kYear, {{2026, 4, 1}, {2026, 4, 30}}, {{2026, 6, 5}, {2026, 6, 5}}, {{2026, 12, 20}, {2027, 2, 10}}};
  for (const Period& period : periods) {
    const Report read = ReadReport(path_, period, testsupport::Japanese(), classList_, ReportOptions{2});
    const Report computed = ComputeReport(ReadPeriod(path_, period, testsupport::Japanese()), period,
                                          classList_, ReportOptions{2});
    ASSERT_EQ(read.tables.size(), computed.tables.size());
    for (std::size_t i = 0; i < read.tables.size(); ++i) {
      EXPECT_EQ(TextOf(read.tables[i]), TextOf(computed.tables[i]));
    }
  }
}

// The monthly report's comparisons count months apart and add them up.
TEST_F(SchoolYearFolder, CountsOfPeriodsAddedUpAreTheCountsOfThePeriodsTogether) {
  const std::vector<Period> parts = {
      {{2026, 4, 1}, {2026, 4, 30}}, {{2026, 5, 1}, {2026, 5, 1}}, {{2026, 5, 2}, {2026, 8, 31}}};
  const Period together{parts.front().first, parts.back().last};
  ReportCounts added;
  for (const Period& part : parts) {
    ReportCounts counts;
    counts.Add(ReadPeriod(path_, part, testsupport::Japanese()));
    added.Add(counts);
  }
  const Report sum = added.TablesOf(together, classList_, ReportOptions{2});
  const Report whole = ComputeReport(ReadPeriod(path_, together, testsupport::Japanese()), together,
                                     classList_, ReportOptions{2});
  EXPECT_EQ(sum.visits, whole.visits);
  ASSERT_EQ(sum.tables.size(), whole.tables.size());
  for (std::size_t i = 0; i < sum.tables.size(); ++i) {
    EXPECT_EQ(TextOf(sum.tables[i]), TextOf(whole.tables[i]));
    EXPECT_FALSE(sum.tables[i].rows.empty()) << TextOf(sum.tables[i]);
  }
}

TEST_F(SchoolYearFolder, ChosenTablesAreTheWholeReportsTablesOfThoseIdentities) {
  using enum TableId;
  const std::vector<TableId> chosen = {Unreadable, Hours, FrequentVisitors, Weekdays, DailyLife};
  ReportCounts counts({Unreadable, Hours, FrequentVisitors, Weekdays, DailyLife});
  counts.Add(ReadPeriod(path_, kYear, testsupport::Japanese()));
  const Report some = counts.TablesOf(kYear, classList_, ReportOptions{2});
  const Report whole =
      ComputeReport(ReadPeriod(path_, kYear, testsupport::Japanese()), kYear, classList_, ReportOptions{2});
  EXPECT_EQ(some.visits, whole.visits);
  // In the order of the whole report.
  std::vector<TableId> ids;
  for (const Table& table : some.tables) ids.push_back(table.id);
  EXPECT_EQ(ids, (std::vector<TableId>{Weekdays, Hours, FrequentVisitors, DailyLife, Unreadable}));
  for (const TableId id : chosen) {
    ASSERT_NE(some.Find(id), nullptr);
    EXPECT_EQ(TextOf(*some.Find(id)), TextOf(*whole.Find(id)));
  }
}

TEST_F(SchoolYearFolder, ReadingAReportMeetsTheEarliestUnreadableLogFirst) {
  // A folder under a log's name makes opening that log fail. Both names are free: the constructor
  // writes no log for 12 January, day 286, and no surgical one for 20 May, day 49, which is odd.
  // The later date is made first, so the order of making them cannot explain which error comes
  // out.
  std::filesystem::create_directory(folder_.path() / "2027-01-12H.CSV");
  std::filesystem::create_directory(folder_.path() / "2026-05-20G.CSV");
  try {
    ReadReport(path_, kYear, testsupport::Japanese(), classList_, {});
    FAIL() << "no error";
  } catch (const records::PlatformError& error) {
    EXPECT_EQ(error.text(), records::FileOpenError(records::JoinPath(path_, "2026-05-20G.CSV")).text());
  }
}

// Visits made in memory, for the readings of single values.
std::vector<DayLogVisits> SurgicalDay(const std::vector<std::string>& lines) {
  // The path only names the log, as the visits are given here and no file is read. The tests below
  // compute for 10 May 2027 to match this date.
  DayLogVisits log{{2027, 5, 10}, vkSurgical, "/x/2027-05-10G.CSV", {}};
  for (const std::string& line : lines) log.visits.emplace_back(vkSurgical, Sjis(line));
  return {log};
}

std::string SurgicalLine(const std::string& arrival, const std::string& temperature,
                         const std::string& stay) {
  // Fifteen columns, as a readable surgical visit needs. Tests that replace a cell count bytes in
  // this text: with the arrival 1:00, the class begins at byte 7 and the sex at byte 15, each
  // three bytes long.
  return arrival + ",:,1-1,1,A,男," + temperature + ",c,,,,,,," + stay;
}

TEST(ReadingValues, ArrivalHoursTemperaturesAndStayLengths) {
  // An hour is read from digits before a half-width colon and must be 0 to 23, so 007:00 gives 7,
  // while 24:00 and a bare 9 are unknown. A temperature may have full-width digits or a unit after
  // it, but 37. and 3.7.5 are not read. 37.49 stays in the middle band, so nothing is rounded up
  // to 37.5.
  const struct {
    std::string arrival, temperature, stay;
    std::string hour, band;
  } cases[] = {
      {"08:05", "36.9", "５分", "8時台", "37.0未満"},
      {"0:00", "37", "", "0時台", "37.0～37.4"},
      {"23:59", "37.49", "", "23時台", "37.0～37.4"},
      {"007:00", "37.5", "", "7時台", "37.5以上（発熱）"},
      {"24:00", "３８．２", "", "不明", "37.5以上（発熱）"},
      {":30", "37.5℃", "", "不明", "37.5以上（発熱）"},
      {"9", "37.0度", "", "不明", "37.0～37.4"},
      {"9時05分", "37.", "", "不明", "（未記入・不明）"},
      {"-1:00", "高い", "", "不明", "（未記入・不明）"},
      {"99999999999999999999:00", "3.7.5", "", "不明", "（未記入・不明）"},
      {"", "", "", "不明", "（未記入・不明）"},
  };
  for (const auto& c : cases) {
    const auto tables =
        TablesByTitle(ComputeReport(SurgicalDay({SurgicalLine(c.arrival, c.temperature, c.stay)}),
                                    {{2027, 5, 10}, {2027, 5, 10}}, {}, {}));
    // The line break in front ties the match to the start of a row; without it 8時台 would also be
    // found in 18時台.
    EXPECT_NE(tables.at("時間帯").find("\n" + c.hour + "|0|1|1\n"), std::string::npos) << c.arrival;
    EXPECT_NE(tables.at("体温").find("\n" + c.band + "|0|1|1\n"), std::string::npos) << c.temperature;
  }

  // Stay lengths by the time they name; what names no time comes last.
  const auto tables = TablesByTitle(ComputeReport(
      SurgicalDay({SurgicalLine("1:00", "", "１日"), SurgicalLine("1:00", "", "しばらく"),
                   SurgicalLine("1:00", "", "２時間"), SurgicalLine("1:00", "", "45分"),
                   SurgicalLine("1:00", "", "１時間３０分"), SurgicalLine("1:00", "", "２時間"),
                   SurgicalLine("1:00", "", "1234567890分"), SurgicalLine("1:00", "", "999999999日")}),
      {{2027, 5, 10}, {2027, 5, 10}}, {}, {}));
  // The lengths sort as 45, 90, 120 and 1440 minutes, whatever their unit or digit width.
  // 1234567890分 comes after 999999999日 although it is far shorter, so it is not placed by its time
  // but stands with しばらく among those that name none.
  EXPECT_EQ(tables.at("利用時間"),
            "利用時間\n利用時間|件数\n45分|1\n１時間３０分|1\n２時間|2\n１日|1\n999999999日|1\n1234567890分|"
            "1\nしばらく|1\n");
}

TEST(ReadingValues, TreatmentsAddUpEveryVisitSentToADoctorWhoeverWentWithThem) {
  // 内科 writes 医療機関受診（…）, 外科 医療受診（…）: one more row counts them all.
  DayLogVisits internal{{2027, 5, 10}, vkInternal, "/x/2027-05-10H.CSV", {}};
  for (const char* treatment :
       {"医療機関受診（担任）", "医療機関受診（学年主任）", "休養", "医療機関受診（担任）"}) {
    internal.visits.emplace_back(
        vkInternal, Sjis(std::string("9:00, :,1-1,1,A,男,頭痛,,,,,,,,,,,") + treatment + ",36.5"));
  }
  std::vector<DayLogVisits> logs = {internal};
  logs.push_back(SurgicalDay({"1:00,:,1-1,1,A,男,,c,,,,,,医療受診（顧問）,"}).front());
  const auto tables = TablesByTitle(ComputeReport(logs, {{2027, 5, 10}, {2027, 5, 10}}, {}, {}));
  EXPECT_EQ(tables.at("処置"),
            "処置\n処置|内科|外科|計\n医療機関受診（担任）|2|0|2\n医療機関受診（学年主任）|1|0|1\n"
            "医療受診（顧問）|0|1|1\n休養|1|0|1\n医療受診 計|3|1|4\n");
  // A period without a doctor's visit says so.
  const auto none = TablesByTitle(ComputeReport({}, {{2027, 5, 10}, {2027, 5, 10}}, {}, {}));
  EXPECT_EQ(none.at("処置"), "処置\n処置|内科|外科|計\n医療受診 計|0|0|0\n");
}

TEST(ReadingValues, SexIsCountedWithEveryBlankRemoved) {
  std::vector<std::string> lines;
  // The last but one tests removal by character: in CP932 ａ ends in the byte 0x81 and @ is 0x40,
  // which together are the bytes of a full-width blank. Removing blanks byte by byte would destroy
  // both characters.
  for (const char* sex : {"男", "男 ", "　男", "女 子", "女　子", "ａ@", " 　"}) {
    lines.push_back(SurgicalLine("1:00", "", "").replace(15, 3, sex));
  }
  const auto tables =
      TablesByTitle(ComputeReport(SurgicalDay(lines), {{2027, 5, 10}, {2027, 5, 10}}, {}, {}));
  EXPECT_EQ(tables.at("性別"),
            "性別\n性別|内科|外科|計\n男|0|3|3\n女子|0|2|2\n（未記入）|0|1|1\nａ@|0|1|1\n");
}

TEST(ReadingValues, ClassesAndGradesFollowTheClassList) {
  const std::vector<std::string> lines = {
      SurgicalLine("1:00", "", "").replace(7, 3, "2-1"), SurgicalLine("1:00", "", "").replace(7, 3, "10-1"),
      SurgicalLine("1:00", "", "").replace(7, 3, "特別"), SurgicalLine("1:00", "", "").replace(7, 3, ""),
      SurgicalLine("1:00", "", "").replace(7, 3, "1-2")};
  // A class listed twice keeps its first place; a line with a comma names no
  // class.
  const Lines classList = {Sjis("1-2"), Sjis("2-1"), Sjis("1-2"), Sjis("a,b"), Sjis(" 特別 ")};
  const auto tables =
      TablesByTitle(ComputeReport(SurgicalDay(lines), {{2027, 5, 10}, {2027, 5, 10}}, classList, {}));
  // Listed classes come first in the order of the list, then 10-1, which is not on it, and the
  // blank class last. The blanks around 特別 in the list do not keep it from matching, and a listed
  // class without visits gets no row.
  EXPECT_EQ(tables.at("クラス"),
            "クラス\nクラス|内科|外科|計\n1-2|0|1|1\n2-1|0|1|1\n特別|0|1|1\n10-1|0|1|1\n（未記入）|0|1|1\n");
  // The grade is the part before the hyphen, so 10-1 gives 10, and 特別, which has none, stands
  // whole. Grades follow the class list as well, which puts 特別 before 10.
  EXPECT_EQ(tables.at("学年"),
            "学年\n学年|内科|外科|計\n1|0|1|1\n2|0|1|1\n特別|0|1|1\n10|0|1|1\n（未記入）|0|1|1\n");
}

}  // namespace
}  // namespace reports
