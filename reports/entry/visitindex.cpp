#include "reports/entry/visitindex.h"

#include <algorithm>
#include <set>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "reports/entry/fever.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Field;
using records::Sjis;

// Calls take with each line of the log unquoted as LoadDayLog reads it (a
// line damaged by a zero byte too, so that its student is known), the log's
// bytes from the cache where it holds them. Nothing of a file in UTF-8,
// UTF-16 or UTF-32, which holds no line of a student in code page 932.
template <typename Take>
void ForEachUnquotedLine(const DayLogFile& file, LogCache* cache, bool looked, Take&& take) {
  std::optional<Bytes> read;
  if (cache != nullptr) read = cache->Read(file.path, file.entry, looked);
  const Bytes bytes = read ? std::move(*read) : records::ReadWholeFile(file.path);
  if (records::IsNotCp932Text(bytes)) return;
  records::ForEachLine(bytes, [&](std::string_view stored) {
    if (!stored.empty()) take(std::string_view(records::UnquoteLine(stored)));
  });
}

// Where the date and kind stand or would stand among a student's visits.
template <typename DayCounts>
auto PlaceOf(DayCounts& counts, const std::pair<Date, records::TVisitKind>& day) {
  return std::lower_bound(counts.begin(), counts.end(), day,
                          [](const auto& count, const auto& wanted) { return count.first < wanted; });
}

}  // namespace

void VisitIndex::Forget(const Log& log) {
  const auto [first, last] = byDay_.equal_range({log.date, log.kind});
  for (auto at = first; at != last; ++at) {
    if (at->second == &log) {
      byDay_.erase(at);
      break;
    }
  }
  for (const auto& [id, visits] : log.visitors) {
    auto& dates = byStudent_[id];
    const auto at = PlaceOf(dates, {log.date, log.kind});
    if (at != dates.end() && at->first == std::pair{log.date, log.kind} && (at->second -= visits) <= 0) {
      dates.erase(at);
    }
  }
}

std::size_t VisitIndex::KeyHash::operator()(const StudentKey& key) const noexcept {
  const std::hash<std::string_view> hash;
  return hash(key.studentClass) ^ (hash(key.number) * 31) ^ (hash(key.name) * 961);
}

std::size_t VisitIndex::IdOf(const StudentKey& key) {
  const auto [at, added] = ids_.try_emplace(key, byStudent_.size());
  if (added) {
    byStudent_.emplace_back();
    keys_.push_back(&at->first);
  }
  return at->second;
}

VisitIndex::Log VisitIndex::ReadLog(const DayLogFile& file, LogCache* cache, bool looked) {
  Log log{file.date, file.kind, file.entry, {}, {}};
  std::vector<std::size_t> ids;  // one a visit
  ForEachUnquotedLine(file, cache, looked, [&](std::string_view line) {
    if (line.empty()) return;
    const Visit visit(file.kind, Visit::kInLog, line);
    const auto key = KeyOfVisit(visit);
    if (!key) return;
    const std::size_t id = IdOf(*key);
    ids.push_back(id);
    if (IsFeverVisit(visit) &&
        std::find(log.feverish.begin(), log.feverish.end(), id) == log.feverish.end()) {
      log.feverish.push_back(id);
    }
  });
  std::sort(ids.begin(), ids.end());
  for (auto first = ids.begin(); first != ids.end();) {
    const auto last = std::upper_bound(first, ids.end(), *first);
    log.visitors.emplace_back(*first, static_cast<int>(last - first));
    first = last;
  }
  return log;
}

void VisitIndex::Learn(const Log& log) {
  byDay_.emplace(std::pair{log.date, log.kind}, &log);
  const std::pair day{log.date, log.kind};
  for (const auto& [id, count] : log.visitors) {
    auto& dates = byStudent_[id];
    const auto at = PlaceOf(dates, day);
    if (at != dates.end() && at->first == day) {
      at->second += count;
    } else {
      dates.insert(at, {day, count});
    }
  }
}

