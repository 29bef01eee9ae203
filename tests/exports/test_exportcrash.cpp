// Exports that end at any moment: each one is written by a child process
// that is killed at a step of the write, or from outside after a while, with
// the temporary folder (TMPDIR) a fresh one of its own. Nothing may be left
// in the temporary folder, nothing beside the export but a hidden leftover
// that the next export to that name removes, and every export is its
// owner's alone under the usual umask 022.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>

#include "exports/csv.h"
#include "exports/journal.h"
#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/files.h"
#include "reports/stats/dayjournal.h"
#include "tests/support/samplereport.h"
#include "tests/support/tempfolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

// The step at which the child kills itself; empty for a kill from outside.
std::string gKillAt;
// The user's own folder of a desktop session, where Qt keeps what it would
// otherwise make in the temporary folder.
fs::path gRuntime;

void KillAtStep(std::string_view step) {
  if (step == gKillAt) kill(getpid(), SIGKILL);
}

// Writes an export to the path.
using Writer = std::function<void(std::string_view path)>;

struct Format {
  const char* name;  // the export's file name
  Writer write;
  std::vector<const char*> steps;  // in the order the write does them
};

void Report(Writer& writer, void (*write)(const reports::Report&, std::string_view)) {
  writer = [write](std::string_view path) { write(testsupport::SampleReport(), path); };
}

