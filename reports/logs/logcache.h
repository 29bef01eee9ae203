#pragma once
// What this computer has read of a working folder's day logs, kept between
// runs in the user's cache folder (records::UserCacheFolder), never in the
// working folder: on a file share, where each open and each look at a file
// is a round trip to the server, a log that has not changed is taken from
// here. Only ever a copy: the logs stay the truth, a cache that is missing,
// damaged, of another format or not writable is as good as an empty one.
// No Qt.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "records/bytes.h"
#include "records/files.h"

namespace reports {

// The logs of the last this many days before today are those another
// computer may still be saving: their stamps are looked at on a file share,
// older ones are taken from copies found unchanged within the last hours.
inline constexpr long kRecentDays = 62;

class LogCache {
 public:
  // The cache of the folder, read from the cache file when there is one and
  // it is whole and of this format.
  explicit LogCache(std::string_view folder);

  // The bytes of the log at path (in the folder) whose stamp is stamp: the
  // copy when it was taken of a file of that stamp, else the file read
  // (ReadFileUnlessMissing) and its copy kept. A copy taken while the file
  // could still change within the same tick of its time is never trusted.
  // looked: the stamp is the file's, just looked at (not one of StampOf),
  // which renews the copy. Throws as ReadFileUnlessMissing does.
  std::optional<records::Bytes> Read(std::string_view path, const records::FolderEntry& stamp,
                                     bool looked = true);

  // The stamp of the copy of the log of that name, if one is kept that may
  // be trusted and whose stamp was last found to be the file's within
  // kVerifiedFor: an old log (no one saves it any more) may be taken from
  // it without a look at the file.
  // sinceFolderCheck: the folder's stamp was just found that of the last
  // check (FolderUnchanged), which vouches for the copies of the recent logs
  // whatever their age.
  std::optional<records::FolderEntry> StampOf(std::string_view name, bool sinceFolderCheck = false) const;
  static constexpr std::int64_t kVerifiedFor = 12LL * 3600 * 1'000'000'000;  // nanoseconds

  // Every log of the last kRecentDays was just looked at (or read), with the
  // folder's stamp taken at `at` before the first look. Kept as the folder's
  // check when the folder's time lay safely before it, or is kept finer than
  // to the millisecond (then any later save changes it).
  void NoteFolderChecked(const records::FolderEntry& folder, std::int64_t at);
  // Whether the folder's stamp is still that of its check, made within
  // kVerifiedFor: no log was saved (replaced), added or removed since, so the
  // copies of the recent logs are their files still.
  bool FolderUnchanged(const records::FolderEntry& folder) const;

  // Writes the copies back to the cache file when some were taken since;
  // a cache folder that takes no file is no error.
  void Save();

  // The cache file of a folder: in the user's cache folder, named by the
  // folder's path; empty when there is no cache folder.
  static records::Bytes FileOf(std::string_view folder);

  // The format of the cache file, raised whenever what it holds changes.
  static constexpr std::uint32_t kVersion = 3;

  // The check over the cache file's bytes, which its last eight bytes hold.
  static std::uint64_t Check(std::string_view bytes);

  // Now by the cache's clock, in nanoseconds since 1970 (Clock).
  static std::int64_t Now();

 private:
  struct Copy {
    records::FolderEntry stamp;
    bool trusted = false;       // taken when the file's time lay safely in the past
    std::int64_t verified = 0;  // when its stamp was last the file's, by this computer's clock
    records::Bytes bytes;
  };
  struct FolderCheck {
    records::FolderEntry stamp;
    std::int64_t at = 0;
  };
  void Load();

  mutable std::mutex mutex_;
  records::Bytes file_;
  std::map<records::Bytes, Copy> copies_;  // by the log's name
  std::optional<FolderCheck> folderCheck_;
  bool changed_ = false;
};

// The cache of the working folder, one for the run, shared by the visit index
// and the reports; another folder starts it afresh.
std::shared_ptr<LogCache> LogCacheOf(std::string_view folder);

// The clock by which the cache tells how long ago it found a copy the file's,
// in nanoseconds since 1970: the system's, unless a test sets its own (an
// empty one gives the system's back).
using CacheClock = std::function<std::int64_t()>;
void SetCacheClock(CacheClock clock);

// For tests, a new run: the next LogCacheOf reads the cache file again.
void DropLogCaches();

}  // namespace reports
