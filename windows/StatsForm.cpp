/*
 * The statistics window. A change of the period or of an option leads to Refresh, which reads the
 * visits into report_, directly or on a thread where the folder is slow. ShowReport then rebuilds
 * the tabs from report_, and FillTab makes a table only when its tab is shown. SetExportable opens
 * or closes the outputs to match. The report's exports and the printing take report_ as it stands,
 * while the list of visits and the rows behind a count are read from the files again.
 */
#include "windows/StatsForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <optional>

#include "exports/charts.h"
#include "exports/csv.h"
#include "exports/heading.h"
#include "exports/pdf.h"
#include "exports/xlsx.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/logs/visitrows.h"
#include "reports/logs/visits.h"
#include "reports/policy/calendar.h"
#include "reports/policy/countsettings.h"
#include "reports/policy/outputguard.h"
#include "reports/stats/classorder.h"
#include "reports/stats/monthly.h"
#include "windows/busycursor.h"
#include "windows/chartview.h"
#include "windows/commoncontrols.h"
#include "windows/displaytext.h"
#include "windows/historyform.h"
#include "windows/indexbuilder.h"
#include "windows/journalform.h"
#include "windows/namesonscreen.h"
#include "windows/perioddatebox.h"
#include "windows/reportdialogs.h"
#include "windows/screenfit.h"
#include "windows/theme.h"