const std::vector<Format>& Formats() {
  static const std::vector<Format> formats = [] {
    const std::vector<const char*> replaced = {"temporary made", "written", "flushed", "renamed"};
    std::vector<Format> all = {
        {"r.csv", {}, replaced},
        {"r.pdf", {}, replaced},
        {"r.xlsx",
         {},
         {"scratch made", "workbook written", "temporary made", "written", "flushed", "renamed"}},
        {"journal.pdf",
         [](std::string_view path) {
           exports::WriteDayJournalPdf(
               reports::MakeDayJournal({2026, 12, 18}, {}, {records::Sjis("晴れ"), {}}, {}, {}), path);
         },
         replaced},
    };
    Report(all[0].write, exports::WriteReportCsv);
    Report(all[1].write, exports::WriteReportPdf);
    Report(all[2].write, exports::WriteReportXlsx);
    return all;
  }();
  return formats;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Writes the export in a child with TMPDIR at temporary, killed at the step
// (none: not killed by itself), or from outside after the delay when there
// is one. Returns how the child ended: "exit N" or "killed".
std::string WriteInChild(const Format& format, const fs::path& out, const fs::path& temporary,
                         const std::string& killAt, std::chrono::microseconds delay = {}) {
  const pid_t child = fork();
  if (child == 0) {
    setenv("TMPDIR", temporary.c_str(), 1);
    // As a desktop session has it: Qt's own folder for this user, which it
    // would otherwise make in the temporary folder.
    setenv("XDG_RUNTIME_DIR", gRuntime.c_str(), 1);
    gKillAt = killAt;
    records::ObserveFileSteps(KillAtStep);
    try {
      format.write(records::FromNativePath(out.string()));
    } catch (...) {
      _exit(3);
    }
    _exit(0);
  }
  if (delay.count() > 0) {
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return "killed";
  return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// Whether the bytes are a whole export of the format: the CSV as a complete
// one is, the PDF to its end-of-file mark, the workbook to its zip's
// closing record (both hold the time they were made).
bool IsWhole(const Format& format, const std::string& bytes, const std::string& wholeCsv) {
  const std::string name = format.name;
  if (name == "r.csv") return bytes == wholeCsv;
  if (name.ends_with(".pdf"))
    return bytes.starts_with("%PDF") && bytes.find("%%EOF", bytes.size() - 8) != std::string::npos;
  return bytes.starts_with("PK") && bytes.size() > 22 &&
         bytes.compare(bytes.size() - 22, 4, "PK\x05\x06") == 0;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// What is wrong with the folders after an export that may have been killed:
// the temporary folder must be empty; beside the export only its hidden
// leftovers (".r.csv." and six characters); the export, where it is, whole
// (an earlier one or the new one) and its owner's alone.
std::string Faults(const Format& format, const fs::path& out, const fs::path& temporary,
                   const std::string& earlier, const std::string& wholeCsv, bool leftoversAllowed) {
  std::string faults;
  for (const std::string& name : Entries(temporary)) faults += "in the temporary folder: " + name + "\n";
  const std::string prefix = std::string(".") + format.name + ".";
  for (const std::string& name : Entries(out.parent_path())) {
    if (name == format.name) continue;
    if (!leftoversAllowed || !name.starts_with(prefix) || name.size() != prefix.size() + 6)
      faults += "beside the export: " + name + "\n";
  }
  if (fs::exists(out)) {
    const std::string bytes = Bytes(out);
    if (bytes != earlier && !IsWhole(format, bytes, wholeCsv))
      faults += "the export is neither the earlier one nor whole\n";
    struct stat info {};
    stat(out.c_str(), &info);
    if ((info.st_mode & 0777) != 0600) faults += "mode " + std::to_string(info.st_mode & 0777) + "\n";
  }
  return faults;
}

class ExportCrash : public testing::Test {
 protected:
  ExportCrash() : mask_(umask(022)) {}
  ~ExportCrash() override { umask(mask_); }
  mode_t mask_;
};

TEST_F(ExportCrash, NoStepLeavesAFileInTheTemporaryFolderOrOneTheNextExportKeeps) {
  for (const Format& format : Formats()) {
    SCOPED_TRACE(format.name);
    const TempFolder outside, temporary, runtime;
    fs::permissions(runtime.path(), fs::perms::owner_all);
    gRuntime = runtime.path();
    const fs::path out = outside.path() / format.name;
    // A whole export, for what a complete CSV holds.
    ASSERT_EQ(WriteInChild(format, out, temporary.path(), ""), "exit 0");
    const std::string whole = Bytes(out);
    EXPECT_EQ(Faults(format, out, temporary.path(), "", whole, false), "");
    fs::remove(out);
    for (const bool earlierExport : {false, true}) {
      const std::string earlier = earlierExport ? "an earlier export" : "";
      for (const char* step : format.steps) {
        SCOPED_TRACE(std::string(step) + (earlierExport ? " over an earlier export" : ""));
        if (earlierExport) {
          std::ofstream(out, std::ios::binary) << earlier;
          fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
        }
        // The kill must come at the step: a child that ends by itself never
        // reached it.
        ASSERT_EQ(WriteInChild(format, out, temporary.path(), step), "killed");
        EXPECT_EQ(Faults(format, out, temporary.path(), earlier, whole, true), "");
        // Every step before the rename leaves its hidden temporary behind.
        if (std::string(step) != "renamed") {
          EXPECT_GT(Entries(outside.path()).size(), earlierExport ? 1u : 0u);
        }
        // The next export removes it.
        ASSERT_EQ(WriteInChild(format, out, temporary.path(), ""), "exit 0");
        EXPECT_EQ(Entries(outside.path()), std::set<std::string>{format.name});
        EXPECT_EQ(Faults(format, out, temporary.path(), "", whole, false), "");
        fs::remove(out);
      }
    }
    // Killed from outside at moments in between, inside the libraries'
    // own writing too.
    for (int micros = 200; micros < 60000; micros = micros * 3 / 2) {
      SCOPED_TRACE(micros);
      WriteInChild(format, out, temporary.path(), "", std::chrono::microseconds(micros));
      EXPECT_EQ(Faults(format, out, temporary.path(), "", whole, true), "");
      ASSERT_EQ(WriteInChild(format, out, temporary.path(), ""), "exit 0");
      EXPECT_EQ(Entries(outside.path()), std::set<std::string>{format.name});
      fs::remove(out);
    }
  }
}

}  // namespace
