#pragma once
// A case of the injury-benefit scheme (災害共済給付): an injury at school, or
// an illness under the school's supervision, that went to a doctor, followed
// from the visit it came from to the last payment. The rules of the scheme
// that the ledger applies (the 場合 suggested by the visit's 発生日時, the
// 500 点 threshold, the two-year lapse, the state of a case) live here; the
// case's file form and its safe save are in injurycasefile.h. No Qt; every
// text is a CP932 byte string.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/kind.h"
#include "records/regional.h"

namespace reports {

// The visit a case came from, as its line stood when the case was made: the
// case keeps its own copy, so that it says what it came from even when the
// day log's line is later changed or deleted.
struct CaseVisit {
  records::Date date;
  records::TVisitKind kind = records::vkSurgical;
  records::Bytes arrival;  // 10:27
  records::Bytes studentClass;
  records::Bytes number;
  records::Bytes name;
  records::Bytes line;  // the visit line as it was; empty for a case opened by hand
  friend bool operator==(const CaseVisit&, const CaseVisit&) = default;
};

// The 場合 of the scheme's report (災害報告書), in its order.
enum class Situation {
  None,
  Subject,           // 各教科（科目）
  SpecialActivity,   // 特別活動（学校行事を除く）
  SchoolEvent,       // 学校行事
  ExtraCurricular,   // 課外指導（部活動など）
  Break,             // 休憩時間中
  Dormitory,         // 寄宿舎にあるとき
  Commuting,         // 通学中
  TechnicalLiaison,  // 技能連携授業
};

// Every 場合 but None, in the report's order, with its text.
std::span<const Situation> Situations();
records::Bytes SituationText(Situation situation);
// The 場合 of a text that SituationText gives; None for any other.
Situation SituationOfText(std::string_view text);

// The 場合 that the visit's 発生日時 (an injury's, as the surgical window
// offers them) suggests: 授業中３限 → 各教科, 昼休み → 休憩時間, 部活中 →
// 課外指導 and so on; None where it says nothing (その他, a typed text).
Situation SuggestedSituation(std::string_view occurrence);

// The choices the case offers for its place and its diagnosis (any other
// text may be typed), in the scheme's common order.
records::Lines PlaceChoices();      // 教室, 廊下, 階段, 体育館, 運動場, プール, 校外 …
records::Lines DiagnosisChoices();  // 骨折, 捻挫, 打撲, 挫創, 脱臼, 熱中症 …

// Whether a visit's 処置 sends the pupil to a doctor: 医療受診（…） of an
// injury, 医療機関受診（…） of an illness. Such a visit may start a case.
bool IsReferral(records::TVisitKind kind, std::string_view treatment);

// How far the guardian's form of the clinic's costs (医療等の状況) has come.
enum class FormState { None, Requested, Received, Filed };
records::Bytes FormStateText(FormState state);  // 依頼した, 受け取った, 提出した; empty for None
std::optional<FormState> FormStateOfText(std::string_view text);

// A cost as the form gives it: in points (点, ten yen each) or in yen.
struct Cost {
  long amount = 0;
  bool yen = false;
  long Points() const { return yen ? amount / 10 : amount; }
  friend bool operator==(const Cost&, const Cost&) = default;
};

// One clinic's or pharmacy's month of treatment and the claim made for it.
struct MedicalMonth {
  records::Bytes provider;  // the clinic or pharmacy
  int year = 0;
  int month = 0;
  FormState form = FormState::None;
  std::optional<Cost> cost;                 // once the form tells it
  std::optional<records::Date> filed;       // 提出日
  std::optional<long> decided;              // 給付決定額, yen
  std::optional<records::Date> handedOver;  // 保護者へ渡した日
  friend bool operator==(const MedicalMonth&, const MedicalMonth&) = default;
};

struct InjuryCase {
  CaseVisit visit;
  records::Date occurredOn;     // 災害発生の日
  records::Bytes occurredWhen;  // the time or the period: 10:20, 授業中３限
  Situation situation = Situation::None;
  records::Bytes situationDetail;  // the subject, the sport or the club
  records::Bytes place;            // 教室, 体育館 …, or a typed text
  records::Bytes bodyPart;
  records::Bytes diagnosis;               // 傷病名
  records::Bytes account;                 // 災害発生の状況, as the teacher writes it
  std::optional<records::Date> reported;  // when the report was filed
  bool declined = false;                  // the teacher decided it is no claim
  bool treatmentEnded = false;            // the doctor's treatment is over
  std::vector<MedicalMonth> months;
  friend bool operator==(const InjuryCase&, const InjuryCase&) = default;
};

// The scheme pays once the medical cost from the first visit reaches 500
// points (5,000 yen), at four tenths of the cost.
inline constexpr long kThresholdPoints = 500;
long TotalPoints(const InjuryCase& injury);
bool ReachesThreshold(const InjuryCase& injury);
// What the scheme pays for a cost in yen: four tenths of it.
long BenefitYen(const Cost& cost);

// The last day on which a claim for a month of treatment can still be made:
// the right lapses two years after the month of treatment, at the end of
// that month two years on (a treatment in April 2025 may be claimed up to
// 30 April 2027).
records::Date LapseDate(int year, int month);
// Whether an unfiled month of the case lapses within three months of today
// (or has lapsed).
bool NearLapse(const MedicalMonth& month, const records::Date& today);

// The state of a case at a glance.
enum class CaseState {
  NotReported,      // 報告前: the report has not been written
  AwaitingCost,     // 医療費待ち: a form asked for or not yet asked, or no month yet
  AwaitingFiling,   // 提出待ち: forms in, the threshold reached, a claim to file
  AwaitingPayment,  // 支払待ち: filed, not yet paid and handed over
  Done,             // 完了
  NotEligible,      // 対象外: declined, or the treatment ended under the threshold
};
CaseState StateOf(const InjuryCase& injury);
records::Bytes CaseStateText(CaseState state);

// The problems of a case as the teacher entered it, each a message (CP932):
// a date before the visit, a month of treatment before the injury, a cost
// that is not positive. Empty when the case is sound.
std::vector<records::Bytes> CaseProblems(const InjuryCase& injury);

// A case made from a visit line of the kind, on date: the visit copied, the
// date, 発生日時, body part and 場合 prefilled from it.
InjuryCase CaseFromVisit(records::TVisitKind kind, const records::Date& date, std::string_view line);

}  // namespace reports
