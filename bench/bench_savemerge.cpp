// The cost of the safe save against the plain one: SaveDayLogMerging, which
// takes the log's lock, reads the log to see whether another save changed it
// since it was loaded, keeps the old version in backup/ and then writes,
// against SaveDayLog, which only writes, in the ordinary case where nothing
// changed, for a log of 100 and of 10,000 visits.
//
// Run: build/bench/bench_savemerge --benchmark_repetitions=9
// --benchmark_enable_random_interleaving. The figure that matters is the
// ratio of the medians of Merging and Plain at each size, from one run.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "bench/visitlines.h"
#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/visitlist.h"

namespace {

using records::Bytes;

// A folder holding a day log of count visits as a save writes it, and the
// list loaded from it.
struct SavedLog {
  explicit SavedLog(std::size_t count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-savemerge-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    path = records::FromNativePath((folder / "2026-12-16H.CSV").string());
    records::VisitList fresh;
    for (const Bytes& line : bench::InternalVisitLines(count)) fresh.Add(line);
    records::SaveDayLog(fresh, path);
    base = records::LoadDayLogWithBase(loaded, path);
  }
  ~SavedLog() { std::filesystem::remove_all(folder); }

  std::filesystem::path folder;
  Bytes path;
  records::VisitList loaded;
  records::DayLogBase base;
};

void Plain(benchmark::State& state) {
  const SavedLog log(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    records::VisitList list = log.loaded;
    records::SaveDayLog(list, log.path);
  }
}

void Merging(benchmark::State& state) {
  const SavedLog log(static_cast<std::size_t>(state.range(0)));
  const records::Moment now{{2026, 12, 16}, 10, 30, 15};
  for (auto _ : state) {
    records::VisitList list = log.loaded;
    const records::MergedSave saved = records::SaveDayLogMerging(list, log.base, log.path, now);
    if (saved.merged) state.SkipWithError("the log changed under the benchmark");
  }
}

BENCHMARK(Plain)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Merging)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
