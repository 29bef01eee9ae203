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

// The process's current directory, read afresh at each call. "." when it
// has no name any more (removed while the program runs, on POSIX).
Bytes WorkingFolder();

// The name that WorkingFolder last found for the current directory, for
// telling the teacher which folder is gone; "." when none was found yet.
Bytes LastWorkingFolder();

// folder + separator + name, by plain concatenation.
Bytes JoinPath(std::string_view folder, std::string_view name);

// A path's parts at its LastSeparator: FileNameOf is the whole path when it
// names no folder; FolderOf is then ".".
std::string_view FileNameOf(std::string_view path);
std::string_view FolderOf(std::string_view path);
// The names these had before; new code calls FolderOf and FileNameOf.
inline std::string_view FolderPart(std::string_view path) { return FolderOf(path); }
inline std::string_view NamePart(std::string_view path) { return FileNameOf(path); }

bool FolderExists(std::string_view path);

// Whether the entry at path is a file itself (not a folder, a link or
// anything else), or there is none.
bool IsPlainFileOrMissing(std::string_view path);

// Where the folder part of a path ends: its last separator ("/", and on
// Windows "\\" too), found character by character so that the second byte
// of ソ or 表 (0x83 0x5C, 0x95 0x5C) is never taken for one; npos when the
// path names no folder.
std::size_t LastSeparator(std::string_view path);

// What a file or folder is, whatever the path that names it: its volume and
// its number on that volume. A folder renamed or reached by another
// spelling (a link, another case on Windows) keeps it.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// Nothing when there is no such entry, or the system gives no number.
std::optional<FileIdentity> IdentityOf(std::string_view path);

// Whether two names of one folder name the same entry, as the file system
// compares names.
bool SameFileName(std::string_view a, std::string_view b);

// Whether the folder holds an entry of that name, of any kind.
bool EntryExists(std::string_view folder, std::string_view name);

// The most that one file read by the program may hold: 1 GiB, some two
// hundred times the largest day log a school has written (ten thousand
// visits of 500 bytes is 5 MB), and within what one PC can hold in memory.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 30;

// All bytes of the file. Throws FileOpenError(path) when it cannot be read,
// a folder in its place included; NotAFileError(path) for a named pipe, a
// device or a link to one, which it opens without waiting on them and never
// reads; TooLargeFileError(path) past kMaxFileBytes. Every reader of the
// folder's data reads through it or the functions below, which do the same.
Bytes ReadWholeFile(std::string_view path);

// Creates the file with this content only when no entry of that name exists,
// in one step that two processes, or two machines on a file share, cannot
// both win. Returns false when the name is taken; throws FileCreateError(path)
// when the file cannot be made for another reason.
bool CreateExclusive(std::string_view path, std::string_view content);

// Removes the file; false when it could not be removed (already gone
// included).
bool RemoveFile(std::string_view path);

// Removes the folder when it is empty; false when it is still there (it
// holds an entry, or cannot be removed) or was never there.
bool RemoveEmptyFolder(std::string_view path);

// Removes the folder and all it holds (links inside are removed, not
// followed); false when something of it is still there.
bool RemoveTree(std::string_view path);

// The mode bits (POSIX) that a new file in folder gets, whatever the umask:
// 0600, only its owner may read it, since day logs are health records;
// unless the folder's own files are shared wider, as in a folder on a file
// server meant for the accounts of several PCs: when the folder's class list
// Class.TXT may be written by the group or others (which no umask makes of a
// file by itself), they get the read and write bits they have on it. A file that the program replaces keeps
// its own mode. Every file the program makes takes its mode from here; on Windows, where a new file inherits
// the folder's access list, nothing uses it.
unsigned NewFileMode(std::string_view folder);
// The same for a new folder in parent: 0700, or NewFileMode(parent) with
// the search bit beside each read bit.
unsigned NewFolderMode(std::string_view parent);

// Makes the folder when it is missing, with NewFolderMode of its parent;
// false when there is still no folder of that name afterwards.
bool MakeFolder(std::string_view path);

// Makes a file readable and writable, or a folder usable, by its owner
// alone, where the file system keeps such modes (POSIX: 0600 and 0700); on
// Windows the folder's permissions, which its files inherit, stay. False when
// the mode could not be set.
bool RestrictToOwner(std::string_view path);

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
// ended half way: the temporary files of FileReplacement and the scratch
// folders of ScratchFolder, there and for the files whose names begin with
// name + ".".
void RemoveLeftoverReplacements(std::string_view folder, std::string_view name);

// This process and this machine, for telling whose a lock file is.
long ThisProcessId();
Bytes ThisMachineName();

// What tells this PC from every other, for deciding whether a process id in
// a lock file is one of this PC's: PCs cloned from one image share their host
// name, and may share a saved id, but not this. On Linux the boot id (process
// ids mean something only within one boot); elsewhere a random id made once
// and kept in the user's local settings folder. The environment variable
// HOKENSHITSU_PC_ID stands in for it when set (tests: two PCs of one name).
// Empty when none can be had: then no lock counts as this PC's.
Bytes ThisPcIdentity();

// An id of this PC that stays the same across its boots: the random id kept
// in the user's local settings folder (made the first time), or
// HOKENSHITSU_PC_ID when set. Empty when none can be had.
Bytes PersistentPcIdentity();

// The parts of ThisPcIdentity that differ by system: the id of this boot
// (empty where the system has none), and the program's folder of settings
// that stay on this PC, made when missing (empty when it cannot be).
Bytes BootIdentity();
Bytes LocalSettingsFolder();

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