namespace windows {
namespace {

// The button belongs to the parent given. The object name is taken as Latin-1, so it has to stay
// plain ASCII; the caption is already a QString.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new TBitBtn(caption, parent);
  button->setObjectName(QLatin1String(name));
  button->setAutoDefault(false);
  return button;
}

// Makes a read-only view of a table of text. It has no parent yet: the caller puts it into a
// layout, which gives it one and with that an owner.
QTableWidget* TableView(const reports::Table& table) {
  std::size_t columns = table.header.size();
  // A row may be longer than the header, and an item set outside the column count would not be
  // taken. With a header of 4 and a row of 6 the view gets 6 columns.
  for (const records::Lines& row : table.rows) columns = std::max(columns, row.size());
  auto* view = new QTableWidget(static_cast<int>(table.rows.size()), static_cast<int>(columns));
  view->setObjectName(ToDisplay(table.title));
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  // Tab goes on to the buttons rather than from cell to cell.
  view->setTabKeyNavigation(false);
  view->verticalHeader()->hide();
  QStringList header;
  for (const records::Bytes& cell : table.header) header << ToDisplay(cell);
  view->setHorizontalHeaderLabels(header);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    for (std::size_t c = 0; c < table.rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(ToDisplay(table.rows[r][c]));
      // Counts stand to the right so that their digits line up. A table whose firstCountColumn
      // equals the length of its header, as in OpenCounted, has no such column.
      if (c >= table.firstCountColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The view owns the item from here on. Cells that a short row lacks stay null, which
      // FitColumnsToContents allows for.
      view->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  }
  view->setWordWrap(false);
  view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  return view;
}

// The file name that an export suggests: the title and the period.
QString SuggestedName(const reports::Report& report, const QString& extension) {
  const reports::Period& period = report.period;
  // Fills with zeros, so that names sort by date: month 4 and day 1 become 0401.
  const auto text = [](const records::Date& date) {
    return QStringLiteral("%1%2%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
  };
  // The underscore between title and period is relied on by ExportVisits, which replaces what
  // stands before it.
  QString name = ToDisplay(exports::ReportTitle(report)) + QLatin1Char('_') + text(period.first);
  // A single day is written once, a longer period as first-last.
  if (period.last != period.first) name += QLatin1Char('-') + text(period.last);
  return FileNameSafe(name) + extension;
}

// The property of a tab's page that holds the index of its table.
constexpr char kTableIndex[] = "tableIndex";

// The size the window takes where the screen has room for it.
constexpr QSize kPreferredSize{1040, 760};

}  // namespace

// Sets each column to the wider of its header and its widest cell. Comparing plain text widths is
// cheap, so it is done for every cell; the full size hint is asked for one cell in a column. This
// holds as long as the cells of a view share one font.
void FitColumnsToContents(QTableWidget* view) {
  // The style may still change the font of a view that has not been shown. Without this the widths
  // would be measured in the wrong one.
  view->ensurePolished();
  const QFontMetrics metrics(view->font());
  for (int column = 0; column < view->columnCount(); ++column) {
    // The widest text of the column decides, measured in the view's font;
    // the delegate then gives the room that cell needs, margins and all.
    int widestRow = -1;
    // Starts below zero so that an empty text, of width 0, still counts as a cell. Only a column
    // without items leaves widestRow at -1 and keeps the header's width.
    int widest = -1;
    for (int row = 0; row < view->rowCount(); ++row) {
      const QTableWidgetItem* item = view->item(row, column);
      if (!item) continue;
      const int width = metrics.horizontalAdvance(item->text());
      if (width > widest) {
        widest = width;
        widestRow = row;
      }
    }
    int width = view->horizontalHeader()->sectionSizeHint(column);
    if (widestRow >= 0) {
      width = std::max(width, view->sizeHintForIndex(view->model()->index(widestRow, column)).width());
    }
    // The grid line takes the last pixel of the cell, as Qt's own
    // sizeHintForColumn allows.
    view->setColumnWidth(column, width + (view->showGrid() ? 1 : 0));
  }
}

// Builds the controls, gives them their first values, connects them and then reads once. The order
// matters: values set after the connections would each start a read of their own.
TStatsForm::TStatsForm(Services& services, ReportDialogs& reportDialogs, const records::Date& date,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), services_(services), reportDialogs_(reportDialogs) {
  setObjectName(QStringLiteral("StatsForm"));
  setWindowTitle(QStringLiteral("集計 - 保健室来室状況"));
  setFont(LayoutFont({Face::PGothic, 14, false, colour::clWindowText()}));
  resize(kPreferredSize);
  // Until FollowMainDate gives a live source, the quick periods go by the date the window was
  // opened with.
  mainDate_ = [date] { return date; };
  // The settings are used even when reading them met a problem; the message waits until the end of
  // the constructor.
  const reports::SettingsReading reading = reports::ReadSchoolSettings(records::WorkingFolder());
  school_ = reading.settings;

  fromDate_ = new TPeriodDateBox(services_.settings, this);
  fromDate_->setObjectName(QStringLiteral("FromDate"));
  toDate_ = new TPeriodDateBox(services_.settings, this);
  toDate_->setObjectName(QStringLiteral("ToDate"));

  auto* periodRow = new QHBoxLayout;
  periodRow->addWidget(new QLabel(QStringLiteral("期間"), this));
  periodRow->addWidget(fromDate_);
  periodRow->addWidget(new QLabel(QStringLiteral("～"), this));
  periodRow->addWidget(toDate_);
  periodRow->addSpacing(8);
  QPushButton* previous = Button(this, "PreviousButton", QStringLiteral("◀"));
  previous->setToolTip(QStringLiteral("前の期間（同じ長さ）"));
  connect(previous, &QPushButton::clicked, this, [this] { StepPeriod(-1); });
  periodRow->addWidget(previous);
  const struct {
    const char* name;
    const char* caption;
    reports::PeriodKind kind;
    const char* hint;
  } quick[] = {
      {"DayButton", "日", reports::PeriodKind::Day, "メイン画面の設定日の一日（保健日誌）"},
      {"MonthButton", "月", reports::PeriodKind::Month, "設定日の月"},
      {"TermButton", "学期", reports::PeriodKind::Term, "設定日の学期"},
      {"YearButton", "年度", reports::PeriodKind::SchoolYear, "設定日の年度"},
  };
  for (const auto& each : quick) {
    QPushButton* button = Button(this, each.name, QString::fromUtf8(each.caption));
    button->setToolTip(QString::fromUtf8(each.hint));
    // A copy for the lambda, which outlives both the loop variable and the array.
    const reports::PeriodKind kind = each.kind;
    connect(button, &QPushButton::clicked, this, [this, kind] { ChooseQuickPeriod(kind); });
    periodRow->addWidget(button);
  }
  QPushButton* next = Button(this, "NextButton", QStringLiteral("▶"));
  next->setToolTip(QStringLiteral("次の期間（同じ長さ）"));
  connect(next, &QPushButton::clicked, this, [this] { StepPeriod(1); });
  periodRow->addWidget(next);
  periodRow->addSpacing(8);
  monthlyButton_ = Button(this, "MonthlyButton", QStringLiteral("月報"));
  monthlyButton_->setCheckable(true);
  monthlyButton_->setToolTip(QStringLiteral("月の報告（在籍数と利用率、前月・前年同月との比較）"));
  periodRow->addWidget(monthlyButton_);
  periodRow->addStretch();

  auto* optionRow = new QHBoxLayout;
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Summary"));
  summary_->setFont(LayoutFont({Face::PGothic, 16, true, colour::clWindowText()}));
  // On a narrow screen the totals take two lines rather than widen the window.
  summary_->setWordWrap(true);
  optionRow->addWidget(summary_, 1);
  optionRow->addWidget(new QLabel(QStringLiteral("頻回来室者"), this));
  frequentBox_ = new QSpinBox(this);
  frequentBox_->setObjectName(QStringLiteral("FrequentBox"));
  // The range comes before the value, because a spin box cuts a value down to the range it has at
  // that moment.
  frequentBox_->setRange(reports::kFrequentVisitsSetting.least, reports::kFrequentVisitsSetting.most);
  frequentBox_->setValue(school_.frequentVisits);
  frequentBox_->setSuffix(QStringLiteral(" 回以上"));
  optionRow->addWidget(frequentBox_);
  hideNamesBox_ = new QCheckBox(QStringLiteral("氏名を出さない"), this);
  hideNamesBox_->setObjectName(QStringLiteral("HideNamesBox"));
  // Registered before toggled is connected to Refresh below, so a state set here does not start a
  // read.
  NamesOnScreen::Instance().Watch(hideNamesBox_);
  hideNamesBox_->setToolTip(QStringLiteral("表と書き出しの生徒の氏名を、クラスと番号にします"));
  optionRow->addWidget(hideNamesBox_);
  QPushButton* settings = Button(this, "SettingsButton", QStringLiteral("設定"));
  settings->setToolTip(QStringLiteral("学校名・養護教諭・学期・頻回来室者の回数"));
  optionRow->addWidget(settings);

  // The choices of the monthly report's page, shown with it.
  auto* monthlyRow = new QHBoxLayout;
  // Makes one hidden option, keeps it in monthlyChoices_ for MonthlyToggled to show, and connects
  // it to Refresh. Connecting at once does no harm, as the constructor does not change the box
  // afterwards.
  const auto monthlyChoice = [this, monthlyRow](const char* name, const QString& caption,
                                                const QString& hint) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(hint);
    box->hide();
    monthlyRow->addWidget(box);
    monthlyChoices_.push_back(box);
    connect(box, &QCheckBox::toggled, this, &TStatsForm::Refresh);
    return box;
  };
  appendixBox_ = monthlyChoice("AppendixBox", QStringLiteral("付表を付ける"),
                               QStringLiteral("月報の後に、全部の表を付表として付けます"));
  eraBox_ = monthlyChoice("EraBox", QStringLiteral("和暦"), QStringLiteral("月を和暦（令和）で書きます"));
  frequentNamesBox_ =
      monthlyChoice("FrequentNamesBox", QStringLiteral("頻回来室者の氏名を書く"),
                    QStringLiteral("月報の頻回来室者に氏名も書きます（氏名を出さないときは書きません）"));
  monthlyRow->addStretch(1);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("Tabs"));
  // The arrow keys move between the tabs and scroll them: their scroll
  // buttons are for the mouse.
  for (QToolButton* scroll : tabs_->tabBar()->findChildren<QToolButton*>())
    scroll->setFocusPolicy(Qt::NoFocus);

