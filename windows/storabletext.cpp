#include "windows/storabletext.h"

#include <QLineEdit>
#include <QToolTip>

#include "windows/display.h"

namespace windows {

QValidator::State StorableTextValidator::validate(QString& input, int&) const {
  // Code page 932 holds nothing beyond the basic plane; and half of a pair,
  // as a key event may bring it, would be converted to "?".
  refusedControl_ = false;
  for (const QChar c : input) {
    if (c.unicode() < 0x20) {
      refusedControl_ = true;
      return Invalid;
    }
    if (c.isSurrogate()) return Invalid;
  }
  // U+FFFD stands for bytes of a file that are not code page 932 text; the
  // box may already show it, and it is never typed.
  QString withoutReplacements = input;
  withoutReplacements.remove(QChar(0xFFFD));
  return FromDisplay(withoutReplacements) ? Acceptable : Invalid;
}

QString StorableTextValidator::RefusalMessage() const {
  return refusedControl_ ? RefusedControlMessage() : RefusedTextMessage();
}

QString RefusedTextMessage() { return QStringLiteral("この文字は記録できません（シフトJISにない文字です）"); }

QString RefusedControlMessage() { return QStringLiteral("改行やタブは記録できません（制御文字です）"); }

void AcceptOnlyStorableText(QLineEdit* edit) {
  auto* validator = new StorableTextValidator(edit);
  edit->setValidator(validator);
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, validator] {
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), validator->RefusalMessage(), edit);
  });
}

}  // namespace windows
