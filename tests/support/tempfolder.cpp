/*
 * Makes a uniquely named folder on construction, writes and reads files below it, and deletes the
 * tree on destruction. WorkingFolderGuard saves and restores the process's working folder;
 * declared after its TempFolder it is destroyed first, so the process has left the folder before
 * the removal.
 */
#include "tests/support/tempfolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() {
#ifdef _WIN32
  // No mkdtemp: a random name, made only when no such folder exists.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto candidate = std::filesystem::temp_directory_path() /
                           ("hokenshitsu-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    // False means the name is taken, so another is drawn; other failures throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "hokenshitsu-test-XXXXXX").string();
  // mkdtemp writes the drawn name over the six X's, so the pattern must be a writable string.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
#endif
}

TempFolder::~TempFolder() {
  // Errors go here because an exception leaving a destructor would end the program.
  std::error_code ignored;
  // Read-only entries made by a test must not stop the clean-up.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_symlink(ignored)) continue;  // the file it names is not the test's
    // Runs before the iterator steps into a folder, so one that a test made unreadable can still
    // be entered.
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
  // A missing file throws, so it cannot pass for an empty one.
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

WorkingFolderGuard::WorkingFolderGuard(const std::filesystem::path& folder)
    : previous_(std::filesystem::current_path()) {
  // If this throws, the destructor does not run, and there is nothing to restore.
  std::filesystem::current_path(folder);
}

WorkingFolderGuard::~WorkingFolderGuard() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
}

}  // namespace testsupport
