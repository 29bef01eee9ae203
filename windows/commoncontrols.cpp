#include "windows/commoncontrols.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <vector>

namespace windows {

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter comes with the keypad modifier.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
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

namespace {

// An Esc that no control of the window took for itself reaches the window
// last. (A shortcut would fire also for the Esc that closes a drop-down list,
// and close the window with it.)
class EscapeCloser : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
      static_cast<QWidget*>(watched)->close();
      return true;
    }
    return false;
  }
};

}  // namespace

QWidget* NextInReadingOrder(QWidget* window, QWidget* from, bool next) {
  struct Place {
    QWidget* control;
    QRect rect;
  };
  std::vector<Place> places;
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->window() != window || !control->isVisible() || !control->isEnabled() ||
        !(control->focusPolicy() & Qt::TabFocus) || control->focusProxy()) {
      continue;
    }
    places.push_back({control, QRect(control->mapTo(window, QPoint()), control->size())});
  }
  if (places.empty()) return nullptr;
  // Top to bottom by their middles; a control whose middle lies within the
  // height of the row's first one joins that row.
  std::sort(places.begin(), places.end(),
            [](const Place& a, const Place& b) { return a.rect.center().y() < b.rect.center().y(); });
  std::vector<Place> ordered;
  for (std::size_t first = 0; first < places.size();) {
    std::size_t end = first + 1;
    while (end < places.size() && places[end].rect.center().y() <= places[first].rect.bottom()) ++end;
    std::vector<Place> row(places.begin() + first, places.begin() + end);
    std::stable_sort(row.begin(), row.end(),
                     [](const Place& a, const Place& b) { return a.rect.left() < b.rect.left(); });
    ordered.insert(ordered.end(), row.begin(), row.end());
    first = end;
  }
  // The focus may rest inside a control that stands for it (a spin box's
  // edit field).
  const auto current = std::find_if(ordered.begin(), ordered.end(), [from](const Place& place) {
    return from && (place.control == from || place.control->isAncestorOf(from));
  });
  if (current == ordered.end()) return next ? ordered.front().control : ordered.back().control;
  const auto index = static_cast<std::size_t>(current - ordered.begin());
  const std::size_t count = ordered.size();
  return ordered[(index + (next ? 1 : count - 1)) % count].control;
}

void CloseOnEscape(QWidget* window) { window->installEventFilter(new EscapeCloser(window)); }

void BringToFront(QWidget* window) {
  if (window->isMinimized()) {
    window->isMaximized() ? window->showMaximized() : window->showNormal();
  }
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace windows
