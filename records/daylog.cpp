#include "records/daylog.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/logguard.h"
#include "records/quotebytes.h"

namespace records {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

std::size_t QuotedSize(std::string_view line) { return line.size() + 2 + 2 * CountByte(line, ','); }

// Writes the stored form of line at out and returns its end.
char* PutQuoted(char* out, std::string_view line) {
  *out++ = '"';
  out = CopyQuotingCommas(line, out);
  *out++ = '"';
  return out;
}

// The log on its way to the disk, gathered in pieces of about kPieceSize
// bytes so that no memory the size of the log is needed for it.
class PieceWriter {
 public:
  explicit PieceWriter(FileReplacement& file) : file_(file) {}

  // Adds the stored form of line and a line end; returns the stored form,
  // which stays in place until the next call.
  std::string_view PutStoredLine(std::string_view line) {
    if (IsDamagedLine(line)) return PutLine(line);
    // Room for the most that a line can take: every byte a comma.
    char* const start = Room(3 * line.size() + 2 + kQuotingSlack + kLineEnd.size());
    char* const end = PutQuoted(start, line);
    used_ = static_cast<std::size_t>(std::copy(kLineEnd.begin(), kLineEnd.end(), end) - buffer_.get());
    return std::string_view(start, static_cast<std::size_t>(end - start));
  }

  // Adds a line that is stored already, and a line end; returns the line
  // as it stands in the piece.
  std::string_view PutLine(std::string_view stored) {
    char* const start = Room(stored.size() + kLineEnd.size());
    char* const end = std::copy(stored.begin(), stored.end(), start);
    used_ = static_cast<std::size_t>(std::copy(kLineEnd.begin(), kLineEnd.end(), end) - buffer_.get());
    return std::string_view(start, stored.size());
  }

  // Where the next most bytes may go.
  char* Room(std::size_t most) {
    if (used_ >= kPieceSize || capacity_ - used_ < most) {
      Flush();
      if (capacity_ < most) {
        capacity_ = std::max(kPieceSize + most, 2 * capacity_);
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
      }
    }
    return buffer_.get() + used_;
  }

  void Flush() {
    if (used_ > 0) file_.Write(std::string_view(buffer_.get(), used_));
    used_ = 0;
  }

 private:
  static constexpr std::size_t kPieceSize = 64 * 1024;
  FileReplacement& file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

}  // namespace

bool IsDamagedLine(std::string_view line) { return line.find('\0') != std::string_view::npos; }

Bytes StoredLine(std::string_view line) { return IsDamagedLine(line) ? Bytes(line) : QuoteLine(line); }

Bytes QuoteLine(std::string_view line) {
  const std::size_t size = QuotedSize(line);
  Bytes stored(size + kQuotingSlack, '\0');
  PutQuoted(stored.data(), line);
  stored.resize(size);
  return stored;
}

namespace {

// The full-width comma that a typed comma becomes.
constexpr std::string_view kFullWidthComma = "\x81\x43";

// The line as a spreadsheet means it, when it is quoted the RFC 4180 way and
// a quoted field holds a comma: the fields without their quotes, each inner
// comma in its full-width form so that the field stays one column. Nothing
// for every other line, which is read by dropping its double quotes. (Neither
// byte is ever the second byte of a double-byte character.)
std::optional<Bytes> SpreadsheetLine(std::string_view line) {
  // A line the program wrote begins and ends with a double quote and has one
  // on either side of every comma; a line without double quotes has no
  // quoted field. Both are told by counting, sixteen bytes at a time.
  if (line.size() < 2) return std::nullopt;
  const std::size_t quotes = CountByte(line, '"');
  if (quotes == 0) return std::nullopt;
  if (line.front() == '"' && line.back() == '"' && quotes == 2 * CountByte(line, ',') + 2)
    return std::nullopt;
  // So has every line whose quoted fields hold no comma of their own.
  bool plain = true;
  for (std::size_t at = line.find(','); at != std::string_view::npos; at = line.find(',', at + 1)) {
    if (at == 0 || at + 1 == line.size() || line[at - 1] != '"' || line[at + 1] != '"') {
      plain = false;
      break;
    }
  }
  if (plain) return std::nullopt;

  Bytes read;
  read.reserve(line.size() + 8);
  bool innerComma = false;
  std::size_t i = 0;
  for (;;) {
    if (i < line.size() && line[i] == '"') {
      // A quoted field: "" stands for a double quote, which reading drops.
      for (++i;; ++i) {
        if (i == line.size()) return std::nullopt;  // never closed
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            ++i;
            continue;
          }
          ++i;
          break;
        }
        if (line[i] == ',') {
          read += kFullWidthComma;
          innerComma = true;
        } else {
          read += line[i];
        }
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;  // text after the closing quote
    } else {
      for (; i < line.size() && line[i] != ','; ++i) {
        if (line[i] == '"') return std::nullopt;  // a quote inside an unquoted field
        read += line[i];
      }
    }
    if (i == line.size()) break;
    read += ',';
    ++i;
  }
  if (!innerComma) return std::nullopt;
  return read;
}

}  // namespace

