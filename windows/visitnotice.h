#pragma once
// The caption beside the student box of an entry window that tells how often
// the chosen student has come: 今月 3回目・今年度 11回目, or 初めての来室,
// in a warning colour from the third visit within seven days. It takes no
// focus and changes no field; a click on it, or its key, opens the
// student's history.

#include <QKeySequence>
#include <optional>
#include <string_view>

#include "records/bytes.h"
#include "records/kind.h"
#include "reports/entry/visitindex.h"
#include "reports/stats/children.h"
#include "reports/stats/students.h"
#include "windows/services.h"

class QLabel;
class QString;
class QWidget;

namespace windows {

// The index of every student's saved visits, kept for the whole run and
// brought up to date whenever a notice is asked for.
reports::VisitIndex& SharedVisitIndex();

// The children followed across the school years, kept for the whole run and
// read again when the lists change.
reports::ChildrenCache& SharedChildren();

class VisitNotice {
 public:
  // The caption, empty, in the free space below the student box of a window
  // of the kind.
  VisitNotice(QWidget* window, records::TVisitKind kind);

  // The key that opens the history of the student shown, as a click does.
  static inline const QKeySequence kHistoryKey{Qt::Key_F3};

  // Shows the notice for a student value of the class, on the date of the
  // date box, counting the window's list as that date's log of the kind. A
  // date box that holds no date, or a student value without number and
  // name, shows nothing.
  void StudentChosen(const Services& services, std::string_view studentClass, std::string_view student,
                     std::string_view dateBox, const records::Lines& list);

  // Shows nothing, for no student.
  void Clear();
  // Tells the teacher what is missing, in the warning colour, until the
  // next change.
  void Say(const QString& text);

  // The student of the notice: the last one chosen, until Clear.
  const std::optional<reports::StudentKey>& Student() const { return student_; }

  QLabel* Caption() const { return caption_; }

 private:
  records::TVisitKind kind_;
  QLabel* caption_;
  std::optional<reports::StudentKey> student_;
};

}  // namespace windows
