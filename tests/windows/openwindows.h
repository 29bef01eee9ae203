#pragma once
// The program's windows of one class that are open on their own, as the
// statistics and the history are beside the main window.

#include <QApplication>
#include <QList>
#include <QWidget>

namespace testsupport {

template <typename Window>
QList<Window*> OpenWindowsOf() {
  QList<Window*> found;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<Window*>(widget)) found << window;
  }
  return found;
}

}  // namespace testsupport
