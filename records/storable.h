#pragma once
// What a day log can store: the limits that its format rests on, which the
// entry windows apply where a value is typed and a line is entered.

#include <cstddef>
#include <string_view>

#include "records/daylog.h"

namespace records {

// The longest line a day log holds, in its stored form (QuoteLine), as the
// readers of the day logs expect.
inline constexpr std::size_t kMaxStoredLineBytes = 4095;

// Whether a visit line, in its stored form, fits in a line of a day log.
inline bool FitsInDayLog(std::string_view visitLine) {
  return QuoteLine(visitLine).size() <= kMaxStoredLineBytes;
}

// A control character (a line break, a tab) inside a value would break the
// day log's line: no value holds one.
constexpr bool IsControlCharacter(char32_t code) { return code < 0x20; }

// A comma would part a value's column and a double quote end it: a value
// takes their full-width forms, which read the same (，is 0x81 0x43 and ＂
// 0x81 0x68 in code page 932).
inline constexpr char32_t kFullWidthComma = 0xFF0C;
inline constexpr char32_t kFullWidthQuote = 0xFF02;

}  // namespace records
