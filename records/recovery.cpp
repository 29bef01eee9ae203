#include "records/recovery.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"

namespace records {
namespace {

constexpr std::string_view kHeader = "hokenshitsu recovery 1";
constexpr std::string_view kLineEnd = "\r\n";

RecoveryStepObserver stepObserver = nullptr;

void Step(std::string_view name) {
  if (stepObserver != nullptr) stepObserver(name);
}

char KindLetter(TVisitKind kind) { return kind == vkInternal ? 'H' : 'G'; }

Bytes DateDigits(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
  return text;
}

std::optional<long long> NumberOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  long long number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || number < 0) return std::nullopt;
  return number;
}

std::optional<Date> DateOfDigits(std::string_view digits) {
  if (digits.size() != 8) return std::nullopt;
  const auto number = NumberOf(digits);
  if (!number) return std::nullopt;
  return Date{static_cast<int>(*number / 10000), static_cast<int>(*number / 100 % 100),
              static_cast<int>(*number % 100)};
}

// A machine name as a part of a file name: ASCII letters, digits, "-" and "_"
// as they are, every other byte "_". The file's content holds the name itself.
Bytes MachineNamePart(std::string_view machine) {
  Bytes part;
  for (const char c : machine.substr(0, 100)) {
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    part += plain ? c : '_';
  }
  return part.empty() ? Bytes("_") : part;
}

// The start of the names of the recovery files of a kind and date.
Bytes NamePrefix(TVisitKind kind, const Date& date) { return DateDigits(date) + KindLetter(kind) + "-"; }

Bytes RecoveryFolderOf(std::string_view workingFolder) {
  return JoinPath(workingFolder, kRecoveryFolderName);
}

// Takes "word " off the front of line; false when it does not start so.
bool TakeWord(std::string_view& line, std::string_view word) {
  if (!line.starts_with(word) || line.substr(word.size(), 1) != " ") return false;
  line.remove_prefix(word.size() + 1);
  return true;
}

// The count before the next blank of line, taken off its front.
std::optional<std::size_t> TakeCount(std::string_view& line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto number = NumberOf(line.substr(0, blank));
  if (!number) return std::nullopt;
  line.remove_prefix(blank + 1);
  return static_cast<std::size_t>(*number);
}

}  // namespace

bool IsRecoveryFolderName(std::string_view name) { return IsNameOf(WorkingName::Recovery, name); }

namespace {

template <typename From, typename To>
std::vector<RecoveryChange> CountedChanges(const From& from, const To& to) {
  std::map<std::string_view, std::pair<std::size_t, std::size_t>> counts;
  for (const std::string_view line : from) ++counts[line].first;
  for (const std::string_view line : to) ++counts[line].second;
  std::vector<RecoveryChange> changes;
  for (const auto& [line, count] : counts) {
    if (count.first != count.second) changes.push_back({Bytes(line), count.first, count.second});
  }
  return changes;
}

}  // namespace

std::vector<RecoveryChange> ChangesOf(std::string_view baseBytes, const Lines& list) {
  // Counted as a loaded list holds the log's lines.
  Bytes bytes(baseBytes);
  return CountedChanges(LoadLinesInPlace(bytes), list);
}

std::vector<RecoveryChange> ChangesBetween(const Lines& from, const Lines& to) {
  return CountedChanges(from, to);
}

Bytes RecoveryFileBytes(const RecoveryState& state) {
  Bytes bytes(kHeader);
  bytes += kLineEnd;
  bytes += Bytes("kind ") + KindLetter(state.kind) + Bytes(kLineEnd);
  bytes += "date " + DateDigits(state.date) + Bytes(kLineEnd);
  bytes += "machine " + state.machine + Bytes(kLineEnd);
  bytes += "process " + std::to_string(state.process) + Bytes(kLineEnd);
  for (const Bytes& name : state.absorbed) bytes += "absorbed " + name + Bytes(kLineEnd);
  for (const RecoveryChange& change : state.changes) {
    bytes += "change " + std::to_string(change.baseCount) + " " + std::to_string(change.listCount) + " " +
             change.line + Bytes(kLineEnd);
  }
  // The count at the end tells a whole file from one cut short.
  bytes += "end " + std::to_string(state.changes.size()) + Bytes(kLineEnd);
  return bytes;
}

