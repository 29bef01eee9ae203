// The teacher's waits on a working folder of ten school years, wherever the
// folder is: run once on a local disk and once on a file share (bench/
// share_bench.sh), the two give each action's wait on the share and its
// ratio to the local one.
//
//   bench_share --make FOLDER        writes the ten school years, class list
//                                    and rosters
//   BENCH_FOLDER=FOLDER bench_share [benchmark flags]
//
// BENCH_PAUSE_MS (default 0) is slept, outside the timing, before each
// iteration, so that the client's caches of file attributes (a second
// under FUSE) have run out, as between two choices of a teacher.
// BENCH_ITERATIONS fixes the number of iterations of each action.
// "first in a run": the index and the log cache are dropped before each
// iteration, as at the first choice after a start, with the cache file of an
// earlier run present; "never seen": the cache file is removed too.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "bench/schoolyear.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/files.h"
#include "reports/entry/visitindex.h"
#include "reports/logs/daylogfiles.h"
#include "reports/logs/logcache.h"
#include "reports/stats/monthly.h"
#include "reports/stats/report.h"
#include "windows/H_Raisitu.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/indexbuilder.h"
#include "windows/theme.h"
#include "windows/visitnotice.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;

class AnswerAtOnce : public windows::Dialogs {
 public:
  void ShowMessage(QWidget*, const Bytes&) override {}
  void ShowError(QWidget*, const Bytes& text) override {
    std::fprintf(stderr, "error: %s\n", records::DecodeCp932(text).c_str());
  }
  Answer AskSaveChanges(QWidget*) override { return Answer::Cancel; }
  Answer AskCloseUnsaved(QWidget*) override { return Answer::Yes; }
  DayAnswer AskSaveDate(QWidget*, const Bytes&, const Bytes&) override { return DayAnswer::Opened; }
};

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
constexpr int kFirstYear = 2016;
constexpr int kYears = 10;

// The folder under test and what the actions need of it.
struct Folder {
  Bytes path;
  records::Date lastDay;
  records::Lines classes;
};

Folder& TheFolder() {
  static Folder folder = [] {
    Folder f;
    const char* given = getenv("BENCH_FOLDER");
    if (given == nullptr) throw std::runtime_error("BENCH_FOLDER is not set");
    f.path = records::FromNativePath(given);
    const auto logs = reports::FindDayLogs(f.path, kSettings, {{2100, 1, 1}, 0, 0, 0});
    if (logs.empty()) throw std::runtime_error("no day logs in BENCH_FOLDER");
    f.lastDay = logs.back().date;
    f.classes = {"1-1", "2-2"};
    return f;
  }();
  return folder;
}

records::Moment Now() { return {TheFolder().lastDay, 10, 0, 0}; }

void Pause() {
  static const int ms = [] {
    const char* given = getenv("BENCH_PAUSE_MS");
    return given ? std::atoi(given) : 0;
  }();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

enum class Start { Warm, FirstInRun, NeverSeen };

void Forget(Start start) {
  if (start == Start::Warm) return;
  windows::SharedVisitIndex() = reports::VisitIndex();
  reports::DropLogCaches();
  if (start == Start::NeverSeen) {
    std::error_code ignored;
    fs::remove(*records::ToNativePath(reports::LogCache::FileOf(TheFolder().path)), ignored);
  }
}

struct InFolder {
  fs::path previous = fs::current_path();
  InFolder() { fs::current_path(*records::ToNativePath(TheFolder().path)); }
  ~InFolder() { fs::current_path(previous); }
};

// The main window's 内科 button: the entry window opened on the last day,
// painted and closed.
void OpenEntryWindow(benchmark::State& state) {
  const InFolder inFolder;
  AnswerAtOnce dialogs;
  windows::Services services{dialogs, Now, kSettings};
  windows::TForm_top top(services);
  top.show();
  for (auto _ : state) {
    state.PauseTiming();
    Pause();
    state.ResumeTiming();
    QTimer::singleShot(0, [] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        window->repaint();
        window->close();
      }
    });
    top.OpenEntryWindow(records::vkInternal);
  }
}

