#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/logguard.h"
#include "records/visitlist.h"
#ifndef _WIN32
#include "tests/support/childprocess.h"
#endif
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using testsupport::EntriesOf;
using testsupport::ErrorTextOf;
using testsupport::ListOf;
using testsupport::PathOf;
using testsupport::TempFolder;

const Moment kNow{{2026, 12, 16}, 10, 30, 15};

// --- Which lines a save writes ---------------------------------------------

struct MergeRow {
  const char* name;
  // The log the window loaded (nothing: the window loaded another date's log
  // or none), the log on the disk at the save, and the window's list then.
  std::optional<Bytes> loaded;
  std::optional<Bytes> present;  // nothing: no log
  Lines list;
  Bytes written;
  bool merged;
  std::size_t kept;
};

const Bytes kA = "\"09:00\",\" 09:10\",\"1-1\",\"A\"\r\n";
const Bytes kB = "\"09:20\",\" 09:30\",\"1-2\",\"B\"\r\n";
const Bytes kC = "\"10:00\",\" 10:05\",\"2-1\",\"C\"\r\n";
const Bytes kD = "\"11:00\",\" 11:05\",\"2-2\",\"D\"\r\n";

const MergeRow kMergeRows[] = {
    // Nothing changed on the disk: the list replaces the log in its own order,
    // even where replacing lines has left it out of order.
    {"unchanged log", kA, kA, {"09:00, 09:10,1-1,A", "09:20, 09:30,1-2,B"}, kA + kB, false, 0},
    {"no log before or now", std::nullopt, std::nullopt, {"10:00, 10:05,2-1,C"}, kC, false, 0},
    {"empty log", Bytes(), Bytes(), {}, Bytes(), false, 0},
    // Two machines open the same empty date; the other saves two visits first.
    {"other machine saved meanwhile", Bytes(), kA + kC, {"09:20, 09:30,1-2,B"}, kA + kB + kC, true, 2},
    // The list is saved under a date whose log the window never loaded.
    {"another date",
     std::nullopt,
     kB + kD,
     {"09:00, 09:10,1-1,A", "10:00, 10:05,2-1,C"},
     kA + kB + kC + kD,
     true,
     2},
    // This window deleted B while another added C: B stays deleted, C stays.
    {"deleted here, added there", kA + kB, kA + kB + kC, {"09:00, 09:10,1-1,A"}, kA + kC, true, 1},
    // The other deleted B; this window kept it and added D.
    {"deleted there",
     kA + kB,
     kA,
     {"09:00, 09:10,1-1,A", "09:20, 09:30,1-2,B", "11:00, 11:05,2-2,D"},
     kA + kD,
     true,
     0},
    // Another save replaced A by B, a line of the same size: the log is
    // compared byte by byte, not by its size.
    {"same size, other bytes", kA, kB, {"09:00, 09:10,1-1,A"}, kB, true, 1},
    // Equal lines count one by one: both added the same visit again.
    {"same line added on both",
     kA,
     kA + kA,
     {"09:00, 09:10,1-1,A", "09:00, 09:10,1-1,A"},
     kA + kA + kA,
     true,
     1},
    // A line written by another program keeps its own bytes.
    {"unquoted line of another program",
     Bytes(),
     "08:00,x\r\n",
     {"09:00, 09:10,1-1,A"},
     kA + "08:00,x\r\n",
     true,
     1},
};

class SaveMerging : public ::testing::TestWithParam<MergeRow> {};

