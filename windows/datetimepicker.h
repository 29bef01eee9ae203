#pragma once
// A date picker: a date only, shown in the system's short date form, with a
// month calendar that drops down under its left edge.

#include <QDateEdit>

#include "records/regional.h"

class QLineEdit;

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
  // A date typed over the whole text selected: the picker's fields take one
  // digit of a field at a time and refuse the rest, so the text is typed in
  // a box laid over them, and read as the statistics window reads its dates
  // when Enter is pressed or the box is left. Esc leaves the date as it was.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void TakeTyped(bool leaving);
  records::RegionalSettings settings_;
  QLineEdit* typing_ = nullptr;
};

}  // namespace windows
