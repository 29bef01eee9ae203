#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <random>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/visit.h"
#ifndef _WIN32
#include "tests/support/childprocess.h"
#endif
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::TempFolder;
using testsupport::WorkingFolderGuard;

// The error text of a load that is expected to fail, or its lines joined.
std::string OutcomeOf(const std::function<Lines()>& load) {
  try {
    std::string joined = "lines:";
    for (const Bytes& line : load()) joined += "[" + line + "]";
    return joined;
  } catch (const PlatformError& error) {
    return error.text();
  }
}

class ReferenceLists : public testing::Test {
 protected:
  TempFolder folder_;
  WorkingFolderGuard guard_{folder_.path()};
  // The working folder as the system reports it, in CP932.
  const Bytes working_ = FromNativePath(testsupport::NativeOf(fs::canonical(folder_.path())));

  Bytes InClassFolder(std::string_view name) const {
    return JoinPath(JoinPath(working_, "class"), Bytes(name) + ".CSV");
  }
};

TEST_F(ReferenceLists, LinesAreTakenWholeInFileOrder) {
  struct Row {
    const char* what;
    std::string file;
    Lines choices;
  } rows[] = {
      {"CR LF", "1-1\r\n1-2\r\n", {"1-1", "1-2"}},
      {"LF only", "1-1\n1-2\n", {"1-1", "1-2"}},
      {"CR only", "1-1\r1-2\r", {"1-1", "1-2"}},
      {"CR LF CR LF: an empty last choice", "1-1\r\n\r\n", {"1-1", ""}},
      {"no final line end", "1-1\r\n1-2", {"1-1", "1-2"}},
      {"blanks, quotes, commas and duplicates stay",
       " 1-1 \r\n\"2-1\",x\r\n 1-1 \r\n",
       {" 1-1 ", "\"2-1\",x", " 1-1 "}},
      {"not sorted", "3-1\r\n1-1\r\n", {"3-1", "1-1"}},
      {"a zero byte ends the text", "1-1\r\n1-\0002\r\n3-1\r\n"s, {"1-1", "1-"}},
      {"empty file", "", {}},
      {"long line", Bytes(5000, 'x'), {Bytes(5000, 'x')}},
  };
  for (const Row& row : rows) {
    folder_.Write("Class.TXT", row.file);
    EXPECT_EQ(LoadClassList(), row.choices) << row.what;
  }
}

TEST_F(ReferenceLists, EachKindReadsItsOwnComplaintList) {
  folder_.Write("内科ITEM.CSV", Sjis("頭痛\r\n腹痛\r\n発熱,咳\r\n"));
  folder_.Write("外科ITEM.CSV", Sjis("すり傷\r\n打撲\r\n"));
  EXPECT_EQ(LoadComplaintList(vkInternal), (Lines{Sjis("頭痛"), Sjis("腹痛"), Sjis("発熱,咳")}));
  EXPECT_EQ(LoadComplaintList(vkSurgical), (Lines{Sjis("すり傷"), Sjis("打撲")}));
}

