#pragma once
// The file system, behind a few small functions. Paths are CP932 bytes and
// are converted to the file system's encoding only here.

#include <cstdint>
#include <vector>

#include "records/bytes.h"

namespace records {

// "/" on POSIX, "\" on Windows.
extern const char kFolderSeparator;

// The process's current directory, read afresh at each call.
Bytes WorkingFolder();

// folder + separator + name, by plain concatenation.
Bytes JoinPath(std::string_view folder, std::string_view name);

bool FolderExists(std::string_view path);

// Whether the folder holds an entry of that name, of any kind.
bool EntryExists(std::string_view folder, std::string_view name);

// All bytes of the file. Throws FileOpenError(path) when it cannot be read,
// a folder in its place included.
Bytes ReadWholeFile(std::string_view path);

// Puts content in the file's place in one step: written to a temporary file
// in the same folder, flushed to the disk, then renamed over the file. On a
// failure the earlier file is untouched. Throws FileCreateError(path) when the
// file cannot be created or replaced (a read-only file, a folder of that
// name) and StreamWriteError() when writing fails.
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
  void Commit();

 private:
  void Abandon() noexcept;

  Bytes path_;          // as given, for the error texts
  std::string target_;  // the file to replace, in the file system's encoding
  std::string folder_;  // its folder
  std::string temporary_;
  int file_ = -1;
};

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
std::vector<FolderEntry> ListFolder(std::string_view folder, EntryDetail detail = EntryDetail::Stamps);

}  // namespace records
