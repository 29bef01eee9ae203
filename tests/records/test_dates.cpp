/*
 * These tests pin down how dates and times become text and come back: the short date form, the log
 * file name built from it, the clock and date box texts, and the parser that reads a typed date.
 * Most tests run a table of rows, each pairing regional settings and an input with the exact bytes
 * expected, so a new case is one more row. Text that must be refused is checked through the
 * message of the PlatformError thrown. The day log tests at the end touch the disk, each in its
 * own temporary working folder, and a last table checks the calendar limits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"

namespace records {

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace, so both overloads stand outside it. Without them a failed comparison would show raw
// bytes instead of 2010-4-9.
void PrintTo(const Date& date, std::ostream* out) {
  *out << date.year << '-' << date.month << '-' << date.day;
}

// The path is tested before it is dereferenced, because a probe may carry none.
void PrintTo(const DayLogProbe& probe, std::ostream* out) {
  *out << (probe.present ? "present, " : "not present, ") << (probe.path ? *probe.path : "no path");
}

namespace {

using testsupport::DayMonthYearDots;
using testsupport::Japanese;
using testsupport::MonthDayYearDashes;
using testsupport::TwelveHoursAfter;
using testsupport::TwelveHoursBefore;
using testsupport::TwoDigitYears;
using testsupport::WithForm;

// 電 is 0x93 0x64 and 土 is 0x93 0x79: second bytes that are the letters d
// and y of a short date form.
const Bytes kDen = Sjis("電");
const Bytes kDo = Sjis("土");

// The clock is fixed so that results do not depend on the day the tests run. Its year completes
// "4/9" to 2025-04-09, its century turns "99" into 2099, and as 2025 is no leap year "2/29" is
// refused under it.
const Moment kNow{{2025, 6, 15}, 10, 30, 0};

// Builds the whole expected message, with the refused text between single quotes. The view is
// copied by its length, so a zero byte inside the text is kept in the expectation.
Bytes NotADateText(std::string_view text) { return "'" + Bytes(text) + Sjis("' は日付ではありません"); }

// The number of letters sets the padding: for 9 April, M and d give 4 and 9, MM and dd give 04 and
// 09. The form has to be walked character by character, not byte by byte: in 電 followed by d-M, a
// byte scan would see two letters d in a row and write 09 over half of the character. Single
// quotes are ordinary bytes here, unlike in Windows date pictures, where they enclose literal
// text.
TEST(ShortDateText, WritesTheDateInTheShortDateForm) {
  struct Row {
    RegionalSettings settings;
    Date date;
    Bytes expected;
  } rows[] = {
      {Japanese(), {2010, 4, 9}, "2010/04/09"},
      {Japanese(), {2010, 12, 31}, "2010/12/31"},
      {Japanese(), {5, 1, 1}, "0005/01/01"},
      {DayMonthYearDots(), {2010, 4, 9}, "09.04.2010"},
      {MonthDayYearDashes(), {2010, 4, 9}, "4-9-2010"},
      {MonthDayYearDashes(), {2010, 11, 30}, "11-30-2010"},
      {TwoDigitYears(), {2010, 4, 9}, "10/04/09"},
      {TwoDigitYears(), {1999, 12, 31}, "99/12/31"},
      {TwoDigitYears(), {2000, 1, 5}, "00/01/05"},
      // Letters in either case; y alone is two digits, three or more four.
      {WithForm(Japanese(), "YYYY/mm/DD"), {2010, 4, 9}, "2010/04/09"},
      {WithForm(Japanese(), "y/M/d"), {2010, 4, 9}, "10/4/9"},
      {WithForm(Japanese(), "yyy/M/d"), {987, 4, 9}, "0987/4/9"},
      // Other bytes stand for themselves, two-byte characters whole.
      {WithForm(Japanese(), Sjis("yyyy年M月d日")), {2010, 4, 9}, Sjis("2010年4月9日")},
      {WithForm(Japanese(), "yyyy/MM/dd " + kDo), {2010, 4, 9}, "2010/04/09 " + kDo},
      {WithForm(Japanese(), kDen + "d-M"), {2010, 4, 9}, kDen + "9-4"},
      {WithForm(Japanese(), "'yyyy'"), {2010, 4, 9}, "'2010'"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ShortDateText(row.date, row.settings), row.expected) << row.settings.shortDateForm;
  }
}

// A slash left in the stem would act as a folder separator in the log's path. Only two are
// replaced, enough for a form with three parts: yyyy/MM/dd/ gives 2010-04-09/ with its last slash
// still there. Other separators pass unchanged.
TEST(DateStem, ReplacesTheFirstTwoSlashes) {
  struct Row {
    RegionalSettings settings;
    Bytes expected;
  } rows[] = {
      {Japanese(), "2010-04-09"},
      {DayMonthYearDots(), "09.04.2010"},
      {MonthDayYearDashes(), "4-9-2010"},
      {WithForm(Japanese(), "yyyy/MM/dd/"), "2010-04-09/"},
      {WithForm(Japanese(), "yyyy/MMdd"), "2010-0409"},
      {WithForm(Japanese(), Sjis("yyyy年M月d日")), Sjis("2010年4月9日")},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DateStem({2010, 4, 9}, row.settings), row.expected) << row.settings.shortDateForm;
  }
}

// The path is folder, separator, DateStem and ending put together with nothing dropped, so the
// file name changes with the regional date form as well as with the kind of visit.
TEST(DayLogPath, JoinsFolderStemAndTheEndingOfTheKind) {
  // Taken from the constant, not written as a slash, so that the expectations hold for whichever
  // separator the build uses.
  const Bytes sep(1, kFolderSeparator);
  EXPECT_EQ(DayLogEnding(vkInternal), "H.CSV");
  EXPECT_EQ(DayLogEnding(vkSurgical), "G.CSV");
  EXPECT_EQ(DayLogPath("/w", {2010, 4, 9}, vkInternal, Japanese()), "/w" + sep + "2010-04-09H.CSV");
  EXPECT_EQ(DayLogPath("/w", {2010, 4, 9}, vkSurgical, Japanese()), "/w" + sep + "2010-04-09G.CSV");
  EXPECT_EQ(DayLogPath(Sjis("/保健室"), {2010, 4, 9}, vkInternal, DayMonthYearDots()),
            Sjis("/保健室") + sep + "09.04.2010H.CSV");
  // At the root the folder already ends in the separator.
  EXPECT_EQ(DayLogPath(sep, {2010, 4, 9}, vkInternal, Japanese()), sep + sep + "2010-04-09H.CSV");
}

// The first date letter of the form fixes the order of the numbers, but the separator does not
// come from the form: with the form "--" the text 4/9/2010 is still read at its slashes. Blanks
// around numbers and one separator at the end are accepted. The count of year digits matters, not
// just the value: "99" is completed to 2099, while "099" and "0099" are the year 99.
TEST(ParseShortDate, ReadsDatesInTheOrderOfTheForm) {
  struct Row {
    RegionalSettings settings;
    Bytes text;
    Date expected;
    // Rows that leave this out use kNow. Others move the clock: in 2024 "2/29" exists, and in 1999
    // the year "10" becomes 1900 + 10 = 1910.
    Moment now = kNow;
  } rows[] = {
      // Year, month, day.
      {Japanese(), "2010/04/09", {2010, 4, 9}},
      {Japanese(), "2010/4/9", {2010, 4, 9}},
      {Japanese(), "2010 / 4 / 9", {2010, 4, 9}},
      {Japanese(), "  2010/4/9  ", {2010, 4, 9}},
      {Japanese(), "2010/4/9/", {2010, 4, 9}},
      {Japanese(), "2010/4/9 / ", {2010, 4, 9}},
      {Japanese(), "0000000000000000000000002010/000000004/9", {2010, 4, 9}},
      {Japanese(), "9999/12/31", {9999, 12, 31}},
      {Japanese(), "1/1/1", {2001, 1, 1}},
      // Two numbers: month and day of the current year.
      {Japanese(), "4/9", {2025, 4, 9}},
      {Japanese(), " 4 / 9 / ", {2025, 4, 9}},
      {Japanese(), "2/29", {2024, 2, 29}, {{2024, 1, 1}}},
      // One or two digits of year: the current century.
      {Japanese(), "10/4/9", {2010, 4, 9}},
      {Japanese(), "0/1/1", {2000, 1, 1}},
      {Japanese(), "99/12/31", {2099, 12, 31}},
      {Japanese(), "10/4/9", {1910, 4, 9}, {{1999, 12, 31}}},
      {Japanese(), "0099/1/1", {99, 1, 1}},
      {Japanese(), "099/1/1", {99, 1, 1}},
      // Leap years.
      {Japanese(), "2012/2/29", {2012, 2, 29}},
      {Japanese(), "2000/2/29", {2000, 2, 29}},
      {Japanese(), "2010/1/31", {2010, 1, 31}},
      {Japanese(), "2010/4/30", {2010, 4, 30}},
      // Day, month, year.
      {DayMonthYearDots(), "09.04.2010", {2010, 4, 9}},
      {DayMonthYearDots(), "9.4", {2025, 4, 9}},
      {DayMonthYearDots(), "9.4.10.", {2010, 4, 9}},
      // Month, day, year.
      {MonthDayYearDashes(), "4-9-2010", {2010, 4, 9}},
      {MonthDayYearDashes(), "4-9", {2025, 4, 9}},
      {MonthDayYearDashes(), "12-31-99", {2099, 12, 31}},
      {TwoDigitYears(), "10/04/09", {2010, 4, 9}},
      // The first letter decides; a letter inside a two-byte character does
      // not count, and a form without letters is month, day, year.
      {WithForm(Japanese(), kDo + "M/d/yyyy"), "4/9/2010", {2010, 4, 9}},
      {WithForm(Japanese(), kDen + "yyyy/M/d"), "2010/4/9", {2010, 4, 9}},
      {WithForm(Japanese(), "D/M/Y"), "9/4/2010", {2010, 4, 9}},
      {WithForm(Japanese(), "--"), "4/9/2010", {2010, 4, 9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings.shortDateForm + " \"" + row.text + "\"");
    // An exception leaving the loop would end the test and skip the remaining rows, so a refusal
    // is recorded as a failure of this row only.
    try {
      EXPECT_EQ(ParseShortDate(row.text, row.settings, row.now), row.expected);
    } catch (const PlatformError& error) {
      ADD_FAILURE() << error.text();
    }
  }
}

// Each row breaks one rule. The year 0000 is refused although "0/1/1" is read as 2000, because
// four digits are taken as written. The long numbers catch silent overflow: 4294967297 is 2^32 + 1
// and would wrap to month 1 in 32 bits, and 18446744073709551625 is 2^64 + 9 and would wrap to day
// 9 in 64 bits, both giving dates that look valid.
TEST(ParseShortDate, RefusesTextThatIsNotADateWithTheTextInTheError) {
  struct Row {
    RegionalSettings settings;
    Bytes text;
  } rows[] = {
      // Missing numbers or separators.
      {Japanese(), ""},
      {Japanese(), "   "},
      {Japanese(), "2010"},
      {Japanese(), "2010/"},
      {Japanese(), "/4/9"},
      {Japanese(), "2010//9"},
      {Japanese(), "2010 4 9"},
      {Japanese(), "2010-04-09"},
      {DayMonthYearDots(), "09/04/2010"},
      {MonthDayYearDashes(), "4/9/2010"},
      // Bytes left over.
      {Japanese(), "2010/4/9//"},
      {Japanese(), "2010/4/9/1"},
      {Japanese(), "2010/4/9x"},
      {Japanese(), "2010/4/9 " + kDo},
      {Japanese(), "2010/4/9\t"},
      {Japanese(), Bytes("2010/4/9\0", 9)},
      {Japanese(), "x2010/4/9"},
      {Japanese(), "+2010/4/9"},
      {Japanese(), "2010/-4/9"},
      {Japanese(), Sjis("2010/４/9")},
      // Out of range.
      {Japanese(), "0000/1/1"},
      {Japanese(), "10000/1/1"},
      {Japanese(), "2010/0/1"},
      {Japanese(), "2010/13/1"},
      {Japanese(), "2010/4/0"},
      {Japanese(), "2010/4/31"},
      {Japanese(), "2010/2/29"},
      {Japanese(), "1900/2/29"},
      {Japanese(), "2/29"},  // 2025 is no leap year
      {Japanese(), "13/1"},
      {DayMonthYearDots(), "4.13"},
      // Very long runs of digits.
      {Japanese(), "99999999999999999999999999/1/1"},
      {Japanese(), "2010/4294967297/9"},
      {Japanese(), "2010/4/18446744073709551625"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.settings.shortDateForm + " \"" + row.text + "\"");
    try {
      const Date date = ParseShortDate(row.text, row.settings, kNow);
      // Reached only if the parser returned a date instead of throwing; without this line such a
      // row would pass unnoticed.
      ADD_FAILURE() << "read as " << testing::PrintToString(date);
    } catch (const PlatformError& error) {
      // The message must quote the text exactly as given, including blanks, the tab and the zero
      // byte.
      EXPECT_EQ(error.text(), NotADateText(row.text));
    }
  }
}

// Writing and reading must agree on order, separator and year for the same settings. The round
// trip is exact only where the written year has four digits or lies in the current century.
TEST(ParseShortDate, ReadsBackWhatShortDateTextWrites) {
  const RegionalSettings settings[] = {Japanese(), DayMonthYearDots(), MonthDayYearDashes(),
                                       WithForm(Japanese(), "d/M/y")};
  // All lie between 2000 and 2099, because the form d/M/y writes two-digit years: 31/12/99 comes
  // back as 2099 under kNow. A date outside that century would fail for that form.
  const Date dates[] = {{2010, 4, 9}, {2024, 2, 29}, {2099, 12, 31}, {2000, 1, 1}};
  for (const RegionalSettings& setting : settings) {
    for (const Date& date : dates) {
      EXPECT_EQ(ParseShortDate(ShortDateText(date, setting), setting, kNow), date)
          << ShortDateText(date, setting);
    }
  }
  // Four-digit years keep even the first centuries.
  EXPECT_EQ(ParseShortDate(ShortDateText({99, 3, 1}, Japanese()), Japanese(), kNow), (Date{99, 3, 1}));
  // Two-digit years come back into the current century.
  EXPECT_EQ(ParseShortDate(ShortDateText({1999, 12, 31}, TwoDigitYears()), TwoDigitYears(), kNow),
            (Date{2099, 12, 31}));
}

// Minutes and seconds have two digits in every row; whether the hour is padded depends on the
// settings. On a twelve-hour clock hours 0 and 12 both show as 12, and later hours lose 12, so
// 13:05:07 shows 1:05:07 and 21:05:07 shows 09.05.07 with its padding. The half of the day changes
// at 12:00:00 exactly.
TEST(LongTimeText, WritesTheTimeAsTheSettingsSay) {
  struct Row {
    RegionalSettings settings;
    int hour, minute, second;
    Bytes expected;
  } rows[] = {
      {Japanese(), 9, 5, 7, "9:05:07"},
      {Japanese(), 0, 0, 1, "0:00:01"},
      {Japanese(), 12, 0, 0, "12:00:00"},
      {Japanese(), 23, 59, 59, "23:59:59"},
      {WithForm(Japanese(), ""), 9, 5, 7, "9:05:07"},
      {[] {
         // Changes a single setting of a copy, so this row differs from the first one only in the
         // padding of the hour.
         RegionalSettings s = Japanese();
         s.leadingZeroHours = true;
         return s;
       }(),
       9, 5, 7, "09:05:07"},
      // Twelve hours, 午前 or 午後 before the hour.
      {TwelveHoursBefore(), 0, 0, 0, Sjis("午前 12:00:00")},
      {TwelveHoursBefore(), 9, 5, 7, Sjis("午前 9:05:07")},
      {TwelveHoursBefore(), 11, 59, 59, Sjis("午前 11:59:59")},
      {TwelveHoursBefore(), 12, 0, 0, Sjis("午後 12:00:00")},
      {TwelveHoursBefore(), 13, 5, 7, Sjis("午後 1:05:07")},
      {TwelveHoursBefore(), 23, 59, 59, Sjis("午後 11:59:59")},
      // Twelve hours, AM or PM after the seconds.
      {TwelveHoursAfter(), 0, 0, 1, "12.00.01 AM"},
      {TwelveHoursAfter(), 9, 5, 7, "09.05.07 AM"},
      {TwelveHoursAfter(), 12, 30, 0, "12.30.00 PM"},
      {TwelveHoursAfter(), 21, 5, 7, "09.05.07 PM"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LongTimeText({{2010, 4, 9}, row.hour, row.minute, row.second}, row.settings), row.expected)
        << row.hour << ':' << row.minute << ':' << row.second;
  }
}

// The time is dropped only when hour, minute and second are all zero; one second past midnight
// brings it back in full. The rule looks at the moment, not at the text, so it also holds on a
// twelve-hour clock, where midnight would otherwise read 12.00.00 AM.
TEST(ClockText, ShowsTheDateAndTheTimeExceptAtMidnight) {
  struct Row {
    RegionalSettings settings;
    Moment moment;
    Bytes expected;
  } rows[] = {
      {Japanese(), {{2010, 4, 9}, 9, 5, 7}, "2010/04/09 9:05:07"},
      {Japanese(), {{2010, 4, 9}, 0, 0, 0}, "2010/04/09"},
      {Japanese(), {{2010, 4, 9}, 0, 0, 1}, "2010/04/09 0:00:01"},
      {Japanese(), {{2010, 4, 9}, 0, 1, 0}, "2010/04/09 0:01:00"},
      {Japanese(), {{2010, 4, 9}, 23, 59, 59}, "2010/04/09 23:59:59"},
      {TwelveHoursBefore(), {{2010, 4, 9}, 0, 0, 0}, "2010/04/09"},
      {TwelveHoursBefore(), {{2010, 4, 9}, 13, 5, 7}, Sjis("2010/04/09 午後 1:05:07")},
      {TwelveHoursAfter(), {{2010, 4, 9}, 0, 0, 0}, "4-9-2010"},
      {TwelveHoursAfter(), {{2010, 4, 9}, 0, 0, 30}, "4-9-2010 12.00.30 AM"},
      {TwoDigitYears(), {{2010, 4, 9}, 12, 0, 0}, "10/04/09 12:00:00"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ClockText(row.moment, row.settings), row.expected) << row.expected;
  }
}

// The label is spelled out in bytes so that this check does not depend on the Sjis helper the
// other tests use.
TEST(DateBox, WritesTheDateAfterTheLabel) {
  // 設定日 in code page 932, then the one-byte colon.
  const Bytes label = "\x90\xDD\x92\xE8\x93\xFA:";
  EXPECT_EQ(DateBoxText({2010, 4, 9}, Japanese()), label + "2010/04/09");
  EXPECT_EQ(DateBoxText({2010, 4, 9}, DayMonthYearDots()), label + "09.04.2010");
  EXPECT_EQ(DateBoxText({1999, 12, 31}, TwoDigitYears()), label + "99/12/31");
}

// The text before the first colon is not compared with the label, so another label or none at all
// is accepted, and a box without a colon is read whole. The rest follows the rules of
// ParseShortDate, which means a two-digit year loses its century: a box showing 99/12/31 for 1999
// is read as 2099.
TEST(DateBox, ReadsTheDateAfterTheFirstColon) {
  struct Row {
    RegionalSettings settings;
    Bytes text;
    Date expected;
  } rows[] = {
      // Unedited boxes read back their own date.
      {Japanese(), DateBoxText({2010, 4, 9}, Japanese()), {2010, 4, 9}},
      {MonthDayYearDashes(), DateBoxText({2024, 2, 29}, MonthDayYearDashes()), {2024, 2, 29}},
      {TwoDigitYears(), DateBoxText({2010, 4, 9}, TwoDigitYears()), {2010, 4, 9}},
      {TwoDigitYears(), DateBoxText({1999, 12, 31}, TwoDigitYears()), {2099, 12, 31}},
      // Edited boxes.
      {Japanese(), Sjis("設定日:2010/5/1"), {2010, 5, 1}},
      {Japanese(), Sjis("設定日: 2010 / 4 / 9 "), {2010, 4, 9}},
      {Japanese(), Sjis("設定日:4/9"), {2025, 4, 9}},
      {Japanese(), Sjis("本日:2010/4/9"), {2010, 4, 9}},
      {Japanese(), ":2010/4/9", {2010, 4, 9}},
      {Japanese(), "2010/4/9", {2010, 4, 9}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ReadDateBox(row.text, row.settings, kNow), row.expected) << row.text;
  }
}

TEST(DateBox, RefusesABoxWithoutADateNamingTheBytesAfterTheColon) {
  struct Row {
    Bytes text;
    // What the message has to quote: everything after the first colon with its blanks, or the
    // whole box if it has no colon. A doubled label loses only its first copy, so the second one
    // appears in the message.
    Bytes read;
  } rows[] = {
      {Sjis("設定日:"), ""},
      {Sjis("設定日:  "), "  "},
      {Sjis("設定日:2010/04/09x"), "2010/04/09x"},
      {Sjis("設定日:2010/04/31"), "2010/04/31"},
      {Sjis("設定日:2010:04:09"), "2010:04:09"},
      {Sjis("設定日:設定日:2010/04/09"), Sjis("設定日:2010/04/09")},
      {Sjis("設定日2010/04/09"), Sjis("設定日2010/04/09")},
      {"", ""},
  };
  for (const Row& row : rows) {
    try {
      const Date date = ReadDateBox(row.text, Japanese(), kNow);
      ADD_FAILURE() << row.text << " read as " << testing::PrintToString(date);
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.text(), NotADateText(row.read)) << row.text;
    }
  }
}

// Each test works in a fresh temporary folder made the working folder.
class DayLogExistsTest : public testing::Test {
 protected:
  // The working folder as the program reports it, in code page 932.
  Bytes Folder() const {
    // The path is made canonical because the temporary folder may be reached through a symbolic
    // link, while the system reports the working folder with links resolved. Comparing against the
    // unresolved path would then fail.
    return FromNativePath(testsupport::NativeOf(std::filesystem::canonical(temp_.path())));
  }

  // Must stay declared before guard_: members are built in order of declaration, and guard_ takes
  // its path from temp_. They are destroyed in reverse, so the guard is gone before the folder
  // object.
  testsupport::TempFolder temp_;
  testsupport::WorkingFolderGuard guard_{temp_.path()};
};

// The probe names the path it looked for even when nothing is there, so a caller can tell the user
// which file is missing. A log of the other kind or of the next day does not count.
TEST_F(DayLogExistsTest, FindsAFileOfTheKindOnly) {
  temp_.Write("2010-04-09H.CSV", "\"9:05:07\"\r\n");
  EXPECT_EQ(DayLogExists(vkInternal, {2010, 4, 9}, Japanese()),
            (DayLogProbe{true, JoinPath(Folder(), "2010-04-09H.CSV")}));
  EXPECT_EQ(DayLogExists(vkSurgical, {2010, 4, 9}, Japanese()),
            (DayLogProbe{false, JoinPath(Folder(), "2010-04-09G.CSV")}));
  EXPECT_EQ(DayLogExists(vkInternal, {2010, 4, 10}, Japanese()),
            (DayLogProbe{false, JoinPath(Folder(), "2010-04-10H.CSV")}));
}

// The same day has a different file name under each date form, so a log saved under one form is
// not found after the settings change. The file is empty here, which still counts as present.
TEST_F(DayLogExistsTest, NamesTheLogByTheSettingsOfTheDate) {
  temp_.Write("09.04.2010G.CSV", "");
  EXPECT_EQ(DayLogExists(vkSurgical, {2010, 4, 9}, DayMonthYearDots()),
            (DayLogProbe{true, JoinPath(Folder(), "09.04.2010G.CSV")}));
  EXPECT_EQ(DayLogExists(vkSurgical, {2010, 4, 9}, Japanese()),
            (DayLogProbe{false, JoinPath(Folder(), "2010-04-09G.CSV")}));
}

// Presence means that something of that name exists; the probe does not ask whether it is a
// regular file.
TEST_F(DayLogExistsTest, AFolderOfThatNameCountsAsPresent) {
  std::filesystem::create_directory(temp_.path() / "2010-04-09G.CSV");
  EXPECT_EQ(DayLogExists(vkSurgical, {2010, 4, 9}, Japanese()),
            (DayLogProbe{true, JoinPath(Folder(), "2010-04-09G.CSV")}));
}

TEST_F(DayLogExistsTest, GivesThePathInCodePage932) {
  // The u8 literal makes the path decode as UTF-8 on each platform; a plain literal would be read
  // in the native narrow encoding, which on Windows is usually not UTF-8.
  const auto room = temp_.path() / std::filesystem::path(u8"保健室");
  std::filesystem::create_directory(room);
  // This guard is local to the test body, so it ends before the fixture's own guard and the two
  // working folders are undone innermost first.
  testsupport::WorkingFolderGuard inRoom(room);
  temp_.Write("保健室/2010-04-09H.CSV", "");
  EXPECT_EQ(DayLogExists(vkInternal, {2010, 4, 9}, Japanese()),
            (DayLogProbe{true, JoinPath(JoinPath(Folder(), Sjis("保健室")), "2010-04-09H.CSV")}));
}

#ifndef _WIN32
// Windows refuses to remove a folder that is some process's working folder.
TEST_F(DayLogExistsTest, AWorkingFolderRemovedUnderTheProgramHoldsNoLog) {
  const auto gone = temp_.path() / "gone";
  std::filesystem::create_directory(gone);
  testsupport::WorkingFolderGuard inGone(gone);
  // POSIX lets an empty folder be removed while it is the working folder, which leaves the process
  // in a place that no longer has a name.
  std::filesystem::remove(gone);
  // Checks the setup first: whatever WorkingFolder reports now must not name an existing folder,
  // or the next check would prove nothing.
  EXPECT_FALSE(FolderExists(WorkingFolder())) << WorkingFolder();
  // The expected probe is an empty one, unlike that for a missing log in an existing folder, which
  // still carries the path searched.
  EXPECT_EQ(DayLogExists(vkInternal, {2010, 4, 9}, Japanese()), DayLogProbe{});
}
#endif

}  // namespace
}  // namespace records

namespace records {
namespace {

// The rows stand on both sides of each limit: years 1 and 9999 pass where 0 and 10000 fail, and
// months 0, 13 and -1 are all refused. For 29 February, 2024 passes as a multiple of 4, 1900 fails
// as a multiple of 100, and 2000 passes as a multiple of 400.
TEST(IsValidDate, TheDaysOfTheCalendarInTheYearsOneTo9999) {
  const struct {
    Date date;
    bool valid;
  } cases[] = {
      {{2025, 1, 31}, true},  {{2025, 4, 31}, false}, {{2025, 2, 28}, true},  {{2025, 2, 29}, false},
      {{2024, 2, 29}, true},  {{1900, 2, 29}, false}, {{2000, 2, 29}, true},  {{2025, 12, 31}, true},
      {{2025, 13, 1}, false}, {{2025, 0, 1}, false},  {{2025, 6, 0}, false},  {{1, 1, 1}, true},
      {{0, 12, 31}, false},   {{9999, 12, 31}, true}, {{10000, 1, 1}, false}, {{2025, -1, 1}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidDate(c.date), c.valid) << testing::PrintToString(c.date);
}

}  // namespace
}  // namespace records
