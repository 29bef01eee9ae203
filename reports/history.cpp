#include "reports/history.h"

#include <algorithm>
#include <functional>
#include <set>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/visit.h"
#include "records/visitlist.h"
#include "reports/csv.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Field;
using records::Sjis;

// The stem of a name that ends in a day-log ending, and its kind.
std::optional<std::pair<std::string_view, records::TVisitKind>> SplitLogName(std::string_view name) {
  for (const records::TVisitKind kind : {records::vkInternal, records::vkSurgical}) {
    const Bytes ending = records::DayLogEnding(kind);
    // The entry windows open the log by its name through the file system,
    // which on Windows also takes "h.csv" for "H.CSV".
    if (name.size() > ending.size() && records::FileNameEndsWith(name, ending)) {
      return std::pair{name.substr(0, name.size() - ending.size()), kind};
    }
  }
  return std::nullopt;
}

// The date whose stem is exactly this one, if any. The stem's first two "-"
// go back to the "/" they stood for, unless the short date held none (a
// form with another separator, "-" among them); DateStem then has to give
// the stem again.
std::optional<Date> DateOfStem(std::string_view stem, const records::RegionalSettings& settings,
                               const records::Moment& now) {
  Bytes slashed(stem);
  for (std::size_t replaced = 0, at = 0; replaced < 2; ++replaced) {
    const std::size_t dash = slashed.find('-', at);
    if (dash == Bytes::npos) break;
    slashed[dash] = '/';
    at = dash + 1;
  }
  for (const std::string_view text : {std::string_view(slashed), stem}) {
    try {
      const Date date = records::ParseShortDate(text, settings, now);
      if (records::DateStem(date, settings) == stem) return date;
    } catch (const records::PlatformError&) {
    }
    if (slashed == stem) break;
  }
  return std::nullopt;
}

// The visits of one log, each non-empty line as it loads.
std::vector<Visit> ReadLogVisits(std::string_view path, records::TVisitKind kind) {
  records::VisitList list;
  records::LoadDayLog(list, path);
  std::vector<Visit> visits;
  visits.reserve(list.Count());
  for (const Bytes& line : list.All()) {
    if (!line.empty()) visits.emplace_back(kind, line);
  }
  return visits;
}

// A byte string that every line of the student holds, to pass over the
// others without splitting them: the longest of the key's values.
std::string_view NeedleOf(const StudentKey& key) {
  std::string_view needle = key.name;
  for (const std::string_view value : {std::string_view(key.studentClass), std::string_view(key.number)}) {
    if (value.size() > needle.size()) needle = value;
  }
  return needle;
}

// A text for comparing names: UTF-8 without blanks of either width and
// without what stands for bytes that are no text (a character cut in half).
std::string ComparableText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::string_view rest = utf8.substr(i);
    if (rest.starts_with(' ')) {
      i += 1;
    } else if (rest.starts_with("\xE3\x80\x80") || rest.starts_with("\xEF\xBF\xBD")) {  // U+3000, U+FFFD
      i += 3;
    } else {
      out += utf8[i++];
    }
  }
  return out;
}

// The second field of a roster line, up to its second comma or its end.
std::string_view SecondField(std::string_view line) {
  const std::size_t first = line.find(',');
  if (first == std::string_view::npos) return {};
  const std::string_view rest = line.substr(first + 1);
  return rest.substr(0, rest.find(','));
}

void Add(KindCounts& counts, records::TVisitKind kind, int visits = 1) {
  (kind == records::vkInternal ? counts.internal : counts.surgical) += visits;
}

}  // namespace

std::vector<DayLogFile> FindDayLogs(std::string_view folder, const records::RegionalSettings& settings,
                                    const records::Moment& now, records::EntryDetail detail) {
  std::vector<DayLogFile> logs;
  for (records::FolderEntry& entry : records::ListFolderEntries(folder, detail)) {
    const auto split = SplitLogName(entry.name);
    if (!split) continue;
    const auto date = DateOfStem(split->first, settings, now);
    if (!date) continue;
    Bytes path = records::JoinPath(folder, entry.name);
    logs.push_back({*date, split->second, std::move(path), std::move(entry)});
  }
  std::sort(logs.begin(), logs.end(), [](const DayLogFile& a, const DayLogFile& b) {
    return std::tie(a.date, a.kind) < std::tie(b.date, b.kind);
  });
  return logs;
}

std::optional<StudentKey> KeyOfVisit(const Visit& visit) {
  if (visit.ColumnCount() <= records::ColumnOf(visit.Kind(), Field::Name)) return std::nullopt;
  return StudentKey{Bytes(visit.Value(Field::Class)), Bytes(visit.Value(Field::Number)),
                    Bytes(visit.Value(Field::Name))};
}

