#pragma once
// The health room's journal of a day (保健日誌): one page that the teacher
// hands to the principal and keeps, with the day's date in the Western and
// the Japanese calendar, its counts by kind and grade, every visit of both
// kinds in the order of arrival, the day's weather and notes, and boxes for
// the approvals. A value for the renderers; no Qt, every text CP932.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/logs/visits.h"
#include "reports/stats/report.h"

namespace reports {

// What the teacher writes of the day beside the visits: the weather and
// the day's events, health checks and notes (記事), kept in a file of its
// own per day (DayNotesFileName).
struct DayNotes {
  records::Bytes weather;  // one line
  records::Bytes article;  // lines joined by CR LF
  bool Empty() const { return weather.empty() && article.empty(); }
  friend bool operator==(const DayNotes&, const DayNotes&) = default;
};

// 日誌2026-12-18.TXT: the file of the day's notes in the working folder. It
// ends neither in H.CSV nor in G.CSV, so that no reader of the logs takes it
// for one.
records::Bytes DayNotesFileName(const records::Date& date);
// Whether a name of the folder is that of a day's notes, in any case.
bool IsDayNotesFileName(std::string_view name);

// The file's text: the weather on its first line, the article on the lines
// after it, CR LF line ends; and back. A file of other line ends reads the
// same.
records::Bytes DayNotesText(const DayNotes& notes);
DayNotes ParseDayNotes(std::string_view text);

// The notes of the day in folder; none when there is no file. Throws
// records::FileOpenError when it is there but cannot be read.
DayNotes ReadDayNotes(std::string_view folder, const records::Date& date);
// Writes the notes in one step (records::ReplaceFile), readable by the
// owner alone; removes the file when the notes are empty. Throws
// records::PlatformError.
void WriteDayNotes(std::string_view folder, const records::Date& date, const DayNotes& notes);

// One visit of the journal.
struct JournalVisit {
  records::TVisitKind kind;
  records::Bytes arrival;  // 8:09, as logged
  records::Bytes leaving;  // empty when not logged
  records::Bytes studentClass;
  records::Bytes number;
  records::Bytes name;       // empty when names are hidden
  records::Bytes complaint;  // 頭痛; 打撲（右手・左手） of an injury with its body parts
  records::Bytes treatment;
  records::Bytes temperature;
  bool earlyLeave = false;  // IsEarlyLeave
  bool medical = false;     // IsMedicalTreatment
  bool readable = true;     // a line of its kind's columns
  friend bool operator==(const JournalVisit&, const JournalVisit&) = default;
};

struct JournalCount {
  records::Bytes key;                    // a grade, or 合計
  std::array<std::int64_t, 2> visits{};  // 内科, 外科
  friend bool operator==(const JournalCount&, const JournalCount&) = default;
};

struct DayJournal {
  records::Date date;
  records::Bytes westernDate;  // 2026年12月18日（金）
  records::Bytes eraDate;      // 令和8年12月18日
  ReportHeading heading;       // 保健日誌, the school and the teacher
  // The visits by grade in the order of the class list, then 合計.
  std::vector<JournalCount> grades;
  std::int64_t earlyLeaves = 0;
  std::int64_t medical = 0;
  // Both kinds by the time of arrival (8:09 before 16:00); a time that
  // does not read as one after those that do; the log's order among equals,
  // internal medicine first.
  std::vector<JournalVisit> visits;
  DayNotes notes;
};

// The journal of the day from its logs (those of ReadDay) and notes.
// classList gives the order of the grades (the lines of Class.TXT).
DayJournal MakeDayJournal(const records::Date& date, const std::vector<DayLogVisits>& logs,
                          const DayNotes& notes, const records::Lines& classList,
                          const ReportOptions& options);

// The journal of the day in folder. Throws as ReadDay and ReadDayNotes do.
DayJournal ReadDayJournal(std::string_view folder, const records::Date& date,
                          const records::RegionalSettings& settings, const records::Lines& classList,
                          const ReportOptions& options);

}  // namespace reports
