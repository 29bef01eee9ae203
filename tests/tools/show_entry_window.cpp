// Opens one entry window on the working folder, filled as the program fills
// it, so that it can be looked at or photographed:
//
//   show_entry_window internal|surgical [seconds] [filled | box to open]
//
// The class and complaint choices come from the working folder, and today's
// day log of the kind is loaded when there is one. With seconds the window
// closes by itself after that time (default: stays until closed). "filled"
// shows the second choice in every box that has choices; a box name
// (ComboBox4) opens that box's drop-down list once the window shows.
// scripts/screenshot-entry-windows uses it under a virtual display.

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "records/program.h"
#include "records/reflists.h"
#include "records/regional.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/dialogs.h"
#include "windows/look.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  windows::RegisterFontSubstitutes();
  if (argc < 2 || (std::strcmp(argv[1], "internal") != 0 && std::strcmp(argv[1], "surgical") != 0)) {
    std::fprintf(stderr, "usage: %s internal|surgical [seconds] [filled | box to open]\n", argv[0]);
    return 2;
  }
  const bool internal = std::strcmp(argv[1], "internal") == 0;
  const records::TVisitKind kind = internal ? records::vkInternal : records::vkSurgical;

  windows::QtDialogs dialogs(records::ProgramTitle(argv[0]));
  windows::Services services{dialogs, records::LocalNow, records::SystemRegionalSettings()};
  windows::EntryForm* form = nullptr;
  if (internal) {
    form = new windows::TForm1(services);
  } else {
    form = new windows::TForm2(services);
  }

  const records::Date today = records::LocalNow().date;
  try {
    form->SetClassChoices(records::LoadClassList());
    form->SetComplaintChoices(records::LoadComplaintList(kind));
    const records::DayLogProbe probe = records::DayLogExists(kind, today, services.settings);
    if (probe.present) form->LoadVisits(*probe.path);
  } catch (const records::PlatformError& error) {
    std::fprintf(stderr, "%s\n", records::DecodeCp932(records::ErrorBoxText(error.text())).c_str());
  }
  form->SetDateBoxText(records::DateBoxText(today, services.settings));

  if (argc > 2) {
    QTimer::singleShot(static_cast<int>(std::atof(argv[2]) * 1000), [form] { form->close(); });
  }
  if (argc > 3 && std::strcmp(argv[3], "filled") == 0) {
    // Shown only, as the program sets a text: nothing is stored.
    for (QComboBox* box : form->findChildren<QComboBox*>()) {
      if (box->count() > 1) box->setEditText(box->itemText(1));
    }
  } else if (argc > 3) {
    const QString boxName = QString::fromLocal8Bit(argv[3]);
    QTimer::singleShot(1500, [form, boxName] {
      if (auto* box = form->findChild<QComboBox*>(boxName)) box->showPopup();
    });
  }
  form->ExecModal();
  return 0;
}
