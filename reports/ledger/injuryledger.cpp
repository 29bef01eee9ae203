/*
 * Reads the case files of the working folder into a ledger and derives from it the open tasks, the
 * warnings, the referrals that have no case yet and the texts to print. ReadLedger comes first;
 * the other functions work on its result or on a single case and write nothing to disk. CasesIn,
 * TasksOf and CaseOfVisit hand out pointers into the ledger's list of cases, so the ledger must
 * outlive them and its list must not change while they are in use. Visits from the day logs are
 * tied to cases by comparing fields, as no identifier links them.
 */
#include "reports/ledger/injuryledger.h"

#include <algorithm>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"
#include "reports/ledger/injurycasefile.h"

namespace reports {
namespace {

using records::Bytes;
using records::Sjis;

// The name, the treatment and the line as a whole are left out of the comparison, so a visit still
// finds its case after one of them was corrected in the day log. A changed arrival time, class or
// number breaks the tie.
bool SameVisit(const CaseVisit& visit, const records::Date& date, records::TVisitKind kind,
               const Visit& line) {
  return visit.date == date && visit.kind == kind && visit.arrival == line.Value(records::Field::Arrival) &&
         visit.studentClass == line.Value(records::Field::Class) &&
         visit.number == line.Value(records::Field::Number);
}

Bytes CaseLabel(const LedgerCase& ledgerCase) {
  const CaseVisit& visit = ledgerCase.injury.visit;
  const records::Date& date = visit.date.year != 0 ? visit.date : ledgerCase.injury.occurredOn;
  Bytes label = DateText(date) + " " + visit.studentClass + " " + visit.number;
  if (!visit.name.empty()) label += " " + visit.name;
  return label;
}

// Returns a reference into the case, so it must not be kept longer than the case. The day of the
// injury stands in when there is no visit date.
const records::Date& DateOfCase(const InjuryCase& injury) {
  return injury.visit.date.year != 0 ? injury.visit.date : injury.occurredOn;
}

}  // namespace

Bytes CaseFolderName() { return Bytes(records::FolderNameOf(records::WorkingName::InjuryCases)); }

bool IsCaseFileName(std::string_view name) {
  // The test for an empty name has to come first, as front() of an empty view is undefined.
  return !name.empty() && name.front() != '.' && records::FileNameEndsWith(name, ".txt");
}

Ledger ReadLedger(std::string_view folder) {
  Ledger ledger;
  const Bytes cases = records::JoinPath(folder, CaseFolderName());
  // No folder means that no case was made yet, since CreateCase makes it with the first one. The
  // ledger is then empty and nothing is reported.
  if (!records::FolderExists(cases)) return ledger;
  std::vector<records::FolderEntry> entries = records::ListFolderEntries(cases, records::EntryDetail::Names);
  // Sorted by name so that the result does not depend on the order in which the folder lists its
  // files.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const records::FolderEntry& entry : entries) {
    if (!IsCaseFileName(entry.name)) continue;
    const Bytes path = records::JoinPath(cases, entry.name);
    Bytes bytes;
    try {
      bytes = records::ReadWholeFile(path);
    } catch (const records::PlatformError& error) {
      ledger.unreadable.push_back({path, error.text()});
      continue;
    }
    CaseReading reading = ReadCaseFile(path, bytes);
    if (!reading.injury) {
      ledger.unreadable.push_back({path, std::move(reading.problem)});
      continue;
    }
    // The bytes are kept beside the case because SaveCase needs them as its base. They can be
    // moved now, as the case holds its own copies of the texts.
    ledger.cases.push_back({path, std::move(bytes), std::move(*reading.injury)});
  }
  // The stable sort keeps the order by file name among cases of one day, so 01 stays before 02.
  std::stable_sort(ledger.cases.begin(), ledger.cases.end(), [](const LedgerCase& a, const LedgerCase& b) {
    return DateOfCase(a.injury) < DateOfCase(b.injury);
  });
  return ledger;
}

std::vector<const LedgerCase*> CasesIn(const Ledger& ledger, const Period& period) {
  std::vector<const LedgerCase*> in;
  for (const LedgerCase& ledgerCase : ledger.cases) {
    if (Within(DateOfCase(ledgerCase.injury), period)) in.push_back(&ledgerCase);
  }
  return in;
}

