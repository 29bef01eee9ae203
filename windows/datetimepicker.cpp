#include "windows/datetimepicker.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

#include "windows/displaytext.h"
#include "windows/perioddatebox.h"
#include "windows/theme.h"

namespace windows {
namespace {

// Quoted, so that no letter of the literal reads as a field.
QString Literal(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// The Qt field for a run of one letter of the short date form. Day and month
// runs mean the same in both (three and four letters name the weekday or the
// month); a year has two or four digits in Qt.
QString Field(QChar letter, qsizetype run) {
  switch (letter.toLower().unicode()) {
    case 'd':
      return QString(std::min<qsizetype>(run, 4), QLatin1Char('d'));
    case 'm':
      return QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
    default:
      return QLatin1String(run <= 2 ? "yy" : "yyyy");
  }
}

bool IsField(QChar c) {
  const char16_t lower = c.toLower().unicode();
  return lower == 'd' || lower == 'm' || lower == 'y';
}

// The picker's display format for the short date form of the settings.
QString PickerDisplayFormat(const records::RegionalSettings& settings) {
  const QString form = ToDisplay(settings.shortDateForm);
  const QString separator = ToDisplay(std::string_view(&settings.dateSeparator, 1));
  QString format;
  QString literal;
  const auto flushLiteral = [&] {
    if (!literal.isEmpty()) format += Literal(literal);
    literal.clear();
  };
  for (qsizetype i = 0; i < form.size();) {
    const QChar c = form[i];
    if (!IsField(c)) {
      literal += c == QLatin1Char('/') ? separator : QString(c);
      ++i;
      continue;
    }
    flushLiteral();
    qsizetype run = 1;
    while (i + run < form.size() && form[i + run].toLower() == c.toLower()) ++run;
    format += Field(c, run);
    i += run;
  }
  flushLiteral();
  return format;
}

}  // namespace

TDateTimePicker::TDateTimePicker(QWidget* parent) : QDateEdit(parent) {
  // The month calendar of a Japanese desktop (its weeks start on Sunday), in
  // the windows' default face rather than the picker's large one.
  setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  setCalendarPopup(true);
  calendarWidget()->setFont(LayoutFont({Face::PGothic, 12, false, {}}));
  calendarWidget()->setFirstDayOfWeek(locale().firstDayOfWeek());
  // No limits of its own: every date that the control can show.
  setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));

  typing_ = new QLineEdit(this);
  typing_->setObjectName(QStringLiteral("TypedDate"));
  typing_->hide();
  connect(typing_, &QLineEdit::returnPressed, this, [this] { TakeTyped(false); });
  connect(typing_, &QLineEdit::editingFinished, this, [this] {
    if (typing_->isVisible() && !typing_->hasFocus()) TakeTyped(true);
  });
}

void TDateTimePicker::keyPressEvent(QKeyEvent* event) {
  if (typing_->isVisible() && event->key() == Qt::Key_Escape) {
    typing_->hide();
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return;
  }
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.front().isPrint();
  if (!printable || lineEdit()->selectedText() != lineEdit()->text() || lineEdit()->text().isEmpty()) {
    QDateEdit::keyPressEvent(event);
    return;
  }
  typing_->setFont(font());
  typing_->setGeometry(lineEdit()->geometry());
  typing_->setPalette(palette());
  typing_->setText(text);
  typing_->show();
  typing_->setFocus(Qt::OtherFocusReason);
}

void TDateTimePicker::TakeTyped(bool leaving) {
  const std::optional<records::Date> typed = TPeriodDateBox::ReadTyped(typing_->text(), settings_, Value());
  if (!typed && !leaving) {
    // A text that names no date turns red and stays, to be mended.
    QPalette colours = typing_->palette();
    colours.setColor(QPalette::Text, colour::clRed);
    typing_->setPalette(colours);
    typing_->selectAll();
    return;
  }
  typing_->hide();
  if (typed) SetValue(*typed);
  if (!leaving) {
    setFocus(Qt::OtherFocusReason);
    selectAll();
  }
}

void TDateTimePicker::ShowShortDateForm(const records::RegionalSettings& settings) {
  settings_ = settings;
  setDisplayFormat(PickerDisplayFormat(settings));
}

records::Date TDateTimePicker::Value() const {
  const QDate shown = date();
  return {shown.year(), shown.month(), shown.day()};
}

void TDateTimePicker::SetValue(const records::Date& value) {
  setDate(QDate(value.year, value.month, value.day));
}

bool TDateTimePicker::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

}  // namespace windows
