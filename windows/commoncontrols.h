#pragma once
// Controls shared by every window of the program.

#include <QLabel>
#include <QPushButton>

namespace windows {

// A push button that the Enter key presses whenever it has the focus, in any
// window; windows have no default button.
class TBitBtn : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A caption in a sunken box of its own; it takes no focus. A face whose
// lines are taller than the box, or a caption a little wider than it, is
// moved just enough that none of its ink falls on the frame or outside.
class TStaticText : public QLabel {
  Q_OBJECT

 public:
  explicit TStaticText(QWidget* parent = nullptr);

  // Where the caption's baseline starts.
  QPoint TextOrigin() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Brings a window to the front, restored if it was minimised.
void BringToFront(QWidget* window);

// The control that Tab (next) or Shift+Tab reaches from `from` when the
// window's controls are taken in reading order: row by row from the top,
// each row from the left. Nothing when the window has none to reach.
QWidget* NextInReadingOrder(QWidget* window, QWidget* from, bool next);

// Esc closes the window, wherever its focus is; a list or calendar dropped
// down takes that Esc for itself and closes first.
void CloseOnEscape(QWidget* window);

}  // namespace windows
