#pragma once
// The regional settings that the tests of dates and times run under, so that
// unit tests and fuzz targets cover the same forms.

#include <string_view>
#include <utility>
#include <vector>

#include "records/regional.h"

namespace testsupport {

inline records::RegionalSettings Japanese() { return records::JapaneseDesktopSettings(); }

inline records::RegionalSettings DayMonthYearDots() {
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
  settings.shortDateForm = "dd.MM.yyyy";
  settings.dateSeparator = '.';
  return settings;
}

// The form writes "/", which stands for the separator "-".
inline records::RegionalSettings MonthDayYearDashes() {
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
  settings.shortDateForm = "M/d/yyyy";
  settings.dateSeparator = '-';
  return settings;
}

inline records::RegionalSettings TwoDigitYears() {
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
  settings.shortDateForm = "yy/MM/dd";
  return settings;
}

// 午前 or 午後 before the hour.
inline records::RegionalSettings TwelveHoursBefore() {
  records::RegionalSettings settings = records::JapaneseDesktopSettings();
  settings.twentyFourHours = false;
  return settings;
}

// AM or PM after the seconds, hours with a leading zero, "." between.
inline records::RegionalSettings TwelveHoursAfter() {
  records::RegionalSettings settings = MonthDayYearDashes();
  settings.twentyFourHours = false;
  settings.leadingZeroHours = true;
  settings.timeSeparator = '.';
  settings.morningText = "AM";
  settings.afternoonText = "PM";
  settings.dayPeriodBeforeTime = false;
  return settings;
}

inline records::RegionalSettings WithForm(records::RegionalSettings settings, records::Bytes form) {
  settings.shortDateForm = std::move(form);
  return settings;
}

// Every setting above, with its name.
inline std::vector<std::pair<std::string_view, records::RegionalSettings>> TestedRegionalSettings() {
  return {{"Japanese", Japanese()},
          {"DayMonthYearDots", DayMonthYearDots()},
          {"MonthDayYearDashes", MonthDayYearDashes()},
          {"TwoDigitYears", TwoDigitYears()},
          {"TwelveHoursBefore", TwelveHoursBefore()},
          {"TwelveHoursAfter", TwelveHoursAfter()},
          {"DayMonthYear", WithForm(Japanese(), "d/M/y")}};
}

}  // namespace testsupport
