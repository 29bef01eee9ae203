/*
 * Builds the one-page record of a day's visits and keeps the weather and notes written beside them
 * in a text file per day. In that file the first line is the weather and the rest the article;
 * empty notes mean no file at all. The journal itself is put together in memory: each visit of the
 * day becomes a row, is tallied under its grade, and is then sorted by arrival. The tallies are
 * ordered only after the last visit, because the class list may name grades that had none.
 */
#include "reports/stats/dayjournal.h"

#include <algorithm>
#include <map>
#include <optional>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"
#include "reports/policy/calendar.h"
#include "reports/stats/fieldvalues.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Sjis;
using records::vkInternal;
using records::vkSurgical;

Bytes TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// 頭痛; of an injury 打撲（右手・左手）, its body parts named.
Bytes ComplaintOf(const Visit& visit) {
  Bytes complaint(visit.Value(Field::Complaint));
  if (visit.Kind() != vkSurgical) return complaint;
  Bytes parts;
  // Empty parts are passed over before the separator is added, so a visit with only the first and
  // third filled in still reads 右手・左手, with no doubled dot.
  for (const Field part : {Field::BodyPart1, Field::BodyPart2, Field::BodyPart3}) {
    const std::string_view value = visit.Value(part);
    if (!value.empty()) parts += (parts.empty() ? "" : Sjis("・")) + Bytes(value);
  }
  if (parts.empty()) return complaint;
  return complaint + Sjis("（") + parts + Sjis("）");
}

// A leaving time that was never chosen is a lone ":".
Bytes LeavingOf(const Visit& visit) {
  const std::string_view leaving = visit.Value(Field::Leave);
  return leaving == ":" ? Bytes() : Bytes(leaving);
}

}  // namespace

Bytes DayNotesFileName(const records::Date& date) {
  return Bytes(records::FolderNameOf(records::WorkingName::DayNotes)) + std::to_string(date.year) + "-" +
         TwoDigits(date.month) + "-" + TwoDigits(date.day) + ".TXT";
}

bool IsDayNotesFileName(std::string_view name) {
  return records::IsNameOf(records::WorkingName::DayNotes, name);
}

Bytes DayNotesText(const DayNotes& notes) {
  // The weather line is written even when it is empty; without it the article's first line would
  // be read back as the weather.
  Bytes text = notes.weather + "\r\n";
  if (!notes.article.empty()) text += notes.article + "\r\n";
  return text;
}

DayNotes ParseDayNotes(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    // Each pass takes one line and then its line end: CR LF counts as one, a lone CR or LF as one
    // too. Blank lines are kept, while a line end closing the text adds no line, because the loop
    // stops there. 晴れ, CR LF, A, CR LF gives two lines.
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  DayNotes notes;
  if (lines.empty()) return notes;
  notes.weather = Bytes(lines.front());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // Joined by index and not by whether the article is still empty, so that a blank line at its
    // start survives: the lines 晴れ, an empty one and A give an article of CR LF and A.
    notes.article += (i > 1 ? "\r\n" : "") + Bytes(lines[i]);
  }
  return notes;
}

DayNotes ReadDayNotes(std::string_view folder, const records::Date& date) {
  const std::optional<Bytes> text =
      records::ReadFileUnlessMissing(records::JoinPath(folder, DayNotesFileName(date)));
  return text ? ParseDayNotes(*text) : DayNotes{};
}

void WriteDayNotes(std::string_view folder, const records::Date& date, const DayNotes& notes) {
  const Bytes path = records::JoinPath(folder, DayNotesFileName(date));
  // Clearing both fields takes the day's file away; when there was none, nothing is touched. A
  // removal that fails is thrown, so the caller does not take old notes for deleted.
  if (notes.Empty()) {
    if (records::EntryExists(folder, DayNotesFileName(date)) && !records::RemoveFile(path))
      throw records::FileCreateError(path);
    return;
  }
  // Asked before the replacement, since afterwards the entry exists either way and the new file
  // would never be given to KeepToOwner.
  const bool made = !records::EntryExists(folder, DayNotesFileName(date));
  records::ReplaceFile(path, DayNotesText(notes));
  if (made) records::KeepToOwner(path);
}

