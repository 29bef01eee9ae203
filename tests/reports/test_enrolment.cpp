// The students enrolled, from the rosters of the class list.

#include <gtest/gtest.h>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/stats/enrolment.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

using records::Lines;
using records::Sjis;

// Encodes each line as a roster file stores it, so that the cases can be written as UTF-8
// literals.
Lines SjisLines(std::initializer_list<const char*> lines) {
  Lines out;
  for (const char* line : lines) out.push_back(Sjis(line));
  return out;
}

// Each class's counts as "class:sex=n,sex=n", UTF-8.
std::vector<std::string> Shown(const Enrolment& enrolment) {
  std::vector<std::string> shown;
  for (const ClassEnrolment& each : enrolment.classes) {
    // A class without a roster is marked apart from one whose roster lists nobody, as both would
    // otherwise show no counts.
    std::string text = records::DecodeCp932(each.className) + (each.hasRoster ? ":" : ":(none)");
    for (const auto& [sex, students] : each.bySex)
      text += records::DecodeCp932(sex) + "=" + std::to_string(students) + ",";
    shown.push_back(text);
  }
  return shown;
}

TEST(Enrolment, CountsEachRosterLineBySexAndClassAndGrade) {
  struct Case {
    const char* name;
    Lines classList;
    // Matched to the class list by position, with nullopt for a roster that does not exist. A
    // blank or repeated class is dropped together with its roster, so in the last case 2-1 still
    // gets the fourth one.
    std::vector<std::optional<Lines>> rosters;
    std::vector<std::string> classes;
    // 男 and 女 come first even when nobody has them; other spellings and （未記入） follow. In the first
    // case 男, M, Ｍ and m make 4 男, and an empty or absent field makes 2 （未記入）.
    std::vector<std::string> sexes;
  };
  const Case cases[] = {
      {"男, 女, M, F and blank",
       {"1-1"},
       {SjisLines({"01,阿部　蒼,男", "02,飯田　栞,女", "03,上田　湊,M", "04,大野　湊,f", "05,菊地　拓海,",
                   "06,木村　葵", "07,工藤　陽,Ｍ", "08,小林　凛, 女 ", "09,佐藤　蓮,m"})},
       {"1-1:（未記入）=2,女=3,男=4,"},  // by their bytes
       {"男", "女", "（未記入）"}},
      {"blank lines are no students",
       {"1-1"},
       {SjisLines({"", "01,阿部　蒼,男", "　", " ", "02,飯田　栞,女", ""})},
       {"1-1:女=1,男=1,"},
       {"男", "女"}},
      {"a missing roster counts nobody",
       {"1-1", "1-2"},
       {SjisLines({"01,阿部　蒼,男"}), std::nullopt},
       {"1-1:男=1,", "1-2:(none)"},
       {"男", "女"}},
      {"a sex of another spelling stands as it is",
       {"1-1"},
       {SjisLines({"01,阿部　蒼,他", "02,飯田　栞,女"})},
       {"1-1:女=1,他=1,"},
       {"男", "女", "他"}},
      {"blank and repeated classes of the list are no classes",
       {"1-1", "", " 1-1 ", "2-1"},
       {SjisLines({"01,阿部　蒼,男"}), SjisLines({"01,x,男"}), SjisLines({"01,y,男"}),
        SjisLines({"01,z,女"})},
       {"1-1:男=1,", "2-1:女=1,"},
       {"男", "女"}},
  };
  for (const Case& c : cases) {
    const Enrolment enrolment = CountEnrolment(c.classList, c.rosters);
    EXPECT_EQ(Shown(enrolment), c.classes) << c.name;
    std::vector<std::string> sexes;
    for (const records::Bytes& sex : enrolment.sexes) sexes.push_back(records::DecodeCp932(sex));
    EXPECT_EQ(sexes, c.sexes) << c.name;
  }
}

TEST(Enrolment, AddsUpByGradeAndSex) {
  // Grade 1 gathers 1-1 and 1-2 although 2-1 stands between them: 3 and 2 students make 5. The
  // class 3, which has no hyphen, is a grade of its own, and its F counts as 女.
  const Enrolment enrolment = CountEnrolment(
      {"1-1", "2-1", "1-2", "3"}, {SjisLines({"01,a,男", "02,b,女", "03,c,女"}), SjisLines({"01,d,男"}),
                                   SjisLines({"01,e,男", "02,f,"}), SjisLines({"01,g,F"})});
  EXPECT_EQ(enrolment.grades, (Lines{"1", "2", "3"}));
  EXPECT_EQ(enrolment.Of("1", Sjis("男")), 2);
  EXPECT_EQ(enrolment.Of("1", Sjis("女")), 2);
  EXPECT_EQ(enrolment.Of("1", Sjis("（未記入）")), 1);
  EXPECT_EQ(enrolment.OfGrade("1"), 5);
  EXPECT_EQ(enrolment.OfGrade("3"), 1);
  EXPECT_EQ(enrolment.OfSex(Sjis("女")), 3);
  EXPECT_EQ(enrolment.Total(), 7);
  EXPECT_TRUE(enrolment.Lists("1-2"));
  EXPECT_FALSE(enrolment.Lists("9-9"));
}

TEST(Enrolment, ReadsTheRostersOfTheFolder) {
  testsupport::TempFolder folder;
  const records::Bytes path = records::FromNativePath(testsupport::NativeOf(folder.path()));
  folder.Write("class/1-1.CSV", Sjis("01,阿部　蒼,男\r\n02,飯田　栞,女\r\n\r\n"));
  // Saved by Notepad in UTF-8.
  folder.Write("class/1-2.CSV",
               "\xEF\xBB\xBF"
               "01,上田　湊,M\r\n");
  // 1-3 has no file yet, which gives a class without a roster and not an error. The byte order
  // mark of 1-2 must not become part of the first line.
  const Enrolment enrolment = ReadEnrolment(path, {"1-1", "1-2", "1-3"});
  EXPECT_EQ(Shown(enrolment), (std::vector<std::string>{"1-1:女=1,男=1,", "1-2:男=1,", "1-3:(none)"}));

  folder.Write("class/1-3.CSV",
               "\xEF\xBB\xBF"
               "01,\xF0\x9F\x98\x80,M\r\n");  // an emoji in UTF-8
  // The emoji has no CP932 form, so the reading fails as a whole instead of counting a damaged
  // line.
  EXPECT_THROW(ReadEnrolment(path, {"1-3"}), records::PlatformError);
}

}  // namespace
}  // namespace reports
