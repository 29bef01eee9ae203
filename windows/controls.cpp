/*
 * Gives buttons that click on Enter, sunken captions painted by hand so that their ink stays
 * inside the frame, and a way to raise a window.
 */
#include "windows/controls.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace windows {

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setFocusPolicy(Qt::NoFocus);
}

namespace {

// How far to move the span from..to so that it lies within min..max; a span
// longer than that is centred on it.
int Nudge(int from, int to, int min, int max) {
  // With room 5..24 and a span 0..30, the move is 14 - 15 = -1, so the overhang is shared by both
  // sides.
  if (to - from > max - min) return (min + max) / 2 - (from + to) / 2;
  if (from < min) return min - from;
  if (to > max) return max - to;
  return 0;
}

}  // namespace

QPoint TStaticText::TextOrigin() const {
  const QFontMetrics metrics(font());
  const QRect room = contentsRect();
  const QSize line(metrics.horizontalAdvance(text()), metrics.height());
  const QRect placed = QStyle::alignedRect(
      layoutDirection(), QStyle::visualAlignment(layoutDirection(), alignment()), line, room);
  QPoint origin(placed.left(), placed.top() + metrics.ascent());
  // The tight rectangle is relative to the baseline's start, so it is moved to the origin before
  // it is compared with the room.
  const QRect ink = metrics.tightBoundingRect(text()).translated(origin);
  origin += QPoint(Nudge(ink.left(), ink.right(), room.left(), room.right()),
                   Nudge(ink.top(), ink.bottom(), room.top(), room.bottom()));
  return origin;
}

void TStaticText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  painter.setFont(font());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
  painter.drawText(TextOrigin(), text());
}

void BringToFront(QWidget* window) {
  // Clearing this one bit leaves the others, so a maximised window comes back maximised.
  window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace windows
