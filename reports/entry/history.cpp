#include "reports/entry/history.h"

#include <algorithm>
#include <functional>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "reports/stats/hidenames.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Field;
using records::Sjis;

// A byte string that every line of the student holds, to pass over the
// others without splitting them: the longest of the key's values.
// A character with a second code may stand in a line in either, so the
// needle is the longest stretch of the key's values without one.
std::string_view NeedleOf(const StudentKey& key) {
  std::string_view needle;
  for (const std::string_view value :
       {std::string_view(key.name), std::string_view(key.studentClass), std::string_view(key.number)}) {
    std::size_t start = 0;
    for (std::size_t at = 0; at <= value.size();) {
      const bool end = at == value.size();
      const auto lead = end ? 0 : static_cast<unsigned char>(value[at]);
      const bool pair = !end && records::CharacterLength(value, at) == 2;
      if (end || (pair && HasSecondCode(lead, static_cast<unsigned char>(value[at + 1])))) {
        if (at - start > needle.size()) needle = value.substr(start, at - start);
        if (end) break;
        start = at + 2;
      }
      at += pair ? 2 : 1;
    }
  }
  return needle;
}

// Within a day the later arrival first; at equal times internal medicine
// first, then the order of the log.
void SortNewestFirst(std::vector<HistoryVisit>& found) {
  std::stable_sort(found.begin(), found.end(), [](const HistoryVisit& a, const HistoryVisit& b) {
    if (a.date != b.date) return a.date > b.date;
    if (a.visit.Value(Field::Arrival) != b.visit.Value(Field::Arrival)) {
      return a.visit.Value(Field::Arrival) > b.visit.Value(Field::Arrival);
    }
    return a.kind < b.kind;
  });
}

bool IsValueEdge(char byte) { return byte == ',' || byte == '\r' || byte == '\n'; }

// The start of the first line from `from` on (a line's start or end) that
// reading changes otherwise than by dropping the double quotes beside its
// commas and at its ends, so that its values need not stand in the file as
// they are read; npos for none. Such a line holds a double quote inside a
// value, or double quotes and a comma without one on either side (a
// spreadsheet's quoted field may hold a comma, which reading makes
// full-width). The program writes neither.
std::size_t NextChangedLine(std::string_view text, std::size_t from) {
  const char* const bytes = text.data();
  const std::size_t size = text.size();
  std::size_t start = from;
  bool quoted = false;
  bool bareComma = false;
  for (std::size_t at = from; at < size; ++at) {
    const char byte = bytes[at];
    if (byte == '"') {
      quoted = true;
      if (at > start && at + 1 < size && !IsValueEdge(bytes[at - 1]) && !IsValueEdge(bytes[at + 1]))
        return start;
    } else if (byte == ',') {
      if (at == start || at + 1 == size || bytes[at - 1] != '"' || bytes[at + 1] != '"') bareComma = true;
    } else if (byte == '\r' || byte == '\n') {
      if (quoted && bareComma) return start;
      quoted = bareComma = false;
      start = at + 1;
    }
  }
  return quoted && bareComma ? start : std::string_view::npos;
}

void Add(KindCounts& counts, records::TVisitKind kind, int visits = 1) {
  (kind == records::vkInternal ? counts.internal : counts.surgical) += visits;
}

}  // namespace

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
    // are, but for the double quotes that reading drops, and no line holds a
    // line end, so only the lines around a find of the needle, and those that
    // reading changes more (NextChangedLine), need reading; the rest of the
    // file is passed over whole. A line damaged by a zero byte is unquoted too, so
    // that its student is known; it reads as no visit (Visit::Readable). A
    // file in UTF-8, UTF-16 or UTF-32 holds no line of a student in code page
    // 932.
    const Bytes bytes = records::ReadWholeFile(log.path);
    if (records::IsNotCp932Text(bytes)) continue;
    const std::string_view text = bytes;
    if (needle.empty()) {
      records::ForEachLine(text, take);
      continue;
    }
    std::size_t changed = NextChangedLine(text, 0);
    for (std::size_t from = 0;;) {
      const auto hit = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), searcher);
      if (changed < from) changed = NextChangedLine(text, from);
      const std::size_t offset = std::min(static_cast<std::size_t>(hit - text.begin()), changed);
      if (offset >= text.size()) break;
      const std::size_t before = text.find_last_of("\r\n", offset);
      const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
      const std::size_t end = std::min(text.find_first_of("\r\n", offset), text.size());
      records::ForEachLine(text.substr(start, end - start), take);
      from = end;
    }
  }
  SortNewestFirst(found);
  return found;
}

