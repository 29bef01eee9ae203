#pragma once
// The surgical entry window (外科): injuries.

#include "windows/EntryForm.h"

namespace windows {

class TForm2 : public EntryForm {
  Q_OBJECT

 public:
  explicit TForm2(Services& services, QWidget* parent = nullptr);

  static const EntryLayout& Layout();
};

}  // namespace windows
