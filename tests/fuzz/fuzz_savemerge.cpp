// A save of a window's list over a log that another save changed since the
// window loaded it. The input gives the log as loaded (or none), the log on
// the disk at the save (or none), the loaded lines the window deletes and
// the lines it adds. The log written holds, as a multiset of lines as a
// loaded list holds them, the present lines less the base lines that the
// list no longer has, plus the list's lines that the base did not have: no
// visit of either side lost, none doubled. The present log, where it held a
// byte, is kept as a backup; nothing else is left in the folder (no lock, no
// temporary file); and the list shows what was written. A log in another
// encoding than code page 932 is refused, and left as it was.
//
// Input: fields separated by 0xFF (fuzzcheck::Fields): a byte of flags (1:
// the window loaded a log, 2: a log is on the disk at the save), the base
// log, the present log, the deletions (each byte an index into the list)
// and then each line the window adds.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/lines.h"
#include "records/visitlist.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

namespace fs = std::filesystem;
using Multiset = std::map<records::Bytes, long>;

constexpr const char* kLogName = "2026-12-16H.CSV";
const records::Moment kNow{{2026, 12, 16}, 10, 30, 15};

fs::path g_root;

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void RemoveRoot() { fs::remove_all(g_root); }

// A folder in memory where there is one: every save flushes to the disk.
fs::path ScratchPlace() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) return "/dev/shm";
  return fs::temp_directory_path();
}

Multiset Count(const records::Lines& lines) {
  Multiset counts;
  for (const records::Bytes& line : lines) ++counts[line];
  return counts;
}

// The lines of a log as a loaded list holds them, by the rule: each line
// unquoted but one damaged by a zero byte. (Read by the rule rather than by
// LoadDayLog, which refuses a log whose zero bytes make it look like UTF-16:
// a merge can leave only damaged lines, and such a log.)
Multiset LoadedLines(std::string_view bytes) {
  records::Lines lines = records::SplitLines(bytes);
  for (records::Bytes& line : lines) {
    if (!records::IsDamagedLine(line)) line = records::UnquoteLine(line);
  }
  return Count(lines);
}

// a - b, each line as many times as a has it more than b.
Multiset Less(const Multiset& a, const Multiset& b) {
  Multiset rest;
  for (const auto& [line, count] : a) {
    const auto other = b.find(line);
    const long left = count - (other == b.end() ? 0 : other->second);
    if (left > 0) rest[line] = left;
  }
  return rest;
}

Multiset Plus(Multiset a, const Multiset& b) {
  for (const auto& [line, count] : b) a[line] += count;
  return a;
}

// Text in another encoding than code page 932, which a save never
// overwrites (IsNotCp932Text: UTF-16, UTF-32, or UTF-8 that is not also
// code page 932).
bool IsOtherEncoding(std::string_view bytes) { return records::IsNotCp932Text(bytes); }

// A line the window may add: one line, with no double quote (the entry
// windows write none) and no zero byte.
records::Bytes AddedLine(std::string_view field) {
  records::Bytes line;
  for (const char c : field) {
    if (c != '\r' && c != '\n' && c != '"' && c != '\0') line += c;
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (ScratchPlace() / "fuzz_savemerge.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  g_root = pattern;
  std::atexit(RemoveRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> fields = fuzzcheck::Fields(fuzzcheck::Text(data, size));
  if (fields.size() < 4 || fields[0].size() != 1) return 0;
  const bool loaded = (fields[0][0] & 1) != 0;
  const bool presentThere = (fields[0][0] & 2) != 0;
  const std::string_view baseBytes = fields[1], presentBytes = fields[2];
  // Logs that the window could not load are no base.
  if (loaded && IsOtherEncoding(baseBytes)) return 0;

  const fs::path folder = g_root / "folder";
  fs::remove_all(folder);
  fs::create_directory(folder);
  const fs::path log = folder / kLogName;
  const records::Bytes path = log.string();

  records::VisitList list;
  records::DayLogBase base;
  if (loaded) {
    WriteFile(log, baseBytes);
    base = records::LoadDayLogWithBase(list, path);
    fs::remove(log);
  }
  const Multiset baseLines = Count(list.All());
  for (const char index : fields[3]) {
    if (list.Count() == 0) break;
    list.Delete(static_cast<unsigned char>(index) % list.Count());
  }
  for (std::size_t i = 4; i < fields.size(); ++i) list.Add(AddedLine(fields[i]));
  const Multiset listLines = Count(list.All());

  Multiset presentLines;
  if (presentThere) {
    WriteFile(log, presentBytes);
    presentLines = LoadedLines(presentBytes);
  }

  try {
    records::SaveDayLogMerging(list, base, path, kNow);
  } catch (const records::PlatformError& error) {
    // A log in another encoding, and only that, is refused; it stays as it
    // was, and so does the folder.
    if (!presentThere || !IsOtherEncoding(presentBytes))
      std::fprintf(stderr, "refused: %s\n", records::DecodeCp932(error.text()).c_str());
    FUZZ_CHECK(presentThere && IsOtherEncoding(presentBytes));
    FUZZ_CHECK(ReadFile(log) == presentBytes);
    for (const auto& entry : fs::directory_iterator(folder)) FUZZ_CHECK(entry.path().filename() == kLogName);
    return 0;
  }
  FUZZ_CHECK(!presentThere || !IsOtherEncoding(presentBytes));

  // present - (base - list) + (list - base): every visit of both sides, none
  // doubled.
  const Multiset expected = Plus(Less(presentLines, Less(baseLines, listLines)), Less(listLines, baseLines));
  FUZZ_CHECK(LoadedLines(ReadFile(log)) == expected);

  // The list shows what was written.
  std::string shown;
  for (const records::Bytes& line : list.All()) shown += line + "\r\n";
  FUZZ_CHECK(ReadFile(log) == shown);

  // The present log is kept as a backup where it held a byte; nothing else
  // is left beside the log.
  const bool backedUp = presentThere && !presentBytes.empty();
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    FUZZ_CHECK(name == kLogName || (backedUp && name == "backup"));
  }
  if (backedUp) {
    std::size_t backups = 0;
    for (const auto& entry : fs::directory_iterator(folder / "backup")) {
      FUZZ_CHECK(entry.path().filename().string().starts_with(std::string(kLogName) + "."));
      FUZZ_CHECK(ReadFile(entry.path()) == presentBytes);
      ++backups;
    }
    FUZZ_CHECK(backups == 1);
  }
  return 0;
}
