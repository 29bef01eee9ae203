#pragma once
// Typing and pasting are limited to text that code page 932 can hold: a
// character the day logs cannot store (an emoji, a character outside JIS) is
// refused where it is entered, and the user is told why at that box.

#include <QValidator>

class QLineEdit;

namespace windows {

class StorableTextValidator : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
};

// What the user is told when a character is refused.
QString RefusedTextMessage();

// Gives the line edit the validator and shows RefusedTextMessage() at it
// whenever it refuses an edit.
void AcceptOnlyStorableText(QLineEdit* edit);

}  // namespace windows