Bytes UnquoteLine(std::string_view stored) {
  if (auto read = SpreadsheetLine(stored)) return std::move(*read);
  const std::size_t size = stored.size() - CountByte(stored, '"');
  Bytes line(size + kQuotingSlack, '\0');
  CopyWithoutQuotes(stored, line.data());
  line.resize(size);
  return line;
}

void SaveDayLog(VisitList& list, std::string_view path) {
  // The stored lines go to the log and are kept aside; the list takes them
  // only once the log has been replaced, so a failure leaves both the list
  // and the log as they were.
  FileReplacement log(path);
  PieceWriter writer(log);
  Lines stored;
  stored.reserve(list.Count());
  for (const Bytes& line : list.All()) stored.emplace_back(writer.PutStoredLine(line));
  writer.Flush();
  log.Commit();
  list.AssignInOrder(std::move(stored));
}

std::vector<std::string_view> LoadLinesInPlace(Bytes& bytes) {
  const std::string_view text(bytes);
  // The order of the list is found from the stored forms before any line is
  // unquoted. Equal stored lines are the same bytes, so the order is the one
  // that adding them one by one would give.
  std::vector<std::string_view> lines;
  ForEachLine(text, [&lines](std::string_view stored) { lines.push_back(stored); });
  std::vector<std::pair<std::string_view, std::size_t>> order;
  order.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) order.emplace_back(lines[i], i);
  std::sort(order.begin(), order.end());

  // A line quoted by a spreadsheet may come out longer than it was (each
  // inner comma takes two bytes): it goes after the text, where no other
  // line is.
  std::vector<std::pair<std::size_t, Bytes>> spreadsheet;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (IsDamagedLine(lines[i])) continue;
    if (auto read = SpreadsheetLine(lines[i])) spreadsheet.emplace_back(i, std::move(*read));
  }
  if (!spreadsheet.empty()) {
    std::vector<std::pair<std::size_t, std::size_t>> places(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
      places[i] = {static_cast<std::size_t>(lines[i].data() - text.data()), lines[i].size()};
    std::size_t more = 0;
    for (const auto& [index, read] : spreadsheet) more += read.size();
    bytes.reserve(bytes.size() + more);  // the views into text end here
    std::vector<bool> readAlready(lines.size(), false);
    for (const auto& [index, read] : spreadsheet) {
      places[index] = {bytes.size(), read.size()};
      readAlready[index] = true;
      bytes += read;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      char* const start = bytes.data() + places[i].first;
      const std::string_view line(start, places[i].second);
      lines[i] =
          readAlready[i] || IsDamagedLine(line)
              ? line
              : std::string_view(start, static_cast<std::size_t>(CopyWithoutQuotes(line, start) - start));
    }
  } else {
    // Each line is unquoted in place, in file order so that the bytes pass
    // through the cache once; an unquoted line is never longer than its
    // stored form, and begins where it did. A damaged line stays as it
    // stands.
    for (std::string_view& line : lines) {
      if (IsDamagedLine(line)) continue;
      char* const start = bytes.data() + (line.data() - text.data());
      line = std::string_view(start, static_cast<std::size_t>(CopyWithoutQuotes(line, start) - start));
    }
  }
  std::vector<std::string_view> loaded;
  loaded.reserve(order.size());
  for (const auto& entry : order) loaded.push_back(lines[entry.second]);
  return loaded;
}

namespace {

// The bytes of the day log at path, which an entry window may show and replace.
Bytes ReadDayLog(std::string_view path) {
  Bytes bytes = ReadWholeFile(path);
  if (IsNotCp932Text(bytes)) throw NotCp932TextError(path);
  return bytes;
}

void LoadFromBytes(VisitList& list, Bytes bytes) {
  const std::vector<std::string_view> loaded = LoadLinesInPlace(bytes);
  list.AssignInOrder(Lines(loaded.begin(), loaded.end()));
}

}  // namespace

void LoadDayLog(VisitList& list, std::string_view path) { LoadFromBytes(list, ReadDayLog(path)); }

DayLogBase LoadDayLogWithBase(VisitList& list, std::string_view path) {
  DayLogBase base{Bytes(path), ReadDayLog(path), IdentityOf(FolderOf(path))};
  LoadFromBytes(list, base.bytes);
  return base;
}

