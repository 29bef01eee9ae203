/*
 * Builds a fixed report in memory from UTF-8 literals, which Row turns into CP932 cells.
 * CountTable supplies the header and layout shared by the four count tables; the other three are
 * spelled out. The figures are constants, not counted from one set of visits, so the tables need
 * not agree with each other.
 */
#include "tests/support/samplereport.h"

#include "records/codepage.h"

namespace testsupport {
namespace {

records::Lines Row(std::initializer_list<const char*> cells) {
  records::Lines row;
  for (const char* cell : cells) row.push_back(records::Sjis(cell));
  return row;
}

reports::Table CountTable(reports::TableId id, const char* title, const char* key,
                          std::vector<records::Lines> rows, bool totalRow = false) {
  // The 1 equals the number of columns before the counts; the tables spelled out below give 3
  // after class, number and name, and their whole width where there are no counts.
  return {id, records::Sjis(title), Row({key, "内科", "外科", "計"}), std::move(rows), 1, totalRow};
}

}  // namespace

std::string Utf8(std::string_view cp932) { return records::DecodeCp932(cp932); }

reports::Report SampleReport() {
  reports::Report report;
  report.period = {{2026, 11, 20}, {2026, 12, 19}};
  report.tables.push_back(CountTable(
      reports::TableId::Months, "月別", "月",
      {Row({"2026/11", "3", "1", "4"}), Row({"2026/12", "5", "2", "7"}), Row({"合計", "8", "3", "11"})},
      true));
  // Matches the 合計 row above: 3 + 5 = 8 and 1 + 2 = 3.
  report.visits = {8, 3};
  std::vector<records::Lines> complaints;
  const char* keys[] = {"頭痛",   "腹痛",     "発熱", "擦り傷", "打撲",   "気分不良",
                        "吐き気", "便　　秘", "鼻血", "切り傷", "ねんざ", "（未記入）"};
  int count = 12;
  for (const char* key : keys) {
    // Counts fall from 12 for the first key to 1 for the twelfth. The string is named so that both
    // c_str() pointers stay valid until Row has converted them.
    const std::string n = std::to_string(count--);
    complaints.push_back(Row({key, n.c_str(), "0", n.c_str()}));
  }
  report.tables.push_back(CountTable(reports::TableId::Complaints, "主訴", "主訴", std::move(complaints)));
  report.tables.push_back(CountTable(
      reports::TableId::Hours, "時間帯", "時間帯",
      {Row({"8時台", "2", "1", "3"}), Row({"10時台", "6", "2", "8"}), Row({"不明", "0", "0", "0"})}));
  std::vector<records::Lines> weekdays;
  for (const char* day : {"月", "火", "水", "木", "金", "土", "日"})
    weekdays.push_back(Row({day, "1", "0", "1"}));
  report.tables.push_back(CountTable(reports::TableId::Weekdays, "曜日", "曜日", std::move(weekdays)));
  report.tables.push_back({reports::TableId::FrequentVisitors,
                           records::Sjis("頻回来室者"),
                           Row({"クラス", "番号", "氏名", "内科", "外科", "計"}),
                           {Row({"1-1", "07", "山田　太郎", "3", "1", "4"})},
                           3});
  // The second row's last cell has quotes and a comma of its own, yet is one cell.
  report.tables.push_back({reports::TableId::Unreadable,
                           records::Sjis("読み取れない行"),
                           Row({"ファイル", "行"}),
                           {Row({"20261201H.CSV", "123"}), Row({"20261202G.CSV", "\"9:00\",\"a,b\""})},
                           2});
  report.tables.push_back({reports::TableId::DaySheetInternal,
                           records::Sjis("保健日誌 2026/12/01"),
                           Row({"日付", "来室", "主訴"}),
                           {Row({"2026/12/01", "9:05:07", "頭痛"})},
                           3});
  return report;
}

}  // namespace testsupport
