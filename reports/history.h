#pragma once
// One student's visits across every day log of the working folder: the logs
// found in the folder, the student's visits newest first, the counts of this
// month, school term and school year, the search for a student across the
// rosters, and the index behind the notice of the entry windows. No Qt; every
// text is a CP932 byte string unless it says otherwise.

#include <compare>
#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "records/bytes.h"
#include "records/files.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/calendar.h"
#include "reports/visits.h"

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

// Who a visit is: class, number and name (columns 3, 4 and 5), each without
// its blanks at either end.
struct StudentKey {
  records::Bytes studentClass;
  records::Bytes number;
  records::Bytes name;
  friend auto operator<=>(const StudentKey&, const StudentKey&) = default;
};

// The key of a visit line; none when it has too few columns to name one.
std::optional<StudentKey> KeyOfVisit(const Visit& visit);

// The key that an entry window writes for this class box text and student
// value (NormaliseStudent of a roster line).
StudentKey KeyOfStudent(std::string_view studentClass, std::string_view student);

// One visit of a student's history.
struct HistoryVisit {
  records::Date date;
  records::TVisitKind kind;
  Visit visit;
};

// Every visit of the student in the logs, newest first: by date, then by
// arrival time, the later first. A line with too few columns for its kind is
// kept when its key columns match.
std::vector<HistoryVisit> ReadHistory(const std::vector<DayLogFile>& logs, const StudentKey& student);

// The cells a history row shows: date with weekday, kind, arrival, leaving,
// complaint, causes or body parts (joined by "・"), treatment, temperature.
// A line that does not read in its kind's layout shows its whole text as
// the complaint.
records::Lines HistoryCells(const HistoryVisit& visit, const records::RegionalSettings& settings);
records::Lines HistoryHeader();

// The history as CSV: the header クラス,番号,氏名 and those of HistoryHeader,
// then one line per visit; CR LF line ends, a field in double quotes only
// when it holds a comma, a double quote or a line end (a double quote inside
// doubled). The bytes of these four never occur inside a character.
records::Bytes HistoryCsv(const StudentKey& student, const std::vector<HistoryVisit>& visits,
                          const records::RegionalSettings& settings);

struct KindCounts {
  int internal = 0;
  int surgical = 0;
  int Total() const { return internal + surgical; }
  friend bool operator==(const KindCounts&, const KindCounts&) = default;
};

struct PeriodCounts {
  KindCounts month;
  KindCounts term;  // the school term
  KindCounts year;  // the school year
  friend bool operator==(const PeriodCounts&, const PeriodCounts&) = default;
};

// The visits of the month, term and school year that hold the day.
PeriodCounts CountHistory(const std::vector<HistoryVisit>& visits, const records::Date& day,
                          const SchoolTerms& terms = {});

// A student found by the search: the class, the roster line and its student
// value, or a student seen only in the day logs (no roster line).
struct FoundStudent {
  records::Bytes studentClass;
  std::optional<records::Bytes> rosterLine;
  StudentKey key;
  records::Bytes name;  // the roster's whole second field, or the key's name
  friend bool operator==(const FoundStudent&, const FoundStudent&) = default;
};

struct Roster {
  records::Bytes studentClass;
  records::Lines lines;
};

// Whether a name holds the typed text (UTF-8). Texts are compared, not
// bytes: either code of 髙 or 﨑 is found as typed, a character cut in half
// at the end of a name is left out, and blanks of either width are ignored.
bool NameMatches(std::string_view name, std::string_view typedUtf8);

// The students whose name holds the typed text: those of the rosters in the
// rosters' order (matched on the roster line's whole second field), then
// the students of the day logs that no roster line gives, by key.
std::vector<FoundStudent> FindStudents(std::string_view typedUtf8, const std::vector<Roster>& rosters,
                                       const std::vector<StudentKey>& seenInLogs);

// The class names of the folder "class": those of the class list in its
// order, then every other roster file there by its bytes.
records::Lines RosterClasses(std::string_view folder, const records::Lines& classList);

// The visits of every student per day log, kept up to date with the folder.
// Refresh reads only the logs that are new or changed since the last call
// (a save replaces the file, so it always counts as changed) and forgets
// those that are gone; another folder starts it afresh. Kept for the whole
// run, it reads a folder of many years once, and after that only what was
// saved meanwhile, from this program or from another computer sharing the
// folder.
class VisitIndex {
 public:
  // Throws records::FileOpenError for a folder or a log that cannot be read;
  // the index then keeps what it knew.
  void Refresh(std::string_view folder, const records::RegionalSettings& settings,
               const records::Moment& now);

  // The student's visits by date and kind, leaving out the log of one date
  // and kind when asked (an entry window's list stands in for it).
  std::map<std::pair<records::Date, records::TVisitKind>, int> VisitsOf(
      const StudentKey& student,
      std::optional<std::pair<records::Date, records::TVisitKind>> except = std::nullopt) const;

  // Every student that some log names.
  std::vector<StudentKey> Students() const;

  std::size_t LogCount() const { return logs_.size(); }

 private:
  struct Log {
    records::Date date;
    records::TVisitKind kind;
    records::FolderEntry entry;
    std::vector<std::pair<std::size_t, int>> visitors;  // student id, visits
  };
  void Forget(const Log& log);
  void Learn(Log& log, const std::vector<Visit>& visits);

  records::Bytes folder_;
  std::map<records::Bytes, Log> logs_;  // by file name
  std::map<StudentKey, std::size_t> ids_;
  std::vector<std::map<std::pair<records::Date, records::TVisitKind>, int>> byStudent_;
};

// What the notice of an entry window says of the visit about to be logged:
// its place among the student's visits of the month and of the school year
// up to the day, and whether the last seven days (with this one) hold three
// or more.
struct Notice {
  int month = 1;
  int year = 1;
  bool firstEver = true;
  bool frequent = false;
  friend bool operator==(const Notice&, const Notice&) = default;
};

// The notice for a student on the day of a window of the kind: the saved
// visits of the index (without the log that the window's list replaces) and
// the lines already in the list.
Notice ComputeNotice(const VisitIndex& index, const StudentKey& student, const records::Date& day,
                     records::TVisitKind kind, const records::Lines& windowList,
                     const SchoolTerms& terms = {});

// 今月 3回目・今年度 11回目, or 初めての来室 (CP932).
records::Bytes NoticeText(const Notice& notice);

}  // namespace reports
