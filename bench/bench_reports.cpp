// The statistics of a school year and of ten school years against their
// floor: opening, reading and splitting the same day logs into lines, which
// no report can avoid.
//
// Each year has 200 school days (weekdays from 1 April on), each with a log
// of 40 internal-medicine and one of 20 surgical visits, stored as the entry
// windows store them; the other days have no logs. Report reads the whole
// period and computes every table as the program does (ReadReport, which
// counts each few days as soon as they are read). ReadOnly (ReadPeriod) and
// ComputeOnly (ComputeReport on logs already read) are the same work done in
// two passes, and LoadOnly loads the logs as the entry windows do.
//
// Monthly reads the monthly report of November of the last school year as
// the program does (ReadMonthlyReport: the month, the month before, the same
// month a year before, and the class rosters). Three ratios of it, each
// pass by pass:
//   MonthlyOverMonthsAlone  against the same report in a folder that holds
//                           only what it reads: the logs of its three months,
//                           the class list and the rosters. Goal: at most
//                           1.5, so that the years of logs beside the three
//                           months cost it nothing.
//   MonthlyOverReading      against MonthlyReading, the three months' logs
//                           read as visits by the one reader of visit lines
//                           (ReadDay), each day let go, as the report does.
//   MonthlyOverFloor        against MonthlyFloor, which opens, reads and
//                           splits the three months' logs into lines.
//
// Run: build/bench/bench_reports. The figures that matter are ratios within
// one run: Report over Floor for the same years (goal: at most 1.5; the
// counter report/floor of ReportOverFloor measures it pass by pass), and
// Report of ten years over Report of one (goal: at most 11). Both the floor
// and the report run on one thread, so the wall times compare like with
// like; on a shared machine the CPU times are the steadier figure.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/regional.h"
#include "records/visitlist.h"
#include "reports/logs/visits.h"
#include "reports/stats/monthly.h"
#include "reports/stats/report.h"

namespace {

using records::Bytes;
using records::Lines;
using records::Sjis;

constexpr int kFirstYear = 2016;
constexpr int kSchoolDays = 200;
constexpr std::size_t kInternalVisits = 40;
constexpr std::size_t kSurgicalVisits = 20;

const Lines& Classes() {
  static const Lines classes = {"1-1", "1-2", "1-3", "1-4", "2-1", "2-2",
                                "2-3", "2-4", "3-1", "3-2", "3-3", "3-4"};
  return classes;
}

// Picks from fixed lists, the same at every run.
class Picker {
 public:
  Bytes From(const Lines& values) { return values[Below(values.size())]; }
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

