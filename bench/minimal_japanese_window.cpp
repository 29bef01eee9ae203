// The yardstick of start-up with Japanese text: the least a Qt Widgets
// program does to show a window of the main window's size with captions in
// the Japanese faces the program shows where the Windows faces are missing,
// asked for by their own names.
#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

void Caption(QWidget* window, const char* family, int pixelSize, bool bold, const char* text, int top) {
  auto* label = new QLabel(QString::fromUtf8(text), window);
  QFont font(QString::fromUtf8(family));
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  label->setFont(font);
  label->move(40, top);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(712, 697);
  Caption(&window, "MotoyaLMaru", 48, true, "今日の来室者", 32);
  Caption(&window, "Klee One", 32, true, "　終　了　", 120);
  Caption(&window, "IPAPGothic", 12, false, "保健室利用者メイン", 200);
  window.show();
  return application.exec();
}
