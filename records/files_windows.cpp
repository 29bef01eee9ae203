// The file system on Windows: CP932 paths become wide paths for the W
// functions, "\" separates folders, the read-only attribute marks a file that
// may not be replaced, and a day log is replaced by moving a flushed
// temporary file over it.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h names ReplaceFileA or ReplaceFileW ReplaceFile; records has its own.
#undef ReplaceFile
// After windows.h, which it needs.
#include <restartmanager.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"

namespace records {

const char kFolderSeparator = '\\';

namespace {
Bytes lastWorkingFolder = ".";
}  // namespace

Bytes WorkingFolder() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0) return ".";
    if (length < buffer.size()) {
      buffer.resize(length);
      break;
    }
    buffer.resize(length);
  }
  lastWorkingFolder = FromWidePath(buffer);
  return lastWorkingFolder;
}

Bytes LastWorkingFolder() { return lastWorkingFolder; }

namespace {

// The wide form of a CP932 path, or nothing when it has none that the system
// calls could take (no conversion, or a zero character inside).
std::optional<std::wstring> WideForOpen(std::string_view path) {
  auto wide = ToWidePath(path);
  if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  return wide;
}

// Whether the last error of a call on a path says that there is no file
// there: no entry of that name, no folder on the way, a name that no file
// can bear, or a file server or share that is not there.
bool NoFileThere(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY:
      return true;
    default:
      return false;
  }
}

DWORD Attributes(std::string_view path) {
  const auto wide = WideForOpen(path);
  return wide ? GetFileAttributesW(wide->c_str()) : INVALID_FILE_ATTRIBUTES;
}

// Closes a handle on every way out.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

bool FolderExists(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsPlainFileOrMissing(std::string_view path) {
  const DWORD attributes = Attributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) ==
         0;
}

bool EntryExists(std::string_view folder, std::string_view name) {
  return Attributes(JoinPath(folder, name)) != INVALID_FILE_ATTRIBUTES;
}

std::optional<FileIdentity> IdentityOf(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) return {};
  // No access asked for: only what the file is. A folder opens only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  const Handle file(CreateFileW(wide->c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info{};
  if (file.get() == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(file.get(), &info)) return {};
  const std::uint64_t number = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  // A file server that gives no numbers says 0.
  if (number == 0) return {};
  return FileIdentity{info.dwVolumeSerialNumber, number};
}

namespace {

// Opens the file at a wide path for reading. Others may read and write the
// file meanwhile: a log that Excel shows (Excel holds it open for writing)
// can still be opened here.
HANDLE OpenForReading(const std::wstring& wide) {
  return CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The whole of the file opened at path as file (INVALID_HANDLE_VALUE when it
// could not be opened).
// Throws unless file is a file on a disk of at most kMaxFileBytes: a
// folder cannot be opened this way (FileOpenError), a device or a pipe is
// NotAFileError.
void CheckOpened(const Handle& file, std::string_view path) {
  if (file.get() == INVALID_HANDLE_VALUE) throw FileOpenError(path);
  if (GetFileType(file.get()) != FILE_TYPE_DISK) throw NotAFileError(path);
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && static_cast<std::uint64_t>(size.QuadPart) > kMaxFileBytes)
    throw TooLargeFileError(path);
}

Bytes ReadOpened(const Handle& file, std::string_view path) {
  CheckOpened(file, path);

  Bytes text;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    text.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  }
  std::size_t offset = 0;
  for (;;) {
    if (offset > kMaxFileBytes) throw TooLargeFileError(path);
    if (offset == text.size()) text.resize(text.size() < 4096 ? 4096 : text.size() * 2);
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(text.size() - offset, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(file.get(), text.data() + offset, wanted, &got, nullptr)) throw FileOpenError(path);
    if (got == 0) break;
    offset += got;
  }
  text.resize(offset);
  return text;
}

}  // namespace

Bytes ReadWholeFile(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileOpenError(path);
  const Handle file(OpenForReading(*wide));
  return ReadOpened(file, path);
}

std::optional<Bytes> ReadFileUnlessMissing(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) return std::nullopt;
  const Handle file(OpenForReading(*wide));
  if (file.get() == INVALID_HANDLE_VALUE && NoFileThere(GetLastError())) return std::nullopt;
  return ReadOpened(file, path);
}

