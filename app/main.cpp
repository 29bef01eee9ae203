#include <QApplication>

#include "records/program.h"
#include "records/regional.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/dialogs.h"
#include "windows/look.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();

  windows::QtDialogs dialogs(records::ProgramTitle(argc > 0 ? argv[0] : "hokenshitsu"));
  windows::Services services{dialogs, records::LocalNow, records::SystemRegionalSettings()};

  windows::TForm_top Form_top(services);
  Form_top.show();
  return application.exec();
}