std::optional<RecoveryState> ParseRecoveryFile(std::string_view bytes) {
  // Every line ends in CR LF, the last one included; no line of the list
  // holds a CR or an LF.
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(kLineEnd);
    if (end == std::string_view::npos) return std::nullopt;
    lines.push_back(bytes.substr(0, end));
    bytes.remove_prefix(end + kLineEnd.size());
  }
  if (lines.size() < 6 || lines.front() != kHeader) return std::nullopt;

  RecoveryState state;
  std::string_view line = lines[1];
  if (!TakeWord(line, "kind") || (line != "H" && line != "G")) return std::nullopt;
  state.kind = line == "H" ? vkInternal : vkSurgical;
  line = lines[2];
  if (!TakeWord(line, "date")) return std::nullopt;
  const auto date = DateOfDigits(line);
  if (!date) return std::nullopt;
  state.date = *date;
  line = lines[3];
  if (!TakeWord(line, "machine")) return std::nullopt;
  state.machine = Bytes(line);
  line = lines[4];
  if (!TakeWord(line, "process")) return std::nullopt;
  const auto process = NumberOf(line);
  if (!process) return std::nullopt;
  state.process = static_cast<long>(*process);

  std::size_t at = 5;
  for (; at + 1 < lines.size(); ++at) {
    line = lines[at];
    if (TakeWord(line, "absorbed") && state.changes.empty()) {
      state.absorbed.emplace_back(line);
      continue;
    }
    line = lines[at];
    if (!TakeWord(line, "change")) return std::nullopt;
    const auto baseCount = TakeCount(line);
    const auto listCount = baseCount ? TakeCount(line) : std::nullopt;
    if (!listCount || *baseCount == *listCount) return std::nullopt;
    state.changes.push_back({Bytes(line), *baseCount, *listCount});
  }
  line = lines.back();
  if (!TakeWord(line, "end") || NumberOf(line) != static_cast<long long>(state.changes.size())) {
    return std::nullopt;
  }
  return state;
}

namespace {

// The owner up to its boot id: the part that names the PC.
std::string_view PcPart(std::string_view owner) {
  const std::size_t first = owner.find(' ');
  if (first == std::string_view::npos) return owner;
  const std::size_t second = owner.find(' ', first + 1);
  return second == std::string_view::npos ? owner : owner.substr(0, second);
}

std::string_view BootPart(std::string_view owner) {
  const std::string_view pc = PcPart(owner);
  return pc.size() < owner.size() ? owner.substr(pc.size() + 1) : std::string_view();
}

// Whether the window of a file of this PC has ended: one of another boot
// has, whatever process now bears its number.
bool WindowEnded(std::string_view owner, long process, std::string_view self, long selfProcess) {
  const std::string_view boot = BootPart(owner);
  if (!boot.empty() && boot != BootPart(self)) return true;
  return process == selfProcess || !ProcessAlive(process);
}

}  // namespace

Bytes RecoveryOwner() { return ThisMachineName() + " " + PersistentPcIdentity() + " " + BootIdentity(); }

bool SamePc(std::string_view a, std::string_view b) { return PcPart(a) == PcPart(b); }

Bytes OwnerPcName(std::string_view owner) { return Bytes(owner.substr(0, owner.find(' '))); }

Bytes RecoveryFileName(TVisitKind kind, const Date& date, std::string_view machine, long process) {
  return NamePrefix(kind, date) + MachineNamePart(PcPart(machine)) + "-" + std::to_string(process) + ".txt";
}

RecoveryFile::RecoveryFile(std::string_view workingFolder, TVisitKind kind, const Date& date)
    : folder_(RecoveryFolderOf(workingFolder)) {
  state_.kind = kind;
  state_.date = date;
  state_.machine = RecoveryOwner();
  state_.process = ThisProcessId();
  path_ = JoinPath(folder_, RecoveryFileName(kind, date, state_.machine, state_.process));
}

void RecoveryFile::Write(std::string_view baseBytes, const Lines& list) {
  state_.changes = ChangesOf(baseBytes, list);
  if (state_.changes.empty() && state_.absorbed.empty()) {
    Remove();
    return;
  }
  // Another window may remove the folder, empty, between its making and
  // the file's: it is made again once.
  for (int attempt = 1;; ++attempt) {
    if (!MakeFolder(folder_)) throw FileCreateError(path_);
    // The folder is this user's alone: no other account reads the visits.
    RestrictToOwner(folder_);
    Step("folder");
    try {
      FileReplacement file(path_);
      Step("created");
      file.Write(RecoveryFileBytes(state_));
      Step("written");
      file.Finish();
      Step("flushed");
      file.Commit();
      break;
    } catch (const PlatformError&) {
      if (attempt == 2 || FolderExists(folder_)) throw;
    }
  }
  Step("renamed");
  RestrictToOwner(path_);
  Step("private");
  // The files taken in go once this one, which holds their changes, is on
  // the disk; one that cannot be removed is named again next time.
  Lines kept;
  for (Bytes& name : state_.absorbed) {
    if (!RemoveFile(JoinPath(folder_, name)) && EntryExists(folder_, name)) kept.push_back(std::move(name));
  }
  state_.absorbed = std::move(kept);
  Step("absorbed");
}

void RecoveryFile::Remove() {
  RemoveFile(path_);
  for (const Bytes& name : state_.absorbed) RemoveFile(JoinPath(folder_, name));
  state_.absorbed.clear();
  // The last one out leaves no empty folder behind.
  RemoveEmptyFolder(folder_);
  Step("removed");
}

void RecoveryFile::Absorb(Lines names) {
  const Bytes own = Bytes(path_.substr(folder_.size() + 1));
  for (Bytes& name : names) {
    if (name != own) state_.absorbed.push_back(std::move(name));
  }
}

