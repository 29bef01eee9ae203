#pragma once
// A date picker: a date only, shown in the system's short date form, with a
// month calendar that drops down under its left edge.

#include <QDateEdit>

#include "records/regional.h"

namespace windows {

class TDateTimePicker : public QDateEdit {
  Q_OBJECT

 public:
  explicit TDateTimePicker(QWidget* parent = nullptr);

  void ShowShortDateForm(const records::RegionalSettings& settings);

  records::Date Value() const;
  void SetValue(const records::Date& date);

 protected:
  // Tab leaves the picker; the arrow keys move between its fields.
  bool focusNextPrevChild(bool next) override;
};

}  // namespace windows
