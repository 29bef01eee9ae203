#include "records/logguard.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>
#include <random>
#include <thread>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"

namespace records {
namespace {

std::atomic<long long> staleAgeMs{10000};
constexpr std::chrono::milliseconds kEmptyLockAge{1000};

// What a lock file says: the machine, the process, a number drawn for this
// lock alone, so that two locks never read the same, and the identity of the
// PC, which tells the PCs of one name apart.
Bytes LockContent() {
  static std::mt19937_64 draw{
      std::random_device{}() ^
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
  return ThisMachineName() + "\r\n" + std::to_string(ThisProcessId()) + "\r\n" + std::to_string(draw()) +
         "\r\n" + ThisPcIdentity() + "\r\n";
}

// The next line of a lock's content, taken from it; nothing when no line
// end follows.
std::optional<std::string_view> TakeLine(std::string_view& content) {
  const std::size_t end = content.find("\r\n");
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = content.substr(0, end);
  content.remove_prefix(end + 2);
  return line;
}

// Whether a lock read from the file was left by a process of this PC that
// has ended. A lock without this PC's identity (another PC, maybe of the same
// name, or an earlier version of the program) is never taken for one.
bool OwnerEnded(std::string_view content) {
  const auto machine = TakeLine(content);
  const auto process = TakeLine(content);
  TakeLine(content);  // the number drawn
  const auto identity = TakeLine(content);
  if (!identity || *machine != ThisMachineName() || ThisPcIdentity().empty() || *identity != ThisPcIdentity())
    return false;
  long id = 0;
  for (const char digit : *process) {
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
      throw FileCreateError(path_, logPath);
    }
    // No save makes anything but a file there: a folder or a link in the
    // lock's place is never a lock that will go, and waiting helps nothing.
    if (!IsPlainFileOrMissing(path_)) throw FileCreateError(path_, logPath);
    // A lock that can be neither read nor removed, for several stale ages:
    // the save gives up rather than hang.
    if (Clock::now() - start >= 3 * staleAge + std::chrono::seconds(1)) throw FileCreateError(path_, logPath);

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
    const std::string_view folder = FolderOf(logPath);
    const std::string_view name = FileNameOf(logPath);
    RemoveLeftoverReplacements(folder, name);
    RemoveLeftoverReplacements(JoinPath(folder, FolderNameOf(WorkingName::Backups)), name);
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

bool IsStamp(std::string_view text) {
  if (text.size() != 15) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == 8 ? text[i] != '-' : text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// The number that digits write, or nothing for no digits or too many.
std::optional<unsigned long long> NumberOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  unsigned long long number = 0;
  for (const char digit : digits) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned long long>(digit - '0');
  }
  return number;
}

// The place of a backup among the versions of its log. A backup is named
// <log name>.<number>-<stamp>, the number counting the saves that kept one,
// so that the order does not hang on the clocks of the PCs that saved.
// Backups of earlier versions of the program, <log name>.<stamp> and
// <log name>.<stamp>-<n> for the n-th within one second, come before every
// numbered one, in the order of their stamps.
struct BackupOrder {
  unsigned long long number = 0;  // 0 for a name of the earlier form
  Bytes stamp;                    // of the earlier form
  unsigned long long withinSecond = 0;
  friend auto operator<=>(const BackupOrder&, const BackupOrder&) = default;
};

// The order of a name of the backup folder; nothing for a name that is no
// backup of that log.
std::optional<BackupOrder> OrderOf(std::string_view name, std::string_view logName) {
  if (!name.starts_with(logName) || name.substr(logName.size(), 1) != ".") return std::nullopt;
  const std::string_view rest = name.substr(logName.size() + 1);
  if (const std::size_t dash = rest.find('-');
      dash != std::string_view::npos && IsStamp(rest.substr(dash + 1))) {
    const auto number = NumberOf(rest.substr(0, dash));
    if (!number || *number == 0) return std::nullopt;
    return BackupOrder{*number, {}, 0};
  }
  if (!IsStamp(rest.substr(0, 15))) return std::nullopt;
  if (rest.size() == 15) return BackupOrder{0, Bytes(rest), 1};
  const auto withinSecond = rest[15] == '-' ? NumberOf(rest.substr(16)) : std::nullopt;
  if (!withinSecond) return std::nullopt;
  return BackupOrder{0, Bytes(rest.substr(0, 15)), *withinSecond};
}

// Whether the file holds exactly these bytes; false when it cannot be read.
bool Holds(std::string_view path, std::string_view bytes) {
  try {
    return FileHoldsExactly(path, bytes);
  } catch (const PlatformError&) {
    return false;
  }
}

}  // namespace

void KeepBackup(std::string_view logPath, std::string_view content, const Moment& now) {
  const std::string_view folder = FolderOf(logPath);
  const std::string_view logName = FileNameOf(logPath);
  const Bytes backups = JoinPath(folder, FolderNameOf(WorkingName::Backups));
  if (!MakeFolder(backups)) throw BackupError(backups);

  std::vector<std::pair<BackupOrder, Bytes>> kept;
  for (Bytes& name : ListFolder(backups)) {
    if (auto order = OrderOf(name, logName)) kept.emplace_back(std::move(*order), std::move(name));
  }
  std::sort(kept.begin(), kept.end());
  // The version that the newest backup holds already is not kept again (a
  // save that stopped after its backup, and is made again).
  if (!kept.empty() && Holds(JoinPath(backups, kept.back().second), content)) return;

  unsigned long long number = kept.empty() ? 1 : kept.back().first.number + 1;
  for (;; ++number) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%04llu", number);
    Bytes name = Bytes(logName) + "." + digits + "-" + Stamp(now);
    const Bytes target = JoinPath(backups, name);
    try {
      if (KeepCopy(logPath, target)) {
        kept.emplace_back(BackupOrder{number, {}, 0}, std::move(name));
        break;
      }
    } catch (const PlatformError&) {
      throw BackupError(target);
    }
  }

  // The newest ten stay; an older one that cannot be removed costs only room.
  for (std::size_t i = 0; i + kBackupsKept < kept.size(); ++i) RemoveFile(JoinPath(backups, kept[i].second));
}

}  // namespace records
