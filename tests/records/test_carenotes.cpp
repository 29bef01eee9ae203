// The children's care notes: their file, read back as written, a damaged
// one, a note that code page 932 cannot hold, and the key of a child.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <stdexcept>

#include "records/carenotes.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/schoolyears.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

const Moment kNow{{2026, 5, 1}, 9, 0, 0};

Bytes FolderOf(const TempFolder& folder) { return FromNativePath(testsupport::NativeOf(folder.path())); }

class CareNotesFile : public testing::Test {
 protected:
  std::string Written() const { return folder.Read("要配慮.CSV"); }
  TempFolder folder;
};

TEST_F(CareNotesFile, WrittenInShiftJisAndReadBackAsTheyWere) {
  CareNotes notes;
  notes.notes = {
      {Sjis("1-1"), "03", Sjis("上田　湊"), "", Sjis("卵アレルギー。エピペンは職員室, 左の引き出し")},
      {Sjis("2-1"), "07", Sjis("佐藤　花"), "20250012", Sjis("喘息（吸入薬を持参）")},
      {Sjis("2-2"), "01", Sjis("空　欄"), "", ""},  // an emptied note is taken away
  };
  WriteCareNotes(FolderOf(folder), notes, kNow);
  EXPECT_EQ(Written(), Sjis("クラス,番号,氏名,学籍番号,配慮事項\r\n"
                            "1-1,03,上田　湊,,卵アレルギー。エピペンは職員室, 左の引き出し\r\n"
                            "2-1,07,佐藤　花,20250012,喘息（吸入薬を持参）\r\n"));
  const CareNotes read = ReadCareNotes(FolderOf(folder));
  ASSERT_EQ(read.notes.size(), 2u);
  EXPECT_EQ(read.notes[0], notes.notes[0]);
  EXPECT_EQ(read.notes[1], notes.notes[1]);
  EXPECT_TRUE(read.unread.empty());
#ifndef _WIN32
  struct stat status {};
  ASSERT_EQ(::stat((folder.path() / testsupport::PathOfUtf8("要配慮.CSV")).c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
#endif
}

TEST_F(CareNotesFile, EachSaveKeepsTheVersionBeforeIt) {
  const Bytes root = FolderOf(folder);
  CareNotes first;
  first.notes = {{Sjis("1-1"), "03", Sjis("上田　湊"), "", Sjis("喘息")}};
  WriteCareNotes(root, first, kNow);
  CareNotes second = first;
  second.notes[0].note = Sjis("喘息・てんかん");
  WriteCareNotes(root, second, kNow);
  std::vector<std::string> kept;
  for (const auto& entry : fs::directory_iterator(folder.path() / "backup")) {
    kept.push_back(folder.Read("backup/" + testsupport::NativeOf(entry.path().filename())));
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], CareNotesText(first));
  EXPECT_EQ(ReadCareNotes(root).notes, second.notes);
}

TEST_F(CareNotesFile, NoFileIsNoNotes) {
  const CareNotes notes = ReadCareNotes(FolderOf(folder));
  EXPECT_TRUE(notes.notes.empty());
  EXPECT_TRUE(notes.unread.empty());
}

// Lines that a hand edit or a damaged disk left: each is named by its line
// and written back as it was, so that a save loses none of them.
TEST_F(CareNotesFile, ADamagedLineIsNamedAndKept) {
  folder.Write("要配慮.CSV", Sjis("クラス,番号,氏名,学籍番号,配慮事項\r\n"
                                  "1-1,03,上田　湊,,喘息\r\n"
                                  "1-1,04,途中で切れた\r\n"
                                  "\r\n") +
                                 "1-2,05,\x83\xFF\x83,,x\r\n" +  // not code page 932
                                 Sjis("1-2,06,木村　蓮,,心疾患（運動制限）"));
  const Bytes root = FolderOf(folder);
  const CareNotes notes = ReadCareNotes(root);
  ASSERT_EQ(notes.notes.size(), 2u);
  EXPECT_EQ(notes.notes[0].note, Sjis("喘息"));
  EXPECT_EQ(notes.notes[1].name, Sjis("木村　蓮"));
  ASSERT_EQ(notes.unread.size(), 2u);
  EXPECT_EQ(notes.unread[0].line, 3u);
  EXPECT_EQ(notes.unread[0].text, Sjis("1-1,04,途中で切れた"));
  EXPECT_EQ(notes.unread[1].line, 5u);
  WriteCareNotes(root, notes, kNow);
  const CareNotes again = ReadCareNotes(root);
  EXPECT_EQ(again.notes, notes.notes);
  ASSERT_EQ(again.unread.size(), 2u);
  EXPECT_EQ(again.unread[1].text, notes.unread[1].text);
}

TEST_F(CareNotesFile, AFileSavedInUtf8WithItsMarkIsReadAsItsCharacters) {
  folder.Write("要配慮.CSV",
               std::string(kUtf8Mark) + "クラス,番号,氏名,学籍番号,配慮事項\r\n1-1,03,上田　湊,,喘息\r\n");
  const CareNotes notes = ReadCareNotes(FolderOf(folder));
  ASSERT_EQ(notes.notes.size(), 1u);
  EXPECT_EQ(notes.notes[0].name, Sjis("上田　湊"));
}

TEST_F(CareNotesFile, AFileThatCannotBeReadIsNamed) {
  fs::create_directory(folder.path() / testsupport::PathOfUtf8("要配慮.CSV"));
  EXPECT_THROW(ReadCareNotes(FolderOf(folder)), PlatformError);
}

// A name with a character that code page 932 lacks never reaches the file:
// the windows cannot make its bytes, and bytes that are not code page 932
// text are refused before anything is written.
TEST_F(CareNotesFile, ANameOutsideCodePage932IsRefusedAndNothingIsWritten) {
  EXPECT_FALSE(EncodeCp932("𠮷田　花"));  // 𠮷 (U+20BB7) has no code
  const struct {
    CareNote note;
    const char* problem;
  } cases[] = {
      {{Sjis("1-1"), "03", Sjis("上田") + "\x82", "", Sjis("喘息")}, "氏名"},  // a character cut in half
      {{Sjis("1-1"), "03", "\xFD\xFE", "", Sjis("喘息")}, "氏名"},  // no character of code page 932
      {{Sjis("1-1"), "03", Sjis("上田　湊"), "", Sjis("喘息\r\nエピペン")}, "配慮事項"},
      {{Sjis("1-1"), "0,3", Sjis("上田　湊"), "", Sjis("喘息")}, "番号"},
      {{"", "03", Sjis("上田　湊"), "", Sjis("喘息")}, "クラス"},
  };
  for (const auto& c : cases) {
    const auto problem = CareNoteProblem(c.note);
    ASSERT_TRUE(problem) << c.problem;
    EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    CareNotes notes;
    notes.notes = {c.note};
    EXPECT_THROW(WriteCareNotes(FolderOf(folder), notes, kNow), std::invalid_argument);
    EXPECT_FALSE(fs::exists(folder.path() / testsupport::PathOfUtf8("要配慮.CSV")));
  }
  EXPECT_FALSE(CareNoteProblem({Sjis("1-1"), "03", Sjis("髙橋　ｱｲ"), "", Sjis("卵, 乳")}));
}

// The children who left, kept after one another in the archive folder.
TEST_F(CareNotesFile, TheChildrenWhoLeftAreKeptWithTheirDayAndClass) {
  const Bytes root = FolderOf(folder);
  RecordLeavers(root, {2026, 6, 12}, Sjis("1-1"), {Sjis("01,青木　一郎,男,あおきいちろう,20250001")});
  RecordLeavers(root, {2026, 9, 1}, Sjis("2-1"), {});
  RecordLeavers(root, {2026, 9, 1}, Sjis("2-1"), {Sjis("07,佐藤　花,女"), Sjis("08,木村　蓮,男")});
  EXPECT_EQ(folder.Read("名簿/転出.CSV"), Sjis("2026-06-12,1-1,01,青木　一郎,男,あおきいちろう,20250001\r\n"
                                               "2026-09-01,2-1,07,佐藤　花,女\r\n"
                                               "2026-09-01,2-1,08,木村　蓮,男\r\n"));
  EXPECT_EQ(LeaversPath(root), JoinPath(JoinPath(root, Sjis("名簿")), Sjis("転出.CSV")));
}

TEST(CareNoteKey, FollowsTheIdWhenBothCarryOneElseClassNumberAndName) {
  CareNotes notes;
  notes.notes = {{Sjis("1-2"), "05", Sjis("上田　湊"), "20250005", Sjis("喘息")},
                 {Sjis("1-1"), "03", Sjis("木村　蓮"), "", Sjis("てんかん")}};
  const struct {
    const char* studentClass;
    const char* rosterLine;
    const char* note;  // nullptr: none
  } cases[] = {
      {"1-2", "05,上田　湊,男", "喘息"},
      {"2-1", "07,上田　湊,男,うえだみなと,20250005", "喘息"},   // the next year, by ID
      {"1-2", "05,上田　湊,男,うえだみなと,20259999", nullptr},  // another child of that place
      {"1-1", "03,木村　蓮,男", "てんかん"},
      {"1-1", " 03 ,木村　蓮　,男,きむられん,20250003", "てんかん"},  // the note carries no ID
      {"1-1 ", "03,木村　蓮", "てんかん"},
      {"2-1", "03,木村　蓮,男", nullptr},  // another class, no ID
      {"1-1", "04,木村　蓮,男", nullptr},
      {"1-1", "", nullptr},
  };
  for (const auto& c : cases) {
    const CareNote* found = FindCareNote(notes, CareNoteKeyOf(Sjis(c.studentClass), Sjis(c.rosterLine)));
    if (c.note == nullptr) {
      EXPECT_EQ(found, nullptr) << c.studentClass << " " << c.rosterLine;
    } else {
      ASSERT_NE(found, nullptr) << c.studentClass << " " << c.rosterLine;
      EXPECT_EQ(found->note, Sjis(c.note));
    }
  }
}

}  // namespace
}  // namespace records
