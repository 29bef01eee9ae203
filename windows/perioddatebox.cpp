/*
 * A line edit that holds a date in value_ beside the text being typed. Typed text becomes the
 * value on Enter or when the focus leaves, and a day picked in the drop-down calendar does so at
 * once; each way ends in SetValue, which rewrites the text and reports a change. Until then text
 * and value may differ, and Value() still gives the last accepted date. The focus and mouse
 * handlers together see to it that the whole date is selected on entry.
 */
#include "windows/perioddatebox.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "records/dates.h"
#include "records/errors.h"
#include "windows/displaytext.h"
#include "windows/theme.h"

namespace windows {
namespace {

QDate AsQDate(const records::Date& date) { return QDate(date.year, date.month, date.day); }

records::Date FromQDate(const QDate& date) { return {date.year(), date.month(), date.day()}; }

}  // namespace

// The box starts on 2000/1/1 without a signal. A first SetValue with that same date therefore
// emits no dateChanged.
TPeriodDateBox::TPeriodDateBox(const records::RegionalSettings& settings, QWidget* parent)
    : QLineEdit(parent), settings_(settings), value_{2000, 1, 1} {
  setToolTip(QStringLiteral("日付を入力するか（例 2026/4/1）、▼ または F4 で暦から選びます"));

  dropDown_ = new QToolButton(this);
  dropDown_->setObjectName(QStringLiteral("DropDown"));
  dropDown_->setArrowType(Qt::DownArrow);
  // Without a focus policy the button leaves the focus in the box when clicked, so focusOutEvent
  // does not take the half-typed text at that moment.
  dropDown_->setFocusPolicy(Qt::NoFocus);
  dropDown_->setCursor(Qt::ArrowCursor);
  dropDown_->setToolTip(QStringLiteral("暦から選びます（F4）"));
  connect(dropDown_, &QToolButton::clicked, this, &TPeriodDateBox::ShowCalendar);

  // The month calendar of a Japanese desktop: its weeks start on Sunday.
  calendar_ = new QCalendarWidget(this);
  // As a popup the calendar is a window of its own, which is why ShowCalendar places it in global
  // coordinates, and a click outside closes it.
  calendar_->setWindowFlags(Qt::Popup);
  calendar_->setObjectName(QStringLiteral("Calendar"));
  calendar_->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  calendar_->setFirstDayOfWeek(Qt::Sunday);
  calendar_->setFont(LayoutFont({Face::PGothic, 12, false, {}}));
  calendar_->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
  const auto chosen = [this](QDate date) {
    calendar_->hide();
    SetValue(FromQDate(date));
    setFocus(Qt::PopupFocusReason);
    selectAll();
  };
  connect(calendar_, &QCalendarWidget::clicked, this, chosen);
  // One choice may raise both signals; the second call finds the same date, so dateChanged is not
  // emitted twice.
  connect(calendar_, &QCalendarWidget::activated, this, chosen);

  connect(this, &QLineEdit::returnPressed, this, &TPeriodDateBox::TakeTyped);
  // textEdited comes from the user's typing only, not from setText, so the mark goes at the first
  // keystroke after a failed reading.
  connect(this, &QLineEdit::textEdited, this, [this] { MarkUnreadable(false); });
  ShowValue();
}

void TPeriodDateBox::SetValue(const records::Date& date) {
  const bool changed = date != value_;
  // The value and the text are in place before the signal, so a slot that asks for Value() gets
  // the new date. The text is rewritten even for an equal date, which turns 2026-4-1 back into the
  // regional form.
  value_ = date;
  ShowValue();
  if (changed) emit dateChanged(value_);
}

void TPeriodDateBox::ShowValue() {
  setText(ToDisplay(records::ShortDateText(value_, settings_)));
  MarkUnreadable(false);
  if (hasFocus()) selectAll();
}

void TPeriodDateBox::MarkUnreadable(bool unreadable) {
  QPalette colours = palette();
  colours.setColor(QPalette::Text,
                   unreadable ? colour::clRed : QGuiApplication::palette().color(QPalette::Text));
  setPalette(colours);
}

std::optional<records::Date> TPeriodDateBox::ReadTyped(const QString& text,
                                                       const records::RegionalSettings& settings,
                                                       const records::Date& shown) {
  // With "/" as separator, ２０２６．４．１ becomes 2026.4.1 by the normalization and 2026/4/1 by the
  // replacements. A full-width blank becomes a plain one first, so the removal below catches it
  // too.
  QString plain = text.normalized(QString::NormalizationForm_KC);
  plain.remove(QLatin1Char(' '));
  const QChar separator = QLatin1Char(settings.dateSeparator);
  plain.replace(QLatin1Char('-'), separator).replace(QLatin1Char('.'), separator);
  const std::optional<records::Bytes> bytes = FromDisplay(plain);
  if (!bytes || bytes->empty()) return std::nullopt;
  try {
    return records::ParseShortDate(*bytes, settings, records::Moment{shown, 0, 0, 0});
  } catch (const records::PlatformError&) {
    // A text that cannot be parsed is an ordinary answer here; the callers decide whether to mark
    // it or to drop it.
    return std::nullopt;
  }
}

void TPeriodDateBox::TakeTyped() {
  const std::optional<records::Date> typed = ReadTyped(text(), settings_, value_);
  if (!typed) {
    // After Enter the wrong text stays, red and selected, to be corrected, and value_ is
    // untouched; leaving the box would put the old date back instead.
    MarkUnreadable(true);
    selectAll();
    return;
  }
  SetValue(*typed);
}

void TPeriodDateBox::ShowCalendar() {
  calendar_->setSelectedDate(AsQDate(value_));
  calendar_->adjustSize();
  QPoint place = mapToGlobal(rect().bottomLeft());
  // Above the box when there is no room below it.
  if (const QScreen* shownOn = screen()) {
    const QRect area = shownOn->availableGeometry();
    if (place.y() + calendar_->height() > area.bottom())
      place.setY(mapToGlobal(QPoint()).y() - calendar_->height());
    // Kept within the screen's width: on an area from 0 to 1919 a calendar 250 wide starts at 1669
    // at most. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow, when the calendar is wider than the area.
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - calendar_->width())));
  }
  calendar_->move(place);
  calendar_->show();
  calendar_->setFocus(Qt::PopupFocusReason);
}

void TPeriodDateBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Armed when the focus came by keyboard or window, since a later click would then undo the
  // selection. A click that brings the focus is served by the timer below, and a return from a
  // popup needs neither.
  selectOnClick_ = event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason;
  // A click places the cursor after the focus has come: the whole date is
  // selected once the click is done, so that typing replaces it.
  QTimer::singleShot(0, this, [this] {
    if (hasFocus()) selectAll();
  });
}

void TPeriodDateBox::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  // Only the first click selects everything; the next ones place the cursor as usual, so that a
  // single digit can be changed.
  if (!selectOnClick_) return;
  selectOnClick_ = false;
  selectAll();
}

void TPeriodDateBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The calendar or the context menu has taken the focus for a while: the text stays as typed
  // until the focus really leaves.
  if (event->reason() == Qt::PopupFocusReason) return;
  // Leaving the box takes a typed date; a text that names none gives way to
  // the date in use, which the tables show.
  if (const std::optional<records::Date> typed = ReadTyped(text(), settings_, value_)) {
    SetValue(*typed);
  } else {
    ShowValue();
  }
}

void TPeriodDateBox::keyPressEvent(QKeyEvent* event) {
  const bool altDown = event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
  if (event->key() == Qt::Key_F4 || altDown) {
    ShowCalendar();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TPeriodDateBox::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  // A square button inside the frame: at a height of 24 and a frame of 1 it is 22 wide, and in a
  // box 120 wide it starts at 97. The right text margin below keeps the date from running under
  // it.
  const int side = height() - 2 * frame;
  dropDown_->setGeometry(width() - frame - side, frame, side, side);
  setTextMargins(0, 0, side, 0);
}

QSize TPeriodDateBox::sizeHint() const {
  const QSize base = QLineEdit::sizeHint();
  // Room for the longest usual date, 16 pixels of air and, by the added height, the square button.
  const int text = fontMetrics().horizontalAdvance(QStringLiteral("0000/00/00")) + 16;
  return QSize(text + base.height(), base.height());
}

}  // namespace windows
