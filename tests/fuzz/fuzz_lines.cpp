// The line splitting shared by day logs and reference lists, on any bytes:
// no line holds a line end, and the lines with their ends put back give
// exactly the text, zero bytes and all.

#include <algorithm>

#include "records/lines.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

// The length of the line end at `at`: CR LF is one end, a lone CR or LF is
// one, anything else none.
std::size_t LineEndAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\r') return text.substr(at, 2) == "\r\n" ? 2 : 1;
  return text[at] == '\n' ? 1 : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = fuzzcheck::Text(data, size);
  const std::string_view text = input;
  const records::Lines lines = records::SplitLines(input);

  std::size_t at = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    FUZZ_CHECK(text.substr(at, line.size()) == line);
    at += line.size();
    const std::size_t end = LineEndAt(text, at);
    // Only the last line may stand without an end.
    FUZZ_CHECK(end > 0 || (i + 1 == lines.size() && at == text.size()));
    at += end;
  }
  FUZZ_CHECK(at == text.size());

  std::size_t visited = 0;
  records::ForEachLine(input, [&](std::string_view line) {
    FUZZ_CHECK(visited < lines.size() && line == lines[visited]);
    ++visited;
  });
  FUZZ_CHECK(visited == lines.size());
  return 0;
}
