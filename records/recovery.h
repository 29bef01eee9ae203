#pragma once
// What keeps the visits of an entry window that are not saved yet: a recovery
// file of the window in the folder "recovery" of the working folder, written
// and flushed to the disk at every change of the window's list, so that a
// power cut, a frozen PC or a killed program loses nothing that was entered.
// The next opening of that date and kind on that PC offers them back.
//
// The file holds the window's changes to the log it loaded, each changed line
// with how often the loaded log held it and how often the list holds it; the
// line itself as the list holds it. Nothing in it reads as a day log, and it
// lives in a folder of its own, which no reader of the day logs looks into.

#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/foldernames.h"
#include "records/kind.h"
#include "records/regional.h"
#include "records/visitlist.h"

namespace records {

// The folder of the recovery files, inside the working folder.
inline constexpr std::string_view kRecoveryFolderName = FolderNameOf(WorkingName::Recovery);

// Whether a name of the working folder is the recovery files' folder, its
// ASCII letters in either case, as Windows takes them.
bool IsRecoveryFolderName(std::string_view name);

// One line that a window's list holds a different number of times than the
// log it loaded.
struct RecoveryChange {
  Bytes line;  // as the list holds it
  std::size_t baseCount = 0;
  std::size_t listCount = 0;
  friend bool operator==(const RecoveryChange&, const RecoveryChange&) = default;
};

// The changes that turn the loaded log's bytes into the list, in the order of
// the lines' bytes; none when the list holds just what was loaded.
std::vector<RecoveryChange> ChangesOf(std::string_view baseBytes, const Lines& list);
// The same between two lists.
std::vector<RecoveryChange> ChangesBetween(const Lines& from, const Lines& to);

// What a recovery file says.
struct RecoveryState {
  TVisitKind kind = vkInternal;
  Date date;
  Bytes machine;
  long process = 0;
  // Names of recovery files whose changes this window took in; they count as
  // gone while this file is there.
  Lines absorbed;
  std::vector<RecoveryChange> changes;
  friend bool operator==(const RecoveryState&, const RecoveryState&) = default;
};

// Who writes a recovery file, as its machine line says it: this PC's name,
// its id that outlasts a reboot (PersistentPcIdentity) and the id of this
// boot, blank-separated. Two PCs cloned from one image share a name but not
// the id; a PC started again has a new boot id, so that a window of the boot
// before counts as ended whatever process now has its number.
Bytes RecoveryOwner();
// Whether two owners are one PC (name and id), and the PC's name alone.
bool SamePc(std::string_view a, std::string_view b);
Bytes OwnerPcName(std::string_view owner);

// The bytes of a recovery file, and back; nothing for bytes that are not a
// whole recovery file (cut short, or changed by hand).
Bytes RecoveryFileBytes(const RecoveryState& state);
std::optional<RecoveryState> ParseRecoveryFile(std::string_view bytes);

// The name of the recovery file of a window of this kind and date in this
// process on this PC.
Bytes RecoveryFileName(TVisitKind kind, const Date& date, std::string_view machine, long process);

// The recovery file of one window: the window tells it each change of its
// list. A window that holds only what it loaded has none.
class RecoveryFile {
 public:
  RecoveryFile(std::string_view workingFolder, TVisitKind kind, const Date& date);

  // Puts the list's changes to the loaded log in the file's place, flushed to
  // the disk, readable by this user alone; removes the file when there are
  // none. Then removes the files it absorbs. Throws FileCreateError or
  // StreamWriteError when it cannot be written; the earlier file stays.
  void Write(std::string_view baseBytes, const Lines& list);

  // The file goes: after a save, or when the window's changes are discarded.
  void Remove();

  // Recovery files whose changes the window has taken in: the next Write
  // names them, and removes them once it is on the disk.
  void Absorb(Lines names);

  const Bytes& path() const { return path_; }
  const RecoveryState& state() const { return state_; }

 private:
  Bytes folder_;
  Bytes path_;
  RecoveryState state_;
};

// A recovery file found at an opening.
struct FoundRecovery {
  Bytes name;
  RecoveryState state;
};

// The recovery files of that kind and date in the working folder.
struct RecoveryFiles {
  // Of windows that no longer run on this PC: they are offered.
  std::vector<FoundRecovery> offered;
  // Of another PC's windows, which may still be open: never offered.
  std::vector<FoundRecovery> elsewhere;
  // Names of files that cannot be read as recovery files: kept as they are.
  Lines damaged;
};
// What the temporary files of an ended window's writing left is removed.
RecoveryFiles FindRecoveryFiles(std::string_view workingFolder, TVisitKind kind, const Date& date);

// The lines the changes add, each as many times as it adds it, and how many
// lines they delete.
Lines AddedLines(const std::vector<RecoveryChange>& changes);
std::size_t DeletedCount(const std::vector<RecoveryChange>& changes);

// Makes the changes of a window that ended on a list loaded from the log as
// it is now. What the log already shows of a change is not made again: a line
// added is added as often as the log holds it fewer times than that window's
// list did beyond its own base, and likewise for a deletion, so that a save
// the ended window had finished leaves nothing to add.
void ApplyRecovery(VisitList& list, const std::vector<RecoveryChange>& changes);

// What taking in the offered files would change in a list just loaded from
// the log, by ApplyRecovery of each in turn: none when all they hold is saved
// already.
std::vector<RecoveryChange> RecoveredChanges(const VisitList& loaded,
                                             const std::vector<FoundRecovery>& offered);

// The names of the files found, and of those they took in: all that a window
// taking them in absorbs.
Lines NamesOf(const std::vector<FoundRecovery>& files);

// For tests that stop the writing part way: called with the name of each step
// as it is done ("folder", "created", "written", "flushed", "renamed",
// "private", "absorbed"; "removed" for Remove). Null for none.
using RecoveryStepObserver = void (*)(std::string_view step);
void ObserveRecoverySteps(RecoveryStepObserver observer);

}  // namespace records