 private:
  std::mt19937 random_{20160401};
};

Bytes TwoDigits(std::size_t n) { return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

constexpr std::size_t kClassSize = 35;

// The number, name and sex of a class's student of the number.
Bytes RosterLine(std::size_t number) {
  static const Lines family = {Sjis("山田"), Sjis("佐藤"), Sjis("髙橋"), Sjis("伊藤"), Sjis("渡辺"),
                               Sjis("中村"), Sjis("小林"), Sjis("加藤"), Sjis("吉田"), Sjis("山口")};
  static const Lines given = {Sjis("太郎"), Sjis("花子"), Sjis("翔太"), Sjis("ソラ"),
                              Sjis("表子"), Sjis("健一"), Sjis("美咲")};
  return std::to_string(number) + "," + family[number % family.size()] + Sjis("　") +
         given[number % given.size()] + "," + (number % 2 ? Sjis("男") : Sjis("女"));
}

// The class, number, name and sex of one of the students of a class.
Bytes Student(Picker& pick) { return pick.From(Classes()) + "," + RosterLine(1 + pick.Below(kClassSize)); }

Bytes Times(Picker& pick, std::string_view between) {
  const std::size_t arrival = 8 * 60 + pick.Below(8 * 60);
  const std::size_t leave = arrival + 5 + pick.Below(55);
  return TwoDigits(arrival / 60) + ":" + TwoDigits(arrival % 60) + Bytes(between) + TwoDigits(leave / 60) +
         ":" + TwoDigits(leave % 60);
}

Bytes InternalLine(Picker& pick) {
  static const Lines complaints = {Sjis("頭痛"),   Sjis("腹痛"),   Sjis("発熱"),  Sjis("気分不良"),
                                   Sjis("吐き気"), Sjis("めまい"), Sjis("倦怠感")};
  static const Lines causes = {Sjis("睡眠不足"),
                               Sjis("食べ過ぎ"),
                               Sjis("朝食抜き"),
                               Sjis("便　　秘"),
                               Sjis("冷　　え"),
                               Sjis("疲　　れ"),
                               Sjis("心理的"),
                               "",
                               "",
                               ""};
  static const Lines onsets = {Sjis("１時間前"), Sjis("今　朝"), Sjis("昨　夜"), ""};
  static const std::vector<Lines> answers = {
      {Sjis("眠れた"), Sjis("眠れない"), ""},       {Sjis("疲れる"), Sjis("疲れない"), ""},
      {Sjis("心配がある"), Sjis("心配がない"), ""}, {Sjis("食欲がある"), Sjis("食欲がない"), ""},
      {Sjis("会話がある"), Sjis("会話がない"), ""}, {Sjis("楽しい"), Sjis("楽しくない"), ""}};
  static const Lines treatments = {Sjis("休養"), Sjis("保健指導"), Sjis("授業に参加"), Sjis("相談（担任）")};
  Bytes line = Times(pick, ", ") + "," + Student(pick) + "," + pick.From(complaints);
  for (int cause = 0; cause < 3; ++cause) line += "," + pick.From(causes);
  line += "," + pick.From(onsets);
  for (const Lines& question : answers) line += "," + pick.From(question);
  return line + "," + pick.From(treatments) + ",3" + std::to_string(5 + pick.Below(4)) + "." +
         std::to_string(pick.Below(10));
}

Bytes SurgicalLine(Picker& pick) {
  static const Lines complaints = {Sjis("すり傷"), Sjis("打撲"), Sjis("切り傷"), Sjis("捻挫"), Sjis("鼻血")};
  static const Lines parts = {Sjis("頭"), Sjis("顔"), Sjis("右手"), Sjis("左ひざ"), Sjis("右足首"), "", ""};
  static const Lines causes = {Sjis("転倒"), Sjis("衝突"), Sjis("自損"), Sjis("不明")};
  static const Lines occurrences = {Sjis("休み時間"), Sjis("昼休み"), Sjis("授業中３限"), Sjis("部活中")};
  static const Lines treatments = {Sjis("消毒"), Sjis("患部冷却"), Sjis("湿布"), Sjis("固定")};
  static const Lines stays = {Sjis("５分"), Sjis("１０分"), Sjis("１５分"), Sjis("３０分"), Sjis("１時間")};
  Bytes line = Times(pick, ",") + "," + Student(pick) + ",36." + std::to_string(pick.Below(10)) + "," +
               pick.From(complaints);
  for (int part = 0; part < 3; ++part) line += "," + pick.From(parts);
  return line + "," + pick.From(causes) + "," + pick.From(occurrences) + "," + pick.From(treatments) + "," +
         pick.From(stays);
}

Bytes StoredLog(Lines lines) {
  Bytes log;
  for (const Bytes& line : lines) log += records::QuoteLine(line) + "\r\n";
  return log;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A working folder of school years from 1 April of kFirstYear on, made once.
struct SchoolYears {
  std::filesystem::path folder;
  Bytes path;
  reports::Period period;
  Lines classList = Classes();

  explicit SchoolYears(int years) {
    char pattern[] = "/tmp/hokenshitsu-bench-reports-XXXXXX";
    folder = mkdtemp(pattern);
    path = records::FromNativePath(folder.string());
    const auto settings = records::JapaneseDesktopSettings();
    Picker pick;
    using namespace std::chrono;
    for (int year = 0; year < years; ++year) {
      sys_days day = year_month_day{std::chrono::year{kFirstYear + year}, April, std::chrono::day{1}};
      for (int schoolDays = 0; schoolDays < kSchoolDays; ++day) {
        if (weekday{day} == Saturday || weekday{day} == Sunday) continue;
        const year_month_day ymd{day};
        const records::Date date{static_cast<int>(ymd.year()),
                                 static_cast<int>(static_cast<unsigned>(ymd.month())),
                                 static_cast<int>(static_cast<unsigned>(ymd.day()))};
        Lines internal, surgical;
        for (std::size_t i = 0; i < kInternalVisits; ++i) internal.push_back(InternalLine(pick));
        for (std::size_t i = 0; i < kSurgicalVisits; ++i) surgical.push_back(SurgicalLine(pick));
        WriteFile(records::DayLogPath(folder.string(), date, records::vkInternal, settings),
                  StoredLog(internal));
        WriteFile(records::DayLogPath(folder.string(), date, records::vkSurgical, settings),
                  StoredLog(surgical));
        ++schoolDays;
      }
    }
    period = {{kFirstYear, 4, 1}, {kFirstYear + years, 3, 31}};
    // The class list and a roster of each class, for the enrolment.
    Bytes classes;
    std::filesystem::create_directory(folder / "class");
    for (const Bytes& name : classList) {
      classes += name + "\r\n";
      Bytes roster;
      for (std::size_t number = 1; number <= kClassSize; ++number) roster += RosterLine(number) + "\r\n";
      WriteFile(folder / "class" / (name + ".CSV"), roster);
    }
    WriteFile(folder / "Class.TXT", classes);
  }
  ~SchoolYears() { std::filesystem::remove_all(folder); }
};

const SchoolYears& Years(int years) {
  static std::map<int, std::unique_ptr<SchoolYears>> made;
  auto& years_ = made[years];
  if (!years_) years_ = std::make_unique<SchoolYears>(years);
  return *years_;
}

// each(date) for every date of the period, first to last.
template <typename Each>
void ForEachDate(const reports::Period& period, Each each) {
  using namespace std::chrono;
  const auto daysOf = [](const records::Date& date) {
    return sys_days{year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                   std::chrono::day{static_cast<unsigned>(date.day)}}};
  };
  for (sys_days day = daysOf(period.first), last = daysOf(period.last); day <= last; ++day) {
    const year_month_day ymd{day};
    each(records::Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                       static_cast<int>(static_cast<unsigned>(ymd.day()))});
  }
}

// What no report can avoid: for each date of the periods and each kind,
// opening the log named as the entry windows name it, reading it whole and
// splitting it into lines. Returns the visit lines.
std::size_t FloorPass(const SchoolYears& years, const std::vector<reports::Period>& periods) {
  const auto settings = records::JapaneseDesktopSettings();
  std::size_t lines = 0;
  for (const reports::Period& period : periods)
    ForEachDate(period, [&](const records::Date& date) {
      for (const auto kind : {records::vkInternal, records::vkSurgical}) {
        const Bytes path = records::DayLogPath(years.path, date, kind, settings);
        const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (file < 0) continue;
        struct stat info {};
        fstat(file, &info);
        Bytes text(static_cast<std::size_t>(info.st_size), '\0');
        const ssize_t got = read(file, text.data(), text.size());
        close(file);
        text.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        records::ForEachLine(text, [&lines](std::string_view line) { lines += !line.empty(); });
      }
    });
  return lines;
}

std::size_t FloorPass(const SchoolYears& years) { return FloorPass(years, {years.period}); }

// The monthly report's month: November of the last school year.
constexpr int kReportMonth = 11;
int ReportYear(const SchoolYears& years) { return years.period.last.year - 1; }

// The three months that the monthly report reads.
std::vector<reports::Period> MonthlyPeriods(const SchoolYears& years) {
  const reports::MonthlyPeriods periods = reports::PeriodsOfMonth(ReportYear(years), kReportMonth);
  return {periods.current, periods.previous, periods.lastYear};
}

// A folder that holds only what the monthly report of the years reads: the
// logs of its three months, the class list and the rosters.
struct MonthsAlone {
  std::filesystem::path folder;
  Bytes path;

