#include "windows/reportdialogs.h"

#include <QFileDialog>
#include <QPrintDialog>

namespace windows {

std::optional<QString> QtReportDialogs::AskSavePath(QWidget* parent, const QString& caption,
                                                    const QString& suggested, const QString& filter) {
  const QString chosen = QFileDialog::getSaveFileName(parent, caption, suggested, filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

bool QtReportDialogs::AskPrint(QWidget* parent, QPrinter& printer) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace windows