DayJournal MakeDayJournal(const records::Date& date, const std::vector<DayLogVisits>& logs,
                          const DayNotes& notes, const records::Lines& classList,
                          const ReportOptions& options) {
  DayJournal journal;
  journal.date = date;
  journal.westernDate = KanjiDateText(date);
  journal.eraDate = EraText(date.year, date.month, date.day);
  journal.heading = HeadingOf("保健日誌", options);
  journal.notes = notes;

  struct Arrived {
    std::optional<int> minutes;
    // The row's place in the logs as they were passed in, which settles equal arrivals.
    std::size_t order;
    JournalVisit visit;
  };
  std::vector<Arrived> arrived;
  std::map<Bytes, std::array<std::int64_t, 2>> byGrade;
  for (const DayLogVisits& log : logs) {
    if (!(log.date == date)) continue;
    // The index into the pair of counts, in the order of JournalCount::visits: 0 for internal
    // medicine, 1 for any other kind.
    const std::size_t kind = log.kind == vkInternal ? 0 : 1;
    for (const Visit& visit : log.visits) {
      // The values are matched to the members of JournalVisit by position, so a member added or
      // moved there must be added or moved here as well.
      JournalVisit row{log.kind,
                       Bytes(visit.Value(Field::Arrival)),
                       LeavingOf(visit),
                       Bytes(visit.Value(Field::Class)),
                       Bytes(visit.Value(Field::Number)),
                       options.hideNames ? Bytes() : Bytes(visit.Value(Field::Name)),
                       ComplaintOf(visit),
                       Bytes(visit.Value(Field::Treatment)),
                       Bytes(visit.Value(Field::Temperature))};
      row.readable = visit.Readable();
      if (!row.readable) {
        // A line of other columns says so rather than show the rest of its
        // values under the wrong headings.
        row = JournalVisit{log.kind, row.arrival, row.leaving, row.studentClass, row.number};
        row.readable = false;
        row.complaint = Sjis("（読み取れない行）");
      }
      row.earlyLeave = IsEarlyLeave(row.treatment);
      row.medical = IsMedicalTreatment(row.treatment);
      journal.earlyLeaves += row.earlyLeave;
      journal.medical += row.medical;
      ++byGrade[row.studentClass.empty() ? Sjis("（未記入）") : Bytes(ClassGrade(row.studentClass))][kind];
      // Braces evaluate from left to right, so the minutes are taken from the row before its
      // contents are moved away.
      arrived.push_back({ArrivalMinutes(row.arrival), arrived.size(), std::move(row)});
    }
  }
  // Readable times come first, compared as numbers because as text 16:00 would precede 8:09.
  // Unreadable ones follow by their text, and the log order decides what is left.
  std::stable_sort(arrived.begin(), arrived.end(), [](const Arrived& a, const Arrived& b) {
    if (a.minutes.has_value() != b.minutes.has_value()) return a.minutes.has_value();
    if (a.minutes && *a.minutes != *b.minutes) return *a.minutes < *b.minutes;
    if (!a.minutes && a.visit.arrival != b.visit.arrival) return a.visit.arrival < b.visit.arrival;
    return a.order < b.order;
  });
  for (Arrived& each : arrived) journal.visits.push_back(std::move(each.visit));

  // The grades of the class list in its order, the others after them.
  std::vector<Bytes> order;
  for (const Bytes& line : classList) {
    // The class list line is split by the same parser as a visit; a line that does not have
    // exactly one column gives no grade.
    const Visit entry(vkSurgical, line);
    if (entry.ColumnCount() != 1) continue;
    const Bytes grade(ClassGrade(entry.Column(0)));
    // Several classes share a grade, so it is taken at its first class only, and a grade without
    // visits gets no row.
    if (byGrade.contains(grade) && std::find(order.begin(), order.end(), grade) == order.end())
      order.push_back(grade);
  }
  // What the class list does not name, such as the row for visits without a class, follows in the
  // byte order of the map's keys.
  for (const auto& [grade, counts] : byGrade) {
    if (std::find(order.begin(), order.end(), grade) == order.end()) order.push_back(grade);
  }
  JournalCount total{Sjis("合計"), {}};
  for (const Bytes& grade : order) {
    const auto& counts = byGrade.at(grade);
    journal.grades.push_back({grade, counts});
    total.visits[0] += counts[0];
    total.visits[1] += counts[1];
  }
  // Added last and unconditionally, so a day without visits still has a total row of zeros.
  journal.grades.push_back(total);
  return journal;
}

DayJournal ReadDayJournal(std::string_view folder, const records::Date& date,
                          const records::RegionalSettings& settings, const records::Lines& classList,
                          const ReportOptions& options) {
  return MakeDayJournal(date, ReadDay(folder, date, settings), ReadDayNotes(folder, date), classList,
                        options);
}

}  // namespace reports
