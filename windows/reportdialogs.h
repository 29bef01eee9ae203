#pragma once
// The file and print dialogs of the statistics and history windows, and
// the dialog of the school's settings, behind an interface that tests
// answer. QtReportDialogs shows the real ones.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "exports/formats.h"
#include "records/bytes.h"
#include "reports/policy/schoolsettings.h"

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

  // The pages as they will print, drawn by paint, and printed from there
  // when the user chooses to; true when they were. A stand-in without a
  // preview asks AskPrint and paints once.
  virtual bool PreviewPrint(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) {
    if (!AskPrint(parent, printer)) return false;
    paint(printer);
    return true;
  }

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

class Dialogs;

// Asks for a file of one of the extensions (the first added when the name
// has none of them) and writes it with write, under the export guard
// (exports::RefuseWorkingFolderData). A name that code page 932 cannot
// hold, a file of the working folder's own data, or a write that fails is
// told in an error box and in error, when given. Returns the name written,
// or nothing.
std::optional<QString> ExportFile(ReportDialogs& reportDialogs, Dialogs& dialogs, QWidget* parent,
                                  const QString& caption, const QString& suggested,
                                  const QStringList& extensions, const QString& filter,
                                  const std::function<void(const records::Bytes&)>& write,
                                  QString* error = nullptr);

// The formats' extensions, and their save dialog's filter, in their order.
template <typename Value>
QStringList ExtensionsOf(const std::vector<exports::ExportFormat<Value>>& formats) {
  QStringList extensions;
  for (const exports::ExportFormat<Value>& format : formats)
    extensions << QString::fromUtf8(format.kind.extension.data(),
                                    static_cast<qsizetype>(format.kind.extension.size()));
  return extensions;
}
template <typename Value>
QString FilterOf(const std::vector<exports::ExportFormat<Value>>& formats) {
  QStringList filters;
  for (const exports::ExportFormat<Value>& format : formats)
    filters << QString::fromUtf8(format.kind.filter.data(),
                                 static_cast<qsizetype>(format.kind.filter.size()));
  return filters.join(QStringLiteral(";;"));
}

// ExportFile for a list of formats: the value that value() gives, made once
// the name is chosen, written in the format that the name's extension asks
// for (the first format's, added, when it asks for none).
template <typename Value, typename MakeValue>
std::optional<QString> ExportFormats(ReportDialogs& reportDialogs, Dialogs& dialogs, QWidget* parent,
                                     const QString& caption, const QString& suggested,
                                     const std::vector<exports::ExportFormat<Value>>& formats,
                                     MakeValue value, QString* error = nullptr) {
  return ExportFile(
      reportDialogs, dialogs, parent, caption, suggested, ExtensionsOf(formats), FilterOf(formats),
      [&formats, &value](const records::Bytes& path) {
        const exports::ExportFormat<Value>* format = exports::FormatOf(path, formats);
        (format ? *format : formats.front()).write(value(), path);
      },
      error);
}

// ExportFile for one format, under its own caption.
template <typename Value, typename MakeValue>
std::optional<QString> ExportFormat(ReportDialogs& reportDialogs, Dialogs& dialogs, QWidget* parent,
                                    const QString& suggested, const exports::ExportFormat<Value>& format,
                                    MakeValue value, QString* error = nullptr) {
  return ExportFormats(
      reportDialogs, dialogs, parent,
      QString::fromUtf8(format.kind.caption.data(), static_cast<qsizetype>(format.kind.caption.size())),
      suggested, std::vector<exports::ExportFormat<Value>>{format}, value, error);
}

class QtReportDialogs : public ReportDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget* parent, const QString& caption, const QString& suggested,
                                     const QString& filter) override;
  bool AskPrint(QWidget* parent, QPrinter& printer) override;
  bool PreviewPrint(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter&)>& paint) override;
  std::optional<QString> AskOpenPath(QWidget* parent, const QString& caption, const QString& filter) override;
  bool EditSettings(QWidget* parent, reports::SchoolSettings& settings) override;
};

}  // namespace windows
