/*
 * Lists the injury-benefit cases of the working folder by school year and state, with the tasks
 * and warnings drawn from them, and lets the teacher open, add, copy and export them. Refresh
 * reads the whole ledger into ledger_ and refills the boxes and lists, while a changed filter only
 * runs ShowCases over what was read. shown_ points into ledger_.cases in the order of the table's
 * rows, so it is good only until the next read. Saves go through SaveCaseEdited, which
 * EditCaseOfVisit and OfferCasesOfDay also use without this window. After its own saves the window
 * reads everything again and emits casesChanged.
 */
#include "windows/ledgerform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/ledger/injurycasefile.h"
#include "reports/ledger/injuryreport.h"
#include "reports/logs/visits.h"
#include "reports/policy/outputguard.h"
#include "reports/stats/hidenames.h"
#include "windows/casedialog.h"
#include "windows/displaytext.h"
#include "windows/namesonscreen.h"
#include "windows/reportdialogs.h"
#include "windows/screenfit.h"

namespace windows {
namespace {

// Both stand as item data among the real years and states, so no school year and no CaseState may
// have the value -1.
constexpr int kAllYears = -1;
constexpr int kAllStates = -1;

// The order of the state box. A state left out here could not be filtered for, though its cases
// would still show under すべて.
const reports::CaseState kStates[] = {
    reports::CaseState::NotReported,     reports::CaseState::AwaitingCost, reports::CaseState::AwaitingFiling,
    reports::CaseState::AwaitingPayment, reports::CaseState::Done,         reports::CaseState::NotEligible,
};

// A case entered by hand has no visit, which its year 0 tells, and is dated by the day of the
// accident instead. The year box and the year filter both use this date, so a listed case can
// always be found under one of the years offered. The reference points into the case passed in.
const records::Date& DateOfCase(const reports::InjuryCase& injury) {
  return injury.visit.date.year != 0 ? injury.visit.date : injury.occurredOn;
}

records::Bytes CasesFolder() {
  return records::JoinPath(records::WorkingFolder(), reports::CaseFolderName());
}

// The dialog says so when the case's line is gone from the day's log.
void NoteAChangedVisit(TCaseDialog& dialog, Services& services, const reports::InjuryCase& injury) {
  // A case entered by hand has no log line to compare with.
  if (injury.visit.line.empty()) return;
  try {
    const auto day = reports::ReadDay(records::WorkingFolder(), injury.visit.date, services.settings);
    if (!reports::VisitStillLogged(day, injury.visit))
      dialog.SetVisitNote(ToDisplay(reports::VisitChangedNote()));
  } catch (const records::PlatformError& error) {
    // A log that cannot be read becomes a note in the dialog rather than an error box, and the
    // case can still be edited.
    dialog.SetVisitNote(ToDisplay(records::ErrorBoxText(error.text())));
  }
}

}  // namespace

TLedgerForm::TLedgerForm(Services& services, ReportDialogs& outputs, records::Date today, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      outputs_(outputs),
      today_(today),
      school_(reports::ReadSchoolSettings(records::WorkingFolder()).settings) {
  setWindowTitle(QStringLiteral("災害共済給付"));
  // Closing deletes the window, so it must be created with new, and a plain pointer to it is
  // invalid after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  // The controls must exist before Refresh fills them, and school_ must be read before it, because
  // FillYears counts by its terms.
  BuildControls();
  Refresh();
  resize(1040, 640);
}

void TLedgerForm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  year_ = new QComboBox;
  year_->setObjectName(QStringLiteral("year"));
  state_ = new QComboBox;
  state_->setObjectName(QStringLiteral("state"));
  state_->addItem(QStringLiteral("すべて"), kAllStates);
  for (const reports::CaseState state : kStates) {
    state_->addItem(ToDisplay(reports::CaseStateText(state)), static_cast<int>(state));
  }
  hideNames_ = new QCheckBox(QStringLiteral("氏名を出さない"));
  hideNames_->setObjectName(QStringLiteral("hideNames"));
  NamesOnScreen::Instance().Watch(hideNames_);
  filters->addWidget(new QLabel(QStringLiteral("年度")));
  filters->addWidget(year_);
  filters->addWidget(new QLabel(QStringLiteral("状態")));
  filters->addWidget(state_);
  filters->addWidget(hideNames_);
  filters->addStretch();
  layout->addLayout(filters);

  cases_ = new QTableWidget(0, 9);
  cases_->setObjectName(QStringLiteral("cases"));
  cases_->setHorizontalHeaderLabels({QStringLiteral("来室日"), QStringLiteral("種類"),
                                     QStringLiteral("クラス"), QStringLiteral("番号"), QStringLiteral("氏名"),
                                     QStringLiteral("場合"), QStringLiteral("傷病名"),
                                     QStringLiteral("医療費（点）"), QStringLiteral("状態")});
  cases_->verticalHeader()->hide();
  cases_->setSelectionBehavior(QAbstractItemView::SelectRows);
  cases_->setSelectionMode(QAbstractItemView::SingleSelection);
  cases_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cases_->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(cases_, 3);

  auto* buttons = new QHBoxLayout;
  // Serves the buttons whose method takes no argument. 開く is connected by hand because OpenCase
  // needs the row, which is looked up at the click.
  const auto button = [this, buttons](const char* name, const char* caption, void (TLedgerForm::*slot)()) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QString::fromUtf8(name));
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  auto* open = new QPushButton(QStringLiteral("開く"));
  open->setObjectName(QStringLiteral("open"));
  connect(open, &QPushButton::clicked, this, [this] { OpenCase(cases_->currentRow()); });
  buttons->addWidget(open);
  button("new", "手入力で追加", &TLedgerForm::NewCase);
  button("copyReport", "報告書の文面をコピー", &TLedgerForm::CopyReportText);
  button("copyLetter", "保護者への依頼文をコピー", &TLedgerForm::CopyLetter);
  buttons->addStretch();
  button("excel", "Excel(&E)", &TLedgerForm::ExportXlsx);
  button("pdf", "PDF(&P)", &TLedgerForm::ExportPdf);
  layout->addLayout(buttons);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("今月すること")), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("注意")), 0, 1);
  tasks_ = new QListWidget;
  tasks_->setObjectName(QStringLiteral("tasks"));
  warnings_ = new QListWidget;
  warnings_->setObjectName(QStringLiteral("warnings"));
  lists->addWidget(tasks_, 1, 0);
  lists->addWidget(warnings_, 1, 1);
  layout->addLayout(lists, 2);
  unreadable_ = new QLabel;
  unreadable_->setObjectName(QStringLiteral("unreadable"));
  unreadable_->setWordWrap(true);
  unreadable_->setStyleSheet(QStringLiteral("color: #b00000"));
  layout->addWidget(unreadable_);

  // Connected only after the state box was filled, so that filling it does not run ShowCases.
  // FillYears, which refills the year box later, blocks the signals itself.
  connect(year_, &QComboBox::currentIndexChanged, this, &TLedgerForm::ShowCases);
  connect(state_, &QComboBox::currentIndexChanged, this, &TLedgerForm::ShowCases);
  // A double-click or Enter on a case opens it.
  connect(cases_, &QAbstractItemView::activated, this,
          [this](const QModelIndex& index) { OpenCase(index.row()); });
}