// Who may read a file that the program makes. A file that is replaced keeps
// its own mode either way.
enum class NewFileAccess {
  AsTheFolder,  // as the folder's own files are shared (NewFileMode: 0600 unless shared on purpose)
  OwnerOnly,    // what leaves the records (an export): its owner alone (0600; on Windows the folder's ACL)
};

// Puts content in the file's place in one step: written to a temporary file
// in the same folder, flushed to the disk, then renamed over the file. On a
// failure the earlier file is untouched. Throws FileCreateError(path) when the
// file cannot be created or replaced (a read-only file, a folder of that
// name, a folder that takes no new file) and StreamWriteError(temporary
// file, path) when writing fails.
void ReplaceFile(std::string_view path, std::string_view content,
                 NewFileAccess access = NewFileAccess::AsTheFolder);

// An export (a report, a history) written to path as ReplaceFile does,
// OwnerOnly, after removing what an earlier export to that name left beside
// it when it was killed half way (RemoveLeftoversBeside).
void WriteExportFile(std::string_view path, std::string_view content);

// RemoveLeftoverReplacements for the folder and name of path, scratch
// folders (ScratchFolder) included.
void RemoveLeftoversBeside(std::string_view path);

// A hidden folder beside path for what a writer makes before the file is
// whole: "." + the name + "." + six characters, as FileReplacement names its
// temporary files, that only its owner can open (0700 on POSIX; on Windows
// the folder's ACL). Removed with all it holds when destroyed; one left by
// a killed process is removed by RemoveLeftoversBeside. Throws
// FileCreateError(path) when it cannot be made.
class ScratchFolder {
 public:
  explicit ScratchFolder(std::string_view path);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // CP932, and in the file system's own form (UTF-8 on POSIX; the ANSI code
  // page, which is 932, on Windows) for a library that opens files itself.
  const Bytes& Path() const { return path_; }
  const std::string& NativePath() const { return native_; }

 private:
  Bytes path_;
  std::string native_;
};

// ReplaceFile in steps, for content that is written piece by piece: the
// constructor makes the temporary file (FileCreateError), Write adds to it
// (StreamWriteError) and Commit puts it in the file's place. Destroyed
// without Commit, or after a failed step, it leaves the earlier file as it
// was and removes the temporary one.
class FileReplacement {
 public:
  explicit FileReplacement(std::string_view path, NewFileAccess access = NewFileAccess::AsTheFolder);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  void Write(std::string_view bytes);
  // Flushes the temporary file to the disk and closes it (StreamWriteError);
  // Commit does this itself when it has not been done.
  void Finish();
  // Takes every right to the new file from all but its owner.
  void MakePrivate();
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

// For tests that stop a write part way: called with the name of each step
// of a ScratchFolder and a FileReplacement as it is done ("scratch made",
// "temporary made", "written", "flushed", "renamed"), and of the writers
// that use them. Null for none.
using FileStepObserver = void (*)(std::string_view step);
void ObserveFileSteps(FileStepObserver observer);
// Tells the observer, if any, that the step is done.
void FileStepDone(std::string_view step);

// Points the process's temporary folder (TMPDIR, where Qt spools a print
// job and the C library makes its temporary files) at a folder of the
// user's own, "hokenshitsu" in $XDG_RUNTIME_DIR or else in ~/.cache, made
// 0700, and removes what runs killed there left over an hour ago. Without
// either, or when that folder is not the user's alone, the temporary folder
// stays as it was. On Windows the temporary folder is already the user's
// own, and this does nothing.
void UsePrivateTemporaryFolder();

// The folder where this user's copies of what the program read are kept
// between runs: HOKENSHITSU_CACHE when set, else the user's cache folder
// ("hokenshitsu-logs" in $XDG_CACHE_HOME or ~/.cache on Linux, beside the
// private temporary folder, which is emptied of old files; "hokenshitsu\cache"
// in %LOCALAPPDATA% on Windows); empty when there is none.
Bytes UserCacheFolder();

// Makes the folder and those on its way that are missing, each for its owner
// alone; false when there is no folder of that name afterwards.
bool MakePrivateFolders(std::string_view path);

// ReplaceFile for a file that only its owner may read.
void ReplacePrivateFile(std::string_view path, std::string_view content);
// Lets no one but the file's owner read or write it (0600), for a file
// that the program made itself; false when it could not. Windows keeps the
// folder's permissions, which are the school's to set.
bool KeepToOwner(std::string_view path);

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

// The stamp of one entry (a folder's own included: its time changes when a
// file in it is made, renamed or removed), as ListFolderEntries gives it with
// Stamps; nothing when there is no entry of that name.
std::optional<FolderEntry> EntryStamp(std::string_view path);

// Whether a folder is on a file server, where the stamps of its entries cost
// a look at each entry that goes there and back and every file opened costs
// more: on Linux a network or FUSE file system, whose listings give names
// only; on Windows a network drive or a UNC path (its listings hold the
// stamps, but its files are read on the server all the same).
bool StampsCostRoundTrips(std::string_view folder);

// For tests: takes every folder for one whose stamps cost round trips.
void TakeFoldersForRemote(bool remote);

#ifdef _WIN32
// For tests: lists folders as for a file server that gives no file numbers
// with its listings, which ListFolderEntries falls back to by itself.
void ListFoldersWithoutFileIds(bool without);
#endif

}  // namespace records
