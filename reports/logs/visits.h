#pragma once
// A period of day logs read as visits: the one reading of visit lines into
// columns that the statistics, the daily sheet and the student history share.
// No Qt; every text is a CP932 byte string.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "records/bytes.h"
#include "records/columns.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/logs/daylogfiles.h"
#include "reports/policy/calendar.h"

namespace reports {

// One visit line of a day log. Its columns are the line split at every comma,
// each without its leading and trailing blanks (half-width and full-width);
// the line is readable when their count is its kind's (records/columns.h).
class Visit {
 public:
  // A visit that keeps the line with it.
  Visit(records::TVisitKind kind, records::Bytes line);
  // A visit of a line that stays where it lies, in bytes that outlive the
  // visit (those of its DayLogVisits).
  struct InLog {};
  static constexpr InLog kInLog{};
  Visit(records::TVisitKind kind, InLog, std::string_view line);

  // The line, as a copy and where it lies.
  records::Bytes Line() const { return records::Bytes(line_); }
  std::string_view LineView() const { return line_; }
  bool Readable() const { return readable_; }
  std::size_t ColumnCount() const { return count_; }
  // The trimmed value of a column; index below ColumnCount().
  std::string_view Column(std::size_t index) const {
    const Span span = Spans()[index];
    return std::string_view(line_.data() + span.begin, span.end - span.begin);
  }
  records::TVisitKind Kind() const { return kind_; }
  // The trimmed value of the field in the kind's layout; empty when the line
  // has too few columns to hold it.
  std::string_view Value(records::Field field) const {
    const std::size_t index = records::ColumnOf(kind_, field);
    return index < count_ ? Column(index) : std::string_view();
  }

 private:
  struct Span {
    std::uint32_t begin;
    std::uint32_t end;
  };
  // The columns of the longer layout fit in place; a line of more columns
  // keeps all of its spans in more_.
  static constexpr std::size_t kInPlace = records::ColumnCount(records::vkInternal);
  const Span* Spans() const { return count_ <= kInPlace ? inPlace_.data() : more_.data(); }
  void Split(records::TVisitKind kind);

  std::string_view line_;
  // The line of a visit that keeps it: shared by the copies of the visit,
  // never changed, never moved.
  std::shared_ptr<const records::Bytes> kept_;
  std::array<Span, kInPlace> inPlace_{};
  std::vector<Span> more_;
  std::uint32_t count_ = 0;
  records::TVisitKind kind_;
  bool readable_ = false;
};

// The visits of one day log, in the order of the loaded list.
struct DayLogVisits {
  records::Date date;
  records::TVisitKind kind;
  records::Bytes path;
  std::vector<Visit> visits;  // empty lines of the log are no visits
  // The log's lines, which visits made in place view: a visit of them lives
  // no longer than the DayLogVisits or a copy of it.
  std::shared_ptr<const records::Bytes> lines;
  // A file in UTF-8, UTF-16 or UTF-32 (records::IsNotCp932Text): no visits read,
  // no lines kept.
  bool notCp932 = false;
};

// The number, from 1, of the line of the log's file that holds the visit, one
// that ReadDay made of the log's lines.
std::size_t LineNumberOf(const DayLogVisits& log, const Visit& visit);

// The day logs of one date, each kind, named as the entry windows name them
// (DayLogPath in folder with the settings) and loaded as they load them
// (LoadDayLog), each in one open. A missing log is a day without visits: no
// file of its name, or no folder. Each log's visits view its lines.
// Returns the logs that hold visits, and those in UTF-8, UTF-16 or UTF-32 (with
// notCp932 set), internal medicine first. Throws
// records::FileOpenError with the full path of a log that is there but
// cannot be read, a folder in its place included.
std::vector<DayLogVisits> ReadDay(std::string_view folder, const records::Date& date,
                                  const records::RegionalSettings& settings);
// The same, opening only the logs that a listing of the folder names.
std::vector<DayLogVisits> ReadDay(std::string_view folder, const records::Date& date,
                                  const records::RegionalSettings& settings, const FolderNames& names);

// each(logs) with ReadDay of each date of the period, first to last, so
// that each day's logs can go once counted. The folder is listed once, and
// only the logs it holds are opened. Throws as ReadDay does.
template <typename Each>
void ReadEachDay(std::string_view folder, const Period& period, const records::RegionalSettings& settings,
                 const FolderNames& names, Each each) {
  for (std::size_t day = 0; day < DaysIn(period); ++day) {
    each(ReadDay(folder, AddDays(period.first, static_cast<long>(day)), settings, names));
  }
}
template <typename Each>
void ReadEachDay(std::string_view folder, const Period& period, const records::RegionalSettings& settings,
                 Each each) {
  const FolderNames names(folder);
  ReadEachDay(folder, period, settings, names, std::move(each));
}

// ReadDay of each date of the period, one after another: the logs that hold
// visits, by date. Throws as ReadDay does, for the earliest such log.
std::vector<DayLogVisits> ReadPeriod(std::string_view folder, const Period& period,
                                     const records::RegionalSettings& settings);

}  // namespace reports
