#pragma once
// A period of day logs read as visits: the one reading of visit lines into
// columns that the statistics, the daily sheet and the student history share.
// No Qt; every text is a CP932 byte string.

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/columns.h"
#include "records/kind.h"
#include "records/regional.h"
#include "reports/calendar.h"
#include "reports/parts.h"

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
};

// Reads the day log of each date of the period and each kind, named as the
// entry windows name them (DayLogPath in folder with the settings) and loaded
// as they load them (LoadDayLog), each in one open. A missing log is a day
// without visits: no file of its name, or no folder. Each log's visits view
// its lines.
// Returns the logs that hold visits, by date, internal medicine first.
// Throws records::FileOpenError with the full path of a log that is there
// but cannot be read, a folder in its place included; of several, the one of
// the earliest date. A long period is read in parts side by side.
std::vector<DayLogVisits> ReadPeriod(std::string_view folder, const Period& period,
                                     const records::RegionalSettings& settings);

// The threads that read a period side by side (at least 1).
std::size_t ReadingThreads(const Period& period);

// The logs of the days from the period's first day plus `begin` to before
// its first day plus `end`, read as ReadPeriod reads them.
std::vector<DayLogVisits> ReadDaysOf(std::string_view folder, const Period& period, std::size_t begin,
                                     std::size_t end, const records::RegionalSettings& settings);

// A long period is read a few days at a time: school days and holidays lie
// unevenly, and short chunks keep every thread busy to the end.
inline constexpr std::size_t kDaysPerChunk = 8;

// The period read a few days at a time on ReadingThreads(period) threads
// side by side. digest(logs, thread) is given the logs of each few days (by
// date, internal medicine first) as soon as they are read, on the thread
// that read them, while their bytes are still in that processor's cache;
// thread is 0 for the calling thread, and below ReadingThreads(period).
// Returns what it returned for each few days, in date order. Throws as
// ReadPeriod does; what digest throws ends the reading in the same way, the
// earliest first.
template <typename Digest>
auto ReadPeriodDigested(std::string_view folder, const Period& period,
                        const records::RegionalSettings& settings, Digest digest) {
  return InChunks(DaysIn(period), kDaysPerChunk, ReadingThreads(period),
                  [&](std::size_t begin, std::size_t end, std::size_t thread) {
                    return digest(ReadDaysOf(folder, period, begin, end, settings), thread);
                  });
}

}  // namespace reports
