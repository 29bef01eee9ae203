/*
 * Carries a report from the window to a file, a printer or a preview, and opens the settings
 * dialog. ExportFile holds the common course of each export: ask for a path, complete and check
 * the name, call the caller's writer, and show a failure. It asks through the ReportDialogs and
 * Dialogs interfaces it is given, while the QtReportDialogs methods answer with Qt's own dialogs
 * and turn a cancelled one into an empty result or false.
 */
#include "windows/reportdialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/policy/outputguard.h"
#include "windows/busycursor.h"
#include "windows/dialogs.h"
#include "windows/displaytext.h"
#include "windows/settingsdialog.h"

namespace windows {
namespace {

// The name with "?" for each character that code page 932 cannot hold.
records::Bytes StorableApproximation(const QString& name) {
  records::Bytes bytes;
  // Taken by whole code points, one at a time: a character made of two UTF-16 units gives one "?",
  // and one that fails does not lose the others.
  for (const uint character : name.toUcs4()) {
    bytes += FromDisplay(QString::fromUcs4(reinterpret_cast<const char32_t*>(&character), 1)).value_or("?");
  }
  return bytes;
}

}  // namespace

// Returns the name written, with its extension, or nothing both on cancel and on failure. Only a
// failure fills error, so a caller that must tell the two apart passes it in empty.
std::optional<QString> ExportFile(ReportDialogs& reportDialogs, Dialogs& dialogs, QWidget* parent,
                                  const QString& caption, const QString& suggested,
                                  const QStringList& extensions, const QString& filter,
                                  const std::function<void(const records::Bytes&)>& write, QString* error) {
  std::optional<QString> chosen = reportDialogs.AskSavePath(parent, caption, suggested, filter);
  if (!chosen) return std::nullopt;
  QString name = *chosen;
  // With .csv as the only extension, "visits" becomes "visits.csv" and "visits.CSV" stays. Where
  // several are accepted, the first is the one added.
  if (std::none_of(extensions.begin(), extensions.end(), [&name](const QString& extension) {
        return name.endsWith(extension, Qt::CaseInsensitive);
      }))
    name += extensions.value(0);
  const std::optional<records::Bytes> path = FromDisplay(name);
  try {
    // A name that code page 932 cannot hold names no file the program can
    // write; its other characters tell which one was meant.
    if (!path) throw records::PlatformError(reports::UnstorablePathMessage(StorableApproximation(name)));
    // Stands before the writer, so that a refusal thrown here ends the export with nothing
    // written.
    exports::RefuseWorkingFolderData(records::WorkingFolder(), *path);
    // Lives to the end of the try block, so it is already gone when the handler opens its message
    // box.
    const BusyCursor busy;
    // The writer reports failure by throwing PlatformError; any other exception passes through to
    // the caller.
    write(*path);
  } catch (const records::PlatformError& failure) {
    if (error) *error = ToDisplay(records::ErrorBoxText(failure.text()));
    dialogs.ShowError(parent, failure.text());
    return std::nullopt;
  }
  return name;
}

// Makes one file name, not a path, of any text: "2026/4/1?" becomes "2026-4-1_". Dots and blanks
// at the end are cut, since Windows does not keep them, so a name of dots alone comes back empty.
QString FileNameSafe(const QString& name) {
  QString safe;
  safe.reserve(name.size());
  for (const QChar c : name) {
    if (c == u'/' || c == u'\\' || c == u':') {
      safe += u'-';
    } else if (c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|' ||
               c.unicode() < 0x20) {
      safe += u'_';
    } else {
      safe += c;
    }
  }
  while (safe.endsWith(u'.') || safe.endsWith(u' ')) safe.chop(1);
  return safe;
}

std::optional<QString> QtReportDialogs::AskSavePath(QWidget* parent, const QString& caption,
                                                    const QString& suggested, const QString& filter) {
  const QString chosen = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
  // Qt answers a cancelled dialog with an empty string, which becomes nothing here so that callers
  // need not know of it.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

std::optional<QString> QtReportDialogs::AskOpenPath(QWidget* parent, const QString& caption,
                                                    const QString& filter) {
  const QString chosen = QFileDialog::getOpenFileName(parent, caption, QString(), filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

bool QtReportDialogs::AskPrint(QWidget* parent, QPrinter& printer) {
  // The dialog works on the caller's printer, which holds the teacher's choices once this returns
  // true.
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool QtReportDialogs::PreviewPrint(QWidget* parent, QPrinter& printer,
                                   const std::function<void(QPrinter&)>& paint) {
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.resize(900, 900);
  // The preview asks for the pages again whenever its layout changes, so paint must be able to run
  // more than once. Holding it by reference is enough because exec returns before paint goes out
  // of scope.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&paint](QPrinter* pages) { paint(*pages); });
  return dialog.exec() == QDialog::Accepted;
}

bool QtReportDialogs::EditSettings(QWidget* parent, reports::SchoolSettings& settings) {
  TSettingsDialog dialog(settings, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Assigned only after the dialog was accepted; on false the caller has nothing new to store.
  settings = dialog.Settings();
  return true;
}

}  // namespace windows
