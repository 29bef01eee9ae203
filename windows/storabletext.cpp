#include "windows/storabletext.h"

#include <QLineEdit>
#include <QToolTip>
#include <utility>

#include "records/storable.h"
#include "windows/displaytext.h"

namespace windows {

QValidator::State StorableTextValidator::validate(QString& input, int&) const {
  // Code page 932 holds nothing beyond the basic plane; and half of a pair,
  // as a key event may bring it, would be converted to "?".
  refusedControl_ = false;
  // The day log parts a visit's columns with commas and quotes none of
  // them: a value takes their full-width forms, which read the same.
  if (storedAs_ != StoredAs::NotStored) {
    const qsizetype before = input.size();
    QString replaced = input;
    replaced.replace(QLatin1Char('"'), QChar(records::kFullWidthQuote));
    if (storedAs_ == StoredAs::Value) replaced.replace(QLatin1Char(','), QChar(records::kFullWidthComma));
    if (replaced != input) {
      input = replaced;
      replaced_ = true;
    }
    Q_ASSERT(input.size() == before);
  }
  for (const QChar c : input) {
    if (records::IsControlCharacter(c.unicode())) {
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

bool StorableTextValidator::TakeReplaced() const { return std::exchange(replaced_, false); }

QString ReplacedSeparatorMessage() {
  return QStringLiteral("「,」と「\"」は記録の区切りに使うため、全角の「，」「＂」にしました");
}

QString RefusedTextMessage() { return QStringLiteral("この文字は記録できません（シフトJISにない文字です）"); }

QString RefusedControlMessage() { return QStringLiteral("改行やタブは記録できません（制御文字です）"); }

void AcceptOnlyStorableText(QLineEdit* edit, StoredAs storedAs) {
  auto* validator = new StorableTextValidator(storedAs, edit);
  edit->setValidator(validator);
  const auto tell = [edit](const QString& message) {
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), message, edit);
  };
  QObject::connect(edit, &QLineEdit::inputRejected, edit,
                   [tell, validator] { tell(validator->RefusalMessage()); });
  QObject::connect(edit, &QLineEdit::textEdited, edit, [tell, validator] {
    if (validator->TakeReplaced()) tell(ReplacedSeparatorMessage());
  });
}

}  // namespace windows
