#pragma once
// What the report's fuzz targets share: a report of random day logs over a
// random period, and a place for the files a renderer writes.
//
// The input's fields (parted by 0xFF): the period (its first byte a day
// offset from 1 April 2026, the next two its length in days, up to about
// eleven years), the threshold of frequent visitors, the class list, then
// the day logs, each on the next date, internal medicine and surgical by
// turns. The three targets read the same inputs, so each one's seeds serve
// the others.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "records/daylog.h"
#include "records/lines.h"
#include "reports/policy/calendar.h"
#include "reports/stats/report.h"
#include "tests/fuzz/fuzzcheck.h"

namespace fuzzreport {

inline std::string FileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A place for the files, removed at exit.
inline const std::filesystem::path& Folder() {
  static const struct Made {
    std::filesystem::path path;
    Made() {
      char pattern[] = "/tmp/hokenshitsu-fuzz-report-XXXXXX";
      path = mkdtemp(pattern);
    }
    ~Made() { std::filesystem::remove_all(path); }
  } made;
  return made.path;
}

inline unsigned Byte(std::string_view field, std::size_t at) {
  return at < field.size() ? static_cast<unsigned char>(field[at]) : 0;
}

// The report the input describes, with the properties every report holds
// checked.
inline reports::Report ReportOf(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> fields = fuzzcheck::Fields(fuzzcheck::Text(data, size));
  const std::string_view when = fields[0];
  const records::Date first = reports::AddDays({2026, 4, 1}, Byte(when, 0));
  const long days = static_cast<long>(Byte(when, 1) << 4 | Byte(when, 2) >> 4);  // up to 4095
  const reports::Period period{first, reports::AddDays(first, days)};
  reports::ReportOptions options;
  options.frequentVisits = 1 + static_cast<int>(fields.size() > 1 ? Byte(fields[1], 0) % 8 : 2);
  const records::Lines classList = fields.size() > 2 ? records::SplitLines(fields[2]) : records::Lines{};

  std::vector<reports::DayLogVisits> logs;
  for (std::size_t i = 3; i < fields.size(); ++i) {
    const std::size_t n = i - 3;
    const auto kind = n % 2 == 0 ? records::vkInternal : records::vkSurgical;
    const records::Date date = reports::AddDays(first, static_cast<long>(n / 2));
    auto lines = std::make_shared<records::Bytes>(fields[i]);
    reports::DayLogVisits log{date, kind, "log" + std::to_string(n), {}, lines};
    for (const std::string_view line : records::LoadLinesInPlace(*lines)) {
      if (!line.empty()) log.visits.emplace_back(kind, reports::Visit::kInLog, line);
    }
    if (!log.visits.empty()) logs.push_back(std::move(log));
  }

  reports::Report report = reports::ComputeReport(logs, period, classList, options);
  FUZZ_CHECK(report.Find(reports::TableId::Months) != nullptr);
  FUZZ_CHECK(report.Find(reports::TableId::Unreadable) == &report.tables.back());
  return report;
}

}  // namespace fuzzreport
