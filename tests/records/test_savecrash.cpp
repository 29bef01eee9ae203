// Saves that end at any moment, and two processes saving one log at once.
// Both run in child processes; the working folder is a temporary folder
// under TMPDIR, so that the same tests run on a file share. The saves killed
// run on Windows too; the others stop and share processes in POSIX's ways.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <thread>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/logguard.h"
#include "records/visitlist.h"
#include "tests/support/killablechild.h"
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using testsupport::EntriesOf;
using testsupport::PathOf;
using testsupport::TempFolder;
using Clock = std::chrono::steady_clock;

const Moment kNow{{2026, 12, 16}, 10, 30, 15};
constexpr const char* kLogName = "2026-12-16H.CSV";

// A visit line of its own for each number and tag.
Bytes Visit(int number, std::string_view tag) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d, %02d:%02d,1-%d,%d,", number / 60 % 24, number % 60,
                (number + 1) / 60 % 24, (number + 1) % 60, number % 9 + 1, number);
  return Bytes(text) + Bytes(tag) + Sjis(",頭痛,36.5");
}

std::multiset<Bytes> LinesOf(std::string_view bytes) {
  std::multiset<Bytes> lines;
  ForEachLine(bytes, [&](std::string_view line) { lines.emplace(line); });
  return lines;
}

Bytes ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// --- A save killed at any moment ---------------------------------------------

// The step at which the child kills itself; empty for a kill from outside.
std::string gKillAt;

void KillAtStep(std::string_view step) {
  if (step == gKillAt) testsupport::KillThisProcess();
}

struct Scenario {
  const char* name;
  int logLines;  // lines in the log before the save
  bool loaded;   // whether the window loaded that log (else it saves over it)
  int added;     // lines the window adds
  int deleted;   // of the loaded lines, the window deletes this many
  int backups;   // old backups already there
};

const Scenario kScenarios[] = {
    {"ordinary save", 3000, true, 2, 1, 10},
    {"merge with lines saved elsewhere", 3000, false, 3, 0, 10},
    {"first save of the day", 0, false, 2, 0, 0},
    {"first backup of a log", 40, true, 1, 0, 0},
};

// The window's save of the scenario, into the log at path.
void SaveScenario(const Scenario& scenario, const Bytes& path) {
  VisitList list;
  DayLogBase base;
  if (scenario.loaded) base = LoadDayLogWithBase(list, path);
  for (int i = 0; i < scenario.deleted; ++i) list.Delete(0);
  for (int i = 0; i < scenario.added; ++i) list.Add(Visit(2000 + i, "new"));
  SaveDayLogMerging(list, base, path, kNow);
}

// One scenario laid out in a fresh folder; Save runs the window's save.
class Stage {
 public:
  explicit Stage(const Scenario& scenario) : scenario_(scenario), path_(PathOf(folder_.path() / kLogName)) {
    for (int i = 0; i < scenario.logLines; ++i) old_ += QuoteLine(Visit(i, "old")) + "\r\n";
    if (scenario.logLines > 0) folder_.Write(kLogName, old_);
    for (int i = 0; i < scenario.backups; ++i) {
      folder_.Write("backup/" + std::string(kLogName) + ".2026121" + std::to_string(i % 10) + "-080000",
                    "backup " + std::to_string(i) + "\r\n");
    }
  }

  void Save() const { SaveScenario(scenario_, path_); }

  const Scenario& scenario() const { return scenario_; }
  const fs::path& folder() const { return folder_.path(); }
  const Bytes& path() const { return path_; }
  const Bytes& old() const { return old_; }
  Bytes Log() const { return fs::exists(folder_.path() / kLogName) ? folder_.Read(kLogName) : Bytes(); }

 private:
  TempFolder folder_;
  const Scenario& scenario_;
  Bytes path_;
  Bytes old_;
};