// An internal-medicine window on the last day; each iteration chooses the
// other class (the fever count) or the other student (the notice).
void Choose(benchmark::State& state, bool student, Start start) {
  const InFolder inFolder;
  const Folder& folder = TheFolder();
  AnswerAtOnce dialogs;
  windows::Services services{dialogs, Now, kSettings};
  windows::TForm1 form(services);
  form.SetClassChoices(folder.classes);
  form.LoadVisits(records::DayLogPath(folder.path, folder.lastDay, records::vkInternal, kSettings));
  form.SetDateBoxText(records::DateBoxText(folder.lastDay, kSettings));
  auto* classes = form.findChild<QComboBox*>("ComboBox1");
  auto* students = form.findChild<QComboBox*>("ComboBox2");
  classes->setCurrentIndex(0);
  emit classes->activated(0);
  windows::WaitForIndex();
  QCoreApplication::processEvents();
  int choice = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Forget(start);
    Pause();
    state.ResumeTiming();
    choice = 1 - choice;
    if (student) {
      students->setCurrentIndex(choice * 5);
      emit students->activated(choice * 5);
    } else {
      classes->setCurrentIndex(choice);
      emit classes->activated(choice);
    }
    // Until the count is shown: on a share the first reading of a run goes
    // on in the background (the window meanwhile says 集計中).
    windows::WaitForIndex();
    QCoreApplication::processEvents();
  }
  auto* caption = form.findChild<QLabel*>(student ? "Label2" : "Label3");
  state.SetLabel(caption ? caption->text().toStdString() : "");
}

// The statistics of the last school year, of all ten, and the last month's
// monthly report, each the first of a run (the log cache of the run
// dropped, its file kept).
void Statistics(benchmark::State& state, int years) {
  const Folder& folder = TheFolder();
  const reports::Period period{{kFirstYear + kYears - years, 4, 1}, {kFirstYear + kYears, 3, 31}};
  for (auto _ : state) {
    state.PauseTiming();
    reports::DropLogCaches();
    Pause();
    state.ResumeTiming();
    benchmark::DoNotOptimize(reports::ReadReport(folder.path, period, kSettings, folder.classes, {}));
  }
}

void Monthly(benchmark::State& state) {
  const Folder& folder = TheFolder();
  for (auto _ : state) {
    state.PauseTiming();
    reports::DropLogCaches();
    Pause();
    state.ResumeTiming();
    benchmark::DoNotOptimize(reports::ReadMonthlyReport(folder.path, folder.lastDay.year,
                                                        folder.lastDay.month, kSettings, folder.classes, {}));
  }
}

int Make(const char* folder) {
  const Bytes path = records::FromNativePath(folder);
  bench::SchoolYearShape shape;
  shape.firstYear = kFirstYear;
  shape.years = kYears;
  shape.varied = true;
  bench::WriteSchoolYears(path, shape, kSettings);
  // The classes and rosters of the generated students' numbers, 01 to 30
  // (their names do not change what a choice costs).
  Bytes classList;
  fs::create_directories(fs::path(folder) / "class");
  for (const char* cls : {"1-1", "1-2", "1-3", "2-1", "2-2", "2-3", "3-1", "3-2", "3-3"}) {
    classList += Bytes(cls) + "\r\n";
    Bytes roster;
    for (int n = 1; n <= 30; ++n) roster += (n < 10 ? "0" : "") + std::to_string(n) + ",\r\n";
    std::ofstream(fs::path(folder) / "class" / (std::string(cls) + ".CSV"), std::ios::binary) << roster;
  }
  std::ofstream(fs::path(folder) / "Class.TXT", std::ios::binary) << classList;
  return 0;
}

void Register() {
  const char* given = getenv("BENCH_ITERATIONS");
  const int iterations = given ? std::atoi(given) : 0;
  const auto add = [&](const char* name, auto&& function, int fixed = 0) {
    auto* b = benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (fixed > 0) {
      b->Iterations(fixed);
    } else if (iterations > 0) {
      b->Iterations(iterations);
    }
  };
  add("OpenEntryWindow", OpenEntryWindow);
  add("ChooseClass/warm", [](benchmark::State& s) { Choose(s, false, Start::Warm); });
  add("ChooseClass/first in a run", [](benchmark::State& s) { Choose(s, false, Start::FirstInRun); });
  add("ChooseStudent/warm", [](benchmark::State& s) { Choose(s, true, Start::Warm); });
  add("ChooseStudent/first in a run", [](benchmark::State& s) { Choose(s, true, Start::FirstInRun); });
  add("Statistics/school year", [](benchmark::State& s) { Statistics(s, 1); });
  add("Statistics/10 years", [](benchmark::State& s) { Statistics(s, 10); });
  add("Monthly", Monthly);
  // The very first start on the folder: once.
  add(
      "ChooseStudent/never seen", [](benchmark::State& s) { Choose(s, true, Start::NeverSeen); }, 1);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && std::string_view(argv[1]) == "--make") return Make(argv[2]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
