#pragma once
// The main window: clock, input date, and the buttons that open the entry
// windows and end the program.

#include <QWidget>

#include "windows/services.h"

namespace windows {

class TForm_top : public QWidget {
  Q_OBJECT

 public:
  explicit TForm_top(Services& services, QWidget* parent = nullptr);

 private:
  Services& services_;
};

}  // namespace windows
