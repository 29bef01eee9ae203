/*
 * Supplies the layout tables with backdrop colours and choice lists. The number lists are written
 * in plain digits and points, which are the same bytes in CP932, so only Choices has to convert
 * its texts.
 */
#include "windows/entrylayout.h"

#include <cstdio>

#include "records/codepage.h"

namespace windows {

QColor BackdropColour(Backdrop backdrop) {
  switch (backdrop) {
    case Backdrop::clBtnFace:
      return colour::clBtnFace();
    case Backdrop::clActiveBorder:
      return colour::clActiveBorder();
    case Backdrop::clInactiveBorder:
      return colour::clInactiveBorder();
  }
  // Reached only by a value outside the enumeration, which would otherwise run off the end of the
  // function.
  return colour::clBtnFace();
}

records::Lines Choices(std::initializer_list<const char*> utf8) {
  records::Lines lines;
  lines.reserve(utf8.size());
  for (const char* text : utf8) lines.push_back(records::Sjis(text));
  return lines;
}

namespace {

// Both ends are included, so 0 to 23 gives 24 lines. The format must take exactly one int.
records::Lines Numbers(int first, int last, const char* format) {
  records::Lines lines;
  char text[16];
  for (int n = first; n <= last; ++n) {
    std::snprintf(text, sizeof text, format, n);
    lines.emplace_back(text);
  }
  return lines;
}

}  // namespace

records::Lines Hours(bool twoDigits) { return Numbers(0, 23, twoDigits ? "%02d" : "%d"); }

records::Lines Minutes() { return Numbers(0, 59, "%02d"); }

records::Lines Temperatures(bool emptyLast) {
  // Counted in tenths so that no step of 0.1 drifts.
  records::Lines lines;
  char text[16];
  for (int tenths = 345; tenths <= 400; ++tenths) {
    // 345 becomes "34.5" and 400 becomes "40.0", 56 lines in all.
    std::snprintf(text, sizeof text, "%d.%d", tenths / 10, tenths % 10);
    lines.emplace_back(text);
  }
  if (emptyLast) lines.emplace_back();
  return lines;
}

}  // namespace windows
