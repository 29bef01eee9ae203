#include "records/lines.h"

namespace records {

std::size_t LineNumberAt(std::string_view text, std::size_t offset) {
  std::size_t before = 0;
  ForEachLine(text.substr(0, offset), [&before](std::string_view) { ++before; });
  return before + 1;
}

Lines SplitLines(std::string_view text) {
  Lines lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace records
