#pragma once
// Fitting windows to the screen. The layouts give outer sizes as a Windows
// desktop frames a sizeable window at 96 pixels per inch: 8 pixels of border
// on either side and below, and a title bar of 31 pixels above the top border.
// Until the window system has framed a window, that frame stands for its own.

#include <QMargins>
#include <QSize>

namespace windows {

inline constexpr QMargins kUsualFrame{8, 31, 8, 8};

// What a frame adds to a client area's size.
constexpr QSize FrameAllowance(const QMargins& frame) {
  return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

}  // namespace windows
