#pragma once
// The boxes and the report windows' dialogs of the benchmarks, answered at
// once: the save question as given, the others so that nothing waits.

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "records/codepage.h"
#include "windows/dialogs.h"
#include "windows/reportdialogs.h"

namespace bench {

class AnsweredDialogs : public windows::Dialogs {
 public:
  // An error is printed; with abortOnError it ends the run, for a benchmark
  // whose every step must succeed for its figure to mean anything.
  explicit AnsweredDialogs(Answer save = Answer::Cancel, bool abortOnError = false)
      : save_(save), abortOnError_(abortOnError) {}

  void ShowMessage(QWidget*, const records::Bytes&) override {}
  void ShowError(QWidget*, const records::Bytes& text) override {
    std::fprintf(stderr, "error: %s\n", records::DecodeCp932(text).c_str());
    if (abortOnError_) std::abort();
  }
  Answer AskSaveChanges(QWidget*) override { return save_; }
  Answer AskCloseUnsaved(QWidget*) override { return Answer::Yes; }
  DayAnswer AskSaveDate(QWidget*, const records::Bytes&, const records::Bytes&) override {
    return DayAnswer::Opened;
  }

 private:
  Answer save_;
  bool abortOnError_;
};

class NoOutputs : public windows::ReportDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool AskPrint(QWidget*, QPrinter&) override { return false; }
};

}  // namespace bench