  explicit MonthsAlone(const SchoolYears& years) {
    char pattern[] = "/tmp/hokenshitsu-bench-months-XXXXXX";
    folder = mkdtemp(pattern);
    path = records::FromNativePath(folder.string());
    const auto settings = records::JapaneseDesktopSettings();
    namespace fs = std::filesystem;
    fs::copy(years.folder / "Class.TXT", folder / "Class.TXT");
    fs::copy(years.folder / "class", folder / "class");
    for (const reports::Period& period : MonthlyPeriods(years))
      ForEachDate(period, [&](const records::Date& date) {
        for (const auto kind : {records::vkInternal, records::vkSurgical}) {
          const fs::path log = records::DayLogPath(years.folder.string(), date, kind, settings);
          if (fs::exists(log)) fs::copy(log, folder / log.filename());
        }
      });
  }
  ~MonthsAlone() { std::filesystem::remove_all(folder); }
};

// The monthly report of the folder of the years as the program reads it.
// Returns its rows.
std::size_t MonthlyPass(const SchoolYears& years, std::string_view folder) {
  const reports::Report report = reports::ReadMonthlyReport(
      folder, ReportYear(years), kReportMonth, records::JapaneseDesktopSettings(), years.classList, {});
  std::size_t rows = 0;
  for (const reports::Table& table : report.tables) rows += table.rows.size();
  return rows;
}

// Every table of the period, as the program computes them. Returns the rows.
std::size_t ReportPass(const SchoolYears& years) {
  const reports::Report report =
      reports::ReadReport(years.path, years.period, records::JapaneseDesktopSettings(), years.classList, {});
  std::size_t rows = 0;
  for (const reports::Table& table : report.tables) rows += table.rows.size();
  return rows;
}

void Floor(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(FloorPass(years));
}

// The day logs loaded as the entry windows load them, and nothing more.
void LoadOnly(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  const auto settings = records::JapaneseDesktopSettings();
  for (auto _ : state) {
    std::size_t lines = 0;
    ForEachDate(years.period, [&](const records::Date& date) {
      for (const auto kind : {records::vkInternal, records::vkSurgical}) {
        const Bytes name = records::DateStem(date, settings) + records::DayLogEnding(kind);
        if (!records::EntryExists(years.path, name)) continue;
        records::VisitList list;
        records::LoadDayLog(list, records::JoinPath(years.path, name));
        lines += list.Count();
      }
    });
    benchmark::DoNotOptimize(lines);
  }
}

void Report(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  std::size_t rows = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rows = ReportPass(years));
  state.counters["rows"] = static_cast<double>(rows);
}

