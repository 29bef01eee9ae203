// Loading and saving day logs against their floors: the plain file reading,
// splitting and sorting that a load cannot avoid, and the plain write and
// fsync that a save cannot avoid.
//
// Run: build/bench/bench_daylog. The figures that matter are ratios within
// one run: LoadDayLog over LoadFloor, SaveDayLog over SaveFloor, and each at
// 100000 lines over 1000 lines. SaveReplaceFloor writes the same bytes through
// ReplaceFile, the temporary file, rename and folder flush that keep the
// earlier log safe, and so splits what a save costs beyond SaveFloor into the
// safe replacement and the composing of the stored lines.
//
// LoadDayLogPeakMemory reports peak_per_file_byte: the most heap that one
// load holds at once, over the file's size. Only there is every operator new
// of this program counted, by its usable size; the timed runs count nothing.
// Run with --benchmark_repetitions=9 --benchmark_enable_random_interleaving
// on a shared machine, and compare medians.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/visitlines.h"
#include "records/codepage.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/visitlist.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void* Allocate(std::size_t size) {
  void* block = malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  if (!counting.load(std::memory_order_relaxed)) return block;
  const std::size_t now = heapNow += malloc_usable_size(block);
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (block != nullptr && counting.load(std::memory_order_relaxed)) heapNow -= malloc_usable_size(block);
  free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }

namespace {

using records::Bytes;
using records::Lines;

// A day log of count visits in shuffled order, as another program might
// leave it, in a folder of its own.
struct DayLogFixture {
  std::filesystem::path folder;
  Bytes path;
  Bytes content;
  Lines visits;  // the visit lines in list order

  explicit DayLogFixture(std::size_t count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hokenshitsu-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    folder = pattern;
    path = (folder / "2010-04-09H.CSV").string();
    visits = bench::InternalVisitLines(count);
    content = bench::ShuffledDayLog(visits);
    WriteFile(path, content);
    std::sort(visits.begin(), visits.end());
  }
  ~DayLogFixture() { std::filesystem::remove_all(folder); }

  static void WriteFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot write " + path);
    for (std::size_t done = 0; done < bytes.size();) {
      const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
      if (put <= 0) throw std::runtime_error("cannot write " + path);
      done += static_cast<std::size_t>(put);
    }
    if (fsync(fd) != 0 || close(fd) != 0) throw std::runtime_error("cannot sync " + path);
  }
};

DayLogFixture& Fixture(std::size_t count) {
  static DayLogFixture small(1000);
  static DayLogFixture large(100000);
  return count == 1000 ? small : large;
}

void LoadDayLog(benchmark::State& state) {
  DayLogFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    records::VisitList list;
    records::LoadDayLog(list, fixture.path);
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.content.size()));
}

void LoadDayLogPeakMemory(benchmark::State& state) {
  DayLogFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  std::size_t peak = 0;
  for (auto _ : state) {
    // Blocks from before the count began may be freed during it; the count
    // starts high enough that it never goes below zero.
    heapNow = std::size_t{1} << 40;
    heapPeak = heapNow.load();
    counting = true;
    {
      records::VisitList list;
      records::LoadDayLog(list, fixture.path);
      benchmark::DoNotOptimize(list.Count());
    }
    counting = false;
    peak = std::max(peak, heapPeak - (std::size_t{1} << 40));
  }
  state.counters["peak_per_file_byte"] =
      static_cast<double>(peak) / static_cast<double>(fixture.content.size());
}

// What a load cannot do without: read the file whole, split it into views of
// its lines and sort the views.
void LoadFloor(benchmark::State& state) {
  DayLogFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const int fd = open(fixture.path.c_str(), O_RDONLY | O_CLOEXEC);
    std::string bytes(fixture.content.size(), '\0');
    if (read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      state.SkipWithError("short read");
    close(fd);
    std::vector<std::string_view> lines;
    records::ForEachLine(bytes, [&lines](std::string_view line) { lines.push_back(line); });
    std::sort(lines.begin(), lines.end());
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["bytes_per_line"] =
      static_cast<double>(fixture.content.size()) / static_cast<double>(fixture.visits.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.content.size()));
}

void SaveDayLog(benchmark::State& state) {
  DayLogFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  records::VisitList list;
  for (auto _ : state) {
    // Saving turns the list into stored lines; each round starts again from
    // the visit lines, and the lines of the round before go outside the time.
    state.PauseTiming();
    list.AssignInOrder(fixture.visits);
    state.ResumeTiming();
    records::SaveDayLog(list, fixture.path);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture.content.size()));
}

// What a save cannot do without: write the same bytes and flush them to the
// disk.
void SaveFloor(benchmark::State& state) {
  DayLogFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  Bytes sorted;
  for (const Bytes& line : fixture.visits) sorted += records::QuoteLine(line) + "\r\n";
  for (auto _ : state) DayLogFixture::WriteFile(fixture.path, sorted);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sorted.size()));
}

// The same bytes through the safe replacement, with nothing composed.
void SaveReplaceFloor(benchmark::State& state) {
  DayLogFixture& fixture = Fixture(static_cast<std::size_t>(state.range(0)));
  Bytes sorted;
  for (const Bytes& line : fixture.visits) sorted += records::QuoteLine(line) + "\r\n";
  for (auto _ : state) records::ReplaceFile(fixture.path, sorted);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sorted.size()));
}

BENCHMARK(LoadFloor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadDayLog)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadDayLogPeakMemory)->Arg(1000)->Arg(100000)->Iterations(3);
BENCHMARK(SaveFloor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveReplaceFloor)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDayLog)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
