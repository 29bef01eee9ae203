#include "tests/support/monthlyfolder.h"

#include <string>
#include <vector>

#include "records/codepage.h"
#include "records/daylog.h"

namespace testsupport {
namespace {

// A day log as the entry windows store it, from UTF-8 visit lines.
std::string StoredLog(const std::vector<std::string>& lines) {
  std::string log;
  for (const std::string& line : lines) log += records::QuoteLine(records::Sjis(line)) + "\r\n";
  return log;
}

// An internal visit: class, number, name, sex and complaint.
std::string Internal(const std::string& student, const std::string& complaint) {
  return "10:00,10:20," + student + "," + complaint + ",,,,,,,,,,,休養,36.5";
}

// A surgical visit.
std::string Surgical(const std::string& student, const std::string& complaint) {
  return "12:10,12:20," + student + ",36.4," + complaint + ",右ひざ,,,転倒,昼休み,消毒,１０分";
}

}  // namespace

const std::vector<std::string>& MonthlyFolderNames() {
  static const std::vector<std::string> names = {"青木　一郎", "石井　花子", "上野　健", "佐藤　由美",
                                                 "鈴木　明",   "林　花子",   "前田　翔"};
  return names;
}

void WriteMonthlyFolder(const TempFolder& folder) {
  // 1-2 has no roster; 9-9, which has visits, is not in the list.
  folder.Write("Class.TXT", "1-1\r\n1-2\r\n2-1\r\n");
  folder.Write("class/1-1.CSV",
               records::Sjis("01,青木　一郎,男\r\n\r\n02,石井　花子,女\r\n03,上野　健,M\r\n"));
  folder.Write("class/2-1.CSV", records::Sjis("01,佐藤　由美,F\r\n02,鈴木　明,\r\n"));
  const std::string aoki = "1-1,01,青木　一郎,男", ishii = "1-1,02,石井　花子,女", ueno = "1-1,03,上野　健,M";
  const std::string sato = "2-1,01,佐藤　由美,F", suzuki = "2-1,02,鈴木　明,", hayashi = "9-9,05,林　花子,女";
  // November 2026.
  folder.Write("2026-11-02H.CSV", StoredLog({Internal(aoki, "頭痛"), Internal(ishii, "腹痛")}));
  folder.Write("2026-11-02G.CSV", StoredLog({Surgical(aoki, "すり傷")}));
  folder.Write("2026-11-10H.CSV",
               StoredLog({Internal(aoki, "頭痛"), Internal(sato, "発熱"), Internal(hayashi, "頭痛"),
                          // Logged without a student.
                          Internal("1-1,,,", "気分不良"),
                          // A comma in the cause: twenty columns.
                          "11:00,11:10," + suzuki + ",頭痛,かぜ,気味,,,,,,,,,,,休養,37.0"}));
  folder.Write("2026-11-20G.CSV", StoredLog({Surgical(suzuki, "打撲")}));
  // October 2026 and November 2025.
  folder.Write("2026-10-15H.CSV", StoredLog({Internal(aoki, "頭痛"), Internal(ishii, "頭痛")}));
  folder.Write("2025-11-05G.CSV", StoredLog({Surgical(ueno, "すり傷")}));
  // A year before, 1-1 01 was another student.
  folder.Write("2025-11-05H.CSV", StoredLog({Internal("1-1,01,前田　翔,男", "頭痛")}));
  // Days just outside the three months.
  folder.Write("2026-09-30H.CSV", StoredLog({Internal(aoki, "頭痛")}));
  folder.Write("2026-12-01H.CSV", StoredLog({Internal(aoki, "頭痛")}));
  folder.Write("2025-10-31G.CSV", StoredLog({Surgical(aoki, "すり傷")}));
  folder.Write("2025-12-01H.CSV", StoredLog({Internal(aoki, "頭痛")}));
}

}  // namespace testsupport
