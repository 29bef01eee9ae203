#pragma once
// The file system, behind a few small functions. Paths are CP932 bytes and
// are converted to the file system's encoding only here.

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

}  // namespace records