namespace {

// Runs a call that a file share may refuse for a moment: a file just closed
// can still be open on the server until the client's close reaches it.
// Tries again for about half a second.
template <typename Call>
bool UnlessBusy(Call call) {
  for (int tries = 0;; ++tries) {
    if (call()) return true;
    const DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) || tries == 50) return false;
    Sleep(10);
  }
}

// The errors of a file that another program holds open: also access denied,
// which Windows gives for a file whose deletion is pending or that a program
// maps into memory.
bool IsInUse(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// UnlessBusy for a call that another program holding a file may refuse, for
// about half a second. Leaves the last error of the last try.
template <typename Call>
bool UnlessInUse(Call call) {
  for (int tries = 0;; ++tries) {
    if (call()) return true;
    const DWORD error = GetLastError();
    if (!IsInUse(error) || tries == 50) return false;
    Sleep(10);
  }
}

// The names of the programs that hold a file open, as Windows' Restart
// Manager knows them, joined by "、"; empty when it cannot tell.
Bytes ProgramsHolding(const std::wstring& file) {
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (RmStartSession(&session, 0, key) != ERROR_SUCCESS) return {};
  Bytes names;
  LPCWSTR files[] = {file.c_str()};
  if (RmRegisterResources(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    RM_PROCESS_INFO processes[8];
    UINT needed = 0;
    UINT count = 8;
    DWORD reasons = 0;
    const DWORD result = RmGetList(session, &needed, &count, processes, &reasons);
    if (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
      for (UINT i = 0; i < count && i < 8; ++i) {
        if (processes[i].strAppName[0] == L'\0') continue;
        if (!names.empty()) names += Sjis("、");
        names += FromWidePath(processes[i].strAppName);
      }
    }
  }
  RmEndSession(session);
  return names;
}

}  // namespace

bool RemoveTree(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) return false;
  std::error_code error;
  std::filesystem::remove_all(std::filesystem::path(*wide), error);
  return !error;
}

namespace {

// Six characters for a temporary name, from a seed that each try moves on.
std::wstring TemporarySuffix(unsigned long long& seed) {
  seed = seed * 6364136223846793005ull + 1442695040888963407ull;
  std::wstring suffix;
  for (unsigned long long rest = seed >> 16; suffix.size() < 6; rest /= 36) {
    suffix += L"0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
  }
  return suffix;
}

}  // namespace

// %TEMP% is under the user's own profile.
void UsePrivateTemporaryFolder() {}

ScratchFolder::ScratchFolder(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileCreateError(path);
  const std::size_t separator = wide->find_last_of(L"\\/");
  const std::wstring folder = separator == std::wstring::npos ? L"." : wide->substr(0, separator);
  const std::wstring name = separator == std::wstring::npos ? *wide : wide->substr(separator + 1);
  // The folder inherits the ACL of the folder it is made in, as every file
  // the program makes there does.
  unsigned long long seed = (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^ GetTickCount64();
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring scratch = folder + L"\\." + name + L"." + TemporarySuffix(seed);
    if (CreateDirectoryW(scratch.c_str(), nullptr)) {
      path_ = FromWidePath(scratch);
      native_ = path_;  // the ANSI code page of a Japanese Windows is 932
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw FileCreateError(path);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path_); }

FileReplacement::FileReplacement(std::string_view path, NewFileAccess) : path_(path) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileCreateError(path);
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    throw FileCreateError(path);
  }

  const std::size_t separator = wide->find_last_of(L"\\/");
  const std::wstring folder = separator == std::wstring::npos ? L"." : wide->substr(0, separator);
  const std::wstring name = separator == std::wstring::npos ? *wide : wide->substr(separator + 1);
  // Beside the file, and not ending in ".CSV", so that no reader of the folder
  // takes a left-over one for a log: "." + the name + "." + six characters, as
  // on every system. One that cannot be made is the new file that cannot be:
  // the error names the file to replace, as when it is read-only.
  unsigned long long seed = (static_cast<unsigned long long>(GetCurrentProcessId()) << 20) ^ GetTickCount64();
  for (unsigned attempt = 0; attempt < 1000;
       ++attempt, seed = seed * 6364136223846793005ull + 1442695040888963407ull) {
    std::wstring suffix;
    for (unsigned long long rest = seed >> 16; suffix.size() < 6; rest /= 36) {
      suffix += L"0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
    }
    const std::wstring temporary = folder + L"\\." + name + L"." + suffix;
    temporaryPath_ = FromWidePath(temporary);
    const HANDLE handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      if (GetLastError() == ERROR_FILE_EXISTS) continue;
      throw FileCreateError(path);
    }
    file_ = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    if (file_ < 0) {
      CloseHandle(handle);
      DeleteFileW(temporary.c_str());
      throw FileCreateError(path);
    }
    temporary_ = temporary;
    return;
  }
  throw FileCreateError(path);
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() noexcept {
  if (file_ >= 0) _close(std::exchange(file_, -1));
  if (!temporary_.empty()) DeleteFileW(std::exchange(temporary_, {}).c_str());
}

