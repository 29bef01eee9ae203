// The list of export formats that the command line and the windows share,
// and the export guard that every export applies.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exports/formats.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/policy/outputguard.h"
#include "tests/support/tempfolder.h"

namespace exports {
namespace {

using records::Sjis;

// Each row's extension is a dot and lower-case letters, named in its
// dialog's filter, and no list holds an extension twice.
template <typename Value>
void ExpectWellFormed(const char* list, const std::vector<ExportFormat<Value>>& formats) {
  ASSERT_FALSE(formats.empty()) << list;
  std::set<std::string_view> seen;
  for (const ExportFormat<Value>& format : formats) {
    const std::string_view extension = format.kind.extension;
    EXPECT_TRUE(extension.size() > 1 && extension[0] == '.') << list << " " << extension;
    for (const char c : extension.substr(1)) EXPECT_TRUE(c >= 'a' && c <= 'z') << list << " " << extension;
    EXPECT_NE(format.kind.filter.find("(*" + std::string(extension) + ")"), std::string_view::npos)
        << list << " " << format.kind.filter;
    EXPECT_FALSE(format.kind.caption.empty()) << list;
    EXPECT_NE(format.write, nullptr) << list;
    EXPECT_TRUE(seen.insert(extension).second) << list << " has " << extension << " twice";
  }
}

TEST(ExportFormats, EachListIsWellFormed) {
  ExpectWellFormed("report", ReportFormats());
  ExpectWellFormed("day journal", DayJournalFormats());
  ExpectWellFormed("visits", VisitRowsFormats());
}

TEST(ExportFormats, TheFormatIsTheNamesLastExtensionInAnyCase) {
  const struct {
    std::string path;
    const char* extension;  // nullptr: none
  } cases[] = {
      {"r.csv", ".csv"},
      {"r.CSV", ".csv"},
      {"dir/r.Xlsx", ".xlsx"},
      {"r.pdf.csv", ".csv"},
      {"r.csv.txt", nullptr},
      {"a.csv/r", nullptr},
      {"csv", nullptr},
      {"r.", nullptr},
      {"", nullptr},
      // A name ending in characters whose second byte is a letter or 0x5C.
      {Sjis("表ソ.pdf"), ".pdf"},
      {Sjis("月報") + ".PDF", ".pdf"},
      {Sjis("表"), nullptr},
  };
  for (const auto& c : cases) {
    const ExportFormat<reports::Report>* format = FormatOf(c.path, ReportFormats());
    if (c.extension == nullptr) {
      EXPECT_EQ(format, nullptr) << records::DecodeCp932(c.path);
    } else {
      ASSERT_NE(format, nullptr) << records::DecodeCp932(c.path);
      EXPECT_EQ(format->kind.extension, c.extension) << records::DecodeCp932(c.path);
      EXPECT_EQ(&FormatWith(c.extension, ReportFormats()), format);
    }
  }
  // The day's journal is no CSV.
  EXPECT_EQ(FormatOf("j.csv", DayJournalFormats()), nullptr);
}

TEST(ExportFormats, TheGuardRefusesTheFoldersDataWithItsMessageAndLetsTheRestThrough) {
  testsupport::TempFolder folder;
  folder.Write("Class.TXT", "1-1\r\n");
  const records::Bytes root = records::FromNativePath(folder.path().string());
  const records::Bytes own = records::JoinPath(root, "Class.TXT");
  try {
    RefuseWorkingFolderData(root, own);
    ADD_FAILURE() << "Class.TXT was let through";
  } catch (const records::PlatformError& refused) {
    EXPECT_EQ(refused.text(), reports::WorkingFolderDataMessage(own));
  }
  EXPECT_NO_THROW(RefuseWorkingFolderData(root, records::JoinPath(root, "r.csv")));
}

}  // namespace
}  // namespace exports
