#include "windows/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace windows {
namespace {

// Where qtbase_ja.qm is: within the Windows program; on Debian, in Qt's
// folder of translations (qt6-translations-l10n).
QString TranslationsFolder() {
#ifdef _WIN32
  return QStringLiteral(":/translations");
#else
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace

bool InstallJapaneseQtTexts() {
  static QTranslator translator;
  if (translator.isEmpty() && !translator.load(QStringLiteral("qtbase_ja"), TranslationsFolder()))
    return false;
  // Installed once, however often this is called.
  QCoreApplication::removeTranslator(&translator);
  return QCoreApplication::installTranslator(&translator);
}

}  // namespace windows
