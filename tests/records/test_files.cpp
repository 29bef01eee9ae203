#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#ifndef _WIN32
#include "tests/support/childprocess.h"
#endif
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::EntriesOf;
using testsupport::PathOf;
using testsupport::TempFolder;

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

// For reading many logs of which most are missing: a missing file is
// nothing, and an entry that is there but cannot be read is the error that
// ReadWholeFile gives.
TEST(ReadFileUnlessMissing, MissingIsNothingAndAnEntryThatCannotBeReadAnOpenError) {
  TempFolder folder;
  folder.Write("2026-04-30H.CSV", "\"a\"\r\n\"b\"\r\n");
  folder.Write("Class.TXT", "1-1\r\n");
  fs::create_directory(folder.path() / "2026-05-01G.CSV");
  const Bytes in = PathOf(folder.path()) + kFolderSeparator;
  struct Case {
    const char* name;
    Bytes path;
    std::optional<Bytes> read;
    bool error;
  };
  std::vector<Case> cases = {
      {"a file", in + "2026-04-30H.CSV", "\"a\"\r\n\"b\"\r\n", false},
      {"no entry of that name", in + "2026-05-02H.CSV", std::nullopt, false},
      {"no folder on the way", in + "missing" + kFolderSeparator + "2026-04-30H.CSV", std::nullopt, false},
      {"a file on the way", in + "Class.TXT" + kFolderSeparator + "2026-04-30H.CSV", std::nullopt, false},
      {"a folder in its place", in + "2026-05-01G.CSV", std::nullopt, true},
  };
#ifndef _WIN32
  fs::create_symlink(folder.path() / "gone.CSV", folder.path() / "link.CSV");
  cases.push_back({"a link to nothing", in + "link.CSV", std::nullopt, false});
  // No file can be opened at a socket, whoever asks.
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = (folder.path() / "socket.CSV").string();
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  cases.push_back({"a socket in its place", in + "socket.CSV", std::nullopt, true});
  chmod(folder.Write("2026-05-04H.CSV", "\"c\"\r\n").c_str(), 0);
  cases.push_back({"a file that may not be read", in + "2026-05-04H.CSV", std::nullopt, true});
#endif
  // What differs from the table, one case a line.
  const auto check = [&cases] {
    std::string wrong;
    for (const Case& c : cases) {
      try {
        if (ReadFileUnlessMissing(c.path) != c.read || c.error) wrong += c.name + ": read\n"s;
      } catch (const PlatformError& error) {
        if (!c.error || error.text() != FileOpenError(c.path).text())
          wrong += c.name + ": "s + error.text() + "\n";
      }
    }
    return wrong;
  };
#ifdef _WIN32
  EXPECT_EQ(check(), "");
#else
  // Root reads files of any mode: the child that reads gives that up.
  EXPECT_EQ(testsupport::RunInChild([&] {
              const std::string failed = testsupport::ObeyFileModes();
              return failed.empty() ? check() : failed;
            }),
            "");
  close(listening);
#endif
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

#ifndef _WIN32
// A print spool or any library's temporary file goes to a folder of the
// user's own, never the shared temporary folder; what a killed run left
// there an hour ago goes, what another run is writing stays.
TEST(UsePrivateTemporaryFolder, PointsTmpdirAtAFolderOfTheUsersOwn) {
  const TempFolder home, runtime;
  fs::permissions(runtime.path(), fs::perms::owner_all);
  const struct {
    const char* name;
    std::optional<fs::path> runtime;  // XDG_RUNTIME_DIR, or none
    fs::path expected;
  } cases[] = {
      {"the session's own folder", runtime.path(), runtime.path() / "hokenshitsu"},
      {"no session folder", std::nullopt, home.path() / ".cache" / "hokenshitsu"},
  };
  for (const auto& c : cases) {
    const std::string outcome = testsupport::RunInChild([&]() -> std::string {
      umask(022);
      setenv("HOME", home.path().c_str(), 1);
      setenv("TMPDIR", "/tmp", 1);
      if (c.runtime) {
        setenv("XDG_RUNTIME_DIR", c.runtime->c_str(), 1);
      } else {
        unsetenv("XDG_RUNTIME_DIR");
      }
      // A folder left open to others by hand, a spool a killed run left two
      // hours ago, and one being written now.
      fs::create_directories(c.expected);
      fs::permissions(c.expected, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
      const fs::path old = c.expected / "qt_temp.old", fresh = c.expected / "qt_temp.new";
      std::ofstream(old) << "old";
      std::ofstream(fresh) << "new";
      fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
      UsePrivateTemporaryFolder();
      std::string told;
      if (getenv("TMPDIR") != c.expected.string()) told += std::string("TMPDIR ") + getenv("TMPDIR") + "\n";
      struct stat info {};
      stat(c.expected.c_str(), &info);
      if ((info.st_mode & 0777) != 0700) told += "mode " + std::to_string(info.st_mode & 0777) + "\n";
      if (fs::exists(old)) told += "the old spool stays\n";
      if (!fs::exists(fresh)) told += "the fresh spool is gone\n";
      return told;
    });
    EXPECT_EQ(outcome, "") << c.name;
  }
}
#endif

TEST(FileNameEndsWith, ComparesAsTheFileSystemDoesFromACharacterOn) {
  struct Row {
    const char* what;
    Bytes name;
    bool ends;        // where names differ by the case of their letters
    bool endsOnWide;  // where they do not (Windows)
  } rows[] = {
      {"the ending itself", "2010-04-09H.CSV", true, true},
      {"small letters", "2010-04-09h.csv", false, true},
      {"a longer ending", "2010-04-09H.CSV.bak", false, false},
      {"after a double-byte character", Sjis("表") + "H.CSV", true, true},
      // 0x83 0x48 is one character (ハ's lead byte and "H" as its trail).
      {"its first byte inside a double-byte character", "\x83H.CSV", false, false},
      {"shorter than the ending", ".CSV", false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FileNameEndsWith(row.name, "H.CSV"), NamesIgnoreCase() ? row.endsOnWide : row.ends) << row.what;
  }
}

}  // namespace
}  // namespace records

