// The teacher's wait for importing the rosters of a large school: 3 grades of
// 9 classes of 40 students (1,080 children), as the school's system exports
// them with a header line (学年,組,番号,氏名,ふりがな,性別,学籍番号), each
// against a floor that does the unavoidable part of the same work:
//   ReadAndPlan/csv-sjis, csv-utf8
//                 the file's table read, its columns recognised and the
//                 import planned; floor: the same bytes split at every line
//                 end and comma, with no quoting, decoding or checks.
//   ReadAndPlan/xlsx
//                 the same table as a workbook's first sheet; floor: every
//                 entry of the workbook unpacked with minizip, as the reader
//                 must before it reads a cell.
//   Write         the class list and the 27 rosters written into a folder
//                 that holds earlier lists (each kept first, each replaced in
//                 one step); floor: the same bytes written to 28 new files
//                 with plain writes.
// The ratios are measured pass by pass in one run, on one thread.
//
// Run: build/bench/bench_import

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <unzip.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lists/rosterimport.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/regional.h"

namespace {

namespace fs = std::filesystem;

constexpr int kGrades = 3, kClasses = 9, kStudents = 40;

const char* const kFamily[] = {"佐藤", "鈴木", "高橋", "田中", "伊藤",
                               "渡辺", "山本", "中村", "小林", "加藤"};
const char* const kGiven[] = {"遥", "蓮", "結衣", "陽翔", "葵", "湊", "凛", "大和", "紬", "悠真"};
const char* const kKana[] = {"さとう",   "すずき",   "たかはし", "たなか",   "いとう",
                             "わたなべ", "やまもと", "なかむら", "こばやし", "かとう"};

struct Student {
  int grade, klass, number;
  std::string name, kana, sex, id;  // UTF-8
};

// The school; the other one's children are of the other sex, so that every
// list differs from the school's.
std::vector<Student> School(bool other = false) {
  std::vector<Student> students;
  int id = 20250001;
  for (int g = 1; g <= kGrades; ++g)
    for (int c = 1; c <= kClasses; ++c)
      for (int n = 1; n <= kStudents; ++n) {
        const int i = (g * 31 + c * 7 + n) % 10;
        students.push_back({g, c, n, std::string(kFamily[i]) + "　" + kGiven[(i + n) % 10],
                            std::string(kKana[i]) + " " + std::to_string(n),
                            (n % 2 != 0) != other ? "男" : "女", std::to_string(id++)});
      }
  return students;
}

std::string CsvUtf8(bool other = false) {
  std::ostringstream out;
  out << "学年,組,番号,氏名,ふりがな,性別,学籍番号\r\n";
  for (const Student& s : School(other))
    out << s.grade << ',' << s.klass << ',' << s.number << ",\"" << s.name << "\"," << s.kana << ',' << s.sex
        << ',' << s.id << "\r\n";
  return out.str();
}

struct Fixture {
  fs::path top = fs::temp_directory_path() / ("hokenshitsu-import-" + std::to_string(::getpid()));
  std::string utf8 = CsvUtf8();
  std::string sjis = *records::EncodeCp932(utf8);
  std::string xlsx;
  Fixture() {
    fs::create_directories(top);
    const fs::path book = top / "roster.xlsx";
    lxw_workbook* workbook = workbook_new(book.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    const char* heads[] = {"学年", "組", "番号", "氏名", "ふりがな", "性別", "学籍番号"};
    for (int c = 0; c < 7; ++c)
      worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), heads[c], nullptr);
    lxw_row_t row = 1;
    for (const Student& s : School()) {
      worksheet_write_number(sheet, row, 0, s.grade, nullptr);
      worksheet_write_number(sheet, row, 1, s.klass, nullptr);
      worksheet_write_number(sheet, row, 2, s.number, nullptr);
      worksheet_write_string(sheet, row, 3, s.name.c_str(), nullptr);
      worksheet_write_string(sheet, row, 4, s.kana.c_str(), nullptr);
      worksheet_write_string(sheet, row, 5, s.sex.c_str(), nullptr);
      worksheet_write_string(sheet, row, 6, s.id.c_str(), nullptr);
      ++row;
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) std::abort();
    std::ifstream in(book, std::ios::binary);
    xlsx.assign(std::istreambuf_iterator<char>(in), {});
  }
  ~Fixture() { fs::remove_all(top); }
};

const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