Bytes TaskText(const LedgerTask& task) {
  Bytes text = CaseLabel(*task.ledgerCase) + Sjis("：");
  // Called only for the kinds that concern a month. A task to write the report carries no month,
  // and its case may have none, so looking one up there could run past the end of the list.
  const auto monthText = [&task]() {
    const MedicalMonth& month = task.ledgerCase->injury.months[task.month];
    return month.provider + " " + (month.year != 0 ? MonthText(month.year, month.month) : Bytes()) + " ";
  };
  switch (task.kind) {
    case LedgerTask::Kind::WriteReport:
      return text + Sjis("災害報告書を書く");
    case LedgerTask::Kind::AskForForm:
      return text + monthText() + Sjis("医療等の状況を保護者に依頼する");
    case LedgerTask::Kind::CollectForm:
      return text + monthText() + Sjis("医療等の状況を受け取る");
    case LedgerTask::Kind::FileClaim:
      return text + monthText() + Sjis("給付を請求する");
    case LedgerTask::Kind::HandOver:
      return text + monthText() + Sjis("給付金を保護者へ渡す");
  }
  return text;
}

std::vector<LedgerTask> TasksOf(const Ledger& ledger) {
  std::vector<LedgerTask> tasks;
  for (const LedgerCase& ledgerCase : ledger.cases) {
    const InjuryCase& injury = ledgerCase.injury;
    if (injury.declined) continue;
    if (!injury.reported) tasks.push_back({LedgerTask::Kind::WriteReport, &ledgerCase});
    // The threshold is judged for the case as a whole, not month by month: with months of 300 and
    // 250 points, 550 together, both can be claimed although neither reaches 500 alone.
    const bool eligible = ReachesThreshold(injury);
    for (std::size_t i = 0; i < injury.months.size(); ++i) {
      const MedicalMonth& month = injury.months[i];
      switch (month.form) {
        case FormState::None:
          tasks.push_back({LedgerTask::Kind::AskForForm, &ledgerCase, i});
          break;
        case FormState::Requested:
          tasks.push_back({LedgerTask::Kind::CollectForm, &ledgerCase, i});
          break;
        case FormState::Received:
          if (eligible && !month.filed) tasks.push_back({LedgerTask::Kind::FileClaim, &ledgerCase, i});
          break;
        case FormState::Filed:
          break;
      }
      // Stands outside the switch because it follows from the decided amount and not from the
      // state of the form, so a month can give this task besides another.
      if (month.decided && !month.handedOver) tasks.push_back({LedgerTask::Kind::HandOver, &ledgerCase, i});
    }
  }
  return tasks;
}

std::vector<Bytes> LedgerWarnings(const Ledger& ledger, const records::Date& today) {
  std::vector<Bytes> warnings;
  for (const LedgerCase& ledgerCase : ledger.cases) {
    const InjuryCase& injury = ledgerCase.injury;
    if (injury.declined) continue;
    // The thirtieth day itself gives no warning yet: for a case of 1 December the limit is 31
    // December, and the warning appears from 1 January.
    if (!injury.reported && AddDays(DateOfCase(injury), 30) < today) {
      warnings.push_back(CaseLabel(ledgerCase) + Sjis("：災害報告書がまだ書かれていません"));
    }
    for (const MedicalMonth& month : injury.months) {
      // Without a month of treatment there is no lapse date to work out, so such an entry is
      // passed over before NearLapse sees it.
      if (month.year == 0 || !NearLapse(month, today)) continue;
      // The last day still counts as open. For April 2025 the date is 30 April 2027: on that day
      // the text says that the claim will lapse, from 1 May that it has.
      const records::Date lapse = LapseDate(month.year, month.month);
      warnings.push_back(CaseLabel(ledgerCase) + Sjis("：") + month.provider + " " +
                         MonthText(month.year, month.month) + Sjis(" の請求は ") + DateText(lapse) +
                         Sjis(lapse < today ? " で時効になりました" : " で時効になります"));
    }
  }
  return warnings;
}

const LedgerCase* CaseOfVisit(const Ledger& ledger, const records::Date& date, records::TVisitKind kind,
                              const Visit& visit) {
  for (const LedgerCase& ledgerCase : ledger.cases) {
    if (SameVisit(ledgerCase.injury.visit, date, kind, visit)) return &ledgerCase;
  }
  return nullptr;
}

