#include "exports/faces.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>

namespace exports {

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

namespace {

constexpr Face kFaces[] = {Face::PGothic, Face::PMincho, Face::RoundGothic, Face::Textbook};

QString SubstituteName(Face face) {
  switch (face) {
    case Face::PGothic:
      return QStringLiteral("IPAPGothic");
    case Face::PMincho:
      return QStringLiteral("IPAPMincho");
    case Face::RoundGothic:
      return QStringLiteral("MotoyaLMaru");
    case Face::Textbook:
      return QStringLiteral("Klee One");
  }
  return {};
}

// The family each face is asked for by: its own name, or the substitute's.
QHash<Face, QString>& AskedFamilies() {
  static QHash<Face, QString> families;
  return families;
}

}  // namespace

QString AskedFamily(Face face) { return AskedFamilies().value(face, FaceName(face)); }

void RegisterFontSubstitutes() {
  // Where the named face is installed, Qt uses it; otherwise the substitute.
#ifdef _WIN32
  // Every Japanese Windows has the MS faces and Meiryo; the HG faces come
  // with Office and may be missing. A Western face would show no Japanese.
  const QString gothic = FaceName(Face::PGothic);
  const QString mincho = FaceName(Face::PMincho);
  QFont::insertSubstitutions(gothic, {QStringLiteral("MS PGothic"), QStringLiteral("Meiryo")});
  QFont::insertSubstitutions(mincho, {QStringLiteral("MS PMincho"), gothic, QStringLiteral("Meiryo")});
  QFont::insertSubstitutions(FaceName(Face::RoundGothic), {gothic, QStringLiteral("Meiryo")});
  QFont::insertSubstitutions(FaceName(Face::Textbook), {mincho, gothic, QStringLiteral("Meiryo")});
#else
  // Where the named face is installed, Qt uses it; otherwise the substitute,
  // asked for by its own name: a face that is missing would first send the
  // font matching through a search for fallbacks, for every font of it,
  // which slows the start.
  for (const Face face : kFaces) {
    QFont::insertSubstitution(FaceName(face), SubstituteName(face));
    // Looks up this one family only; listing all of them would take longer
    // than the search it saves.
    const bool installed = !QFontDatabase::styles(FaceName(face)).isEmpty();
    if (!installed) AskedFamilies().insert(face, SubstituteName(face));
  }
#endif
}

}  // namespace exports
