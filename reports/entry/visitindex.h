#pragma once
// The index behind the notice of the entry windows: every student's visits
// by date and kind across the working folder, kept up to date as logs are
// saved, and the notice it gives for a student. No Qt.

#include <atomic>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/bytes.h"
#include "records/files.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/logs/daylogfiles.h"
#include "reports/logs/logcache.h"
#include "reports/policy/calendar.h"
#include "reports/stats/children.h"
#include "reports/stats/students.h"

namespace reports {

// The visits of every student per day log, kept up to date with the folder.
// Refresh reads only the logs that are new or changed since the last call
// (a save replaces the file, so it always counts as changed) and forgets
// those that are gone; another folder starts it afresh. Kept for the whole
// run, it reads a folder of many years once, and after that only what was
// saved meanwhile, from this program or from another computer sharing the
// folder. On a file share whose stamps cost a round trip each
// (records::StampsCostRoundTrips), it looks at them only when the folder's
// own stamp changed, and then only for the logs of the last two months, and
// takes the logs that it read in an earlier run from the cache (LogCache):
// the logs of the last two months as long as their stamps are the same (or,
// without a look at them, as long as the folder's stamp is that of the last
// run that looked at them all, within twelve hours: LogCache::FolderUnchanged),
// older ones as long as their names are there and their stamps were found
// the same within the last twelve hours (LogCache::StampOf).
class VisitIndex {
 public:
  VisitIndex() = default;
  // Its lookups point into its own maps: moved, never copied.
  VisitIndex(VisitIndex&&) = default;
  VisitIndex& operator=(VisitIndex&&) = default;
  VisitIndex(const VisitIndex&) = delete;
  VisitIndex& operator=(const VisitIndex&) = delete;

  // Throws records::FileOpenError for a folder or a log that cannot be read;
  // the index then keeps what it knew.
  // stop, when given and set meanwhile, ends a long reading early and leaves
  // the index as it was (the copies taken stay in the cache).
  void Refresh(std::string_view folder, const records::RegionalSettings& settings, const records::Moment& now,
               const std::atomic<bool>* stop = nullptr);

  // The student's visits by date and kind, leaving out the log of one date
  // and kind when asked (an entry window's list stands in for it).
  std::map<std::pair<records::Date, records::TVisitKind>, int> VisitsOf(
      const StudentKey& student,
      std::optional<std::pair<records::Date, records::TVisitKind>> except = std::nullopt) const;

  // Every student that some log names, in the order of their keys.
  std::vector<StudentKey> Students() const;

  // The students with a fever visit (IsFeverVisit) in the log of the date
  // and kind, in the order of the log.
  std::vector<StudentKey> FeverStudents(const records::Date& date, records::TVisitKind kind) const;

  // Whether the index has read the folder once: later counts may use it as
  // it stands, without reading the folder again.
  bool Holds(std::string_view folder) const { return read_ && folder == folder_; }

  // Whether a refresh would cost next to nothing: the index holds the folder
  // and, where stamps cost round trips, nothing was saved in it since the
  // last refresh (the folder's stamp, looked at here, is the same). A refresh
  // after a save elsewhere looks at the stamps of the last two months' logs.
  bool QuickToRefresh(std::string_view folder) const;
  // The folder's stamp at the last refresh, where stamps cost round trips.
  const std::optional<records::FolderEntry>& FolderStamp() const { return folderStamp_; }

  std::size_t LogCount() const { return logs_.size(); }

 private:
  struct Log {
    records::Date date;
    records::TVisitKind kind;
    records::FolderEntry entry;
    std::vector<std::pair<std::size_t, int>> visitors;  // student id, visits
    std::vector<std::size_t> feverish;                  // student ids, each once
  };
  // The id of a student, a new one for a student not met before.
  std::size_t IdOf(const StudentKey& key);
  // The visitors of a log read from its file; the index learns their ids
  // only.
  Log ReadLog(const DayLogFile& file, LogCache* cache, bool looked);
  void Forget(const Log& log);
  void Learn(const Log& log);

  records::Bytes folder_;
  std::optional<records::FolderEntry> folderStamp_;  // at the last refresh, where stamps cost
  bool read_ = false;
  std::map<records::Bytes, Log> logs_;  // by file name
  // The logs by date and kind, for the counts of a few days.
  std::multimap<std::pair<records::Date, records::TVisitKind>, const Log*> byDay_;
  struct KeyHash {
    std::size_t operator()(const StudentKey& key) const noexcept;
  };
  std::unordered_map<StudentKey, std::size_t, KeyHash> ids_;
  std::vector<const StudentKey*> keys_;  // by id
  // Each student's visits by date and kind, in that order; the logs are
  // read by date, so nearly every date is added at the end.
  using DayCount = std::pair<std::pair<records::Date, records::TVisitKind>, int>;
  std::vector<std::vector<DayCount>> byStudent_;
};

// What the notice of an entry window says of the visit about to be logged:
// its place among the student's visits of the month and of the school year
// up to the day, and whether the last seven days (with this one) hold three
// or more; and, for a child who came in an earlier school year, its place
// among all the child's visits (通算), under every year's key.
struct Notice {
  int month = 1;
  int year = 1;
  bool firstEver = true;
  bool frequent = false;
  int total = 1;
  friend bool operator==(const Notice&, const Notice&) = default;
};

// The notice for a student on the day of a window of the kind: the saved
// visits of the index (without the log that the window's list replaces) and
// the lines already in the list. The child's keys of other school years
// (Children::OtherKeysOf) count in the total, each within its own year.
Notice ComputeNotice(const VisitIndex& index, const StudentKey& student, const records::Date& day,
                     records::TVisitKind kind, const records::Lines& windowList,
                     const SchoolTerms& terms = {}, const std::vector<YearStudent>& otherYears = {});

// 今月 3回目・今年度 11回目, with ・通算 25回目 when the child came before
// this school year; or 初めての来室 (CP932).
records::Bytes NoticeText(const Notice& notice);

}  // namespace reports
