// One student's visits over many years, and the notice of the entry windows.
// Run: build/bench/bench_history. The figures that matter are ratios within
// one run:
// - HistoryWindow/10 years over ReadAndSplit/10 years: the history window
//   opened and a student chosen, against reading and splitting the same
//   logs into lines;
// - ChooseStudent on a school year of logs against the same choice with only
//   the day's log (warm: the index kept from an earlier window; cold: its
//   first reading of the folder);
// - ChooseStudent/10 years cold over ReadAndSplit/10 years: the first choice
//   of a run, which reads every log into the index, against reading and
//   splitting the same logs;
// - ChooseClass in the internal-medicine window, which counts the class's
//   fevers, over the same choice in the surgical window, which does not
//   (ten school years, the index warm; cold: its first reading);
// - OpenEntryWindow on a school year of logs, and on a very busy day of
//   10000 and 100000 lines, over the same with only the day's log.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "bench/benchdialogs.h"
#include "bench/visitlines.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/visit.h"
#include "reports/entry/history.h"
#include "reports/entry/visitindex.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/historyform.h"
#include "windows/reportdialogs.h"
#include "windows/theme.h"
#include "windows/visitnotice.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Sjis;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
constexpr int kClasses = 30;  // 1-1 … 3-10
constexpr int kStudents = 35;
constexpr int kInternalPerDay = 40;
constexpr int kSurgicalPerDay = 20;
constexpr int kSchoolDays = 200;

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path NativePath(const Bytes& path) { return fs::path(*records::ToNativePath(path)); }

Bytes ClassName(int index) { return std::to_string(index / 10 + 1) + "-" + std::to_string(index % 10 + 1); }

// The roster line of a student: number, a name of two parts, sex.
Bytes RosterLine(int number) {
  static const char* const family[] = {"山田", "鈴木", "佐藤", "高橋", "田中", "伊藤", "渡辺",
                                       "中村", "小林", "加藤", "吉田", "山口", "松本"};
  static const char* const given[] = {"花子", "太郎", "美咲", "翔太", "陽菜", "大輝", "結衣", "蓮"};
  return std::to_string(number) + "," + Sjis(family[number % 13]) + Sjis("　") + Sjis(given[number % 8]) +
         "," + Sjis(number % 2 ? "男" : "女");
}

// The school days of a school year starting in April of the year: the first
// weekdays from 6 April on.
std::vector<records::Date> SchoolDays(int year) {
  std::vector<records::Date> days;
  for (auto day = std::chrono::sys_days(std::chrono::year{year} / 4 / 6); days.size() < kSchoolDays;
       day += std::chrono::days{1}) {
    const std::chrono::weekday weekday(day);
    if (weekday == std::chrono::Saturday || weekday == std::chrono::Sunday) continue;
    const std::chrono::year_month_day date(day);
    days.push_back({static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day()))});
  }
  return days;
}

// A working folder of some school years of day logs (the last one ending in
// March of lastYear + 1), with the class list, rosters and complaint lists.
struct Folder {
  fs::path path;
  Bytes bytes;
  std::vector<Bytes> logs;
  records::Date lastDay;
  std::vector<Bytes> lastDayFeverClasses;  // of the last day's internal fevers, each once

