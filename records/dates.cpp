#include "records/dates.h"

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"

namespace records {
namespace {

// A letter of the short date form, in either case.
char FormLetter(char byte) {
  switch (byte) {
    case 'd':
    case 'D':
      return 'd';
    case 'm':
    case 'M':
      return 'm';
    case 'y':
    case 'Y':
      return 'y';
    default:
      return 0;
  }
}

void AppendNumber(Bytes& out, int value, int width) {
  const Bytes digits = std::to_string(value);
  if (digits.size() < static_cast<std::size_t>(width)) out.append(width - digits.size(), '0');
  out += digits;
}

void AppendTwoDigits(Bytes& out, int value) { AppendNumber(out, value, 2); }

enum class DateOrder { kMonthDayYear, kDayMonthYear, kYearMonthDay };

// The order in which the form writes day, month and year, decided by the
// first of its letters d, m and y.
DateOrder OrderOf(std::string_view form) {
  for (std::size_t at = 0; at < form.size(); at += CharacterLength(form, at)) {
    switch (FormLetter(form[at])) {
      case 'd':
        return DateOrder::kDayMonthYear;
      case 'm':
        return DateOrder::kMonthDayYear;
      case 'y':
        return DateOrder::kYearMonthDay;
    }
  }
  return DateOrder::kMonthDayYear;
}

// Reads a date written as numbers and separators, left to right. Every step
// first passes over blanks, so blanks may stand around any number or
// separator.
class DateScanner {
 public:
  DateScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

  struct Number {
    int value = 0;
    std::size_t digits = 0;
  };

  // A run of digits, of any length. Its value stops growing past every valid
  // year, so a very long run cannot overflow and still fails as out of range.
  std::optional<Number> ReadNumber() {
    SkipBlanks();
    Number number;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
      if (number.value < kBeyondAnyYear) number.value = number.value * 10 + (text_[at_] - '0');
      ++number.digits;
      ++at_;
    }
    if (number.digits == 0) return std::nullopt;
    return number;
  }

  bool ReadSeparator() {
    SkipBlanks();
    if (at_ < text_.size() && text_[at_] == separator_) {
      ++at_;
      return true;
    }
    return false;
  }

  bool AtEnd() {
    SkipBlanks();
    return at_ == text_.size();
  }

 private:
  static constexpr int kBeyondAnyYear = 100000;

