#pragma once
// The internal-medicine entry window (内科): illness visits.

#include "windows/EntryForm.h"

namespace windows {

class TForm1 : public EntryForm {
  Q_OBJECT

 public:
  explicit TForm1(Services& services, QWidget* parent = nullptr);

  static const EntryLayout& Layout();
};

}  // namespace windows
