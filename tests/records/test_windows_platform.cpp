// The file system and the regional settings as Windows gives them: wide
// paths, the read-only attribute, a log held open by another program, and
// the settings of the user's locale. Built for Windows only.

#include <gtest/gtest.h>
#include <windows.h>
// windows.h names ReplaceFileA or ReplaceFileW ReplaceFile; records has its own.
#undef ReplaceFile

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/program.h"
#include "records/regional.h"
#include "records/visitlist.h"
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using testsupport::EntriesOf;
using testsupport::ErrorTextOf;
using testsupport::PathOf;
using testsupport::TempFolder;

// Run again with HOKENSHITSU_TEST_HOLD set, this program stands for Excel
// showing a log: it holds the file open for reading and writing, lets others
// read it, says so by creating the file named by HOKENSHITSU_TEST_READY, and
// waits to be ended.
const bool kHolder = [] {
  wchar_t file[MAX_PATH] = {};
  wchar_t ready[MAX_PATH] = {};
  if (GetEnvironmentVariableW(L"HOKENSHITSU_TEST_HOLD", file, MAX_PATH) == 0) return false;
  GetEnvironmentVariableW(L"HOKENSHITSU_TEST_READY", ready, MAX_PATH);
  const HANDLE held = CreateFileW(file, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) ExitProcess(2);
  CloseHandle(CreateFileW(ready, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  Sleep(INFINITE);
  return true;
}();

// Another process holding a file open as Excel does, for the holder's life.
class OtherProgramHolding {
 public:
  explicit OtherProgramHolding(const fs::path& file) : ready_(file.parent_path() / "holder-ready") {
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    SetEnvironmentVariableW(L"HOKENSHITSU_TEST_HOLD", file.wstring().c_str());
    SetEnvironmentVariableW(L"HOKENSHITSU_TEST_READY", ready_.wstring().c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_list_tests";
    started_ = CreateProcessW(self, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process_) != 0;
    SetEnvironmentVariableW(L"HOKENSHITSU_TEST_HOLD", nullptr);
    SetEnvironmentVariableW(L"HOKENSHITSU_TEST_READY", nullptr);
    for (int i = 0; started_ && i < 300 && !fs::exists(ready_); ++i) Sleep(50);
    started_ = started_ && fs::exists(ready_);
    std::error_code ignored;
    fs::remove(ready_, ignored);
  }
  ~OtherProgramHolding() { End(); }
  OtherProgramHolding(const OtherProgramHolding&) = delete;
  OtherProgramHolding& operator=(const OtherProgramHolding&) = delete;

  bool started() const { return started_; }
  void End() {
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, 10000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

 private:
  fs::path ready_;
  bool started_ = false;
  PROCESS_INFORMATION process_{};
};

const Bytes kEarlierLog = "\"08:00\",\"earlier\"\r\n";

class WindowsFiles : public testing::Test {
 protected:
  TempFolder folder_;
  const fs::path logFile_ = folder_.Write("2010-04-09H.CSV", kEarlierLog);
  const Bytes log_ = PathOf(logFile_);
};

TEST_F(WindowsFiles, NamesWithSecondByte0x5CAreWidePathsWithBackslashes) {
  // ソ and 表 end in the byte of "\": a narrow ANSI call would cut the name.
  const fs::path folder = folder_.path() / fs::path(u8"保健室ソ表");
  fs::create_directory(folder);
  testsupport::WorkingFolderGuard inFolder(folder);
  const Bytes working = WorkingFolder();
  EXPECT_EQ(working, PathOf(fs::current_path()));
  EXPECT_TRUE(working.ends_with("\\" + Sjis("保健室ソ表"))) << working;
  EXPECT_TRUE(FolderExists(working));

  const Bytes name = Sjis("ソ表H.CSV");
  const Bytes path = JoinPath(working, name);
  EXPECT_EQ(path, working + "\\" + name);
  EXPECT_FALSE(EntryExists(working, name));
  ReplaceFile(path, "\"a\"\r\n");
  EXPECT_TRUE(EntryExists(working, name));
  EXPECT_EQ(ReadWholeFile(path), "\"a\"\r\n");
  EXPECT_EQ(EntriesOf(folder), std::set<std::string>{"ソ表H.CSV"});
}

TEST_F(WindowsFiles, AReadOnlyLogIsRefusedAndLeftAsItWas) {
  SetFileAttributesW(logFile_.wstring().c_str(), FILE_ATTRIBUTE_READONLY);
  VisitList list;
  list.Add("x");
  EXPECT_EQ(ErrorTextOf([&] { SaveDayLog(list, log_); }), FileCreateError(log_).text());
  EXPECT_EQ(folder_.Read("2010-04-09H.CSV"), kEarlierLog);
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{"2010-04-09H.CSV"});
  EXPECT_EQ(ReadWholeFile(log_), kEarlierLog);  // reading it is allowed
  SetFileAttributesW(logFile_.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsFiles, ALogThatAnotherProgramHoldsOpenIsReadButNotReplaced) {
  OtherProgramHolding excel(logFile_);
  ASSERT_TRUE(excel.started());
  EXPECT_EQ(ReadWholeFile(log_), kEarlierLog);

  VisitList list;
  list.Add("x");
  const std::string refused = ErrorTextOf([&] { SaveDayLog(list, log_); });
  EXPECT_TRUE(refused.starts_with(Sjis("ﾌｧｲﾙ ") + log_ + Sjis(" は "))) << DecodeCp932(refused);
  EXPECT_NE(refused.find(Sjis("開かれているため保存できません")), std::string::npos) << DecodeCp932(refused);
  EXPECT_EQ(folder_.Read("2010-04-09H.CSV"), kEarlierLog);
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{"2010-04-09H.CSV"});
  EXPECT_EQ(list.All(), Lines{"x"});

  // Closed in the other program, the same list saves.
  excel.End();
  SaveDayLog(list, log_);
  EXPECT_EQ(folder_.Read("2010-04-09H.CSV"), "\"x\"\r\n");
}

// An antivirus program or the search indexer holds a new file for a moment:
// the save waits for it instead of telling the teacher it is open elsewhere.
TEST_F(WindowsFiles, ALogHeldOpenForAMomentIsReplacedOnceItIsLetGo) {
  OtherProgramHolding scanner(logFile_);
  ASSERT_TRUE(scanner.started());
  std::thread letGo([&] {
    Sleep(150);
    scanner.End();
  });
  VisitList list;
  list.Add("x");
  const std::string outcome = ErrorTextOf([&] { SaveDayLog(list, log_); });
  letGo.join();
  EXPECT_EQ(outcome, "no error") << DecodeCp932(outcome);
  EXPECT_EQ(folder_.Read("2010-04-09H.CSV"), "\"x\"\r\n");
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{"2010-04-09H.CSV"});
}

// Paths that no file can stand for read as no file, as files.h says, not as
// files that cannot be read.
TEST_F(WindowsFiles, PathsThatNameNoFileGiveNothing) {
  const Bytes paths[] = {
      log_ + "\\x.CSV",                             // a file on the way
      PathOf(folder_.path()) + "\\a?b.CSV",         // a character no name holds
      PathOf(folder_.path()) + "\\missing\\x.CSV",  // no folder on the way
      "\\\\no-such-server.invalid\\share\\x.CSV",   // no file server of that name
  };
  for (const Bytes& path : paths) {
    std::string outcome;
    try {
      outcome = ReadFileUnlessMissing(path) ? "read" : "nothing";
      outcome += FileHoldsExactly(path, "") ? ", holds nothing" : ", holds something";
    } catch (const PlatformError& error) {
      outcome = DecodeCp932(error.text());
    }
    EXPECT_EQ(outcome, "nothing, holds nothing") << path;
  }
}

// A file server that gives no file numbers with its listings is listed the
// older way, with the same names, kinds, sizes and times, and a save's
// replacement of a file still shows.
TEST_F(WindowsFiles, ListingsWithoutFileNumbersTellTheSameAndSeeReplacements) {
  fs::create_directory(folder_.path() / "backup");
  folder_.Write("表ソ.CSV", "12345");
  const Bytes folder = PathOf(folder_.path());
  const auto byName = [&](bool withoutFileIds) {
    ListFoldersWithoutFileIds(withoutFileIds);
    std::vector<FolderEntry> entries = ListFolderEntries(folder, EntryDetail::Stamps);
    ListFoldersWithoutFileIds(false);
    std::map<Bytes, FolderEntry> found;
    for (FolderEntry& entry : entries) found[entry.name] = entry;
    return found;
  };
  std::map<Bytes, FolderEntry> plain = byName(false);
  std::map<Bytes, FolderEntry> older = byName(true);
  ASSERT_EQ(plain.size(), 3u);
  ASSERT_EQ(older.size(), 3u);
  for (auto& [name, entry] : plain) {
    EXPECT_EQ(older[name].isFile, entry.isFile) << name;
    EXPECT_EQ(older[name].size, entry.size) << name;
    EXPECT_EQ(older[name].modified, entry.modified) << name;
  }
  EXPECT_EQ(older[Sjis("表ソ.CSV")].size, 5u);
  EXPECT_FALSE(older["backup"].isFile);

  // Replaced by a save of the same size: a new identity, the creation time.
  Sleep(20);
  ReplaceFile(log_, kEarlierLog);
  EXPECT_NE(byName(true)["2010-04-09H.CSV"].identity, older["2010-04-09H.CSV"].identity);
}

TEST(WindowsProgram, TitleFromTheRunningProgramFile) {
  // The file's own name, whatever argv[0] says.
  EXPECT_EQ(ProgramTitle(RunningProgramPath("elsewhere")), "test_windows_platform");
}

// The settings of the PCs the tests stand for, one per locale of the test
// runs: a Japanese PC (its short date form yyyy/MM/dd) and an American one.
// The locale is the user's, as Windows reports it.
TEST(WindowsRegionalSettings, FollowTheUsersLocale) {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  const std::wstring locale = name;
  const RegionalSettings settings = SystemRegionalSettings();
  const Date date{2010, 4, 9};
  const Moment afternoon{date, 15, 4, 5};
  struct Row {
    const wchar_t* locale;
    Bytes stem;
    Bytes time;
  } rows[] = {
      {L"ja-JP", "2010-04-09", "15:04:05"},
      {L"en-US", "4-9-2010", "3:04:05 PM"},
  };
  for (const Row& row : rows) {
    if (locale != row.locale) continue;
    EXPECT_EQ(DateStem(date, settings), row.stem);
    EXPECT_EQ(LongTimeText(afternoon, settings), row.time);
    EXPECT_EQ(ParseShortDate(ShortDateText(date, settings), settings, afternoon), date);
    return;
  }
  ADD_FAILURE() << "no expected settings for the locale " << FromWidePath(locale);
}

}  // namespace
}  // namespace records
