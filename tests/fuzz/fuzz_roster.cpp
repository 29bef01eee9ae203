// The roster of any class name, as typed into the class box: the name opens
// a file right inside the folder "class" or nothing at all. Every file
// elsewhere holds the line "outside", every roster there "inside".

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/errors.h"
#include "records/reflists.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

namespace fs = std::filesystem;

fs::path g_folder;

void Write(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void RemoveFolder() { fs::remove_all(g_folder); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "fuzz_roster.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  g_folder = pattern;
  std::atexit(RemoveFolder);
  // The working folder sits one level down, so that a name may try to climb
  // out of it as well as out of "class". A name with a separator opens
  // nothing, not even a file further down inside "class".
  const fs::path working = g_folder / "work";
  for (const char* outside : {"Class.CSV", "work/Class.CSV", "work/x.CSV", "work/class/sub/1-1.CSV"}) {
    Write(g_folder / outside, "outside\r\n");
  }
  for (const char* inside : {"1-1.CSV", ".CSV", " 1-1 .CSV", "..CSV"}) {
    Write(working / "class" / inside, "inside\r\n");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name = fuzzcheck::Text(data, size);
  // In the working folder for this input only: libFuzzer's own paths may be
  // relative to where it was started.
  const fs::path started = fs::current_path();
  fs::current_path(g_folder / "work");
  struct Back {
    const fs::path& to;
    ~Back() { fs::current_path(to); }
  } back{started};
  try {
    const records::Lines lines = records::LoadRoster(name);
    FUZZ_CHECK(lines == records::Lines{"inside"});
  } catch (const records::PlatformError&) {
    // Named nothing inside the folder "class", or a file that is not there.
  }
  return 0;
}