void TLedgerForm::Refresh() {
  try {
    // This frees the cases that shown_ points to. Until ShowCases has rebuilt it, nothing may
    // follow those pointers.
    ledger_ = reports::ReadLedger(records::WorkingFolder());
  } catch (const records::PlatformError& error) {
    // Emptied so that the window does not go on showing cases from an earlier reading beside the
    // error.
    ledger_ = {};
    services_.dialogs.ShowError(this, error.text());
  }
  // The years come first, because ShowCases filters by what the year box holds.
  FillYears();
  ShowCases();
  ShowTasks();
  QStringList unreadable;
  // A single bad file does not fail the reading: its problem is collected in the ledger and named
  // below the lists, while the other cases show as usual.
  for (const reports::UnreadableCase& file : ledger_.unreadable) unreadable << ToDisplay(file.problem);
  unreadable_->setText(unreadable.isEmpty() ? QString()
                                            : QStringLiteral("読み取れないファイル：") +
                                                  unreadable.join(QStringLiteral("／")));
}

void TLedgerForm::FillYears() {
  // On the first call the box is empty and the school year of today is chosen. Later the teacher's
  // choice is kept, すべて included, as its data is -1.
  const int chosen =
      year_->count() == 0 ? school_.terms.SchoolYearNumber(today_) : year_->currentData().toInt();
  // The current school year is in the set even when the ledger is empty. The set drops duplicates
  // and sorts, and is walked backwards: with 2026 as the current year and cases of 2024, 2024 and
  // 2025 the box offers 2026, 2025, 2024 and then すべて.
  std::set<int> years{school_.terms.SchoolYearNumber(today_)};
  for (const reports::LedgerCase& c : ledger_.cases)
    years.insert(school_.terms.SchoolYearNumber(DateOfCase(c.injury)));
  // Clearing and filling the box changes its current index, and each change would run ShowCases on
  // a half-filled box.
  const QSignalBlocker quiet(year_);
  year_->clear();
  for (auto year = years.rbegin(); year != years.rend(); ++year) {
    year_->addItem(QStringLiteral("%1年度").arg(*year), *year);
  }
  year_->addItem(QStringLiteral("すべて"), kAllYears);
  // When the chosen year is no longer offered, findData gives -1 and the newest year, at index 0,
  // is taken.
  year_->setCurrentIndex(std::max(0, year_->findData(chosen)));
}

