#pragma once
// The caption beside the student box of an entry window that tells how often
// the chosen student has come: 今月 3回目・今年度 11回目, or 初めての来室,
// in a warning colour from the third visit within seven days. It takes no
// focus and changes no field.

#include <string_view>

#include "records/bytes.h"
#include "records/kind.h"
#include "windows/services.h"

class QLabel;
class QWidget;

namespace reports {
class VisitIndex;
}

namespace windows {

// The index of every student's saved visits, kept for the whole run and
// brought up to date whenever a notice is asked for.
reports::VisitIndex& SharedVisitIndex();

class VisitNotice {
 public:
  // The caption, empty, in the free space below the student box of a window
  // of the kind.
  VisitNotice(QWidget* window, records::TVisitKind kind);

  // Shows the notice for a student value of the class, on the date of the
  // date box, counting the window's list as that date's log of the kind. A
  // date box that holds no date, or a student value without number and
  // name, shows nothing.
  void StudentChosen(const Services& services, std::string_view studentClass, std::string_view student,
                     std::string_view dateBox, const records::Lines& list);

  QLabel* Caption() const { return caption_; }

 private:
  void Clear();

  records::TVisitKind kind_;
  QLabel* caption_;
};

}  // namespace windows
