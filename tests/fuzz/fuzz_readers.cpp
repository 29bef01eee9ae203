// The three readers of the day logs held to one another on a folder of random
// logs: for every student, the visit index's counts by date and kind and the
// history's visits are those of the visits reader (ReadDay) with that
// student's key.
//
// The input's fields (parted by 0xFF) are the logs: a log's first byte
// chooses its date (one of four days from 9 April 2026) and its kind, the
// rest are its bytes. A later log of the same date and kind replaces the
// earlier one.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "records/dates.h"
#include "records/daylog.h"
#include "records/regional.h"
#include "reports/entry/history.h"
#include "reports/entry/visitindex.h"
#include "reports/logs/daylogfiles.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"
#include "reports/stats/students.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

using records::Bytes;
using records::Date;
using records::TVisitKind;

constexpr Date kFirst{2026, 4, 9};
constexpr long kDays = 4;
constexpr records::Moment kNow{{2026, 4, 20}, 10, 0, 0};

// A place for the logs, removed at exit.
const std::filesystem::path& Folder() {
  static const struct Made {
    std::filesystem::path path;
    Made() {
      char pattern[] = "/tmp/hokenshitsu-fuzz-readers-XXXXXX";
      path = mkdtemp(pattern);
    }
    ~Made() { std::filesystem::remove_all(path); }
  } made;
  return made.path;
}

using DayAndKind = std::pair<Date, TVisitKind>;
// A visit as the readers give it: its log and its line.
using Found = std::tuple<Date, TVisitKind, Bytes>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const records::RegionalSettings settings = records::JapaneseDesktopSettings();
  const std::filesystem::path& folder = Folder();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry);
  const Bytes folderBytes = folder.string();

  for (const std::string_view field : fuzzcheck::Fields(fuzzcheck::Text(data, size))) {
    if (field.empty()) continue;
    const auto choice = static_cast<unsigned char>(field[0]);
    const Date date = reports::AddDays(kFirst, static_cast<long>(choice % kDays));
    const TVisitKind kind = (choice / kDays) % 2 == 0 ? records::vkInternal : records::vkSurgical;
    std::ofstream out(records::DayLogPath(folderBytes, date, kind, settings),
                      std::ios::binary | std::ios::trunc);
    const std::string_view bytes = field.substr(1);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  // The visits reader, the one every table counts from.
  std::map<reports::StudentKey, std::map<DayAndKind, int>> counts;
  std::map<reports::StudentKey, std::multiset<Found>> visits;
  const std::vector<reports::DayLogVisits> logs =
      reports::ReadPeriod(folderBytes, {kFirst, reports::AddDays(kFirst, kDays - 1)}, settings);
  for (const reports::DayLogVisits& log : logs) {
    for (const reports::Visit& loaded : log.visits) {
      // Loading keeps a line damaged by a zero byte in its stored form; the
      // index and the history unquote it, so that its student is known.
      const reports::Visit visit = records::IsDamagedLine(loaded.LineView())
                                       ? reports::Visit(log.kind, records::UnquoteLine(loaded.LineView()))
                                       : loaded;
      const std::optional<reports::StudentKey> key = reports::KeyOfVisit(visit);
      if (!key) continue;
      ++counts[*key][{log.date, log.kind}];
      visits[*key].emplace(log.date, log.kind, visit.Line());
    }
  }

  reports::VisitIndex index;
  index.Refresh(folderBytes, settings, kNow);
  std::vector<reports::StudentKey> students;
  for (const auto& [key, ofStudent] : counts) students.push_back(key);
  FUZZ_CHECK(index.Students() == students);

  const std::vector<reports::DayLogFile> files = reports::FindDayLogs(folderBytes, settings, kNow);
  for (const auto& [key, ofStudent] : counts) {
    FUZZ_CHECK(index.VisitsOf(key) == ofStudent);
    std::multiset<Found> history;
    for (const reports::HistoryVisit& visit : reports::ReadHistory(files, key)) {
      history.emplace(visit.date, visit.kind, visit.visit.Line());
    }
    FUZZ_CHECK(history == visits.at(key));
  }
  return 0;
}
