#pragma once
// Typing and pasting are limited to text that code page 932 can hold: a
// character the day logs cannot store (an emoji, a character outside JIS) is
// refused where it is entered, and the user is told why at that box. So is a
// control character: a line break or a tab inside a value would break the
// day log's line into two. A comma or a double quote in a value would split
// it or end it in the day log: each is taken as its full-width form ，or ＂,
// and the box says so (in the student box, whose text is a roster line, the
// commas stay: they part its number, name and sex).

#include <QValidator>

class QLineEdit;

namespace windows {

// What a box's text becomes in the day log.
enum class StoredAs {
  Value,       // one column: commas and double quotes become full-width
  RosterLine,  // number, name and sex parted by commas: double quotes become full-width
  NotStored,   // the date box: read as a date, never written
};

class StorableTextValidator : public QValidator {
  Q_OBJECT

 public:
  explicit StorableTextValidator(StoredAs storedAs, QObject* parent = nullptr)
      : QValidator(parent), storedAs_(storedAs) {}
  State validate(QString& input, int& pos) const override;

  // What the last refused text held that cannot be stored.
  QString RefusalMessage() const;

  // Whether the last text taken had a character replaced by its full-width
  // form; asking clears it.
  bool TakeReplaced() const;

 private:
  StoredAs storedAs_;
  mutable bool refusedControl_ = false;
  mutable bool replaced_ = false;
};

// What the user is told when a character is refused: one that code page 932
// has not, or a control character (code below 0x20).
QString RefusedTextMessage();
QString RefusedControlMessage();
// What the user is told when a comma or a double quote was replaced.
QString ReplacedSeparatorMessage();

// Gives the line edit the validator and shows its refusal message at it
// whenever it refuses an edit, and the replacement message whenever it
// replaced a character.
void AcceptOnlyStorableText(QLineEdit* edit, StoredAs storedAs = StoredAs::Value);

}  // namespace windows
