// The school calendar: weekdays, months, terms and school years.

#include <gtest/gtest.h>

#include "records/codepage.h"
#include "reports/policy/calendar.h"

namespace {

using records::Date;
using records::Sjis;
using reports::MonthDay;
using reports::Period;
using reports::SchoolTerms;

// Names the day in failure messages. Month and day are not padded, unlike the text that DateText
// gives.
std::string Text(const Date& date) {
  return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" + std::to_string(date.day);
}

// The days sit on both sides of each change, such as 8/31 and 9/1. Starts in months before the
// first one fall in the next calendar year, so 2027/1/1 is in the third term of the year that
// began on 2026/4/1.
TEST(SchoolTerms, TermsAndYearsChangeOnTheirFirstDays) {
  const SchoolTerms three;  // 4/1, 9/1, 1/1
  // From returns an optional and is dereferenced at once, so these starts have to be ones it
  // accepts.
  const SchoolTerms two = *SchoolTerms::From({{4, 1}, {10, 1}});
  const SchoolTerms lateSummer = *SchoolTerms::From({{4, 6}, {8, 25}, {1, 8}});
  struct Case {
    const SchoolTerms* terms;
    Date day;
    // Counted from zero in the order of the school year, so the January term has index 2 although
    // its month comes first in the calendar.
    std::size_t index;
    Period term;
    Period year;
  };
  const Case cases[] = {
      {&three, {2026, 3, 31}, 2, {{2026, 1, 1}, {2026, 3, 31}}, {{2025, 4, 1}, {2026, 3, 31}}},
      {&three, {2026, 4, 1}, 0, {{2026, 4, 1}, {2026, 8, 31}}, {{2026, 4, 1}, {2027, 3, 31}}},
      {&three, {2026, 8, 31}, 0, {{2026, 4, 1}, {2026, 8, 31}}, {{2026, 4, 1}, {2027, 3, 31}}},
      {&three, {2026, 9, 1}, 1, {{2026, 9, 1}, {2026, 12, 31}}, {{2026, 4, 1}, {2027, 3, 31}}},
      {&three, {2027, 1, 1}, 2, {{2027, 1, 1}, {2027, 3, 31}}, {{2026, 4, 1}, {2027, 3, 31}}},
      {&three, {2028, 3, 31}, 2, {{2028, 1, 1}, {2028, 3, 31}}, {{2027, 4, 1}, {2028, 3, 31}}},
      {&two, {2026, 9, 30}, 0, {{2026, 4, 1}, {2026, 9, 30}}, {{2026, 4, 1}, {2027, 3, 31}}},
      {&two, {2027, 2, 1}, 1, {{2026, 10, 1}, {2027, 3, 31}}, {{2026, 4, 1}, {2027, 3, 31}}},
      // A school year that starts after the first of its month: its first
      // days of April belong to the year before, and the last term ends on
      // the day before the next year's start, in a leap year or not.
      {&lateSummer, {2026, 4, 5}, 2, {{2026, 1, 8}, {2026, 4, 5}}, {{2025, 4, 6}, {2026, 4, 5}}},
      {&lateSummer, {2026, 8, 24}, 0, {{2026, 4, 6}, {2026, 8, 24}}, {{2026, 4, 6}, {2027, 4, 5}}},
      {&lateSummer, {2027, 1, 7}, 1, {{2026, 8, 25}, {2027, 1, 7}}, {{2026, 4, 6}, {2027, 4, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.terms->TermIndexOf(c.day), c.index) << Text(c.day);
    EXPECT_EQ(c.terms->TermOf(c.day), c.term) << Text(c.day);
    EXPECT_EQ(c.terms->SchoolYearOf(c.day), c.year) << Text(c.day);
    // Goes the other way: the school year's number and the term's index have to lead back to the
    // same period as the day did.
    EXPECT_EQ(c.terms->Term(c.terms->SchoolYearNumber(c.day), c.index), c.term) << Text(c.day);
  }
  // The name depends on how many terms there are: index 1 is 2学期 of three but 後期 of two.
  EXPECT_STREQ(three.TermName(1), "2学期");
  EXPECT_STREQ(two.TermName(1), "後期");
}

TEST(SchoolTerms, RefusesStartsThatMakeNoSchoolYear) {
  // Order is judged from the first start, not from January. {4/1, 9/1, 1/1} is in order because
  // January belongs to the next calendar year, while {4/1, 1/1, 9/1} steps back.
  const std::vector<std::vector<MonthDay>> refused = {
      {{4, 1}},                           // one term
      {{4, 1}, {8, 1}, {10, 1}, {1, 1}},  // four
      {{4, 1}, {1, 1}, {9, 1}},           // out of order within the year
      {{4, 1}, {4, 1}},                   // the same start twice
      {{4, 1}, {2, 29}},                  // a day most years lack
      {{4, 1}, {9, 31}},
      {{13, 1}, {9, 1}},
      {{4, 0}, {9, 1}},
  };
  for (const auto& starts : refused) EXPECT_FALSE(SchoolTerms::From(starts)) << starts.size();
  EXPECT_EQ(SchoolTerms::From({{4, 1}, {9, 1}, {1, 1}}), SchoolTerms());
  // A last term of a single day is accepted, since 3/31 still lies before the next 4/1.
  EXPECT_TRUE(SchoolTerms::From({{4, 1}, {3, 31}}));  // the last day of the year starts the last term
}

// Each case gives the period that holds a date and its neighbours on both sides. They may differ
// in length: from March 2028 a step back gives the 29 days of February.
TEST(Periods, EachKindHoldsTheDateAndStepsToItsNeighbours) {
  using reports::PeriodKind;
  const SchoolTerms three;
  const SchoolTerms two = *SchoolTerms::From({{4, 6}, {10, 1}});
  struct Case {
    const SchoolTerms* terms;
    PeriodKind kind;
    Date date;
    Period held;
    Period before;
    Period after;
  };
  const Case cases[] = {
      {&three,
       PeriodKind::Day,
       {2027, 3, 1},
       {{2027, 3, 1}, {2027, 3, 1}},
       {{2027, 2, 28}, {2027, 2, 28}},
       {{2027, 3, 2}, {2027, 3, 2}}},
      {&three,
       PeriodKind::Month,
       {2028, 3, 15},
       {{2028, 3, 1}, {2028, 3, 31}},
       {{2028, 2, 1}, {2028, 2, 29}},
       {{2028, 4, 1}, {2028, 4, 30}}},
      {&three,
       PeriodKind::Month,
       {2027, 1, 31},
       {{2027, 1, 1}, {2027, 1, 31}},
       {{2026, 12, 1}, {2026, 12, 31}},
       {{2027, 2, 1}, {2027, 2, 28}}},
      {&three,
       PeriodKind::Term,
       {2026, 12, 10},
       {{2026, 9, 1}, {2026, 12, 31}},
       {{2026, 4, 1}, {2026, 8, 31}},
       {{2027, 1, 1}, {2027, 3, 31}}},
      // The first term's neighbour before is the last of the year before.
      {&three,
       PeriodKind::Term,
       {2026, 4, 1},
       {{2026, 4, 1}, {2026, 8, 31}},
       {{2026, 1, 1}, {2026, 3, 31}},
       {{2026, 9, 1}, {2026, 12, 31}}},
      {&two,
       PeriodKind::Term,
       {2026, 4, 5},
       {{2025, 10, 1}, {2026, 4, 5}},
       {{2025, 4, 6}, {2025, 9, 30}},
       {{2026, 4, 6}, {2026, 9, 30}}},
      {&three,
       PeriodKind::SchoolYear,
       {2027, 2, 14},
       {{2026, 4, 1}, {2027, 3, 31}},
       {{2025, 4, 1}, {2026, 3, 31}},
       {{2027, 4, 1}, {2028, 3, 31}}},
  };
  for (const Case& c : cases) {
    const Period held = reports::PeriodHolding(c.kind, c.date, *c.terms);
    EXPECT_EQ(held, c.held) << Text(c.date);
    // The kind is found from the span and the terms alone, so a period needs no record of how it
    // was chosen.
    EXPECT_EQ(reports::KindOf(held, *c.terms), c.kind) << Text(c.date);
    EXPECT_EQ(reports::Step(held, -1, *c.terms), c.before) << Text(c.date);
    EXPECT_EQ(reports::Step(held, 1, *c.terms), c.after) << Text(c.date);
    // Two steps back and two forward must meet again, even across shorter months or into the year
    // before.
    EXPECT_EQ(reports::Step(reports::Step(held, -2, *c.terms), 2, *c.terms), held) << Text(c.date);
  }
  // Any other span moves by its own length.
  const Period week{{2026, 11, 2}, {2026, 11, 8}};
  EXPECT_EQ(reports::KindOf(week, three), PeriodKind::Days);
  // The span counts both of its ends: 11/2 to 11/8 is 7 days, so the next one begins on 11/9.
  EXPECT_EQ(reports::Step(week, 1, three), (Period{{2026, 11, 9}, {2026, 11, 15}}));
  EXPECT_EQ(reports::Step(week, -1, three), (Period{{2026, 10, 26}, {2026, 11, 1}}));
}

TEST(Calendar, WeekdaysMonthsAndDays) {
  // 2026/04/27 is a Monday; the week of the tables starts on Monday.
  EXPECT_EQ(reports::WeekdayIndex({2026, 4, 27}), 0u);
  // Six days after Monday 4/27, which makes it the last day of a week that starts on Monday.
  EXPECT_EQ(reports::WeekdayText({2026, 5, 3}), Sjis("日"));
  EXPECT_EQ(reports::WeekdayText({2024, 2, 29}), Sjis("木"));
  EXPECT_EQ(reports::DateText({2026, 4, 3}), "2026/04/03");
  // A month counts as soon as one of its days is in the period, so 11/30 to 2/1 gives four months,
  // across the turn of the year.
  EXPECT_EQ(reports::MonthsOf({{2026, 11, 30}, {2027, 2, 1}}),
            (std::vector<records::Bytes>{"2026/11", "2026/12", "2027/01", "2027/02"}));
  // A period that ends before it starts holds no months, and below no days either, instead of a
  // negative or wrapped count.
  EXPECT_TRUE(reports::MonthsOf({{2026, 2, 1}, {2026, 1, 31}}).empty());
  EXPECT_EQ(reports::MonthOf({2028, 2, 10}), (Period{{2028, 2, 1}, {2028, 2, 29}}));
  // Both ends count: 2/27, 2/28, 3/1 and 3/2 make 4.
  EXPECT_EQ(reports::DaysIn({{2026, 2, 27}, {2026, 3, 2}}), 4u);
  EXPECT_EQ(reports::DaysIn({{2026, 3, 2}, {2026, 2, 27}}), 0u);
  EXPECT_EQ(reports::AddDays({2027, 1, 1}, -1), (Date{2026, 12, 31}));
}

}  // namespace
