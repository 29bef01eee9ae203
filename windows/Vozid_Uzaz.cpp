#include "windows/Vozid_Uzaz.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "reports/ledger/injuryledger.h"
#include "reports/policy/schoolsettings.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/StatsForm.h"
#include "windows/aboutbox.h"
#include "windows/commoncontrols.h"
#include "windows/datetimepicker.h"
#include "windows/displaytext.h"
#include "windows/historyform.h"
#include "windows/indexbuilder.h"
#include "windows/journalform.h"
#include "windows/ledgerform.h"
#include "windows/screenfit.h"
#include "windows/setupform.h"
#include "windows/theme.h"

namespace windows {
namespace {

using colour::clBlack;
using colour::clFuchsia;
using colour::clGreen;
using colour::clMaroon;
using colour::clNavy;
using colour::clPurple;
using colour::clRed;
using colour::clTeal;

// Whether the margins are those of a frame that the window manager has drawn;
// until it has, Qt may report none or a makeshift guess.
bool IsFrame(const QMargins& margins) {
  return !margins.isNull() && margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
         margins.bottom() >= 0;
}

// The frame of the window, title bar and borders included.
constexpr QSize kOuterSize{712, 697};

struct ControlLayout {
  const char* name;
  Place place;
  QString caption;
  QString hint;
  FontSpec font;
};

QString VersionCaption() {
  return QStringLiteral("保健室利用者記録　Version %1").arg(QLatin1String(PROGRAM_VERSION));
}

// The controls as laid out at 96 pixels per inch. Labels and captions then
// take the size of their text.
const std::vector<ControlLayout>& Layout() {
  // clang-format off
  static const std::vector<ControlLayout> layout = {
   // name               left top  w    h     caption           hint                        face               px  bold   colour
    {"Label1",          {40,  32,  294, 48}, "今日の来室者",   "",                         {Face::RoundGothic, 48, true,  clFuchsia}},
    {"Label2",          {160, 96,  118, 33}, "Label2",         "",                         {Face::RoundGothic, 32, true,  clGreen}},
    {"BitBtn1",         {512, 168, 137, 49}, " 内科入力 ",     "内科的データを入力します", {Face::RoundGothic, 29, false, clTeal}},
    {"DateTimePicker1", {160, 168, 313, 45}, "",               "入力日を設定します",       {Face::RoundGothic, 37, false, clBlack}},
    {"StaticText1",     {32,  96,  97,  33}, " 本 日 ",        "",                         {Face::RoundGothic, 29, true,  clGreen}},
    {"StaticText2",     {32,  168, 94,  33}, "設定日",         "",                         {Face::RoundGothic, 29, true,  clRed}},
    {"BitBtn2",         {512, 40,  128, 41}, "　終　了　",     "プログラムを終了します",   {Face::Textbook,    32, true,  clMaroon}},
    {"StaticText3",     {120, 608, 501, 31}, VersionCaption(), "",                         {Face::RoundGothic, 27, true,  clTeal}},
    {"BitBtn3",         {512, 256, 137, 49}, " 外科入力",      "外科的データを入力します", {Face::RoundGothic, 29, false, clPurple}},
    {"BitBtn4",         {512, 344, 137, 49}, "集計",           "来室の集計を表示します",   {Face::RoundGothic, 29, false, clNavy}},
    {"BitBtn5",         {512, 432, 137, 49}, " 来室履歴 ",     "生徒ごとの来室履歴を見ます", {Face::RoundGothic, 29, false, clNavy}},
    {"BitBtn6",         {512, 520, 137, 33}, "バージョン情報", "版数とライセンスを表示します", {Face::RoundGothic, 16, false, clNavy}},
    {"JournalButton",   {160, 256, 137, 49}, "保健日誌",       "設定日の保健日誌を作り、印刷します", {Face::RoundGothic, 29, false, clNavy}},
    {"ListsButton",     {512, 561, 137, 33}, "名簿・一覧",     "クラス・名簿・主訴の一覧を用意します", {Face::RoundGothic, 16, false, clNavy}},
    // Added after the buttons of the program's first layout, in its free space.
    {"LedgerButton",    {160, 432, 313, 49}, "災害共済給付",   "医療機関を受診したけがの給付の記録を見ます", {Face::RoundGothic, 29, false, clNavy}},
    {"LedgerWarning",   {160, 488, 313, 20}, "",               "",                         {Face::RoundGothic, 16, true,  clRed}},
  };
  // clang-format on
  return layout;
}

const ControlLayout& LayoutOf(const char* name) {
  for (const ControlLayout& row : Layout()) {
    if (std::string_view(name) == row.name) return row;
  }
  qFatal("No layout for control %s", name);
}

// Makes a control of the layout, named, placed, captioned and in its font.
template <typename Control>
Control* Make(QWidget* parent, const char* name) {
  const ControlLayout& row = LayoutOf(name);
  auto* control = new Control(parent);
  control->setObjectName(QLatin1String(name));
  ApplyPlace(control, row.place);
  ApplyFont(control, row.font);
  control->setToolTip(row.hint);
  if constexpr (std::is_base_of_v<QLabel, Control>) {
    control->setText(row.caption);
    control->adjustSize();
  } else if constexpr (std::is_base_of_v<QAbstractButton, Control>) {
    control->setText(row.caption);
  }
  return control;
}

}  // namespace

TForm_top::TForm_top(Services& services, QWidget* parent) : QWidget(parent), services_(services) {
  setWindowTitle(QStringLiteral("保健室利用者メイン"));
  setFont(LayoutFont({Face::PGothic, 12, false, colour::clWindowText()}));
  QPalette background = palette();
  background.setColor(QPalette::Window, colour::clBtnFace());
  setPalette(background);
  setAutoFillBackground(true);

  Label1 = Make<QLabel>(this, "Label1");
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Label2 = Make<QLabel>(this, "Label2");
  BitBtn1 = Make<TBitBtn>(this, "BitBtn1");
  DateTimePicker1 = Make<TDateTimePicker>(this, "DateTimePicker1");
  StaticText1 = Make<TStaticText>(this, "StaticText1");
  StaticText2 = Make<TStaticText>(this, "StaticText2");
  BitBtn2 = Make<TBitBtn>(this, "BitBtn2");
  StaticText3 = Make<TStaticText>(this, "StaticText3");
  BitBtn3 = Make<TBitBtn>(this, "BitBtn3");
  BitBtn4 = Make<TBitBtn>(this, "BitBtn4");
  BitBtn5 = Make<TBitBtn>(this, "BitBtn5");
  BitBtn6 = Make<TBitBtn>(this, "BitBtn6");
  JournalButton = Make<TBitBtn>(this, "JournalButton");
  ListsButton = Make<TBitBtn>(this, "ListsButton");
  LedgerButton = Make<TBitBtn>(this, "LedgerButton");
  LedgerWarning = Make<QLabel>(this, "LedgerWarning");
  LedgerWarning->setWordWrap(true);

  // The frame is added when the window is shown (showEvent).
  resize(kOuterSize);

  DateTimePicker1->ShowShortDateForm(services_.settings);
  clockDay_ = pickerDay_ = services_.now().date;
  DateTimePicker1->SetValue(pickerDay_);

  setTabOrder(BitBtn1, DateTimePicker1);
  setTabOrder(DateTimePicker1, BitBtn2);
  setTabOrder(BitBtn2, BitBtn3);
  // Added after the buttons of the program's first layout.
  setTabOrder(BitBtn3, BitBtn4);
  setTabOrder(BitBtn4, BitBtn5);
  setTabOrder(BitBtn5, BitBtn6);
  setTabOrder(BitBtn6, JournalButton);
  setTabOrder(JournalButton, ListsButton);
  setTabOrder(ListsButton, LedgerButton);
  BitBtn1->setFocus();

  connect(Timer1, &QTimer::timeout, this, &TForm_top::Timer1Timer);
  connect(BitBtn1, &QAbstractButton::clicked, this, &TForm_top::BitBtn1Click);
  connect(BitBtn2, &QAbstractButton::clicked, this, &TForm_top::BitBtn2Click);
  connect(BitBtn3, &QAbstractButton::clicked, this, &TForm_top::BitBtn3Click);
  connect(BitBtn4, &QAbstractButton::clicked, this, &TForm_top::OpenStatistics);
  connect(BitBtn5, &QAbstractButton::clicked, this, &TForm_top::OpenHistory);
  connect(BitBtn6, &QAbstractButton::clicked, this, &TForm_top::ShowAbout);
  connect(JournalButton, &QAbstractButton::clicked, this, &TForm_top::OpenJournal);
  connect(ListsButton, &QAbstractButton::clicked, this, &TForm_top::OpenSetup);
  connect(LedgerButton, &QAbstractButton::clicked, this, &TForm_top::OpenLedger);
  ShowLedgerWarning();
  // Counting from creation: Label2 keeps its design text for the first second.
  Timer1->start(1000);
}

records::Date TForm_top::InputPickerDate() const { return DateTimePicker1->Value(); }

void TForm_top::Timer1Timer() {
  const records::Moment now = services_.now();
  Label2->setText(ToDisplay(records::ClockText(now, services_.settings)));
  Label2->adjustSize();
  // Left on overnight, the program would log the next morning's visits
  // under yesterday; a date the teacher chose stays as it is.
  if (now.date != clockDay_) {
    clockDay_ = now.date;
    if (InputPickerDate() == pickerDay_) {
      pickerDay_ = now.date;
      DateTimePicker1->SetValue(pickerDay_);
    }
  }
}

QPointer<TForm1> Form1;
QPointer<TForm2> Form2;

namespace {

// A new, hidden entry window of the kind, which the kind's reference then
// designates.
std::unique_ptr<EntryForm> NewEntryWindow(records::TVisitKind kind, Services& services, QWidget* parent) {
  if (kind == records::vkInternal) {
    auto window = std::make_unique<TForm1>(services, parent);
    Form1 = window.get();
    return window;
  }
  auto window = std::make_unique<TForm2>(services, parent);
  Form2 = window.get();
  return window;
}

records::Bytes NothingLoggedMessage(records::TVisitKind kind) {
  return records::Sjis(kind == records::vkInternal ? "内科的保健室来室記録データがありません"
                                                   : "外科的保健室来室記録データがありません");
}

}  // namespace

void TForm_top::OpenEntryWindow(records::TVisitKind kind) {
  std::unique_ptr<EntryForm> window = NewEntryWindow(kind, services_, this);
  try {
    window->SetClassChoices(records::LoadClassList());
    window->SetComplaintChoices(records::LoadComplaintList(kind));
    // The school's own choices; a settings file that does not read adds
    // none (the statistics window says what is wrong with it).
    window->AddSchoolChoices(reports::ReadSchoolSettings(records::WorkingFolder()).settings.choices);
    InputDate = InputPickerDate();
    const records::DayLogProbe log = records::DayLogExists(kind, InputDate, services_.settings);
    if (log.present) window->LoadVisits(*log.path);
    if (window->Visits().Count() == 0) services_.dialogs.ShowMessage(this, NothingLoggedMessage(kind));
    window->SetDateBoxText(records::DateBoxText(InputDate, services_.settings));
    window->KeepRecovery(InputDate);
  } catch (const records::PlatformError& error) {
    // The window was never shown; it goes, and the main window stays usable.
    services_.dialogs.ShowError(this, error.text());
    return;
  }
  connect(window.get(), &EntryForm::Saved, this, &TForm_top::RefreshOpenReports);
  bool saved = false;
  connect(window.get(), &EntryForm::Saved, this, [&saved] { saved = true; });
  window->SetReportDialogs(*reportDialogs_);
  // On a file share the visit index is brought up to date while the teacher
  // chooses the class.
  PrepareIndex(services_, records::WorkingFolder());
  // The window disposes of itself when it closes.
  window.release()->ExecModal();
  // A visit just saved that went to a doctor may start an injury-benefit case.
  if (saved && OfferCasesOfDay(this, services_, InputDate)) {
    if (ledger_) ledger_->Refresh();
    ShowLedgerWarning();
  }
}

TForm_top::~TForm_top() {
  delete statistics_;
  delete history_;
  // The day's notes as written go to their file with the program's end.
  if (journal_) journal_->SaveNotes();
  delete journal_;
  delete ledger_;
}

void TForm_top::RefreshOpenReports() {
  if (statistics_) statistics_->Refresh();
  if (history_) history_->Refresh();
  if (journal_) journal_->Refresh();
}

void TForm_top::BitBtn1Click() { OpenEntryWindow(records::vkInternal); }

void TForm_top::BitBtn3Click() { OpenEntryWindow(records::vkSurgical); }

void TForm_top::BitBtn2Click() { close(); }

// The statistics of the month of the picker's date. The window stays open
// beside the main window, whose entry buttons go on working: a student who
// walks in is logged at once.
void TForm_top::OpenStatistics() {
  if (!statistics_) {
    statistics_ = new TStatsForm(services_, *reportDialogs_, InputPickerDate());
    statistics_->FollowMainDate([this] { return InputPickerDate(); });
    statistics_->setAttribute(Qt::WA_DeleteOnClose);
  }
  BringToFront(statistics_);
}

void TForm_top::SetReportDialogs(ReportDialogs& dialogs) { reportDialogs_ = &dialogs; }

// The history window, beside the main window as the statistics are.
void TForm_top::OpenHistory() {
  if (!history_) history_ = new THistoryForm(services_, *reportDialogs_, InputPickerDate());
  BringToFront(history_);
}

// The journal of the picker's date, beside the main window; a journal of
// another day already open is closed first (keeping its notes).
void TForm_top::OpenJournal() {
  const records::Date day = InputPickerDate();
  if (journal_ && !(journal_->Day() == day)) {
    if (!journal_->close()) {
      BringToFront(journal_);
      return;
    }
  }
  if (!journal_) {
    journal_ = new TJournalForm(services_, *reportDialogs_, day);
    journal_->setAttribute(Qt::WA_DeleteOnClose);
  } else {
    journal_->Refresh();
  }
  BringToFront(journal_);
}

// The injury-benefit ledger, beside the main window as the statistics are.
void TForm_top::OpenLedger() {
  if (!ledger_) {
    ledger_ = new TLedgerForm(services_, *reportDialogs_, services_.now().date);
    connect(ledger_, &TLedgerForm::casesChanged, this, &TForm_top::ShowLedgerWarning);
  }
  BringToFront(ledger_);
}

// A claim about to lapse, or a report never written, is told of here too,
// where the teacher looks every morning.
void TForm_top::ShowLedgerWarning() {
  std::size_t warnings = 0;
  try {
    warnings =
        reports::LedgerWarnings(reports::ReadLedger(records::WorkingFolder()), services_.now().date).size();
  } catch (const records::PlatformError&) {
    // The ledger's window names a folder it cannot read; here it is no warning.
  }
  LedgerWarning->setText(warnings == 0 ? QString()
                                       : QStringLiteral("災害共済給付：注意が %1 件あります").arg(warnings));
  // Made for an empty text, the label takes its whole place again.
  ApplyPlace(LedgerWarning, LayoutOf("LedgerWarning").place);
}

void TForm_top::ShowAbout() {
  TAboutBox about(this);
  about.exec();
}

void TForm_top::OpenSetup() {
  TSetupForm setup(services_, *reportDialogs_, this);
  setup.exec();
}

void TForm_top::OfferSetupIfNeeded() {
  if (ClassListMissing()) OpenSetup();
}

void TForm_top::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (placedOnScreen_) return;
  placedOnScreen_ = true;
  PlaceOnScreen();
  // A window manager frames the window only as it maps it; then the frame
  // is known and the window is placed again.
  if (!IsFrame(windowHandle()->frameMargins())) windowHandle()->installEventFilter(this);
}

