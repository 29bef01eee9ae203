#pragma once
// The file and print dialogs of the statistics and history windows, and
// the dialog of the school's settings, behind an interface that tests
// answer. QtReportDialogs shows the real ones.

#include <QString>
#include <optional>

#include "reports/schoolsettings.h"

class QPrinter;
class QWidget;

namespace windows {

// The name as a file may be called on Linux and on Windows: a slash, a
// backslash and a colon become "-", the other characters that Windows
// refuses (* ? " < > | and the control characters) "_", and the dots and
// blanks at its end go. A period 2026/04/01～2027/03/31 reads
// 2026-04-01～2027-03-31.
QString FileNameSafe(const QString& name);

class ReportDialogs {
 public:
  virtual ~ReportDialogs() = default;

  // The file to write, chosen in a save dialog that starts at suggested and
  // shows the files of filter; nothing when the user cancels.
  virtual std::optional<QString> AskSavePath(QWidget* parent, const QString& caption,
                                             const QString& suggested, const QString& filter) = 0;

  // The print dialog for the printer; true when the user chose to print.
  virtual bool AskPrint(QWidget* parent, QPrinter& printer) = 0;

  // The file to read, chosen in an open dialog that shows the files of
  // filter; nothing when the user cancels (and from a stand-in that has
  // none to give).
  virtual std::optional<QString> AskOpenPath(QWidget* parent, const QString& caption, const QString& filter) {
    (void)parent;
    (void)caption;
    (void)filter;
    return std::nullopt;
  }

  // The dialog 設定 on the settings; true when the user saved them, which
  // then hold what was chosen. A stand-in that has nothing to edit saves
  // nothing.
  virtual bool EditSettings(QWidget* parent, reports::SchoolSettings& settings) {
    (void)parent;
    (void)settings;
    return false;
  }
};

class QtReportDialogs : public ReportDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                                     const QString& filter) override;
  bool AskPrint(QWidget* parent, QPrinter& printer) override;
  std::optional<QString> AskOpenPath(QWidget* parent, const QString& caption, const QString& filter) override;
  bool EditSettings(QWidget* parent, reports::SchoolSettings& settings) override;
};

}  // namespace windows