// The child's part: the argument names the scenario, the step at which to
// die (none for a kill from outside) and the log, one a line.
void SaveInChild(const std::string& argument) {
  const std::size_t stepAt = argument.find('\n') + 1;
  const std::size_t pathAt = argument.find('\n', stepAt) + 1;
  const Scenario& scenario = kScenarios[std::stoi(argument.substr(0, stepAt - 1))];
  gKillAt = argument.substr(stepAt, pathAt - 1 - stepAt);
  ObserveSaveSteps(gKillAt.empty() ? nullptr : KillAtStep);
  SaveScenario(scenario, argument.substr(pathAt));
}

// Runs the save in a child that is killed at the step, or the delay after
// its save began; says whether it was killed.
bool SaveKilled(const Stage& stage, const std::string& step, std::chrono::microseconds delay) {
  const std::string argument =
      std::to_string(&stage.scenario() - kScenarios) + "\n" + step + "\n" + stage.path();
  const auto killAfter = step.empty() ? std::optional(delay) : std::nullopt;
  return testsupport::RunKillable(SaveInChild, argument, killAfter) == testsupport::ChildEnd::kKilled;
}

struct KillFigures {
  int points = 0;
  int oldKept = 0;
  int newWritten = 0;
  int killedFromOutside = 0;  // of the kills at a moment, those that came before the save's end
  std::size_t visitsLost = 0;
};

// After the kill: the log is the whole old one or the whole new one, every
// backup is whole, and the next save runs at once, keeps every visit and
// leaves no stray file.
void CheckAfterKill(const Stage& stage, const Bytes& whole, KillFigures& figures, const std::string& point) {
  SCOPED_TRACE(point);
  ++figures.points;
  const Bytes log = stage.Log();
  EXPECT_TRUE(log == stage.old() || log == whole) << "a log of " << log.size() << " bytes";
  if (log == stage.old()) ++figures.oldKept;
  if (log == whole) ++figures.newWritten;

  std::set<Bytes> wholeBackups{stage.old()};
  for (int i = 0; i < 10; ++i) wholeBackups.insert("backup " + std::to_string(i) + "\r\n");
  if (fs::exists(stage.folder() / "backup")) {
    for (const auto& entry : fs::directory_iterator(stage.folder() / "backup")) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.') continue;  // a half copy that the next save removes
      EXPECT_TRUE(wholeBackups.count(ReadBytes(entry.path()))) << name;
    }
  }

  const auto start = Clock::now();
  VisitList list;
  const DayLogBase base = log.empty() ? DayLogBase{} : LoadDayLogWithBase(list, stage.path());
  list.Add(Visit(3000, "next"));
  SaveDayLogMerging(list, base, stage.path(), kNow);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "a left-over lock held the next save";

  std::multiset<Bytes> expected = LinesOf(log);
  expected.insert(QuoteLine(Visit(3000, "next")));
  const std::multiset<Bytes> found = LinesOf(stage.Log());
  for (const Bytes& line : expected) {
    if (found.count(line) < expected.count(line)) ++figures.visitsLost;
  }
  EXPECT_EQ(found, expected);
  // Only the log, and the backups once a log with visits was replaced.
  std::set<std::string> expectedEntries{kLogName};
  if (!log.empty()) expectedEntries.insert("backup");
  EXPECT_EQ(EntriesOf(stage.folder()), expectedEntries);
  if (log.empty()) return;
  for (const std::string& name : EntriesOf(stage.folder() / "backup")) EXPECT_NE(name[0], '.') << name;
}

