#include "records/lines.h"

namespace records {

Lines SplitLines(std::string_view text) {
  Lines lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace records