  auto* buttonRow = new QHBoxLayout;
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("Status"));
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  buttonRow->addWidget(status_, 1);
  QPushButton* excel = Button(this, "ExcelButton", QStringLiteral("Excel"));
  QPushButton* csv = Button(this, "CsvButton", QStringLiteral("CSV"));
  QPushButton* pdf = Button(this, "PdfButton", QStringLiteral("PDF"));
  QPushButton* print = Button(this, "PrintButton", QStringLiteral("印刷"));
  QPushButton* close = Button(this, "CloseButton", QStringLiteral("閉じる"));
  journalButton_ = Button(this, "JournalButton", QStringLiteral("保健日誌"));
  QPushButton* visits = Button(this, "VisitsButton", QStringLiteral("来室一覧"));
  visits->setToolTip(QStringLiteral("期間の来室を1件1行の一覧（Excel ブックか CSV）に書き出します"));
  excel->setToolTip(QStringLiteral("Excel ブック（.xlsx）に書き出します"));
  csv->setToolTip(QStringLiteral("CSV ファイルに書き出します"));
  pdf->setToolTip(QStringLiteral("A4 の PDF に書き出します"));
  print->setToolTip(QStringLiteral("印刷します"));
  for (QPushButton* button : {journalButton_, visits, excel, csv, pdf, print, close})
    buttonRow->addWidget(button);
  // Keeps each output's own hint, so this has to come after the hints are set above. SetExportable
  // puts the reason in its place while nothing can be written, and later restores it. The journal
  // button is left out because it follows the length of the period instead.
  for (QPushButton* button : {visits, excel, csv, pdf, print})
    outputs_.push_back({button, button->toolTip()});

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(periodRow);
  layout->addLayout(optionRow);
  layout->addLayout(monthlyRow);
  layout->addWidget(tabs_, 1);
  layout->addLayout(buttonRow);

  // The window opens on the whole month of the date given. The dates are set before they are
  // connected, so neither FromChanged nor ToChanged runs.
  const reports::Period month = reports::MonthOf(date);
  fromDate_->SetValue(month.first);
  toDate_->SetValue(month.last);

  connect(fromDate_, &TPeriodDateBox::dateChanged, this, &TStatsForm::FromChanged);
  connect(toDate_, &TPeriodDateBox::dateChanged, this, &TStatsForm::ToChanged);
  connect(frequentBox_, &QSpinBox::valueChanged, this, &TStatsForm::Refresh);
  connect(hideNamesBox_, &QCheckBox::toggled, this, &TStatsForm::Refresh);
  connect(monthlyButton_, &QPushButton::toggled, this, &TStatsForm::MonthlyToggled);
  connect(settings, &QPushButton::clicked, this, &TStatsForm::EditSettings);
  // Has to be connected before the first Refresh, or a tab chosen later would stay empty.
  connect(tabs_, &QTabWidget::currentChanged, this, &TStatsForm::FillTab);
  connect(excel, &QPushButton::clicked, this, &TStatsForm::ExportExcel);
  connect(csv, &QPushButton::clicked, this, &TStatsForm::ExportCsv);
  connect(pdf, &QPushButton::clicked, this, &TStatsForm::ExportPdf);
  connect(print, &QPushButton::clicked, this, &TStatsForm::Print);
  connect(journalButton_, &QPushButton::clicked, this, &TStatsForm::OpenJournal);
  connect(visits, &QPushButton::clicked, this, &TStatsForm::ExportVisits);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  CloseOnEscape(this);
  FitToScreen();

  Refresh();
  // Told once the window is there, over it.
  if (!reading.problem.empty()) services_.dialogs.ShowError(this, reading.problem);
}

