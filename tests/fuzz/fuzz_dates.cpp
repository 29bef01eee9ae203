// Any text in the date box or read as a short date, under each regional
// setting the tests use: either a real date comes back, one that the form
// writes and reads back the same, or the platform's "not a date" error with
// the text read. Nothing else may happen.

#include <string>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "tests/fuzz/fuzzcheck.h"
#include "tests/support/regionalcases.h"

namespace {

using records::Date;

const auto kSettings = testsupport::TestedRegionalSettings();
const records::Moment kMoments[] = {{{2026, 12, 15}, 10, 30, 0}, {{1999, 1, 1}, 0, 0, 0}};

bool IsRealDate(const Date& date) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = date.year % 4 == 0 && (date.year % 100 != 0 || date.year % 400 == 0);
  return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= kDays[date.month - 1] && (date.month != 2 || date.day <= 28 || leap);
}

bool WritesFullYears(const records::RegionalSettings& settings) {
  return settings.shortDateForm.find("yyy") != std::string::npos ||
         settings.shortDateForm.find("YYY") != std::string::npos;
}

// What reading text gives: a date, or the error's text.
struct Reading {
  bool isDate = false;
  Date date;
  records::Bytes error;
  friend bool operator==(const Reading&, const Reading&) = default;
};

template <typename Read>
Reading ReadWith(Read read) {
  try {
    return {true, read(), {}};
  } catch (const records::PlatformError& error) {
    return {false, {}, error.text()};
  }
}

void CheckReading(std::string_view text, const records::RegionalSettings& settings,
                  const records::Moment& now) {
  const Reading parsed = ReadWith([&] { return records::ParseShortDate(text, settings, now); });
  if (!parsed.isDate) {
    FUZZ_CHECK(parsed.error == records::NotADateError(text).text());
  } else {
    FUZZ_CHECK(IsRealDate(parsed.date));
    const records::Bytes written = records::ShortDateText(parsed.date, settings);
    const Date back = records::ParseShortDate(written, settings, now);
    // A two-digit year reads back into the current century.
    if (WritesFullYears(settings) || parsed.date.year / 100 == now.date.year / 100) {
      FUZZ_CHECK(back == parsed.date);
    }
  }

  // The date box reads what follows its first colon, so the text with the
  // caption in front reads as the text alone.
  static const records::Bytes kCaption = records::Sjis("設定日:");
  const records::Bytes captioned = kCaption + std::string(text);
  FUZZ_CHECK(ReadWith([&] { return records::ReadDateBox(captioned, settings, now); }) == parsed);
  const std::size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    const std::string_view after = text.substr(colon + 1);
    FUZZ_CHECK(ReadWith([&] { return records::ReadDateBox(text, settings, now); }) ==
               ReadWith([&] { return records::ParseShortDate(after, settings, now); }));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzcheck::Text(data, size);
  for (const auto& [name, settings] : kSettings) {
    for (const auto& now : kMoments) CheckReading(text, settings, now);
  }
  return 0;
}
