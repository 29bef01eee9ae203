// A day log damaged into one line of 50 MB (another program's doing): the
// entry window opened on it, its list painted, and the log saved, against the
// floor of loading and saving the same log without a window. Run:
// build/bench/bench_longline. The figure that matters is the ratio within
// one run, Window over Floor; each time is the teacher's wait from opening
// to 保存しました！. The folder is under TMPDIR.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QListView>
#include <filesystem>
#include <fstream>

#include "bench/benchdialogs.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/files.h"
#include "windows/H_Raisitu.h"
#include "windows/dialogs.h"
#include "windows/theme.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
const records::Date kDay{2026, 12, 16};
const Bytes kLine = Bytes(50'000'000, 'a') + records::Sjis("頭痛");

// A working folder for the benchmark's life; Reset puts the log of one line
// back in it, untimed.
struct Folder {
  fs::path path;
  fs::path previous = fs::current_path();
  Bytes log;
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "hokenshitsu-longline-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = pattern;
    fs::current_path(path);
    log = records::DayLogPath(records::WorkingFolder(), kDay, records::vkInternal, kSettings);
  }
  void Reset() const {
    fs::remove_all(path / "backup");
    std::ofstream out(*records::ToNativePath(log), std::ios::binary | std::ios::trunc);
    const Bytes stored = records::QuoteLine(kLine) + "\r\n";
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  }
  ~Folder() {
    fs::current_path(previous);
    fs::remove_all(path);
  }
};

void Floor(benchmark::State& state) {
  const Folder folder;
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    state.ResumeTiming();
    records::VisitList list;
    const records::DayLogBase base = records::LoadDayLogWithBase(list, folder.log);
    records::SaveDayLogMerging(list, base, folder.log, records::Moment{kDay, 10, 27, 0});
  }
}
BENCHMARK(Floor)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void Window(benchmark::State& state) {
  const Folder folder;
  bench::AnsweredDialogs dialogs(windows::Dialogs::Answer::Yes);
  windows::Services services{dialogs, [] { return records::Moment{kDay, 10, 27, 0}; }, kSettings};
  for (auto _ : state) {
    state.PauseTiming();
    folder.Reset();
    state.ResumeTiming();
    windows::TForm1 form(services);
    form.LoadVisits(folder.log);
    form.SetDateBoxText(records::DateBoxText(kDay, kSettings));
    form.show();
    // The list as the screen shows it, painted once.
    form.findChild<QListView*>("ListBox1")->viewport()->grab();
    form.BitBtn1Click();
  }
}
BENCHMARK(Window)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
