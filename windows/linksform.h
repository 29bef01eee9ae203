#pragma once
// The offer of a new school year without IDs in its rosters: the children of
// the ending year that the new year's rosters hold under another class or
// number (same name, sex and ふりがな), each with a check box, for the teacher
// to confirm which are the same child.

#include <QDialog>
#include <vector>

#include "records/bytes.h"

class QListWidget;
class QPushButton;

namespace windows {

class TLinksForm : public QDialog {
  Q_OBJECT

 public:
  // The offers as lines of text (CP932), every box checked.
  TLinksForm(int newYear, const records::Lines& offers, QWidget* parent = nullptr);

  // Whether each offer's box is checked, in the offers' order.
  std::vector<bool> Checked() const;

  QListWidget* List() const { return list_; }
  QPushButton* KeepButton() const { return keep_; }

 private:
  QListWidget* list_;
  QPushButton* keep_;
};

}  // namespace windows