// The function is called at each press of a quick period, so whatever it refers to has to live as
// long as this window, and it must not be empty.
void TStatsForm::FollowMainDate(std::function<records::Date()> mainDate) { mainDate_ = std::move(mainDate); }

// Moves both dates as one step. With the signals on, setting a first date beyond the old last one
// would run FromChanged, which moves the last date and reads a period nobody asked for. The
// blockers end with the inner braces, and a single Refresh follows.
void TStatsForm::ShowPeriod(const reports::Period& period) {
  {
    const QSignalBlocker fromBlocked(fromDate_);
    const QSignalBlocker toBlocked(toDate_);
    fromDate_->SetValue(period.first);
    toDate_->SetValue(period.last);
  }
  Refresh();
}

// Each takes the period of its kind that holds the main window's date; 月
// keeps the monthly report, the others leave it.
void TStatsForm::ChooseQuickPeriod(reports::PeriodKind kind) {
  if (kind != reports::PeriodKind::Month && monthlyButton_->isChecked()) {
    const QSignalBlocker blocked(monthlyButton_);
    monthlyButton_->setChecked(false);
  }
  // The main date is asked for now, not remembered, and the terms are those of the settings last
  // saved or read.
  ShowPeriod(reports::PeriodHolding(kind, mainDate_(), school_.terms));
}

// Steps from the dates in the boxes and not from report_, so a second press during a slow read
// goes one period further instead of repeating the first.
void TStatsForm::StepPeriod(int steps) {
  ShowPeriod(reports::Step({fromDate_->Value(), toDate_->Value()}, steps, school_.terms));
}

// The monthly report is of a month: the one that the period starts in.
void TStatsForm::MonthlyToggled(bool monthly) {
  // Turning the monthly report off leaves its month in the date boxes; only the kind of report
  // changes.
  for (QCheckBox* box : monthlyChoices_) box->setVisible(monthly);
  if (monthly) {
    ShowPeriod(reports::MonthOf(fromDate_->Value()));
  } else {
    Refresh();
  }
}

void TStatsForm::EditSettings() {
  // The dialog works on a copy. school_ takes it over only after the file has been written, so
  // after a cancel or a failed write the window goes on with the settings that are on disk.
  reports::SchoolSettings edited = school_;
  if (!reportDialogs_.EditSettings(this, edited)) return;
  try {
    reports::WriteSchoolSettings(records::WorkingFolder(), edited);
  } catch (const records::PlatformError& error) {
    status_->setText(ToDisplay(records::ErrorBoxText(error.text())));
    services_.dialogs.ShowError(this, error.text());
    return;
  }
  school_ = edited;
  {
    // The blocked signal keeps the new number from starting a read of its own; the Refresh below
    // covers it together with the other settings.
    const QSignalBlocker blocked(frequentBox_);
    frequentBox_->setValue(school_.frequentVisits);
  }
  Refresh();
  // Comes after Refresh, which writes the status line itself. During a read on the thread this
  // text replaces the counting message, and the end of the read then leaves it alone, since it
  // clears only that message.
  status_->setText(QStringLiteral("設定を保存しました"));
}

void TStatsForm::FitToScreen() { FitOnScreen(*this); }

// The constructor has fitted the window already, but before it was shown; it is fitted again for
// the screen it really appears on.
void TStatsForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitToScreen();
}

// A first date after the last moves the last along, and the other way round:
// the period is never empty. The monthly report takes the month of the date
// chosen.
void TStatsForm::FromChanged() {
  if (monthlyButton_->isChecked()) {
    ShowPeriod(reports::MonthOf(fromDate_->Value()));
    return;
  }
  if (toDate_->Value() < fromDate_->Value()) {
    // Blocked so that ToChanged does not run as well and read a second time. With a last date of
    // the 10th and a first date moved to the 20th, both become the 20th.
    const QSignalBlocker blocked(toDate_);
    toDate_->SetValue(fromDate_->Value());
  }
  Refresh();
}

// The counterpart of FromChanged: here the last date was chosen, so the monthly report takes the
// month of that date and the first date is the one that gives way.
void TStatsForm::ToChanged() {
  if (monthlyButton_->isChecked()) {
    ShowPeriod(reports::MonthOf(toDate_->Value()));
    return;
  }
  if (toDate_->Value() < fromDate_->Value()) {
    const QSignalBlocker blocked(fromDate_);
    fromDate_->SetValue(toDate_->Value());
  }
  Refresh();
}

