// The school's settings file: what it holds, what a malformed one says, and
// that the program writes what it reads.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "records/codepage.h"
#include "records/files.h"
#include "reports/policy/schoolsettings.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

using records::Sjis;

// Checks that the settings parser, writer and folder reader agree with one another. Text goes
// through ParseSchoolSettings, which gives back both the settings and a problem text; Problem
// turns that text from code page 932 into UTF-8 so it can be compared with the literals here. Some
// tests compare fixed texts with whole SchoolSettings values. Others walk the SettingEntries
// table, let ChangedIn alter one entry at a time and send the result through SchoolSettingsText
// and back. The last test does the same through real folders.
std::string Problem(const SettingsReading& reading) { return records::DecodeCp932(reading.problem); }

TEST(SchoolSettings, ReadsEveryEntryAndLeavesTheRestAtTheDefaults) {
  // One text mixes the forms a hand-edited file may take: a byte order mark, a comment line, CRLF
  // ends, blanks around "=", a group name in another case, and a quoted value whose comma must not
  // split it.
  const SettingsReading full = ParseSchoolSettings(
      "\xEF\xBB\xBF; written by hand\r\n"
      "[school]\r\n"
      "name = 市立さくら中学校\r\n"
      "teacher=\"山田　花子, 養護教諭\"\r\n"
      "\r\n"
      "[Terms]\r\n"
      "term1=4/6\r\n"
      "term2 = 10/1\r\n"
      "[report]\r\n"
      "frequent=5\r\n"
      "fever=2\r\n");
  EXPECT_EQ(Problem(full), "");
  EXPECT_EQ(full.settings.schoolName, Sjis("市立さくら中学校"));
  EXPECT_EQ(full.settings.teacher, Sjis("山田　花子, 養護教諭"));
  EXPECT_EQ(full.settings.terms, *SchoolTerms::From({{4, 6}, {10, 1}}));
  // Terms are numbered from 0, so 1 is the second; with only two terms it is called 後期.
  EXPECT_STREQ(full.settings.terms.TermName(1), "後期");
  EXPECT_EQ(full.settings.frequentVisits, 5);
  EXPECT_EQ(full.settings.feverStudents, 2);

  const SettingsReading some = ParseSchoolSettings("[school]\nname=北小学校\n");
  EXPECT_EQ(Problem(some), "");
  SchoolSettings expected;
  expected.schoolName = Sjis("北小学校");
  EXPECT_EQ(some.settings, expected);
  EXPECT_EQ(ParseSchoolSettings("").settings, SchoolSettings());
  // The default second term ends on 12/31, the day before the third starts on 1/1.
  EXPECT_EQ(SchoolSettings().terms.Term(2026, 1), (Period{{2026, 9, 1}, {2026, 12, 31}}));
}

