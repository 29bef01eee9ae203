#include "exports/paper.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "exports/faces.h"

namespace exports {

QFont PaperFont(double points, bool bold) {
  QFont font(AskedFamily(Face::PGothic));
  font.setPixelSize(static_cast<int>(points));
  font.setBold(bold);
  // The glyphs stand where the font's own design puts them, not where a
  // screen's pixel grid would: otherwise Windows spaces them apart in the
  // PDF, and text copied from it comes out letter by letter.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

void SetUpA4(QPdfWriter& writer) {
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                   QPageLayout::Millimeter));
  writer.setResolution(300);
}

// The application that the fonts need, made for the call when the program
// runs without one (as from the command line).
std::unique_ptr<QGuiApplication> ApplicationForCall() {
  if (QCoreApplication::instance()) return nullptr;
#ifndef _WIN32
  // Without a display (a terminal, a CI run) only the offscreen platform
  // starts. Windows always has its own platform, with the system's fonts,
  // which the offscreen one lacks there.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  static int argc = 1;
  static char name[] = "hokenshitsu";
  static char* argv[] = {name, nullptr};
  auto application = std::make_unique<QGuiApplication>(argc, argv);
  RegisterFontSubstitutes();
  return application;
}

}  // namespace exports
