// The recovery file of an entry window: what it keeps, whose it is, and how
// its changes are made again on the log as it is at the next opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/recovery.h"
#include "records/visitlist.h"
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using testsupport::EntriesOf;
using testsupport::ListOf;
using testsupport::PathOf;
using testsupport::TempFolder;

const Date kDay{2026, 12, 16};

Bytes Visit(int minute, const char* name) {
  return "10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00, ,2-1,07," + Sjis(name) +
         Sjis(",頭痛,,,,,,,,,,,休養,36.8");
}

Bytes LogOf(const Lines& lines) {
  Bytes log;
  for (const Bytes& line : lines) log += QuoteLine(line) + "\r\n";
  return log;
}

std::multiset<Bytes> Counted(const Lines& lines) { return {lines.begin(), lines.end()}; }

TEST(RecoveryFile, KeepsTheChangesToTheLoadedLogWholeAndReadsThemBack) {
  TempFolder folder;
  const Bytes root = PathOf(folder.path());
  const Bytes a = Visit(1, "加藤　遥"), b = Visit(2, "飯田　栞"), c = Visit(3, "阿部　蒼");
  const Bytes base = LogOf({a, b});
  // b deleted, c added twice, and a damaged line of the log deleted too.
  const Bytes damaged = Bytes("\"x\0y\"", 5);
  const Bytes baseWithDamage = base + damaged + "\r\n";

  RecoveryFile file(root, vkSurgical, kDay);
  file.Write(baseWithDamage, {a, c, c});
  const Bytes bytes = ReadWholeFile(file.path());
  const std::optional<RecoveryState> state = ParseRecoveryFile(bytes);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->kind, vkSurgical);
  EXPECT_EQ(state->date, kDay);
  EXPECT_EQ(state->machine, RecoveryOwner());
  EXPECT_EQ(state->process, ThisProcessId());
  EXPECT_EQ(state->changes, (std::vector<RecoveryChange>{{damaged, 1, 0}, {b, 1, 0}, {c, 0, 2}}));
  EXPECT_EQ(AddedLines(state->changes), (Lines{c, c}));
  EXPECT_EQ(DeletedCount(state->changes), 2u);
  EXPECT_EQ(RecoveryFileBytes(*state), bytes);

  // Readable by this user alone, in a folder of this user's alone.
#ifndef _WIN32
  EXPECT_EQ(fs::status(folder.path() / "recovery").permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(DecodeCp932(file.path())).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
#endif
  // A list back to what was loaded has nothing to keep.
  file.Write(base, {b, a});
  EXPECT_FALSE(fs::exists(DecodeCp932(file.path())));
  file.Write(base, {a});
  file.Remove();
  // The last file out takes the empty folder with it.
  EXPECT_FALSE(fs::exists(folder.path() / "recovery"));
}

TEST(RecoveryFile, AFileCutShortOrChangedIsNoRecoveryFile) {
  RecoveryState state{vkInternal, kDay, "pc", 42, {"20261216H-pc-7.txt"}, {{Visit(1, "加藤　遥"), 0, 1}}};
  const Bytes whole = RecoveryFileBytes(state);
  ASSERT_EQ(ParseRecoveryFile(whole), state);
  const struct {
    const char* why;
    Bytes bytes;
  } cases[] = {
      {"cut before its end", whole.substr(0, whole.size() - 8)},
      {"cut inside a line", whole.substr(0, whole.size() / 2)},
      {"its last line end gone", whole.substr(0, whole.size() - 1)},
      {"a change less than it counts",
       [&] {
         Bytes b = whole;
         const auto at = b.find("change ");
         return b.erase(at, b.find("\r\n", at) + 2 - at);
       }()},
      {"another header", "hokenshitsu recovery 9" + whole.substr(whole.find("\r\n"))},
      {"a count that is no number",
       [&] {
         Bytes b = whole;
         b.replace(b.find("change 0 1"), 10, "change 0 x");
         return b;
       }()},
      {"a date that is not eight digits",
       [&] {
         Bytes b = whole;
         b.replace(b.find("20261216\r\n"), 8, "2026121");
         return b;
       }()},
      {"a day log instead", LogOf({Visit(1, "加藤　遥")})},
      {"nothing", ""},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseRecoveryFile(c.bytes)) << c.why;
}

