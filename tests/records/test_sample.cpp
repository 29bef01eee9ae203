// The sample working folder that `make run` starts the program in: every
// file must be one the program reads as the health room's own would be.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "records/codepage.h"
#include "records/visit.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

const std::filesystem::path kSample = SAMPLE_FOLDER;

const std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of a file that must be code page 932 with CR LF after every
// line, the last included; each failure names the file.
Lines ReadSampleLines(const std::filesystem::path& path) {
  const Bytes bytes = ReadBytes(path);
  EXPECT_FALSE(bytes.empty()) << path;
  EXPECT_EQ(DecodeCp932(bytes).find(kReplacementCharacter), std::string::npos) << path;
  EXPECT_EQ(bytes.find('\0'), Bytes::npos) << path;
  Lines lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == Bytes::npos) {
      ADD_FAILURE() << path << ": last line without CR LF";
      break;
    }
    const Bytes line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find_first_of("\r\n"), Bytes::npos)
        << path << ": lone CR or LF in line " << lines.size() + 1;
    EXPECT_FALSE(line.empty()) << path << ": empty line " << lines.size() + 1;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

TEST(Sample, ClassListNamesNineClassesEachWithARoster) {
  const Lines classes = ReadSampleLines(kSample / "Class.TXT");
  EXPECT_EQ(classes, (Lines{"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "3-1", "3-2", "3-3"}));
  for (const Bytes& name : classes) {
    EXPECT_TRUE(std::filesystem::is_regular_file(kSample / "class" / (name + ".CSV"))) << name;
  }
}

// Number, family name, ideographic space, given name, sex: short enough that
// the student value keeps the line whole, sex included.
TEST(Sample, RostersAreNumberedStudentsThatTheStudentValueKeepsWhole) {
  const Bytes space = Sjis("　");
  const Bytes male = Sjis("男");
  const Bytes female = Sjis("女");
  for (const Bytes& name : ReadSampleLines(kSample / "Class.TXT")) {
    const Lines roster = ReadSampleLines(kSample / "class" / (name + ".CSV"));
    EXPECT_GE(roster.size(), 30u) << name;
    EXPECT_LT(roster.size(), 100u) << name;
    std::set<Bytes> students;
    for (std::size_t i = 0; i < roster.size(); ++i) {
      const Bytes& line = roster[i];
      EXPECT_EQ(NormaliseStudent(line), line) << name << " line " << i + 1;
      const Bytes number{static_cast<char>('0' + (i + 1) / 10 % 10), static_cast<char>('0' + (i + 1) % 10)};
      const std::size_t nameStart = line.find(',') + 1;
      const std::size_t nameEnd = line.find(',', nameStart);
      ASSERT_NE(nameEnd, Bytes::npos) << name << " line " << i + 1;
      const Bytes studentName = line.substr(nameStart, nameEnd - nameStart);
      const Bytes sex = line.substr(nameEnd + 1);
      EXPECT_EQ(line.substr(0, nameStart - 1), number) << name << " line " << i + 1;
      EXPECT_NE(studentName.find(space), Bytes::npos) << name << " line " << i + 1;
      EXPECT_TRUE(sex == male || sex == female) << name << " line " << i + 1;
      EXPECT_TRUE(students.insert(studentName).second) << name << " twice: line " << i + 1;
    }
  }
}

TEST(Sample, ComplaintListsOfferDistinctComplaintsThatAddNoColumns) {
  struct Row {
    const char* file;
    const char* oneOfThem;
  } rows[] = {
      {"内科ITEM.CSV", "頭痛"},
      {"外科ITEM.CSV", "擦り傷"},
  };
  for (const Row& row : rows) {
    const Lines complaints = ReadSampleLines(kSample / testsupport::PathOfUtf8(row.file));
    EXPECT_GE(complaints.size(), 15u) << row.file;
    EXPECT_EQ(std::set<Bytes>(complaints.begin(), complaints.end()).size(), complaints.size()) << row.file;
    EXPECT_NE(std::find(complaints.begin(), complaints.end(), Sjis(row.oneOfThem)), complaints.end())
        << row.file;
    for (const Bytes& complaint : complaints) {
      EXPECT_EQ(complaint.find(','), Bytes::npos) << row.file;
    }
  }
}

// Kanji that code page 932 holds only in its extensions, in the codes that
// Windows writes (FA40-FC4B), each in at least one roster and together in
// several. The same kanji also have NEC-selected codes (lead bytes ED and EE)
// that Windows never writes; a file holding those was made by another tool.
TEST(Sample, RostersHoldExtensionKanjiInSeveralClassesInTheCodesWindowsWrites) {
  struct Row {
    const char* kanji;
    Bytes cp932;
  } rows[] = {
      {"髙", "\xFB\xFC"},
      {"﨑", "\xFA\xB1"},
      {"德", "\xFA\xBA"},
  };
  std::map<Bytes, std::set<Bytes>> classesOf;
  for (const Bytes& name : ReadSampleLines(kSample / "Class.TXT")) {
    for (const Bytes& line : ReadSampleLines(kSample / "class" / (name + ".CSV"))) {
      // Character by character: a byte search could match across two.
      for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        if (!IsLeadByte(lead)) {
          ++i;
          continue;
        }
        EXPECT_TRUE(lead != 0xED && lead != 0xEE) << name << ": NEC-selected code in " << DecodeCp932(line);
        classesOf[line.substr(i, 2)].insert(name);
        i += 2;
      }
    }
  }
  std::set<Bytes> classesWithExtensions;
  for (const Row& row : rows) {
    ASSERT_EQ(Sjis(row.kanji), row.cp932) << row.kanji;
    EXPECT_TRUE(classesOf.contains(row.cp932)) << row.kanji;
    classesWithExtensions.insert(classesOf[row.cp932].begin(), classesOf[row.cp932].end());
  }
  EXPECT_GE(classesWithExtensions.size(), 3u);
}

}  // namespace
}  // namespace records
