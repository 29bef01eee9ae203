#pragma once
// The day logs found in the working folder, each with its date and kind,
// read back from its name as the entry windows would write it. No Qt.

#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "records/bytes.h"
#include "records/files.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/logs/logcache.h"

namespace reports {

// A day log of the folder: a file whose name is the one DayLogPath gives to
// some date and kind under the regional settings.
struct DayLogFile {
  records::Date date;
  records::TVisitKind kind;
  records::Bytes path;
  records::FolderEntry entry;
  friend bool operator==(const DayLogFile&, const DayLogFile&) = default;
};

// Every day log of the folder, by date, internal medicine first. A name
// counts when its stem reads back as a date (now gives the century of
// two-digit years) whose stem is that name again, so 2010-4-9H.CSV, which no
// entry window would open, is none. Throws records::FileOpenError(folder)
// when the folder cannot be read.
// Each entry's stamp is filled when asked for.
std::vector<DayLogFile> FindDayLogs(std::string_view folder, const records::RegionalSettings& settings,
                                    const records::Moment& now,
                                    records::EntryDetail detail = records::EntryDetail::Names);

// The names a folder holds, from one listing, for asking whether a log of
// some date is there without opening it (on a file share every open that
// finds nothing costs a round trip). On a disk, and for a folder that cannot
// be listed, it answers that every name may be there, so that opening it
// says whether it is and what is wrong.
class FolderNames {
 public:
  explicit FolderNames(std::string_view folder);
  // Whether folder/name may be there: false only when the listing lacks it.
  bool MayHold(std::string_view name) const;
  // The cache of what was read in the folder, where reading costs round
  // trips to a file server; else none.
  LogCache* Cache() const { return cache_.get(); }
  // The first date of the logs that another computer may still be saving
  // (kRecentDays before today).
  const records::Date& Recent() const { return recent_; }
  // Whether the folder's stamp vouches for the copies of its recent logs
  // (LogCache::FolderUnchanged).
  bool RecentUnchanged() const { return recentUnchanged_; }
  // Keeps what was read for the next run.
  ~FolderNames();
  FolderNames(const FolderNames&) = delete;
  FolderNames& operator=(const FolderNames&) = delete;

 private:
  std::shared_ptr<LogCache> cache_;
  records::Date recent_;
  bool recentUnchanged_ = false;
  static records::Bytes Folded(std::string_view name);
  bool listed_ = false;
  std::unordered_set<records::Bytes> names_;  // as the file system compares them
};

}  // namespace reports
