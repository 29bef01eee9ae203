#include "records/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "records/codepage.h"
#include "records/errors.h"

namespace records {

#ifdef _WIN32
const char kFolderSeparator = '\\';
#else
const char kFolderSeparator = '/';
#endif

Bytes WorkingFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // A folder removed while the program runs has no name any more; the
    // relative "." then names it for every later open, which fails plainly,
    // and FolderExists reports it as missing.
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return FromNativePath(buffer.data());
}

Bytes JoinPath(std::string_view folder, std::string_view name) {
  Bytes path(folder);
  path += kFolderSeparator;
  path += name;
  return path;
}

namespace {

// lstat of a CP932 path; false when the path cannot be named natively.
bool StatPath(std::string_view path, struct stat& info) {
  const auto native = ToNativePath(path);
  if (!native || native->find('\0') != std::string::npos) return false;
  return lstat(native->c_str(), &info) == 0;
}

}  // namespace

bool FolderExists(std::string_view path) {
  struct stat info {};
  const auto native = ToNativePath(path);
  if (!native || native->find('\0') != std::string::npos) return false;
  // A folder removed while it is still some process's working folder can be
  // reached through "." but has no links left: it no longer exists.
  return stat(native->c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_nlink > 0;
}

bool EntryExists(std::string_view folder, std::string_view name) {
  struct stat info {};
  return StatPath(JoinPath(folder, name), info);
}

// ReadWholeFile and ReplaceFile: not written yet.

}  // namespace records
