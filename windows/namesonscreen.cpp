#include "windows/namesonscreen.h"

#include <QCheckBox>
#include <algorithm>

namespace windows {

NamesOnScreen& NamesOnScreen::Instance() {
  static NamesOnScreen instance;
  return instance;
}

void NamesOnScreen::Watch(QCheckBox* hideNames) {
  boxes_.emplace_back(hideNames);
  connect(hideNames, &QCheckBox::toggled, this, &NamesOnScreen::changed);
  // A box being destroyed may not yet read as gone to its QPointer.
  connect(hideNames, &QObject::destroyed, this, [this](QObject* gone) {
    std::erase_if(boxes_, [gone](const QPointer<QCheckBox>& box) {
      return box.isNull() || static_cast<QObject*>(box.data()) == gone;
    });
    emit changed();
  });
}

bool NamesOnScreen::Hidden() const {
  return std::any_of(boxes_.begin(), boxes_.end(),
                     [](const QPointer<QCheckBox>& box) { return !box.isNull() && box->isChecked(); });
}

}  // namespace windows