// Reads the period in the boxes with the options as they stand now. Every control that changes the
// report ends up here, so a new option has to be added both here and to the connections.
void TStatsForm::Refresh() {
  const reports::Period period{fromDate_->Value(), toDate_->Value()};
  reports::ReportOptions options = reports::OptionsOf(school_);
  // The number in the box wins over the saved setting for this window; only EditSettings writes
  // one to disk.
  options.frequentVisits = frequentBox_->value();
  options.hideNames = hideNamesBox_->isChecked();
  options.appendix = appendixBox_->isChecked();
  options.japaneseEra = eraBox_->isChecked();
  options.frequentNames = frequentNamesBox_->isChecked();
  const records::Bytes folder = records::WorkingFolder();
  // Everything is captured by value, because the same function may run on the other thread, where
  // it must not touch a widget or a member of the window.
  const auto read = [folder, period, options, monthly = monthlyButton_->isChecked(),
                     settings = services_.settings] {
    const records::Lines classList = reports::ReadClassOrder(folder, period, options.terms);
    // The monthly report uses only the year and month of the first date. MonthlyToggled,
    // FromChanged and ToChanged keep the boxes on one month while it is on.
    return monthly ? reports::ReadMonthlyReport(folder, period.first.year, period.first.month, settings,
                                                classList, options)
                   : reports::ReadReport(folder, period, settings, classList, options);
  };
  if (!records::StampsCostRoundTrips(folder)) {
    status_->clear();
    try {
      // Ends with the try block, so it is gone before the catch shows its error box.
      const BusyCursor busy;
      report_ = read();
    } catch (const records::PlatformError& error) {
      ShowReadError(period, error.text());
      return;
    }
    ShowReport();
    // After report_ has been replaced, since SetExportable takes the state of the journal button
    // from its period.
    SetExportable({});
    return;
  }

  // On a file share years of logs take seconds: read off the window's
  // thread, the tables of before greyed and nothing written meanwhile.
  status_->setText(QString::fromUtf8(kCounting));
  // One read at a time. However many changes come during it, they leave a single mark, and one
  // more read follows with the controls as they are then: five changes cost one extra read, not
  // five.
  if (reading_ != nullptr) {
    readAgain_ = true;
    return;
  }
  tabs_->setEnabled(false);
  SetExportable(QStringLiteral("集計中のため、まだ書き出せません"));
  // The results are shared between the thread and the handler below. The thread writes them and
  // the window looks only after finished, so they need no lock. A report still empty at that point
  // means that the read failed and error holds the text.
  auto report = std::make_shared<std::optional<reports::Report>>();
  auto error = std::make_shared<records::Bytes>();
  // The failure is caught on the thread and carried over as text, because an exception that left
  // the thread's function would end the program.
  reading_ = QThread::create([read, report, error] {
    WaitWhileReadingHeld();
    try {
      *report = read();
    } catch (const records::PlatformError& failure) {
      *error = failure.text();
    }
  });
  // With this window as the context the handler runs on the window's thread and may use the
  // widgets. It is connected before start, so that even a very short read cannot finish unnoticed.
  connect(reading_, &QThread::finished, this, [this, report, error, period] {
    // Deleted later and not at once, as this is still inside the thread object's own signal.
    // reading_ must be null before the Refresh below, which would otherwise only set the mark
    // again.
    reading_->deleteLater();
    reading_ = nullptr;
    tabs_->setEnabled(true);
    if (status_->text() == QString::fromUtf8(kCounting)) status_->clear();
    // The result belongs to a choice that has since changed, so it is dropped unseen, error or
    // not.
    if (readAgain_) {
      readAgain_ = false;
      Refresh();
      return;
    }
    if (!*report) {
      ShowReadError(period, *error);
      return;
    }
    report_ = std::move(**report);
    ShowReport();
    SetExportable({});
  });
  reading_->start();
}

// The steps have an order: the emptied report keeps its period, so the summary still says which
// one failed. The status text and the outputs follow, and the error box comes last, when the
// window already shows the new state.
void TStatsForm::ShowReadError(const reports::Period& period, const records::Bytes& error) {
  // Nothing of the period is shown rather than a part of it, and nothing
  // of it can be written or printed.
  report_ = reports::Report{period, {}, {}};
  ShowReport();
  const QString text = ToDisplay(records::ErrorBoxText(error));
  status_->setText(text);
  SetExportable(QStringLiteral("記録を読めなかったため、書き出せません：") + text);
  services_.dialogs.ShowError(this, error);
}

// An empty text means that the outputs may be used; any other text disables them and becomes their
// hint, so the user sees the reason on the button.
void TStatsForm::SetExportable(const QString& whyNot) {
  for (const auto& [button, hint] : outputs_) {
    button->setEnabled(whyNot.isEmpty());
    button->setToolTip(whyNot.isEmpty() ? hint : whyNot);
  }
  // Goes by the report last read and not by the date boxes, as OpenJournal takes its day from
  // there. During a slow read it still speaks of the report before.
  const bool oneDay = report_.period.first == report_.period.last;
  journalButton_->setEnabled(oneDay);
  journalButton_->setToolTip(oneDay ? QStringLiteral("この日の保健日誌を作り、印刷します")
                                    : QStringLiteral("期間を1日にすると、その日の保健日誌を作れます"));
}

