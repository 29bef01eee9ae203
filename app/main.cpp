// The program's start: the main window on the system's clock, boxes and
// regional settings, until the main window closes; or, started as
// `hokenshitsu report …`, the statistics of a period written to a file with
// no window at all; or, as `hokenshitsu lists …`, the folder's lists set up.

#include <QApplication>
#include <QSessionManager>
#include <QTimer>
#include <iostream>
#include <string_view>

#include "app/listscommand.h"
#include "app/reportcommand.h"
#include "app/sessionend.h"
#include "records/codepage.h"
#include "records/files.h"
#include "records/program.h"
#include "records/regional.h"
#include "windows/EntryForm.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/qttexts.h"
#include "windows/theme.h"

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
  if (argc > 1 && std::string_view(argv[1]) == "lists") {
    return app::RunListsCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  }

  QApplication application(argc, argv);
  application.setWindowIcon(windows::ProgramIcon());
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
  // A folder without a class list is set up first; the opening's error for
  // a missing Class.TXT stays as it is for a folder that keeps none.
  QTimer::singleShot(0, &Form_top, &windows::TForm_top::OfferSetupIfNeeded);
  return application.exec();
}
