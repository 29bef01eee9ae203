#pragma once
// How the tables read a key from a value of a visit line or a roster, where
// more than one table follows the rule. No Qt; every text is a CP932 byte
// string.

#include <string_view>

#include "records/bytes.h"

namespace reports {

// The value without any of its blanks, half-width or full-width, found
// character by character.
records::Bytes WithoutBlanks(std::string_view value);

// The grade of a class: its name before the first "-" (the whole name
// without one).
std::string_view GradeOf(std::string_view className);

// The sex as the monthly report counts it, from the sex of a visit line or
// the third field of a roster line, without its blanks: 男 for 男, M or Ｍ;
// 女 for 女, F or Ｆ (either case); （未記入） for none; any other value as
// it is.
records::Bytes SexOf(std::string_view value);

}  // namespace reports
