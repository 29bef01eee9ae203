// Rosters imported from a school system's exports: each case a file as such
// a system writes it, and the lists that a teacher would have written by
// hand for it.

#include <gtest/gtest.h>

#include <map>

#include "lists/rosterimport.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/visit.h"
#include "tests/support/tempfolder.h"

namespace lists {
namespace {

using records::Bytes;
using records::Sjis;

enum class Encoding { Cp932, Utf8, Utf8WithMark };

Bytes Encoded(const std::string& utf8, Encoding encoding) {
  switch (encoding) {
    case Encoding::Cp932:
      return Sjis(utf8);
    case Encoding::Utf8:
      return utf8;
    case Encoding::Utf8WithMark:
      return std::string(records::kUtf8Mark) + utf8;
  }
  return {};
}

// A plan as UTF-8 text: the class list, then each roster after its name.
std::string PlanText(const ImportPlan& plan) {
  std::string text;
  for (const Bytes& name : plan.classList) text += records::DecodeCp932(name) + "\n";
  for (const auto& [name, roster] : plan.rosters) {
    text += "[" + records::DecodeCp932(name) + "]\n";
    for (const Bytes& line : roster) text += records::DecodeCp932(line) + "\n";
  }
  return text;
}

std::vector<int> ProblemLines(const ImportPlan& plan) {
  std::vector<int> lines;
  for (const Problem& problem : plan.problems) lines.push_back(problem.line);
  return lines;
}

struct ImportCase {
  const char* name;
  std::string file;  // UTF-8, encoded as encoding says
  Encoding encoding;
  ImportOptions options;
  std::string expected;  // PlanText
  std::vector<int> problemLines;
};

const ImportCase kCases[] = {
    {"comma, Shift-JIS, the usual headings",
     "学年,組,番号,氏名,ふりがな,性別\r\n"
     "1,2,5,山田　太郎,やまだ　たろう,男\r\n"
     "1,1,12,佐藤　花子,さとう　はなこ,女\r\n"
     "1,1,3,鈴木　一,すずき　はじめ,男\r\n",
     Encoding::Cp932,
     {},
     "1-1\n1-2\n[1-1]\n03,鈴木　一,男,すずき　はじめ\n12,佐藤　花子,女,さとう　はなこ\n"
     "[1-2]\n05,山田　太郎,男,やまだ　たろう\n",
     {}},
    {"tab, UTF-8 with a mark, quoted, other headings and the class as 1年1組",
     "\"学年\"\t\"クラス\"\t\"出席番号\"\t\"名前\"\t\"かな\"\t\"性別\"\t\"学籍番号\"\r\n"
     "\"２\"\t\"１\"\t\"７\"\t\"高橋　\"\"翼\"\"\"\t\"たかはし\"\t\"M\"\t\"S2024-031\"\r\n"
     "\"10\"\t\"1\"\t\"1\"\t\"林　花\"\t\"\"\t\"F\"\t\"\"\r\n",
     Encoding::Utf8WithMark,
     {ClassNameForm::Japanese, Unstorable::Ask},
     "2年1組\n10年1組\n[2年1組]\n07,高橋　\"翼\",男,たかはし,S2024-031\n[10年1組]\n01,林　花,女\n",
     {}},
    {"姓 and 名 in two columns, UTF-8 without a mark, blank lines, ID without ふりがな",
     "姓,名,学年,組,番号,性別,ID\n\n1,1,2,女\n伊藤,美咲,1,1,1,女,A1\n\n 木村 ,翔,1,1,2,男,\n",
     Encoding::Utf8,
     {},
     "1-1\n[1-1]\n01,伊藤　美咲,女,,A1\n02,木村　翔,男\n",
     // The line with no name has no 組 under its heading either.
     {3}},
    {"a class missing, a duplicate number, a number that is no number",
     "学年,組,番号,氏名,性別\r\n1,,1,青木,男\r\n1,1,1,石井,女\r\n1,1,1,上野,男\r\n1,1,x,江藤,男\r\n",
     Encoding::Cp932,
     {},
     "1-1\n[1-1]\n01,石井,女\n",
     {2, 4, 5}},
    {"組 holding the whole class name, no 学年 column",
     "組,番号,氏名,性別\r\n2-1,3,森　次郎,男\r\n1-10,1,林　一,男\r\n1-2,1,原　二,女\r\n",
     Encoding::Cp932,
     {},
     "1-2\n1-10\n2-1\n[1-2]\n01,原　二,女\n[1-10]\n01,林　一,男\n[2-1]\n03,森　次郎,男\n",
     {}},
    {"a name too long for a visit to keep the sex is written and named",
     "学年,組,番号,氏名,性別\r\n1,1,1,寿限無寿限無五劫の擦り切れ,男\r\n",
     Encoding::Cp932,
     {},
     "1-1\n[1-1]\n01,寿限無寿限無五劫の擦り切れ,男\n",
     {2}},
    {"a character outside code page 932, not yet decided: nothing to write for it",
     "学年,組,番号,氏名,性別\r\n1,1,1,𠮷田　一,男\r\n1,1,2,吉田　二,男\r\n",
     Encoding::Utf8,
     {},
     "1-1\n[1-1]\n02,吉田　二,男\n",
     {2}},
    {"a character outside code page 932, replaced",
     "学年,組,番号,氏名,性別\r\n1,1,1,𠮷田　一,男\r\n",
     Encoding::Utf8,
     {ClassNameForm::Hyphen, Unstorable::Replace},
     "1-1\n[1-1]\n01,〓田　一,男\n",
     {2}},
    {"a character outside code page 932, skipped",
     "学年,組,番号,氏名,性別\r\n1,1,1,𠮷田　一,男\r\n1,1,2,吉田　二,男\r\n",
     Encoding::Utf8,
     {ClassNameForm::Hyphen, Unstorable::Skip},
     "1-1\n[1-1]\n02,吉田　二,男\n",
     {2}},
    {"no header that names the class", "番号,氏名\r\n1,青木\r\n", Encoding::Cp932, {}, "", {1}},
};

TEST(RosterImport, EachExportGivesTheListsATeacherWouldWrite) {
  for (const ImportCase& each : kCases) {
    const StudentTable table = ReadCsvTable(Encoded(each.file, each.encoding));
    const ImportPlan plan = PlanImport(table, RecogniseColumns(table.header), each.options);
    EXPECT_EQ(PlanText(plan), each.expected) << each.name << "\n" << DescribePlan(plan);
    EXPECT_EQ(ProblemLines(plan), each.problemLines) << each.name << "\n" << DescribePlan(plan);
  }
}

TEST(RosterImport, AnUndecidedCharacterKeepsThePlanFromBeingWritten) {
  const StudentTable table = ReadCsvTable("学年,組,番号,氏名\n1,1,1,𠮷田\n");
  ImportOptions options;
  EXPECT_FALSE(PlanImport(table, RecogniseColumns(table.header), options).Writable());
  options.unstorable = Unstorable::Replace;
  EXPECT_TRUE(PlanImport(table, RecogniseColumns(table.header), options).Writable());
}

// Shift-JIS bytes that decoding and encoding again would change (髙 in its
// IBM form, ① ) are written as the file held them.
TEST(RosterImport, ShiftJisNamesAreWrittenByteForByte) {
  const Bytes taka = "\xFB\xFC";  // 髙, IBM extension
  const Bytes file = Sjis("学年,組,番号,氏名\r\n1,1,1,") + taka + Sjis("橋　①\r\n");
  const StudentTable table = ReadCsvTable(file);
  const ImportPlan plan = PlanImport(table, RecogniseColumns(table.header), {});
  ASSERT_EQ(plan.rosters.size(), 1u);
  EXPECT_EQ(plan.rosters[0].second, records::Lines{"01," + taka + Sjis("橋　①,")});
}

// The import end to end: the lists written are byte for byte those written
// by hand, the earlier ones kept, and the entry windows' readers offer them.
TEST(RosterImport, WritesTheListsAndKeepsThoseItReplaces) {
  testsupport::TempFolder folder;
  folder.Write("Class.TXT", "9-9\r\n");
  folder.Write("class/1-1.CSV", Sjis("01,前の生徒,男\r\n"));
  const StudentTable table =
      ReadCsvTable(Sjis("学年,組,番号,氏名,性別\r\n1,2,1,山田　太郎,男\r\n1,1,1,佐藤　花子,女\r\n"));
  const ImportPlan plan = PlanImport(table, RecogniseColumns(table.header), {});
  ASSERT_TRUE(plan.Writable());
  const Bytes path = records::FromNativePath(testsupport::NativeOf(folder.path()));
  WriteImport(path, plan, records::Moment{{2027, 4, 1}, 8, 0, 0});

  EXPECT_EQ(folder.Read("Class.TXT"), "1-1\r\n1-2\r\n");
  EXPECT_EQ(folder.Read("class/1-1.CSV"), Sjis("01,佐藤　花子,女\r\n"));
  EXPECT_EQ(folder.Read("class/1-2.CSV"), Sjis("01,山田　太郎,男\r\n"));
  EXPECT_EQ(folder.Read("backup/Class.TXT.0001-20270401-080000"), "9-9\r\n");
  EXPECT_EQ(folder.Read("class/backup/1-1.CSV.0001-20270401-080000"), Sjis("01,前の生徒,男\r\n"));

  EXPECT_EQ(records::LoadClassList(path), (records::Lines{"1-1", "1-2"}));
  EXPECT_EQ(records::NormaliseStudent(records::LoadRoster(path, "1-2").at(0)), Sjis("01,山田　太郎,男"));

  // The same import again keeps nothing more: nothing changed.
  WriteImport(path, plan, records::Moment{{2027, 4, 2}, 8, 0, 0});
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "backup" / "Class.TXT.0002-20270402-080000"));
}

}  // namespace
}  // namespace lists
