#include "records/daylog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "records/files.h"
#include "records/lines.h"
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
    // Room for the most that a line can take: every byte a comma.
    const std::size_t most = 3 * line.size() + 2 + kQuotingSlack + kLineEnd.size();
    if (used_ >= kPieceSize || capacity_ - used_ < most) {
      Flush();
      if (capacity_ < most) {
        capacity_ = std::max(kPieceSize + most, 2 * capacity_);
        buffer_ = std::make_unique_for_overwrite<char[]>(capacity_);
      }
    }
    char* const start = buffer_.get() + used_;
    char* const end = PutQuoted(start, line);
    used_ = static_cast<std::size_t>(std::copy(kLineEnd.begin(), kLineEnd.end(), end) - buffer_.get());
    return std::string_view(start, static_cast<std::size_t>(end - start));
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

// A line of a loaded log on its way to its place in the list.
struct SortEntry {
  // The first 24 bytes of the stored line as numbers that order as the bytes
  // do: the arrival and leaving times and the class of a visit, so that most
  // comparisons need not reach the line itself.
  std::array<std::uint64_t, 3> head;
  std::string_view stored;
  std::size_t index;  // of the line in the file
};

// Eight bytes of text from offset on, the first the most significant. A line
// holds no zero byte (one ends the text), so the zero bytes that fill up a
// short line order it before every longer line that it begins, as the bytes
// themselves do.
std::uint64_t HeadNumber(std::string_view text, std::size_t offset) {
  std::uint64_t number = 0;
  for (std::size_t i = offset; i < offset + 8; ++i) {
    number = number << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return number;
}

}  // namespace

Bytes QuoteLine(std::string_view line) {
  const std::size_t size = QuotedSize(line);
  Bytes stored(size + kQuotingSlack, '\0');
  PutQuoted(stored.data(), line);
  stored.resize(size);
  return stored;
}

Bytes UnquoteLine(std::string_view stored) {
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

void LoadDayLog(VisitList& list, std::string_view path) {
  const Bytes bytes = ReadWholeFile(path);
  const std::size_t lineEnds = std::max(CountByte(bytes, '\n'), CountByte(bytes, '\r'));

  // Each line is unquoted while it is fresh in the cache, in file order; the
  // order of the list is then found from the stored forms.
  Lines lines;
  std::vector<SortEntry> order;
  lines.reserve(lineEnds + 1);
  order.reserve(lineEnds + 1);
  ForEachLine(bytes, [&](std::string_view stored) {
    order.push_back(
        {{HeadNumber(stored, 0), HeadNumber(stored, 8), HeadNumber(stored, 16)}, stored, lines.size()});
    lines.push_back(UnquoteLine(stored));
  });
  // Equal stored lines are the same bytes, so the order is the one that
  // adding them one by one would give.
  std::sort(order.begin(), order.end(), [](const SortEntry& a, const SortEntry& b) {
    for (std::size_t i = 0; i < a.head.size(); ++i) {
      if (a.head[i] != b.head[i]) return a.head[i] < b.head[i];
    }
    return a.stored < b.stored;
  });

  // Moves each line to its place once, one cycle of the permutation at a
  // time; a done place gets its own index.
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start].index == start) continue;
    Bytes held = std::move(lines[start]);
    std::size_t place = start;
    while (order[place].index != start) {
      const std::size_t from = order[place].index;
      lines[place] = std::move(lines[from]);
      order[place].index = place;
      place = from;
    }
    lines[place] = std::move(held);
    order[place].index = place;
  }
  list.AssignInOrder(std::move(lines));
}

}  // namespace records
