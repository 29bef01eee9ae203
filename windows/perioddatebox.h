#pragma once
// A date box of a period: the whole date is selected as the box takes the
// focus, so that a date is typed straight over it (2026/4/1, ２０２６／４／１,
// 2026-04-01 or 4/1 of the shown year), and a month calendar drops down from
// its button, from F4 or from Alt+Down.

#include <QLineEdit>

#include "records/regional.h"

class QCalendarWidget;
class QToolButton;

namespace windows {

class TPeriodDateBox : public QLineEdit {
  Q_OBJECT

 public:
  TPeriodDateBox(const records::RegionalSettings& settings, QWidget* parent = nullptr);

  records::Date Value() const { return value_; }
  // Shows the date; dateChanged when it differs from the one shown.
  void SetValue(const records::Date& date);

  // Drops the month calendar down under the box, on the box's date.
  void ShowCalendar();
  QCalendarWidget* Calendar() const { return calendar_; }

  // The date that a typed text names, or nothing. Blanks and full-width
  // characters are read as their half-width forms; "-" and "." stand for the
  // date separator; a text of month and day takes the year of `shown`.
  static std::optional<records::Date> ReadTyped(const QString& text,
                                                const records::RegionalSettings& settings,
                                                const records::Date& shown);

 signals:
  void dateChanged(const records::Date& date);

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  QSize sizeHint() const override;

 private:
  // The focus came by the keyboard or with the window: the first click
  // selects the date, as a click that brings the focus does.
  bool selectOnClick_ = false;
  // Reads what was typed: a date becomes the value, anything else marks the
  // box until it is typed again.
  void TakeTyped();
  void ShowValue();
  void MarkUnreadable(bool unreadable);

  records::RegionalSettings settings_;
  records::Date value_;
  QToolButton* dropDown_;
  QCalendarWidget* calendar_;
};

}  // namespace windows
