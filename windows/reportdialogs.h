#pragma once
// The file and print dialogs of the statistics and history windows, behind
// an interface that tests answer. QtReportDialogs shows the platform's.

#include <QString>
#include <optional>

class QPrinter;
class QWidget;

namespace windows {

class ReportDialogs {
 public:
  virtual ~ReportDialogs() = default;

  // The file to write, chosen in a save dialog that starts at suggested and
  // shows the files of filter; nothing when the user cancels.
  virtual std::optional<QString> AskSavePath(QWidget* parent, const QString& caption,
                                             const QString& suggested, const QString& filter) = 0;

  // The print dialog for the printer; true when the user chose to print.
  virtual bool AskPrint(QWidget* parent, QPrinter& printer) = 0;
};

class QtReportDialogs : public ReportDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                                     const QString& filter) override;
  bool AskPrint(QWidget* parent, QPrinter& printer) override;
};

}  // namespace windows
