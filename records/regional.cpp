#include "records/regional.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <ctime>
#include <string>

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

#ifdef _WIN32

namespace {

// One of the user's locale settings, in CP932 ("?" for what code page 932
// cannot hold); empty when Windows does not say.
Bytes LocaleText(LCTYPE type) {
  wchar_t buffer[128] = {};
  if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128) <= 0) return {};
  return FromWidePath(buffer);
}

// A one-byte separator, or the default when the setting is longer or empty.
char Separator(const Bytes& text, char fallback) { return text.size() == 1 ? text[0] : fallback; }

}  // namespace

RegionalSettings SystemRegionalSettings() {
  RegionalSettings settings = JapaneseDesktopSettings();
  settings.dateSeparator = Separator(LocaleText(LOCALE_SDATE), settings.dateSeparator);
  settings.timeSeparator = Separator(LocaleText(LOCALE_STIME), settings.timeSeparator);

  // Windows writes the separator itself into the short date form, and may
  // quote literal text; the form here writes "/" for the separator.
  const Bytes form = LocaleText(LOCALE_SSHORTDATE);
  if (!form.empty()) {
    Bytes converted;
    bool quoted = false;
    for (std::size_t i = 0; i < form.size(); ++i) {
      const char c = form[i];
      if (CharacterLength(form, i) == 2) {
        converted += form.substr(i++, 2);
      } else if (c == '\'') {
        quoted = !quoted;
      } else if (!quoted && c == settings.dateSeparator) {
        converted += '/';
      } else {
        converted += c;
      }
    }
    settings.shortDateForm = converted;
  }

  const Bytes leadingZero = LocaleText(LOCALE_ITLZERO);
  if (!leadingZero.empty()) settings.leadingZeroHours = leadingZero == "1";
  const Bytes clock = LocaleText(LOCALE_ITIME);
  if (!clock.empty()) settings.twentyFourHours = clock == "1";
  const Bytes markPlace = LocaleText(LOCALE_ITIMEMARKPOSN);
  if (!markPlace.empty()) settings.dayPeriodBeforeTime = markPlace == "1";
  settings.morningText = LocaleText(LOCALE_S1159);
  settings.afternoonText = LocaleText(LOCALE_S2359);
  return settings;
}

#else

RegionalSettings SystemRegionalSettings() {
  // The program's files are read by tools of Japanese desktops, which name
  // and date them in this form; other systems take the same settings.
  return JapaneseDesktopSettings();
}

#endif

Moment LocalNow() { return LocalMomentOf(std::time(nullptr)); }

Moment LocalMomentOf(std::time_t now) {
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return Moment{
      {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace records
