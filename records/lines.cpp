/*
 * Searches for the next CR or LF; splitting and numbering both reach that search through
 * ForEachLine, so they agree on what ends a line.
 */
#include "records/lines.h"

#ifdef __SSE2__
#include <emmintrin.h>

#include <bit>
#endif

namespace records {

std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = from;
#ifdef __SSE2__
  // Sixteen bytes at a time: lines are long, and their ends few.
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  // Needs from <= text.size(): otherwise the unsigned difference wraps and the load reads past the
  // text.
  for (; size - at >= 16; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const auto ends = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
    // Bit i stands for byte i, so the lowest set bit is the first end: binary 1100 gives at + 2.
    if (ends != 0) return at + static_cast<std::size_t>(std::countr_zero(ends));
  }
#endif
  for (; at < size; ++at) {
    if (data[at] == '\r' || data[at] == '\n') return at;
  }
  return size;
}

std::size_t LineNumberAt(std::string_view text, std::size_t offset) {
  std::size_t before = 0;
  // A part line before offset would count too, so offset must begin a line: 3 in "a\r\nb" gives 2.
  ForEachLine(text.substr(0, offset), [&before](std::string_view) { ++before; });
  return before + 1;
}

Lines SplitLines(std::string_view text) {
  Lines lines;
  ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

}  // namespace records