template <typename Work, typename Floor>
void Compare(benchmark::State& state, Work work, Floor floor) {
  using Clock = std::chrono::steady_clock;
  double workSeconds = 0, floorSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    work();
    const auto middle = Clock::now();
    floor();
    const auto end = Clock::now();
    workSeconds += std::chrono::duration<double>(middle - start).count();
    floorSeconds += std::chrono::duration<double>(end - middle).count();
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["import_ms"] = 1000 * workSeconds / passes;
  state.counters["floor_ms"] = 1000 * floorSeconds / passes;
  state.counters["import/floor"] = workSeconds / floorSeconds;
}

lists::ImportPlan Plan(const lists::StudentTable& table) {
  lists::ImportPlan plan = lists::PlanImport(table, lists::RecogniseColumns(table.header), {});
  if (plan.students != kGrades * kClasses * kStudents) std::abort();
  return plan;
}

// Every field of the bytes, split at line ends and commas and nothing more.
std::size_t SplitFields(std::string_view bytes) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == ',' || bytes[i] == '\n') {
      fields.push_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  return fields.size();
}

void CsvReadAndPlan(benchmark::State& state, const std::string& bytes) {
  Compare(
      state, [&] { benchmark::DoNotOptimize(Plan(lists::ReadCsvTable(bytes)).students); },
      [&] { benchmark::DoNotOptimize(SplitFields(bytes)); });
}

void ReadAndPlanSjis(benchmark::State& state) { CsvReadAndPlan(state, Data().sjis); }
void ReadAndPlanUtf8(benchmark::State& state) { CsvReadAndPlan(state, Data().utf8); }

#ifdef HOKENSHITSU_XLSX_IMPORT
// Every entry of the workbook at path unpacked, as the reader must.
std::size_t UnpackAll(const fs::path& path) {
  unzFile file = unzOpen64(path.c_str());
  std::size_t bytes = 0;
  char buffer[65536];
  for (int at = unzGoToFirstFile(file); at == UNZ_OK; at = unzGoToNextFile(file)) {
    unzOpenCurrentFile(file);
    for (int read; (read = unzReadCurrentFile(file, buffer, sizeof buffer)) > 0;) bytes += read;
    unzCloseCurrentFile(file);
  }
  unzClose(file);
  return bytes;
}

void ReadAndPlanXlsx(benchmark::State& state) {
  const fs::path book = Data().top / "roster.xlsx";
  Compare(
      state, [&] { benchmark::DoNotOptimize(Plan(*lists::ReadXlsxTable(Data().xlsx)).students); },
      [&] { benchmark::DoNotOptimize(UnpackAll(book)); });
}
#endif

void Write(benchmark::State& state) {
  // Each pass writes the school and the other one in turn: every list then
  // differs from the folder's, and each is kept and replaced.
  const lists::ImportPlan plans[] = {Plan(lists::ReadCsvTable(Data().sjis)),
                                     Plan(lists::ReadCsvTable(*records::EncodeCp932(CsvUtf8(true))))};
  std::size_t turn = 0;
  const fs::path folder = Data().top / "folder", plain = Data().top / "plain";
  const records::Bytes path = records::FromNativePath(folder.string());
  fs::create_directories(folder);
  fs::create_directories(plain / "class");
  records::Moment now{{2026, 4, 1}, 8, 0, 0};
  lists::WriteImport(path, plans[1], now);  // earlier lists, as a folder has them
  auto plainWrite = [](const fs::path& file, const records::Lines& lines) {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    for (const records::Bytes& line : lines) {
      std::fwrite(line.data(), 1, line.size(), out);
      std::fwrite("\r\n", 1, 2, out);
    }
    std::fclose(out);
  };
  Compare(
      state,
      [&] {
        ++now.second;  // each pass a new moment, so each keeps its own backup
        if (now.second == 60) now.second = 0, ++now.minute;
        lists::WriteImport(path, plans[turn++ % 2], now);
      },
      [&] {
        const lists::ImportPlan& plan = plans[turn % 2];
        plainWrite(plain / "Class.TXT", plan.classList);
        for (const auto& [name, lines] : plan.rosters) plainWrite(plain / "class" / (name + ".CSV"), lines);
      });
}

}  // namespace

BENCHMARK(ReadAndPlanSjis)->Name("ReadAndPlan/csv-sjis")->Unit(benchmark::kMillisecond);
BENCHMARK(ReadAndPlanUtf8)->Name("ReadAndPlan/csv-utf8")->Unit(benchmark::kMillisecond);
#ifdef HOKENSHITSU_XLSX_IMPORT
BENCHMARK(ReadAndPlanXlsx)->Name("ReadAndPlan/xlsx")->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Write)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
