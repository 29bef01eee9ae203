#pragma once
// Rosters imported from the files a school's own system exports: a table of
// students (CSV in code page 932 or UTF-8, or a workbook's first sheet) with
// a header line, its columns recognised by their headings, becomes the class
// list Class.TXT and one roster class/<class>.CSV per class, written as a
// teacher would write them by hand. No Qt; the written lists are CP932.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"

namespace lists {

// One cell of the table: its text in UTF-8 for showing and matching, and its
// bytes in code page 932 when the file held them so (a CP932 file's bytes
// are written as they are, never decoded and encoded again).
struct Cell {
  std::string text;                     // UTF-8
  std::optional<records::Bytes> cp932;  // the file's own bytes, for a CP932 file
};

struct Row {
  int line = 0;  // the line of the file (the row of the sheet) it starts on, from 1
  std::vector<Cell> cells;
};

// The table of a file: its header, then its rows. Blank rows are left out.
struct StudentTable {
  Row header;
  std::vector<Row> rows;
};

// The table of a CSV file's bytes: UTF-8 when they start with the byte-order
// mark or are UTF-8 text (records::IsUtf8Text), otherwise code page 932;
// separated by tabs when the first line holds more tabs than commas,
// otherwise by commas; fields quoted or not (a doubled quote inside a quoted
// field stands for one; a quoted field may run over line ends). The first
// line that is not blank is the header.
StudentTable ReadCsvTable(std::string_view bytes);

// The first sheet of a workbook (.xlsx): each cell's text as the sheet shows
// it, a row's line its row number; nothing when the bytes are no workbook.
// Only in a build with HOKENSHITSU_XLSX_IMPORT.
std::optional<StudentTable> ReadXlsxTable(std::string_view bytes);

// Whether this build reads workbooks.
bool ReadsWorkbooks();

// The table of the file at path (CP932): a workbook when its bytes are a ZIP
// archive, otherwise CSV. Throws records::FileOpenError(path) when it cannot
// be read, or is a workbook that cannot be read (or this build reads none).
StudentTable ReadStudentFile(std::string_view path);

// What a column holds.
enum class Column { Grade, Class, Number, Name, FamilyName, GivenName, Kana, Sex, Id };

// The index of the column of each kind in the header, or none.
using ColumnChoice = std::map<Column, int>;

// The columns recognised by their headings: 学年; 組, クラス, 学級; 番号,
// 出席番号; 氏名, 名前; 姓 and 名 (joined with a full-width blank); ふりがな,
// かな, よみ and their katakana forms; 性別; 学籍番号, 生徒番号, ID. Blanks
// around a heading and full-width letters and digits do not matter; the
// first column of a kind counts.
ColumnChoice RecogniseColumns(const Row& header);

// The heading shown for a kind of column (UTF-8).
std::string ColumnTitle(Column column);

// How a class name is made from 学年 and 組: 1-1, or 1年1組.
enum class ClassNameForm { Hyphen, Japanese };

// What is done with a name that holds a character code page 932 cannot hold.
enum class Unstorable {
  Ask,      // nothing can be written until the teacher decides
  Replace,  // each such character becomes 〓
  Skip,     // the student is left out
};

struct ImportOptions {
  ClassNameForm form = ClassNameForm::Hyphen;
  Unstorable unstorable = Unstorable::Ask;
};

// A line of the file the import cannot take as it is (UTF-8 text).
struct Problem {
  int line = 0;
  std::string text;
  bool leftOut = false;  // the student is not written
};

// What an import will write: the class list's lines in grade and class
// order and each class's roster lines, all in CP932.
struct ImportPlan {
  records::Lines classList;
  std::vector<std::pair<records::Bytes, records::Lines>> rosters;  // in the order of classList
  std::vector<Problem> problems;
  // Lines holding a character CP932 cannot hold, while the choice is Ask.
  std::vector<int> undecided;
  int students = 0;

  // Whether it may be written: a class at least, and nothing left to decide.
  bool Writable() const { return !classList.empty() && undecided.empty(); }
};

// The plan for a table with the chosen columns. Without a name or a class
// (学年 + 組, or 組 holding the whole class name) column nothing is planned
// and a problem says which is missing.
ImportPlan PlanImport(const StudentTable& table, const ColumnChoice& columns, const ImportOptions& options);

// The lists of the plan written into the folder: each list that it replaces
// and whose bytes differ is kept first (records::KeepBackup: backup/ for
// Class.TXT, class/backup/ for a roster), then each file is replaced in one
// step. The class folder is made when missing (0700). Throws
// records::PlatformError naming the file that could not be kept or written;
// the files written before it stay written.
void WriteImport(std::string_view folder, const ImportPlan& plan, const records::Moment& now);

// A list of the folder replaced by lines (each ended by CR LF) in one step,
// the earlier version kept first (records::KeepBackup) when its bytes
// differ. Throws records::PlatformError naming the file.
void ReplaceListFile(std::string_view path, const records::Lines& lines, const records::Moment& now);

// The plan as text for the command line and the window's summary (UTF-8):
// the classes with their numbers of students, then the problems by line.
std::string DescribePlan(const ImportPlan& plan);

}  // namespace lists
