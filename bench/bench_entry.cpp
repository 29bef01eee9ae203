// 記入, 修正 and 削除 in an internal-medicine entry window on a day of 100 visits,
// with the window's recovery file, which each of them writes and flushes to
// the disk, and without it. Run: build/bench/bench_entry. The figures that
// matter are the ratios within one run: Enter/with recovery file over
// Enter/without, and Correct (修正 then 記入) and Delete likewise; each time is the teacher's wait for
// one press. The folder is under TMPDIR, on the disk a school's PC would
// write to when TMPDIR is on it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bench/benchdialogs.h"
#include "bench/visitlines.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/files.h"
#include "records/visit.h"
#include "windows/H_Raisitu.h"
#include "windows/dialogs.h"
#include "windows/theme.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Sjis;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
const records::Date kDay{2026, 12, 16};
constexpr std::size_t kVisits = 100;

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A working folder with the day's log of 100 visits, made the working folder
// for the benchmark's life.
struct Folder {
  fs::path path;
  fs::path previous = fs::current_path();
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "hokenshitsu-entry-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = pattern;
    fs::create_directory(path / "class");
    WriteFile(path / "Class.TXT", "2-1\r\n");
    WriteFile(path / "class" / "2-1.CSV", Sjis("07,加藤　遥,女\r\n"));
    const Bytes folder = records::FromNativePath(path.string());
    WriteFile(*records::ToNativePath(records::DayLogPath(folder, kDay, records::vkInternal, kSettings)),
              bench::ShuffledDayLog(bench::InternalVisitLines(kVisits)));
    fs::current_path(path);
  }
  ~Folder() {
    fs::current_path(previous);
    fs::remove_all(path);
  }
};

// What one press does; what puts the list back to its 100 visits after it,
// and chooses the child, is untimed.
enum class Press { Enter, Correct, Delete };

void EntryPress(benchmark::State& state, Press press, bool recoveryFile) {
  const Folder folder;
  bench::AnsweredDialogs dialogs;
  windows::Services services{dialogs, [] { return records::Moment{kDay, 10, 27, 0}; }, kSettings};
  records::InternalEntryState() = {};
  windows::TForm1 form(services);
  form.SetClassChoices({"2-1"});
  form.SetComplaintChoices({Sjis("頭痛")});
  form.LoadVisits(records::DayLogPath(records::WorkingFolder(), kDay, records::vkInternal, kSettings));
  form.SetDateBoxText(records::DateBoxText(kDay, kSettings));
  if (recoveryFile) form.KeepRecovery(kDay);
  auto* list = form.findChild<QListView*>("ListBox1");
  const auto choose = [&](const char* boxName, int index) {
    auto* box = form.findChild<QComboBox*>(boxName);
    box->setCurrentIndex(index);
    emit box->activated(index);
  };
  const auto select = [&](int row) {
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
  };
  choose("ComboBox1", 0);  // 2-1
  choose("ComboBox3", 0);  // 頭痛
  // 記入 of the child, who is chosen again first, as 記入 clears the choice;
  // returns the row of the line.
  // The row of the line that the last change put in: the first where the
  // list differs from before.
  const auto changedRow = [&](const records::Lines& before) {
    const records::Lines& after = form.Visits().All();
    std::size_t row = 0;
    while (row < before.size() && row < after.size() && before[row] == after[row]) ++row;
    return static_cast<int>(std::min(row, after.size() - 1));
  };
  const auto enter = [&] {
    choose("ComboBox2", 0);
    const records::Lines before = form.Visits().All();
    form.BitBtn2Click();
    return changedRow(before);
  };
  // One change first, so that the recovery file and its folder are there.
  int row = enter();
  int temperature = 0;
  for (auto _ : state) {
    switch (press) {
      case Press::Enter: {
        state.PauseTiming();
        choose("ComboBox2", 0);
        const records::Lines before = form.Visits().All();
        state.ResumeTiming();
        form.BitBtn2Click();
        state.PauseTiming();
        select(changedRow(before));
        form.BitBtn4Click();
        state.ResumeTiming();
        break;
      }
      case Press::Correct:
        // 修正 of the line entered: another temperature, then 記入.
        state.PauseTiming();
        select(row);
        form.CorrectVisit();
        temperature = 1 - temperature;
        choose("ComboBox19", 1 + temperature);
        state.ResumeTiming();
        form.BitBtn2Click();
        break;
      case Press::Delete:
        state.PauseTiming();
        select(row);
        state.ResumeTiming();
        form.BitBtn4Click();
        state.PauseTiming();
        row = enter();
        state.ResumeTiming();
        break;
    }
  }
  state.SetLabel(std::to_string(form.Visits().Count()) + " lines in the list");
}
BENCHMARK_CAPTURE(EntryPress, Enter / without recovery file, Press::Enter, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Enter / with recovery file, Press::Enter, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Correct / without recovery file, Press::Correct, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Correct / with recovery file, Press::Correct, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Delete / without recovery file, Press::Delete, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Delete / with recovery file, Press::Delete, true)
    ->Unit(benchmark::kMillisecond);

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