// A goal's ratio itself: each iteration times one floor pass and one pass
// of the program right after it, and the counter is the median of their
// ratios. On a shared machine whose speed drifts from one second to the
// next, two passes side by side see the same machine, where the medians of
// two benchmarks, taken seconds apart, may not.
template <typename FloorOf, typename PassOf>
void MedianRatio(benchmark::State& state, const char* counter, FloorOf floorPass, PassOf pass) {
  const auto seconds = [](auto run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  std::vector<double> ratios;
  for (auto _ : state) {
    const double floor = seconds([&] { benchmark::DoNotOptimize(floorPass()); });
    const double program = seconds([&] { benchmark::DoNotOptimize(pass()); });
    ratios.push_back(program / floor);
  }
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2),
                   ratios.end());
  state.counters[counter] = ratios[ratios.size() / 2];
}

void ReportOverFloor(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  MedianRatio(
      state, "report/floor", [&] { return FloorPass(years); }, [&] { return ReportPass(years); });
}

void MonthlyFloor(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  const std::vector<reports::Period> periods = MonthlyPeriods(years);
  for (auto _ : state) benchmark::DoNotOptimize(FloorPass(years, periods));
}

// The three months' logs read as visits, as the monthly report reads them.
// Returns the visits.
std::size_t ReadingPass(const SchoolYears& years) {
  const auto settings = records::JapaneseDesktopSettings();
  std::size_t visits = 0;
  for (const reports::Period& period : MonthlyPeriods(years))
    ForEachDate(period, [&](const records::Date& date) {
      for (const reports::DayLogVisits& log : reports::ReadDay(years.path, date, settings))
        visits += log.visits.size();
    });
  return visits;
}

void MonthlyReading(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ReadingPass(years));
}

void Monthly(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  std::size_t rows = 0;
  for (auto _ : state) benchmark::DoNotOptimize(rows = MonthlyPass(years, years.path));
  state.counters["rows"] = static_cast<double>(rows);
}

void MonthlyOverFloor(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  const std::vector<reports::Period> periods = MonthlyPeriods(years);
  MedianRatio(
      state, "monthly/floor", [&] { return FloorPass(years, periods); },
      [&] { return MonthlyPass(years, years.path); });
}

void MonthlyOverReading(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  MedianRatio(
      state, "monthly/reading", [&] { return ReadingPass(years); },
      [&] { return MonthlyPass(years, years.path); });
}

void MonthlyOverMonthsAlone(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  const MonthsAlone alone(years);
  MedianRatio(
      state, "monthly/months alone", [&] { return MonthlyPass(years, alone.path); },
      [&] { return MonthlyPass(years, years.path); });
}

// Only the reading of the period as visits, without the counting.
void ReadOnly(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  const auto settings = records::JapaneseDesktopSettings();
  for (auto _ : state) {
    benchmark::DoNotOptimize(reports::ReadPeriod(years.path, years.period, settings));
  }
}

// Only the counting, on visits already read.
void ComputeOnly(benchmark::State& state) {
  const SchoolYears& years = Years(static_cast<int>(state.range(0)));
  const auto logs = reports::ReadPeriod(years.path, years.period, records::JapaneseDesktopSettings());
  for (auto _ : state) {
    benchmark::DoNotOptimize(reports::ComputeReport(logs, years.period, years.classList, {}));
  }
}

}  // namespace

BENCHMARK(Floor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Report)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReadOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ComputeOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReportOverFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MonthlyFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MonthlyReading)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Monthly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MonthlyOverMonthsAlone)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MonthlyOverReading)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(MonthlyOverFloor)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
