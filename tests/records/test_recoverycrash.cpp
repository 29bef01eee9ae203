// An entry window's process killed while it writes its recovery file, at
// each step, and after each of its first entries: the next opening offers
// exactly the visits whose entry was written, and a save then holds each
// once. The window runs in a child process, killed as a power cut or the
// task manager would end it (SIGKILL; TerminateProcess on Windows).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/recovery.h"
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

const Date kDay{2026, 12, 16};
const Moment kNow{kDay, 12, 0, 0};
constexpr const char* kLogName = "2026-12-16H.CSV";

Bytes Visit(int number) {
  return "10:0" + std::to_string(number) + ":00, ,2-1,0" + std::to_string(number) + "," +
         Sjis("加藤　遥,頭痛,,,,,,,,,,,休養,36.8");
}

const Bytes kOldLog = QuoteLine(Sjis("08:10:00, ,1-1,01,飯田　栞,腹痛,,,,,,,,,,,休養,36.5")) + "\r\n" +
                      QuoteLine(Sjis("08:20:00, ,1-2,02,阿部　蒼,頭痛,,,,,,,,,,,休養,36.6")) + "\r\n";

std::multiset<Bytes> LinesOf(std::string_view bytes) {
  std::multiset<Bytes> lines;
  ForEachLine(bytes, [&](std::string_view line) { lines.emplace(line); });
  return lines;
}

// Where the child kills itself: at a step of the write of its entry number
// entry (1 for the first), or, with no step, once that many entries are
// written; saving first when asked.
struct KillPoint {
  std::string step;
  int entry = 0;
  bool saveFirst = false;
};

KillPoint gKill;
int gWrites = 0;

void KillAtRecoveryStep(std::string_view step) {
  if (step == "folder") ++gWrites;
  if (step == gKill.step && gWrites == gKill.entry) testsupport::KillThisProcess();
}

void KillAtSaveEnd(std::string_view step) {
  if (step == "unlocked") testsupport::KillThisProcess();
}

// The window: the log loaded, three visits entered, each kept at once.
void RunWindow(const Bytes& root) {
  const Bytes path = JoinPath(root, kLogName);
  VisitList list;
  const DayLogBase base = LoadDayLogWithBase(list, path);
  RecoveryFile recovery(root, vkInternal, kDay);
  for (int i = 1; i <= 3; ++i) {
    list.Add(Visit(i));
    recovery.Write(base.bytes, list.All());
    if (gKill.step.empty() && !gKill.saveFirst && i == gKill.entry) testsupport::KillThisProcess();
  }
  if (gKill.saveFirst) {
    ObserveSaveSteps(KillAtSaveEnd);
    SaveDayLogMerging(list, base, path, kNow);
  }
}

// The next window: it takes in what the ended one left, and writes that into
// its own recovery file.
void RunTakingIn(const Bytes& root) {
  const Bytes path = JoinPath(root, kLogName);
  VisitList list;
  const DayLogBase base = LoadDayLogWithBase(list, path);
  const RecoveryFiles found = FindRecoveryFiles(root, vkInternal, kDay);
  ApplyRecovery(list, RecoveredChanges(list, found.offered));
  RecoveryFile recovery(root, vkInternal, kDay);
  recovery.Absorb(NamesOf(found.offered));
  recovery.Write(base.bytes, list.All());
}