// A recovery file as another window left it.
void Leave(const TempFolder& folder, const RecoveryState& state) {
  folder.Write("recovery/" + RecoveryFileName(state.kind, state.date, state.machine, state.process),
               RecoveryFileBytes(state));
}

// A process id that runs no process now: a child that has ended.
long EndedProcess() {
#ifdef _WIN32
  // Far above the numbers Windows gives; one more at each call.
  static long next = 0x7ffffff0;
  return next++;
#else
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
#endif
}

TEST(FindRecoveryFiles, OffersOnlyWhatWindowsThatEndedOnThisPcLeftOfThatDateAndKind) {
  TempFolder folder;
  const Bytes root = PathOf(folder.path());
  const Bytes here = RecoveryOwner();
  // Another PC; one cloned from this one's image (its name, another id);
  // this PC in the boot before, whose window's process number is taken now.
  const Bytes other = "other-" + here;
  const Bytes clone = OwnerPcName(here) + " another-id " + Bytes(here.substr(here.rfind(' ') + 1));
  const Bytes bootBefore = Bytes(here.substr(0, here.rfind(' '))) + " boot-before";
  const long ended = EndedProcess();
  const std::vector<RecoveryChange> one{{Visit(1, "加藤　遥"), 0, 1}};
  Leave(folder, {vkInternal, kDay, here, ended, {}, one});   // offered
  Leave(folder, {vkInternal, kDay, other, ended, {}, one});  // another PC's
  Leave(folder, {vkInternal, kDay, clone, ended, {}, one});  // a clone's
  // Process 1 runs on every system: only another boot's window has ended.
  Leave(folder, {vkInternal, kDay, bootBefore, 1, {}, one});          // offered
  Leave(folder, {vkInternal, {2026, 12, 17}, here, ended, {}, one});  // another date
  Leave(folder, {vkSurgical, kDay, here, ended, {}, one});            // another kind
#ifndef _WIN32
  Leave(folder, {vkInternal, kDay, here, static_cast<long>(getppid()), {}, one});  // a window still open
#endif
  // One that a later window took in before it ended too: counted in that one.
  // Each process number is one that surely runs nothing now.
  const long ended1 = EndedProcess(), ended2 = EndedProcess(), ended3 = EndedProcess();
  const Bytes takenIn = RecoveryFileName(vkInternal, kDay, here, ended1);
  folder.Write("recovery/" + takenIn, RecoveryFileBytes({vkInternal, kDay, here, ended1, {}, one}));
  Leave(folder, {vkInternal, kDay, here, ended2, {takenIn}, {{Visit(2, "飯田　栞"), 0, 1}}});
  // A damaged one, and a temporary file of an ended write.
  const Bytes damagedName = RecoveryFileName(vkInternal, kDay, here, ended3);
  folder.Write("recovery/" + damagedName, "hokenshitsu recovery 1\r\nkind H\r\n");
  const Bytes leftover = "." + RecoveryFileName(vkInternal, kDay, here, ended) + ".Ab12Cd";
  folder.Write("recovery/" + leftover, "half");

  const RecoveryFiles found = FindRecoveryFiles(root, vkInternal, kDay);
  Lines offered;
  for (const FoundRecovery& file : found.offered) offered.push_back(file.name);
  // In the order of their names.
  Lines expected{RecoveryFileName(vkInternal, kDay, bootBefore, 1),
                 RecoveryFileName(vkInternal, kDay, here, ended),
                 RecoveryFileName(vkInternal, kDay, here, ended2)};
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(offered, expected);
  // Taking them in takes in what they took in.
  EXPECT_EQ(NamesOf(found.offered), (Lines{offered[0], offered[1], offered[2], takenIn}));
  Lines elsewhere;
  for (const FoundRecovery& file : found.elsewhere) elsewhere.push_back(file.state.machine);
  Lines others{other, clone};
  std::sort(elsewhere.begin(), elsewhere.end());
  std::sort(others.begin(), others.end());
  EXPECT_EQ(elsewhere, others);
  EXPECT_EQ(found.damaged, Lines{damagedName});
  // The damaged file stays as it was; the temporary file is gone.
  EXPECT_EQ(folder.Read("recovery/" + damagedName), "hokenshitsu recovery 1\r\nkind H\r\n");
  EXPECT_FALSE(fs::exists(folder.path() / "recovery" / leftover));
  EXPECT_TRUE(FindRecoveryFiles(root, vkSurgical, {2026, 12, 18}).offered.empty());
}

