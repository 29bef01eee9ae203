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
// earlier run present; "never seen": the cache file is removed too. The
// saves: a log of the day before is saved again before each iteration (a new
// file put in place of the old, as every save does). "after a save, in a
// window opened since": by this PC or another, with the refresh that the
// save or the window's opening starts; "after another PC's save, seen by the
// watch": the open window's watch over the folder (every three seconds) has
// looked since; "after another PC's save, at once": the choice comes before
// the watch looked. The pause stands for the teacher's time between.
// window_ms is how long the window's thread was held by the choice, out of
// the wait.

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
#include "reports/policy/calendar.h"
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
constexpr int kYears = 10;
// The folder is in its tenth school year, up to today: the logs of the last
// two months are the recent ones that another PC may be saving.
int FirstYear() {
  const records::Date today = records::LocalNow().date;
  return (today.month >= 4 ? today.year : today.year - 1) - (kYears - 1);
}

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

enum class Start { Warm, FirstInRun, NeverSeen, AfterSaveNewWindow, AfterOtherSaveWatched, AfterOtherSave };

// A log of the day before the window's, saved again as it was.
void SaveAgain() {
  const Folder& folder = TheFolder();
  for (records::Date day = reports::AddDays(folder.lastDay, -1);; day = reports::AddDays(day, -1)) {
    const Bytes path = records::DayLogPath(folder.path, day, records::vkInternal, kSettings);
    if (const auto bytes = records::ReadFileUnlessMissing(path)) {
      records::ReplaceFile(path, *bytes);
      return;
    }
  }
}

void Forget(Start start, const windows::Services& services) {
  if (start == Start::Warm) return;
  if (start == Start::AfterSaveNewWindow || start == Start::AfterOtherSaveWatched ||
      start == Start::AfterOtherSave) {
    SaveAgain();
    if (start == Start::AfterSaveNewWindow) windows::PrepareIndex(services, TheFolder().path);
    if (start == Start::AfterOtherSaveWatched) {
      // The look, and what the window's thread does with what it found.
      windows::WatchForSaves(services, TheFolder().path);
      windows::WaitForIndex();
      QCoreApplication::processEvents();
    }
    return;
  }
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
  // The window's own watch would look at the folder whenever its time came
  // round between two iterations; here it looks only where an action says.
  for (QTimer* timer : form.findChildren<QTimer*>()) {
    if (timer->interval() == windows::kWatchIntervalMs) timer->stop();
  }
  windows::WaitForIndex();
  QCoreApplication::processEvents();
  int choice = 0;
  double held = 0;  // seconds
  for (auto _ : state) {
    state.PauseTiming();
    Forget(start, services);
    Pause();
    state.ResumeTiming();
    const auto chosen = std::chrono::steady_clock::now();
    choice = 1 - choice;
    if (student) {
      students->setCurrentIndex(choice * 5);
      emit students->activated(choice * 5);
    } else {
      classes->setCurrentIndex(choice);
      emit classes->activated(choice);
    }
    held += std::chrono::duration<double>(std::chrono::steady_clock::now() - chosen).count();
    // Until the count is shown: on a share a reading may go on in the
    // background (the window meanwhile says 集計中).
    windows::WaitForIndex();
    QCoreApplication::processEvents();
  }
  state.counters["window_ms"] = benchmark::Counter(held * 1000, benchmark::Counter::kAvgIterations);
  auto* caption = form.findChild<QLabel*>(student ? "Label2" : "Label3");
  state.SetLabel(caption ? caption->text().toStdString() : "");
}

// The statistics of this school year, of all ten, and the last month's
// monthly report, each the first of a run (the log cache of the run
// dropped, its file kept), or with a log saved again by another PC before
// each.
void BeforeAReport(bool afterSave) {
  reports::DropLogCaches();
  if (afterSave) SaveAgain();
  Pause();
}

void Statistics(benchmark::State& state, int years, bool afterSave) {
  const Folder& folder = TheFolder();
  const reports::Period period{{FirstYear() + kYears - years, 4, 1}, {FirstYear() + kYears, 3, 31}};
  for (auto _ : state) {
    state.PauseTiming();
    BeforeAReport(afterSave);
    state.ResumeTiming();
    benchmark::DoNotOptimize(reports::ReadReport(folder.path, period, kSettings, folder.classes, {}));
  }
}

void Monthly(benchmark::State& state, bool afterSave) {
  const Folder& folder = TheFolder();
  for (auto _ : state) {
    state.PauseTiming();
    BeforeAReport(afterSave);
    state.ResumeTiming();
    benchmark::DoNotOptimize(reports::ReadMonthlyReport(folder.path, folder.lastDay.year,
                                                        folder.lastDay.month, kSettings, folder.classes, {}));
  }
}

int Make(const char* folder) {
  const Bytes path = records::FromNativePath(folder);
  bench::SchoolYearShape shape;
  shape.firstYear = FirstYear();
  shape.years = kYears;
  shape.until = records::LocalNow().date;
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
  add("ChooseStudent/after a save, in a window opened since",
      [](benchmark::State& s) { Choose(s, true, Start::AfterSaveNewWindow); });
  add("ChooseStudent/after another PC's save, seen by the watch",
      [](benchmark::State& s) { Choose(s, true, Start::AfterOtherSaveWatched); });
  add("ChooseStudent/after another PC's save, at once",
      [](benchmark::State& s) { Choose(s, true, Start::AfterOtherSave); });
  add("Statistics/school year", [](benchmark::State& s) { Statistics(s, 1, false); });
  add("Statistics/10 years", [](benchmark::State& s) { Statistics(s, 10, false); });
  add("Monthly", [](benchmark::State& s) { Monthly(s, false); });
  // After these the folder's check is out of date until an index looks at
  // the folder again: they come after the reports above.
  add("Statistics/school year, after another PC's save", [](benchmark::State& s) { Statistics(s, 1, true); });
  add("Monthly/after another PC's save", [](benchmark::State& s) { Monthly(s, true); });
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
