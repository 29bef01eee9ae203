/*
 * Makes a folder of its own for a test, reads and writes files under it and removes it at the end;
 * beside that it sets modification times and switches the working folder. The constructors throw
 * when they fail, while the destructors pass error codes and go on, since an exception leaving
 * them would end the program. File names go through u8string, so the system's narrow encoding has
 * no say in them.
 */
#include "tests/support/tempfolder.h"

#include <stdlib.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testsupport {

void SetModified(const std::filesystem::path& path, std::chrono::system_clock::time_point time) {
#ifdef _WIN32
  // FILETIME counts 100 ns from 1601.
  const auto ticks = std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10'000'000>>>(
                         time.time_since_epoch())
                         .count() +
                     116444736000000000LL;
  // One second after the start of 1970 is 10,000,000 ticks above the constant; the sum is then cut
  // into its low and high 32 bits.
  const FILETIME written{static_cast<DWORD>(ticks & 0xffffffff), static_cast<DWORD>(ticks >> 32)};
  // Without FILE_FLAG_BACKUP_SEMANTICS, CreateFileW opens no folder.
  const HANDLE handle =
      CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path.string());
  // The null pointers leave the creation and access times as they are.
  const bool set = SetFileTime(handle, nullptr, nullptr, &written) != 0;
  CloseHandle(handle);
  if (!set) throw std::runtime_error("cannot set the time of " + path.string());
#else
  // The file clock may count from another start than the system clock, hence from_sys.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(time));
#endif
}

TempFolder::TempFolder() {
#ifdef _WIN32
  // No mkdtemp: a random name, made only when no such folder exists.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() /
                           ("hokenshitsu-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    // False means that a folder of this name already stands, so another name is drawn; other
    // failures throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "hokenshitsu-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the six X's, so pattern holds the real path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
#endif
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Read-only entries made by a test must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_symlink(ignored)) continue;  // the file it names is not the test's
    // The iterator enters a folder only on the next increment, so the rights added here come in
    // time for it to be read.
    std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(std::string_view name, std::string_view bytes) const {
  const auto file = path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
  return file;
}

std::string TempFolder::Read(std::string_view name) const {
  const auto file = path_ / std::filesystem::path(std::u8string(name.begin(), name.end()));
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The old folder is stored before the switch; if the switch throws, no destructor runs and nothing
// needs undoing.
WorkingFolderGuard::WorkingFolderGuard(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

// A guard declared after its TempFolder is destroyed first, which matters on Windows, where a
// process's working folder cannot be removed.
WorkingFolderGuard::~WorkingFolderGuard() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace testsupport
