#include "reports/logs/visits.h"

#include <iterator>
#include <memory>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"

namespace reports {
namespace {

// Bytes taken by the character at `at` of a value that ends at `end`: a lead
// byte and a trail byte are one character; any other byte stands alone.
std::size_t CharacterLength(const char* text, std::size_t at, std::size_t end) {
  return records::CheckedCharacterLength(std::string_view(text, end), at);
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

}  // namespace

Visit::Visit(records::TVisitKind kind, records::Bytes line)
    : kept_(std::make_shared<const records::Bytes>(std::move(line))), kind_(kind) {
  line_ = *kept_;
  Split(kind);
}

Visit::Visit(records::TVisitKind kind, InLog, std::string_view line) : line_(line), kind_(kind) {
  Split(kind);
}

void Visit::Split(records::TVisitKind kind) {
  const char* const text = line_.data();
  const auto size = static_cast<std::uint32_t>(line_.size());
  std::uint32_t begin = 0;
  // The column from begin to the comma or the end of the line at end.
  const auto take = [&](std::uint32_t end) {
    Span span{begin, end};
    // Most values neither begin nor end in a byte of a blank.
    if (begin < end &&
        (text[begin] == ' ' || text[begin] == '\x81' || text[end - 1] == ' ' || text[end - 1] == '\x40')) {
      Trim(text, span.begin, span.end);
    }
    if (count_ < kInPlace) {
      inPlace_[count_] = span;
    } else {
      if (count_ == kInPlace) more_.assign(inPlace_.begin(), inPlace_.end());
      more_.push_back(span);
    }
    ++count_;
    begin = end + 1;
  };
  for (std::uint32_t at = 0; at < size; ++at) {
    if (text[at] == ',') take(at);
  }
  take(size);
  // A line damaged by a zero byte is kept as it stands, and read by no table.
  readable_ = count_ == records::ColumnCount(kind) && !records::IsDamagedLine(line_);
}

namespace {

std::vector<DayLogVisits> ReadDayOf(std::string_view folder, const records::Date& date,
                                    const records::RegionalSettings& settings, const FolderNames* names) {
  std::vector<DayLogVisits> logs;
  for (const records::TVisitKind kind : {records::vkInternal, records::vkSurgical}) {
    // A folder in the log's place cannot be loaded and is an error, as for
    // the entry windows.
    records::Bytes path = records::DayLogPath(folder, date, kind, settings);
    const std::string_view name = std::string_view(path).substr(folder.size() + 1);
    if (names != nullptr && !names->MayHold(name)) continue;
    std::optional<records::Bytes> bytes;
    if (names != nullptr && names->Cache() != nullptr) {
      // A look at the log's stamp, then its bytes from the copy of an earlier
      // reading when that stamp is the copy's; an old log (no one saves it
      // any more) whose copy was found the same within the last hours, or a
      // recent one in a folder where nothing was saved since all were
      // looked at, is taken from it without the look.
      std::optional<records::FolderEntry> stamp;
      if (date < names->Recent()) {
        stamp = names->Cache()->StampOf(name);
      } else if (names->RecentUnchanged()) {
        stamp = names->Cache()->StampOf(name, true);
      }
      const bool looked = !stamp;
      if (!stamp) stamp = records::EntryStamp(path);
      if (stamp) {
        stamp->name = name;
        bytes = names->Cache()->Read(path, *stamp, looked);
      } else {
        bytes = records::ReadFileUnlessMissing(path);
      }
    } else {
      bytes = records::ReadFileUnlessMissing(path);
    }
    if (!bytes) continue;
    if (records::IsNotCp932Text(*bytes)) {
      // Not one of its lines can be read as a visit; the tables name it.
      logs.push_back({date, kind, std::move(path), {}, nullptr, true});
      continue;
    }
    auto lines = std::make_shared<records::Bytes>(std::move(*bytes));
    const std::vector<std::string_view> loaded = records::LoadLinesInPlace(*lines);
    DayLogVisits log{date, kind, std::move(path), {}, std::move(lines)};
    log.visits.reserve(loaded.size());
    for (const std::string_view line : loaded) {
      if (!line.empty()) log.visits.emplace_back(kind, Visit::kInLog, line);
    }
    if (!log.visits.empty()) logs.push_back(std::move(log));
  }
  return logs;
}

}  // namespace

std::vector<DayLogVisits> ReadDay(std::string_view folder, const records::Date& date,
                                  const records::RegionalSettings& settings) {
  return ReadDayOf(folder, date, settings, nullptr);
}

std::vector<DayLogVisits> ReadDay(std::string_view folder, const records::Date& date,
                                  const records::RegionalSettings& settings, const FolderNames& names) {
  return ReadDayOf(folder, date, settings, &names);
}

std::size_t LineNumberOf(const DayLogVisits& log, const Visit& visit) {
  return records::LineNumberAt(*log.lines,
                               static_cast<std::size_t>(visit.LineView().data() - log.lines->data()));
}

std::vector<DayLogVisits> ReadPeriod(std::string_view folder, const Period& period,
                                     const records::RegionalSettings& settings) {
  std::vector<DayLogVisits> logs;
  ReadEachDay(folder, period, settings, [&logs](std::vector<DayLogVisits> ofDay) {
    std::move(ofDay.begin(), ofDay.end(), std::back_inserter(logs));
  });
  return logs;
}

}  // namespace reports
