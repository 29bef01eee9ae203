/*
 * Keeps the visits of a folder's day logs counted by student, date and kind, and works out the
 * notice for a student's visit from them. Refresh compares the folder with the logs it knows and
 * passes new, changed and vanished ones through Learn and Forget, which must mirror each other.
 * Student ids are positions in byStudent_ and keys_; byDay_ points into logs_ and keys_ into ids_,
 * so all of these are cleared together.
 */
#include "reports/visitindex.h"

#include <set>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "reports/fever.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Field;
using records::Sjis;

// The visits of one log, each non-empty line unquoted, a line damaged by a
// zero byte too, so that its student is known; none of a file in UTF-16 or
// UTF-32, which holds no line of a student in code page 932.
std::vector<Visit> ReadLogVisits(std::string_view path, records::TVisitKind kind) {
  const Bytes bytes = records::ReadWholeFile(path);
  std::vector<Visit> visits;
  if (records::IsUtf16Or32Text(bytes)) return visits;
  records::ForEachLine(bytes, [&](std::string_view stored) {
    Bytes line = records::UnquoteLine(stored);
    if (!line.empty()) visits.emplace_back(kind, std::move(line));
  });
  return visits;
}

}  // namespace

void VisitIndex::Forget(const Log& log) {
  const auto [first, last] = byDay_.equal_range({log.date, log.kind});
  for (auto at = first; at != last; ++at) {
    // Another log may have the same date and kind, so the entry is told by the log's address. The
    // loop ends here because erasing invalidates the iterator.
    if (at->second == &log) {
      byDay_.erase(at);
      break;
    }
  }
  for (const auto& [id, visits] : log.visitors) {
    auto& dates = byStudent_[id];
    const auto at = dates.find({log.date, log.kind});
    // Only this log's share is taken off: if two logs gave 2 and 1 visits, forgetting the first
    // leaves 1. At zero the date goes, but the student keeps the id, as later ids are positions
    // too.
    if (at != dates.end() && (at->second -= visits) <= 0) dates.erase(at);
  }
}

// The log must already lie in logs_, since byDay_ keeps its address, and its list of feverish
// students must be empty, since this only appends to it.
void VisitIndex::Learn(Log& log, const std::vector<Visit>& visits) {
  std::map<std::size_t, int> counted;
  std::set<std::size_t> feverish;
  for (const Visit& visit : visits) {
    const auto key = KeyOfVisit(visit);
    if (!key) continue;
    // A new student's id is the next position in byStudent_; keys_ must grow in the same step.
    const auto [at, added] = ids_.try_emplace(*key, byStudent_.size());
    if (added) {
      byStudent_.emplace_back();
      keys_.push_back(&at->first);
    }
    ++counted[at->second];
    if (IsFeverVisit(visit) && feverish.insert(at->second).second) log.feverish.push_back(at->second);
  }
  log.visitors.assign(counted.begin(), counted.end());
  byDay_.emplace(std::pair{log.date, log.kind}, &log);
  for (const auto& [id, count] : log.visitors) byStudent_[id][{log.date, log.kind}] += count;
}

void VisitIndex::Refresh(std::string_view folder, const records::RegionalSettings& settings,
                         const records::Moment& now) {
  const std::vector<DayLogFile> found = FindDayLogs(folder, settings, now, records::EntryDetail::Stamps);
  if (folder != folder_) {
    folder_ = folder;
    // Stays false until the whole refresh is done, so a failure while reading a new folder leaves
    // an empty index that is not marked as read.
    read_ = false;
    logs_.clear();
    byDay_.clear();
    ids_.clear();
    keys_.clear();
    byStudent_.clear();
  }
  // Read first, change after: a log that cannot be read leaves the index as
  // it was.
  std::vector<std::pair<const DayLogFile*, std::vector<Visit>>> changed;
  std::set<Bytes> present;
  for (const DayLogFile& file : found) {
    present.insert(file.entry.name);
    const auto known = logs_.find(file.entry.name);
    if (known != logs_.end() && known->second.entry == file.entry) continue;
    changed.emplace_back(&file, ReadLogVisits(file.path, file.kind));
  }
  for (auto at = logs_.begin(); at != logs_.end();) {
    if (present.contains(at->first)) {
      ++at;
      continue;
    }
    // Forget needs the log's lists and its address, so it comes before the erasing.
    Forget(at->second);
    at = logs_.erase(at);
  }
  for (auto& [file, visits] : changed) {
    auto [at, added] = logs_.try_emplace(file->entry.name, Log{file->date, file->kind, file->entry, {}, {}});
    if (!added) {
      // The old lists must be taken off the counts before they are overwritten. Assigning in place
      // keeps the address that Learn enters in byDay_.
      Forget(at->second);
      at->second = Log{file->date, file->kind, file->entry, {}, {}};
    }
    Learn(at->second, visits);
  }
  read_ = true;
}

std::map<std::pair<Date, records::TVisitKind>, int> VisitIndex::VisitsOf(
    const StudentKey& student, std::optional<std::pair<Date, records::TVisitKind>> except) const {
  const auto id = ids_.find(student);
  if (id == ids_.end()) return {};
  // A copy, so that leaving out the excepted log does not change the index.
  auto visits = byStudent_[id->second];
  if (except) visits.erase(*except);
  return visits;
}

std::vector<StudentKey> VisitIndex::Students() const {
  std::vector<StudentKey> students;
  for (const auto& [key, id] : ids_) {
    // A student whose logs have all been forgotten still has an id, but no dates.
    if (!byStudent_[id].empty()) students.push_back(key);
  }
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
                     records::TVisitKind kind, const records::Lines& windowList, const SchoolTerms& terms) {
  int ofDay = 0;
  for (const Bytes& line : windowList) {
    if (line.empty()) continue;
    // A list that failed to save shows stored forms; read as a saved line is.
    if (KeyOfVisit(Visit(kind, records::UnquoteLine(line))) == student) ++ofDay;
  }
  const Period month = MonthOf(day), year = terms.SchoolYearOf(day);
  // Seven days with the day itself: for the 30th the week starts on the 24th.
  const Date weekStart = AddDays(day, -6);
  Notice notice;
  notice.firstEver = ofDay == 0;
  int week = ofDay;
  // Added rather than assigned, so the values that Notice starts with stay in the counts.
  notice.month += ofDay;
  notice.year += ofDay;
  // The stored log of this day and kind is left out because windowList stands for it; its visits
  // would otherwise count twice. The other kind's log of the same day still counts.
  for (const auto& [dateAndKind, visits] : index.VisitsOf(student, std::pair{day, kind})) {
    const Date& date = dateAndKind.first;
    // Visits after the day count for nothing, not even against firstEver, so a notice for a past
    // day is worked out as of that day.
    if (date > day) continue;
    notice.firstEver = false;
    if (Within(date, month)) notice.month += visits;
    if (Within(date, year)) notice.year += visits;
    if (date >= weekStart) week += visits;
  }
  // The visit being logged is the third or later within seven days.
  notice.frequent = week + 1 >= 3;
  return notice;
}

Bytes NoticeText(const Notice& notice) {
  if (notice.firstEver) return Sjis("初めての来室");
  return Sjis("今月 ") + std::to_string(notice.month) + Sjis("回目・今年度 ") + std::to_string(notice.year) +
         Sjis("回目");
}

}  // namespace reports
