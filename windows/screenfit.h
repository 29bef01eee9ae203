#pragma once
// Fitting windows to the screen. The layouts give outer sizes as a Windows
// desktop frames a sizeable window at 96 pixels per inch: 8 pixels of border
// on either side and below, and a title bar of 31 pixels above the top border.
// Until the window system has framed a window, that frame stands for its own.

#include <QMargins>
#include <QSize>

class QWidget;

namespace windows {

inline constexpr QMargins kUsualFrame{8, 31, 8, 8};

// What a frame adds to a client area's size.
constexpr QSize FrameAllowance(const QMargins& frame) {
  return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

// A window whose controls stand in layouts, kept within the free area of its
// screen (a laptop's 1366×768 with its task bar, or a larger screen at 125 %
// or more), its frame included: shrunk as far as the free area asks (never
// below what its layout needs, unless the area is smaller still), and moved
// so that its frame lies on the screen.
void FitOnScreen(QWidget& window);

// A window whose controls stand in fixed places (the layouts at 96 pixels
// per inch) made smaller by scale (below 1): its font, and each of its
// controls' place and own font; a label that fits its text fits it again.
void ScaleFixedLayout(QWidget& window, double scale);

}  // namespace windows
