#pragma once
// A temporary folder for one test, removed with everything in it, and a guard
// that makes a folder the working folder for the guard's life.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A path in UTF-8, the form records' ToNativePath gives and FromNativePath
// takes on every system (path.string() on Windows is in the ANSI code page).
inline std::string NativeOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// A path from UTF-8 text, whatever the system's narrow encoding.
inline std::filesystem::path PathOfUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

// Sets the modification time of a file or of a folder (std::filesystem sets
// no folder's time on Windows).
void SetModified(const std::filesystem::path& path, std::chrono::system_clock::time_point time);

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes bytes to a file under the folder (the name in UTF-8, as on disk),
  // making the folders on the way; returns its full path.
  std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

  // The bytes of a file under the folder.
  std::string Read(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

class WorkingFolderGuard {
 public:
  explicit WorkingFolderGuard(const std::filesystem::path& folder);
  ~WorkingFolderGuard();
  WorkingFolderGuard(const WorkingFolderGuard&) = delete;
  WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace testsupport
