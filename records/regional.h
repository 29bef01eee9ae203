#pragma once
// Regional settings and the clock: the system's date and time forms, passed
// to every operation that formats or reads a date or a time.

#include <compare>
#include <ctime>

#include "records/bytes.h"

namespace records {

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  friend auto operator<=>(const Date&, const Date&) = default;
};

struct Moment {
  Date date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  friend auto operator<=>(const Moment&, const Moment&) = default;
};

struct RegionalSettings {
  // The short date form: d, dd, M, MM, yy, yyyy (letters in either case), and
  // "/" standing for the date separator; any other byte stands for itself.
  Bytes shortDateForm = "yyyy/MM/dd";
  char dateSeparator = '/';
  char timeSeparator = ':';
  bool leadingZeroHours = false;
  bool twentyFourHours = true;
  Bytes morningText;    // CP932, e.g. 午前
  Bytes afternoonText;  // CP932, e.g. 午後
  bool dayPeriodBeforeTime = true;
  friend bool operator==(const RegionalSettings&, const RegionalSettings&) = default;
};

// The settings of a Japanese desktop: yyyy/MM/dd with "/", ":" for time, no
// leading zero, 24 hours, 午前 and 午後 before the time.
RegionalSettings JapaneseDesktopSettings();

// The settings of this system (on Windows the user's locale; elsewhere those
// of a Japanese desktop).
RegionalSettings SystemRegionalSettings();

// The local date and time of this moment, to the second.
Moment LocalNow();
// The local date and time of a moment in seconds since 1970.
Moment LocalMomentOf(std::time_t time);

}  // namespace records