// Each line that does not read is named and left out alone: its setting
// keeps the default, and every other entry counts.
TEST(SchoolSettings, ALineThatDoesNotReadIsNamedAndLeftOutAlone) {
  // A case that gives no name expects the defaults throughout.
  struct Case {
    std::string text;
    std::string problem;    // after "設定ファイル hokenshitsu.ini の "
    std::string name = "";  // the school's name read from the other lines (UTF-8)
  };
  const Case cases[] = {
      {"[school]\nname=北小学校\nbad line\n", "3 行目: 「項目=値」の形ではありません", "北小学校"},
      {"bad line\n[school]\nname=北小学校\n", "1 行目: 「項目=値」の形ではありません", "北小学校"},
      {"[report]\nfrequent=x\n[school]\nname=北小学校\n",
       "2 行目: 頻回来室者の回数は 1 から 999 までの整数で書きます", "北小学校"},
      {"[schools]\nname=x\n[school]\nname=北小学校\n", "1 行目: 知らないグループです", "北小学校"},
      {"[school\nname=x\n", "1 行目: グループの名前が ] で閉じていません"},
      {"[schools]\nname=x\n", "1 行目: 知らないグループです"},
      {"[school]\nnmae=x\n", "2 行目: 知らない項目です"},
      {"name=x\n", "1 行目: 知らない項目です"},  // outside its group
      {"[school]\nname=x\nname=y\n", "3 行目: 同じ項目が二度あります", "x"},
      {"[school]\nname=\"x\n", "2 行目: 値が読めません"},
      {"[school]\nname=@Variant(x)\n", "2 行目: 値が読めません"},
      // A zero byte ends a text where the dialog and the reports hold it.
      {"[school]\nname=x\\x0y\n", "2 行目: 値が読めません"},
      {"[school]\nname=北\xF0\x9F\x98\x80\n", "2 行目: シフトJIS で書けない文字があります"},
      {"[school]\r\nname=" + Sjis("北小学校") + "\r\n",
       "2 行目: UTF-8 でない文字があります（UTF-8 で保存してください）"},
      {"[report]\nfrequent=0\n", "2 行目: 頻回来室者の回数は 1 から 999 までの整数で書きます"},
      {"[report]\nfrequent=3回\n", "2 行目: 頻回来室者の回数は 1 から 999 までの整数で書きます"},
      {"[report]\nfever=0\n", "2 行目: 発熱の人数は 1 から 99 までの整数で書きます"},
      {"[report]\nfever=100\n", "2 行目: 発熱の人数は 1 から 99 までの整数で書きます"},
      {"[terms]\nterm1=4/1\nterm2=9/31\n", "3 行目: 学期の始まりは 9/1 のように 月/日 で書きます"},
      {"[terms]\nterm1=4/1\nterm2=2/29\n", "3 行目: 学期の始まりは 9/1 のように 月/日 で書きます"},
      {"[terms]\nterm1=4/1\nterm2=9月1日\n", "3 行目: 学期の始まりは 9/1 のように 月/日 で書きます"},
      {"[terms]\nterm1=4/1\nterm2=1/1\nterm3=9/1\n",
       "4 行目: 学期の始まりは年度の中で前の学期より後の日にします"},
      {"[terms]\nterm1=4/1\nterm3=1/1\n", "3 行目: term2 がありません"},
      {"[terms]\nterm1=4/1\n", "2 行目: 学期は二つか三つです（term1 と term2、term3）"},
  };
  for (const Case& c : cases) {
    const SettingsReading reading = ParseSchoolSettings(c.text);
    EXPECT_EQ(Problem(reading), "設定ファイル hokenshitsu.ini の " + c.problem + "。この行は使わずに続けます")
        << c.text;
    SchoolSettings expected;
    expected.schoolName = Sjis(c.name);
    // The whole settings are compared, so a bad line that leaked into another field would fail
    // here too.
    EXPECT_EQ(reading.settings, expected) << c.text;
  }
  // Every line that does not read, one a line; the terms fall back together.
  const SettingsReading several = ParseSchoolSettings(
      "[school]\nname=北小学校\nteacher=\"x\n[terms]\nterm1=4/6\nterm2=13/1\n[report]\nfrequent=5\n");
  // Problems come in line order with a line break between them and none after the last.
  EXPECT_EQ(Problem(several),
            "設定ファイル hokenshitsu.ini の 3 行目: 値が読めません。この行は使わずに続けます\n"
            "設定ファイル hokenshitsu.ini の 6 行目: 学期の始まりは 9/1 のように 月/日 で書きます。"
            "この行は使わずに続けます");
  // term1=4/6 reads well by itself, but term2=13/1 does not, so the expected terms are the
  // defaults and not a mix of the two. The count in the later group still applies.
  SchoolSettings expected;
  expected.schoolName = Sjis("北小学校");
  expected.frequentVisits = 5;
  EXPECT_EQ(several.settings, expected);
}

TEST(SchoolSettings, WhatIsWrittenReadsBackTheSame) {
  SchoolSettings settings;
  // The exact text fixes the order of groups and keys and the blank line between groups. Empty
  // name and teacher are still written, while empty choice lists leave no [choices] group.
  EXPECT_EQ(SchoolSettingsText(settings),
            "[report]\nfever=3\nfrequent=3\n\n[school]\nname=\nteacher=\n\n[terms]\nterm1=4/1\nterm2=9/"
            "1\nterm3=1/1\n");
  // "@" before a text that needs quotes, DEL before a hex digit and a
  // control character before "a": the reader takes each hex digit after a
  // "\x" escape as part of it, so such a digit is escaped too.
  const std::string names[] = {"市立さくら中学校",
                               " 先頭に空白",
                               "末尾に空白 ",
                               "a,b;c=d",
                               "\"引用\"と\\",
                               "@学校",
                               "@a, b",
                               "@@",
                               "\x7f"
                               "B",
                               "\x01"
                               "a",
                               "\x1f"
                               "ff\x1b"
                               "9",
                               "@Variant",
                               "\t前後\t"};
  // Some literals above are split in two because C++ also reads on through hex digits: "\x7f" and
  // "B" in one literal would be a single escape.
  for (const std::string& name : names) {
    settings.schoolName = Sjis(name);
    settings.teacher = Sjis(name);
    // Two terms here, where the default has three: reading back must not bring the default third
    // term in again.
    settings.terms = *SchoolTerms::From({{4, 1}, {10, 10}});
    settings.frequentVisits = 7;
    settings.feverStudents = 4;
    const SettingsReading reading = ParseSchoolSettings(SchoolSettingsText(settings));
    EXPECT_EQ(Problem(reading), "") << name;
    EXPECT_EQ(reading.settings, settings) << name;
  }
}