void VisitIndex::Refresh(std::string_view folder, const records::RegionalSettings& settings,
                         const records::Moment& now, const std::atomic<bool>* stop) {
  // On a file share seen through a system whose listings give names only,
  // each stamp is a round trip: the folder's own stamp, which any save
  // (a replacement) changes, says whether to look at the logs again, and
  // then only at the recent ones, which another computer's saves change.
  const bool costly = records::StampsCostRoundTrips(folder);
  std::optional<records::FolderEntry> folderStamp;
  std::shared_ptr<LogCache> cache;
  std::int64_t lookedFrom = 0;  // before the folder's stamp, taken before the listing
  if (costly) {
    lookedFrom = LogCache::Now();
    folderStamp = records::EntryStamp(folder);
    // Nothing was made, renamed or removed in the folder since the last
    // refresh, which looked at what its listing held then: no log was saved.
    if (read_ && folder == folder_ && folderStamp && folderStamp_ && *folderStamp == *folderStamp_) return;
    cache = LogCacheOf(folder);
  }
  std::vector<DayLogFile> found =
      FindDayLogs(folder, settings, now, costly ? records::EntryDetail::Names : records::EntryDetail::Stamps);
  if (folder != folder_) {
    folder_ = folder;
    folderStamp_.reset();
    read_ = false;
    logs_.clear();
    byDay_.clear();
    ids_.clear();
    keys_.clear();
    byStudent_.clear();
  }
  // Read first, change after: a log that cannot be read leaves the index as
  // it was. Students first met in the logs read are known by then, but
  // without visits, as if unknown.
  std::vector<Log> changed;
  std::set<Bytes> present;
  const bool folderSame = folderStamp && folderStamp_ && *folderStamp == *folderStamp_;
  // Nothing saved in the folder since an earlier run looked at every recent
  // log: their copies hold.
  const bool sinceCheck = costly && !folderSame && folderStamp && cache->FolderUnchanged(*folderStamp);
  const Date recent = AddDays(now.date, -kRecentDays);
  for (DayLogFile& file : found) {
    if (stop != nullptr && *stop) {
      if (cache) cache->Save();
      return;
    }
    present.insert(file.entry.name);
    const auto known = logs_.find(file.entry.name);
    bool looked = true;
    if (costly) {
      looked = false;
      std::optional<records::FolderEntry> kept;
      if (known == logs_.end() && (file.date < recent || sinceCheck)) {
        kept = cache->StampOf(file.entry.name, file.date >= recent);
      }
      if (known != logs_.end() && (folderSame || file.date < recent)) {
        file.entry = known->second.entry;
      } else if (kept) {
        // Read in an earlier run and found unchanged within the last hours,
        // and too old for another computer to be saving it now; or recent,
        // and in a folder where nothing was saved since.
        file.entry = std::move(*kept);
      } else if (auto stamp = records::EntryStamp(file.path)) {
        stamp->name = file.entry.name;
        file.entry = std::move(*stamp);
        looked = true;
      }
    }
    if (known != logs_.end() && known->second.entry == file.entry) continue;
    changed.push_back(ReadLog(file, cache.get(), looked));
  }
  for (auto at = logs_.begin(); at != logs_.end();) {
    if (present.contains(at->first)) {
      ++at;
      continue;
    }
    Forget(at->second);
    at = logs_.erase(at);
  }
  for (Log& log : changed) {
    const auto [at, added] = logs_.try_emplace(log.entry.name);
    if (!added) Forget(at->second);
    at->second = std::move(log);
    Learn(at->second);
  }
  // Every recent log was looked at (or read), unless the folder's stamp
  // vouched for them.
  if (costly && folderStamp && !folderSame && !sinceCheck) cache->NoteFolderChecked(*folderStamp, lookedFrom);
  folderStamp_ = folderStamp;
  read_ = true;
  if (cache) cache->Save();
}

bool VisitIndex::QuickToRefresh(std::string_view folder) const {
  if (!Holds(folder)) return false;
  if (!records::StampsCostRoundTrips(folder)) return true;
  const auto stamp = records::EntryStamp(folder);
  return stamp && folderStamp_ && *stamp == *folderStamp_;
}

std::map<std::pair<Date, records::TVisitKind>, int> VisitIndex::VisitsOf(
    const StudentKey& student, std::optional<std::pair<Date, records::TVisitKind>> except) const {
  const auto id = ids_.find(student);
  if (id == ids_.end()) return {};
  const auto& dates = byStudent_[id->second];
  std::map<std::pair<Date, records::TVisitKind>, int> visits(dates.begin(), dates.end());
  if (except) visits.erase(*except);
  return visits;
}

std::vector<StudentKey> VisitIndex::Students() const {
  std::vector<StudentKey> students;
  for (const auto& [key, id] : ids_) {
    if (!byStudent_[id].empty()) students.push_back(key);
  }
  std::sort(students.begin(), students.end());
  return students;
}

std::vector<StudentKey> VisitIndex::FeverStudents(const Date& date, records::TVisitKind kind) const {
  std::vector<StudentKey> students;
  const auto [first, last] = byDay_.equal_range({date, kind});
  for (auto at = first; at != last; ++at) {
    for (const std::size_t id : at->second->feverish) students.push_back(*keys_[id]);
  }
  return students;
}

Notice ComputeNotice(const VisitIndex& index, const StudentKey& student, const Date& day,
                     records::TVisitKind kind, const records::Lines& windowList, const SchoolTerms& terms,
                     const std::vector<YearStudent>& otherYears) {
  int ofDay = 0;
  for (const Bytes& line : windowList) {
    if (line.empty()) continue;
    // A list that failed to save shows stored forms; read as a saved line is.
    if (KeyOfVisit(Visit(kind, records::UnquoteLine(line))) == student) ++ofDay;
  }
  const Period month = MonthOf(day), year = terms.SchoolYearOf(day);
  const Date weekStart = AddDays(day, -6);
  Notice notice;
  notice.firstEver = ofDay == 0;
  int week = ofDay;
  notice.month += ofDay;
  notice.year += ofDay;
  notice.total += ofDay;
  for (const auto& [dateAndKind, visits] : index.VisitsOf(student, std::pair{day, kind})) {
    const Date& date = dateAndKind.first;
    if (date > day) continue;
    notice.firstEver = false;
    if (Within(date, month)) notice.month += visits;
    if (Within(date, year)) notice.year += visits;
    if (date >= weekStart) week += visits;
    notice.total += visits;
  }
  for (const YearStudent& other : otherYears) {
    const Period ofYear = terms.SchoolYear(other.schoolYear);
    for (const auto& [dateAndKind, visits] : index.VisitsOf(other.key, std::pair{day, kind})) {
      const Date& date = dateAndKind.first;
      if (date > day || !Within(date, ofYear)) continue;
      notice.firstEver = false;
      if (Within(date, month)) notice.month += visits;
      if (Within(date, year)) notice.year += visits;
      if (date >= weekStart) week += visits;
      notice.total += visits;
    }
  }
  // The visit being logged is the third or later within seven days.
  notice.frequent = week + 1 >= 3;
  return notice;
}

Bytes NoticeText(const Notice& notice) {
  if (notice.firstEver) return Sjis("初めての来室");
  Bytes text = Sjis("今月 ") + std::to_string(notice.month) + Sjis("回目・今年度 ") +
               std::to_string(notice.year) + Sjis("回目");
  if (notice.total > notice.year) text += Sjis("・通算 ") + std::to_string(notice.total) + Sjis("回目");
  return text;
}

}  // namespace reports
