// A day log of any bytes, as another program or a hand edit may leave it:
// loading it gives the lines of the file in the order of their stored forms,
// unquoted but for those damaged by a zero byte, or refuses a file in UTF-16
// or UTF-32; saving that list writes each line's stored form and a CR LF; and
// loading the saved log gives the same lines again, none lost or changed.
// The second load orders them by their new stored forms, so lines of a file
// that another program wrote (unquoted lines among quoted ones, a quote
// inside a value) may come back in another order; a log that holds only
// stored forms, as the program writes them, comes back in the same order.
//
// One exception, left as it is: a file damaged by a zero byte or by bytes
// that are no code page 932 text may, once the save has rewritten its
// quotes, read as UTF-8 or UTF-16 text, and the next opening then refuses it
// with its message and leaves it whole. A file of code page 932 text always
// opens again.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/lines.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

std::string g_folder;

std::string LogPath(const char* name) { return g_folder + "/" + name; }

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void RemoveFolder() { std::filesystem::remove_all(g_folder); }

// A folder in memory where there is one: every save flushes to the disk.
std::filesystem::path ScratchPlace() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// The list a load gives, by the rule itself: the lines sorted by their bytes
// (equal lines are equal bytes), then each one unquoted but a damaged one.
records::Lines LoadedByRule(std::string_view bytes) {
  records::Lines lines = records::SplitLines(bytes);
  std::sort(lines.begin(), lines.end());
  for (auto& line : lines) {
    if (!records::IsDamagedLine(line)) line = records::UnquoteLine(line);
  }
  return lines;
}

records::Bytes AsLoaded(std::string_view stored) {
  return records::IsDamagedLine(stored) ? records::Bytes(stored) : records::UnquoteLine(stored);
}

// Whether each line of the file is the stored form of a line: a day log as
// the program writes it.
bool HoldsOnlyStoredForms(std::string_view bytes) {
  for (const auto& line : records::SplitLines(bytes)) {
    if (records::StoredLine(AsLoaded(line)) != line) return false;
  }
  return true;
}

// Bytes a crash or another encoding left: a zero byte, or a sequence that
// is no code page 932 character.
bool IsDamaged(std::string_view bytes) {
  return bytes.find('\0') != std::string_view::npos ||
         records::DecodeCp932(bytes).find("\xEF\xBF\xBD") != std::string::npos;
}

records::Lines SortedByStoredForm(records::Lines lines) {
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return records::StoredLine(a) < records::StoredLine(b);
  });
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (ScratchPlace() / "fuzz_daylog.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  g_folder = pattern;
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file = fuzzcheck::Text(data, size);
  WriteFile(LogPath("in.CSV"), file);

  records::VisitList first;
  try {
    records::LoadDayLog(first, LogPath("in.CSV"));
  } catch (const records::PlatformError& error) {
    FUZZ_CHECK(records::IsNotCp932Text(file) &&
               error.text() == records::NotCp932TextError(LogPath("in.CSV")).text());
    return 0;
  }
  FUZZ_CHECK(!records::IsNotCp932Text(file));
  FUZZ_CHECK(first.All() == LoadedByRule(file));

  records::VisitList saved = first;
  records::SaveDayLog(saved, LogPath("out.CSV"));
  std::string written;
  for (const auto& line : first.All()) written += records::StoredLine(line) + "\r\n";
  FUZZ_CHECK(ReadFile(LogPath("out.CSV")) == written);
  FUZZ_CHECK(saved.Count() == first.Count());
  for (std::size_t i = 0; i < saved.Count(); ++i)
    FUZZ_CHECK(saved.LineAt(i) == records::StoredLine(first.LineAt(i)));

  records::VisitList second;
  try {
    records::LoadDayLog(second, LogPath("out.CSV"));
  } catch (const records::PlatformError& error) {
    FUZZ_CHECK(IsDamaged(file) && records::IsNotCp932Text(written) &&
               error.text() == records::NotCp932TextError(LogPath("out.CSV")).text());
    return 0;
  }
  FUZZ_CHECK(second.All() == SortedByStoredForm(first.All()));
  if (HoldsOnlyStoredForms(file)) FUZZ_CHECK(second.All() == first.All());
  return 0;
}
