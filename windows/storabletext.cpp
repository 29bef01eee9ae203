#include "windows/storabletext.h"

#include <QLineEdit>
#include <QToolTip>

#include "windows/display.h"

namespace windows {

QValidator::State StorableTextValidator::validate(QString& input, int&) const {
  // Code page 932 holds nothing beyond the basic plane; and half of a pair,
  // as a key event may bring it, would be converted to "?".
  for (const QChar c : input) {
    if (c.isSurrogate()) return Invalid;
  }
  // U+FFFD stands for bytes of a file that are not code page 932 text; the
  // box may already show it, and it is never typed.
  QString withoutReplacements = input;
  withoutReplacements.remove(QChar(0xFFFD));
  return FromDisplay(withoutReplacements) ? Acceptable : Invalid;
}

QString RefusedTextMessage() { return QStringLiteral("この文字は記録できません（シフトJISにない文字です）"); }

void AcceptOnlyStorableText(QLineEdit* edit) {
  edit->setValidator(new StorableTextValidator(edit));
  QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit] {
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), RefusedTextMessage(), edit);
  });
}

}  // namespace windows
