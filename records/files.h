#pragma once
// The file system, behind a few small functions. Paths are CP932 bytes and
// are converted to the file system's encoding only here.

#include <cstdint>
#include <optional>
#include <vector>

#include "records/bytes.h"

namespace records {

// "/" on POSIX, "\" on Windows.
extern const char kFolderSeparator;

// The process's current directory, read afresh at each call.
Bytes WorkingFolder();

// folder + separator + name, by plain concatenation.
Bytes JoinPath(std::string_view folder, std::string_view name);

// A path's parts at its last folder separator ("/", and on Windows "\\"
// too), found character by character so that the second byte of ソ or 表
// (0x83 0x5C, 0x95 0x5C) is never taken for one. FileNameOf is the whole
// path when it names no folder; FolderOf is then ".".
std::string_view FileNameOf(std::string_view path);
std::string_view FolderOf(std::string_view path);

bool FolderExists(std::string_view path);

// Whether the folder holds an entry of that name, of any kind.
bool EntryExists(std::string_view folder, std::string_view name);

// All bytes of the file. Throws FileOpenError(path) when it cannot be read,
// a folder in its place included.
Bytes ReadWholeFile(std::string_view path);

// Creates the file with this content only when no entry of that name exists,
// in one step that two processes, or two machines on a file share, cannot
// both win. Returns false when the name is taken; throws FileCreateError(path)
// when the file cannot be made for another reason.
bool CreateExclusive(std::string_view path, std::string_view content);

// Removes the file; false when it could not be removed (already gone
// included).
bool RemoveFile(std::string_view path);

// Makes the folder when it is missing; false when there is still no folder of
// that name afterwards.
bool MakeFolder(std::string_view path);

// The names of the entries of a folder ("." and ".." left out), in no
// particular order; empty when it cannot be read.
Lines ListFolder(std::string_view folder);

// A copy of the file at from, made at to only when no entry of that name
// exists yet, and on the disk when this returns: a second name for the same
// file where the file system has them, else a copy of its bytes. Returns false
// when the name is taken; throws FileCreateError(to) when the copy cannot be
// made. Only for a file that is never rewritten in place (every file the
// program writes is replaced whole).
bool KeepCopy(std::string_view from, std::string_view to);

// Removes what replacing the file folder/name left behind when the process
// ended half way: the temporary files of FileReplacement, there and for the
// files whose names begin with name + ".".
void RemoveLeftoverReplacements(std::string_view folder, std::string_view name);

// This process and this machine, for telling whose a lock file is.
long ThisProcessId();
Bytes ThisMachineName();

// Whether a process of that id runs on this machine (one that cannot be
// signalled counts as running).
bool ProcessAlive(long id);

// Whether the file holds exactly these bytes (no file: whether they are
// none), found without holding the whole file in memory. Throws
// FileOpenError(path) when it exists but cannot be read.
bool FileHoldsExactly(std::string_view path, std::string_view bytes);

// ReadWholeFile, or nothing when no entry of that name exists.
std::optional<Bytes> ReadFileIfPresent(std::string_view path);

// ReadWholeFile in a single open, for reading many files of which most may
// be missing: nothing when there is no file at path (no entry of that name, a
// link to nothing, a folder on the way missing, or a path that no file system
// name can stand for). Throws FileOpenError(path) when an entry is there but
// cannot be read, a folder in its place included.
std::optional<Bytes> ReadFileUnlessMissing(std::string_view path);

// Puts content in the file's place in one step: written to a temporary file
// in the same folder, flushed to the disk, then renamed over the file. On a
// failure the earlier file is untouched. Throws FileCreateError(path) when the
// file cannot be created or replaced (a read-only file, a folder of that
// name, a folder that takes no new file) and StreamWriteError(temporary
// file, path) when writing fails.
void ReplaceFile(std::string_view path, std::string_view content);

// ReplaceFile in steps, for content that is written piece by piece: the
// constructor makes the temporary file (FileCreateError), Write adds to it
// (StreamWriteError) and Commit puts it in the file's place. Destroyed
// without Commit, or after a failed step, it leaves the earlier file as it
// was and removes the temporary one.
class FileReplacement {
 public:
  explicit FileReplacement(std::string_view path);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  // Flushes the temporary file to the disk and closes it (StreamWriteError);
  // Commit does this itself when it has not been done.
  void Finish();
  void Commit();

 private:
  void Abandon() noexcept;

  Bytes path_;           // as given, for the error texts
  Bytes temporaryPath_;  // CP932, for the error texts
#ifdef _WIN32
  std::wstring temporary_;  // empty once it is gone or has become the file
#else
  std::string target_;  // the file to replace, in the file system's encoding
  std::string folder_;  // its folder
  std::string temporary_;
#endif
  int file_ = -1;
};

// Whether the file system takes a name that differs only in the case of its
// ASCII letters for the same name: Windows does, POSIX does not.
bool NamesIgnoreCase();

// Whether a file's name ends in ending, compared as the file system compares
// names, and the ending starts at a character of the name, not inside a
// double-byte one.
bool FileNameEndsWith(std::string_view name, std::string_view ending);

// One entry of a folder, with what tells whether a file has changed since it
// was last seen: a file replaced by a save gets a new identity, a file
// written in place a new time or size.
struct FolderEntry {
  Bytes name;  // CP932
  bool isFile = false;
  std::uint64_t size = 0;
  std::int64_t modified = 0;   // nanoseconds since the epoch
  std::uint64_t identity = 0;  // the file's number on its volume
  friend bool operator==(const FolderEntry&, const FolderEntry&) = default;
};

// The entries of a folder, "." and ".." left out, in no particular order;
// size, time and identity only when asked for, since they cost a look at
// each entry. Throws FileOpenError(folder) when the folder cannot be read.
enum class EntryDetail { Names, Stamps };
std::vector<FolderEntry> ListFolderEntries(std::string_view folder, EntryDetail detail);

#ifdef _WIN32
// For tests: lists folders as for a file server that gives no file numbers
// with its listings, which ListFolderEntries falls back to by itself.
void ListFoldersWithoutFileIds(bool without);
#endif

}  // namespace records
