#pragma once
// Whether the teacher has asked, in an open window, for the children's names
// not to be shown (its box 氏名を出さない is ticked): what only she should see,
// the care notes of the entry windows, is then shown nowhere. Each window
// with such a box hands it here for its life; the answer is true while one of
// those boxes is ticked.

#include <QObject>
#include <QPointer>
#include <vector>

class QCheckBox;

namespace windows {

class NamesOnScreen : public QObject {
  Q_OBJECT

 public:
  static NamesOnScreen& Instance();

  // Takes the box into account until it is destroyed.
  void Watch(QCheckBox* hideNames);
  bool Hidden() const;

 signals:
  void changed();

 private:
  struct Watched {
    const QObject* object;  // told apart by address while it is being destroyed
    QPointer<QCheckBox> box;
  };
  std::vector<Watched> boxes_;
};

}  // namespace windows