void FileReplacement::Write(std::string_view bytes) {
  if (file_ < 0) throw StreamWriteError(temporaryPath_, path_);
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file_));
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data(), wanted, &put, nullptr) || put == 0) {
      Abandon();
      throw StreamWriteError(temporaryPath_, path_);
    }
    bytes.remove_prefix(put);
  }
}

void FileReplacement::Finish() {
  if (file_ < 0) {
    if (temporary_.empty()) throw StreamWriteError(temporaryPath_, path_);
    return;  // already finished
  }
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file_));
  // Some file systems report a failed write only at the flush or the close.
  if (!FlushFileBuffers(handle) || _close(std::exchange(file_, -1)) != 0) {
    Abandon();
    throw StreamWriteError(temporaryPath_, path_);
  }
}

void FileReplacement::Commit() {
  Finish();
  const auto target = WideForOpen(path_);
  // An antivirus program or the search indexer may hold the new file, or the
  // log, open for a moment after it was written: the move is tried again for
  // a while, as a rename is on POSIX.
  const bool moved = target && UnlessInUse([&] {
                       return MoveFileExW(temporary_.c_str(), target->c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
                     });
  if (!moved) {
    const DWORD error = GetLastError();
    Abandon();
    // Excel keeps a log it shows open and refuses to let it be replaced.
    if (target && IsInUse(error)) {
      const DWORD attributes = GetFileAttributesW(target->c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        throw FileInUseError(path_, ProgramsHolding(*target));
      }
    }
    throw FileCreateError(path_);
  }
  temporary_.clear();
}

bool FileHoldsExactly(std::string_view path, std::string_view bytes) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileOpenError(path);
  const Handle file(OpenForReading(*wide));
  if (file.get() == INVALID_HANDLE_VALUE) {
    if (NoFileThere(GetLastError())) return bytes.empty();
    throw FileOpenError(path);
  }
  CheckOpened(file, path);
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && static_cast<std::uint64_t>(size.QuadPart) != bytes.size())
    return false;
  // Piece by piece into one small buffer; one byte past the end shows that
  // the file is longer.
  std::vector<char> piece(64 * 1024);
  std::size_t compared = 0;
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
      throw FileOpenError(path);
    }
    if (got == 0) return compared == bytes.size();
    if (compared + got > bytes.size() ||
        bytes.compare(compared, got, std::string_view(piece.data(), got)) != 0) {
      return false;
    }
    compared += got;
  }
}

std::optional<Bytes> ReadFileIfPresent(std::string_view path) {
  if (Attributes(path) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  return ReadWholeFile(path);
}

namespace {

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD put = 0;
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    if (!WriteFile(file, bytes.data(), wanted, &put, nullptr) || put == 0) return false;
    bytes.remove_prefix(put);
  }
  return true;
}

}  // namespace

bool CreateExclusive(std::string_view path, std::string_view content) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileCreateError(path);
  const HANDLE file = CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
    throw FileCreateError(path);
  }
  const bool written = WriteAll(file, content);
  if (!CloseHandle(file) || !written) {
    DeleteFileW(wide->c_str());
    throw FileCreateError(path);
  }
  return true;
}

bool RemoveFile(std::string_view path) {
  const auto wide = WideForOpen(path);
  return wide && UnlessBusy([&] { return DeleteFileW(wide->c_str()) != 0; });
}

bool RemoveEmptyFolder(std::string_view path) {
  const auto wide = WideForOpen(path);
  return wide && RemoveDirectoryW(wide->c_str()) != 0;
}

bool KeepToOwner(std::string_view path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool MakeFolder(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) return false;
  if (CreateDirectoryW(wide->c_str(), nullptr)) return true;
  return FolderExists(path);
}

