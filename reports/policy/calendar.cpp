/*
 * Does the date arithmetic of the reports and writes dates as text. Days are counted by converting
 * to chrono's sys_days and back, and periods include both ends, so an end is often found as the
 * day before the next start. SchoolTerms derives years and terms from its list of starts;
 * PeriodHolding builds on it, KindOf recognises a period by rebuilding it with PeriodHolding, and
 * Step uses both to move to a neighbour.
 */
#include "reports/policy/calendar.h"

#include <string>

#include "records/codepage.h"
#include "records/dates.h"

namespace reports {
namespace {

records::Bytes Digits(int value, int width) {
  records::Bytes text = std::to_string(value);
  // Pads with zeros but never cuts: 4 at width 2 gives 04, and a longer number stays whole.
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// The place of a month and day in a school year that starts on `start`.
int PlaceInYear(const MonthDay& day, const MonthDay& start) {
  const int months = (day.month - start.month + 12) % 12;
  // With 32 places a month, no day reaches into the next one. From a start of 1 April, 1 September
  // is 5 * 32 + 1 = 161 and 1 January 9 * 32 + 1 = 289.
  const int place = months * 32 + day.day;
  // A day in the starting month but before the starting day closes the school year: with a start
  // of 10 April, 5 April gets 5 + 384 = 389, above the 383 that any other day can reach.
  return day.month == start.month && day.day < start.day ? place + 12 * 32 : place;
}

bool IsDayOfMonth(const MonthDay& day) {
  // A year without 29 February: a term must start every year.
  return records::IsValidDate({2001, day.month, day.day});
}

}  // namespace

std::chrono::sys_days DaysOf(const records::Date& date) {
  // The date is not checked: chrono carries a day past the month's end onward, so 31 April becomes
  // 1 May, but the month must be 1 to 12.
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
}

records::Date DateOf(std::chrono::sys_days days) {
  const std::chrono::year_month_day date{days};
  return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day()))};
}

records::Date AddDays(const records::Date& date, long days) {
  return DateOf(DaysOf(date) + std::chrono::days{days});
}

std::size_t DaysIn(const Period& period) {
  const auto first = DaysOf(period.first);
  const auto last = DaysOf(period.last);
  // The test for a reversed period comes first because a negative difference would turn into a
  // huge unsigned count.
  return last < first ? 0 : static_cast<std::size_t>((last - first).count() + 1);
}

bool Within(const records::Date& date, const Period& period) {
  return period.first <= date && date <= period.last;
}

// Moves Sunday from 0 to 6 and Monday from 1 to 0, the order in which WeekdayNames lists its
// texts.
std::size_t WeekdayIndex(const records::Date& date) {
  // chrono counts from Sunday.
  return (std::chrono::weekday{DaysOf(date)}.c_encoding() + 6) % 7;
}

const std::array<records::Bytes, 7>& WeekdayNames() {
  static const std::array<records::Bytes, 7> names = {
      records::Sjis("月"), records::Sjis("火"), records::Sjis("水"), records::Sjis("木"),
      records::Sjis("金"), records::Sjis("土"), records::Sjis("日")};
  return names;
}

records::Bytes WeekdayText(const records::Date& date) { return WeekdayNames()[WeekdayIndex(date)]; }

records::Date LastDayOfMonth(int year, int month) { return {year, month, records::DaysInMonth(year, month)}; }

Period MonthOf(const records::Date& date) {
  return {{date.year, date.month, 1}, LastDayOfMonth(date.year, date.month)};
}

records::Bytes MonthText(int year, int month) { return Digits(year, 4) + "/" + Digits(month, 2); }

records::Bytes DateText(const records::Date& date) {
  return MonthText(date.year, date.month) + "/" + Digits(date.day, 2);
}

records::Bytes PeriodText(const Period& period) {
  if (period.first == period.last) return DateText(period.first);
  return DateText(period.first) + records::Sjis("～") + DateText(period.last);
}

std::vector<records::Bytes> MonthsOf(const Period& period) {
  std::vector<records::Bytes> months;
  // Needed for a period reversed within one month, since the loop compares only year and month and
  // would still list that month.
  if (period.last < period.first) return months;
  for (int year = period.first.year, month = period.first.month;
       year < period.last.year || (year == period.last.year && month <= period.last.month);) {
    months.push_back(MonthText(year, month));
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return months;
}

SchoolTerms::SchoolTerms() : starts_{{4, 1}, {9, 1}, {1, 1}} {}

bool SchoolTerms::CanStart(const MonthDay& day) { return IsDayOfMonth(day); }

std::optional<SchoolTerms> SchoolTerms::From(const std::vector<MonthDay>& starts) {
  if (starts.size() < 2 || starts.size() > 3) return std::nullopt;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (!IsDayOfMonth(starts[i])) return std::nullopt;
    // Places are measured from the first start and must strictly rise, so a repeated start is
    // refused, as is 1 April, 1 January, 1 September (1, 289, 161).
    if (i > 0 && PlaceInYear(starts[i], starts[0]) <= PlaceInYear(starts[i - 1], starts[0]))
      return std::nullopt;
  }
  return SchoolTerms(starts);
}

int SchoolTerms::SchoolYearNumber(const records::Date& date) const {
  // With a start of 1 April, 31 March 2027 belongs to school year 2026 and 1 April 2027 to 2027.
  return MonthDay{date.month, date.day} >= starts_[0] ? date.year : date.year - 1;
}