std::optional<reports::Period> TLedgerForm::ChosenPeriod() const {
  const int year = year_->currentData().toInt();
  // No period means no limit by date: ShowCases then skips the date test, and PaperReport puts in
  // a period that spans everything.
  if (year == kAllYears) return std::nullopt;
  return school_.terms.SchoolYear(year);
}

void TLedgerForm::ShowCases() {
  shown_.clear();
  const auto period = ChosenPeriod();
  const int state = state_->currentData().toInt();
  for (const reports::LedgerCase& c : ledger_.cases) {
    if (period && !reports::Within(DateOfCase(c.injury), *period)) continue;
    if (state != kAllStates && static_cast<int>(reports::StateOf(c.injury)) != state) continue;
    shown_.push_back(&c);
  }
  // Row n of the table is shown_[n], which ChosenCase and OpenCase rely on, so the table must not
  // be sorted by itself.
  cases_->setRowCount(static_cast<int>(shown_.size()));
  for (int row = 0; row < cases_->rowCount(); ++row) {
    const reports::InjuryCase& injury = shown_[static_cast<std::size_t>(row)]->injury;
    const reports::CaseVisit& visit = injury.visit;
    // The cells go in by position and must keep the order of the nine header labels set in
    // BuildControls.
    const QStringList cells{
        visit.date.year != 0 ? ToDisplay(reports::DateText(visit.date)) : QStringLiteral("（手入力）"),
        QString::fromUtf8(visit.kind == records::vkInternal ? "内科" : "外科"),
        ToDisplay(visit.studentClass),
        ToDisplay(visit.number),
        ToDisplay(visit.name),
        ToDisplay(reports::SituationText(injury.situation)),
        ToDisplay(injury.diagnosis),
        QString::number(reports::TotalPoints(injury)),
        ToDisplay(reports::CaseStateText(reports::StateOf(injury)))};
    for (int column = 0; column < cells.size(); ++column) {
      // The table owns the item and deletes the one that stood in the cell before.
      cases_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
  }
  cases_->resizeColumnsToContents();
}

void TLedgerForm::ShowTasks() {
  tasks_->clear();
  // Tasks and warnings come from the whole ledger, whatever year and state are chosen above.
  for (const reports::LedgerTask& task : reports::TasksOf(ledger_))
    tasks_->addItem(ToDisplay(reports::TaskText(task)));
  warnings_->clear();
  for (const records::Bytes& warning : reports::LedgerWarnings(ledger_, today_))
    warnings_->addItem(ToDisplay(warning));
}

const reports::LedgerCase* TLedgerForm::ChosenCase() const {
  const int row = cases_->currentRow();
  // currentRow is -1 while no row is current. The pointer returned is good only until the next
  // Refresh.
  if (row < 0 || row >= static_cast<int>(shown_.size())) return nullptr;
  return shown_[static_cast<std::size_t>(row)];
}

void TLedgerForm::OpenCase(int row) {
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  // SaveEdited needs this case again after the dialog for its path and the bytes read, so ledger_
  // must not be read anew while the dialog is open.
  const reports::LedgerCase* chosen = shown_[static_cast<std::size_t>(row)];
  TCaseDialog dialog(chosen->injury, this);
  NoteAChangedVisit(dialog, services_, chosen->injury);
  if (dialog.exec() != QDialog::Accepted) return;
  SaveEdited(dialog.Case(), chosen);
}

void TLedgerForm::NewCase() {
  reports::InjuryCase injury;
  injury.occurredOn = today_;
  TCaseDialog dialog(injury, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // With nullptr for the case read, the save creates a new file instead of changing one.
  SaveEdited(dialog.Case(), nullptr);
}

bool SaveCaseEdited(QWidget* parent, Services& services, const reports::InjuryCase& edited,
                    const reports::LedgerCase* read) {
  try {
    if (read == nullptr) {
      reports::CreateCase(CasesFolder(), edited);
    } else {
      // The bytes as they were read go along with the edit, and a field in conflict is put to the
      // teacher with both values, so that neither is dropped unasked.
      reports::SaveCase(read->path, read->bytes, edited, services.now(),
                        [parent, &services](const reports::FieldConflict& conflict) {
                          return services.dialogs.AskKeepMine(parent, conflict.key, conflict.mine,
                                                              conflict.theirs);
                        });
    }
  } catch (const records::PlatformError& error) {
    services.dialogs.ShowError(parent, error.text());
    return false;
  }
  return true;
}

bool EditCaseOfVisit(QWidget* parent, Services& services, records::TVisitKind kind, const records::Date& date,
                     std::string_view line) {
  // read points into this ledger, so it has to live until SaveCaseEdited has returned.
  reports::Ledger ledger;
  try {
    ledger = reports::ReadLedger(records::WorkingFolder());
  } catch (const records::PlatformError& error) {
    services.dialogs.ShowError(parent, error.text());
    return false;
  }
  const reports::Visit visit(kind, records::Bytes(line));
  const reports::LedgerCase* read = reports::CaseOfVisit(ledger, date, kind, visit);
  // A visit that already has a case opens that case. Otherwise the dialog starts from the visit's
  // line, and the same null pointer later makes the save create a file.
  TCaseDialog dialog(read ? read->injury : reports::CaseFromVisit(kind, date, line), parent);
  // Only a stored case can have lost its line in the log; a new one was just made from that line.
  if (read) NoteAChangedVisit(dialog, services, read->injury);
  if (dialog.exec() != QDialog::Accepted) return false;
  return SaveCaseEdited(parent, services, dialog.Case(), read);
}

bool OfferCasesOfDay(QWidget* parent, Services& services, const records::Date& day) {
  std::vector<reports::ReferralWithoutCase> referrals;
  try {
    referrals =
        reports::ReferralsWithoutCase(reports::ReadDay(records::WorkingFolder(), day, services.settings),
                                      reports::ReadLedger(records::WorkingFolder()));
  } catch (const records::PlatformError&) {
    // The save said what it had to; the ledger's window names what it cannot read.
    return false;
  }
  bool made = false;
  for (const reports::ReferralWithoutCase& referral : referrals) {
    switch (services.dialogs.AskStartCase(parent, referral.line)) {
      case Dialogs::CaseAnswer::Create:
        // The call stands before || made on purpose: the other way round, the first case made
        // would short-circuit the rest, and no later dialog would open. The same holds for the
        // declined cases below.
        made = EditCaseOfVisit(parent, services, referral.kind, referral.date, referral.line) || made;
        break;
      case Dialogs::CaseAnswer::Decline: {
        // A refusal is written to the folder too, as a case made from the visit with declined set,
        // without opening the dialog. It counts as made, so the function then returns true.
        reports::InjuryCase declined = reports::CaseFromVisit(referral.kind, referral.date, referral.line);
        declined.declined = true;
        made = SaveCaseEdited(parent, services, declined, nullptr) || made;
        break;
      }
      // Nothing is written, so the visit stays without a case.
      case Dialogs::CaseAnswer::Later:
        break;
    }
  }
  return made;
}

bool TLedgerForm::SaveEdited(const reports::InjuryCase& edited, const reports::LedgerCase* read) {
  if (!SaveCaseEdited(this, services_, edited, read)) return false;
  // From here on read points to a case that is gone. The signal comes last, so that those who hear
  // it find this window already up to date.
  Refresh();
  emit casesChanged();
  return true;
}

void TLedgerForm::CopyReportText() {
  // With no row chosen the clipboard keeps what it held.
  if (const reports::LedgerCase* chosen = ChosenCase()) {
    QApplication::clipboard()->setText(ToDisplay(reports::ReportText(chosen->injury)));
  }
}

void TLedgerForm::CopyLetter() {
  if (const reports::LedgerCase* chosen = ChosenCase()) {
    QApplication::clipboard()->setText(
        ToDisplay(reports::GuardianLetter(chosen->injury, school_.schoolName, school_.teacher, today_)));
  }
}

reports::Report TLedgerForm::PaperReport() const {
  reports::ReportOptions options = reports::OptionsOf(school_);
  options.hideNames = hideNames_->isChecked();
  // Stands for すべて, as the report needs a period. The report is given the whole ledger with the
  // year's period, so the state box does not narrow the paper.
  const reports::Period every{{1, 1, 1}, {9999, 12, 31}};
  return reports::LedgerReport(ledger_, ChosenPeriod().value_or(every), options);
}

QString TLedgerForm::SuggestedName(const char* extension) const {
  QString name = QStringLiteral("災害共済給付台帳");
  // The year comes from the first day of the period: a school year that begins on 2026-04-01 adds
  // _2026年度, and すべて adds nothing.
  if (const auto period = ChosenPeriod()) name += QStringLiteral("_%1年度").arg(period->first.year);
  // Paths are joined as bytes, so the name is converted there and back; a name that cannot be
  // converted becomes "ledger".
  return ToDisplay(records::JoinPath(records::WorkingFolder(), FromDisplay(name).value_or("ledger"))) +
         QLatin1String(extension);
}

void TLedgerForm::ExportXlsx() {
  // The report is made once, here, and the lambda hands out a reference to this local, so it may
  // be called only until ExportFormat returns.
  const reports::Report report = PaperReport();
  ExportFormat(outputs_, services_.dialogs, this, SuggestedName(".xlsx"),
               exports::FormatWith(".xlsx", exports::ReportFormats()),
               [&report]() -> const reports::Report& { return report; });
}

void TLedgerForm::ExportPdf() {
  const reports::Report report = PaperReport();
  ExportFormat(outputs_, services_.dialogs, this, SuggestedName(".pdf"),
               exports::FormatWith(".pdf", exports::ReportFormats()),
               [&report]() -> const reports::Report& { return report; });
}

void TLedgerForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The constructor's size of 1040 by 640 takes no account of the screen, so the window is fitted
  // when it is shown.
  FitOnScreen(*this);
}

}  // namespace windows
