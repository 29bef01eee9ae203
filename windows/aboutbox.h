#pragma once
// The box バージョン情報: the program's version and licence, and the
// libraries this build carries, each with its version and licence.

#include <QDialog>
#include <QString>
#include <vector>

namespace windows {

struct Component {
  QString name;
  QString version;
  QString licence;  // as an SPDX expression
};

// The libraries the program runs with, in the order the box lists them.
std::vector<Component> BuiltWith();

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace windows