TEST_P(SaveMerging, WritesTheListsChangesAmongTheLinesOnTheDisk) {
  const MergeRow& row = GetParam();
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "2026-12-16H.CSV");
  DayLogBase base;
  VisitList list;
  if (row.loaded) {
    folder.Write("2026-12-16H.CSV", *row.loaded);
    base = LoadDayLogWithBase(list, path);
  }
  fs::remove(folder.path() / "2026-12-16H.CSV");
  if (row.present) folder.Write("2026-12-16H.CSV", *row.present);
  list = ListOf(row.list);

  const MergedSave result = SaveDayLogMerging(list, base, path, kNow);
  EXPECT_EQ(folder.Read("2026-12-16H.CSV"), row.written);
  EXPECT_EQ(result.merged, row.merged);
  EXPECT_EQ(result.keptLines, row.kept);
  // The list shows what was written, and reloads to the same.
  Bytes shown;
  for (const Bytes& line : list.All()) shown += line + "\r\n";
  EXPECT_EQ(shown, row.written);
  // Only the backup folder may join the log.
  std::set<std::string> expected{"2026-12-16H.CSV"};
  if (row.present && !row.present->empty()) expected.insert("backup");
  EXPECT_EQ(EntriesOf(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveMerging, ::testing::ValuesIn(kMergeRows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

TEST(SaveMerging, AChangedListReplacesAnUnchangedLogByteForByteAsTheOldSaveDid) {
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "a.CSV");
  folder.Write("a.CSV", kB + kA);  // out of order on the disk
  VisitList list;
  const DayLogBase base = LoadDayLogWithBase(list, path);
  list.ReplaceAt(0, "23:00,z");  // stays first
  VisitList plain = list;
  SaveDayLogMerging(list, base, path, kNow);
  const Bytes merged = folder.Read("a.CSV");
  SaveDayLog(plain, PathOf(folder.path() / "b.CSV"));
  EXPECT_EQ(merged, folder.Read("b.CSV"));
  EXPECT_EQ(merged, "\"23:00\",\"z\"\r\n" + kB);
}

// --- Backups ---------------------------------------------------------------

// The backups of 2026-12-16H.CSV in the folder, by name, with their bytes.
std::map<std::string, Bytes> BackupsOf(const TempFolder& folder) {
  std::map<std::string, Bytes> backups;
  for (const std::string& name : EntriesOf(folder.path() / "backup")) {
    if (name.starts_with("2026-12-16H.CSV.")) backups[name] = folder.Read("backup/" + name);
  }
  return backups;
}

// Saves over a log that changed on the disk since the window loaded it, at
// the moment of that PC's clock.
void SaveVersion(const TempFolder& folder, int version, const Moment& now) {
  folder.Write("2026-12-16H.CSV", "version " + std::to_string(version) + "\r\n");
  VisitList list = ListOf({"x"});
  SaveDayLogMerging(list, {}, PathOf(folder.path() / "2026-12-16H.CSV"), now);
}

TEST(Backup, EveryReplacedVersionIsKeptAndOnlyTheNewestTenOfEachLogStay) {
  const TempFolder folder;
  folder.Write("backup/2026-12-15H.CSV.20261215-090000", "other log");
  folder.Write("backup/notes.txt", "not a backup");
  // Backups named by earlier versions of the program: older than any other.
  folder.Write("backup/2026-12-16H.CSV.20261216-235959", "earlier form");
  folder.Write("backup/2026-12-16H.CSV.20261216-235959-2", "earlier form, within the second");
  // Twelve saves within one second.
  for (int i = 1; i <= 12; ++i) SaveVersion(folder, i, kNow);
  std::map<std::string, Bytes> expected;
  for (int i = 3; i <= 12; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "2026-12-16H.CSV.%04d-20261216-103015", i);
    expected[name] = "version " + std::to_string(i) + "\r\n";
  }
  EXPECT_EQ(BackupsOf(folder), expected);
  EXPECT_EQ(folder.Read("backup/2026-12-15H.CSV.20261215-090000"), "other log");
  EXPECT_EQ(folder.Read("backup/notes.txt"), "not a backup");
}

// Two PCs save one log, one of them with its clock three hours slow: the
// backup of its save is the newest but one, and stays when the next save
// prunes.
TEST(Backup, TheNewestVersionsStayWhateverThePCsClocksSay) {
  const TempFolder folder;
  const Moment slow{{2026, 12, 16}, 7, 30, 15};
  for (int i = 1; i <= 9; ++i) SaveVersion(folder, i, kNow);
  SaveVersion(folder, 10, slow);
  SaveVersion(folder, 11, Moment{{2026, 12, 16}, 10, 31, 0});
  const std::map<std::string, Bytes> backups = BackupsOf(folder);
  ASSERT_EQ(backups.size(), kBackupsKept);
  std::set<Bytes> versions;
  for (const auto& [name, bytes] : backups) versions.insert(bytes);
  std::set<Bytes> expected;
  for (int i = 2; i <= 11; ++i) expected.insert("version " + std::to_string(i) + "\r\n");
  EXPECT_EQ(versions, expected);
  EXPECT_EQ(backups.at("2026-12-16H.CSV.0010-20261216-073015"), "version 10\r\n");
  EXPECT_EQ(backups.at("2026-12-16H.CSV.0011-20261216-103100"), "version 11\r\n");
}

// Refused saves, pressed again and again, leave the backups as they were.
TEST(Backup, ASaveThatIsRefusedKeepsNoBackup) {
  const TempFolder folder;
  for (int i = 1; i <= 10; ++i) SaveVersion(folder, i, kNow);
  const std::map<std::string, Bytes> before = BackupsOf(folder);
  const fs::path log = folder.path() / "2026-12-16H.CSV";
  fs::permissions(log, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  for (int press = 0; press < 10; ++press) {
    VisitList list;
    const DayLogBase base = LoadDayLogWithBase(list, PathOf(log));
    list.Add("10:00, 10:05,2-1,C");
    EXPECT_EQ(ErrorTextOf([&] { SaveDayLogMerging(list, base, PathOf(log), kNow); }),
              FileCreateError(PathOf(log)).text());
  }
  EXPECT_EQ(BackupsOf(folder), before);
  EXPECT_EQ(folder.Read("2026-12-16H.CSV"), "\"x\"\r\nversion 10\r\n");
}

// A save that stops after keeping its backup (here by an error), made again:
// the version it kept is not kept a second time.
void StopAfterBackup(std::string_view step) {
  if (step == "backup") throw std::runtime_error("stopped after the backup");
}

TEST(Backup, AVersionAlreadyKeptIsNotKeptTwice) {
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "2026-12-16H.CSV");
  folder.Write("2026-12-16H.CSV", kA);
  VisitList list;
  const DayLogBase base = LoadDayLogWithBase(list, path);
  list.Add("10:00, 10:05,2-1,C");
  ObserveSaveSteps(StopAfterBackup);
  EXPECT_THROW(SaveDayLogMerging(list, base, path, kNow), std::runtime_error);
  ObserveSaveSteps(nullptr);
  EXPECT_EQ(folder.Read("2026-12-16H.CSV"), kA);
  SaveDayLogMerging(list, base, path, kNow);
  EXPECT_EQ(BackupsOf(folder), (std::map<std::string, Bytes>{{"2026-12-16H.CSV.0001-20261216-103015", kA}}));
}

TEST(Backup, ABackupThatCannotBeWrittenStopsTheSaveAndLeavesLogAndListAsTheyWere) {
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "2026-12-16H.CSV");
  folder.Write("2026-12-16H.CSV", kA);
  folder.Write("backup", "a file where the folder should be");
  VisitList list;
  const DayLogBase base = LoadDayLogWithBase(list, path);
  list.Add("10:00, 10:05,2-1,C");
  const Lines before = list.All();
  EXPECT_EQ(DecodeCp932(ErrorTextOf([&] { SaveDayLogMerging(list, base, path, kNow); })),
            "バックアップ " + DecodeCp932(PathOf(folder.path() / "backup")) +
                " を作成できないため、保存しませんでした");
  EXPECT_EQ(folder.Read("2026-12-16H.CSV"), kA);
  EXPECT_EQ(list.All(), before);
  EXPECT_EQ(EntriesOf(folder.path()), (std::set<std::string>{"2026-12-16H.CSV", "backup"}));
}