std::vector<HistoryVisit> ReadHistory(const std::vector<DayLogFile>& logs, const StudentKey& student,
                                      const std::vector<YearStudent>& otherYears, const SchoolTerms& terms) {
  std::vector<HistoryVisit> found = ReadHistory(logs, student);
  for (const YearStudent& other : otherYears) {
    const Period year = terms.SchoolYear(other.schoolYear);
    std::vector<DayLogFile> ofYear;
    for (const DayLogFile& log : logs) {
      if (Within(log.date, year)) ofYear.push_back(log);
    }
    for (HistoryVisit& visit : ReadHistory(ofYear, other.key)) found.push_back(std::move(visit));
  }
  SortNewestFirst(found);
  return found;
}

bool HistoryOfManyClasses(const std::vector<HistoryVisit>& visits) {
  for (const HistoryVisit& visit : visits) {
    if (visit.visit.Value(Field::Class) != visits.front().visit.Value(Field::Class) ||
        visit.visit.Value(Field::Number) != visits.front().visit.Value(Field::Number))
      return true;
  }
  return false;
}

records::Lines HistoryHeader(bool withClass) {
  records::Lines header;
  for (const char* title : {"日付", "区分", "来室", "退室", "主訴", "原因・部位", "処置", "体温"}) {
    header.push_back(Sjis(title));
  }
  if (withClass) header.insert(header.begin() + 1, Sjis("クラス"));
  return header;
}

records::Lines HistoryCells(const HistoryVisit& row, const records::RegionalSettings& settings,
                            bool hideNames, bool withClass) {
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
  if (withClass) {
    cells.insert(cells.begin() + 1, column(Field::Class) + " " + column(Field::Number));
  }
  if (!visit.Readable()) {
    cells.insert(cells.end(), {hideNames ? LineLeftOut() : visit.Line(), Bytes(), Bytes(), Bytes()});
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

std::vector<std::pair<Bytes, KindCounts>> HistoryCountRows(const std::vector<HistoryVisit>& visits,
                                                           const Date& day, const SchoolTerms& terms) {
  const PeriodCounts counts = CountHistory(visits, day, terms);
  return {
      {Sjis("今月（" + std::to_string(day.year) + "年" + std::to_string(day.month) + "月）"), counts.month},
      {Sjis(std::string("今学期（") + terms.TermName(terms.TermIndexOf(day)) + "）"), counts.term},
      {Sjis("今年度（" + std::to_string(terms.SchoolYearNumber(day)) + "年度）"), counts.year}};
}

Bytes HistoryStudentText(const StudentKey& student, std::string_view name, bool hideNames) {
  if (hideNames) return StudentLabel(student.studentClass, student.number);
  return student.studentClass + Sjis("　") + student.number + Sjis("番　") + Bytes(name);
}

Report HistoryReport(const StudentKey& student, std::string_view name,
                     const std::vector<HistoryVisit>& visits, const Date& day,
                     const records::RegionalSettings& settings, const ReportOptions& options) {
  Report report;
  report.heading = HeadingOf("来室履歴", options);
  report.heading.subject = HistoryStudentText(student, name, options.hideNames);
  report.heading.notes = {records::ShortDateText(day, settings) + Sjis(" 現在")};
  Table counts{TableId::HistoryCounts,
               Sjis("来室回数"),
               {Sjis("期間"), Sjis("内科"), Sjis("外科"), Sjis("計")},
               {},
               1};
  for (const auto& [title, count] : HistoryCountRows(visits, day, options.terms)) {
    counts.rows.push_back({title, std::to_string(count.internal), std::to_string(count.surgical),
                           std::to_string(count.Total())});
  }
  const bool manyClasses = HistoryOfManyClasses(visits);
  Table rows{TableId::HistoryVisits,
             Sjis("来室の記録"),
             HistoryHeader(manyClasses),
             {},
             HistoryHeader(manyClasses).size()};
  for (const HistoryVisit& visit : visits)
    rows.rows.push_back(HistoryCells(visit, settings, options.hideNames, manyClasses));
  report.tables = {std::move(counts), std::move(rows)};
  if (options.hideNames) {
    records::Lines names = options.rosterNames;
    names.insert(names.end(), {student.name, Bytes(name)});
    const HiddenNames hidden(names);
    report.heading.subject = hidden.Without(report.heading.subject);
    for (Table& table : report.tables) {
      for (records::Lines& row : table.rows) {
        for (std::size_t column = 0; column < row.size() && column < table.firstCountColumn; ++column)
          row[column] = hidden.Without(row[column]);
      }
    }
  }
  return report;
}

}  // namespace reports
