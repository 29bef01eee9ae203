// How long the statistics window takes to open on a school year of day logs
// (200 school days, 40 internal and 20 surgical visits a day), against the
// report it shows: reading the year's logs and computing every table, which
// no window can avoid.
//
//   ReadReport          ReadClassOrder + ReadReport of the year, as the window
//                       computes its tables
//   OpenOnMonth         the window made and shown on a month of the year, as
//                       the 集計 button opens it, drawn once
//   OpenOnSchoolYear    the same, then 年度 chosen and the window drawn again
//
// Run: build/bench/bench_statsform (offscreen unless QT_QPA_PLATFORM says
// otherwise). Compare the ratios of one run and the real times of the
// window: a person notices a wait from about 100 ms on.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "bench/benchdialogs.h"
#include "bench/schoolyear.h"
#include "records/codepage.h"
#include "records/files.h"
#include "reports/logs/visits.h"
#include "reports/stats/classorder.h"
#include "reports/stats/report.h"
#include "windows/StatsForm.h"
#include "windows/reportdialogs.h"
#include "windows/theme.h"

namespace {

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();

// A working folder of one school year from April 2026, made once.
class YearFolder {
 public:
  YearFolder() {
    folder_ =
        std::filesystem::temp_directory_path() / ("hokenshitsu-bench-statsform-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    const records::Bytes folder = records::FromNativePath(folder_.string());
    records::ReplaceFile(records::JoinPath(folder, "Class.TXT"),
                         "1-1\r\n1-2\r\n1-3\r\n2-1\r\n2-2\r\n2-3\r\n");
    bench::WriteSchoolYears(folder, bench::SchoolYearShape{}, kSettings);
    std::filesystem::current_path(folder_);
  }
  ~YearFolder() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

const reports::Period kYear{{2026, 4, 1}, {2027, 3, 31}};
const records::Date kInTheYear{2026, 11, 10};

void ReadReport(benchmark::State& state) {
  std::size_t tables = 0;
  for (auto _ : state) {
    const records::Bytes folder = records::WorkingFolder();
    const reports::Report report = reports::ReadReport(
        folder, kYear, kSettings, reports::ReadClassOrder(folder), reports::ReportOptions{});
    tables = report.tables.size();
    benchmark::DoNotOptimize(report);
  }
  state.counters["tables"] = static_cast<double>(tables);
}

void OpenWindow(benchmark::State& state, bool wholeYear) {
  bench::AnsweredDialogs dialogs(windows::Dialogs::Answer::Cancel, true);
  windows::QtReportDialogs reportDialogs;
  windows::Services services{dialogs, [] { return records::Moment{kInTheYear, 9, 0, 0}; }, kSettings};
  for (auto _ : state) {
    windows::TStatsForm form(services, reportDialogs, kInTheYear);
    form.show();
    QApplication::processEvents();
    form.repaint();
    if (wholeYear) {
      form.findChild<QPushButton*>(QStringLiteral("YearButton"))->click();
      QApplication::processEvents();
      form.repaint();
    }
    benchmark::DoNotOptimize(form.CurrentReport());
  }
}

void OpenOnMonth(benchmark::State& state) { OpenWindow(state, false); }
void OpenOnSchoolYear(benchmark::State& state) { OpenWindow(state, true); }

BENCHMARK(ReadReport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenOnMonth)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenOnSchoolYear)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();
  const YearFolder folder;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
