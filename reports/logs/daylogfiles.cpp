#include "reports/logs/daylogfiles.h"

#include <algorithm>
#include <tuple>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "reports/policy/calendar.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;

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

}  // namespace

FolderNames::FolderNames(std::string_view folder) {
  // On a disk an open that finds nothing costs less than listing a folder
  // of many years.
  if (!records::StampsCostRoundTrips(folder)) return;
  try {
    for (const records::FolderEntry& entry :
         records::ListFolderEntries(folder, records::EntryDetail::Names)) {
      names_.insert(Folded(entry.name));
    }
    listed_ = true;
  } catch (const records::PlatformError&) {
  }
  if (listed_) {
    cache_ = LogCacheOf(folder);
    // Today by the cache's clock, which tells the age of its copies.
    recent_ = AddDays(records::LocalMomentOf(LogCache::Now() / 1'000'000'000).date, -kRecentDays);
    if (const auto stamp = records::EntryStamp(folder)) recentUnchanged_ = cache_->FolderUnchanged(*stamp);
  }
}

FolderNames::~FolderNames() {
  if (cache_) cache_->Save();
}

records::Bytes FolderNames::Folded(std::string_view name) {
  Bytes folded(name);
  if (records::NamesIgnoreCase()) {
    // ASCII letters only, and never the second byte of a double-byte
    // character.
    for (std::size_t at = 0; at < folded.size(); ++at) {
      const unsigned char c = static_cast<unsigned char>(folded[at]);
      if (records::IsLeadByte(c)) {
        ++at;
      } else if (c >= 'a' && c <= 'z') {
        folded[at] = static_cast<char>(c - 'a' + 'A');
      }
    }
  }
  return folded;
}

bool FolderNames::MayHold(std::string_view name) const {
  // A name that reaches into another folder is not one of this listing's.
  if (!listed_ || name.find('/') != std::string_view::npos ||
      name.find(records::kFolderSeparator) != std::string_view::npos) {
    return true;
  }
  return names_.contains(Folded(name));
}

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

}  // namespace reports
