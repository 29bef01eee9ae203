#include "windows/Vozid_Uzaz.h"

namespace windows {

TForm_top::TForm_top(Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setWindowTitle(QStringLiteral("保健室利用者メイン"));
  resize(712, 697);
}

}  // namespace windows
