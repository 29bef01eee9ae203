#pragma once
// The school calendar of every report: days and their weekdays, months,
// school terms and school years, and the texts the tables write for them.
// No Qt; every text is a CP932 byte string.

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"

namespace reports {

// The first and the last date, both included.
struct Period {
  records::Date first;
  records::Date last;
  friend bool operator==(const Period&, const Period&) = default;
};

std::chrono::sys_days DaysOf(const records::Date& date);
records::Date DateOf(std::chrono::sys_days days);

// The date `days` days after date (before it when negative).
records::Date AddDays(const records::Date& date, long days);

// The days of a period, first and last included (0 when it is reversed).
std::size_t DaysIn(const Period& period);

bool Within(const records::Date& date, const Period& period);

// The weekday of a date, 0 for Monday to 6 for Sunday: the week of the
// tables starts on Monday.
std::size_t WeekdayIndex(const records::Date& date);

// The weekday names 月 … 日 (CP932), from Monday.
const std::array<records::Bytes, 7>& WeekdayNames();

// The weekday of a date as one character: 月 … 日 (CP932).
records::Bytes WeekdayText(const records::Date& date);

records::Date LastDayOfMonth(int year, int month);
Period MonthOf(const records::Date& date);

// 2026/04
records::Bytes MonthText(int year, int month);
// 2026/04/30
records::Bytes DateText(const records::Date& date);
// 2026/04/01～2027/03/31, or the one date of a one-day period.
records::Bytes PeriodText(const Period& period);

// 2026年12月18日（金）: a date as the papers head their page with it.
records::Bytes KanjiDateText(const records::Date& date);

// The date in the Japanese era: 令和8年12月18日, 令和元年5月1日; of a month
// (day 0) 令和8年12月. 平成 before 1 May 2019, from 8 January 1989; a date
// before that is written in the Western calendar (2026年 and so on).
records::Bytes EraText(int year, int month, int day = 0);

// Every month that the period touches, first to last, as MonthText gives it.
std::vector<records::Bytes> MonthsOf(const Period& period);

struct MonthDay {
  int month = 1;
  int day = 1;
  friend auto operator<=>(const MonthDay&, const MonthDay&) = default;
};

// The terms of a school year, each by the month and day it starts on. The
// first term's start is the start of the school year; each term runs to the
// day before the next one's start, and the last to the day before the next
// school year.
class SchoolTerms {
 public:
  // Three terms from 1 April, 1 September and 1 January: the second term of
  // a Japanese school starts after the summer holiday.
  SchoolTerms();

  // Two or three starts, the first one the school year's, each later in the
  // school year than the one before (a start before the first one's month
  // and day falls in the next calendar year); nothing otherwise. 29 February
  // starts no term: most years have none.
  static std::optional<SchoolTerms> From(const std::vector<MonthDay>& starts);
  // Whether a term may start on the day: a day of every year.
  static bool CanStart(const MonthDay& day);

  std::size_t Count() const { return starts_.size(); }
  const std::vector<MonthDay>& Starts() const { return starts_; }

  // The calendar year in which the school year that holds date began.
  int SchoolYearNumber(const records::Date& date) const;
  Period SchoolYear(int schoolYear) const;
  Period SchoolYearOf(const records::Date& date) const;

  // Term `term` (0 for the first) of the school year.
  Period Term(int schoolYear, std::size_t term) const;
  // The term (0 for the first) that holds date.
  std::size_t TermIndexOf(const records::Date& date) const;
  Period TermOf(const records::Date& date) const;

  // 1学期 … 3学期, or 前期 and 後期 of two terms (UTF-8).
  const char* TermName(std::size_t term) const;

  friend bool operator==(const SchoolTerms&, const SchoolTerms&) = default;

 private:
  explicit SchoolTerms(std::vector<MonthDay> starts) : starts_(std::move(starts)) {}
  // The date on which term starts in the school year.
  records::Date StartOf(int schoolYear, std::size_t term) const;

  std::vector<MonthDay> starts_;
};

// The kinds of period that the statistics choose at a press: a day, a
// month, a school term, a school year; any other span of days.
enum class PeriodKind { Day, Month, Term, SchoolYear, Days };

// The period of the kind that holds date (Days: the day alone).
Period PeriodHolding(PeriodKind kind, const records::Date& date, const SchoolTerms& terms);

// The kind of a period: the first of day, month, term and school year that
// it is, or Days.
PeriodKind KindOf(const Period& period, const SchoolTerms& terms);

// The period of the same kind just before (steps -1) or after (+1) the
// period, and so on; a span of other days moves by its own length.
Period Step(const Period& period, int steps, const SchoolTerms& terms);

}  // namespace reports