void TForm_top::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && !focusShown_) {
    focusShown_ = true;
    // Qt frames the focus only after a Tab; Enter presses the focused button,
    // so its frame shows from the first activation on.
    setAttribute(Qt::WA_KeyboardFocusChange);
    update();
  }
}

bool TForm_top::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose &&
      IsFrame(windowHandle()->frameMargins())) {
    windowHandle()->removeEventFilter(this);
    PlaceOnScreen();
  }
  return QWidget::eventFilter(watched, event);
}

// The layout's size is the frame's, title bar and borders included, and the
// frame stands in the middle of the screen.
void TForm_top::PlaceOnScreen() {
  const QRect screenArea = screen()->availableGeometry();
  FitToScreen(screenArea);
  QRect outer(QPoint(), OuterSize());
  outer.moveCenter(screenArea.center());
  outer.moveTop(std::max(outer.top(), screenArea.top()));
  // The geometry is the client area's, inside the frame.
  setGeometry(outer.marginsRemoved(windowHandle()->frameMargins()));
}

QSize TForm_top::OuterSize() const {
  return QSize(qRound(kOuterSize.width() * scale_), qRound(kOuterSize.height() * scale_));
}

void TForm_top::FitToScreen(const QRect& area) {
  if (fitted_) return;
  fitted_ = true;
  scale_ =
      std::min({1.0, double(area.width()) / kOuterSize.width(), double(area.height()) / kOuterSize.height()});
  if (scale_ >= 1.0) return;
  ScaleFixedLayout(*this, scale_);
}

// Closing the main window ends the program at once: no other window is asked
// and none keeps it running.
void TForm_top::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted()) QCoreApplication::exit(0);
}

}  // namespace windows
