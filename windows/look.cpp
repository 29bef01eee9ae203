/*
 * Gives the windows their fonts, colours and positions. A FontSpec names a Face, which becomes a
 * font family here, and its size and weight complete the QFont that ApplyFont sets together with
 * the text colour. The substitutes are registered under the same family names, so the requested
 * name stays the same whichever installed face is drawn.
 */
#include "windows/look.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace windows {

QString FaceName(Face face) {
  switch (face) {
    case Face::PGothic:
      return QStringLiteral("ＭＳ Ｐゴシック");
    case Face::PMincho:
      return QStringLiteral("ＭＳ Ｐ明朝");
    case Face::RoundGothic:
      return QStringLiteral("HG丸ｺﾞｼｯｸM-PRO");
    case Face::Textbook:
      return QStringLiteral("HG教科書体");
  }
  return {};
}

void RegisterFontSubstitutes() {
  // Where the named face is installed, Qt uses it; otherwise the substitute.
#ifdef _WIN32
  // Every Japanese Windows has the MS faces and Meiryo; the HG faces come
  // with Office and may be missing. A Western face would show no Japanese.
  const QString gothic = FaceName(Face::PGothic);
  const QString mincho = FaceName(Face::PMincho);
  QFont::insertSubstitutions(gothic, {QStringLiteral("MS PGothic"), QStringLiteral("Meiryo")});
  // Qt tries the list in order; each list ends in Meiryo itself and does not rely on the one
  // registered for gothic.
  QFont::insertSubstitutions(mincho, {QStringLiteral("MS PMincho"), gothic, QStringLiteral("Meiryo")});
  QFont::insertSubstitutions(FaceName(Face::RoundGothic), {gothic, QStringLiteral("Meiryo")});
  QFont::insertSubstitutions(FaceName(Face::Textbook), {mincho, gothic, QStringLiteral("Meiryo")});
#else
  QFont::insertSubstitution(FaceName(Face::PGothic), QStringLiteral("IPAPGothic"));
  QFont::insertSubstitution(FaceName(Face::PMincho), QStringLiteral("IPAPMincho"));
  QFont::insertSubstitution(FaceName(Face::RoundGothic), QStringLiteral("MotoyaLMaru"));
  QFont::insertSubstitution(FaceName(Face::Textbook), QStringLiteral("Klee One"));
#endif
}

QFont LayoutFont(const FontSpec& wanted) {
  QFont font(FaceName(wanted.face));
  // Pixels, not points: the text keeps its proportion to the pixel geometry that ApplyPlace sets.
  font.setPixelSize(wanted.pixelHeight);
  font.setBold(wanted.bold);
  return font;
}

void ApplyFont(QWidget* widget, const FontSpec& wanted) {
  widget->setFont(LayoutFont(wanted));
  // Labels draw with WindowText, buttons with ButtonText and input boxes with Text, so setting all
  // three serves any of them.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, wanted.colour);
  palette.setColor(QPalette::ButtonText, wanted.colour);
  palette.setColor(QPalette::Text, wanted.colour);
  widget->setPalette(palette);
}

void ApplyPlace(QWidget* widget, const Place& place) {
  widget->setGeometry(place.left, place.top, place.width, place.height);
}

// Read from the application's palette at each call, so a later change of palette is followed.
QColor colour::clBtnFace() { return QApplication::palette().color(QPalette::Button); }

QColor colour::clWindowText() { return QApplication::palette().color(QPalette::WindowText); }

QColor colour::clActiveBorder() { return QColor(180, 180, 180); }

QColor colour::clInactiveBorder() { return QColor(244, 247, 252); }

}  // namespace windows
