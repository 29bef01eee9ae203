// The children followed across the school years: a folder of five kept
// years and the current one, 30 classes of 35 students each, every roster
// line with its ID. Run: build/bench/bench_children. The figures that matter
// are ratios within one run:
// - ReadChildren over ReadRosters: linking the six years' children by ID,
//   against only reading the same class lists and rosters;
// - CachedChildren over ReadChildren: the children asked for again at the
//   next student chosen in an entry window, the lists unchanged (the stamps
//   of the lists' files and folders looked at, nothing read).
// Measured once (Release, this machine): ReadRosters 0.94 ms, ReadChildren
// 7.8 ms (8.4 times the reading: the keys made as the entry windows make
// them, and the linking), CachedChildren 0.034 ms (1/230 of ReadChildren).
// The teacher's wait at a student chosen: under 0.1 ms with the lists
// unchanged, 8 ms once after they changed; on a file share the cache saves
// the reading of every roster of every year at each choice.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "records/codepage.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/schoolyears.h"
#include "reports/stats/children.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Sjis;

constexpr int kClasses = 30;
constexpr int kStudents = 35;
constexpr int kFirstYear = 2021;
constexpr int kCurrentYear = 2026;

void WriteFile(const fs::path& path, std::string_view bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ClassName(int index) {
  return std::to_string(index / 10 + 1) + "-" + std::to_string(index % 10 + 1);
}

// The lists of one school year in folder: each child's ID follows it from
// year to year, into another class.
void WriteYear(const fs::path& folder, int year) {
  std::string classList;
  for (int c = 0; c < kClasses; ++c) {
    classList += ClassName(c) + "\r\n";
    std::string roster;
    for (int n = 1; n <= kStudents; ++n) {
      const int child = ((c + year) % kClasses) * kStudents + n;
      char number[8];
      std::snprintf(number, sizeof number, "%02d", n);
      roster += std::string(number) + "," + Sjis("生徒") + std::to_string(child) + "," +
                Sjis(n % 2 ? "男" : "女") + "," + Sjis("せいと") + "," + "S" + std::to_string(child) + "\r\n";
    }
    WriteFile(folder / "class" / (ClassName(c) + ".CSV"), roster);
  }
  WriteFile(folder / "Class.TXT", classList);
}

struct Folder {
  fs::path path = fs::temp_directory_path() / "hokenshitsu-bench-children";
  Bytes bytes;
  Folder() {
    fs::remove_all(path);
    for (int year = kFirstYear; year < kCurrentYear; ++year) {
      WriteYear(path / fs::path(u8"名簿") /
                    fs::path(std::u8string(u8"") +
                             reinterpret_cast<const char8_t*>((std::to_string(year) + "年度").c_str())),
                year);
    }
    WriteYear(path, kCurrentYear);
    WriteFile(path / fs::path(u8"名簿") / fs::path(u8"年度.TXT"), std::to_string(kCurrentYear) + "\r\n");
    bytes = records::FromNativePath(path.string());
  }
  ~Folder() { fs::remove_all(path); }
};

const Folder& TheFolder() {
  static const Folder folder;
  return folder;
}

void ReadRosters(benchmark::State& state) {
  const Bytes& folder = TheFolder().bytes;
  for (auto _ : state) {
    std::size_t lines = 0;
    for (int year = kFirstYear; year <= kCurrentYear; ++year) {
      const Bytes lists = year == kCurrentYear ? folder : records::YearArchiveFolder(folder, year);
      for (const Bytes& name : records::LoadClassList(lists))
        lines += records::LoadRoster(lists, name).size();
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(ReadRosters)->Unit(benchmark::kMillisecond);

void ReadChildren(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(reports::ReadChildren(TheFolder().bytes).Empty());
}
BENCHMARK(ReadChildren)->Unit(benchmark::kMillisecond);

void CachedChildren(benchmark::State& state) {
  reports::ChildrenCache cache;
  cache.Of(TheFolder().bytes);
  for (auto _ : state) benchmark::DoNotOptimize(cache.Of(TheFolder().bytes).Empty());
}
BENCHMARK(CachedChildren)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