// The child's part: the argument names the window (0 RunWindow, 1
// RunTakingIn), the kill point's step, entry and saving first, and the
// folder, one a line.
void RunWindowInChild(const std::string& argument) {
  std::vector<std::string> fields(1);
  for (const char c : argument) {
    if (c == '\n') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  gKill = {fields.at(1), std::stoi(fields.at(2)), fields.at(3) == "1"};
  ObserveRecoverySteps(KillAtRecoveryStep);
  (fields.at(0) == "1" ? RunTakingIn : RunWindow)(fields.at(4));
}

enum class Window { kEntering, kTakingIn };

// Runs the window in a child that kills itself at the point; says whether
// it was killed.
bool RunKilled(const Bytes& root, const KillPoint& point, Window window = Window::kEntering) {
  const std::string argument = std::string(window == Window::kTakingIn ? "1" : "0") + "\n" + point.step +
                               "\n" + std::to_string(point.entry) + "\n" + (point.saveFirst ? "1" : "0") +
                               "\n" + root;
  return testsupport::RunKillable(RunWindowInChild, argument, std::nullopt) == testsupport::ChildEnd::kKilled;
}

// The next opening: the log loaded, the ended window's visits offered and
// taken in, the list saved.
Lines OpenTakeInAndSave(const Bytes& root) {
  const Bytes path = JoinPath(root, kLogName);
  VisitList list;
  const DayLogBase base = LoadDayLogWithBase(list, path);
  const RecoveryFiles found = FindRecoveryFiles(root, vkInternal, kDay);
  EXPECT_TRUE(found.damaged.empty());
  const std::vector<RecoveryChange> changes = RecoveredChanges(list, found.offered);
  ApplyRecovery(list, changes);
  RecoveryFile recovery(root, vkInternal, kDay);
  recovery.Absorb(NamesOf(found.offered));
  recovery.Write(base.bytes, list.All());
  SaveDayLogMerging(list, base, path, kNow);
  recovery.Remove();
  return AddedLines(changes);
}

TEST(KilledEntryWindow, TheNextOpeningOffersExactlyTheVisitsWrittenAndASaveHoldsEachOnce) {
  const char* const steps[] = {"folder", "created", "written", "flushed", "renamed", "private", "absorbed"};
  std::vector<std::pair<KillPoint, std::string>> points;
  for (int entry = 1; entry <= 3; ++entry) {
    for (const char* step : steps)
      points.push_back({{step, entry}, std::string(step) + " of entry " + std::to_string(entry)});
    points.push_back({{"", entry}, "after " + std::to_string(entry) + " entries"});
  }
  points.push_back({{"", 0, true}, "after the save, before the file went"});

  for (const auto& [point, name] : points) {
    SCOPED_TRACE(name);
    TempFolder folder;
    const Bytes root = PathOf(folder.path());
    folder.Write(kLogName, kOldLog);
    ASSERT_TRUE(RunKilled(root, point)) << "the child was not killed at its point";

    // The entries whose file was in place when the process ended.
    const bool written = point.saveFirst || point.step.empty() || point.step == "renamed" ||
                         point.step == "private" || point.step == "absorbed";
    const int entered = point.saveFirst ? 3 : written ? point.entry : point.entry - 1;
    Lines expectedOffer;
    // Those of a save that ran to its end are in the log: none is offered.
    if (!point.saveFirst) {
      for (int i = 1; i <= entered; ++i) expectedOffer.push_back(Visit(i));
    }
    EXPECT_EQ(OpenTakeInAndSave(root), expectedOffer);

    std::multiset<Bytes> expectedLog = LinesOf(kOldLog);
    for (int i = 1; i <= entered; ++i) expectedLog.insert(QuoteLine(Visit(i)));
    EXPECT_EQ(LinesOf(folder.Read(kLogName)), expectedLog);
    // Nothing is left to offer, no half-written file, no empty folder.
    EXPECT_FALSE(fs::exists(folder.path() / "recovery"))
        << testing::PrintToString(EntriesOf(folder.path() / "recovery"));
  }
}

TEST(KilledEntryWindow, AWindowKilledWhileItTakesInAnEndedWindowsVisitsLeavesThemOfferedOnce) {
  for (const char* step : {"folder", "created", "written", "flushed", "renamed", "private", "absorbed"}) {
    SCOPED_TRACE(step);
    TempFolder folder;
    const Bytes root = PathOf(folder.path());
    folder.Write(kLogName, kOldLog);
    ASSERT_TRUE(RunKilled(root, {"", 2}));
    // Its first write: the visits taken in.
    ASSERT_TRUE(RunKilled(root, {step, 1}, Window::kTakingIn));
    EXPECT_EQ(OpenTakeInAndSave(root), (Lines{Visit(1), Visit(2)}));
    std::multiset<Bytes> expectedLog = LinesOf(kOldLog);
    expectedLog.insert(QuoteLine(Visit(1)));
    expectedLog.insert(QuoteLine(Visit(2)));
    EXPECT_EQ(LinesOf(folder.Read(kLogName)), expectedLog);
    EXPECT_FALSE(fs::exists(folder.path() / "recovery"))
        << testing::PrintToString(EntriesOf(folder.path() / "recovery"));
  }
}

}  // namespace
}  // namespace records

// On Windows a killed window's child is this program started again.
int main(int argc, char** argv) {
  testsupport::RunPieceIfChild(records::RunWindowInChild);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