TEST_F(ReferenceLists, RostersAreNamedByTheClassNameByteForByte) {
  folder_.Write("class/1-1.CSV", Sjis("1,山田　太郎,男\r\n2,佐藤　花子,女\r\n"));
  folder_.Write("class/1-1 .CSV", "blank\r\n");
  folder_.Write("class/.CSV", "empty name\r\n");
  folder_.Write("class/ソ.CSV", "so\r\n");      // 0x5C as the second byte
  folder_.Write("class/表組.CSV", "hyou\r\n");  // and before another character
  folder_.Write("class/....CSV", "three dots\r\n");
  struct Row {
    Bytes name;
    Lines roster;
  } rows[] = {
      {"1-1", {Sjis("1,山田　太郎,男"), Sjis("2,佐藤　花子,女")}},
      {"1-1 ", {"blank"}},
      {"", {"empty name"}},
      {Sjis("ソ"), {"so"}},
      {Sjis("表組"), {"hyou"}},
      {"...", {"three dots"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LoadRoster(row.name), row.roster) << row.name;
  }
}

// A heading of the columns is no student; a first line that is one is kept.
TEST_F(ReferenceLists, ARostersHeadingIsNoStudent) {
  struct Row {
    const char* what;
    std::string file;               // UTF-8
    std::vector<std::string> read;  // UTF-8
  } rows[] = {
      {"a heading", "番号,氏名,性別\r\n01,阿部　蒼,男\r\n", {"01,阿部　蒼,男"}},
      {"a quoted heading", "\"No\",\"Name\"\r\n1,a\r\n", {"1,a"}},
      {"full-width numbers", "０１,阿部　蒼,男\r\n", {"０１,阿部　蒼,男"}},
      {"a number with a letter", "A1,阿部　蒼,男\r\n", {"A1,阿部　蒼,男"}},
      {"only the first line", "01,a\r\n番号,氏名\r\n", {"01,a", "番号,氏名"}},
      {"a name alone", "阿部　蒼\r\n", {"阿部　蒼"}},
  };
  for (const Row& row : rows) {
    folder_.Write("class/1-1.CSV", Sjis(row.file));
    Lines expected;
    for (const std::string& line : row.read) expected.push_back(Sjis(line));
    EXPECT_EQ(LoadRoster("1-1"), expected) << row.what;
  }
}

// School systems export rosters with every field quoted: such a line gives
// the student that the same line unquoted gives.
TEST_F(ReferenceLists, RosterLinesQuotedAsInCsvFilesComeUnquoted) {
  struct Row {
    const char* what;
    std::string line;  // UTF-8
    std::string read;  // UTF-8
  } rows[] = {
      {"every field quoted", R"("01","髙橋　一郎","男")", "01,髙橋　一郎,男"},
      {"some fields quoted", R"(01,"髙橋　一郎",男)", "01,髙橋　一郎,男"},
      {"an empty quoted field", R"("01","","男")", "01,,男"},
      {"a doubled quote inside a field", R"("01","a""b","男")", R"(01,a"b,男)"},
      {"a quoted comma", R"("01","髙橋, 一郎","男")", "01,髙橋, 一郎,男"},
      {"no quotes at all, blanks kept", " 01 , 髙橋 ,男", " 01 , 髙橋 ,男"},
      // Not quoted the CSV way: the line as it stands.
      {"a quote inside an unquoted field", R"(01,髙"橋,男)", R"(01,髙"橋,男)"},
      {"a quoted field not closed", R"("01","髙橋,男)", R"("01","髙橋,男)"},
      {"text after a closing quote", R"("01"x,髙橋,男)", R"("01"x,髙橋,男)"},
      {"a blank before an opening quote", R"(01, "髙橋",男)", R"(01, "髙橋",男)"},
  };
  for (const Row& row : rows) {
    folder_.Write("class/1-1.CSV", Sjis(row.line) + "\r\n");
    EXPECT_EQ(LoadRoster("1-1"), Lines{Sjis(row.read)}) << row.what;
  }
  // The student value is that of the unquoted line, byte for byte.
  folder_.Write("class/1-1.CSV", Sjis(R"("01","髙橋　一郎","男")") + "\r\n");
  EXPECT_EQ(NormaliseStudent(LoadRoster("1-1").at(0)), NormaliseStudent(Sjis("01,髙橋　一郎,男")));
  // Class lists and complaint lists keep their quotes.
  folder_.Write("Class.TXT", "\"1-1\"\r\n");
  EXPECT_EQ(LoadClassList(), Lines{"\"1-1\""});
}

TEST_F(ReferenceLists, TheWorkingFolderIsReadAtEveryCall) {
  folder_.Write("Class.TXT", "1-1\r\n");
  TempFolder other;
  other.Write("Class.TXT", "9-9\r\n");
  EXPECT_EQ(LoadClassList(), Lines{"1-1"});
  {
    WorkingFolderGuard moved(other.path());
    EXPECT_EQ(LoadClassList(), Lines{"9-9"});
  }
  EXPECT_EQ(LoadClassList(), Lines{"1-1"});
}

TEST_F(ReferenceLists, AFileThatCannotBeOpenedReportsItsFullPath) {
  const auto classList = [] { return LoadClassList(); };
  const auto internal = [] { return LoadComplaintList(vkInternal); };
  const auto surgical = [] { return LoadComplaintList(vkSurgical); };
  const auto roster = [] { return LoadRoster("1-1"); };

  // Nothing there at all; the folder "class" missing.
  EXPECT_EQ(OutcomeOf(classList), FileOpenError(JoinPath(working_, "Class.TXT")).text());
  EXPECT_EQ(OutcomeOf(internal), FileOpenError(JoinPath(working_, Sjis("内科ITEM.CSV"))).text());
  EXPECT_EQ(OutcomeOf(surgical), FileOpenError(JoinPath(working_, Sjis("外科ITEM.CSV"))).text());
  EXPECT_EQ(OutcomeOf(roster), FileOpenError(InClassFolder("1-1")).text());

  // A folder in the file's place; a file in the place of the folder "class".
  fs::create_directory(folder_.path() / "Class.TXT");
  EXPECT_EQ(OutcomeOf(classList), FileOpenError(JoinPath(working_, "Class.TXT")).text());
  folder_.Write("class", "not a folder");
  EXPECT_EQ(OutcomeOf(roster), FileOpenError(InClassFolder("1-1")).text());

  // The folder "class" there, the roster not.
  fs::remove(folder_.path() / "class");
  folder_.Write("class/1-2.CSV", "x\r\n");
  EXPECT_EQ(OutcomeOf(roster), FileOpenError(InClassFolder("1-1")).text());
}

TEST_F(ReferenceLists, Utf8ListsAreReadAsCodePage932) {
  const std::string mark = "\xEF\xBB\xBF";
  struct Row {
    const char* what;
    std::string file;  // UTF-8 text unless said otherwise
    Lines choices;     // CP932
  } rows[] = {
      {"with the mark",
       mark + "1,髙橋　一郎,男\r\n2,山﨑　花子,女\r\n",
       {Sjis("1,髙橋　一郎,男"), Sjis("2,山﨑　花子,女")}},
      {"without the mark, LF only", "1,ソウタ,ｿｳﾀ\n2,表\n", {Sjis("1,ソウタ,ｿｳﾀ"), Sjis("2,表")}},
      {"the mark and nothing else", mark, {}},
      {"the mark and an empty last line", mark + "頭痛\r\n\r\n", {Sjis("頭痛"), ""}},
      {"a zero byte ends the text", mark + "頭痛\r\n腹\0痛\r\n"s, {Sjis("頭痛"), Sjis("腹")}},
      // Code page 932 rosters come byte for byte, however they look.
      {"code page 932", Sjis("1,髙橋,ｱ\r\n2,山﨑,ソ\r\n"), {Sjis("1,髙橋,ｱ"), Sjis("2,山﨑,ソ")}},
      {"code page 932 that is valid UTF-8",
       "\xC3\xBD\r\n\xED\x95\x83\x5C\r\n",
       {"\xC3\xBD", "\xED\x95\x83\x5C"}},
      {"NEC-selected 髙 (EE E0)", "3,\xEE\xE0" + Sjis("橋") + ",m\r\n", {"3,\xEE\xE0" + Sjis("橋") + ",m"}},
  };
  for (const Row& row : rows) {
    folder_.Write("class/1-1.CSV", row.file);
    EXPECT_EQ(OutcomeOf([] { return LoadRoster("1-1"); }), OutcomeOf([&] { return row.choices; }))
        << row.what;
  }
  folder_.Write("外科ITEM.CSV", mark + "擦り傷\r\n");
  EXPECT_EQ(LoadComplaintList(vkSurgical), Lines{Sjis("擦り傷")});
  folder_.Write("Class.TXT", "１－１\r\n");
  EXPECT_EQ(LoadClassList(), Lines{Sjis("１－１")});
}

TEST_F(ReferenceLists, AUtf8CharacterThatCodePage932CannotHoldNamesFileAndLine) {
  struct Row {
    const char* what;
    std::string file;
    int line;
  } rows[] = {
      {"an emoji on line 3", "\xEF\xBB\xBF頭痛\r\n腹痛\r\n発熱\xF0\x9F\x98\x80\r\n", 3},
      {"hangul on line 1, no mark", "한국\r\n頭痛\r\n", 1},
      {"bytes that are no UTF-8 after the mark", "\xEF\xBB\xBF頭痛\n\x83\x5C\n", 2},
  };
  const Bytes path = JoinPath(working_, Sjis("内科ITEM.CSV"));
  for (const Row& row : rows) {
    folder_.Write("内科ITEM.CSV", row.file);
    EXPECT_EQ(OutcomeOf([] { return LoadComplaintList(vkInternal); }),
              UnstorableLineError(path, row.line).text())
        << row.what;
  }
}

#ifndef _WIN32
// Windows has no file modes; its read-only attribute is for writing.
TEST_F(ReferenceLists, AnUnreadableFileReportsItsFullPath) {
  const fs::path file = folder_.Write("Class.TXT", "1-1\r\n");
  chmod(file.c_str(), 0);
  // Root reads files of any mode: the child that reads gives that up.
  const std::string report = testsupport::RunInChild([] {
    if (std::string failed = testsupport::ObeyFileModes(); !failed.empty()) return failed;
    return OutcomeOf([] { return LoadClassList(); });
  });
  EXPECT_EQ(report, FileOpenError(JoinPath(working_, "Class.TXT")).text());
}
#endif

TEST_F(ReferenceLists, ARosterNameThatLeadsOutOfTheClassFolderOpensNothing) {
  // Each of these files would be read if the name were used as it stands.
  folder_.Write("escape.CSV", "outside\r\n");
  folder_.Write("class/sub/x.CSV", "below\r\n");
  folder_.Write("class/..\\escape.CSV", "odd name\r\n");
  folder_.Write("class/a.CSV", "cut at the zero byte\r\n");
  const Bytes names[] = {
      "../escape",
      "sub/x",
      "..\\escape",                  // the other system's separator
      Sjis("ソ") + "/../../escape",  // a separator after a whole character
      "\x83/../../escape",           // a lead byte cannot swallow the separator
      "a\0"s,
      "./../escape",
      "../class/a",
  };
  for (const Bytes& name : names) {
    EXPECT_EQ(OutcomeOf([&] { return LoadRoster(name); }), FileOpenError(InClassFolder(name)).text())
        << testing::PrintToString(name);
  }
}

// The classes "." and ".." have the rosters "..CSV" and "...CSV", files right
// inside the folder class like any other.
TEST_F(ReferenceLists, TheRostersOfTheClassesDotAndDotDotAreReadLikeAnyOther) {
  folder_.Write("class/..CSV", "1,dot\r\n");
  folder_.Write("class/...CSV", "1,dot dot\r\n");
  EXPECT_EQ(LoadRoster("."), Lines{"1,dot"});
  EXPECT_EQ(LoadRoster(".."), Lines{"1,dot dot"});
}

TEST_F(ReferenceLists, ArbitraryBytesNeitherCrashNorLeadOutOfTheClassFolder) {
  folder_.Write("escape.CSV", "outside\r\n");
  std::mt19937 random(2010);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 100; ++round) {
    Bytes noise(1 + round % 40, '\0');
    for (char& c : noise) c = static_cast<char>(byte(random));
    folder_.Write("Class.TXT", noise);
    EXPECT_NO_THROW(LoadClassList());
    const std::string outcome = OutcomeOf([&] { return LoadRoster(noise); });
    EXPECT_EQ(outcome, FileOpenError(InClassFolder(noise)).text());
    EXPECT_EQ(OutcomeOf([&] { return LoadRoster(noise + "/../../escape"); }),
              FileOpenError(InClassFolder(noise + "/../../escape")).text());
  }
}

}  // namespace
}  // namespace records
