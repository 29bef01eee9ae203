/*
 * Runs one row in a temporary folder and compares snapshots of that folder from before and after.
 * Under a hardship the action runs in a child process, whose changes to the files remain for the
 * second snapshot. Entries the row names are checked singly and taken out of both snapshots, so
 * whatever is left must match.
 */
#include "tests/support/attacks.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#endif

#include "tests/support/snapshot.h"
#ifndef _WIN32
#include "tests/support/childprocess.h"
#endif

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// The entry's path as the snapshot keys it.
std::string SnapshotKey(const std::string& name) { return PathOfUtf8(name).make_preferred().string(); }

#ifndef _WIN32
// Takes on the hardship in this (child) process; an empty text, or what
// failed.
std::string Undergo(const Attack& attack, const fs::path& folder) {
  switch (attack.hardship) {
    case Hardship::None:
      return {};
    case Hardship::ReadOnlyFolder:
      return MountReadOnly(folder);
    case Hardship::FileSizeLimit: {
      // write() then fails instead of the process ending.
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit {};
      getrlimit(RLIMIT_FSIZE, &limit);
      // Only the soft limit is lowered; the hard limit goes back as it was read.
      limit.rlim_cur = attack.fileSizeLimit;
      return setrlimit(RLIMIT_FSIZE, &limit) == 0 ? "" : "setrlimit failed";
    }
    case Hardship::ObeyFileModes:
      return ObeyFileModes();
  }
  return "no such hardship";
}
#endif

std::string Run(const Attack& attack, const fs::path& folder) {
  if (attack.hardship == Hardship::None) return attack.action(folder);
#ifdef _WIN32
  return "hardships are POSIX's";
#else
  return RunInChild([&] {
    const std::string failed = Undergo(attack, folder);
    // A hardship that could not be set up becomes the outcome, so the row fails instead of running
    // the action unhindered.
    return failed.empty() ? attack.action(folder) : "the hardship failed: " + failed;
  });
#endif
}

}  // namespace

std::string Attempt(const Attack& attack) {
  const TempFolder folder;
  attack.arrange(folder);
  const FolderSnapshot before = Snapshot(folder.path());
  const std::string outcome = Run(attack, folder.path());
  FolderSnapshot after = Snapshot(folder.path());

  std::string wrong;
  if (outcome != attack.outcome) wrong += "outcome: " + outcome + "\n  wanted: " + attack.outcome + "\n";
  FolderSnapshot expected = before;
  for (const auto& [name, bytes] : attack.changed) {
    const std::string key = SnapshotKey(name);
    expected.erase(key);
    const bool there = after.contains(key);
    // No bytes means the entry must be gone.
    if (!bytes) {
      if (there) wrong += "not removed: " + name + "\n";
    } else if (!there || after[key].type != fs::file_type::regular) {
      wrong += "no file: " + name + "\n";
    } else if (folder.Read(name) != *bytes) {
      wrong += "other bytes: " + name + "\n";
    }
    after.erase(key);
  }
  // The folders on the way to a file the row names may be new too.
  for (const auto& [name, bytes] : attack.changed) {
    // Climbs from the file to the top: for "a/b/c.txt" it excuses "a/b" and then "a", but only as
    // directories that were not there before.
    for (fs::path on = PathOfUtf8(name).parent_path(); !on.empty(); on = on.parent_path()) {
      const std::string key = on.make_preferred().string();
      if (!expected.contains(key) && after.contains(key) && after[key].type == fs::file_type::directory) {
        after.erase(key);
      }
    }
  }
  wrong += Differences(expected, after);
  return wrong;
}

}  // namespace testsupport
