// Opening an entry window from the main window on a busy day, against a day
// with no log yet: the whole sequence, from the reference lists to the window
// shown and painted, then closed. Run: build/bench/bench_opening. The figures
// that matter are ratios within one run: 10000 lines over 0 lines (no log),
// and 1000, 10000 and 100000 lines against each other.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "bench/visitlines.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/look.h"

namespace {

// The "no visits yet" message is answered at once.
class AnswerAtOnce : public windows::Dialogs {
 public:
  void ShowMessage(QWidget*, const records::Bytes&) override {}
  void ShowError(QWidget*, const records::Bytes& text) override {
    std::fprintf(stderr, "error: %s\n", records::DecodeCp932(text).c_str());
  }
  Answer AskSaveChanges(QWidget*) override { return Answer::Cancel; }
  Answer AskCloseUnsaved(QWidget*) override { return Answer::Yes; }
  DayAnswer AskSaveDate(QWidget*, const records::Bytes&, const records::Bytes&) override {
    return DayAnswer::Opened;
  }
};

const records::Moment kNow{{2010, 4, 9}, 9, 5, 7};

void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A working folder with the reference lists and, for a count above zero, the
// internal-medicine day log of kNow's date with that many visits.
struct WorkingFolder {
  std::filesystem::path path;
  std::filesystem::path previous = std::filesystem::current_path();

  explicit WorkingFolder(std::size_t visits) {
    std::string pattern = (std::filesystem::temp_directory_path() / "hokenshitsu-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = pattern;
    WriteFile(path / "Class.TXT", "1-1\r\n1-2\r\n2-1\r\n");
    WriteFile(path / "内科ITEM.CSV", records::Sjis("頭痛\r\n腹痛\r\n発熱\r\n"));
    if (visits > 0) {
      const auto settings = records::JapaneseDesktopSettings();
      WriteFile(path / (records::DateStem(kNow.date, settings) + "H.CSV"),
                bench::ShuffledDayLog(bench::InternalVisitLines(visits)));
    }
    std::filesystem::current_path(path);
  }
  ~WorkingFolder() {
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(path);
  }
};

void OpenEntryWindow(benchmark::State& state) {
  const WorkingFolder folder(static_cast<std::size_t>(state.range(0)));
  AnswerAtOnce dialogs;
  windows::Services services{dialogs, [] { return kNow; }, records::JapaneseDesktopSettings()};
  windows::TForm_top top(services);
  top.show();
  for (auto _ : state) {
    // Once the entry window is shown it is painted and closed, which ends
    // the opening.
    QTimer::singleShot(0, [] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        window->repaint();
        window->close();
      }
    });
    top.OpenEntryWindow(records::vkInternal);
  }
}

BENCHMARK(OpenEntryWindow)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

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
