#pragma once
// Date and time texts, and the naming of day logs.

#include <optional>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"

namespace records {

// The date as the short date form writes it, e.g. 2010/04/09.
// The days of a month (1-12) of the Gregorian calendar, leap years included.
int DaysInMonth(int year, int month);

// Whether a date is a day of the calendar, in the years 1 to 9999 that every
// date text of the program can write.
bool IsValidDate(const Date& date);

Bytes ShortDateText(const Date& date, const RegionalSettings& settings);

// The date that text writes in the short date form. `now` gives the current
// year for two-number dates and two-digit years. Throws NotADateError(text).
Date ParseShortDate(std::string_view text, const RegionalSettings& settings, const Moment& now);

// The time of day, e.g. 9:05:07, shaped by the settings.
Bytes LongTimeText(const Moment& moment, const RegionalSettings& settings);

// The clocks' text: the short date, then a blank and the long time unless the
// moment is the first second of its day.
Bytes ClockText(const Moment& moment, const RegionalSettings& settings);

// The short-date text with its first two "/" replaced by "-": 2010-04-09.
Bytes DateStem(const Date& date, const RegionalSettings& settings);

// "H.CSV" or "G.CSV".
Bytes DayLogEnding(TVisitKind kind);

// folder + separator + stem + ending.
Bytes DayLogPath(std::string_view folder, const Date& date, TVisitKind kind,
                 const RegionalSettings& settings);

struct DayLogProbe {
  bool present = false;
  std::optional<Bytes> path;  // none when the working folder does not exist
  friend bool operator==(const DayLogProbe&, const DayLogProbe&) = default;
};

// Whether the day log of the date is in the working folder; any directory
// entry of that name counts, folders included.
DayLogProbe DayLogExists(TVisitKind kind, const Date& pickerDate, const RegionalSettings& settings);

// 設定日: followed by the short-date text.
Bytes DateBoxText(const Date& date, const RegionalSettings& settings);

// The date after the first ":" of a date-box text (the whole text without
// one). Throws NotADateError with the bytes it read.
Date ReadDateBox(std::string_view text, const RegionalSettings& settings, const Moment& now);

}  // namespace records