bool VisitStillLogged(const std::vector<DayLogVisits>& day, const CaseVisit& visit) {
  // A case opened by hand has no line to look for, so it is not reported as changed.
  if (visit.line.empty()) return true;
  for (const DayLogVisits& log : day) {
    if (log.kind != visit.kind || log.date != visit.date) continue;
    for (const Visit& logged : log.visits) {
      // The whole line must be the same, unlike in SameVisit, so any edit counts as a change. The
      // caller has to pass the logs of the visit's day; without them the visit counts as gone.
      if (logged.LineView() == visit.line) return true;
    }
  }
  return false;
}

Bytes VisitChangedNote() {
  return Sjis(
      "この来室の行は、記録を作ったあとで日々の記録から変更または削除されています。"
      "ここには作ったときの写しを残しています。");
}

std::vector<ReferralWithoutCase> ReferralsWithoutCase(const std::vector<DayLogVisits>& logs,
                                                      const Ledger& ledger) {
  std::vector<ReferralWithoutCase> referrals;
  for (const DayLogVisits& log : logs) {
    for (const Visit& visit : log.visits) {
      // Whether the line could be read is asked before its treatment is, so a broken line is
      // skipped and not offered as a referral.
      if (!visit.Readable() || !IsReferral(log.kind, visit.Value(records::Field::Treatment))) continue;
      if (CaseOfVisit(ledger, log.date, log.kind, visit) == nullptr)
        referrals.push_back({log.date, log.kind, visit.Line()});
    }
  }
  return referrals;
}

Bytes ReportText(const InjuryCase& injury) {
  // A line is written even when its value is empty, so the text has the same eight labels in the
  // same order for each case.
  const auto line = [](const char* label, std::string_view value) {
    return Sjis(label) + Sjis("：") + Bytes(value) + "\r\n";
  };
  Bytes situation = SituationText(injury.situation);
  if (!injury.situationDetail.empty()) situation += Sjis("（") + injury.situationDetail + Sjis("）");
  Bytes text;
  text += line("学年・組・番号", injury.visit.studentClass + " " + injury.visit.number);
  text += line("氏名", injury.visit.name);
  text += line("災害発生の日時", (injury.occurredOn.year != 0 ? DateText(injury.occurredOn) + " " : Bytes()) +
                                     injury.occurredWhen);
  text += line("場合", situation);
  text += line("場所", injury.place);
  text += line("部位", injury.bodyPart);
  text += line("傷病名", injury.diagnosis);
  text += line("災害発生の状況", injury.account);
  return text;
}

// The school and the teacher go into the text unconverted, so they must already be CP932 like the
// rest.
Bytes GuardianLetter(const InjuryCase& injury, std::string_view school, std::string_view teacher,
                     const records::Date& today) {
  const CaseVisit& visit = injury.visit;
  Bytes text;
  text += DateText(today) + "\r\n";
  text += visit.studentClass + " " + visit.number + " " + visit.name + Sjis(" さんの保護者様") + "\r\n\r\n";
  text += Bytes(school) + "\r\n" + Sjis("養護教諭 ") + Bytes(teacher) + "\r\n\r\n";
  text += Sjis("災害共済給付（日本スポーツ振興センター）の医療費の請求について") + "\r\n\r\n";
  text += Sjis("このたびの ") + DateText(injury.occurredOn) + Sjis(" のけが（") +
          (injury.diagnosis.empty() ? Sjis("負傷") : injury.diagnosis) +
          Sjis(
              "）で受診された医療機関・薬局ごと、月ごとに、「医療等の状況」の用紙に記入してもらい、"
              "学校へお届けください。") +
          "\r\n";
  // The 5,000 yen, the 500 points and the four tenths are typed into this sentence and not taken
  // from kThresholdPoints or BenefitYen. If the rule changes, both places need the change.
  text += Sjis(
              "初診から治ゆまでの医療費の総額が 5,000 円（500 点）以上のとき、医療費の 4 割が給付されます。"
              "給付金は学校を通してお渡しします。") +
          "\r\n";
  text += Sjis("請求は、受診した月の翌月から 2 年を過ぎるとできなくなります。") + "\r\n";
  if (!injury.months.empty()) {
    text += "\r\n" + Sjis("これまでにお知らせいただいた受診：") + "\r\n";
    for (const MedicalMonth& month : injury.months) {
      text += Sjis("・") + month.provider + " " +
              (month.year != 0 ? MonthText(month.year, month.month) : Bytes()) + "\r\n";
    }
  }
  return text;
}

}  // namespace reports
