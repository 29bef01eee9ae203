#pragma once

#include <algorithm>

#include "records/bytes.h"

namespace records {

// Calls take(line) for each line of text in order, the line a view into
// text: a line ends at CR LF, a lone CR or a lone LF (LF CR is two ends); a
// last line without an end still counts, and nothing follows a final end.
// Every other byte, a zero byte included, is part of its line.
template <typename Take>
void ForEachLine(std::string_view text, Take&& take) {
  std::size_t start = 0;
  while (start < text.size()) {
    // The next LF, then the CRs before it: each byte is searched twice at
    // most, by the library's memchr.
    const std::size_t lf = std::min(text.find('\n', start), text.size());
    const std::string_view upToLf = text.substr(0, lf);
    for (std::size_t cr; (cr = upToLf.find('\r', start)) != std::string_view::npos;) {
      if (cr + 1 == lf && lf < text.size()) break;  // the CR of a CR LF
      take(text.substr(start, cr - start));         // a lone CR
      start = cr + 1;
    }
    if (lf == text.size()) {
      if (start < text.size()) take(text.substr(start));
      return;
    }
    const std::size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
    take(text.substr(start, end - start));
    start = lf + 1;
  }
}

// The lines of a text by the rule of ForEachLine, as copies.
Lines SplitLines(std::string_view text);

// The number, counted from 1, of the line of text that begins at offset, by
// the rule of ForEachLine.
std::size_t LineNumberAt(std::string_view text, std::size_t offset);

}  // namespace records
