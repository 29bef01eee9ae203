#pragma once
// The stored form of day logs and their reading and writing.

#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/files.h"
#include "records/regional.h"
#include "records/visitlist.h"

namespace records {

// Every value in double quotes: each comma becomes "," and a double quote
// stands at either end.
Bytes QuoteLine(std::string_view line);

// Every double quote removed.
Bytes UnquoteLine(std::string_view stored);

// A line of a day log that holds a zero byte. No visit line can (the entry
// windows refuse control characters), so it was damaged outside the program:
// it is loaded as it stands, without unquoting, shown as it is, and written
// back byte for byte.
bool IsDamagedLine(std::string_view line);

// The form in which a line of the list goes to the log: QuoteLine of a visit
// line, a damaged line as it stands.
Bytes StoredLine(std::string_view line);

// Writes the stored lines, each followed by CR LF, in place of the log. After
// success the list holds the stored forms; after a failure it is unchanged
// and so is the earlier log. Throws FileCreateError or StreamWriteError.
void SaveDayLog(VisitList& list, std::string_view path);

// Replaces the list by the lines of the log, sorted by their stored forms,
// each non-empty line unquoted but a damaged one. Every line is kept, those
// after a zero byte included. Throws FileOpenError, or NotCp932TextError for
// a file in UTF-8, UTF-16 or UTF-32 (IsNotCp932Text); the list is then unchanged.
void LoadDayLog(VisitList& list, std::string_view path);

// The lines that LoadDayLog puts in the list for a log of these bytes, in
// its order, as views into bytes: each line is unquoted in place, so that
// the bytes no longer hold the stored form. Bytes in another encoding are
// split as they stand; the caller decides what they are worth.
std::vector<std::string_view> LoadLinesInPlace(Bytes& bytes);

// What an entry window loaded: the log's path, its bytes as they were read,
// and what its folder is, so that the same log is known by it when the
// folder has been renamed or is spelled another way. The bytes are empty when
// nothing was loaded.
struct DayLogBase {
  Bytes path;
  Bytes bytes;
  std::optional<FileIdentity> folder = {};
};

// Whether a save to path goes to the log that base was loaded from: the same
// name in the same folder, the folder known by what it is, not by its
// spelling.
bool IsLogOf(const DayLogBase& base, std::string_view path);

// LoadDayLog, keeping what was read as the base of a later save.
DayLogBase LoadDayLogWithBase(VisitList& list, std::string_view path);

// What a save did besides writing the list.
struct MergedSave {
  // The log held lines that the list did not come from (saved from another
  // window or machine meanwhile, or the log of another date than the one
  // loaded): they are kept, and the list's changes are made among them.
  bool merged = false;
  std::size_t keptLines = 0;  // how many such lines the log keeps
};

// Saves the list at path without losing what another save put there since the
// list was loaded. Under the log's lock (logguard.h), it reads the log as it
// is now. If that is still the base, the list replaces it as SaveDayLog
// does. Otherwise it writes the log's present lines, less the base lines that
// the list no longer has, plus the list's lines that the base did not have
// (lines counted as a multiset, compared as a loaded list holds them), in the
// order a loaded log takes. A save to another log than the one loaded (the
// date box changed, the folder a copy) takes for the base only those loaded
// lines that the other log holds too: they are neither written twice nor
// counted as its own. A log that held any byte is kept as a backup
// (KeepBackup) once the new one is written and on the disk, just before it
// takes the log's place. After success the list holds the stored lines written, in
// their order; after a failure the list and the log are as they were. A log
// that has become text in another encoding meanwhile is left alone. Throws
// FileOpenError, NotCp932TextError, FileCreateError, StreamWriteError,
// BackupError, or LockLostError when another save took its lock over as stale
// at each of five tries: the log is never replaced without the lock.
MergedSave SaveDayLogMerging(VisitList& list, const DayLogBase& base, std::string_view path,
                             const Moment& now);

// For tests that stop a save part way: called with the name of each step as
// it is done ("locked", "read", "written", "flushed", "backup", "renamed",
// "unlocked"). Null for none.
using SaveStepObserver = void (*)(std::string_view step);
void ObserveSaveSteps(SaveStepObserver observer);

}  // namespace records