#ifndef _WIN32
// A read-only folder takes new files on Windows; its own table covers read-only logs.
// Root writes into any folder whatever its mode: the folder is a read-only
// mount in the child that saves.
TEST(Backup, ARefusedLogLeavesNoLockBehind) {
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "sub" / "2026-12-16H.CSV");
  folder.Write("sub/2026-12-16H.CSV", kA);
  const std::string report = testsupport::RunInChild([&] {
    if (std::string failed = testsupport::MountReadOnly(folder.path() / "sub"); !failed.empty())
      return failed;
    VisitList list = ListOf({"x"});
    return DecodeCp932(ErrorTextOf([&] { SaveDayLogMerging(list, {}, path, kNow); }));
  });
  // The lock file is the first file the save makes.
  EXPECT_EQ(report, "ﾌｧｲﾙ " + DecodeCp932(path) + ".lock を作成できません。ファイル " + DecodeCp932(path) +
                        " は変更していません");
  EXPECT_EQ(EntriesOf(folder.path() / "sub"), (std::set<std::string>{"2026-12-16H.CSV"}));
}
#endif

// --- The lock ----------------------------------------------------------------

struct LockRow {
  const char* name;
  Bytes content;  // of the lock file found at the save
  bool waitsStaleAge;
};

class LeftOverLock : public ::testing::TestWithParam<LockRow> {};

