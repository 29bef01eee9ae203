#include "windows/textwidth.h"

#include "records/codepage.h"
#include "windows/display.h"

namespace windows {
namespace {

constexpr int kUnmeasured = -1;

}  // namespace

TextWidths::TextWidths(const QFont& font) : metrics_(font), advances_(0x10000, kUnmeasured) {}

int TextWidths::Width(std::string_view cp932) {
  int width = 0;
  for (std::size_t at = 0; at < cp932.size();) {
    const bool twoBytes = records::IsLeadByte(static_cast<unsigned char>(cp932[at])) && at + 1 < cp932.size();
    const std::size_t length = twoBytes ? 2 : 1;
    width += AdvanceOf(cp932.substr(at, length));
    at += length;
  }
  return width;
}

int TextWidths::AdvanceOf(std::string_view character) {
  unsigned code = static_cast<unsigned char>(character[0]);
  if (character.size() == 2) code = code << 8 | static_cast<unsigned char>(character[1]);
  int& advance = advances_[code];
  // A pair of bytes that is no character shows as what its decoding shows.
  if (advance == kUnmeasured) advance = metrics_.horizontalAdvance(ToDisplay(character));
  return advance;
}

}  // namespace windows