records::Date SchoolTerms::StartOf(int schoolYear, std::size_t term) const {
  const MonthDay& start = starts_[term];
  // A start earlier in the calendar than the first one falls in the following year: the term from
  // 1 January of school year 2026 starts on 2027/01/01. The term index is not checked and must be
  // below Count().
  const int year = start >= starts_[0] ? schoolYear : schoolYear + 1;
  return {year, start.month, start.day};
}

Period SchoolTerms::SchoolYear(int schoolYear) const {
  return {StartOf(schoolYear, 0), AddDays(StartOf(schoolYear + 1, 0), -1)};
}

Period SchoolTerms::SchoolYearOf(const records::Date& date) const {
  return SchoolYear(SchoolYearNumber(date));
}

Period SchoolTerms::Term(int schoolYear, std::size_t term) const {
  // The last term has no successor in the list, so it ends before the first term of the next
  // school year.
  const records::Date next =
      term + 1 < starts_.size() ? StartOf(schoolYear, term + 1) : StartOf(schoolYear + 1, 0);
  return {StartOf(schoolYear, term), AddDays(next, -1)};
}

std::size_t SchoolTerms::TermIndexOf(const records::Date& date) const {
  const int schoolYear = SchoolYearNumber(date);
  // SchoolYearNumber has already placed the date on or after the first term's start, so the search
  // can begin at 0. For 2027/01/10 and the default terms it passes 2026/09/01 and 2027/01/01 and
  // gives 2.
  std::size_t term = 0;
  while (term + 1 < starts_.size() && StartOf(schoolYear, term + 1) <= date) ++term;
  return term;
}

Period SchoolTerms::TermOf(const records::Date& date) const {
  return Term(SchoolYearNumber(date), TermIndexOf(date));
}

Period PeriodHolding(PeriodKind kind, const records::Date& date, const SchoolTerms& terms) {
  switch (kind) {
    case PeriodKind::Month:
      return MonthOf(date);
    case PeriodKind::Term:
      return terms.TermOf(date);
    case PeriodKind::SchoolYear:
      return terms.SchoolYearOf(date);
    case PeriodKind::Day:
    case PeriodKind::Days:
      break;
  }
  return {date, date};
}

PeriodKind KindOf(const Period& period, const SchoolTerms& terms) {
  // The order settles ties: a term that is exactly one calendar month is a Month. With the default
  // terms, 1 April to 31 August is a Term, and to 30 August it is Days.
  for (const PeriodKind kind :
       {PeriodKind::Day, PeriodKind::Month, PeriodKind::Term, PeriodKind::SchoolYear}) {
    if (PeriodHolding(kind, period.first, terms) == period) return kind;
  }
  return PeriodKind::Days;
}

Period Step(const Period& period, int steps, const SchoolTerms& terms) {
  const PeriodKind kind = KindOf(period, terms);
  if (kind == PeriodKind::Days) {
    // 10 to 16 April is 7 days, so one step back gives 3 to 9 April.
    const long length = static_cast<long>(DaysIn(period)) * steps;
    return {AddDays(period.first, length), AddDays(period.last, length)};
  }
  Period stepped = period;
  // Each step takes the whole period holding the day next to the last one, so lengths may differ,
  // as from March back to February. The kind stays the one found at the start.
  for (; steps < 0; ++steps) stepped = PeriodHolding(kind, AddDays(stepped.first, -1), terms);
  for (; steps > 0; --steps) stepped = PeriodHolding(kind, AddDays(stepped.last, 1), terms);
  return stepped;
}

const char* SchoolTerms::TermName(std::size_t term) const {
  // Unlike the other texts here, these names are not passed through Sjis; a caller that joins them
  // to CP932 text must convert them first.
  if (starts_.size() == 2) return term == 0 ? "前期" : "後期";
  static const char* const names[] = {"1学期", "2学期", "3学期"};
  return names[term];
}

records::Bytes KanjiDateText(const records::Date& date) {
  return std::to_string(date.year) + records::Sjis("年") + std::to_string(date.month) + records::Sjis("月") +
         std::to_string(date.day) + records::Sjis("日（") + WeekdayText(date) + records::Sjis("）");
}

records::Bytes EraText(int year, int month, int day) {
  // A month without a day is judged by its 1st: May 2019 is already 令和元年, but January 1989 comes
  // before the 8th and is written as 1989年.
  const records::Date date{year, month, day == 0 ? 1 : day};
  records::Bytes text;
  const auto era = [&](const char* name, int first) {
    // An era's first calendar year counts as 1, written 元: 2026 gives 2026 - 2019 + 1 = 8, and
    // April 2019 gives 平成31年.
    const int number = year - first + 1;
    text = records::Sjis(name) + (number == 1 ? records::Sjis("元") : std::to_string(number));
  };
  if (!(date < records::Date{2019, 5, 1})) {
    era("令和", 2019);
  } else if (!(date < records::Date{1989, 1, 8})) {
    era("平成", 1989);
  } else {
    text = std::to_string(year);
  }
  text += records::Sjis("年") + std::to_string(month) + records::Sjis("月");
  if (day != 0) text += std::to_string(day) + records::Sjis("日");
  return text;
}

}  // namespace reports
