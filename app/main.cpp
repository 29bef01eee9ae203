// The program's start: the main window on the system's clock, boxes and
// regional settings, until the main window closes; or, started as
// `hokenshitsu report …`, the statistics of a period written to a file with
// no window at all.

#include <QApplication>
#include <QSessionManager>
#include <iostream>
#include <string_view>

#include "app/reportcommand.h"
#include "app/sessionend.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/program.h"
#include "records/regional.h"
#include "windows/EntryForm.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/look.h"
#include "windows/qttexts.h"

int main(int argc, char* argv[]) {
  // A print job, or any library's temporary file, never waits in the shared
  // temporary folder where every user of the PC could read it.
  records::UsePrivateTemporaryFolder();
  // Before any Qt application exists, so that the command needs no display.
  // The arguments as the system holds them: a path is never read through a
  // code page that loses characters.
  const std::vector<std::string> arguments = records::ProgramArguments(argc, argv);
  if (!arguments.empty() && arguments[0] == "report") {
    return app::RunReportCommand(std::vector<std::string>(arguments.begin() + 1, arguments.end()), std::cout,
                                 std::cerr);
  }

  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();
  windows::InstallJapaneseQtTexts();

  // The boxes' caption: the program file's name, as the title of the program.
  windows::QtDialogs dialogs(
      records::ProgramTitle(records::RunningProgramPath(argc > 0 ? argv[0] : "hokenshitsu")));
  windows::Services services{dialogs, records::LocalNow, records::SystemRegionalSettings()};

  // Closing Form_top ends the event loop, whatever other windows are open.
  windows::TForm_top Form_top(services);
  Form_top.show();

  // Log-off, shutdown or a request to end: an entry window with unsaved
  // visits asks to save them where the system lets it ask; its recovery file
  // keeps them otherwise.
  const auto sessionEnds = [](bool mayAsk) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (auto* entry = qobject_cast<windows::EntryForm*>(widget)) entry->SessionEnding(mayAsk);
    }
  };
  QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                   [sessionEnds](QSessionManager& manager) { sessionEnds(manager.allowsInteraction()); });
  app::WhenAskedToEnd(&application, [sessionEnds] {
    sessionEnds(false);
    // exit, not quit: no window is asked to close.
    QCoreApplication::exit(0);
  });
  return application.exec();
}
