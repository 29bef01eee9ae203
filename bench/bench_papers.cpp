// The teacher's wait for the papers of the day, of the month and of a
// period, in a working folder of ten school years (2016 to 2025, 200 school
// days a year, 40 internal-medicine and 20 surgical visits a day), each
// against a floor that reads the same day logs as visits and does nothing
// more:
//   Journal      the day's journal (保健日誌) of 18 December 2025 read and
//                written as its one-page PDF; floor: ReadDay of the day.
//   MonthlyPage  the monthly report of November 2025 (its three months read,
//                every table counted) written as its one-page PDF; floor:
//                ReadPeriod of the three months.
//   VisitsList   every visit of the school year 2025 (12,000 rows) read and
//                written as the workbook 来室一覧; floor: ReadPeriod of the
//                year (VisitsRowsOnly: the rows without the workbook).
// The ratios (counter paper/floor) are measured pass by pass in one run, on
// one thread. The PDFs are drawn with the Qt application made once, as the
// windows have it.
//
// Run: build/bench/bench_papers

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "bench/schoolyear.h"
#include "exports/faces.h"
#include "exports/journal.h"
#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/regional.h"
#include "reports/logs/visitrows.h"
#include "reports/logs/visits.h"
#include "reports/stats/dayjournal.h"
#include "reports/stats/monthly.h"

namespace {

namespace fs = std::filesystem;

struct TenYears {
  fs::path folder = fs::temp_directory_path() / ("hokenshitsu-papers-" + std::to_string(::getpid()));
  records::Bytes path;
  TenYears() {
    fs::create_directories(folder);
    path = records::FromNativePath(folder.string());
    bench::SchoolYearShape shape;
    shape.firstYear = 2016;
    shape.years = 10;
    bench::WriteSchoolYears(path, shape, records::JapaneseDesktopSettings());
  }
  ~TenYears() { fs::remove_all(folder); }
};

const TenYears& Years() {
  static const TenYears years;
  return years;
}

const records::RegionalSettings& Settings() {
  static const records::RegionalSettings settings = records::JapaneseDesktopSettings();
  return settings;
}

constexpr records::Date kDay{2025, 12, 18};
const reports::Period kYear{{2025, 4, 1}, {2026, 3, 31}};

records::Bytes OutPath(const char* name) { return records::JoinPath(Years().path, name); }

// Times one pass of each, paper and floor, and reports both and their ratio.
template <typename Paper, typename Floor>
void Compare(benchmark::State& state, Paper paper, Floor floor) {
  using Clock = std::chrono::steady_clock;
  double paperSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    paper();
    const auto middle = Clock::now();
    floor();
    const auto end = Clock::now();
    paperSeconds += std::chrono::duration<double>(middle - start).count();
    floorSeconds += std::chrono::duration<double>(end - middle).count();
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["paper_ms"] = 1000 * paperSeconds / passes;
  state.counters["floor_ms"] = 1000 * floorSeconds / passes;
  state.counters["paper/floor"] = paperSeconds / floorSeconds;
}

void Journal(benchmark::State& state) {
  const TenYears& years = Years();
  Compare(
      state,
      [&] {
        const reports::DayJournal journal = reports::ReadDayJournal(years.path, kDay, Settings(), {}, {});
        exports::WriteDayJournalPdf(journal, OutPath("journal.pdf"));
      },
      [&] { benchmark::DoNotOptimize(reports::ReadDay(years.path, kDay, Settings()).size()); });
}

void MonthlyPage(benchmark::State& state) {
  const TenYears& years = Years();
  const reports::MonthlyPeriods months = reports::PeriodsOfMonth(2025, 11);
  Compare(
      state,
      [&] {
        const reports::Report report = reports::ReadMonthlyReport(years.path, 2025, 11, Settings(), {}, {});
        exports::WriteReportPdf(report, OutPath("monthly.pdf"));
      },
      [&] {
        for (const reports::Period& period : {months.current, months.previous, months.lastYear})
          benchmark::DoNotOptimize(reports::ReadPeriod(years.path, period, Settings()).size());
      });
}

void VisitsList(benchmark::State& state) {
  const TenYears& years = Years();
  Compare(
      state,
      [&] {
        const reports::VisitRows rows = reports::ReadVisitRows(years.path, kYear, Settings(), false);
        exports::WriteVisitRowsXlsx(rows, OutPath("visits.xlsx"));
      },
      [&] {
        std::size_t visits = 0;
        reports::ReadEachDay(years.path, kYear, Settings(),
                             [&](const std::vector<reports::DayLogVisits>& logs) {
                               for (const reports::DayLogVisits& log : logs) visits += log.visits.size();
                             });
        benchmark::DoNotOptimize(visits);
      });
}

// The rows alone, without the workbook: what of VisitsList is the reading.
void VisitsRowsOnly(benchmark::State& state) {
  const TenYears& years = Years();
  Compare(
      state,
      [&] {
        benchmark::DoNotOptimize(reports::ReadVisitRows(years.path, kYear, Settings(), false).rows.size());
      },
      [&] { benchmark::DoNotOptimize(reports::ReadPeriod(years.path, kYear, Settings()).size()); });
}

}  // namespace

BENCHMARK(Journal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MonthlyPage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VisitsList)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(VisitsRowsOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  // As the windows have it: one application, its fonts loaded once.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  exports::RegisterFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
