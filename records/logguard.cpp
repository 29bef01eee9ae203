#include "records/logguard.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <thread>
#include <tuple>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"

namespace records {
namespace {

std::atomic<long long> staleAgeMs{10000};
constexpr std::chrono::milliseconds kEmptyLockAge{1000};

// Where the folder part of a path ends: its last separator, found character
// by character so that the second byte of a character (表 is 0x95 0x5C) is
// never taken for one. npos when the path names no folder.
std::size_t LastSeparator(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
    } else if (path[i] == kFolderSeparator) {
      last = i;
    }
  }
  return last;
}

// What a lock file says: the machine, the process, and a number drawn for
// this lock alone, so that two locks never read the same.
Bytes LockContent() {
  static std::mt19937_64 draw{
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  return ThisMachineName() + "\r\n" + std::to_string(ThisProcessId()) + "\r\n" + std::to_string(draw()) +
         "\r\n";
}

// Whether a lock read from the file was left by a process of this machine
// that has ended.
bool OwnerEnded(std::string_view content) {
  const std::size_t machineEnd = content.find("\r\n");
  if (machineEnd == std::string_view::npos) return false;
  if (content.substr(0, machineEnd) != ThisMachineName()) return false;
  const std::string_view rest = content.substr(machineEnd + 2);
  const std::size_t processEnd = rest.find("\r\n");
  if (processEnd == std::string_view::npos) return false;
  long id = 0;
  for (const char digit : rest.substr(0, processEnd)) {
    if (digit < '0' || digit > '9' || id > 100000000) return false;
    id = id * 10 + (digit - '0');
  }
  return id == ThisProcessId() || !ProcessAlive(id);
}

// The lock file's content, or nothing when it is gone (or unreadable).
std::optional<Bytes> ReadLock(std::string_view path) {
  try {
    return ReadWholeFile(path);
  } catch (const PlatformError&) {
    return std::nullopt;
  }
}

}  // namespace

Bytes LockPathOf(std::string_view logPath) { return Bytes(logPath) + ".lock"; }

void LogLock::SetStaleAge(std::chrono::milliseconds age) { staleAgeMs = age.count(); }

LogLock::LogLock(std::string_view logPath) : path_(LockPathOf(logPath)), content_(LockContent()) {
  using Clock = std::chrono::steady_clock;
  const auto staleAge = std::chrono::milliseconds(staleAgeMs.load());
  const Clock::time_point start = Clock::now();
  std::optional<Bytes> seen;
  Clock::time_point seenSince = start;
  auto pause = std::chrono::milliseconds(2);
  bool tookOver = false;
  for (;;) {
    try {
      if (CreateExclusive(path_, content_)) break;
    } catch (const PlatformError&) {
      throw FileCreateError(logPath);
    }
    // A lock that can be neither read nor removed, for several stale ages:
    // the save gives up rather than hang.
    if (Clock::now() - start >= 3 * staleAge + std::chrono::seconds(1))
      throw FileCreateError(LockPathOf(logPath));

    const std::optional<Bytes> found = ReadLock(path_);
    if (found) {
      // The age of a lock is how long this process has seen it unchanged, not
      // the file's time, which comes from another clock on a file share.
      if (found != seen) {
        seen = found;
        seenSince = Clock::now();
      }
      // An empty lock is one whose maker ended between making it and writing
      // it: a live one writes it at once, within one round trip to the file
      // server, and the file is made and written in one go on a local disk.
      const auto age =
          found->empty() ? std::min<std::chrono::milliseconds>(staleAge, kEmptyLockAge) : staleAge;
      if (OwnerEnded(*found) || Clock::now() - seenSince >= age) {
        // Removed only if it is still the lock found stale, so that a lock
        // another process has just made in its place stays.
        if (ReadLock(path_) == found && RemoveFile(path_)) {
          tookOver = true;
          seen.reset();
          continue;
        }
      }
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(40));
  }
  // A save that ended half way, holding the lock, may have left its
  // temporary files; no save of this log writes one now.
  if (tookOver) {
    const std::size_t separator = LastSeparator(logPath);
    const std::string_view folder = separator == std::string_view::npos ? "." : logPath.substr(0, separator);
    const std::string_view name =
        separator == std::string_view::npos ? logPath : logPath.substr(separator + 1);
    RemoveLeftoverReplacements(folder, name);
    RemoveLeftoverReplacements(JoinPath(folder, "backup"), name);
  }
}

LogLock::~LogLock() {
  if (StillHeld()) RemoveFile(path_);
}

bool LogLock::StillHeld() const { return ReadLock(path_) == content_; }

namespace {

// The stamp of a backup name: yyyymmdd-hhmmss.
Bytes Stamp(const Moment& now) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.date.year, now.date.month, now.date.day,
                now.hour, now.minute, now.second);
  return text;
}

// The order of a backup of the log: its stamp and its number within the
// second; nothing for a name that is no backup of that log.
std::optional<std::tuple<Bytes, unsigned long>> BackupOrder(std::string_view name, std::string_view logName) {
  if (name.size() < logName.size() + 16 || name.substr(0, logName.size()) != logName ||
      name[logName.size()] != '.') {
    return std::nullopt;
  }
  const std::string_view stamp = name.substr(logName.size() + 1, 15);
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (i == 8 ? stamp[i] != '-' : !digit) return std::nullopt;
  }
  std::string_view rest = name.substr(logName.size() + 16);
  unsigned long number = 1;
  if (!rest.empty()) {
    if (rest[0] != '-' || rest.size() < 2 || rest.size() > 6) return std::nullopt;
    number = 0;
    for (const char digit : rest.substr(1)) {
      if (digit < '0' || digit > '9') return std::nullopt;
      number = number * 10 + static_cast<unsigned long>(digit - '0');
    }
  }
  return std::tuple(Bytes(stamp), number);
}

}  // namespace

void KeepBackup(std::string_view logPath, const Moment& now) {
  const std::size_t separator = LastSeparator(logPath);
  const std::string_view folder = separator == std::string_view::npos ? "." : logPath.substr(0, separator);
  const std::string_view logName =
      separator == std::string_view::npos ? logPath : logPath.substr(separator + 1);
  const Bytes backups = JoinPath(folder, "backup");
  if (!MakeFolder(backups)) throw BackupError(backups);

  // A second save within the same second takes the next number: after the
  // highest one there, so that a pruned first one is not made again as the
  // oldest.
  const Bytes stamp = Stamp(now);
  std::vector<std::pair<std::tuple<Bytes, unsigned long>, Bytes>> kept;
  unsigned long number = 1;
  for (Bytes& name : ListFolder(backups)) {
    if (auto order = BackupOrder(name, logName)) {
      if (std::get<0>(*order) == stamp) number = std::max(number, std::get<1>(*order) + 1);
      kept.emplace_back(std::move(*order), std::move(name));
    }
  }
  const Bytes base = JoinPath(backups, Bytes(logName) + "." + stamp);
  for (;; ++number) {
    const Bytes target = number == 1 ? base : base + "-" + std::to_string(number);
    try {
      if (KeepCopy(logPath, target)) break;
    } catch (const PlatformError&) {
      throw BackupError(target);
    }
    if (number >= 99999) throw BackupError(target);
  }
  kept.emplace_back(std::tuple(stamp, number), Bytes());

  // The newest ten stay; an older one that cannot be removed costs only room.
  if (kept.size() <= kBackupsKept) return;
  std::sort(kept.begin(), kept.end());
  for (std::size_t i = 0; i + kBackupsKept < kept.size(); ++i) RemoveFile(JoinPath(backups, kept[i].second));
}

}  // namespace records
