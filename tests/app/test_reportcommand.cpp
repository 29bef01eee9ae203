// The real program started as `hokenshitsu report …` in a working folder,
// with no display, as CI runs it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "records/codepage.h"
#include "records/columns.h"
#include "records/daylog.h"
#include "tests/support/attacks.h"
#include "tests/support/monthlyfolder.h"
#include "tests/support/snapshot.h"
#include "tests/support/tempfolder.h"
#include "tests/support/tool.h"
#include "tests/support/twoyearsfolder.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::TempFolder;

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

struct Outcome {
  int status = -1;  // the exit status, or -1 when the program did not exit
  std::string out;
  std::string err;
};

// Runs the program with these arguments in folder, with an environment that
// names no display.
Outcome RunProgram(const fs::path& folder, const std::vector<std::string>& arguments) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::vector<char*> argv{const_cast<char*>(PROGRAM)};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    char path[] = "PATH=/usr/bin:/bin";
    char lang[] = "LANG=C.UTF-8";
    char* environment[] = {path, lang, nullptr};
    // A program that waits on something for ever (a named pipe) is ended,
    // and the test sees the signal.
    alarm(60);
    execve(PROGRAM, argv.data(), environment);
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  Outcome outcome;
  // The error pipe is small enough for every message here, so reading the
  // two one after the other cannot block the program.
  outcome.out = ReadAll(outPipe[0]);
  outcome.err = ReadAll(errPipe[0]);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

std::string FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A working folder holding the fixture's day logs and class list.
class ReportCommand : public testing::Test {
 protected:
  ReportCommand() {
    for (const auto& entry : fs::directory_iterator(fs::path(DATA) / "report")) {
      fs::copy(entry.path(), folder_.path() / entry.path().filename());
    }
  }

  TempFolder folder_;
};