namespace records {
namespace {

// A path's last separator, "\" included where it is one (Windows), never
// the second byte of ソ or 表.
TEST(PathParts, SplitAtTheLastSeparatorCharacterByCharacter) {
  const bool backslashSeparates = kFolderSeparator == '\\';
  const struct {
    Bytes path;
    Bytes folder;
    Bytes name;
    Bytes folderWhereBackslashSeparates;
    Bytes nameWhereBackslashSeparates;
  } cases[] = {
      {"20250615H.CSV", ".", "20250615H.CSV", ".", "20250615H.CSV"},
      {"/a/b/20250615H.CSV", "/a/b", "20250615H.CSV", "/a/b", "20250615H.CSV"},
      {"/x", "", "x", "", "x"},
      {"dir/", "dir", "", "dir", ""},
      {Sjis("保健/表"), Sjis("保健"), Sjis("表"), Sjis("保健"), Sjis("表")},
      {Sjis("ソフト"), ".", Sjis("ソフト"), ".", Sjis("ソフト")},
      {Sjis("C:\\保健\\表.csv"), ".", Sjis("C:\\保健\\表.csv"), Sjis("C:\\保健"), Sjis("表.csv")},
      {Sjis("a\\ソ"), ".", Sjis("a\\ソ"), "a", Sjis("ソ")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FolderOf(c.path), backslashSeparates ? c.folderWhereBackslashSeparates : c.folder)
        << testing::PrintToString(c.path);
    EXPECT_EQ(FileNameOf(c.path), backslashSeparates ? c.nameWhereBackslashSeparates : c.name)
        << testing::PrintToString(c.path);
  }
}

}  // namespace
}  // namespace records
