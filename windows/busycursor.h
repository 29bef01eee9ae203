#pragma once
// What shows that the program is working: the busy cursor over every window
// for as long as this object lives, around work that can take more than a
// second (reading or saving a large log, reading many days).

#include <QCursor>
#include <QGuiApplication>

namespace windows {

// Without a GUI application (a model used on its own, a command) there is no
// cursor to change, and nothing is done.
class BusyCursor {
 public:
  BusyCursor() : shown_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (shown_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~BusyCursor() {
    if (shown_) QGuiApplication::restoreOverrideCursor();
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  bool shown_;
};

}  // namespace windows
