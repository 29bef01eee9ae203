#include "windows/reportdialogs.h"

#include <QFileDialog>
#include <QPrintDialog>

#include "windows/settingsdialog.h"

namespace windows {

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
