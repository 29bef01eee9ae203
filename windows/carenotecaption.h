#pragma once
// The child's standing care note (要配慮: アレルギー, エピペン, 喘息…) in an
// entry window, shown when the child is chosen, in free space of its own that
// covers no control of the window: in the internal-medicine window below the
// onset box and left of the daily-life questions, in the surgical one right
// of the complaint box. It takes no focus and changes no field; its tooltip
// holds the whole note. It shows nothing while 氏名を出さない is ticked in an
// open window (NamesOnScreen), and is never printed or exported.

#include <QString>
#include <string_view>

#include "records/kind.h"

class QLabel;
class QWidget;

namespace windows {

class CareNoteCaption {
 public:
  CareNoteCaption(QWidget* window, records::TVisitKind kind);

  // Shows the note of the child of the roster line (the student box's text)
  // in the class, read afresh from the working folder's 要配慮.CSV.
  void StudentChosen(std::string_view studentClass, std::string_view rosterLine);
  void Clear();

  QLabel* Caption() const { return caption_; }

 private:
  void Show();

  QLabel* caption_;
  QString note_;  // of the child chosen, shown unless names are hidden
};

}  // namespace windows
