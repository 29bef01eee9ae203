#include "reports/visits.h"

#include <chrono>
#include <cstring>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/visitlist.h"

namespace reports {
namespace {

constexpr std::size_t kInternalColumns = 19;
constexpr std::size_t kSurgicalColumns = 15;

bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// Bytes taken by the character at `at` of a value that ends at `end`: a lead
// byte and a trail byte are one character; any other byte stands alone.
std::size_t CharacterLength(const char* text, std::size_t at, std::size_t end) {
  return at + 1 < end && records::IsLeadByte(static_cast<unsigned char>(text[at])) &&
                 IsTrailByte(static_cast<unsigned char>(text[at + 1]))
             ? 2
             : 1;
}

// The length of the blank character at `at` (a half-width blank, or the
// full-width blank 0x81 0x40), or 0.
std::size_t BlankLength(const char* text, std::size_t at, std::size_t end) {
  if (text[at] == ' ') return 1;
  if (at + 1 < end && text[at] == '\x81' && text[at + 1] == '\x40') return 2;
  return 0;
}

// The value between begin and end without its blanks at either end. The
// end is found character by character, so that the second byte of a
// character (the 0x81 0x40 inside ａ@, 0x82 0x81 0x40) is never read as the
// start of a blank.
void Trim(const char* text, std::uint32_t& begin, std::uint32_t& end) {
  while (begin < end) {
    const std::size_t blank = BlankLength(text, begin, end);
    if (blank == 0) break;
    begin += static_cast<std::uint32_t>(blank);
  }
  // Most values end in neither byte that a blank can end in.
  if (begin == end || (text[end - 1] != ' ' && text[end - 1] != '\x40')) return;
  std::uint32_t kept = begin;
  for (std::size_t at = begin; at < end;) {
    const std::size_t blank = BlankLength(text, at, end);
    if (blank != 0) {
      at += blank;
      continue;
    }
    at += CharacterLength(text, at, end);
    kept = static_cast<std::uint32_t>(at);
  }
  end = kept;
}

std::chrono::sys_days DaysOf(const records::Date& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
}

records::Date DateOf(std::chrono::sys_days days) {
  const std::chrono::year_month_day date{days};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

}  // namespace

Visit::Visit(records::TVisitKind kind, records::Bytes line) : line_(std::move(line)) {
  const char* const text = line_.data();
  const auto size = static_cast<std::uint32_t>(line_.size());
  std::uint32_t begin = 0;
  for (;;) {
    const void* comma = begin < size ? std::memchr(text + begin, ',', size - begin) : nullptr;
    const std::uint32_t end =
        comma ? static_cast<std::uint32_t>(static_cast<const char*>(comma) - text) : size;
    Span span{begin, end};
    Trim(text, span.begin, span.end);
    if (count_ < kInPlace) {
      inPlace_[count_] = span;
    } else {
      if (count_ == kInPlace) more_.assign(inPlace_.begin(), inPlace_.end());
      more_.push_back(span);
    }
    ++count_;
    if (!comma) break;
    begin = end + 1;
  }
  readable_ = count_ == (kind == records::vkInternal ? kInternalColumns : kSurgicalColumns);
}

std::string_view Visit::Column(std::size_t index) const {
  const Span span = Spans()[index];
  return std::string_view(line_).substr(span.begin, span.end - span.begin);
}

std::vector<DayLogVisits> ReadPeriod(std::string_view folder, const Period& period,
                                     const records::RegionalSettings& settings) {
  std::vector<DayLogVisits> logs;
  for (auto day = DaysOf(period.first), last = DaysOf(period.last); day <= last; ++day) {
    const records::Date date = DateOf(day);
    for (const records::TVisitKind kind : {records::vkInternal, records::vkSurgical}) {
      // Any entry of the log's name counts as the log, as for the entry
      // windows: a folder in its place cannot be loaded and is an error.
      const records::Bytes name = records::DateStem(date, settings) + records::DayLogEnding(kind);
      if (!records::EntryExists(folder, name)) continue;
      records::Bytes path = records::JoinPath(folder, name);  // DayLogPath, from its parts
      records::VisitList list;
      records::LoadDayLog(list, path);
      DayLogVisits log{date, kind, std::move(path), {}};
      log.visits.reserve(list.Count());
      for (records::Bytes& line : list.TakeAll()) {
        if (!line.empty()) log.visits.emplace_back(kind, std::move(line));
      }
      if (!log.visits.empty()) logs.push_back(std::move(log));
    }
  }
  return logs;
}

}  // namespace reports