// The school's own choices: one 、 between two, blanks around each and
// empty ones dropped, each once; written back as read.
// Settings that differ from the defaults in the entry alone, by a value
// the entry may hold.
SchoolSettings ChangedIn(const SettingEntry& entry, int count) {
  SchoolSettings settings;
  switch (entry.kind) {
    case SettingKind::Text:
      // In Shift_JIS 表 and ソ both end in the byte 0x5C, which is also the backslash, so escaping
      // byte by byte would spoil them.
      settings.*entry.text = Sjis("北小学校　表ソ");
      break;
    case SettingKind::Count:
      settings.*entry.number = count;
      break;
    case SettingKind::TermStart: {
      // Two terms change term1 and term2 and leave term3 out; three change
      // the third.
      std::vector<MonthDay> starts = {{4, 6}, {10, 1}};
      // Terms count from 0, so 2 is term3. 1/8 follows 10/1 because the school year runs on past
      // New Year.
      if (entry.term == 2) starts.push_back({1, 8});
      settings.terms = *SchoolTerms::From(starts);
      break;
    }
    case SettingKind::Choices:
      // Only 、 parts two choices, so "a, b" has to come back as one, and the "=" inside "=1+1"
      // must not be taken for the one after the key.
      settings.choices[entry.list] = {Sjis("保健室で休養"), Sjis("=1+1"), Sjis("a, b")};
      break;
  }
  return settings;
}

// Serves as the label in failure messages and as the identity of an entry when looking for
// duplicates, which is why the group is part of it.
std::string Shown(const SettingEntry& entry) {
  return std::string(entry.group) + "/" + std::string(entry.key);
}

TEST(SettingEntries, EachCountsDefaultIsInItsRangeAndIsTheSettingsDefault) {
  int counts = 0;
  for (const SettingEntry& entry : SettingEntries()) {
    if (entry.kind != SettingKind::Count) continue;
    ++counts;
    // An assertion that stops the test, since the lines below dereference the pointer.
    ASSERT_NE(entry.count, nullptr) << Shown(entry);
    EXPECT_EQ(entry.group, entry.count->group);
    EXPECT_EQ(entry.key, entry.count->key);
    EXPECT_LE(entry.count->least, entry.count->byDefault) << Shown(entry);
    EXPECT_LE(entry.count->byDefault, entry.count->most) << Shown(entry);
    EXPECT_EQ(SchoolSettings{}.*entry.number, entry.count->byDefault) << Shown(entry);
  }
  // Without this the test would pass if the table held no counts at all. A new count entry means
  // raising the number.
  EXPECT_EQ(counts, 2);
  EXPECT_EQ(ReportOptions{}.frequentVisits, kFrequentVisitsSetting.byDefault);
}

// Every entry, changed alone (a count to each end of its range), is
// written under its group and key and reads back the same.
TEST(SettingEntries, EveryEntryIsWrittenAndReadBack) {
  std::set<std::string> keys;
  for (const SettingEntry& entry : SettingEntries()) {
    EXPECT_TRUE(keys.insert(Shown(entry)).second) << Shown(entry) << " twice";
    // Entries that are not counts run once; ChangedIn ignores the 0 they pass.
    const std::vector<int> counts = entry.kind == SettingKind::Count
                                        ? std::vector<int>{entry.count->least, entry.count->most}
                                        : std::vector<int>{0};
    for (const int count : counts) {
      const SchoolSettings changed = ChangedIn(entry, count);
      // If the change equalled the defaults, reading it back would prove nothing, as a lost entry
      // would give the same settings.
      ASSERT_NE(changed, SchoolSettings{}) << Shown(entry);
      const std::string text = SchoolSettingsText(changed);
      const std::string group = "[" + std::string(entry.group) + "]\n";
      const std::size_t at = text.find(group);
      ASSERT_NE(at, std::string::npos) << Shown(entry) << "\n" << text;
      // The search starts at the group header, and the line break that ends the header serves as
      // the "\n" before the group's first key.
      EXPECT_NE(text.find("\n" + std::string(entry.key) + "=", at), std::string::npos) << Shown(entry) << "\n"
                                                                                       << text;
      const SettingsReading read = ParseSchoolSettings(text);
      EXPECT_EQ(Problem(read), "") << Shown(entry) << "\n" << text;
      EXPECT_EQ(read.settings, changed) << Shown(entry) << "\n" << text;
    }
  }
}

