// The file system on Windows: CP932 paths become wide paths for the W
// functions, "\" separates folders, the read-only attribute marks a file that
// may not be replaced, and a day log is replaced by moving a flushed
// temporary file over it.

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <restartmanager.h>

#include <optional>
#include <string>
#include <utility>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"

namespace records {

const char kFolderSeparator = '\\';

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
  return FromWidePath(buffer);
}

Bytes JoinPath(std::string_view folder, std::string_view name) {
  Bytes path(folder);
  path += kFolderSeparator;
  path += name;
  return path;
}

namespace {

// The wide form of a CP932 path, or nothing when it has none that the system
// calls could take (no conversion, or a zero character inside).
std::optional<std::wstring> WideForOpen(std::string_view path) {
  auto wide = ToWidePath(path);
  if (!wide || wide->empty() || wide->find(L'\0') != std::wstring::npos) return std::nullopt;
  return wide;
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

bool EntryExists(std::string_view folder, std::string_view name) {
  return Attributes(JoinPath(folder, name)) != INVALID_FILE_ATTRIBUTES;
}

Bytes ReadWholeFile(std::string_view path) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileOpenError(path);
  // Others may read and write the file meanwhile: a log that Excel shows
  // (Excel holds it open for writing) can still be opened here.
  const Handle file(CreateFileW(wide->c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) throw FileOpenError(path);

  Bytes text;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
    text.resize(static_cast<std::size_t>(size.QuadPart) + 1);
  }
  std::size_t offset = 0;
  for (;;) {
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

namespace {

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

std::string Utf8Of(const std::wstring& wide) { return *ToNativePath(FromWidePath(wide)); }

}  // namespace

FileReplacement::FileReplacement(std::string_view path) : path_(path) {
  const auto wide = WideForOpen(path);
  if (!wide) throw FileCreateError(path);
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
    throw FileCreateError(path);
  }
  target_ = *ToNativePath(path);

  const std::size_t separator = wide->find_last_of(L"\\/");
  const std::wstring folder = separator == std::wstring::npos ? L"." : wide->substr(0, separator);
  const std::wstring name = separator == std::wstring::npos ? *wide : wide->substr(separator + 1);
  folder_ = Utf8Of(folder);
  // Beside the file, and not ending in ".CSV", so that no reader of the folder
  // takes a left-over one for a log.
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::wstring temporary = folder + L"\\." + name + L"." + std::to_wstring(GetCurrentProcessId()) +
                                   L"-" + std::to_wstring(attempt) + L".tmp";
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
    temporary_ = Utf8Of(temporary);
    return;
  }
  throw FileCreateError(path);
}

FileReplacement::~FileReplacement() { Abandon(); }

void FileReplacement::Abandon() noexcept {
  if (file_ >= 0) _close(std::exchange(file_, -1));
  if (!temporary_.empty()) {
    if (const auto wide = ToWidePath(FromNativePath(std::exchange(temporary_, {}))))
      DeleteFileW(wide->c_str());
  }
}

void FileReplacement::Write(std::string_view bytes) {
  if (file_ < 0) throw StreamWriteError();
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file_));
  while (!bytes.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD put = 0;
    if (!WriteFile(handle, bytes.data(), wanted, &put, nullptr) || put == 0) {
      Abandon();
      throw StreamWriteError();
    }
    bytes.remove_prefix(put);
  }
}

void FileReplacement::Commit() {
  if (file_ < 0) throw StreamWriteError();
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(file_));
  // Some file systems report a failed write only at the flush or the close.
  if (!FlushFileBuffers(handle) || _close(std::exchange(file_, -1)) != 0) {
    Abandon();
    throw StreamWriteError();
  }
  const auto temporary = ToWidePath(FromNativePath(temporary_));
  const auto target = ToWidePath(path_);
  if (!temporary || !target ||
      !MoveFileExW(temporary->c_str(), target->c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD error = GetLastError();
    Abandon();
    // Excel keeps a log it shows open and refuses to let it be replaced.
    if (target &&
        (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION)) {
      const DWORD attributes = GetFileAttributesW(target->c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) == 0) {
        throw FileInUseError(path_, ProgramsHolding(*target));
      }
    }
    throw FileCreateError(path_);
  }
  temporary_.clear();
}

void ReplaceFile(std::string_view path, std::string_view content) {
  FileReplacement replacement(path);
  replacement.Write(content);
  replacement.Commit();
}

}  // namespace records
