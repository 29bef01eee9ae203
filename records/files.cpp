#include "records/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "records/codepage.h"
#include "records/errors.h"

namespace records {

#ifdef _WIN32
const char kFolderSeparator = '\\';
#else
const char kFolderSeparator = '/';
#endif

namespace {
Bytes lastWorkingFolder = ".";
}  // namespace

Bytes WorkingFolder() {
  std::vector<char> buffer(4096);
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    // A folder removed while the program runs has no name any more; the
    // relative "." then names it for every later open, which fails plainly,
    // and FolderExists reports it as missing.
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  lastWorkingFolder = FromNativePath(buffer.data());
  return lastWorkingFolder;
}

Bytes LastWorkingFolder() { return lastWorkingFolder; }

namespace {

// lstat of a CP932 path; false when the path cannot be named natively.
bool StatPath(std::string_view path, struct stat& info) {
  const auto native = ToNativePath(path);
  if (!native || native->find('\0') != std::string::npos) return false;
  return lstat(native->c_str(), &info) == 0;
}

// stat of a CP932 path, following links; false as StatPath.
bool StatFollowing(std::string_view path, struct stat& info) {
  const auto native = ToNativePath(path);
  if (!native || native->find('\0') != std::string::npos) return false;
  return stat(native->c_str(), &info) == 0;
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

std::optional<FileIdentity> IdentityOf(std::string_view path) {
  struct stat info {};
  const auto native = ToNativePath(path);
  if (!native || native->find('\0') != std::string::npos || stat(native->c_str(), &info) != 0) return {};
  return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

bool IsPlainFileOrMissing(std::string_view path) {
  struct stat info {};
  const auto native = ToNativePath(path);
  if (!native || native->find('\0') != std::string::npos) return true;
  if (lstat(native->c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
  return S_ISREG(info.st_mode);
}

bool EntryExists(std::string_view folder, std::string_view name) {
  struct stat info {};
  return StatPath(JoinPath(folder, name), info);
}

namespace {

// The native form of a CP932 path, or nothing when it has none that the
// system calls could take (no conversion, or a zero byte inside).
std::optional<std::string> NativeForOpen(std::string_view path) {
  auto native = ToNativePath(path);
  if (!native || native->empty() || native->find('\0') != std::string::npos) return std::nullopt;
  return native;
}

// Closes a descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Opens a data file for reading. O_NONBLOCK so that a named pipe with no
// writer, or a device, does not hold the open for ever; CheckOpened then
// refuses it, and clears the flag for a file.
int OpenDataFile(const std::string& native) {
  return open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// Throws unless file, opened by OpenDataFile, is a file of at most
// kMaxFileBytes; info is then what fstat says of it.
void CheckOpened(const Descriptor& file, std::string_view path, struct stat& info) {
  if (file.get() < 0 || fstat(file.get(), &info) != 0 || S_ISDIR(info.st_mode)) throw FileOpenError(path);
  if (!S_ISREG(info.st_mode)) throw NotAFileError(path);
  if (static_cast<std::uint64_t>(info.st_size) > kMaxFileBytes) throw TooLargeFileError(path);
  const int flags = fcntl(file.get(), F_GETFL);
  if (flags >= 0 && (flags & O_NONBLOCK) != 0) fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
}

// Reads until the end of the file into text from offset on, growing it as
// needed; returns false on a read error. A file that grows past
// kMaxFileBytes while it is read is TooLargeFileError(path).
bool ReadToEnd(int fd, Bytes& text, std::size_t offset, std::string_view path) {
  for (;;) {
    if (offset > kMaxFileBytes) throw TooLargeFileError(path);
    if (offset == text.size()) text.resize(text.size() < 4096 ? 4096 : text.size() * 2);
    const ssize_t got = read(fd, text.data() + offset, text.size() - offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    offset += static_cast<std::size_t>(got);
  }
  text.resize(offset);
  return true;
}

}  // namespace

namespace {

// The whole of the file opened at path as file (-1 when it could not be
// opened).
Bytes ReadOpened(const Descriptor& file, std::string_view path) {
  struct stat info {};
  CheckOpened(file, path, info);

  // A regular file is read in one go into a buffer of its size, with one
  // byte more so that the read that finds the end needs no new buffer. A file
  // that grows meanwhile, or reports no size (/proc), grows the buffer.
  Bytes text;
  std::size_t offset = 0;
  if (S_ISREG(info.st_mode) && info.st_size > 0) {
    const auto size = static_cast<std::size_t>(info.st_size);
    text.resize(size + 1);
    const ssize_t got = read(file.get(), text.data(), text.size());
    if (got >= 0) offset = static_cast<std::size_t>(got);
    // All the bytes that the file held when it was opened: the read that
    // would find its end is one system call saved for each log of a period.
    if (offset == size) {
      text.resize(size);
      return text;
    }
  }
  if (!ReadToEnd(file.get(), text, offset, path)) throw FileOpenError(path);
  return text;
}

}  // namespace

Bytes ReadWholeFile(std::string_view path) {
  const auto native = NativeForOpen(path);
  if (!native) throw FileOpenError(path);
  const Descriptor file(OpenDataFile(*native));
  return ReadOpened(file, path);
}

std::optional<Bytes> ReadFileUnlessMissing(std::string_view path) {
  const auto native = NativeForOpen(path);
  if (!native) return std::nullopt;
  const Descriptor file(OpenDataFile(*native));
  if (file.get() < 0 && (errno == ENOENT || errno == ENOTDIR)) return std::nullopt;
  return ReadOpened(file, path);
}

bool FileHoldsExactly(std::string_view path, std::string_view bytes) {
  struct stat info {};
  if (!StatPath(path, info)) return bytes.empty();
  const auto native = NativeForOpen(path);
  if (!native) throw FileOpenError(path);
  const Descriptor file(OpenDataFile(*native));
  CheckOpened(file, path, info);
  if (static_cast<std::uintmax_t>(info.st_size) != bytes.size()) return false;
  // Piece by piece into one small buffer; one byte past the end shows that
  // the file is longer.
  std::vector<char> piece(64 * 1024);
  std::size_t compared = 0;
  for (;;) {
    const ssize_t got = read(file.get(), piece.data(), piece.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileOpenError(path);
    }
    if (got == 0) return compared == bytes.size();
    const auto size = static_cast<std::size_t>(got);
    if (compared + size > bytes.size() ||
        bytes.compare(compared, size, std::string_view(piece.data(), size)) != 0) {
      return false;
    }
    compared += size;
  }
}

bool KeepToOwner(std::string_view path) {
  const auto native = ToNativePath(path);
  return native && chmod(native->c_str(), S_IRUSR | S_IWUSR) == 0;
}

std::optional<Bytes> ReadFileIfPresent(std::string_view path) {
  struct stat info {};
  if (!StatPath(path, info)) return std::nullopt;
  return ReadWholeFile(path);
}

unsigned NewFileMode(std::string_view folder) {
  struct stat info {};
  // A file readable by all is what the default umask makes of any file, and
  // says nothing of sharing; one that the group or others may write was
  // shared on purpose.
  if (!StatFollowing(JoinPath(folder, "Class.TXT"), info) || !S_ISREG(info.st_mode) ||
      (info.st_mode & 0022) == 0) {
    return 0600;
  }
  return 0600 | (info.st_mode & 0066);
}

namespace {

// The folder part of a native path.
std::string NativeFolderOf(const std::string& native) {
  const std::size_t slash = native.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
}

}  // namespace

namespace {

// Runs a call that a file share may refuse for a moment with EBUSY: a file
// just closed can still be open on the server until the client's close
// reaches it. Tries again for about half a second.
template <typename Call>
bool UnlessBusy(Call call) {
  for (int tries = 0;; ++tries) {
    if (call() == 0) return true;
    if (errno != EBUSY || tries == 50) return false;
    usleep(10000);
  }
}

}  // namespace

bool RemoveTree(std::string_view path) {
  const auto native = NativeForOpen(path);
  if (!native) return false;
  std::error_code error;
  std::filesystem::remove_all(*native, error);
  return !error;
}

namespace {

// A folder of this user's alone: a folder, not a link, owned by the user,
// that no one else may open.
bool IsOwnFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

void UsePrivateTemporaryFolder() {
  std::string base;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  const char* home = getenv("HOME");
  if (runtime != nullptr && runtime[0] == '/' && IsOwnFolder(runtime)) {
    base = runtime;
  } else if (home != nullptr && home[0] == '/') {
    base = std::string(home) + "/.cache";
    mkdir(base.c_str(), 0700);
  } else {
    return;
  }
  const std::string folder = base + "/hokenshitsu";
  mkdir(folder.c_str(), 0700);
  // A folder of the user's that others may open is closed to them; one of
  // anyone else, or a link, is not used.
  struct stat info {};
  if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
      (info.st_mode & 077) != 0) {
    chmod(folder.c_str(), 0700);
  }
  if (!IsOwnFolder(folder)) return;
  if (DIR* entries = opendir(folder.c_str())) {
    const time_t anHourAgo = time(nullptr) - 3600;
    while (const dirent* entry = readdir(entries)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat info {};
      const std::string path = folder + "/" + name;
      if (lstat(path.c_str(), &info) == 0 && info.st_mtime < anHourAgo) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
      }
    }
    closedir(entries);
  }
  setenv("TMPDIR", folder.c_str(), 1);
}

ScratchFolder::ScratchFolder(std::string_view path) {
  const auto native = NativeForOpen(path);
  if (!native) throw FileCreateError(path);
  const std::size_t slash = native->rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native->substr(0, slash);
  const std::string name = slash == std::string::npos ? *native : native->substr(slash + 1);
  std::string pattern = folder + "/." + name.substr(0, NAME_MAX - 16) + ".XXXXXX";
  // mkdtemp makes the folder 0700 whatever the umask.
  if (mkdtemp(pattern.data()) == nullptr) throw FileCreateError(path);
  native_ = std::move(pattern);
  path_ = FromNativePath(native_);
  FileStepDone("scratch made");
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(native_, ignored);
}

FileReplacement::FileReplacement(std::string_view path, NewFileAccess newFileAccess) : path_(path) {
  const auto native = NativeForOpen(path);
  if (!native) throw FileCreateError(path);
  target_ = *native;

  // A link is followed, so that the file it names gets the new content and
  // the link stays a link, as when the file is truncated and rewritten.
  struct stat info {};
  bool exists = lstat(target_.c_str(), &info) == 0;
  if (exists && S_ISLNK(info.st_mode)) {
    char* resolved = realpath(target_.c_str(), nullptr);
    if (resolved == nullptr) throw FileCreateError(path);
    target_ = resolved;
    free(resolved);
    exists = stat(target_.c_str(), &info) == 0;
  }
  // An export leaves the records: its owner alone reads it, wherever it goes.
  const bool ownerOnly = newFileAccess == NewFileAccess::OwnerOnly;
  mode_t mode = 0600;
  if (exists) {
    // rename() would pass over a read-only file, and access() says yes to
    // everything for root: a file without any write bit is read-only too.
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0) {
      throw FileCreateError(path);
    }
    mode = info.st_mode & 07777;
  }

  const std::size_t slash = target_.rfind('/');
  folder_ = NativeFolderOf(target_);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  if (!exists && !ownerOnly) mode = NewFileMode(FromNativePath(folder_));
  // Hidden, and not ending in ".CSV", so that no reader of the folder takes a
  // left-over one for a log; cut so that the name stays within NAME_MAX.
  std::string pattern = folder_ + "/." + name.substr(0, NAME_MAX - 16) + ".XXXXXX";
  // A temporary file that cannot be made is the new file that cannot be:
  // the error names the file to replace, as when it is read-only.
  file_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (file_ < 0) throw FileCreateError(path);
  temporaryPath_ = FromNativePath(pattern);
  temporary_ = std::move(pattern);

  if (fchmod(file_, mode) != 0) {
    Abandon();
    throw FileCreateError(path);
  }
  // Root rewriting someone else's log keeps it theirs; a failure here leaves
  // the new owner, which loses nothing.
  if (exists && (info.st_uid != geteuid() || info.st_gid != getegid())) {
    [[maybe_unused]] const int ignored = fchown(file_, info.st_uid, info.st_gid);
  }
  FileStepDone("temporary made");
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() noexcept {
  if (file_ >= 0) close(std::exchange(file_, -1));
  if (!temporary_.empty()) unlink(std::exchange(temporary_, {}).c_str());
}

void FileReplacement::Finish() {
  if (file_ < 0) {
    if (temporary_.empty()) throw StreamWriteError(temporaryPath_, path_);
    return;  // already finished
  }
  // Some file systems report a failed write only at the flush or the close.
  if (fsync(file_) != 0 || close(std::exchange(file_, -1)) != 0) {
    Abandon();
    throw StreamWriteError(temporaryPath_, path_);
  }
  FileStepDone("flushed");
}

void FileReplacement::Write(std::string_view bytes) {
  if (file_ < 0) throw StreamWriteError(temporaryPath_, path_);
  while (!bytes.empty()) {
    const ssize_t put = write(file_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      Abandon();
      throw StreamWriteError(temporaryPath_, path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  FileStepDone("written");
}

void FileReplacement::Commit() {
  Finish();
  if (!UnlessBusy([&] { return rename(temporary_.c_str(), target_.c_str()); })) {
    Abandon();
    throw FileCreateError(path_);
  }
  temporary_.clear();
  FileStepDone("renamed");

  // Makes the new name last across a crash. The file is already replaced and
  // its content is on the disk, so a failure here is not reported: raising it
  // would tell the caller that nothing changed.
  const Descriptor folder(open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) fsync(folder.get());
}

namespace {

// Writes all of bytes; false on an error.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

}  // namespace

bool CreateExclusive(std::string_view path, std::string_view content) {
  const auto native = NativeForOpen(path);
  if (!native) throw FileCreateError(path);
  const mode_t mode = NewFileMode(FolderOf(path));
  const int fd = open(native->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw FileCreateError(path);
  }
  // open() takes the umask off; the mode is the folder's choice.
  const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, content);
  if (close(fd) != 0 || !written) {
    unlink(native->c_str());
    throw FileCreateError(path);
  }
  return true;
}

bool RemoveFile(std::string_view path) {
  const auto native = NativeForOpen(path);
  return native && UnlessBusy([&] { return unlink(native->c_str()); });
}

bool RemoveEmptyFolder(std::string_view path) {
  const auto native = NativeForOpen(path);
  return native && rmdir(native->c_str()) == 0;
}

Bytes UserCacheFolder() {
  if (const char* given = getenv("HOKENSHITSU_CACHE"); given != nullptr && *given != '\0') {
    return FromNativePath(given);
  }
  if (const char* xdg = getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
    return FromNativePath(xdg) + "/hokenshitsu-logs";
  }
  const char* home = getenv("HOME");
  if (home == nullptr || *home != '/') return {};
  return FromNativePath(home) + "/.cache/hokenshitsu-logs";
}

bool MakePrivateFolders(std::string_view path) {
  const auto native = NativeForOpen(path);
  if (!native || native->empty()) return false;
  for (std::size_t slash = native->find('/', 1);; slash = native->find('/', slash + 1)) {
    const std::string part = native->substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return FolderExists(path);
}

void ReplacePrivateFile(std::string_view path, std::string_view content) {
  FileReplacement replacement(path);
  replacement.MakePrivate();
  replacement.Write(content);
  replacement.Commit();
}

void FileReplacement::MakePrivate() {
  if (file_ >= 0) fchmod(file_, 0600);
}

bool MakeFolder(std::string_view path) {
  const auto native = NativeForOpen(path);
  if (!native) return false;
  const mode_t mode = NewFolderMode(FolderOf(path));
  if (mkdir(native->c_str(), mode) == 0) {
    // mkdir takes the umask off; a failure leaves a folder as private or more.
    chmod(native->c_str(), mode);
    return true;
  }
  return FolderExists(path);
}

bool RestrictToOwner(std::string_view path) {
  const auto native = NativeForOpen(path);
  struct stat info {};
  if (!native || stat(native->c_str(), &info) != 0) return false;
  return chmod(native->c_str(), S_ISDIR(info.st_mode) ? 0700 : 0600) == 0;
}

Lines ListFolder(std::string_view folder) {
  Lines names;
  const auto native = NativeForOpen(folder);
  if (!native) return names;
  DIR* const dir = opendir(native->c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.push_back(FromNativePath(name));
  }
  closedir(dir);
  return names;
}

bool KeepCopy(std::string_view from, std::string_view to) {
  const auto source = NativeForOpen(from);
  const auto target = NativeForOpen(to);
  if (!source || !target) throw FileCreateError(to);
  // A second name costs nothing and cannot be half made. It reaches the disk
  // with the next flush of the journal, at the latest with that of the folder
  // of the file that is replaced next.
  if (linkat(AT_FDCWD, source->c_str(), AT_FDCWD, target->c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno == EEXIST) return false;

  // A file system without second names (a file share, FAT): a copy, made
  // under a temporary name and renamed, so that no half copy ever bears the
  // name.
  struct stat info {};
  if (StatPath(to, info)) return false;
  FileReplacement copy(to);
  copy.Write(ReadWholeFile(from));
  copy.Commit();
  // The copy is shared as the log is, as the second name would be.
  if (StatFollowing(from, info)) chmod(target->c_str(), info.st_mode & 0666);
  return true;
}

long ThisProcessId() { return static_cast<long>(getpid()); }

Bytes ThisMachineName() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return FromNativePath(name);
}

Bytes BootIdentity() {
  try {
    if (auto boot = ReadFileUnlessMissing("/proc/sys/kernel/random/boot_id")) {
      while (!boot->empty() && (boot->back() == '\n' || boot->back() == '\r')) boot->pop_back();
      return *boot;
    }
  } catch (const PlatformError&) {
  }
  return {};
}

Bytes LocalSettingsFolder() {
  Bytes base;
  if (const char* config = getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
    base = FromNativePath(config);
  } else if (const char* home = getenv("HOME"); home != nullptr && home[0] == '/') {
    base = JoinPath(FromNativePath(home), ".config");
    if (!MakeFolder(base)) return {};
  } else {
    return {};
  }
  const Bytes folder = JoinPath(base, "hokenshitsu");
  return MakeFolder(folder) ? folder : Bytes();
}

bool ProcessAlive(long id) {
  if (id <= 0) return false;
  return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

void ReplaceFile(std::string_view path, std::string_view content, NewFileAccess access) {
  FileReplacement replacement(path, access);
  replacement.Write(content);
  replacement.Commit();
}

namespace {

FolderEntry EntryOfStat(Bytes name, const struct stat& info) {
  FolderEntry found{std::move(name)};
  found.isFile = S_ISREG(info.st_mode);
  found.size = static_cast<std::uint64_t>(info.st_size);
  found.modified = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  found.identity = static_cast<std::uint64_t>(info.st_ino);
  return found;
}

}  // namespace

std::vector<FolderEntry> ListFolderEntries(std::string_view folder, EntryDetail detail) {
  const auto native = NativeForOpen(folder);
  if (!native) throw FileOpenError(folder);
  DIR* const listing = opendir(native->c_str());
  if (listing == nullptr) throw FileOpenError(folder);
  std::vector<FolderEntry> entries;
  const int fd = dirfd(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Most names are ASCII, the same bytes in either encoding.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
    FolderEntry found{ascii ? Bytes(name) : FromNativePath(name)};
    if (detail == EntryDetail::Names && entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) {
      found.isFile = entry->d_type == DT_REG;
      entries.push_back(std::move(found));
      continue;
    }
    // A link counts as what it names, as opening it would.
    struct stat info {};
    if (fstatat(fd, entry->d_name, &info, 0) == 0) found = EntryOfStat(std::move(found.name), info);
    entries.push_back(std::move(found));
  }
  closedir(listing);
  return entries;
}

namespace {

bool takeFoldersForRemote = false;

}  // namespace

std::optional<FolderEntry> EntryStamp(std::string_view path) {
  const auto native = NativeForOpen(path);
  struct stat info {};
  if (!native || stat(native->c_str(), &info) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  return EntryOfStat(Bytes(slash == std::string_view::npos ? path : path.substr(slash + 1)), info);
}

void TakeFoldersForRemote(bool remote) { takeFoldersForRemote = remote; }

bool StampsCostRoundTrips(std::string_view folder) {
  if (takeFoldersForRemote) return true;
  const auto native = NativeForOpen(folder);
  struct statfs info {};
  if (!native || statfs(native->c_str(), &info) != 0) return false;
  // FUSE (smbnetfs, sshfs), the kernel's SMB clients, NFS.
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x65735546UL:  // FUSE
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x517BUL:      // SMB
    case 0x6969UL:      // NFS
      return true;
    default:
      return false;
  }
}

// POSIX file systems tell names apart by every byte.
bool NamesIgnoreCase() { return false; }

}  // namespace records
