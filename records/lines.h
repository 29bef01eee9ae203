#pragma once

#include "records/bytes.h"

namespace records {

// Where the first CR or LF of text lies at or after from; text.size() when
// there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from);

// Calls take(line) for each line of text in order, the line a view into
// text: a line ends at CR LF, a lone CR or a lone LF (LF CR is two ends); a
// last line without an end still counts, and nothing follows a final end.
// Every other byte, a zero byte included, is part of its line.
template <typename Take>
void ForEachLine(std::string_view text, Take&& take) {
  std::size_t start = 0;
  for (;;) {
    std::size_t i = FindLineEnd(text, start);
    if (i == text.size()) break;
    take(text.substr(start, i - start));
    i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    start = i;
  }
  if (start < text.size()) take(text.substr(start));
}

// The lines of a text by the rule of ForEachLine, as copies.
Lines SplitLines(std::string_view text);

// The number, counted from 1, of the line of text that begins at offset, by
// the rule of ForEachLine.
std::size_t LineNumberAt(std::string_view text, std::size_t offset);

}  // namespace records