TStatsForm::~TStatsForm() {
  // The handler is cut off first so that it cannot run for a window half taken down. Then the read
  // is waited for, since a QThread must not be deleted while it runs; closing during a slow read
  // can therefore take as long as the read.
  if (reading_ != nullptr) {
    disconnect(reading_, nullptr, this, nullptr);
    reading_->wait();
    delete reading_;
  }
  // The notes are saved before the journal goes. Both windows were made without being given this
  // one as parent, so they are deleted by hand.
  if (journal_) journal_->SaveNotes();
  delete journal_;
  delete history_;
}

void TStatsForm::OpenJournal() {
  const records::Date day = report_.period.first;
  // close() returns false when the journal refuses to close. It is then brought to the front and
  // the other day is not opened.
  if (journal_ && !(journal_->Day() == day) && !journal_->close()) {
    BringToFront(journal_);
    return;
  }
  if (!journal_) {
    journal_ = new TJournalForm(services_, reportDialogs_, day);
    journal_->setAttribute(Qt::WA_DeleteOnClose);
  }
  BringToFront(journal_);
}

void TStatsForm::ShowReport() {
  // Remembered by title, because the index shifts when the chart tab or a table comes or goes.
  const QString current = tabs_->count() > 0 ? tabs_->tabText(tabs_->currentIndex()) : QString();
  // removeTab only takes the page out of the tabs and does not delete it, so each page is deleted
  // here with its views.
  while (tabs_->count() > 0) {
    QWidget* page = tabs_->widget(0);
    tabs_->removeTab(0);
    delete page;
  }

  // The counts of the period in one line.
  QString summary = ToDisplay(reports::PeriodText(report_.period));
  // A report without tables, as after a failed read, shows its period without counts, so that a
  // failure does not look like a period of no visits.
  if (!report_.tables.empty()) {
    summary += QStringLiteral("　来室 %1 件（内科 %2 件・外科 %3 件）")
                   .arg(report_.visits.Total())
                   .arg(report_.visits.internal)
                   .arg(report_.visits.surgical);
  }
  if (const reports::Table* unreadable = report_.Find(reports::TableId::Unreadable);
      unreadable && !unreadable->rows.empty()) {
    summary += QStringLiteral("　読み取れない行 %1 件").arg(unreadable->rows.size());
  }
  summary_->setText(summary);

  const std::vector<exports::Chart> charts = exports::ReportCharts(report_);
  if (!charts.empty()) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    const QFont chartFont = LayoutFont({Face::PGothic, 12, false, colour::clWindowText()});
    for (std::size_t i = 0; i < charts.size(); ++i) {
      auto* view = new ChartView(charts[i], chartFont, page);
      OfferPicture(view);
      view->setObjectName(ToDisplay(charts[i].caption));
      view->setMinimumHeight(300);
      // A chart is read, not used: Tab goes past it, the page scrolls.
      view->setFocusPolicy(Qt::NoFocus);
      // The months take the whole width, the others two by two.
      if (i == 0) {
        grid->addWidget(view, 0, 0, 1, 2);
      } else {
        // Charts 1 and 2 go to row 1, columns 0 and 1; chart 3 starts row 2 at column 0.
        grid->addWidget(view, static_cast<int>(1 + (i - 1) / 2), static_cast<int>((i - 1) % 2));
      }
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("Charts"));
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::StrongFocus);
    scroll->setWidget(page);
    tabs_->addTab(scroll, QStringLiteral("グラフ"));
  }
  // Each table's page is filled when it is first shown (FillTab).
  int daySheet = -1;
  for (std::size_t t = 0; t < report_.tables.size(); ++t) {
    auto* page = new QWidget;
    // The property and the layout have to be there before addTab. The first tab added becomes the
    // current one, and currentChanged then calls FillTab, which needs both. The table's index is
    // stored because the tab's own differs by one when the chart tab stands first.
    page->setProperty(kTableIndex, static_cast<int>(t));
    (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
    const int index = tabs_->addTab(page, ToDisplay(report_.tables[t].title));
    if (report_.tables[t].id == reports::TableId::DaySheetInternal) daySheet = index;
  }
  if (report_.period.first == report_.period.last && daySheet >= 0) {
    // A day opens on its sheet.
    tabs_->setCurrentIndex(daySheet);
  } else {
    // Otherwise the tab that was shown stays.
    for (int i = 0; i < tabs_->count(); ++i) {
      // When no title matches, the first tab stays the current one.
      if (tabs_->tabText(i) == current) tabs_->setCurrentIndex(i);
    }
  }
  // Called directly too, as currentChanged says nothing when the chosen tab was already the
  // current one. A second call does no harm: FillTab leaves a page that has its table.
  FillTab(tabs_->currentIndex());
}

