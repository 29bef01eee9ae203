#pragma once
// The faces of the program's windows and papers, and the substitutes that
// stand in for them where the system lacks them. Qt GUI only, no widgets.

#include <QString>

namespace exports {

enum class Face { PGothic, PMincho, RoundGothic, Textbook };

// The face as the layouts name it: "ＭＳ Ｐゴシック" and so on.
QString FaceName(Face face);

// Makes Qt show each named face in a substitute when the system lacks it: on
// Linux the free IPAPGothic, IPAPMincho, MotoyaLMaru and Klee One, which
// AskedFamily then gives by their own names; on Windows the faces every
// Japanese Windows has (ＭＳ Ｐゴシック, ＭＳ Ｐ明朝, Meiryo).
void RegisterFontSubstitutes();

// The family to ask Qt for to show the face: its own name, or after
// RegisterFontSubstitutes the substitute's where the face is missing.
QString AskedFamily(Face face);

}  // namespace exports