bool RestrictToOwner(std::string_view path) {
  // A folder's access list, which its files inherit, is the school's to set.
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// The first entry of a folder's listing, without the short names, in large
// fetches from a file server.
HANDLE FindAll(const std::wstring& folder, WIN32_FIND_DATAW& found) {
  return FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                          FIND_FIRST_EX_LARGE_FETCH);
}

}  // namespace

Lines ListFolder(std::string_view folder) {
  Lines names;
  const auto wide = WideForOpen(folder);
  if (!wide) return names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindAll(*wide, found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring_view name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(FromWidePath(name));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

namespace {

// A file time (100 ns since 1601) as nanoseconds since 1970.
std::int64_t NanosecondsSinceEpoch(LARGE_INTEGER time) {
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
  return (time.QuadPart - kFrom1601To1970) * 100;
}

}  // namespace

namespace {

bool listWithoutFileIds = false;

// The entries of a folder by FindFirstFileExW, for a file server that does not
// give file numbers with its listings. The creation time stands for the
// number: a file that a save replaced was made anew, one written in place
// keeps it.
std::vector<FolderEntry> ListFolderEntriesFound(const std::wstring& folder, std::string_view name) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindAll(folder, found);
  if (search == INVALID_HANDLE_VALUE) throw FileOpenError(name);
  std::vector<FolderEntry> entries;
  do {
    const std::wstring_view entryName = found.cFileName;
    if (entryName == L"." || entryName == L"..") continue;
    FolderEntry entry{FromWidePath(entryName)};
    entry.isFile = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    entry.size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    LARGE_INTEGER written{};
    written.LowPart = found.ftLastWriteTime.dwLowDateTime;
    written.HighPart = static_cast<LONG>(found.ftLastWriteTime.dwHighDateTime);
    entry.modified = NanosecondsSinceEpoch(written);
    entry.identity = (static_cast<std::uint64_t>(found.ftCreationTime.dwHighDateTime) << 32) |
                     found.ftCreationTime.dwLowDateTime;
    entries.push_back(std::move(entry));
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return entries;
}

}  // namespace

void ListFoldersWithoutFileIds(bool without) { listWithoutFileIds = without; }

std::vector<FolderEntry> ListFolderEntries(std::string_view folder, EntryDetail) {
  // One listing gives the names with their sizes, times and file numbers,
  // which a save's replacement changes: no look at each entry is needed.
  const auto wide = WideForOpen(folder);
  if (!wide) throw FileOpenError(folder);
  if (listWithoutFileIds) return ListFolderEntriesFound(*wide, folder);
  const Handle listing(CreateFileW(wide->c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (listing.get() == INVALID_HANDLE_VALUE) throw FileOpenError(folder);
  std::vector<FolderEntry> entries;
  std::vector<char> buffer(64 * 1024);
  for (FILE_INFO_BY_HANDLE_CLASS pass = FileIdBothDirectoryRestartInfo;; pass = FileIdBothDirectoryInfo) {
    if (!GetFileInformationByHandleEx(listing.get(), pass, buffer.data(),
                                      static_cast<DWORD>(buffer.size()))) {
      if (GetLastError() == ERROR_NO_MORE_FILES) break;
      // A server that does not answer this kind of listing is listed the
      // older way.
      if (pass == FileIdBothDirectoryRestartInfo) return ListFolderEntriesFound(*wide, folder);
      throw FileOpenError(folder);
    }
    for (const char* at = buffer.data();;) {
      const auto* info = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
      const std::wstring_view name(info->FileName, info->FileNameLength / sizeof(wchar_t));
      if (name != L"." && name != L"..") {
        FolderEntry found{FromWidePath(name)};
        found.isFile = (info->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
        found.size = static_cast<std::uint64_t>(info->EndOfFile.QuadPart);
        found.modified = NanosecondsSinceEpoch(info->LastWriteTime);
        found.identity = static_cast<std::uint64_t>(info->FileId.QuadPart);
        entries.push_back(std::move(found));
      }
      if (info->NextEntryOffset == 0) break;
      at += info->NextEntryOffset;
    }
  }
  return entries;
}

std::optional<FolderEntry> EntryStamp(std::string_view path) {
  const auto wide = WideForOpen(path);
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!wide || !GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  const std::size_t slash = path.find_last_of("\\/");
  FolderEntry entry{Bytes(slash == std::string_view::npos ? path : path.substr(slash + 1))};
  entry.isFile = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
  LARGE_INTEGER written{};
  written.LowPart = data.ftLastWriteTime.dwLowDateTime;
  written.HighPart = static_cast<LONG>(data.ftLastWriteTime.dwHighDateTime);
  entry.modified = NanosecondsSinceEpoch(written);
  entry.identity = (static_cast<std::uint64_t>(data.ftCreationTime.dwHighDateTime) << 32) |
                   data.ftCreationTime.dwLowDateTime;
  return entry;
}

namespace {

bool takeFoldersForRemote = false;

}  // namespace

void TakeFoldersForRemote(bool remote) { takeFoldersForRemote = remote; }

// Windows's listings hold every entry's size and times, but a folder on a
// network drive or a UNC path is read on the server all the same: each file
// opened goes there and back, so such a folder is read the way file shares
// are on other systems, through the cache and with as few looks as can be.
bool StampsCostRoundTrips(std::string_view folder) {
  if (takeFoldersForRemote) return true;
  const auto wide = ToWidePath(folder);
  if (!wide) return false;
  std::wstring volume(MAX_PATH + 1, L'\0');
  if (!GetVolumePathNameW(wide->c_str(), volume.data(), static_cast<DWORD>(volume.size()))) return false;
  return GetDriveTypeW(volume.c_str()) == DRIVE_REMOTE;
}

Bytes UserCacheFolder() {
  if (const wchar_t* given = _wgetenv(L"HOKENSHITSU_CACHE"); given != nullptr && *given != L'\0') {
    return FromWidePath(given);
  }
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return {};
  return FromWidePath(local) + "\\hokenshitsu\\cache";
}

bool MakePrivateFolders(std::string_view path) {
  // The user's own folder under %LOCALAPPDATA% is already the user's alone.
  const auto wide = WideForOpen(path);
  if (!wide || wide->empty()) return false;
  for (std::size_t at = wide->find_first_of(L"\\/", 3);; at = wide->find_first_of(L"\\/", at + 1)) {
    CreateDirectoryW(wide->substr(0, at).c_str(), nullptr);
    if (at == std::wstring::npos) break;
  }
  return FolderExists(path);
}

void ReplacePrivateFile(std::string_view path, std::string_view content) { ReplaceFile(path, content); }

void FileReplacement::MakePrivate() {}

bool KeepCopy(std::string_view from, std::string_view to) {
  const auto source = WideForOpen(from);
  const auto target = WideForOpen(to);
  if (!source || !target) throw FileCreateError(to);
  // A second name costs nothing and cannot be half made.
  if (CreateHardLinkW(target->c_str(), source->c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;

  // A file system without second names (a file share, FAT): a copy, made
  // under a temporary name and renamed, so that no half copy ever bears the
  // name.
  if (GetFileAttributesW(target->c_str()) != INVALID_FILE_ATTRIBUTES) return false;
  FileReplacement copy(to);
  copy.Write(ReadWholeFile(from));
  copy.Commit();
  return true;
}

long ThisProcessId() { return static_cast<long>(GetCurrentProcessId()); }

Bytes ThisMachineName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size)) return {};
  return FromWidePath(std::wstring_view(name, size));
}

// A new file inherits the folder's access list.
unsigned NewFileMode(std::string_view) { return 0600; }

// Windows gives no id of the boot that a program may read plainly.
Bytes BootIdentity() { return {}; }

// %LOCALAPPDATA%\hokenshitsu: local, not roaming, so that a profile that
// follows the teacher from PC to PC does not carry one PC's id to another.
Bytes LocalSettingsFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || *local == L'\0') return {};
  const Bytes folder = JoinPath(FromWidePath(local), "hokenshitsu");
  return MakeFolder(folder) ? folder : Bytes();
}

bool ProcessAlive(long id) {
  if (id <= 0) return false;
  const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
  // One that may not be looked at is someone else's, and running.
  if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
  CloseHandle(process);
  return running;
}

void ReplaceFile(std::string_view path, std::string_view content, NewFileAccess access) {
  FileReplacement replacement(path, access);
  replacement.Write(content);
  replacement.Commit();
}

// NTFS and FAT take "2010-04-09h.csv" for "2010-04-09H.CSV".
bool NamesIgnoreCase() { return true; }

}  // namespace records