void TStatsForm::FillTab(int index) {
  QWidget* page = tabs_->widget(index);
  // The page is null when there are no tabs and the index is -1. A page with a table has been
  // filled before.
  if (!page || page->findChild<QTableWidget*>()) return;
  bool isTable = false;
  const int table = page->property(kTableIndex).toInt(&isTable);
  // The chart page has no such property. The upper bound matters while ShowReport removes the old
  // pages: the signal can then bring a page whose index belongs to the report before.
  if (!isTable || table < 0 || static_cast<std::size_t>(table) >= report_.tables.size()) return;
  const reports::Table& shown = report_.tables[static_cast<std::size_t>(table)];
  QTableWidget* view = TableView(shown);
  // A double-click or Enter on a row lists the visits it counts.
  const reports::TableId id = shown.id;
  if (reports::ListsVisitsOf(id) || id == reports::TableId::FrequentVisitors) {
    view->setToolTip(QStringLiteral("行をダブルクリック（または Enter）すると、その来室を一覧します"));
    // The lambda keeps the index and not the table, whose reference would not outlast the next
    // report_. OpenCounted checks the index again.
    connect(view, &QTableWidget::activated, this, [this, table](const QModelIndex& index) {
      OpenCounted(static_cast<std::size_t>(table), static_cast<std::size_t>(index.row()));
    });
  }
  // Added before the table so that it stands above it. The stretches of 3 and 2 share the height:
  // of 500 pixels the map gets about 300 and the table 200, unless a minimum size says otherwise.
  if (shown.id == reports::TableId::Fevers) AddFeverHeatMap(page);
  static_cast<QBoxLayout*>(page->layout())->addWidget(view, 2);
  // Measured in the font the view shows once in its place.
  FitColumnsToContents(view);
}

// The heat map of the fevers above their table, taking the larger part of
// the page; nothing when the period had no fever.
void TStatsForm::AddFeverHeatMap(QWidget* page) {
  std::optional<exports::Chart> heatMap = exports::FeverHeatMap(report_);
  if (!heatMap) return;
  auto* view = new ChartView(std::move(*heatMap),
                             LayoutFont({Face::PGothic, 12, false, colour::clWindowText()}), page);
  view->setObjectName(QStringLiteral("FeverHeatMap"));
  OfferPicture(view);
  // Read, not used: Tab goes past it.
  view->setFocusPolicy(Qt::NoFocus);
  view->setMinimumHeight(160);
  static_cast<QBoxLayout*>(page->layout())->addWidget(view, 3);
}

