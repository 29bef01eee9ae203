#pragma once
// The file and print dialogs of the report windows as a test answers them:
// the save dialog with a fixed path (none: cancelled), the print dialog by
// sending the printout to a PDF file (none: cancelled).

#include <QPrinter>
#include <QString>
#include <optional>

#include "windows/reportdialogs.h"

namespace entrytest {

class FakeOutputs : public windows::ReportDialogs {
 public:
  std::optional<QString> savePath;
  QString printedTo;
  QString suggested;  // the name the last save dialog suggested

  std::optional<QString> AskSavePath(QWidget*, const QString&, const QString& suggestion,
                                     const QString&) override {
    suggested = suggestion;
    return savePath;
  }
  bool AskPrint(QWidget*, QPrinter& printer) override {
    if (printedTo.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printedTo);
    return true;
  }
};

}  // namespace entrytest