  Folder(int firstYear, int years, bool withLogs) {
    std::string pattern = (fs::temp_directory_path() / "hokenshitsu-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path = pattern;
    bytes = records::FromNativePath(path.string());
    Bytes classList;
    fs::create_directory(path / "class");
    for (int c = 0; c < kClasses; ++c) {
      classList += ClassName(c) + "\r\n";
      Bytes roster;
      for (int s = 1; s <= kStudents; ++s) roster += RosterLine(s) + "\r\n";
      WriteFile(path / "class" / (ClassName(c) + ".CSV"), roster);
    }
    WriteFile(path / "Class.TXT", classList);
    WriteFile(NativePath(records::JoinPath(bytes, Sjis("内科ITEM.CSV"))), Sjis("頭痛\r\n腹痛\r\n発熱\r\n"));
    WriteFile(NativePath(records::JoinPath(bytes, Sjis("外科ITEM.CSV"))), Sjis("すり傷\r\n打撲\r\n"));

    std::mt19937 random(20260401);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int year = firstYear; year < firstYear + years; ++year) {
      for (const records::Date& day : SchoolDays(year)) {
        lastDay = day;
        lastDayFeverClasses.clear();
        if (!withLogs && !(year == firstYear + years - 1 && day == SchoolDays(year).back())) continue;
        for (const records::TVisitKind kind : {records::vkInternal, records::vkSurgical}) {
          Bytes log;
          const int count = kind == records::vkInternal ? kInternalPerDay : kSurgicalPerDay;
          for (int v = 0; v < count; ++v) {
            const Bytes cls = ClassName(pick(kClasses));
            const Bytes student = records::NormaliseStudent(RosterLine(1 + pick(kStudents)));
            const Bytes arrival = (pick(8) + 8 < 10 ? "0" : "") + std::to_string(pick(8) + 8) + ":" +
                                  std::to_string(10 + pick(50));
            Bytes line;
            if (kind == records::vkInternal) {
              records::TInternalEntryState state;
              state.StudentClass = cls;
              state.Student = student;
              state.ArrivalTime = arrival;
              state.LeaveHour = "10";
              state.LeaveMinute = "15";
              state.Complaint = Sjis(pick(2) ? "頭痛" : "腹痛");
              state.Cause1 = Sjis("睡眠不足");
              state.Onset = Sjis("今　朝");
              state.Sleep = Sjis("眠れた");
              state.Fatigue = Sjis("疲れない");
              state.Worries = Sjis("心配がない");
              state.Appetite = Sjis("食欲がある");
              state.FamilyTalk = Sjis("会話がある");
              state.SchoolLife = Sjis("楽しい");
              state.Treatment = Sjis("休養");
              state.Temperature = "36." + std::to_string(pick(10));
              // A few fevers a day, for the fever count.
              if (v % 17 == 0) {
                state.Temperature = "38.1";
                if (std::find(lastDayFeverClasses.begin(), lastDayFeverClasses.end(), cls) ==
                    lastDayFeverClasses.end())
                  lastDayFeverClasses.push_back(cls);
              }
              line = records::ComposeInternalLine(state);
            } else {
              records::TSurgicalEntryState state;
              state.StudentClass = cls;
              state.Student = student;
              state.ArrivalTime = arrival;
              state.LeaveHour = "10";
              state.LeaveMinute = "30";
              state.Temperature = "36.5";
              state.Complaint = Sjis("すり傷");
              state.BodyPart1 = Sjis("右ひざ");
              state.Cause = Sjis("転倒");
              state.Occurrence = Sjis("休み時間");
              state.Treatment = Sjis("消毒");
              state.StayLength = Sjis("１０分");
              line = records::ComposeSurgicalLine(state);
            }
            log += records::QuoteLine(line) + "\r\n";
          }
          const Bytes logPath = records::DayLogPath(bytes, day, kind, kSettings);
          WriteFile(NativePath(logPath), log);
          logs.push_back(logPath);
        }
      }
    }
  }
  ~Folder() { fs::remove_all(path); }
};

// Built once for the run.
Folder& TenYears() {
  static Folder folder(2016, 10, true);
  return folder;
}
Folder& SchoolYear() {
  static Folder folder(2025, 1, true);
  return folder;
}
Folder& DayOnly() {
  static Folder folder(2025, 1, false);
  return folder;
}
// The day's internal-medicine log of a very busy day: the day's own lines
// are what the entry window reads, loads and sorts.
Folder& MadeBusy(Folder& folder, std::size_t lines) {
  WriteFile(NativePath(records::DayLogPath(folder.bytes, folder.lastDay, records::vkInternal, kSettings)),
            bench::ShuffledDayLog(bench::InternalVisitLines(lines)));
  return folder;
}
Folder& BusyDay10000() {
  static Folder folder(2025, 1, false);
  static Folder& busy = MadeBusy(folder, 10000);
  return busy;
}
Folder& BusyDay100000() {
  static Folder folder(2025, 1, false);
  static Folder& busy = MadeBusy(folder, 100000);
  return busy;
}

struct InFolder {
  fs::path previous = fs::current_path();
  explicit InFolder(const Folder& folder) { fs::current_path(folder.path); }
  ~InFolder() { fs::current_path(previous); }
};

// The floor: every log of ten years read whole and split into lines.
void ReadAndSplit(benchmark::State& state) {
  const Folder& folder = TenYears();
  for (auto _ : state) {
    std::size_t lines = 0;
    for (const Bytes& path : folder.logs) {
      records::ForEachLine(records::ReadWholeFile(path), [&](std::string_view) { ++lines; });
    }
    benchmark::DoNotOptimize(lines);
  }
  state.counters["logs"] = static_cast<double>(folder.logs.size());
}
BENCHMARK(ReadAndSplit)->Name("ReadAndSplit/10 years")->Unit(benchmark::kMillisecond);

// The history window opened, a class and a student chosen, then closed.
void HistoryWindow(benchmark::State& state) {
  const Folder& folder = TenYears();
  const InFolder inFolder(folder);
  bench::AnsweredDialogs dialogs;
  bench::NoOutputs outputs;
  windows::Services services{dialogs, [&] { return records::Moment{folder.lastDay, 10, 0, 0}; }, kSettings};
  std::size_t visits = 0;
  for (auto _ : state) {
    auto* form = new windows::THistoryForm(services, outputs, folder.lastDay);
    auto* classes = form->findChild<QComboBox*>("ComboBox1");
    classes->setCurrentIndex(12);  // 2-3
    form->ClassChosen();
    form->findChild<QComboBox*>("ComboBox2")->setCurrentIndex(11);  // number 12
    form->StudentChosen();
    visits = form->Visits().size();
    delete form;
  }
  state.counters["visits"] = static_cast<double>(visits);
}
BENCHMARK(HistoryWindow)->Name("HistoryWindow/10 years")->Unit(benchmark::kMillisecond);