StudentKey KeyOfStudent(std::string_view studentClass, std::string_view student) {
  // The line the entry window would write, read back as any saved line is.
  records::TSurgicalEntryState state;
  state.StudentClass = studentClass;
  state.Student = student;
  return *KeyOfVisit(Visit(records::vkSurgical, records::ComposeSurgicalLine(state)));
}

std::vector<HistoryVisit> ReadHistory(const std::vector<DayLogFile>& logs, const StudentKey& student) {
  const std::string_view needle = NeedleOf(student);
  const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
  std::vector<HistoryVisit> found;
  for (const DayLogFile& log : logs) {
    auto take = [&](std::string_view stored) {
      Bytes line = records::UnquoteLine(stored);
      if (line.empty()) return;
      Visit visit(log.kind, std::move(line));
      if (KeyOfVisit(visit) == student) found.push_back({log.date, log.kind, std::move(visit)});
    };
    // The lines of the log as LoadDayLog reads them, in the file's order: the
    // history sorts by itself. A stored line holds the key's values as they
    // are, and no line holds a line end, so only the lines around a find of
    // the needle need reading; the rest of the file is passed over whole.
    const Bytes bytes = records::ReadWholeFile(log.path);
    const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
    if (needle.empty()) {
      records::ForEachLine(text, take);
      continue;
    }
    for (auto from = text.begin();;) {
      const auto hit = std::search(from, text.end(), searcher);
      if (hit == text.end()) break;
      const auto offset = static_cast<std::size_t>(hit - text.begin());
      const std::size_t before = text.find_last_of("\r\n", offset);
      const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
      const std::size_t end = std::min(text.find_first_of("\r\n", offset), text.size());
      records::ForEachLine(text.substr(start, end - start), take);
      from = text.begin() + static_cast<std::ptrdiff_t>(end);
    }
  }
  // Within a day the later arrival first; at equal times internal medicine
  // first, then the order of the log.
  std::stable_sort(found.begin(), found.end(), [](const HistoryVisit& a, const HistoryVisit& b) {
    if (a.date != b.date) return a.date > b.date;
    if (a.visit.Value(Field::Arrival) != b.visit.Value(Field::Arrival)) {
      return a.visit.Value(Field::Arrival) > b.visit.Value(Field::Arrival);
    }
    return a.kind < b.kind;
  });
  return found;
}

records::Lines HistoryHeader() {
  records::Lines header;
  for (const char* title : {"日付", "区分", "来室", "退室", "主訴", "原因・部位", "処置", "体温"}) {
    header.push_back(Sjis(title));
  }
  return header;
}

records::Lines HistoryCells(const HistoryVisit& row, const records::RegionalSettings& settings) {
  const Visit& visit = row.visit;
  auto column = [&](Field field) { return Bytes(visit.Value(field)); };
  auto joined = [&](std::initializer_list<Field> fields) {
    Bytes text;
    for (const Field field : fields) {
      const Bytes value = column(field);
      if (value.empty()) continue;
      if (!text.empty()) text += Sjis("・");
      text += value;
    }
    return text;
  };
  const bool internal = row.kind == records::vkInternal;
  records::Lines cells{records::ShortDateText(row.date, settings) + "(" + WeekdayText(row.date) + ")",
                       Sjis(internal ? "内科" : "外科"), column(Field::Arrival), column(Field::Leave)};
  // Leaving time unchosen: the line holds a lone ":".
  if (cells[3] == ":") cells[3].clear();
  if (!visit.Readable()) {
    cells.insert(cells.end(), {visit.Line(), Bytes(), Bytes(), Bytes()});
  } else if (internal) {
    cells.insert(cells.end(),
                 {column(Field::Complaint), joined({Field::Cause1, Field::Cause2, Field::Cause3}),
                  column(Field::Treatment), column(Field::Temperature)});
  } else {
    cells.insert(cells.end(),
                 {column(Field::Complaint), joined({Field::BodyPart1, Field::BodyPart2, Field::BodyPart3}),
                  column(Field::Treatment), column(Field::Temperature)});
  }
  return cells;
}

Bytes HistoryCsv(const StudentKey& student, const std::vector<HistoryVisit>& visits,
                 const records::RegionalSettings& settings) {
  Bytes csv;
  records::Lines header{Sjis("クラス"), Sjis("番号"), Sjis("氏名")};
  for (Bytes& title : HistoryHeader()) header.push_back(std::move(title));
  AppendCsvLine(csv, header);
  for (const HistoryVisit& visit : visits) {
    records::Lines fields{student.studentClass, student.number, student.name};
    for (Bytes& cell : HistoryCells(visit, settings)) fields.push_back(std::move(cell));
    AppendCsvLine(csv, fields);
  }
  return csv;
}

PeriodCounts CountHistory(const std::vector<HistoryVisit>& visits, const Date& day,
                          const SchoolTerms& terms) {
  const Period month = MonthOf(day), term = terms.TermOf(day), year = terms.SchoolYearOf(day);
  PeriodCounts counts;
  for (const HistoryVisit& visit : visits) {
    if (Within(visit.date, month)) Add(counts.month, visit.kind);
    if (Within(visit.date, term)) Add(counts.term, visit.kind);
    if (Within(visit.date, year)) Add(counts.year, visit.kind);
  }
  return counts;
}