// A count outside its range, or no count, is named and leaves the default.
TEST(SettingEntries, ACountOutsideItsRangeIsNamedAndKeepsTheDefault) {
  for (const SettingEntry& entry : SettingEntries()) {
    if (entry.kind != SettingKind::Count) continue;
    // The reasons spell out the ranges, so changing a limit in the table means changing these
    // texts too.
    const std::string reason = entry.key == "frequent" ? "頻回来室者の回数は 1 から 999 までの整数で書きます"
                                                       : "発熱の人数は 1 から 99 までの整数で書きます";
    // One below and one above the range, a number with a letter after it, and nothing at all. For
    // the frequent count that is 0, 1000, "2x" and "".
    const std::vector<std::string> values = {std::to_string(entry.count->least - 1),
                                             std::to_string(entry.count->most + 1), "2x", ""};
    for (const std::string& value : values) {
      const std::string text =
          "[" + std::string(entry.group) + "]\n" + std::string(entry.key) + "=" + value + "\n";
      const SettingsReading read = ParseSchoolSettings(text);
      EXPECT_EQ(Problem(read),
                "設定ファイル hokenshitsu.ini の 2 行目: " + reason + "。この行は使わずに続けます")
          << text;
      EXPECT_EQ(read.settings, SchoolSettings{}) << text;
    }
  }
}

TEST(SchoolSettings, TheSchoolsOwnChoicesAreListsJoinedByTheJapaneseComma) {
  const SettingsReading reading = ParseSchoolSettings(
      "[choices]\nsurgical-part=首、 胸 、、腹、首\nsurgical-treatment=早退、保護者迎え、洗浄\n"
      "internal-onset=\n[report]\nfever=4\n");
  // The empty internal-onset entry is no problem; its list simply stays empty.
  EXPECT_EQ(Problem(reading), "");
  SchoolSettings expected;
  expected.feverStudents = 4;
  expected.choices[ChoiceList::SurgicalPart] = {Sjis("首"), Sjis("胸"), Sjis("腹")};
  expected.choices[ChoiceList::SurgicalTreatment] = {Sjis("早退"), Sjis("保護者迎え"), Sjis("洗浄")};
  EXPECT_EQ(reading.settings, expected);
  // Lists without choices are left out, so internal-onset does not appear although the text read
  // above had it.
  EXPECT_EQ(SchoolSettingsText(expected),
            "[choices]\nsurgical-part=首、胸、腹\nsurgical-treatment=早退、保護者迎え、洗浄\n\n"
            "[report]\nfever=4\nfrequent=3\n\n[school]\nname=\nteacher=\n\n[terms]\nterm1=4/1\nterm2=9/1\n"
            "term3=1/1\n");
  EXPECT_EQ(ParseSchoolSettings(SchoolSettingsText(expected)).settings, expected);
  // A list that does not read is left out alone.
  const SettingsReading unreadable =
      ParseSchoolSettings("[choices]\ninternal-cause=寝不足、\xF0\x9F\x98\x80\nsurgical-part=首\n");
  EXPECT_EQ(
      Problem(unreadable),
      "設定ファイル hokenshitsu.ini の 2 行目: シフトJIS で書けない文字があります。この行は使わずに続けます");
  // 寝不足 could be read by itself, but it shares its line with the character that Shift_JIS lacks,
  // so the whole list goes and only the next line counts.
  SchoolSettings partOnly;
  partOnly.choices[ChoiceList::SurgicalPart] = {Sjis("首")};
  EXPECT_EQ(unreadable.settings, partOnly);
}

TEST(SchoolSettings, TheFolderWithoutTheFileHasTheDefaultsAndOneThatCannotBeReadSaysSo) {
  testsupport::TempFolder folder;
  const records::Bytes path = records::FromNativePath(testsupport::NativeOf(folder.path()));
  const SettingsReading none = ReadSchoolSettings(path);
  EXPECT_EQ(none.settings, SchoolSettings());
  // A missing file is an ordinary state and gives no message, unlike one that is there and cannot
  // be read.
  EXPECT_EQ(Problem(none), "");

  SchoolSettings settings;
  settings.schoolName = Sjis("南中学校");
  WriteSchoolSettings(path, settings);
  EXPECT_EQ(folder.Read("hokenshitsu.ini"), SchoolSettingsText(settings));
  EXPECT_EQ(ReadSchoolSettings(path).settings, settings);

  testsupport::TempFolder other;
  // A folder under the file's name makes the path exist while it cannot be read as a file.
  std::filesystem::create_directory(other.path() / "hokenshitsu.ini");
  const SettingsReading unreadable =
      ReadSchoolSettings(records::FromNativePath(testsupport::NativeOf(other.path())));
  // This problem concerns the whole file, so it names no line.
  EXPECT_EQ(Problem(unreadable), "設定ファイル hokenshitsu.ini を読めません。既定の設定で続けます");
  EXPECT_EQ(unreadable.settings, SchoolSettings());
}

}  // namespace
}  // namespace reports
