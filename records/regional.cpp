#include "records/regional.h"

#include <ctime>

#include "records/codepage.h"

namespace records {

RegionalSettings JapaneseDesktopSettings() {
  RegionalSettings settings;
  settings.shortDateForm = "yyyy/MM/dd";
  settings.dateSeparator = '/';
  settings.timeSeparator = ':';
  settings.leadingZeroHours = false;
  settings.twentyFourHours = true;
  settings.morningText = Sjis("午前");
  settings.afternoonText = Sjis("午後");
  settings.dayPeriodBeforeTime = true;
  return settings;
}

RegionalSettings SystemRegionalSettings() {
  // The program's files are read by tools of Japanese desktops, which name
  // and date them in this form; other systems take the same settings.
  return JapaneseDesktopSettings();
}

Moment LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return Moment{{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min,
                local.tm_sec};
}

}  // namespace records
