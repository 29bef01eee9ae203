/*
 * Turns the raw CP932 text of single fields into values that the statistics can count. Each
 * function works on its argument alone and shares no changing state, so calls may come in any
 * order. ArrivalMinutes builds on ArrivalHour, StayMinutes on HalfWidthNumber and SexOf on
 * WithoutBlanks. Text that does not parse is an ordinary result: the optional readers return
 * nothing, TemperatureBand returns its own band for it, and SexOf hands the value back without
 * blanks.
 */
#include "reports/stats/fieldvalues.h"

#include <array>
#include <utility>

#include "records/codepage.h"

namespace reports {

using records::Bytes;
using records::Sjis;

std::optional<std::size_t> ArrivalHour(std::string_view arrival) {
  const std::size_t colon = arrival.find(':');
  // A colon in first place must be refused here: the loop would see no digit and ":30" would pass
  // as hour 0.
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::size_t hour = 0;
  for (const char c : arrival.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    hour = hour * 10 + static_cast<std::size_t>(c - '0');
    // Checked after each digit, so a long run of digits stops before it can overflow. Leading
    // zeros pass: "009:" is hour 9.
    if (hour > 23) return std::nullopt;
  }
  return hour;
}

std::optional<int> ArrivalMinutes(std::string_view arrival) {
  const auto hour = ArrivalHour(arrival);
  if (!hour) return std::nullopt;
  // ArrivalHour has succeeded, so a colon is certain to be found.
  const std::string_view rest = arrival.substr(arrival.find(':') + 1);
  const std::size_t digits = rest.find_first_not_of("0123456789");
  const std::size_t length = digits == std::string_view::npos ? rest.size() : digits;
  // "9:5" and "9:05:30" both give 545, while "9:123" and "9:5x" give nothing. What follows a
  // second colon is not examined.
  if (length == 0 || length > 2 || (length < rest.size() && rest[length] != ':')) return std::nullopt;
  const int minute = length == 1 ? rest[0] - '0' : (rest[0] - '0') * 10 + (rest[1] - '0');
  if (minute > 59) return std::nullopt;
  return static_cast<int>(*hour) * 60 + minute;
}

// Converts characters without judging the number: an empty value gives an empty string, and
// "1.2.3" comes back unchanged.
std::optional<std::string> HalfWidthNumber(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    if ((c >= '0' && c <= '9') || c == '.') {
      out += static_cast<char>(c);
      ++i;
    } else if (c == 0x82 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0x4F &&
               static_cast<unsigned char>(value[i + 1]) <= 0x58) {
      out += static_cast<char>('0' + (static_cast<unsigned char>(value[i + 1]) - 0x4F));
      i += 2;
    } else if (c == 0x81 && i + 1 < value.size() && value[i + 1] == '\x44') {
      out += '.';
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

std::size_t TemperatureBand(std::string_view value) {
  constexpr std::size_t kNoNumber = 3;
  // At most one unit is removed, so a value with two of them ends as no number.
  for (const std::string_view unit : {std::string_view("\x81\x8E"), std::string_view("\x93\x78")}) {
    if (value.size() >= unit.size() && value.substr(value.size() - unit.size()) == unit) {
      value.remove_suffix(unit.size());
      break;
    }
  }
  // Read in place: every visit of the statistics asks for its band. Digits
  // of either width; the point as . or ．, or as a comma , or ，: 37,5 is
  // 37.5 written with a decimal comma, or with the key beside the full
  // stop's, and a fever is not to be missed for it.
  std::int64_t whole = 0;
  std::size_t wholeDigits = 0;
  std::size_t fractionDigits = 0;
  std::int64_t tenth = 0;
  bool point = false;
  for (std::size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    // A lead byte at the very end gets 0 here, which fits none of the ranges below, so the value
    // is refused.
    const auto next = i + 1 < value.size() ? static_cast<unsigned char>(value[i + 1]) : 0;
    // Stays -1 for a decimal point; the second half of the loop tells points from digits by it.
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
      i += 1;
    } else if (c == '.' || c == ',') {
      i += 1;
    } else if (c == 0x82 && next >= 0x4F && next <= 0x58) {
      digit = next - 0x4F;
      i += 2;
    } else if (c == 0x81 && (next == 0x44 || next == 0x43)) {
      i += 2;
    } else {
      return kNoNumber;
    }
    if (digit < 0) {
      if (point) return kNoNumber;
      point = true;
    } else if (!point) {
      // The limit counts leading zeros too and keeps the number small. The fraction needs no
      // limit, as only its first digit is kept.
      if (++wholeDigits > 4) return kNoNumber;
      whole = whole * 10 + digit;
    } else if (fractionDigits++ == 0) {
      tenth = digit;
    }
  }
  // Refuses "37." and ".5", but "37" passes with a tenth of 0.
  if (wholeDigits == 0 || (point && fractionDigits == 0)) return kNoNumber;
  // Tenths, cut rather than rounded: 37.49 is still below 37.5.
  const std::int64_t tenths = whole * 10 + tenth;
  // 36.9 gives 369 and band 0, 37.49 gives 374 and band 1, 37.5 gives 375 and band 2.
  return tenths < 370 ? 0 : tenths < 375 ? 1 : 2;
}

std::optional<std::int64_t> StayMinutes(std::string_view value) {
  static const std::array<std::pair<Bytes, std::int64_t>, 3> units = {
      {{Sjis("時間"), 60}, {Sjis("分"), 1}, {Sjis("日"), 24 * 60}}};
  // No stay is meant beyond these, and the sum stays far from overflowing.
  constexpr std::size_t kMostDigits = 9;
  constexpr std::int64_t kMostMinutes = 1'000'000'000'000'000;
  std::int64_t minutes = 0;
  bool any = false;
  // Each pass takes one number and its unit off the front: １時間３０分 adds 60, then 30, giving 90.
  while (!value.empty()) {
    std::size_t bytes = 0;
    std::size_t digits = 0;
    // Reads up to ten digits, one more than allowed, so that the check below can see that a number
    // is too long.
    while (bytes < value.size() && digits <= kMostDigits) {
      const auto c = static_cast<unsigned char>(value[bytes]);
      if (c >= '0' && c <= '9') {
        bytes += 1;
      } else if (c == 0x82 && bytes + 1 < value.size() &&
                 static_cast<unsigned char>(value[bytes + 1]) >= 0x4F &&
                 static_cast<unsigned char>(value[bytes + 1]) <= 0x58) {
        bytes += 2;
      } else {
        break;
      }
      ++digits;
    }
    if (digits == 0 || digits > kMostDigits) return std::nullopt;
    // The run holds digits alone, so HalfWidthNumber has a value here, and nine digits fit stoll.
    const std::int64_t number = std::stoll(*HalfWidthNumber(value.substr(0, bytes)));
    value.remove_prefix(bytes);
    bool matched = false;
    for (const auto& [unit, size] : units) {
      if (value.substr(0, unit.size()) == unit) {
        minutes += number * size;
        value.remove_prefix(unit.size());
        matched = true;
        break;
      }
    }
    // A number without a unit ends the reading with nothing. Testing the sum on each pass bounds
    // it, as one pass adds at most 999,999,999 × 1440.
    if (!matched || minutes > kMostMinutes) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  return minutes;
}

Bytes WithoutBlanks(std::string_view value) {
  Bytes kept;
  for (std::size_t at = 0; at < value.size();) {
    const auto byte = static_cast<unsigned char>(value[at]);
    const bool pair = records::CharacterLength(value, at) == 2;
    // The full-width blank counts only as a whole pair; its two bytes could also be the trail byte
    // of one character and an "@" after it.
    if (byte == ' ' || (pair && byte == 0x81 && value[at + 1] == '\x40')) {
      at += pair ? 2 : 1;
      continue;
    }
    kept.append(value.substr(at, pair ? 2 : 1));
    at += pair ? 2 : 1;
  }
  return kept;
}

// Without a "-", find returns npos and the whole name is the grade.
std::string_view ClassGrade(std::string_view className) { return className.substr(0, className.find('-')); }

records::Bytes SexOf(std::string_view value) {
  struct Spelling {
    records::Bytes sex;
    records::Lines forms;
  };
  static const Spelling spellings[] = {
      {records::Sjis("男"), {records::Sjis("男"), "M", "m", records::Sjis("Ｍ"), records::Sjis("ｍ")}},
      {records::Sjis("女"), {records::Sjis("女"), "F", "f", records::Sjis("Ｆ"), records::Sjis("ｆ")}},
  };
  // The monthly report builds this same text itself to put the row last, so the two must stay
  // equal.
  static const records::Bytes unrecorded = records::Sjis("（未記入）");
  const records::Bytes kept = WithoutBlanks(value);
  if (kept.empty()) return unrecorded;
  for (const Spelling& spelling : spellings) {
    for (const records::Bytes& form : spelling.forms) {
      if (kept == form) return spelling.sex;
    }
  }
  // An unknown spelling becomes a sex of its own, and the monthly tables give it its own column or
  // row.
  return kept;
}

// Only the start is compared. Neither word begins the other, so both tests are needed.
bool IsMedicalTreatment(std::string_view treatment) {
  static const records::Bytes internal = records::Sjis("医療機関受診");
  static const records::Bytes surgical = records::Sjis("医療受診");
  return treatment.starts_with(internal) || treatment.starts_with(surgical);
}

bool IsEarlyLeave(std::string_view treatment) {
  static const records::Bytes early = records::Sjis("早退");
  static const records::Bytes home = records::Sjis("帰宅");
  // Both search whole characters: a trail byte never starts one of them.
  for (const records::Bytes* word : {&early, &home}) {
    for (std::size_t at = 0; at + word->size() <= treatment.size();) {
      if (treatment.compare(at, word->size(), *word) == 0) return true;
      const unsigned char c = static_cast<unsigned char>(treatment[at]);
      // Stepping over both bytes of a pair keeps the comparison at character starts. A lone lead
      // byte at the end moves past the text, and the loop condition then stops.
      at += (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
    }
  }
  return false;
}

}  // namespace reports