RecoveryFiles FindRecoveryFiles(std::string_view workingFolder, TVisitKind kind, const Date& date) {
  RecoveryFiles found;
  const Bytes folder = RecoveryFolderOf(workingFolder);
  const Bytes prefix = NamePrefix(kind, date);
  std::vector<FoundRecovery> read;
  const Bytes machine = RecoveryOwner();
  const long self = ThisProcessId();
  const Bytes ownStart = prefix + MachineNamePart(PcPart(machine)) + "-";
  for (Bytes& name : ListFolder(folder)) {
    // FileReplacement's temporary files, "." + name + "." and six characters,
    // are no file yet; those of an ended window of this PC go.
    if (name.starts_with("." + ownStart) && name.size() > ownStart.size() + 8) {
      const std::string_view inner = std::string_view(name).substr(1, name.size() - 8);
      const auto process = inner.ends_with(".txt")
                               ? NumberOf(inner.substr(ownStart.size(), inner.size() - ownStart.size() - 4))
                               : std::nullopt;
      if (process && WindowEnded(machine, static_cast<long>(*process), machine, self)) {
        RemoveFile(JoinPath(folder, name));
      }
      continue;
    }
    if (!name.starts_with(prefix) || !name.ends_with(".txt")) continue;
    std::optional<Bytes> bytes;
    try {
      bytes = ReadFileIfPresent(JoinPath(folder, name));
    } catch (const PlatformError&) {
    }
    std::optional<RecoveryState> state = bytes ? ParseRecoveryFile(*bytes) : std::nullopt;
    if (!state || state->kind != kind || state->date != date) {
      if (bytes) found.damaged.push_back(std::move(name));
      continue;
    }
    read.push_back({std::move(name), std::move(*state)});
  }
  std::sort(read.begin(), read.end(),
            [](const FoundRecovery& a, const FoundRecovery& b) { return a.name < b.name; });

  // A file that another one took in is gone in all but name.
  Lines absorbed;
  for (const FoundRecovery& file : read)
    absorbed.insert(absorbed.end(), file.state.absorbed.begin(), file.state.absorbed.end());
  for (FoundRecovery& file : read) {
    if (std::find(absorbed.begin(), absorbed.end(), file.name) != absorbed.end()) continue;
    if (!SamePc(file.state.machine, machine)) {
      found.elsewhere.push_back(std::move(file));
    } else if (WindowEnded(file.state.machine, file.state.process, machine, self)) {
      // This process opens one entry window at a time: a file of its own is
      // one a window before left behind.
      RemoveLeftoverReplacements(folder, file.name);
      found.offered.push_back(std::move(file));
    }
  }
  return found;
}

Lines AddedLines(const std::vector<RecoveryChange>& changes) {
  Lines added;
  for (const RecoveryChange& change : changes) {
    for (std::size_t i = change.baseCount; i < change.listCount; ++i) added.push_back(change.line);
  }
  return added;
}

std::size_t DeletedCount(const std::vector<RecoveryChange>& changes) {
  std::size_t deleted = 0;
  for (const RecoveryChange& change : changes) {
    if (change.baseCount > change.listCount) deleted += change.baseCount - change.listCount;
  }
  return deleted;
}

void ApplyRecovery(VisitList& list, const std::vector<RecoveryChange>& changes) {
  for (const RecoveryChange& change : changes) {
    const Lines& lines = list.All();
    const std::size_t present = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), change.line));
    if (change.listCount > change.baseCount) {
      // The log holds it more often than the ended window's base did: that
      // many of its additions are saved already.
      const std::size_t saved = present > change.baseCount ? present - change.baseCount : 0;
      const std::size_t wanted = change.listCount - change.baseCount;
      for (std::size_t i = saved; i < wanted; ++i) list.Add(change.line);
    } else {
      const std::size_t gone = change.baseCount > present ? change.baseCount - present : 0;
      const std::size_t wanted = change.baseCount - change.listCount;
      for (std::size_t i = gone; i < wanted; ++i) {
        const auto found = std::find(list.All().begin(), list.All().end(), change.line);
        if (found == list.All().end()) break;
        list.Delete(static_cast<std::size_t>(found - list.All().begin()));
      }
    }
  }
}

std::vector<RecoveryChange> RecoveredChanges(const VisitList& loaded,
                                             const std::vector<FoundRecovery>& offered) {
  VisitList recovered = loaded;
  for (const FoundRecovery& file : offered) ApplyRecovery(recovered, file.state.changes);
  return ChangesBetween(loaded.All(), recovered.All());
}

Lines NamesOf(const std::vector<FoundRecovery>& files) {
  Lines names;
  for (const FoundRecovery& file : files) {
    names.push_back(file.name);
    // What it took in goes with it, should it still be there.
    names.insert(names.end(), file.state.absorbed.begin(), file.state.absorbed.end());
  }
  return names;
}

void ObserveRecoverySteps(RecoveryStepObserver observer) { stepObserver = observer; }

}  // namespace records