// The pages come and go with each period: Tab goes by what shows, row by
// row, rather than by the order the controls were made in.
bool TStatsForm::focusNextPrevChild(bool next) {
  // True tells Qt that the focus has been moved. When no target is found, Qt's own order is used.
  if (QWidget* target = NextInReadingOrder(this, QApplication::focusWidget(), next)) {
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
  return QWidget::focusNextPrevChild(next);
}

// Has three outcomes: a written file is named in the status line, an error is shown there, and
// with neither the line stays as it was. The report is handed over through a function returning a
// reference, so it is not copied here.
void TStatsForm::Export(const exports::ExportFormat<reports::Report>& format) {
  QString error;
  const std::optional<QString> written = ExportFormat(
      reportDialogs_, services_.dialogs, this,
      SuggestedName(report_, QString::fromUtf8(format.kind.extension)), format,
      [this]() -> const reports::Report& { return report_; }, &error);
  if (written) {
    status_->setText(QStringLiteral("書き出しました: ") + *written);
  } else if (!error.isEmpty()) {
    status_->setText(error);
  }
}

// The three exports differ only in the extension by which FormatWith picks their format from
// ReportFormats.
void TStatsForm::ExportExcel() { Export(exports::FormatWith(".xlsx", exports::ReportFormats())); }

void TStatsForm::ExportCsv() { Export(exports::FormatWith(".csv", exports::ReportFormats())); }

void TStatsForm::ExportPdf() { Export(exports::FormatWith(".pdf", exports::ReportFormats())); }

// Lists the visits behind one row of a table. A row of the frequent visitors opens that student's
// history instead, for which the first three cells are passed on; with the names hidden they
// cannot serve, and a message says so.
void TStatsForm::OpenCounted(std::size_t tableIndex, std::size_t rowIndex) {
  if (tableIndex >= report_.tables.size() || rowIndex >= report_.tables[tableIndex].rows.size()) return;
  const reports::Table& table = report_.tables[tableIndex];
  const records::Lines& row = table.rows[rowIndex];
  if (table.id == reports::TableId::FrequentVisitors) {
    // The student's own history.
    if (report_.heading.namesHidden || row.size() < 3) {
      status_->setText(QStringLiteral("氏名を出さないときは、来室履歴を開けません"));
      return;
    }
    // One history window is kept and given the new student. The last day of the period is passed
    // only when the window is made.
    if (!history_) {
      history_ = new THistoryForm(services_, reportDialogs_, report_.period.last);
      history_->setAttribute(Qt::WA_DeleteOnClose);
    }
    history_->ShowStudentOf({row[0], row[1], row[2]});
    BringToFront(history_);
    return;
  }
  reports::VisitRows rows;
  try {
    // Read from the files again, because report_ holds the counts and not the single visits.
    rows = reports::ReadVisitRows(records::WorkingFolder(), report_.period, services_.settings,
                                  hideNamesBox_->isChecked());
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
    return;
  }
  // The cells before the first count name the row: with firstCountColumn 2 and a row of 5 cells,
  // the key is the first 2. The minimum keeps a short row from being read past its end.
  const records::Lines key(
      row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(table.firstCountColumn, row.size())));
  const std::vector<std::size_t> counted = reports::RowsCountedBy(rows, table.id, key);
  // The total row is not a group of its own, so it opens no list.
  if (key.empty() || key.front() == records::Sjis("合計")) return;
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("CountedVisits"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  QString keyText;
  for (const records::Bytes& cell : key)
    keyText += (keyText.isEmpty() ? QString() : QStringLiteral(" ")) + ToDisplay(cell);
  dialog->setWindowTitle(
      QStringLiteral("%1 %2 の来室（%3 件）").arg(ToDisplay(table.title), keyText).arg(counted.size()));
  // Shaped as a table only so that TableView can show it; TableView does not look at the id. With
  // the header's length as the first count column, the cells stay on the left.
  reports::Table listed{reports::TableId::Days, records::Sjis("来室"), rows.header, {}, rows.header.size()};
  for (const std::size_t r : counted) listed.rows.push_back(rows.rows[r]);
  QTableWidget* view = TableView(listed);
  // Replaces the name that TableView took from the title.
  view->setObjectName(QStringLiteral("CountedRows"));
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(view);
  dialog->resize(1000, 500);
  FitColumnsToContents(view);
  // Shown without blocking, so several lists can stand side by side; each deletes itself when
  // closed.
  dialog->show();
}

// Gives a chart the means to save itself as a PNG, through the same file dialogs and status line
// as the exports.
void TStatsForm::OfferPicture(ChartView* view) {
  view->SetSaveHandler([this, view] {
    QString name = ToDisplay(view->Chart().caption);
    // These characters cannot stand in a Windows file name, and a caption may contain them.
    for (const QChar c : QStringLiteral("\\/:*?\"<>|")) name.replace(c, QLatin1Char('_'));
    QString error;
    const std::optional<QString> written = ExportFile(
        reportDialogs_, services_.dialogs, this, QStringLiteral("グラフを画像として保存"), name + ".png",
        {QStringLiteral(".png")}, QStringLiteral("PNG 画像 (*.png)"),
        [view](const records::Bytes& path) {
          // save reports failure only by returning false; the exception turns that into an error
          // with the path in it.
          if (!view->Picture().save(ToDisplay(path), "PNG")) throw records::FileCreateError(path);
        },
        &error);
    // Unlike Export, this sets the line in every case, so an outcome with neither a file nor an
    // error clears it.
    status_->setText(written ? QStringLiteral("書き出しました: ") + *written : error);
  });
}

void TStatsForm::ExportVisits() {
  // The period and the choice about names are fixed before the file dialog opens. The period is
  // the one on show, even if the date boxes have moved on.
  const reports::Period period = report_.period;
  const bool hideNames = hideNamesBox_->isChecked();
  QString error;
  QString suggested = SuggestedName(report_, QStringLiteral(".xlsx"));
  // Keeps the period from the suggested name and changes only the title: 題_0401.xlsx becomes
  // 来室一覧_0401.xlsx.
  suggested.replace(0, suggested.indexOf(QLatin1Char('_')), QStringLiteral("来室一覧"));
  const std::optional<QString> written = ExportFormats(
      reportDialogs_, services_.dialogs, this, QStringLiteral("来室一覧を書き出す"), suggested,
      exports::VisitRowsFormats(),
      [&] { return reports::ReadVisitRows(records::WorkingFolder(), period, services_.settings, hideNames); },
      &error);
  if (written) {
    status_->setText(QStringLiteral("書き出しました: ") + *written);
  } else if (!error.isEmpty()) {
    status_->setText(error);
  }
}

void TStatsForm::Print() {
  QPrinter printer(QPrinter::HighResolution);
  // Margins of 15 mm on each side leave 180 by 267 mm of the A4 page to paint on.
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                    QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  // A printer that writes a file takes its name from here.
  printer.setDocName(
      FileNameSafe(ToDisplay(exports::ReportTitle(report_) + " " + reports::PeriodText(report_.period))));
  // A year is many pages: they are seen before they are printed.
  bool painted = true;
  // The function paints whenever the dialog asks for pages and overwrites painted each time, so
  // the last painting decides. When PreviewPrint returns false, the method ends without a message
  // and the status line stays.
  if (!reportDialogs_.PreviewPrint(this, printer, [this, &painted](QPrinter& pages) {
        painted = exports::PaintReport(report_, pages);
      }))
    return;
  if (!painted) {
    const records::Bytes text = records::Sjis("印刷できません");
    status_->setText(ToDisplay(records::ErrorBoxText(text)));
    services_.dialogs.ShowError(this, text);
    return;
  }
  status_->setText(QStringLiteral("印刷しました"));
}

}  // namespace windows
