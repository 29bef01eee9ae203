#pragma once
// Widths of the visit list's lines, measured fast enough for a busy day.

#include <QFontMetricsF>
#include <string_view>
#include <vector>

namespace windows {

// The width of a CP932 text in a font, as the sum of its characters'
// advances, each character measured once. Shaping can only draw a line as
// wide or narrower (kerning brings characters together), so the sum covers
// the drawn text; decoding and shaping every line of a long day log instead
// costs dozens of times as much.
class TextWidths {
 public:
  explicit TextWidths(const QFont& font);

  int Width(std::string_view cp932);  // rounded up to whole pixels

 private:
  qreal Measure(unsigned code, std::string_view character);

  // Fractional advances: whole pixels per character would drift from the
  // drawn width by up to a pixel a character.
  QFontMetricsF metrics_;
  std::vector<qreal> advances_;  // by character code: one byte, or lead * 256 + trail
};

}  // namespace windows
