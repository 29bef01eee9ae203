/*
 * Makes windows fit small screens in two separate ways: FitOnScreen shrinks and moves a window
 * whose layouts can rearrange its controls, and ScaleFixedLayout multiplies fonts and rectangles
 * where the controls stand in fixed places.
 */
#include "windows/screenfit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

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
  // The layout's minimum is itself cut to the room, so the room wins: with 1350 pixels of room, a
  // window 1500 wide that needs 1400 becomes 1350.
  window.resize(window.size().boundedTo(room).expandedTo(window.minimumSizeHint().boundedTo(room)));
  const QRect outer = window.frameGeometry();
  // The max keeps the upper bound from falling below the lower, which std::clamp does not allow; a
  // frame wider than the area starts at its left edge.
  window.move(std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
              std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
}

void ScaleFixedLayout(QWidget& window, double scale) {
  // Rounds down for negative places too: -3 at 0.5 gives -2, where a plain cast would give -1.
  const auto scaled = [scale](int length) { return static_cast<int>(std::floor(length * scale)); };
  const auto scaleFont = [&](QWidget* widget) {
    QFont font = widget->font();
    font.setPixelSize(std::max(1, scaled(font.pixelSize())));
    widget->setFont(font);
  };
  scaleFont(&window);
  for (QWidget* control : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    auto* label = qobject_cast<QLabel*>(control);
    const bool fitsText = label && label->size() == label->sizeHint();
    // A control in the window's font has it scaled already.
    if (control->testAttribute(Qt::WA_SetFont) && control->font().pixelSize() > 0) scaleFont(control);
    const QRect place = control->geometry();
    control->setGeometry(scaled(place.x()), scaled(place.y()), scaled(place.width()), scaled(place.height()));
    if (fitsText) label->adjustSize();
  }
}

}  // namespace windows
