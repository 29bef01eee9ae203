#pragma once
// The ledger of injury-benefit cases: the folder of case files read whole,
// what is to be done this month, the warnings, and the visits that went to
// a doctor with no case yet. No Qt; every text is a CP932 byte string.

#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"
#include "reports/ledger/injurycase.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"

namespace reports {

// The folder of the cases in the working folder.
records::Bytes CaseFolderName();  // 災害共済給付

// Whether a name in the folder of cases is a case's file: a name ending in
// .txt, not the lock or the temporary file of a save.
bool IsCaseFileName(std::string_view name);

struct LedgerCase {
  records::Bytes path;
  records::Bytes bytes;  // as read: the base of a save
  InjuryCase injury;
};

// A file of the folder that is no case that can be read: shown under
// 読み取れないファイル, never dropped.
struct UnreadableCase {
  records::Bytes path;
  records::Bytes problem;
};

struct Ledger {
  std::vector<LedgerCase> cases;  // by the visit's date, then the file's name
  std::vector<UnreadableCase> unreadable;
};

// Every case file of the folder of cases in folder (the working folder); an
// empty ledger when there is no such folder. Throws records::PlatformError
// when the folder is there but cannot be listed.
Ledger ReadLedger(std::string_view folder);

// The cases whose visit or, for a case opened by hand, whose injury falls
// in the period.
std::vector<const LedgerCase*> CasesIn(const Ledger& ledger, const Period& period);

// One thing to do this month, for a case.
struct LedgerTask {
  enum class Kind { AskForForm, CollectForm, FileClaim, WriteReport, HandOver };
  Kind kind;
  const LedgerCase* ledgerCase;
  std::size_t month = 0;  // the month of treatment it concerns, where it concerns one
};
records::Bytes TaskText(const LedgerTask& task);  // 様式を依頼する …

// 今月すること: the reports to write, the forms to ask for and to collect,
// the claims to file (a form in, the threshold reached), and the payments to
// hand to the guardians; declined cases ask for nothing.
std::vector<LedgerTask> TasksOf(const Ledger& ledger);

// The warnings of the ledger on today: a month of treatment whose claim
// lapses within three months, a case whose report was never written a month
// after its visit. Each a message (CP932) naming the case.
std::vector<records::Bytes> LedgerWarnings(const Ledger& ledger, const records::Date& today);

// The case made of a visit line of the kind on date (the same date, kind,
// arrival, class and number), or none.
const LedgerCase* CaseOfVisit(const Ledger& ledger, const records::Date& date, records::TVisitKind kind,
                              const Visit& visit);

// Whether the day's logs (ReadDay of the visit's date) still hold the line
// the case was made of, as it was; a case opened by hand has none to hold.
bool VisitStillLogged(const std::vector<DayLogVisits>& day, const CaseVisit& visit);
// What a case says when its line is no longer in the day's log (CP932).
records::Bytes VisitChangedNote();

// A visit of the period's logs that went to a doctor (IsReferral) and has no
// case yet, declined ones counting as cases.
struct ReferralWithoutCase {
  records::Date date;
  records::TVisitKind kind;
  records::Bytes line;
};
std::vector<ReferralWithoutCase> ReferralsWithoutCase(const std::vector<DayLogVisits>& logs,
                                                      const Ledger& ledger);

// The case's report fields in the order of the scheme's 災害報告書, one
// "項目：値" a line (CR LF), to copy into the online form.
records::Bytes ReportText(const InjuryCase& injury);

// The letter to the guardian asking for the clinic's 医療等の状況 of the
// case, signed with the school's name and the teacher's (CP932, CR LF).
records::Bytes GuardianLetter(const InjuryCase& injury, std::string_view school, std::string_view teacher,
                              const records::Date& today);

}  // namespace reports
