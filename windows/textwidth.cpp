/*
 * Sums a CP932 line's width from a table of advances filled on demand: the first meeting with a
 * character code decodes and measures it, later ones only look it up.
 */
#include "windows/textwidth.h"

#include <cmath>

#include "records/codepage.h"
#include "windows/displaytext.h"

namespace windows {
namespace {

constexpr qreal kUnmeasured = -1;

}  // namespace

TextWidths::TextWidths(const QFont& font) : metrics_(font), advances_(0x10000, kUnmeasured) {}

int TextWidths::Width(std::string_view cp932) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(cp932.data());
  const std::size_t size = cp932.size();
  qreal width = 0;
  for (std::size_t at = 0; at < size;) {
    const bool twoBytes = records::CharacterLength(cp932, at) == 2;
    // The bytes 0x82 0xA0 give index 0x82A0, so two bytes always stay within the table's 0x10000
    // entries.
    const unsigned code = twoBytes ? (bytes[at] << 8 | bytes[at + 1]) : bytes[at];
    qreal advance = advances_[code];
    if (advance == kUnmeasured) advance = Measure(code, cp932.substr(at, twoBytes ? 2 : 1));
    width += advance;
    at += twoBytes ? 2 : 1;
  }
  // Rounded once, on the sum: three advances of 7.4 give 23, not 24.
  return static_cast<int>(std::ceil(width));
}

qreal TextWidths::Measure(unsigned code, std::string_view character) {
  // A pair of bytes that is no character shows as what its decoding shows.
  return advances_[code] = metrics_.horizontalAdvance(ToDisplay(character));
}

}  // namespace windows