  void SkipBlanks() {
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
  }

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
};

std::optional<Date> ScanShortDate(std::string_view text, const RegionalSettings& settings,
                                  const Moment& now) {
  DateScanner scanner(text, settings.dateSeparator);
  const auto first = scanner.ReadNumber();
  if (!first || !scanner.ReadSeparator()) return std::nullopt;
  const auto second = scanner.ReadNumber();
  if (!second) return std::nullopt;

  std::optional<DateScanner::Number> third;
  if (scanner.ReadSeparator()) {
    third = scanner.ReadNumber();
    // With no third number the separator just read was the one allowed
    // after the last number; otherwise one more may follow.
    if (third) scanner.ReadSeparator();
  }
  if (!scanner.AtEnd()) return std::nullopt;

  const DateOrder order = OrderOf(settings.shortDateForm);
  Date date;
  if (third) {
    DateScanner::Number year;
    switch (order) {
      case DateOrder::kMonthDayYear:
        date = {0, first->value, second->value};
        year = *third;
        break;
      case DateOrder::kDayMonthYear:
        date = {0, second->value, first->value};
        year = *third;
        break;
      case DateOrder::kYearMonthDay:
        date = {0, second->value, third->value};
        year = *first;
        break;
    }
    date.year = year.value;
    // Only a year written with one or two digits is short: 0099 written in
    // full stays the year 99, so a four-digit form reads back every date.
    if (year.digits <= 2) date.year += now.date.year / 100 * 100;
  } else if (order == DateOrder::kDayMonthYear) {
    date = {now.date.year, second->value, first->value};
  } else {
    date = {now.date.year, first->value, second->value};
  }

  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool IsValidDate(const Date& date) {
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= DaysInMonth(date.year, date.month);
}

Bytes ShortDateText(const Date& date, const RegionalSettings& settings) {
  const std::string_view form = settings.shortDateForm;
  Bytes text;
  for (std::size_t at = 0; at < form.size();) {
    const char letter = FormLetter(form[at]);
    if (letter == 0) {
      const std::size_t length = CharacterLength(form, at);
      if (length == 1 && form[at] == '/') {
        text += settings.dateSeparator;
      } else {
        text.append(form.substr(at, length));
      }
      at += length;
      continue;
    }
    std::size_t run = 0;
    while (at < form.size() && FormLetter(form[at]) == letter) {
      ++run;
      ++at;
    }
    // Three or more d or m are written as two digits: the program writes no
    // weekday or month names.
    switch (letter) {
      case 'd':
        AppendNumber(text, date.day, run == 1 ? 1 : 2);
        break;
      case 'm':
        AppendNumber(text, date.month, run == 1 ? 1 : 2);
        break;
      case 'y':
        if (run <= 2) {
          AppendTwoDigits(text, date.year % 100);
        } else {
          AppendNumber(text, date.year, 4);
        }
        break;
    }
  }
  return text;
}

Date ParseShortDate(std::string_view text, const RegionalSettings& settings, const Moment& now) {
  if (const auto date = ScanShortDate(text, settings, now)) return *date;
  throw NotADateError(text);
}

Bytes LongTimeText(const Moment& moment, const RegionalSettings& settings) {
  Bytes time;
  const int hour = settings.twentyFourHours ? moment.hour : (moment.hour % 12 == 0 ? 12 : moment.hour % 12);
  AppendNumber(time, hour, settings.leadingZeroHours ? 2 : 1);
  time += settings.timeSeparator;
  AppendTwoDigits(time, moment.minute);
  time += settings.timeSeparator;
  AppendTwoDigits(time, moment.second);
  if (settings.twentyFourHours) return time;

  const Bytes& period = moment.hour < 12 ? settings.morningText : settings.afternoonText;
  return settings.dayPeriodBeforeTime ? period + ' ' + time : time + ' ' + period;
}

Bytes ClockText(const Moment& moment, const RegionalSettings& settings) {
  Bytes text = ShortDateText(moment.date, settings);
  if (moment.hour == 0 && moment.minute == 0 && moment.second == 0) return text;
  return text + ' ' + LongTimeText(moment, settings);
}

Bytes DateStem(const Date& date, const RegionalSettings& settings) {
  Bytes stem = ShortDateText(date, settings);
  std::size_t at = 0;
  for (int replaced = 0; replaced < 2; ++replaced) {
    at = stem.find('/', at);
    if (at == Bytes::npos) break;
    stem[at] = '-';
  }
  return stem;
}

Bytes DayLogEnding(TVisitKind kind) { return Bytes(DayLogEndingOf(kind)); }

Bytes DayLogPath(std::string_view folder, const Date& date, TVisitKind kind,
                 const RegionalSettings& settings) {
  return JoinPath(folder, DateStem(date, settings) + DayLogEnding(kind));
}

DayLogProbe DayLogExists(TVisitKind kind, const Date& pickerDate, const RegionalSettings& settings) {
  const Bytes folder = WorkingFolder();
  if (!FolderExists(folder)) return {};
  const Bytes name = DateStem(pickerDate, settings) + DayLogEnding(kind);
  return {EntryExists(folder, name), JoinPath(folder, name)};
}

Bytes DateBoxText(const Date& date, const RegionalSettings& settings) {
  return Sjis("設定日:") + ShortDateText(date, settings);
}

Date ReadDateBox(std::string_view text, const RegionalSettings& settings, const Moment& now) {
  const std::size_t colon = text.find(':');
  return ParseShortDate(colon == std::string_view::npos ? text : text.substr(colon + 1), settings, now);
}

}  // namespace records