// The changes of an ended window made again on the log as it is now.
TEST(ApplyRecovery, MakesEachChangeAsOftenAsTheLogDoesNotShowItYet) {
  const Bytes a = Visit(1, "加藤　遥"), b = Visit(2, "飯田　栞"), c = Visit(3, "阿部　蒼"),
              d = Visit(4, "転入　花子"), other = Visit(5, "ほかの画面");
  // The ended window loaded {a, b}, deleted b and added c twice and d.
  const Lines base{a, b};
  const Lines list{a, c, c, d};
  const struct {
    const char* why;
    Lines present;
    Lines expected;
  } cases[] = {
      {"the log as that window loaded it", {a, b}, {a, c, c, d}},
      {"the window saved before it ended", {a, c, c, d}, {a, c, c, d}},
      {"another window saved a visit meanwhile", {a, b, other}, {a, c, c, d, other}},
      {"another window deleted b meanwhile", {a}, {a, c, c, d}},
      {"one of the two c saved by a save that merged", {a, b, c}, {a, c, c, d}},
      {"no log any more", {}, {c, c, d}},
  };
  const std::vector<RecoveryChange> changes = ChangesOf(LogOf(base), list);
  for (const auto& c : cases) {
    VisitList loaded = ListOf(c.present);
    ApplyRecovery(loaded, changes);
    EXPECT_EQ(Counted(loaded.All()), Counted(c.expected)) << c.why;
    // Taken in twice, the changes are made once.
    ApplyRecovery(loaded, ChangesBetween(c.present, loaded.All()));
    ApplyRecovery(loaded, {});
    EXPECT_EQ(Counted(loaded.All()), Counted(c.expected)) << c.why << ", twice";
  }
}

TEST(RecoveryFile, RemovesTheFilesItTookInOnceItIsWritten) {
  TempFolder folder;
  const Bytes root = PathOf(folder.path());
  const long ended = EndedProcess();
  Leave(folder, {vkInternal, kDay, RecoveryOwner(), ended, {}, {{Visit(1, "加藤　遥"), 0, 1}}});
  const RecoveryFiles found = FindRecoveryFiles(root, vkInternal, kDay);
  ASSERT_EQ(found.offered.size(), 1u);

  VisitList list;
  ApplyRecovery(list, RecoveredChanges(list, found.offered));
  RecoveryFile file(root, vkInternal, kDay);
  file.Absorb(NamesOf(found.offered));
  file.Write("", list.All());
  EXPECT_EQ(EntriesOf(folder.path() / "recovery"), std::set<std::string>{DecodeCp932(RecoveryFileName(
                                                       vkInternal, kDay, RecoveryOwner(), ThisProcessId()))});
  EXPECT_EQ(ParseRecoveryFile(ReadWholeFile(file.path()))->changes, found.offered[0].state.changes);
}

TEST(RecoveryFile, AFolderThatTakesNoFileIsAnErrorAndTheEarlierFileStays) {
  TempFolder folder;
  folder.Write("recovery", "a file where the folder would be");
  RecoveryFile file(PathOf(folder.path()), vkInternal, kDay);
  const Lines list{Visit(1, "加藤　遥")};
  EXPECT_THROW(file.Write("", list), PlatformError);
  EXPECT_EQ(folder.Read("recovery"), "a file where the folder would be");
}

}  // namespace
}  // namespace records