TEST_P(LeftOverLock, NeverBlocksTheSave) {
  const LockRow& row = GetParam();
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "2026-12-16H.CSV");
  folder.Write("2026-12-16H.CSV.lock", row.content);
  LogLock::SetStaleAge(std::chrono::milliseconds(300));
  VisitList list = ListOf({"x"});
  const auto start = std::chrono::steady_clock::now();
  SaveDayLogMerging(list, {}, path, kNow);
  const auto waited = std::chrono::steady_clock::now() - start;
  LogLock::SetStaleAge(std::chrono::seconds(10));
  EXPECT_EQ(folder.Read("2026-12-16H.CSV"), "\"x\"\r\n");
  EXPECT_EQ(EntriesOf(folder.path()), (std::set<std::string>{"2026-12-16H.CSV"}));
  if (row.waitsStaleAge) {
    EXPECT_GE(waited, std::chrono::milliseconds(300));
  } else {
    EXPECT_LT(waited, std::chrono::milliseconds(300));
  }
}

#ifndef _WIN32
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}
#endif

const LockRow kLockRows[] = {
#ifndef _WIN32
    {"ended process here",
     ThisMachineName() + "\r\n" + std::to_string(EndedProcess()) + "\r\n7\r\n" + ThisPcIdentity() + "\r\n",
     false},
    {"live process here",
     ThisMachineName() + "\r\n" + std::to_string(getppid()) + "\r\n7\r\n" + ThisPcIdentity() + "\r\n", true},
    // PCs cloned from one image share the host name: the process id may be
    // running there.
    {"ended process id on another PC of this name",
     ThisMachineName() + "\r\n" + std::to_string(EndedProcess()) + "\r\n7\r\nclone-of-this-pc\r\n", true},
    {"lock without a PC identity from an earlier version",
     ThisMachineName() + "\r\n" + std::to_string(EndedProcess()) + "\r\n7\r\n", true},
#endif
    {"another machine", "PC-STAFFROOM\r\n1234\r\n7\r\n", true},
    {"empty lock of a crash between making and writing it", "", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, LeftOverLock, ::testing::ValuesIn(kLockRows), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// A save whose lock another save takes over as stale while it writes must not
// replace what that other save wrote: it starts again and merges.
Bytes gTakeOverLog;
int gTakeOvers = 0;

void TakeOverAtFirstWrite(std::string_view step) {
  if (step != "written" || gTakeOvers++ > 0) return;
  std::ofstream(gTakeOverLog + ".lock", std::ios::binary | std::ios::trunc) << "PC-STAFFROOM\r\n1\r\n2\r\n";
  std::ofstream(gTakeOverLog, std::ios::binary | std::ios::trunc) << kC;
  std::filesystem::remove(gTakeOverLog + ".lock");
}

TEST(Lock, ASaveWhoseLockWasTakenOverStartsAgainAndKeepsTheOthersLines) {
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / "2026-12-16H.CSV");
  gTakeOverLog = (folder.path() / "2026-12-16H.CSV").string();
  gTakeOvers = 0;
  VisitList list = ListOf({"09:00, 09:10,1-1,A"});
  ObserveSaveSteps(TakeOverAtFirstWrite);
  const MergedSave result = SaveDayLogMerging(list, {path, Bytes()}, path, kNow);
  ObserveSaveSteps(nullptr);
  EXPECT_EQ(folder.Read("2026-12-16H.CSV"), kA + kC);
  EXPECT_EQ(result.keptLines, 1u);
  EXPECT_EQ(EntriesOf(folder.path()), (std::set<std::string>{"2026-12-16H.CSV", "backup"}));
}

}  // namespace
}  // namespace records
