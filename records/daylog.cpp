#include "records/daylog.h"

#include <algorithm>
#include <vector>

#include "records/files.h"
#include "records/lines.h"

namespace records {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Appends the stored form of line to out.
void AppendQuoted(Bytes& out, std::string_view line) {
  out += '"';
  for (std::size_t start = 0;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      out.append(line, start);
      break;
    }
    out.append(line, start, comma - start);
    out += "\",\"";
    start = comma + 1;
  }
  out += '"';
}

std::size_t QuotedSize(std::string_view line) {
  return line.size() + 2 + 2 * static_cast<std::size_t>(std::count(line.begin(), line.end(), ','));
}

}  // namespace

Bytes QuoteLine(std::string_view line) {
  Bytes stored;
  stored.reserve(QuotedSize(line));
  AppendQuoted(stored, line);
  return stored;
}

Bytes UnquoteLine(std::string_view stored) {
  Bytes line;
  line.reserve(stored.size());
  std::copy_if(stored.begin(), stored.end(), std::back_inserter(line), [](char c) { return c != '"'; });
  return line;
}

void SaveDayLog(VisitList& list, std::string_view path) {
  // The whole log is composed first, with where each stored line starts, so
  // that the list is touched only once the log has been replaced.
  const Lines& lines = list.All();
  std::size_t size = 0;
  for (const Bytes& line : lines) size += QuotedSize(line) + kLineEnd.size();
  Bytes content;
  content.reserve(size);
  std::vector<std::size_t> starts;
  starts.reserve(lines.size() + 1);
  for (const Bytes& line : lines) {
    starts.push_back(content.size());
    AppendQuoted(content, line);
    content += kLineEnd;
  }
  starts.push_back(content.size());

  ReplaceFile(path, content);

  // The list now shows what was saved.
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    list.ReplaceAt(i, content.substr(starts[i], starts[i + 1] - starts[i] - kLineEnd.size()));
  }
}

void LoadDayLog(VisitList& list, std::string_view path) {
  Lines lines = SplitLines(ReadWholeFile(path));
  // Sorted by the stored forms, as the lines stand in the file.
  list.AssignSorted(std::move(lines));
  for (std::size_t i = 0; i < list.Count(); ++i) {
    const Bytes& stored = list.LineAt(i);
    if (!stored.empty()) list.ReplaceAt(i, UnquoteLine(stored));
  }
}

}  // namespace records
