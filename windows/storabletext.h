#pragma once
// Typing and pasting are limited to text that code page 932 can hold: a
// character the day logs cannot store (an emoji, a character outside JIS) is
// refused where it is entered, and the user is told why at that box. So is a
// control character: a line break or a tab inside a value would break the
// day log's line into two.

#include <QValidator>

class QLineEdit;

namespace windows {

class StorableTextValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;

  // What the last refused text held that cannot be stored.
  QString RefusalMessage() const;

 private:
  mutable bool refusedControl_ = false;
};

// What the user is told when a character is refused: one that code page 932
// has not, or a control character (code below 0x20).
QString RefusedTextMessage();
QString RefusedControlMessage();

// Gives the line edit the validator and shows its refusal message at it
// whenever it refuses an edit.
void AcceptOnlyStorableText(QLineEdit* edit);

}  // namespace windows
