#pragma once
// What keeps a day log safe while it is replaced: a lock file beside it, so
// that two saves of the same log, from two processes or two machines, take
// turns, and a backup copy of every version that a save replaces.

#include <chrono>

#include "records/bytes.h"
#include "records/regional.h"

namespace records {

// The lock of the log at logPath: the file logPath + ".lock", made
// exclusively. The constructor waits its turn; a lock whose process has
// ended (on this PC, told by ThisPcIdentity, not by its host name, which
// cloned PCs share), or that has stayed the same for the stale age
// (another machine's process that ended, or one that hangs), is taken over;
// so is an empty lock after a second, left by a process that ended between
// making and writing it.
// Throws FileCreateError(lock file, logPath) when no lock file can be made
// there (a read-only folder, a full disk). The destructor removes the lock if
// it is still its own.
class LogLock {
 public:
  explicit LogLock(std::string_view logPath);
  ~LogLock();
  LogLock(const LogLock&) = delete;
  LogLock& operator=(const LogLock&) = delete;

  // Whether the lock file still holds this lock: false after another save
  // has taken it over as stale.
  bool StillHeld() const;

  // How long a lock must stay unchanged before it is taken as left over.
  static void SetStaleAge(std::chrono::milliseconds age);

 private:
  Bytes path_;
  Bytes content_;
};

// The name of the lock file of a log.
Bytes LockPathOf(std::string_view logPath);

// Keeps the log at logPath, which holds content, in the folder "backup"
// beside it as <log name>.<number>-<yyyymmdd-hhmmss of now>, the number one
// more than that of the newest backup of the log there, and removes all but
// the newest ten backups of that log. The order is that of the numbers, so
// that a PC whose clock is wrong neither loses its backup first nor pushes
// out newer ones; backups named by earlier versions of the program (no
// number) are older than every numbered one. Nothing is kept when the newest
// backup holds content already. Throws BackupError when the copy cannot be
// made.
void KeepBackup(std::string_view logPath, std::string_view content, const Moment& now);

// How many versions of each log the folder "backup" keeps.
inline constexpr std::size_t kBackupsKept = 10;

}  // namespace records
