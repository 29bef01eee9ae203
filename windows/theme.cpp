/*
 * Turns the layouts' font, place and colour values into settings on Qt widgets. ApplyFont and
 * ApplyWarning both write the palette's WindowText, so on a caption that needs both, the warning
 * must come last or its text colour is lost.
 */
#include "windows/theme.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace windows {

QFont LayoutFont(const FontSpec& wanted) {
  QFont font(exports::AskedFamily(wanted.face));
  font.setPixelSize(wanted.pixelHeight);
  font.setBold(wanted.bold);
  return font;
}

void ApplyFont(QWidget* widget, const FontSpec& wanted) {
  widget->setFont(LayoutFont(wanted));
  // Text colour lies under a different role for labels, buttons and entry fields, so all three are
  // set.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, wanted.colour);
  palette.setColor(QPalette::ButtonText, wanted.colour);
  palette.setColor(QPalette::Text, wanted.colour);
  widget->setPalette(palette);
}

void ApplyPlace(QWidget* widget, const Place& place) {
  widget->setGeometry(place.left, place.top, place.width, place.height);
}

void ApplyWarning(QWidget* caption, bool warning, const QColor& ownColour) {
  QPalette palette = caption->palette();
  palette.setColor(QPalette::WindowText, warning ? colour::clWarningText : ownColour);
  if (warning) palette.setColor(QPalette::Window, colour::clWarningBackground);
  caption->setPalette(palette);
  // Turning the fill off is what hides the warning background: the palette still holds that colour
  // afterwards.
  caption->setAutoFillBackground(warning);
}

// Read from the palette at each call, so a changed application palette is followed.
QColor colour::clBtnFace() { return QApplication::palette().color(QPalette::Button); }

QColor colour::clWindowText() { return QApplication::palette().color(QPalette::WindowText); }

QColor colour::clActiveBorder() { return QColor(180, 180, 180); }

QColor colour::clInactiveBorder() { return QColor(244, 247, 252); }

QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/hokenshitsu-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

}  // namespace windows
