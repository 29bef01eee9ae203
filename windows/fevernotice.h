#pragma once
// The caption beside the class box of the internal-medicine window that
// tells how many students of the chosen class came with a fever in the last
// school days (発熱2人), in the warning colour from the school settings'
// number of students on (three by default); its tooltip lists the days and
// the students' numbers, never their names. It takes no focus and changes
// no field.

#include <string_view>

#include "records/bytes.h"
#include "windows/services.h"

class QLabel;
class QWidget;

namespace windows {

class FeverNotice {
 public:
  // The caption, empty, in the free space right of the class box; the
  // threshold of the warning is that of the working folder's settings.
  explicit FeverNotice(QWidget* window);

  // Shows the count for the class on the date of the date box, the window's
  // list standing in for that date's internal-medicine log. Counts with the
  // index of the visit notice as it stands; only the first count of the run
  // reads the folder. A date box that holds no date, or no class, shows
  // nothing.
  void ClassChosen(const Services& services, std::string_view studentClass, std::string_view dateBox,
                   const records::Lines& list);

  void Clear();

  QLabel* Caption() const { return caption_; }

 private:
  QLabel* caption_;
  int threshold_;
};

}  // namespace windows
