/*
 * Works out how an injury case stands: the stage its claim has reached, the benefit for a cost,
 * when a month of care lapses, and which entries contradict each other. A case starts from one
 * day-log line, which gives the visit, the day, the time and, for a surgical line, a suggested
 * situation and the body parts. The stage is computed from the case's flags, dates and months at
 * the time of asking. Fixed tables tie enum values to their words, which are held as UTF-8 and
 * converted to CP932 before they are compared or returned.
 */
#include "reports/ledger/injurycase.h"

#include <algorithm>
#include <array>
#include <utility>

#include "records/codepage.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"

namespace reports {
namespace {

using records::Bytes;
using records::Sjis;

struct SituationRow {
  Situation situation;
  const char* text;  // UTF-8
};

// The row order is also the order Situations() hands out. Situation::None has no row, so it reads
// as empty text. The array size must match the rows: a larger one would leave rows with a null
// text.
constexpr std::array<SituationRow, 8> kSituations{{
    {Situation::Subject, "各教科"},
    {Situation::SpecialActivity, "特別活動"},
    {Situation::SchoolEvent, "学校行事"},
    {Situation::ExtraCurricular, "課外指導"},
    {Situation::Break, "休憩時間"},
    {Situation::Dormitory, "寄宿舎"},
    {Situation::Commuting, "通学中"},
    {Situation::TechnicalLiaison, "技能連携授業"},
}};

// Derived from the table at compile time, so the two orders cannot drift apart. Its static storage
// keeps the span from Situations() valid after the call.
constexpr std::array<Situation, kSituations.size()> kSituationOrder = [] {
  std::array<Situation, kSituations.size()> order{};
  for (std::size_t i = 0; i < kSituations.size(); ++i) order[i] = kSituations[i].situation;
  return order;
}();

// The surgical window's 発生日時 and the 場合 each one means. Before lessons,
// between them, at lunch and after school are the scheme's 休憩時間; the
// daily cleaning is a 特別活動.
struct OccurrenceRow {
  const char* occurrence;  // UTF-8
  Situation situation;
};

// Matched as whole texts, so the full-width digits matter: a half-width 1 in 授業中１限 would find no
// row.
constexpr std::array<OccurrenceRow, 15> kOccurrences{{
    {"授業前", Situation::Break},
    {"授業中１限", Situation::Subject},
    {"授業中２限", Situation::Subject},
    {"授業中３限", Situation::Subject},
    {"授業中４限", Situation::Subject},
    {"授業中５限", Situation::Subject},
    {"授業中６限", Situation::Subject},
    {"授業中７限", Situation::Subject},
    {"休み時間", Situation::Break},
    {"昼休み", Situation::Break},
    {"掃除中", Situation::SpecialActivity},
    {"部活中", Situation::ExtraCurricular},
    {"放課後", Situation::Break},
    {"通学中", Situation::Commuting},
    {"学校行事中", Situation::SchoolEvent},
}};

struct FormRow {
  FormState state;
  const char* text;  // UTF-8
};

constexpr std::array<FormRow, 3> kForms{{
    {FormState::Requested, "依頼した"},
    {FormState::Received, "受け取った"},
    {FormState::Filed, "提出した"},
}};

// substr stops at the end of the text, so a text shorter than the start compares unequal instead
// of reading past it.
bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// How many months the month (year, month) is after (fromYear, fromMonth).
long MonthsBetween(int fromYear, int fromMonth, int year, int month) {
  // Negative when the month comes earlier. From November 2024 to February 2025: 1 * 12 + (2 - 11)
  // = 3.
  return (static_cast<long>(year) - fromYear) * 12 + (month - fromMonth);
}

Bytes MonthOfText(const MedicalMonth& month) { return MonthText(month.year, month.month); }

}  // namespace

std::span<const Situation> Situations() { return kSituationOrder; }

Bytes SituationText(Situation situation) {
  for (const SituationRow& row : kSituations) {
    if (row.situation == situation) return Sjis(row.text);
  }
  return {};
}

Situation SituationOfText(std::string_view text) {
  for (const SituationRow& row : kSituations) {
    if (text == Sjis(row.text)) return row.situation;
  }
  return Situation::None;
}

Situation SuggestedSituation(std::string_view occurrence) {
  for (const OccurrenceRow& row : kOccurrences) {
    if (occurrence == Sjis(row.occurrence)) return row.situation;
  }
  return Situation::None;
}

records::Lines PlaceChoices() {
  records::Lines choices;
  for (const char* place : {"教室", "廊下", "階段", "体育館", "運動場", "プール", "特別教室", "武道場",
                            "トイレ", "校外", "通学路"}) {
    choices.push_back(Sjis(place));
  }
  return choices;
}

records::Lines DiagnosisChoices() {
  records::Lines choices;
  for (const char* diagnosis :
       {"骨折", "捻挫", "打撲", "挫創", "挫傷", "切創", "擦過傷", "脱臼", "熱中症", "歯牙破折", "眼外傷"}) {
    choices.push_back(Sjis(diagnosis));
  }
  return choices;
}

// The two windows word a referral differently, so the kind picks the prefix. Whatever follows the
// prefix is ignored.
bool IsReferral(records::TVisitKind kind, std::string_view treatment) {
  return StartsWith(treatment, Sjis(kind == records::vkInternal ? "医療機関受診" : "医療受診"));
}

Bytes FormStateText(FormState state) {
  for (const FormRow& row : kForms) {
    if (row.state == state) return Sjis(row.text);
  }
  return {};
}

// Empty text is the valid state None, while an unknown word gives nullopt, so a caller can tell
// the two apart. SituationOfText folds both into None.
std::optional<FormState> FormStateOfText(std::string_view text) {
  if (text.empty()) return FormState::None;
  for (const FormRow& row : kForms) {
    if (text == Sjis(row.text)) return row.state;
  }
  return std::nullopt;
}

// Months without a cost are passed over, so the total covers only what is known so far.
long TotalPoints(const InjuryCase& injury) {
  long total = 0;
  for (const MedicalMonth& month : injury.months) {
    if (month.cost) total += month.cost->Points();
  }
  return total;
}

bool ReachesThreshold(const InjuryCase& injury) { return TotalPoints(injury) >= kThresholdPoints; }

long BenefitYen(const Cost& cost) {
  const long yen = cost.yen ? cost.amount : cost.amount * 10;
  // Multiplies before dividing to lose less to rounding: 1234 yen gives 4936 / 10 = 493, where
  // dividing first would give 492. A cost of 500 points is 5000 yen and gives 2000.
  return yen * 4 / 10;
}

records::Date LapseDate(int year, int month) { return LastDayOfMonth(year + 2, month); }

// Stays true after the lapse date too, until the month is filed. Care in May 2024 lapses on 31 May
// 2026; three months back is February, which has no 31st, so the warning starts on 28 February
// 2026.
bool NearLapse(const MedicalMonth& month, const records::Date& today) {
  if (month.filed) return false;
  const records::Date lapse = LapseDate(month.year, month.month);
  // From the same day three months before the lapse (the last day of that
  // month where it is shorter) on.
  int year = lapse.year;
  int warnMonth = lapse.month - 3;
  if (warnMonth < 1) {
    // A lapse in January gives 1 - 3 = -2, which becomes October of the year before.
    warnMonth += 12;
    --year;
  }
  const records::Date monthEnd = LastDayOfMonth(year, warnMonth);
  const records::Date warnFrom{year, warnMonth, std::min(lapse.day, monthEnd.day)};
  return today >= warnFrom;
}

// The order of the tests decides: a declined case is not eligible whatever else it holds, and an
// unreported one goes no further.
CaseState StateOf(const InjuryCase& injury) {
  if (injury.declined) return CaseState::NotEligible;
  if (!injury.reported) return CaseState::NotReported;
  // A case without months has no costs yet, so ended treatment alone cannot make it ineligible.
  bool allCosts = !injury.months.empty();
  for (const MedicalMonth& month : injury.months) {
    if (!month.cost) allCosts = false;
  }
  if (!ReachesThreshold(injury)) {
    // Below the threshold the case is closed only when no more cost can come: treatment is over
    // and the months all have theirs.
    if (injury.treatmentEnded && allCosts) return CaseState::NotEligible;
    return CaseState::AwaitingCost;
  }
  bool allFiled = true;
  bool allPaid = true;
  for (const MedicalMonth& month : injury.months) {
    // A missing cost outranks filing and payment, even when the other months already reach the
    // threshold.
    if (!month.cost) return CaseState::AwaitingCost;
    if (!month.filed) allFiled = false;
    if (!month.decided || !month.handedOver) allPaid = false;
  }
  if (!allFiled) return CaseState::AwaitingFiling;
  // Ongoing treatment keeps a fully paid case open, since further months may follow.
  if (!allPaid || !injury.treatmentEnded) return CaseState::AwaitingPayment;
  return CaseState::Done;
}

Bytes CaseStateText(CaseState state) {
  switch (state) {
    case CaseState::NotReported:
      return Sjis("報告前");
    case CaseState::AwaitingCost:
      return Sjis("医療費待ち");
    case CaseState::AwaitingFiling:
      return Sjis("提出待ち");
    case CaseState::AwaitingPayment:
      return Sjis("支払待ち");
    case CaseState::Done:
      return Sjis("完了");
    case CaseState::NotEligible:
      return Sjis("対象外");
  }
  return {};
}

std::vector<Bytes> CaseProblems(const InjuryCase& injury) {
  std::vector<Bytes> problems;
  // A year of 0 marks a case without a visit, which has no day to compare with.
  const bool fromVisit = injury.visit.date.year != 0;
  if (fromVisit && injury.occurredOn > injury.visit.date) {
    problems.push_back(Sjis("災害発生の日が来室の日 ") + DateText(injury.visit.date) + Sjis(" より後です"));
  }
  if (fromVisit && injury.reported && *injury.reported < injury.visit.date) {
    problems.push_back(Sjis("報告の日が来室の日 ") + DateText(injury.visit.date) + Sjis(" より前です"));
  }
  for (const MedicalMonth& month : injury.months) {
    // Only months are compared: an injury on 20 April and care in April agree. A month with year 0
    // is not checked.
    if (month.year != 0 &&
        MonthsBetween(injury.occurredOn.year, injury.occurredOn.month, month.year, month.month) < 0) {
      problems.push_back(Sjis("診療月 ") + MonthOfText(month) + Sjis(" が災害発生の月より前です"));
    }
    if (month.cost && month.cost->amount <= 0) {
      problems.push_back(Sjis("診療月 ") + MonthOfText(month) + Sjis(" の医療費が 0 以下です"));
    }
    if (month.filed && month.filed->year != 0 &&
        MonthsBetween(month.year, month.month, month.filed->year, month.filed->month) < 0) {
      problems.push_back(Sjis("診療月 ") + MonthOfText(month) + Sjis(" の提出日が診療月より前です"));
    }
  }
  return problems;
}

InjuryCase CaseFromVisit(records::TVisitKind kind, const records::Date& date, std::string_view line) {
  const Visit visit(kind, Bytes(line));
  InjuryCase injury;
  injury.visit = {date,
                  kind,
                  Bytes(visit.Value(records::Field::Arrival)),
                  Bytes(visit.Value(records::Field::Class)),
                  Bytes(visit.Value(records::Field::Number)),
                  Bytes(visit.Value(records::Field::Name)),
                  Bytes(line)};
  injury.occurredOn = date;
  if (kind == records::vkSurgical) {
    injury.occurredWhen = Bytes(visit.Value(records::Field::Occurrence));
    // Suggested before the arrival time can stand in below, so a time is not looked up as an
    // occurrence.
    injury.situation = SuggestedSituation(injury.occurredWhen);
    Bytes parts;
    for (const records::Field part :
         {records::Field::BodyPart1, records::Field::BodyPart2, records::Field::BodyPart3}) {
      const std::string_view value = visit.Value(part);
      if (value.empty()) continue;
      // The separator goes in only between filled parts, so an empty second part leaves no doubled
      // "・".
      if (!parts.empty()) parts += Sjis("・");
      parts += value;
    }
    injury.bodyPart = std::move(parts);
  } else {
    injury.occurredWhen = Bytes(visit.Value(records::Field::Onset));
  }
  if (injury.occurredWhen.empty()) injury.occurredWhen = injury.visit.arrival;
  return injury;
}

}  // namespace reports
