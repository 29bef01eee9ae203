#pragma once
// The faces, colours and places of the layouts, at 96 pixels per inch.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

#include "exports/faces.h"

class QWidget;

namespace windows {

using exports::Face;
using exports::FaceName;
using exports::RegisterFontSubstitutes;

// The program's icon in every size of packaging/icons, for the title bars
// and the task bar.
QIcon ProgramIcon();

struct Place {
  int left, top, width, height;
};

struct FontSpec {
  Face face;
  int pixelHeight;  // the character height, without internal leading
  bool bold;
  QColor colour;
};

QFont LayoutFont(const FontSpec& wanted);
void ApplyFont(QWidget* widget, const FontSpec& wanted);
void ApplyPlace(QWidget* widget, const Place& place);

// A caption in the warning colours, or back in its own text colour on the
// window's background.
void ApplyWarning(QWidget* caption, bool warning, const QColor& ownColour);

// The fixed colours of the layouts.
namespace colour {
inline const QColor clBlack{0, 0, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clMaroon{128, 0, 0};
inline const QColor clGreen{0, 128, 0};
inline const QColor clNavy{0, 0, 128};
inline const QColor clBlue{0, 0, 255};
inline const QColor clTeal{0, 128, 128};
inline const QColor clPurple{128, 0, 128};
inline const QColor clFuchsia{255, 0, 255};

// The warnings of the entry windows' notices: red on pale yellow.
inline const QColor clWarningText{255, 0, 0};
inline const QColor clWarningBackground{255, 255, 192};

// The system colours, as the application's palette gives them.
QColor clBtnFace();
QColor clWindowText();
// Qt has no roles for the window borders: the colours a Japanese desktop
// gives them by default.
QColor clActiveBorder();
QColor clInactiveBorder();
}  // namespace colour

}  // namespace windows
