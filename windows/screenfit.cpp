#include "windows/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace windows {

void FitOnScreen(QWidget& window) {
  const QScreen* shown = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!shown) return;
  const QRect area = shown->availableGeometry();
  // The frame, once the window system has drawn one; a usual title bar and
  // border before.
  QMargins frame = kUsualFrame;
  if (window.windowHandle() && !window.windowHandle()->frameMargins().isNull())
    frame = window.windowHandle()->frameMargins();
  const QSize room = area.size() - FrameAllowance(frame);
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room)));
  const QRect outer = window.frameGeometry();
  window.move(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
              std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
}

}  // namespace windows