TEST_F(ReportCommand, WritesTheCsvOfThePeriodAndNothingElse) {
  const auto before = testsupport::Snapshot(folder_.path());
  const Outcome outcome = RunProgram(folder_.path(), {"report", "--from", "2027-03-30", "--to", "2027-04-02",
                                                      "--frequent", "2", "--out", "Report.CSV"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "");
  EXPECT_EQ(FileBytes(folder_.path() / "Report.CSV"), FileBytes(fs::path(DATA) / "report-expected.csv"));

  auto after = testsupport::Snapshot(folder_.path());
  after.erase("Report.CSV");
  EXPECT_EQ(testsupport::Differences(before, after), "");
}

TEST_F(ReportCommand, ReplacesAnEarlierOutputAndTakesTheFormsWithEquals) {
  folder_.Write("out/r.csv", "old");
  const Outcome outcome =
      RunProgram(folder_.path(), {"report", "--out=out/r.csv", "--to=2027-03-31", "--from=2027-03-31"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string csv = FileBytes(folder_.path() / "out/r.csv");
  // The first table of the day: its month.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n\r\n")),
            "\x8C\x8E\x95\xCA\r\n\x8C\x8E,\x93\xE0\x89\xC8,\x8A\x4F\x89\xC8,"
            "\x8C\x76\r\n2027/03,3,2,5\r\n\x8D\x87\x8C\x76,3,2,5");
}

// Every format of every period with no display, visits or none (a day, a
// month, a day of the sheet): their own tests read them back; here the
// program writes each in its place and nothing else.
TEST_F(ReportCommand, WritesEveryFormatOfAnyPeriodWithNoDisplay) {
  const struct {
    std::string name, starts;
  } formats[] = {{"Report.xlsx", "PK"}, {"Report.PDF", "%PDF"}, {"Report.csv", "\x8C\x8E\x95\xCA"}};
  const struct {
    const char *from, *to;
  } periods[] = {{"2027-03-30", "2027-04-02"},
                 {"2027-03-31", "2027-03-31"},
                 {"2027-01-05", "2027-01-05"},
                 {"2026-05-01", "2026-05-31"}};
  for (const auto& period : periods) {
    for (const auto& format : formats) {
      const std::string which = format.name + " " + period.from + "~" + period.to;
      const auto before = testsupport::Snapshot(folder_.path());
      const Outcome outcome = RunProgram(
          folder_.path(), {"report", "--from", period.from, "--to", period.to, "--out", format.name});
      EXPECT_EQ(outcome.status, 0) << which << ": " << outcome.err;
      EXPECT_TRUE(FileBytes(folder_.path() / format.name).starts_with(format.starts)) << which;
      auto after = testsupport::Snapshot(folder_.path());
      after.erase(format.name);
      EXPECT_EQ(testsupport::Differences(before, after), "") << which;
      fs::remove(folder_.path() / format.name);
    }
  }
}

// The day's journal, one page, as PDF or workbook, and nothing else
// written; the notes of the day are the folder's and never an output.
TEST_F(ReportCommand, WritesTheDaysJournalAsOnePageOfPdfOrAWorkbook) {
  folder_.Write("日誌2027-03-31.TXT", "\x90\xB0\x82\xEA\r\n");  // 晴れ
  for (const char* name : {"Journal.pdf", "Journal.XLSX"}) {
    const auto before = testsupport::Snapshot(folder_.path());
    const Outcome outcome =
        RunProgram(folder_.path(), {"report", "--daily", "2027-03-31", "--no-names", "--out", name});
    EXPECT_EQ(outcome.status, 0) << name << ": " << outcome.err;
    const std::string bytes = FileBytes(folder_.path() / name);
    EXPECT_TRUE(bytes.starts_with(std::string(name).ends_with("pdf") ? "%PDF" : "PK")) << name;
    auto after = testsupport::Snapshot(folder_.path());
    after.erase(name);
    EXPECT_EQ(testsupport::Differences(before, after), "") << name;
  }
  const testsupport::ToolRun text = testsupport::RunTool(
      {"pdftotext", "-enc", "UTF-8", testsupport::ToolPath(folder_.path() / "Journal.pdf"), "-"});
  EXPECT_NE(text.output.find("2027年3月31日（水）"), std::string::npos) << text.output;
  EXPECT_NE(text.output.find("晴れ"), std::string::npos);
  EXPECT_EQ(text.output.find("青木"), std::string::npos);  // --no-names
  EXPECT_EQ(std::count(text.output.begin(), text.output.end(), '\f'), 1);
  const Outcome refused =
      RunProgram(folder_.path(), {"report", "--daily", "2027-03-31", "--out", "日誌2027-03-31.txt"});
  EXPECT_EQ(refused.status, 2);
}

// Every visit of the period, one row each, as CSV or a workbook; names left
// out on request.
TEST_F(ReportCommand, WritesEveryVisitOfThePeriodAsOneList) {
  const Outcome outcome = RunProgram(
      folder_.path(), {"report", "--visits", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "v.csv"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  const std::string csv = records::DecodeCp932(FileBytes(folder_.path() / "v.csv"));
  EXPECT_TRUE(csv.starts_with("日付,曜日,区分,来室時刻,退室時刻,クラス,番号,氏名,")) << csv;
  // Eleven visit lines of the four days, and the header.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 12) << csv;
  EXPECT_NE(csv.find("青木"), std::string::npos);
  ASSERT_EQ(RunProgram(folder_.path(), {"report", "--visits", "--from", "2027-03-30", "--to", "2027-04-02",
                                        "--no-names", "--out", "v.xlsx"})
                .status,
            0);
  EXPECT_TRUE(FileBytes(folder_.path() / "v.xlsx").starts_with("PK"));
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"report", "--visits", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "v.pdf"},
           {"report", "--visits", "--monthly", "2027-03", "--out", "v.csv"}}) {
    EXPECT_EQ(RunProgram(folder_.path(), bad).status, 2) << bad[2];
  }
}

TEST_F(ReportCommand, ABadArgumentPrintsTheUsageAndExitsWithTwo) {
  const std::vector<std::string> good = {"report",     "--from", "2027-03-30", "--to",
                                         "2027-04-02", "--out",  "r.csv"};
  const struct {
    const char* name;
    std::vector<std::string> arguments;
  } cases[] = {
      {"no arguments after report", {"report"}},
      {"no --out", {"report", "--from", "2027-03-30", "--to", "2027-04-02"}},
      {"no --from", {"report", "--to", "2027-04-02", "--out", "r.csv"}},
      {"a value missing at the end", {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out"}},
      {"an unknown option",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.csv", "--x", "1"}},
      {"an option twice",
       {"report", "--from", "2027-03-30", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.csv"}},
      {"a day that does not exist",
       {"report", "--from", "2027-02-29", "--to", "2027-04-02", "--out", "r.csv"}},
      {"a date in another form", {"report", "--from", "2027/03/30", "--to", "2027-04-02", "--out", "r.csv"}},
      {"a date with a sign", {"report", "--from", "2027-+3-30", "--to", "2027-04-02", "--out", "r.csv"}},
      {"the year 0", {"report", "--from", "0000-01-01", "--to", "2027-04-02", "--out", "r.csv"}},
      {"a reversed period", {"report", "--from", "2027-04-02", "--to", "2027-03-30", "--out", "r.csv"}},
      {"a threshold of 0",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.csv", "--frequent", "0"}},
      {"a threshold not a number",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.csv", "--frequent", "3x"}},
      {"a threshold too large",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.csv", "--frequent",
        "99999999999"}},
      {"an extension of no format",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.txt"}},
      {"no extension", {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "csv"}},
      {"an extension of the folder only",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "a.csv/r"}},
      {"a month and a period", {"report", "--monthly", "2027-03", "--from", "2027-03-30", "--out", "r.csv"}},
      {"a month that does not exist", {"report", "--monthly", "2027-13", "--out", "r.csv"}},
      {"a month without its zero", {"report", "--monthly", "2027-3", "--out", "r.csv"}},
      {"a month as a date", {"report", "--monthly", "2027-03-01", "--out", "r.csv"}},
      {"a day and a period", {"report", "--daily", "2027-03-31", "--to", "2027-04-02", "--out", "r.pdf"}},
      {"a day and a month", {"report", "--daily", "2027-03-31", "--monthly", "2027-03", "--out", "r.pdf"}},
      {"a day that does not exist", {"report", "--daily", "2027-02-29", "--out", "r.pdf"}},
      {"a day's journal as CSV", {"report", "--daily", "2027-03-31", "--out", "r.csv"}},
      {"a value for --no-names",
       {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", "r.csv", "--no-names=1"}},
  };
  const auto before = testsupport::Snapshot(folder_.path());
  for (const auto& c : cases) {
    const Outcome outcome = RunProgram(folder_.path(), c.arguments);
    EXPECT_EQ(outcome.status, 2) << c.name;
    EXPECT_NE(outcome.err.find("hokenshitsu report --from YYYY-MM-DD"), std::string::npos) << c.name;
    EXPECT_LT(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 10) << c.name << ": not short";
  }
  EXPECT_EQ(testsupport::Differences(before, testsupport::Snapshot(folder_.path())), "");
  EXPECT_EQ(RunProgram(folder_.path(), good).status, 0);
}

TEST_F(ReportCommand, AnUnreadableLogOrOutputIsAnErrorWithItsPathAndExitsWithOne) {
  fs::create_directory(folder_.path() / "2027-04-01G.CSV");  // a folder in a log's place
  folder_.Write("kept.csv", "kept");
  fs::create_directory(folder_.path() / "folder.csv");
  const std::string working = fs::canonical(folder_.path()).string();
  const struct {
    const char* name;
    std::string from;
    std::string out;
    std::string path;  // the path that the error names
  } cases[] = {
      {"a log that cannot be read", "2027-04-01", "kept.csv", working + "/2027-04-01G.CSV"},
      {"an output in a missing folder", "2027-04-02", "missing/r.csv", "missing/r.csv"},
      {"an output that is a folder", "2027-04-02", "folder.csv", "folder.csv"},
  };
  const auto before = testsupport::Snapshot(folder_.path());
  for (const auto& c : cases) {
    const Outcome outcome =
        RunProgram(folder_.path(), {"report", "--from", c.from, "--to", "2027-04-02", "--out", c.out});
    EXPECT_EQ(outcome.status, 1) << c.name;
    EXPECT_NE(outcome.err.find(c.path), std::string::npos) << c.name << ": " << outcome.err;
    EXPECT_EQ(outcome.err.find("YYYY"), std::string::npos) << c.name << ": no usage for a failure";
  }
  // Nothing half-written, no temporary file left, the earlier output kept.
  EXPECT_EQ(testsupport::Differences(before, testsupport::Snapshot(folder_.path())), "");
}

// A report never replaces the folder's own data: refused before anything is
// read (a log that cannot be read would end in 1), naming the file.
TEST_F(ReportCommand, NeverWritesOverTheFoldersDataAndExitsWithTwo) {
  folder_.Write("class/1-1.CSV", "01,a,m\r\n");
  fs::create_directory(folder_.path() / "2027-04-01G.CSV");  // a folder in a log's place
  const auto before = testsupport::Snapshot(folder_.path());
  for (const char* out :
       {"2027-03-31H.CSV", "2027-03-31h.csv", "Class.TXT", "class/1-1.CSV", "backup/r.csv"}) {
    const Outcome outcome =
        RunProgram(folder_.path(), {"report", "--from", "2027-03-30", "--to", "2027-04-02", "--out", out});
    EXPECT_EQ(outcome.status, 2) << out << ": " << outcome.err;
    EXPECT_NE(outcome.err.find(out), std::string::npos) << out << ": " << outcome.err;
  }
  EXPECT_EQ(testsupport::Differences(before, testsupport::Snapshot(folder_.path())), "");
}

TEST_F(ReportCommand, AFolderWithoutClassListOrLogsStillGivesAReport) {
  TempFolder empty;
  const Outcome outcome =
      RunProgram(empty.path(), {"report", "--from", "2027-03-30", "--to", "2027-03-30", "--out", "r.csv"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(FileBytes(empty.path() / "r.csv").substr(0, 4), "\x8C\x8E\x95\xCA");
}

// A folder of the monthly report's logs and rosters.
class MonthlyCommand : public testing::Test {
 protected:
  MonthlyCommand() { testsupport::WriteMonthlyFolder(folder_); }
  TempFolder folder_;
};

TEST_F(MonthlyCommand, WritesTheMonthlyReportWithTheSchoolsSettings) {
  folder_.Write("hokenshitsu.ini", "[school]\nname=市立さくら中学校\n\n[report]\nfrequent=2\n");
  const Outcome outcome = RunProgram(folder_.path(), {"report", "--monthly", "2026-11", "--out", "m.csv"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out + outcome.err, "");
  const std::string csv = records::DecodeCp932(FileBytes(folder_.path() / "m.csv"));
  EXPECT_TRUE(csv.starts_with("保健室月報,2026/11/01～2026/11/30,市立さくら中学校\r\n")) << csv;
  // The file's threshold, and the command's over it.
  const std::string frequent = "頻回来室者\r\nクラス,番号,氏名,内科,外科,計\r\n";
  EXPECT_NE(csv.find(frequent + "1-1,01,青木　一郎,2,1,3\r\n"), std::string::npos) << csv;
  EXPECT_EQ(
      RunProgram(folder_.path(), {"report", "--monthly", "2026-11", "--frequent", "4", "--out", "m.csv"})
          .status,
      0);
  EXPECT_NE(records::DecodeCp932(FileBytes(folder_.path() / "m.csv")).find(frequent + "\r\n"),
            std::string::npos);
}

TEST_F(MonthlyCommand, AMalformedSettingsFileIsToldOfAndTheDefaultsServe) {
  folder_.Write("hokenshitsu.ini", "[school]\nname\n");
  const Outcome outcome = RunProgram(folder_.path(), {"report", "--monthly", "2026-11", "--out", "m.csv"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(
      outcome.err,
      "設定ファイル hokenshitsu.ini の 2 行目: 「項目=値」の形ではありません。この行は使わずに続けます\n");
  EXPECT_TRUE(records::DecodeCp932(FileBytes(folder_.path() / "m.csv"))
                  .starts_with("保健室月報,2026/11/01～2026/11/30\r\n"));
}

// A school system's export: UTF-8 with its mark, quoted, a header line.
const char kExport[] =
    "\xEF\xBB\xBF\"学年\",\"組\",\"出席番号\",\"氏名\",\"ふりがな\",\"性別\",\"学籍番号\"\r\n"
    "\"1\",\"1\",\"2\",\"石井　花子\",\"いしい　はなこ\",\"女\",\"S031\"\r\n"
    "\"1\",\"1\",\"1\",\"青木　一郎\",\"あおき　いちろう\",\"男\",\"\"\r\n"
    "\"2\",\"1\",\"5\",\"佐藤　由美\",\"\",\"女\",\"\"\r\n";

TEST(ListsCommand, ImportPrintsWhatItWillWriteAndWritesTheListsOnlyWithYes) {
  TempFolder folder;
  folder.Write("meibo.csv", kExport);
  const auto before = testsupport::Snapshot(folder.path());
  const Outcome shown = RunProgram(folder.path(), {"lists", "import", "meibo.csv"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("class/1-1.CSV  2人\nclass/2-1.CSV  1人\nClass.TXT  2クラス、3人\n"),
            std::string::npos)
      << shown.out;
  EXPECT_EQ(testsupport::Differences(before, testsupport::Snapshot(folder.path())), "");

  const Outcome written = RunProgram(folder.path(), {"lists", "import", "meibo.csv", "--yes"});
  EXPECT_EQ(written.status, 0) << written.err;
  // What a teacher would have written by hand.
  EXPECT_EQ(FileBytes(folder.path() / "Class.TXT"), "1-1\r\n2-1\r\n");
  EXPECT_EQ(FileBytes(folder.path() / "class/1-1.CSV"),
            records::Sjis("01,青木　一郎,男,あおき　いちろう\r\n02,石井　花子,女,いしい　はなこ,S031\r\n"));
  EXPECT_EQ(FileBytes(folder.path() / "class/2-1.CSV"), records::Sjis("05,佐藤　由美,女\r\n"));

  ASSERT_EQ(
      RunProgram(folder.path(), {"lists", "import", "meibo.csv", "--class-name", "1年1組", "--yes"}).status,
      0);
  EXPECT_EQ(FileBytes(folder.path() / "Class.TXT"), records::Sjis("1年1組\r\n2年1組\r\n"));
  // The list it replaced is kept.
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(folder.path() / "backup")) {
    kept = kept || FileBytes(entry.path()) == "1-1\r\n2-1\r\n";
  }
  EXPECT_TRUE(kept);
}

TEST(ListsCommand, ABadCommandLineExitsWithTwoAndAnUnreadableFileWithOne) {
  TempFolder folder;
  folder.Write("meibo.csv", kExport);
  folder.Write("gaiji.csv", "学年,組,番号,氏名\n1,1,1,𠮷田\n");
  const std::vector<std::vector<std::string>> bad = {
      {"lists"},
      {"lists", "copy"},
      {"lists", "import"},
      {"lists", "import", "meibo.csv", "--class-name", "1組"},
      {"lists", "import", "meibo.csv", "--unstorable", "drop"},
      {"lists", "import", "meibo.csv", "other.csv"},
      {"lists", "import", "gaiji.csv", "--yes"},  // the character is not decided
      {"lists", "new-year", "27"},
      {"lists", "new-year"},
      {"lists", "link"},
      {"lists", "link", "26"},
      {"lists", "link", "2026", "--all"},
      {"lists", "import", "meibo.csv", "--school-year", "next"},
  };
  for (const auto& arguments : bad) {
    const Outcome outcome = RunProgram(folder.path(), arguments);
    EXPECT_EQ(outcome.status, 2) << arguments.back() << outcome.err;
    EXPECT_TRUE(outcome.err.find("使い方") != std::string::npos ||
                outcome.err.find("--unstorable") != std::string::npos)
        << outcome.err;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "Class.TXT"));
  const Outcome missing = RunProgram(folder.path(), {"lists", "import", "nothing.csv", "--yes"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nothing.csv"), std::string::npos) << missing.err;
  EXPECT_EQ(
      RunProgram(folder.path(), {"lists", "import", "gaiji.csv", "--unstorable", "skip", "--yes"}).status, 1)
      << "no student left to write";
  EXPECT_EQ(
      RunProgram(folder.path(), {"lists", "import", "gaiji.csv", "--unstorable", "replace", "--yes"}).status,
      0);
  EXPECT_EQ(FileBytes(folder.path() / "class/1-1.CSV"), records::Sjis("01,〓田,\r\n"));
}

// Without IDs, lists link prints the children the rosters of two years
// match, and keeps them only with --yes.
TEST(ListsCommand, LinkPrintsTheMatchesAndKeepsThemOnlyWhenAsked) {
  TempFolder folder;
  testsupport::WriteTwoYearsFolder(folder);
  const fs::path links = folder.path() / "名簿/2025年度/引継ぎ.TXT";
  const Outcome shown = RunProgram(folder.path(), {"lists", "link", "2026"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("1-1　01番　鈴木　一 → 2-2　03番　鈴木　一"), std::string::npos) << shown.out;
  EXPECT_EQ(shown.out.find("山田"), std::string::npos) << "linked by the ID already";
  EXPECT_FALSE(fs::exists(links));
  EXPECT_EQ(RunProgram(folder.path(), {"lists", "link", "2026", "--yes"}).status, 0);
  EXPECT_EQ(FileBytes(links), testsupport::SuzukiLink());
  const Outcome again = RunProgram(folder.path(), {"lists", "link", "2026", "--yes"});
  EXPECT_EQ(again.status, 0);
  EXPECT_NE(again.out.find("見つかりません"), std::string::npos) << again.out;
  EXPECT_EQ(FileBytes(links), testsupport::SuzukiLink());
}

// November's monthly report reprinted after the lists of the next school
// year came in is the one made in November, byte for byte: the year turned
// first kept November's rosters.
TEST_F(MonthlyCommand, TheYearTurnedKeepsAnEarlierYearsMonthlyReportByteForByte) {
  const std::vector<std::string> november = {"report", "--monthly", "2026-11", "--out", "m.csv"};
  const std::vector<std::string> autumn = {"report",     "--from", "2026-10-01", "--to",
                                           "2026-11-30", "--out",  "s.csv"};
  ASSERT_EQ(RunProgram(folder_.path(), november).status, 0);
  ASSERT_EQ(RunProgram(folder_.path(), autumn).status, 0);
  const std::string made = FileBytes(folder_.path() / "m.csv");
  const std::string statistics = FileBytes(folder_.path() / "s.csv");
  // April's rosters: other students, other classes.
  folder_.Write("april.csv",
                "学年,組,番号,氏名,性別\r\n1,1,1,新井　一,男\r\n1,2,1,井上　二,女\r\n2,1,1,上田　三,男\r\n"
                "2,1,2,石井　花子,女\r\n3,1,1,青木　一郎,男\r\n");

  // Without the year turned the new rosters change the past.
  {
    TempFolder unturned;
    testsupport::WriteMonthlyFolder(unturned);
    unturned.Write("april.csv", FileBytes(folder_.path() / "april.csv"));
    ASSERT_EQ(RunProgram(unturned.path(), {"lists", "import", "april.csv", "--yes"}).status, 0);
    ASSERT_EQ(RunProgram(unturned.path(), november).status, 0);
    EXPECT_NE(FileBytes(unturned.path() / "m.csv"), made);
  }

  const Outcome turned = RunProgram(folder_.path(), {"lists", "new-year", "2027"});
  ASSERT_EQ(turned.status, 0) << turned.err;
  EXPECT_EQ(FileBytes(folder_.path() / "名簿/2026年度/Class.TXT"), "1-1\r\n1-2\r\n2-1\r\n");
  EXPECT_EQ(FileBytes(folder_.path() / "名簿/2026年度/class/2-1.CSV"),
            FileBytes(folder_.path() / "class/2-1.CSV"));
  ASSERT_EQ(RunProgram(folder_.path(), {"lists", "import", "april.csv", "--yes"}).status, 0);
  ASSERT_EQ(RunProgram(folder_.path(), november).status, 0);
  EXPECT_EQ(FileBytes(folder_.path() / "m.csv"), made);
  // The statistics of the period keep their order of the classes too.
  ASSERT_EQ(RunProgram(folder_.path(), autumn).status, 0);
  EXPECT_EQ(FileBytes(folder_.path() / "s.csv"), statistics);

  // The new year counts its own rosters; a year whose lists were never kept
  // says that today's stand in.
  ASSERT_EQ(RunProgram(folder_.path(), {"report", "--monthly", "2027-04", "--out", "april.pdf.csv"}).status,
            0);
  const std::string april = records::DecodeCp932(FileBytes(folder_.path() / "april.pdf.csv"));
  EXPECT_NE(
      april.find(
          "在籍数（クラス）\r\nクラス,男,女,計\r\n1-1,1,0,1\r\n1-2,0,1,1\r\n2-1,1,1,2\r\n3-1,1,0,1\r\n"),
      std::string::npos)
      << april;
  EXPECT_EQ(april.find("保管されていない"), std::string::npos);
  ASSERT_EQ(RunProgram(folder_.path(), {"report", "--monthly", "2025-11", "--out", "old.csv"}).status, 0);
  EXPECT_NE(records::DecodeCp932(FileBytes(folder_.path() / "old.csv"))
                .find("2025年度の名簿が「名簿」フォルダーに保管されていない"),
            std::string::npos);

  // April's rosters imported as those of 2027 start the year by themselves,
  // keeping November's rosters first.
  {
    TempFolder unturned;
    testsupport::WriteMonthlyFolder(unturned);
    unturned.Write("april.csv", FileBytes(folder_.path() / "april.csv"));
    // Lists known to be of 2026, whatever today's date.
    unturned.Write("名簿/年度.TXT", "2026\r\n");
    const Outcome asked =
        RunProgram(unturned.path(), {"lists", "import", "april.csv", "--school-year", "2027"});
    EXPECT_NE(asked.out.find("2027 年度を始め"), std::string::npos) << asked.out;
    EXPECT_FALSE(fs::exists(unturned.path() / "名簿/2026年度"));
    ASSERT_EQ(RunProgram(unturned.path(), {"lists", "import", "april.csv", "--school-year", "2027", "--yes"})
                  .status,
              0);
    EXPECT_TRUE(fs::exists(unturned.path() / "名簿/2026年度/class/2-1.CSV"));
    ASSERT_EQ(RunProgram(unturned.path(), november).status, 0);
    EXPECT_EQ(FileBytes(unturned.path() / "m.csv"), made);
  }

  // The same year again is refused; the export guard keeps the archive.
  EXPECT_EQ(RunProgram(folder_.path(), {"lists", "new-year", "2027"}).status, 2);
  EXPECT_EQ(RunProgram(folder_.path(), {"report", "--monthly", "2026-11", "--out", "名簿/2026年度/Class.TXT"})
                .status,
            2);
}

// What each format holds as text: the CSV's bytes decoded, the workbook's
// XML parts, the PDF's text.
std::string TextOfOutput(const fs::path& file) {
  const std::string extension = file.extension().string();
  if (extension == ".csv") return records::DecodeCp932(FileBytes(file));
  if (extension == ".xlsx") {
    const testsupport::ToolRun run = testsupport::RunTool(
        {"python3", "-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[1])\n"
         "sys.stdout.write(''.join(z.read(n).decode('utf-8') for n in z.namelist() if n.endswith('.xml')))\n",
         file.string()});
    EXPECT_TRUE(run.succeeded) << file;
    EXPECT_NE(run.output.find("sharedStrings"), std::string::npos) << "no shared strings read";
    return run.output;
  }
  const testsupport::ToolRun run = testsupport::RunTool({"pdftotext", "-enc", "UTF-8", file.string(), "-"});
  EXPECT_TRUE(run.succeeded) << file;
  return run.output;
}

TEST_F(MonthlyCommand, WithoutNamesNoExportHoldsAStudentsName) {
  // A day's report (with its sheets and unreadable line) and the month's.
  const std::vector<std::vector<std::string>> reports = {
      {"report", "--from", "2026-11-10", "--to", "2026-11-10", "--frequent", "1"},
      {"report", "--monthly", "2026-11", "--frequent", "1"},
  };
  for (const auto& report : reports) {
    for (const char* name : {"r.csv", "r.xlsx", "r.pdf"}) {
      std::vector<std::string> named = report;
      named.insert(named.end(), {"--out", name});
      // The monthly report's page names nobody unless asked to.
      const bool page = report[1] == "--monthly" && std::string_view(name) != "r.csv";
      if (page) {
        ASSERT_EQ(RunProgram(folder_.path(), named).status, 0) << name;
        for (const std::string& full : testsupport::MonthlyFolderNames()) {
          const std::string family = full.substr(0, full.find("　"));
          EXPECT_EQ(TextOfOutput(folder_.path() / name).find(family), std::string::npos) << family;
        }
        named.push_back("--frequent-names");
      }
      ASSERT_EQ(RunProgram(folder_.path(), named).status, 0) << name;
      const std::string withNames = TextOfOutput(folder_.path() / name);
      // Family names: a PDF's text may part them from the given names.
      EXPECT_NE(withNames.find("佐藤"), std::string::npos) << name << " " << report[1];

      named.push_back("--no-names");
      const Outcome outcome = RunProgram(folder_.path(), named);
      ASSERT_EQ(outcome.status, 0) << name << ": " << outcome.err;
      const std::string text = TextOfOutput(folder_.path() / name);
      for (const std::string& full : testsupport::MonthlyFolderNames()) {
        const std::string family = full.substr(0, full.find("　"));
        EXPECT_EQ(text.find(family), std::string::npos) << name << " " << report[1] << ": " << family;
      }
      EXPECT_NE(text.find("2-1 01番"), std::string::npos) << name << " " << report[1];
      EXPECT_NE(text.find("氏名は出していません"), std::string::npos) << name << " " << report[1];
    }
  }
}

// Attacks on the working folder through the command line, as one table: the
// faults that cost visits or crashed the program, each a folder state and a
// report asked for; the folder is checked by bytes before and after. The
// records library's own rows are in tests/records/test_attacks.cpp.
namespace attacks {

using records::Sjis;
using testsupport::Attack;

// A stored line of a visit of the kind with these first columns.
std::string Stored(records::TVisitKind kind, std::string columns) {
  const auto commas = static_cast<std::size_t>(std::count(columns.begin(), columns.end(), ','));
  columns.append(records::ColumnCount(kind) - 1 - commas, ',');
  return records::QuoteLine(columns) + "\r\n";
}

std::string Internal(const char* columns) { return Stored(records::vkInternal, Sjis(columns)); }

// The lines of a table of a report's CSV (in UTF-8), from its heading to the
// blank line after it.
std::string TableIn(const std::string& csv, const std::string& title) {
  const std::size_t start = csv.find(title + "\r\n");
  if (start == std::string::npos) return "no table " + title;
  const std::size_t end = csv.find("\r\n\r\n", start);
  return csv.substr(start, end - start);
}

// What the command told, with the folder as <folder>: its exit status, and
// what it wrote to the error output.
std::string Told(const fs::path& folder, const Outcome& outcome) {
  std::string err = outcome.err;
  const std::string where = fs::canonical(folder).string();
  for (std::size_t at = 0; (at = err.find(where, at)) != std::string::npos;)
    err.replace(at, where.size(), "<folder>");
  return "exit " + std::to_string(outcome.status) + "\n" + err;
}

// `hokenshitsu report` over December 2026, written to out (a name in the
// folder, refused before anything is written).
std::function<std::string(const fs::path&)> ReportTo(std::string out) {
  return [out](const fs::path& folder) {
    return Told(folder,
                RunProgram(folder, {"report", "--from", "2026-12-01", "--to", "2026-12-31", "--out", out}));
  };
}

// `hokenshitsu report` with these options, its CSV written outside the
// folder; what it told, and these tables of the CSV.
std::function<std::string(const fs::path&)> ReportTables(std::vector<std::string> options,
                                                         std::vector<std::string> titles) {
  return [options, titles](const fs::path& folder) {
    const TempFolder outside;
    std::vector<std::string> arguments = {"report", "--out", (outside.path() / "r.csv").string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::string told = Told(folder, RunProgram(folder, arguments));
    if (titles.empty()) return told;
    const std::string csv = records::DecodeCp932(outside.Read("r.csv"));
    for (const std::string& title : titles) told += TableIn(csv, title) + "\n";
    return told;
  };
}

// The same as an Excel workbook: what it told, and the sheets of the
// workbook as openpyxl reads them, or that there is none.
std::function<std::string(const fs::path&)> ReportWorkbook(const char* from, const char* to) {
  return [from, to](const fs::path& folder) {
    const TempFolder outside;
    const fs::path workbook = outside.path() / "r.xlsx";
    std::string told =
        Told(folder, RunProgram(folder, {"report", "--from", from, "--to", to, "--out", workbook.string()}));
    if (!fs::exists(workbook)) return told + "no workbook";
    const testsupport::ToolRun run =
        testsupport::RunTool({SYSTEM_PYTHON3, "-c",
                              "import sys, openpyxl\n"
                              "book = openpyxl.load_workbook(sys.argv[1])\n"
                              "text = ' '.join(book.sheetnames) + ' ' + str(book['月別']['D6'].value)\n"
                              "sys.stdout.buffer.write(text.encode('utf-8'))\n",
                              workbook.string()});
    return told + (run.succeeded ? run.output : "openpyxl could not read it");
  };
}

// `hokenshitsu report --no-names` over 16 December 2026 in each format,
// written outside the folder: what it told, and for each format the names
// it holds, or that it says it holds none.
std::function<std::string(const fs::path&)> ReportsWithoutNames(std::vector<std::string> names) {
  return [names](const fs::path& folder) {
    const TempFolder outside;
    std::string told;
    for (const char* format : {"r.csv", "r.pdf", "r.xlsx"}) {
      const fs::path out = outside.path() / format;
      const Outcome outcome = RunProgram(folder, {"report", "--from", "2026-12-16", "--to", "2026-12-16",
                                                  "--frequent", "1", "--no-names", "--out", out.string()});
      told += std::string(format) + " exit " + std::to_string(outcome.status) + "\n";
      const std::string text = TextOfOutput(out);
      if (text.find("氏名は出していません") == std::string::npos) told += "no note that names are hidden\n";
      for (const std::string& name : names) {
        if (text.find(name) != std::string::npos) told += "holds " + name + "\n";
      }
    }
    return told;
  };
}

const std::string kLog =
    Internal(" 9:05, 9:30,1-1,01,山田　太郎,男,頭痛") + Internal("10:05,10:30,1-2,02,佐藤　花子,女,腹痛");

std::vector<Attack> Attacks() {
  const std::string damaged = "\"10:40\",\"1-2\",\"\x93\xaa\0\x92\xc9\"\r\n"s;
  // 髙 in its IBM code (FBFC) in the roster, and in its NEC code (EEE0) or
  // the IBM one in the logs: one student.
  const std::string ibm = "01,\xFB\xFC" + Sjis("橋　一郎,男");
  const std::string nec = "01,\xEE\xE0" + Sjis("橋　一郎,男");
  const std::string refused = "exit 2\n";
  return {
      {"a report over a day log", [](const TempFolder& f) { f.Write("2026-12-16H.CSV", kLog); },
       ReportTo("2026-12-16H.CSV"),
       refused + "作業フォルダの記録や一覧のファイルには書き出せません（上書きしません）: 2026-12-16H.CSV\n"},
      {"a report over a day log named in other letters and date form",
       [](const TempFolder& f) { f.Write("2026-12-16H.CSV", kLog); }, ReportTo("20261216h.csv"),
       refused + "作業フォルダの記録や一覧のファイルには書き出せません（上書きしません）: 20261216h.csv\n"},
      {"a report over a class roster",
       [](const TempFolder& f) { f.Write("class/1-1.CSV", Sjis("01,山田　太郎,男\r\n")); },
       ReportTo("class/1-1.CSV"),
       refused + "作業フォルダの記録や一覧のファイルには書き出せません（上書きしません）: class/1-1.CSV\n"},
      {"a log with a line damaged by a zero byte, and one in UTF-16",
       [=](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog + damaged + Internal("11:05,11:30,1-3,03,鈴木　次郎,男,頭痛"));
         f.Write("2026-12-17G.CSV",
                 "\xFF\xFE\"\0"
                 "0\0"
                 "9\0");
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31"}, {"月別", "読み取れない行"}),
       // Every line counts as a visit: the damaged one is unreadable, and so
       // is the log in UTF-16, named as a whole.
       "exit 0\n月別\r\n月,内科,外科,計\r\n2026/12,4,1,5\r\n合計,4,1,5\n"
       "読み取れない行\r\nファイル,行番号,行\r\n"
       "2026-12-16H.CSV,3,\"\"\"10:40\"\",\"\"1-2\"\",\"\"頭␀痛\"\"\"\r\n2026-12-17G.CSV,1,��\n"},
      {"a log in UTF-8",
       [=](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog);
         f.Write("2026-12-17G.CSV", "\"09:05\",\" 09:30\",\"1-1\",\"01\",\"山田　太郎\",\"男\",\"頭痛\"\r\n");
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31"}, {"月別", "読み取れない行"}),
       // Named as a whole, and no visit of it counted.
       "exit 0\n月別\r\n月,内科,外科,計\r\n2026/12,2,0,2\r\n合計,2,0,2\n"
       "読み取れない行\r\nファイル,行番号,行\r\n2026-12-17G.CSV,,（シフトJISではないファイル：UTF-8 や "
       "UTF-16 など）\n"},
      {"two codes of one kanji in the roster and the logs",
       [=](const TempFolder& f) {
         f.Write("Class.TXT", "1-1\r\n");
         f.Write("class/1-1.CSV", ibm + "\r\n");
         f.Write("2026-12-16H.CSV", Stored(records::vkInternal, Sjis(" 9:05, 9:30,1-1,") + nec));
         f.Write("2026-12-17G.CSV", Stored(records::vkSurgical, Sjis(" 9:05, 9:30,1-1,") + ibm));
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31", "--frequent", "2"}, {"頻回来室者"}),
       "exit 0\n頻回来室者\r\nクラス,番号,氏名,内科,外科,計\r\n1-1,01,髙橋　一郎,1,1,2\n"},
      {"names hidden where a column is missing or a class holds a comma",
       [](const TempFolder& f) {
         f.Write("Class.TXT", "1,A\r\n1-1\r\n");
         f.Write("class/1,A.CSV", Sjis("02,飯田　栞,女\r\n"));
         f.Write("class/1-1.CSV", Sjis("03,山本　陽菜,女\r\n"));
         // 1,A as a class, and a line without its leaving time: each name
         // one column off its place; a roster's name typed in a complaint.
         f.Write("2026-12-16H.CSV",
                 Internal(" 9:05, 9:30,1,A,02,飯田　栞,女,頭痛") +
                     records::QuoteLine(Sjis("10:05,1-1,03,山本　陽菜,女,腹痛,,,,,,,,,,,,36.5")) + "\r\n" +
                     Internal("11:05,11:30,1-1,04,青木　一郎,男,飯田　栞と同じ"));
       },
       ReportsWithoutNames({"飯田", "栞", "山本", "陽菜", "青木"}),
       "r.csv exit 0\nr.pdf exit 0\nr.xlsx exit 0\n"},
      {"a report to a name that code page 932 cannot hold, beside the file its ? would name",
       [](const TempFolder& f) { f.Write("?.csv", "kept"); }, ReportTo("\xF0\x9F\x98\x80.csv"),
       refused + "シフトJIS で表せない文字を含む名前には書き出せません（別の名前にしてください）: "
                 "\xF0\x9F\x98\x80.csv\n"},
      {"a report to a name that is no UTF-8", [](const TempFolder& f) { f.Write("?.csv", "kept"); },
       ReportTo("\xFF.csv"),
       refused +
           "シフトJIS で表せない文字を含む名前には書き出せません（別の名前にしてください）: \xFF.csv\n"},
      {"an Excel workbook of a day without visits",
       [](const TempFolder& f) { f.Write("2026-12-16H.CSV", kLog); },
       ReportWorkbook("2027-01-05", "2027-01-05"),
       "exit 0\n月別 主訴 クラス 性別 曜日 時間帯 頻回来室者 日別 学年 原因 部位 処置 体温 生活の様子 "
       "利用時間 発熱 "
       "保健日誌（内科） 保健日誌（外科） 読み取れない行 0"},
      {"a named pipe named like a day log of the period",
       [](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog);
         mkfifo((f.path() / "2026-12-17G.CSV").c_str(), 0600);
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31"}, {}),
       "exit 1\nファイル <folder>/2026-12-17G.CSV は普通のファイルではありません (名前付きパイプや装置など)。"
       "読み込みません.\n"},
      {"a day log of the period a link to /dev/zero",
       [](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog);
         fs::create_symlink("/dev/zero", f.path() / "2026-12-17G.CSV");
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31"}, {}),
       "exit 1\nファイル <folder>/2026-12-17G.CSV は普通のファイルではありません (名前付きパイプや装置など)。"
       "読み込みません.\n"},
      {"Class.TXT a named pipe",
       [](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog);
         mkfifo((f.path() / "Class.TXT").c_str(), 0600);
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31"}, {}),
       "exit 1\nファイル <folder>/Class.TXT は普通のファイルではありません (名前付きパイプや装置など)。"
       "読み込みません.\n"},
      {"a settings file a named pipe",
       [](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog);
         mkfifo((f.path() / "hokenshitsu.ini").c_str(), 0600);
       },
       ReportTables({"--from", "2026-12-01", "--to", "2026-12-31"}, {}),
       "exit 0\n設定ファイル hokenshitsu.ini を読めません。既定の設定で続けます\n"},
      {"an Excel workbook when a log cannot be read",
       [](const TempFolder& f) {
         f.Write("2026-12-16H.CSV", kLog);
         fs::create_directory(f.path() / "2026-12-17G.CSV");
       },
       ReportWorkbook("2026-12-01", "2026-12-31"),
       "exit 1\nﾌｧｲﾙ <folder>/2026-12-17G.CSV は開けません.\nno workbook"},
  };
}

TEST(Attacks, NoReportCostsAVisitOrTellsTheTeacherSomethingUntrue) {
  for (const Attack& attack : Attacks()) {
    EXPECT_EQ(testsupport::Attempt(attack), "") << attack.name;
  }
}

}  // namespace attacks

}  // namespace
