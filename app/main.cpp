// The program's start: the main window on the system's clock, boxes and
// regional settings, until the main window closes.

#include <QApplication>

#include "records/program.h"
#include "records/regional.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/look.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();

  // The boxes' caption: the program file's name, as the title of the program.
  windows::QtDialogs dialogs(records::ProgramTitle(records::RunningProgramPath(argc > 0 ? argv[0] : "hokenshitsu")));
  windows::Services services{dialogs, records::LocalNow, records::SystemRegionalSettings()};

  // Closing Form_top ends the event loop, whatever other windows are open.
  windows::TForm_top Form_top(services);
  Form_top.show();
  return application.exec();
}