// Choosing a student in an internal-medicine window on the folder's last
// day; cold: the index is dropped first, as at the first window of a run.
void ChooseStudent(benchmark::State& state, Folder& (*which)(), bool cold) {
  const Folder& folder = which();
  const InFolder inFolder(folder);
  bench::AnsweredDialogs dialogs;
  windows::Services services{dialogs, [&] { return records::Moment{folder.lastDay, 10, 0, 0}; }, kSettings};
  windows::TForm1 form(services);
  form.SetClassChoices({"2-3"});
  form.LoadVisits(records::DayLogPath(folder.bytes, folder.lastDay, records::vkInternal, kSettings));
  form.SetDateBoxText(records::DateBoxText(folder.lastDay, kSettings));
  auto* classes = form.findChild<QComboBox*>("ComboBox1");
  classes->setCurrentIndex(0);
  emit classes->activated(0);
  auto* students = form.findChild<QComboBox*>("ComboBox2");
  int student = 0;
  windows::SharedVisitIndex().Refresh(folder.bytes, kSettings, {folder.lastDay, 10, 0, 0});
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      windows::SharedVisitIndex() = reports::VisitIndex();
      state.ResumeTiming();
    }
    student = (student + 1) % kStudents;
    students->setCurrentIndex(student);
    emit students->activated(student);
  }
}
BENCHMARK_CAPTURE(ChooseStudent, day log only, DayOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooseStudent, school year warm, SchoolYear, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooseStudent, school year cold, SchoolYear, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooseStudent, 10 years warm, TenYears, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ChooseStudent, 10 years cold, TenYears, true)->Unit(benchmark::kMillisecond);

// Choosing a class in an entry window on the last day of ten school years,
// the student box blank as 記入 leaves it: two classes with a fever that
// day, so that the count is made and its tooltip written. The internal-medicine window
// counts the class's fevers of the last three school days; the surgical
// window, which does the same without the count, is the floor. Warm: the
// index kept from an earlier choice; cold: the first choice of the run,
// which reads the folder into the index, as the visit notice does.
void ChooseClass(benchmark::State& state, records::TVisitKind kind, bool cold) {
  const Folder& folder = TenYears();
  const InFolder inFolder(folder);
  bench::AnsweredDialogs dialogs;
  windows::Services services{dialogs, [&] { return records::Moment{folder.lastDay, 10, 0, 0}; }, kSettings};
  records::InternalEntryState() = {};
  records::SurgicalEntryState() = {};
  std::unique_ptr<windows::EntryForm> form;
  if (kind == records::vkInternal) {
    form = std::make_unique<windows::TForm1>(services);
  } else {
    form = std::make_unique<windows::TForm2>(services);
  }
  if (folder.lastDayFeverClasses.size() < 2) {
    state.SkipWithError("the last day has fevers in fewer than two classes");
    return;
  }
  form->SetClassChoices({folder.lastDayFeverClasses[0], folder.lastDayFeverClasses[1]});
  form->LoadVisits(records::DayLogPath(folder.bytes, folder.lastDay, kind, kSettings));
  form->SetDateBoxText(records::DateBoxText(folder.lastDay, kSettings));
  auto* classes = form->findChild<QComboBox*>("ComboBox1");
  windows::SharedVisitIndex().Refresh(folder.bytes, kSettings, {folder.lastDay, 10, 0, 0});
  int choice = 0;
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      windows::SharedVisitIndex() = reports::VisitIndex();
      state.ResumeTiming();
    }
    choice = 1 - choice;
    classes->setCurrentIndex(choice);
    emit classes->activated(choice);
  }
  auto* fever = form->findChild<QLabel*>("Label3");
  state.SetLabel(fever ? fever->text().toStdString() : "no count");
}
BENCHMARK_CAPTURE(ChooseClass, surgical no count warm, records::vkSurgical, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChooseClass, internal fever count warm, records::vkInternal, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ChooseClass, internal fever count cold, records::vkInternal, true)
    ->Unit(benchmark::kMillisecond);

// The opening sequence from the main window to the entry window shown,
// painted and closed.
void OpenEntryWindow(benchmark::State& state, Folder& (*which)()) {
  const Folder& folder = which();
  const InFolder inFolder(folder);
  bench::AnsweredDialogs dialogs;
  windows::Services services{dialogs, [&] { return records::Moment{folder.lastDay, 10, 0, 0}; }, kSettings};
  windows::TForm_top top(services);
  top.show();
  for (auto _ : state) {
    QTimer::singleShot(0, [] {
      if (QWidget* window = QApplication::activeModalWidget()) {
        window->repaint();
        window->close();
      }
    });
    top.OpenEntryWindow(records::vkInternal);
  }
}
BENCHMARK_CAPTURE(OpenEntryWindow, day log only, DayOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenEntryWindow, busy day 10000 lines, BusyDay10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenEntryWindow, busy day 100000 lines, BusyDay100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenEntryWindow, school year, SchoolYear)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OpenEntryWindow, 10 years, TenYears)->Unit(benchmark::kMillisecond);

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
