// The yardstick of start-up: the least a Qt Widgets program does to show a
// window.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(712, 697);
  window.show();
  return application.exec();
}