namespace {

SaveStepObserver stepObserver = nullptr;

// How often a save whose lock was taken over starts again before it gives up.
constexpr int kSaveAttempts = 5;

void Step(std::string_view name) {
  if (stepObserver != nullptr) stepObserver(name);
}

// A stored line as a loaded list holds it: unquoted, an empty or damaged
// line as it stands.
Bytes AsLoaded(std::string_view stored) {
  return stored.empty() || IsDamagedLine(stored) ? Bytes(stored) : UnquoteLine(stored);
}

// Counts of lines, as a multiset.
using LineCounts = std::unordered_map<Bytes, std::size_t>;

LineCounts CountLoaded(std::string_view bytes) {
  LineCounts counts;
  ForEachLine(bytes, [&](std::string_view stored) { ++counts[AsLoaded(stored)]; });
  return counts;
}

// Takes one of line from counts; false when it holds none.
bool TakeOne(LineCounts& counts, const Bytes& line) {
  const auto found = counts.find(line);
  if (found == counts.end() || found->second == 0) return false;
  --found->second;
  return true;
}

// The stored lines of the log that keeps both the present log and the list's
// changes to the base, in the order of a loaded log; keptLines counts the
// present lines that the base did not hold.
Lines MergedLines(const VisitList& list, std::string_view baseBytes, std::string_view presentBytes,
                  std::size_t& keptLines) {
  // What the list deleted from the base, and what it added.
  LineCounts deleted = CountLoaded(baseBytes);
  Lines added;
  for (const Bytes& line : list.All()) {
    if (!TakeOne(deleted, line)) added.push_back(line);
  }

  LineCounts fromBase = CountLoaded(baseBytes);
  Lines merged;
  keptLines = 0;
  ForEachLine(presentBytes, [&](std::string_view stored) {
    const Bytes loaded = AsLoaded(stored);
    if (TakeOne(deleted, loaded)) return;
    if (!TakeOne(fromBase, loaded)) ++keptLines;
    merged.emplace_back(stored);  // another program's line keeps its bytes
  });
  for (const Bytes& line : added) merged.push_back(StoredLine(line));
  std::sort(merged.begin(), merged.end());
  return merged;
}

}  // namespace

void ObserveSaveSteps(SaveStepObserver observer) { stepObserver = observer; }

bool IsLogOf(const DayLogBase& base, std::string_view path) {
  if (base.path == path) return true;
  if (!base.folder || !SameFileName(FileNameOf(base.path), FileNameOf(path))) return false;
  return IdentityOf(FolderOf(path)) == base.folder;
}

namespace {

// The loaded lines that the log at another path holds too, as the stored
// lines of the base: what the list took from the log it was loaded from and
// finds there already.
Bytes SharedLines(std::string_view baseBytes, std::string_view presentBytes) {
  LineCounts present = CountLoaded(presentBytes);
  Bytes shared;
  ForEachLine(baseBytes, [&](std::string_view stored) {
    if (TakeOne(present, AsLoaded(stored))) {
      shared += stored;
      shared += kLineEnd;
    }
  });
  return shared;
}

}  // namespace

MergedSave SaveDayLogMerging(VisitList& list, const DayLogBase& base, std::string_view path,
                             const Moment& now) {
  MergedSave result;
  // A folder removed while the window was open: told by its name, which a
  // removed working folder no longer has ("." then stands for it).
  if (const std::string_view folder = FolderOf(path); !FolderExists(folder)) {
    throw FolderGoneError(folder == "." ? LastWorkingFolder() : Bytes(folder));
  }
  const bool sameLog = IsLogOf(base, path);
  const std::string_view baseBytes = sameLog ? std::string_view(base.bytes) : std::string_view();

  // A save whose lock was taken over as stale while it wrote starts again,
  // so that it never replaces a log that another save has replaced meanwhile.
  for (int attempt = 1;; ++attempt) {
    const LogLock lock(path);
    Step("locked");
    // In the ordinary case the log is only compared with the base, which
    // needs no copy of it in memory.
    result.merged = !FileHoldsExactly(path, baseBytes);
    const Bytes present = result.merged ? ReadFileIfPresent(path).value_or(Bytes()) : Bytes();
    if (IsNotCp932Text(present)) throw NotCp932TextError(path);
    Step("read");

    FileReplacement log(path);
    PieceWriter writer(log);
    Lines stored;
    if (!result.merged) {
      stored.reserve(list.Count());
      for (const Bytes& line : list.All()) stored.emplace_back(writer.PutStoredLine(line));
    } else {
      const Bytes shared = sameLog || base.bytes.empty() ? Bytes() : SharedLines(base.bytes, present);
      stored = MergedLines(list, sameLog ? baseBytes : std::string_view(shared), present, result.keptLines);
      for (const Bytes& line : stored) writer.PutLine(line);
    }
    writer.Flush();
    Step("written");
    log.Finish();
    Step("flushed");
    // Only a save that is about to replace the log keeps what it replaces:
    // one refused before (a read-only log, a full disk) keeps nothing.
    const std::string_view replaced = result.merged ? std::string_view(present) : baseBytes;
    if (!replaced.empty()) KeepBackup(path, replaced, now);
    Step("backup");
    // Without the lock the log is never replaced: after a few tries the save
    // gives up and the list stays in the window.
    if (!lock.StillHeld()) {
      if (attempt < kSaveAttempts) continue;
      throw LockLostError(path);
    }
    log.Commit();
    Step("renamed");
    list.AssignInOrder(std::move(stored));
    break;
  }
  Step("unlocked");
  return result;
}

}  // namespace records