bool NameMatches(std::string_view name, std::string_view typedUtf8) {
  const std::string wanted = ComparableText(typedUtf8);
  if (wanted.empty()) return false;
  return ComparableText(records::DecodeCp932(name)).find(wanted) != std::string::npos;
}

std::vector<FoundStudent> FindStudents(std::string_view typedUtf8, const std::vector<Roster>& rosters,
                                       const std::vector<StudentKey>& seenInLogs) {
  std::vector<FoundStudent> found;
  std::set<StudentKey> fromRosters;
  for (const Roster& roster : rosters) {
    for (const Bytes& line : roster.lines) {
      const StudentKey key = KeyOfStudent(roster.studentClass, records::NormaliseStudent(line));
      fromRosters.insert(key);
      const std::string_view name = SecondField(line);
      if (NameMatches(name, typedUtf8)) found.push_back({roster.studentClass, line, key, Bytes(name)});
    }
  }
  for (const StudentKey& key : seenInLogs) {
    if (!fromRosters.contains(key) && NameMatches(key.name, typedUtf8)) {
      found.push_back({key.studentClass, std::nullopt, key, key.name});
    }
  }
  return found;
}

records::Lines RosterClasses(std::string_view folder, const records::Lines& classList) {
  const Bytes classFolder = records::JoinPath(folder, "class");
  std::set<Bytes> files;
  try {
    for (const records::FolderEntry& entry :
         records::ListFolderEntries(classFolder, records::EntryDetail::Names)) {
      if (entry.isFile && entry.name.size() > 4 && entry.name.ends_with(".CSV")) {
        files.insert(entry.name.substr(0, entry.name.size() - 4));
      }
    }
  } catch (const records::PlatformError&) {
    return {};  // no folder "class": no rosters
  }
  records::Lines classes;
  std::set<Bytes> taken;
  for (const Bytes& name : classList) {
    if (files.contains(name) && taken.insert(name).second) classes.push_back(name);
  }
  for (const Bytes& name : files) {
    if (!taken.contains(name)) classes.push_back(name);
  }
  return classes;
}

void VisitIndex::Forget(const Log& log) {
  for (const auto& [id, visits] : log.visitors) {
    auto& dates = byStudent_[id];
    const auto at = dates.find({log.date, log.kind});
    if (at != dates.end() && (at->second -= visits) <= 0) dates.erase(at);
  }
}

void VisitIndex::Learn(Log& log, const std::vector<Visit>& visits) {
  std::map<std::size_t, int> counted;
  for (const Visit& visit : visits) {
    const auto key = KeyOfVisit(visit);
    if (!key) continue;
    const auto [at, added] = ids_.try_emplace(*key, byStudent_.size());
    if (added) byStudent_.emplace_back();
    ++counted[at->second];
  }
  log.visitors.assign(counted.begin(), counted.end());
  for (const auto& [id, count] : log.visitors) byStudent_[id][{log.date, log.kind}] += count;
}

void VisitIndex::Refresh(std::string_view folder, const records::RegionalSettings& settings,
                         const records::Moment& now) {
  const std::vector<DayLogFile> found = FindDayLogs(folder, settings, now, records::EntryDetail::Stamps);
  if (folder != folder_) {
    folder_ = folder;
    logs_.clear();
    ids_.clear();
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
    Forget(at->second);
    at = logs_.erase(at);
  }
  for (auto& [file, visits] : changed) {
    auto [at, added] = logs_.try_emplace(file->entry.name, Log{file->date, file->kind, file->entry, {}});
    if (!added) {
      Forget(at->second);
      at->second = Log{file->date, file->kind, file->entry, {}};
    }
    Learn(at->second, visits);
  }
}

std::map<std::pair<Date, records::TVisitKind>, int> VisitIndex::VisitsOf(
    const StudentKey& student, std::optional<std::pair<Date, records::TVisitKind>> except) const {
  const auto id = ids_.find(student);
  if (id == ids_.end()) return {};
  auto visits = byStudent_[id->second];
  if (except) visits.erase(*except);
  return visits;
}

std::vector<StudentKey> VisitIndex::Students() const {
  std::vector<StudentKey> students;
  for (const auto& [key, id] : ids_) {
    if (!byStudent_[id].empty()) students.push_back(key);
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
  const Date weekStart = AddDays(day, -6);
  Notice notice;
  notice.firstEver = ofDay == 0;
  int week = ofDay;
  notice.month += ofDay;
  notice.year += ofDay;
  for (const auto& [dateAndKind, visits] : index.VisitsOf(student, std::pair{day, kind})) {
    const Date& date = dateAndKind.first;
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