TEST(KilledSave, LeavesTheWholeOldOrWholeNewLogAndNeverBlocksTheNextSave) {
  const char* const steps[] = {"locked", "read", "backup", "written", "flushed", "renamed", "unlocked"};
  KillFigures figures;
  std::mt19937 random(20261216);
  for (const Scenario& scenario : kScenarios) {
    // The log a save that runs to its end writes, and how long it takes.
    Bytes whole;
    std::chrono::microseconds saveTime{};
    {
      const Stage reference(scenario);
      const auto start = Clock::now();
      reference.Save();
      saveTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
      whole = reference.Log();
    }
    for (const char* step : steps) {
      const Stage stage(scenario);
      // Only the child itself, on reaching the step, sends the kill: a save
      // that never names the step runs to its end and fails here.
      EXPECT_TRUE(SaveKilled(stage, step, {}))
          << scenario.name << ": the save ran past \"" << step << "\" without stopping there";
      CheckAfterKill(stage, whole, figures, std::string(scenario.name) + ", killed at " + step);
    }
    // Kills from outside at moments spread over the whole save, the first
    // as it starts, the last after its end; the first touch of the log
    // comes on top.
    std::uniform_int_distribution<long> moment(0, 2 * saveTime.count() + 2000);
    for (int i = 0; i < 30; ++i) {
      const Stage stage(scenario);
      const auto delay = std::chrono::microseconds(i == 0 ? 0 : moment(random));
      if (SaveKilled(stage, "", delay)) ++figures.killedFromOutside;
      CheckAfterKill(stage, whole, figures,
                     std::string(scenario.name) + ", killed after " + std::to_string(delay.count()) + " us");
    }
  }
  std::printf(
      "kill points tried: %d (whole old log %d, whole new log %d; killed from outside before the end: %d); "
      "visits lost: %zu\n",
      figures.points, figures.oldKept, figures.newWritten, figures.killedFromOutside, figures.visitsLost);
  EXPECT_EQ(figures.visitsLost, 0u);
  EXPECT_GT(figures.killedFromOutside, 0) << "every kill at a moment came after the save's end";
}

#ifndef _WIN32
// --- Two processes saving one log at once --------------------------------------

// Saves one new visit per round, each after loading the log afresh, and
// reports each visit whose save returned; a pause between loading and saving
// lets the other process save in between.
void SaveRounds(const Bytes& path, std::string_view tag, int rounds, int reportTo, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> pause(0, 3000);
  for (int round = 0; round < rounds; ++round) {
    VisitList list;
    DayLogBase base;
    if (ReadFileIfPresent(path)) base = LoadDayLogWithBase(list, path);
    const Bytes visit = Visit(round, tag);
    list.Add(visit);
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    const MergedSave saved = SaveDayLogMerging(list, base, path, kNow);
    const Bytes report = (saved.merged ? "M " : "S ") + QuoteLine(visit) + "\n";
    if (write(reportTo, report.data(), report.size()) != static_cast<ssize_t>(report.size())) _exit(3);
  }
}

TEST(TwoProcesses, InterleavedSavesKeepEveryReportedVisitOnce) {
  constexpr int kRounds = 60;
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / kLogName);
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  std::vector<pid_t> children;
  for (const char* tag : {"A", "B"}) {
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      try {
        SaveRounds(path, tag, kRounds, channel[1], static_cast<unsigned>(tag[0]));
      } catch (...) {
        _exit(2);
      }
      _exit(0);
    }
    children.push_back(child);
  }
  close(channel[1]);
  Bytes reports;
  char buffer[4096];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) reports.append(buffer, got);
  close(channel[0]);
  for (const pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::multiset<Bytes> reported;
  int merged = 0;
  ForEachLine(reports, [&](std::string_view report) {
    merged += report[0] == 'M';
    reported.emplace(report.substr(2));
  });
  const std::multiset<Bytes> logged = LinesOf(folder.Read(kLogName));
  std::size_t lost = 0;
  for (const Bytes& visit : reported) lost += logged.count(visit) == 0;
  std::printf(
      "interleaved saves: %zu by two processes (%d merged with the other's); visits checked: %zu; "
      "lost: %zu; doubled: %zu\n",
      reported.size(), merged, logged.size(), lost, logged.size() - (reported.size() - lost));
  EXPECT_EQ(reported.size(), 2u * kRounds);
  EXPECT_EQ(logged, reported);
  EXPECT_EQ(EntriesOf(folder.path()), (std::set<std::string>{kLogName, "backup"}));
}

// --- A save that stands still, over and over ---------------------------------

void StopAtRead(std::string_view step) {
  if (step == "read") raise(SIGSTOP);
}

