// 記入, 削除 and 修正 in an internal-medicine entry window on a day of 100 visits,
// with the window's recovery file, which each of them writes and flushes to
// the disk, and without it. Run: build/bench/bench_entry. The figures that
// matter are the ratios within one run: Enter/with recovery file over
// Enter/without, and Delete and Correct likewise; each time is the teacher's
// wait for one press (Correct: 修正 on a line, then 記入 replacing it). The folder is under TMPDIR, on the
// disk a school's PC would write to when TMPDIR is on it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QListView>
#include <filesystem>
#include <fstream>

#include "bench/visitlines.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/files.h"
#include "records/visit.h"
#include "windows/H_Raisitu.h"
#include "windows/dialogs.h"
#include "windows/look.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Sjis;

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

// What one press does, and what puts the list back to its 100 visits
// after it, untimed.
enum class Press { Enter, Delete, Correct };

void EntryPress(benchmark::State& state, Press press, bool recoveryFile) {
  const Folder folder;
  AnswerAtOnce dialogs;
  windows::Services services{dialogs, [] { return records::Moment{kDay, 10, 27, 0}; }, kSettings};
  records::InternalEntryState() = {};
  records::InternalEntryState().StudentClass = "2-1";
  records::InternalEntryState().Student = records::NormaliseStudent(Sjis("07,加藤　遥,女"));
  records::InternalEntryState().Complaint = Sjis("頭痛");
  windows::TForm1 form(services);
  form.SetClassChoices({"2-1"});
  form.LoadVisits(records::DayLogPath(records::WorkingFolder(), kDay, records::vkInternal, kSettings));
  form.SetDateBoxText(records::DateBoxText(kDay, kSettings));
  if (recoveryFile) form.KeepRecovery(kDay);
  auto* list = form.findChild<QListView*>("ListBox1");
  const auto select = [&](int row) {
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
  };
  // The line that 記入 adds, at its place: the entry state's with the
  // student chosen, the clock standing still.
  Bytes line;
  const auto enteredRow = [&] {
    for (std::size_t row = 0; row < form.Visits().Count(); ++row) {
      if (form.Visits().LineAt(row) == line) return static_cast<int>(row);
    }
    return -1;
  };
  // 記入 clears the student: the teacher chooses the next one, untimed.
  auto* studentBox = form.findChild<QComboBox*>("ComboBox2");
  const Bytes student = records::NormaliseStudent(Sjis("07,加藤　遥,女"));
  const auto chooseStudent = [&] {
    records::InternalEntryState().Student = student;
    studentBox->setEditText(QString::fromStdString(records::DecodeCp932(student)));
    line = records::ComposeInternalLine(records::InternalEntryState());
  };
  // One change first, so that the recovery file and its folder are there.
  chooseStudent();
  form.BitBtn2Click();
  chooseStudent();
  if (enteredRow() < 0) state.SkipWithError("記入 recorded no visit");
  for (auto _ : state) {
    if (press == Press::Correct) {
      state.PauseTiming();
      select(static_cast<int>(kVisits / 2));
      state.ResumeTiming();
      form.BitBtn5Click();
      form.BitBtn2Click();
    } else if (press == Press::Enter) {
      form.BitBtn2Click();
      state.PauseTiming();
      select(enteredRow());
      form.BitBtn4Click();
      chooseStudent();
      state.ResumeTiming();
    } else {
      state.PauseTiming();
      select(enteredRow());
      state.ResumeTiming();
      form.BitBtn4Click();
      state.PauseTiming();
      form.BitBtn2Click();
      chooseStudent();
      state.ResumeTiming();
    }
  }
  state.SetLabel(std::to_string(form.Visits().Count()) + " lines in the list");
}
BENCHMARK_CAPTURE(EntryPress, Enter / without recovery file, Press::Enter, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Enter / with recovery file, Press::Enter, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Delete / without recovery file, Press::Delete, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Delete / with recovery file, Press::Delete, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Correct / without recovery file, Press::Correct, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EntryPress, Correct / with recovery file, Press::Correct, true)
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
