#include "windows/reportdialogs.h"

#include <QFileDialog>
#include <QPrintDialog>

#include "windows/settingsdialog.h"

namespace windows {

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
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool QtReportDialogs::EditSettings(QWidget* parent, reports::SchoolSettings& settings) {
  TSettingsDialog dialog(settings, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.Settings();
  return true;
}

}  // namespace windows