// One save of one visit, on a PC of its own that shares the host name with
// the others; writes "saved" or the error's text to reportTo and ends.
[[noreturn]] void SaveOneVisitAs(const char* pc, const Bytes& path, const Bytes& visit, bool stopAtRead,
                                 int reportTo) {
  setenv("HOKENSHITSU_PC_ID", pc, 1);
  LogLock::SetStaleAge(std::chrono::milliseconds(200));
  if (stopAtRead) ObserveSaveSteps(StopAtRead);
  Bytes report;
  try {
    VisitList list;
    DayLogBase base;
    if (ReadFileIfPresent(path)) base = LoadDayLogWithBase(list, path);
    list.Add(visit);
    SaveDayLogMerging(list, base, path, kNow);
    report = "saved";
  } catch (const std::exception& error) {
    report = error.what();
  }
  _exit(write(reportTo, report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 3);
}

// What a child wrote to its pipe before it ended.
Bytes ReportOf(pid_t child, int channel) {
  Bytes report;
  char buffer[4096];
  for (ssize_t got; (got = read(channel, buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(channel);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "ended badly";
}

// A save stopped between reading the log and writing its own (a PC
// suspended, a slow file server) five times, each time long enough for
// another PC to take its lock over as stale and save: it must never replace
// the log without its lock, so every visit is in the log or its save said
// that it failed.
TEST(StalledSave, NeverReplacesTheLogWithoutItsLock) {
  const TempFolder folder;
  const Bytes path = PathOf(folder.path() / kLogName);
  folder.Write(kLogName, QuoteLine(Visit(1, "old")) + "\r\n");
  int stalledChannel[2];
  ASSERT_EQ(pipe(stalledChannel), 0);
  const Bytes stalledVisit = Visit(100, "A");
  const pid_t stalled = fork();
  if (stalled == 0) {
    close(stalledChannel[0]);
    SaveOneVisitAs("pc-a", path, stalledVisit, true, stalledChannel[1]);
  }
  close(stalledChannel[1]);

  std::vector<Bytes> others;
  int stops = 0;
  for (int status = 0; waitpid(stalled, &status, WUNTRACED) == stalled && WIFSTOPPED(status); ++stops) {
    // While it stands still, another PC of the same name saves.
    others.push_back(Visit(200 + stops, "B"));
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t other = fork();
    if (other == 0) {
      close(channel[0]);
      SaveOneVisitAs("pc-b", path, others.back(), false, channel[1]);
    }
    close(channel[1]);
    EXPECT_EQ(ReportOf(other, channel[0]), "saved") << "save " << stops + 1 << " of the other PC";
    kill(stalled, SIGCONT);
  }
  Bytes stalledReport;
  char buffer[4096];
  for (ssize_t got; (got = read(stalledChannel[0], buffer, sizeof buffer)) > 0;)
    stalledReport.append(buffer, got);
  close(stalledChannel[0]);

  const std::multiset<Bytes> logged = LinesOf(folder.Read(kLogName));
  std::size_t lost = 0;
  for (const Bytes& visit : others) lost += logged.count(QuoteLine(visit)) != 1;
  const bool stalledSaved = stalledReport == "saved";
  if (stalledSaved) lost += logged.count(QuoteLine(stalledVisit)) != 1;
  std::printf(
      "stalled save: stopped %d times, %zu saves by another PC of the same name meanwhile; "
      "stalled save %s; lost: %zu\n",
      stops, others.size(), stalledSaved ? "saved" : "refused", lost);
  EXPECT_EQ(stops, 5);
  EXPECT_EQ(lost, 0u);
  EXPECT_EQ(logged.count(QuoteLine(Visit(1, "old"))), 1u);
  EXPECT_EQ(DecodeCp932(stalledReport),
            "ほかの画面やパソコンの保存と重なったため、ファイル " + DecodeCp932(path) +
                " を保存できませんでした。ファイルは変更していません。来室記録は画面"
                "に残っています。もう一度保存してください");
  EXPECT_EQ(EntriesOf(folder.path()), (std::set<std::string>{kLogName, "backup"}));
}

#endif  // _WIN32

}  // namespace
}  // namespace records

// On Windows a killed save's child is this program started again.
int main(int argc, char** argv) {
  testsupport::RunPieceIfChild(records::SaveInChild);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
