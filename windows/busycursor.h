#pragma once
// What shows that the program is working: the busy cursor over every window
// for as long as this object lives, around work that can take more than a
// second (reading or saving a large log, reading many days).

#include <QCursor>
#include <QGuiApplication>

namespace windows {

class BusyCursor {
 public:
  BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace windows
