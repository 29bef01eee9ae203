// The injury-benefit ledger of a school year of 200 cases, each with two or
// three months of treatment. Run: build/bench/bench_ledger. The figures that
// matter are ratios within one run:
// - ReadLedger over ReadCaseFiles: the cases read and parsed, against
//   listing the folder and reading each file's bytes (the floor: the same
//   files opened and read on the same thread);
// - OpenLedgerWindow, the teacher's wait for the window (the ledger read,
//   its table, this month's tasks and the warnings), over ReadCaseFiles.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "bench/benchdialogs.h"
#include "records/codepage.h"
#include "records/files.h"
#include "reports/ledger/injurycasefile.h"
#include "reports/ledger/injuryledger.h"
#include "reports/ledger/injuryreport.h"
#include "windows/dialogs.h"
#include "windows/ledgerform.h"
#include "windows/reportdialogs.h"

namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Sjis;

// A working folder of 200 cases of school year 2026, made once.
const fs::path& Folder() {
  static const fs::path folder = [] {
    const fs::path path = fs::temp_directory_path() / "hokenshitsu-bench-ledger";
    fs::remove_all(path);
    fs::create_directories(path);
    const std::u8string native = path.u8string();
    const Bytes cases = records::JoinPath(records::FromNativePath(std::string(native.begin(), native.end())),
                                          reports::CaseFolderName());
    for (int i = 0; i < 200; ++i) {
      const records::Date date{2026 + (i >= 150 ? 1 : 0), 4 + (i % 150) / 17 % 9, 1 + i % 28};
      char line[200];
      std::snprintf(line, sizeof line, "10:%02d,11:05,%d-%d,%02d,", i % 60, 1 + i % 3, 1 + i % 4, 1 + i % 35);
      reports::InjuryCase injury = reports::CaseFromVisit(
          records::vkSurgical, date,
          line + Sjis("加藤　遥,女,36.5,捻挫,右足首,,,転倒,部活中,医療受診（顧問）,３０分"));
      injury.place = Sjis("運動場");
      injury.diagnosis = Sjis(i % 2 ? "捻挫" : "骨折");
      injury.account = Sjis("ボールを追って転倒し、右足首をひねった。");
      if (i % 5 != 0) injury.reported = date;
      for (int m = 0; m < 2 + i % 2; ++m) {
        reports::MedicalMonth month;
        month.provider = Sjis(m == 2 ? "駅前薬局" : "市立病院");
        month.year = date.year;
        month.month = date.month;
        month.form = static_cast<reports::FormState>(1 + (i + m) % 3);
        month.cost = reports::Cost{200 + 37 * ((i + m) % 11), m == 2};
        injury.months.push_back(month);
      }
      reports::CreateCase(cases, injury);
    }
    return path;
  }();
  return folder;
}

Bytes FolderBytes() {
  const std::u8string text = Folder().u8string();
  return records::FromNativePath(std::string(text.begin(), text.end()));
}

void ReadCaseFiles(benchmark::State& state) {
  const Bytes cases = records::JoinPath(FolderBytes(), reports::CaseFolderName());
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const records::FolderEntry& entry : records::ListFolderEntries(cases, records::EntryDetail::Names)) {
      bytes += records::ReadWholeFile(records::JoinPath(cases, entry.name)).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(ReadCaseFiles)->Unit(benchmark::kMillisecond);

void ReadLedger(benchmark::State& state) {
  const Bytes folder = FolderBytes();
  for (auto _ : state) {
    const reports::Ledger ledger = reports::ReadLedger(folder);
    if (ledger.cases.size() != 200) state.SkipWithError("not 200 cases");
    benchmark::DoNotOptimize(reports::TasksOf(ledger).size());
  }
}
BENCHMARK(ReadLedger)->Unit(benchmark::kMillisecond);

void LedgerReport(benchmark::State& state) {
  const reports::Ledger ledger = reports::ReadLedger(FolderBytes());
  for (auto _ : state) {
    benchmark::DoNotOptimize(reports::LedgerReport(ledger, {{2026, 4, 1}, {2027, 3, 31}}, {}).tables.size());
  }
}
BENCHMARK(LedgerReport)->Unit(benchmark::kMillisecond);

void OpenLedgerWindow(benchmark::State& state) {
  bench::AnsweredDialogs dialogs;
  bench::NoOutputs outputs;
  windows::Services services{dialogs, [] { return records::Moment{{2027, 1, 20}, 10, 0, 0}; }, {}};
  const fs::path previous = fs::current_path();
  fs::current_path(Folder());
  for (auto _ : state) {
    windows::TLedgerForm form(services, outputs, {2027, 1, 20});
    benchmark::DoNotOptimize(form.ShownCases().size());
  }
  fs::current_path(previous);
}
BENCHMARK(OpenLedgerWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  fs::remove_all(Folder());
  return 0;
}
