#include "windows/namesonscreen.h"

#include <QCheckBox>
#include <algorithm>

namespace windows {

NamesOnScreen& NamesOnScreen::Instance() {
  static NamesOnScreen instance;
  return instance;
}

void NamesOnScreen::Watch(QCheckBox* hideNames) {
  boxes_.push_back({hideNames, hideNames});
  connect(hideNames, &QCheckBox::toggled, this, &NamesOnScreen::changed);
  // A box being destroyed may not yet read as gone to its QPointer, and is
  // no longer a QCheckBox: it is found by its address alone.
  connect(hideNames, &QObject::destroyed, this, [this](QObject* gone) {
    std::erase_if(boxes_,
                  [gone](const Watched& watched) { return watched.object == gone || watched.box.isNull(); });
    emit changed();
  });
}

bool NamesOnScreen::Hidden() const {
  return std::any_of(boxes_.begin(), boxes_.end(), [](const Watched& watched) {
    return !watched.box.isNull() && watched.box->isChecked();
  });
}

}  // namespace windows
