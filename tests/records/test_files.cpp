#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::TempFolder;

Bytes PathOf(const fs::path& path) { return FromNativePath(testsupport::NativeOf(path)); }

std::set<std::string> EntriesOf(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(ReadWholeFile, ReadsEveryByteOfAnyFile) {
  TempFolder folder;
  Bytes big(3'000'017, 'x');  // larger than any one read
  for (std::size_t i = 0; i < big.size(); i += 4093) big[i] = static_cast<char>(i % 251);
  const Bytes contents[] = {"", "\"a\",\"b\"\r\n\0\x83\x5C\r"s, big};
  for (const Bytes& content : contents) {
    const fs::path file = folder.Write("内科ITEM.CSV", content);
    EXPECT_EQ(ReadWholeFile(PathOf(file)), content) << content.size() << " bytes";
  }
#ifndef _WIN32
  // A file that reports no size is read to its end all the same.
  EXPECT_NE(ReadWholeFile("/proc/self/status").find("Name:"), std::string::npos);
#endif
}

TEST(ReadWholeFile, WhatCannotBeReadIsAnOpenErrorWithThePath) {
  TempFolder folder;
  fs::create_directory(folder.path() / "Class.TXT");
  const Bytes paths[] = {
      PathOf(folder.path() / "missing.CSV"),
      PathOf(folder.path() / "Class.TXT"),                // a folder
      PathOf(folder.path()) + kFolderSeparator + "\x82",  // no name on this file system
      PathOf(folder.path()) + kFolderSeparator + "a\0b"s,
      "",
  };
  for (const Bytes& path : paths) {
    try {
      ReadWholeFile(path);
      ADD_FAILURE() << "read " << testing::PrintToString(path);
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.text(), FileOpenError(path).text());
    }
  }
}

TEST(FileReplacement, PiecesBecomeTheFileOnlyAtCommit) {
  TempFolder folder;
  const fs::path file = folder.Write("log.CSV", "earlier");
  {
    FileReplacement replacement(PathOf(file));
    replacement.Write("new ");
    replacement.Write("content");
    EXPECT_EQ(folder.Read("log.CSV"), "earlier");
    replacement.Commit();
  }
  EXPECT_EQ(folder.Read("log.CSV"), "new content");
  EXPECT_EQ(EntriesOf(folder.path()), std::set<std::string>{"log.CSV"});
}

TEST(FileReplacement, AbandonedItLeavesTheEarlierFileAndNoTemporaryOne) {
  TempFolder folder;
  const fs::path file = folder.Write("log.CSV", "earlier");
  {
    FileReplacement replacement(PathOf(file));
    replacement.Write("half of it");
  }
  EXPECT_EQ(folder.Read("log.CSV"), "earlier");
  EXPECT_EQ(EntriesOf(folder.path()), std::set<std::string>{"log.CSV"});
}

}  // namespace
}  // namespace records
