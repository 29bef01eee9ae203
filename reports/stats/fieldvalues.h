#pragma once
// How the statistics read the values of a visit line that are more than
// text: the arrival hour, the temperature, the length of a stay, and the
// blanks of a value. CP932 bytes in, no Qt.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/bytes.h"

namespace reports {

// The arrival hour: the digits before the first ":", 0 to 23.
std::optional<std::size_t> ArrivalHour(std::string_view arrival);

// The time of day of an arrival in minutes: the hour of ArrivalHour, then
// one or two digits of minutes, 0 to 59, that may be followed by ":" and
// seconds. Nothing for any other text.
std::optional<int> ArrivalMinutes(std::string_view arrival);

// The digits of a value as half-width digits: full-width digits (0x82 0x4F
// to 0x82 0x58) and the full-width full stop (0x81 0x44) are read as their
// half-width forms. Nothing when another character stands in the value.
std::optional<std::string> HalfWidthNumber(std::string_view value);

// The band of a temperature: 0 below 37.0, 1 from 37.0 to 37.4, 2 from 37.5
// (fever), 3 empty or not a number. A number is digits, perhaps with a
// decimal point (or comma) and more digits, perhaps followed by ℃ or 度.
std::size_t TemperatureBand(std::string_view value);

// The minutes that a stay length such as ５分, １時間３０分 or １日 names, or
// nothing.
std::optional<std::int64_t> StayMinutes(std::string_view value);

// The value without any of its blanks, half-width or full-width, found
// character by character.
records::Bytes WithoutBlanks(std::string_view value);

// The grade of a class: its name up to its first "-".
std::string_view ClassGrade(std::string_view className);

// The sex as the monthly report counts it, from the sex of a visit line or
// the third field of a roster line, without its blanks: 男 for 男, M or Ｍ;
// 女 for 女, F or Ｆ (either case); （未記入） for none; any other value as
// it is.
records::Bytes SexOf(std::string_view value);

// A visit sent to a doctor (医療受診, the monthly report's 要医療): the
// treatment 医療機関受診（…） of an internal visit or 医療受診（…） of a
// surgical one, whoever went with the student.
bool IsMedicalTreatment(std::string_view treatment);

// A visit that sent the student home (早退): a treatment that names 早退 or
// 帰宅.
bool IsEarlyLeave(std::string_view treatment);

}  // namespace reports
