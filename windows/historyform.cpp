/*
 * Shows one student's visits as a list, with their counts, and prints them or writes them as PDF
 * or CSV. Choosing a student, in the boxes or in the results of a name search, ends in
 * ShowStudent, which reads the day logs into student_ and visits_ and then redraws the counts and
 * the list. The outputs work from those two members without reading the logs again. Roster lines
 * and class names stay CP932 in the boxes' item data and are decoded for display.
 */
#include "windows/historyform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "exports/csv.h"
#include "exports/pdf.h"
#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/visit.h"
#include "reports/entry/visitindex.h"
#include "reports/policy/outputguard.h"
#include "reports/policy/schoolsettings.h"
#include "reports/stats/children.h"
#include "reports/stats/hidenames.h"
#include "windows/busycursor.h"
#include "windows/commoncontrols.h"
#include "windows/displaytext.h"
#include "windows/ledgerform.h"
#include "windows/namesonscreen.h"
#include "windows/reportdialogs.h"
#include "windows/screenfit.h"
#include "windows/theme.h"
#include "windows/visitnotice.h"

namespace windows {
namespace {

using colour::clBlue;
using colour::clMaroon;
using colour::clNavy;
using colour::clTeal;

// The size that the places in the constructor are written for; the visit grid, for example, ends
// at 16 + 956 = 972 across and 264 + 418 = 682 down. A control moved past these bounds is cut off
// at every scale.
constexpr QSize kClientSize{986, 696};

// The size is passed along because the bytes need not end in a null. QByteArray copies them, so
// the item data does not depend on the record's lifetime.
QByteArray AsData(const records::Bytes& bytes) {
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The reverse of AsData. The data of a box with no current item is an invalid QVariant, which
// gives empty bytes here rather than an error.
records::Bytes DataOf(const QVariant& data) { return data.toByteArray().toStdString(); }

// Object names are plain ASCII and read as Latin-1, but captions hold Japanese and must go through
// fromUtf8.
QLabel* MakeCaption(QWidget* parent, const char* name, const char* text, Place place, FontSpec font) {
  auto* caption = new TStaticText(parent);
  caption->setObjectName(QLatin1String(name));
  caption->setText(QString::fromUtf8(text));
  ApplyFont(caption, font);
  ApplyPlace(caption, place);
  return caption;
}

TBitBtn* MakeButton(QWidget* parent, const char* name, const char* caption, const char* hint, Place place,
                    QColor colour) {
  auto* button = new TBitBtn(QString::fromUtf8(caption), parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(QString::fromUtf8(hint));
  button->setAutoDefault(false);
  ApplyFont(button, {Face::RoundGothic, 21, false, colour});
  ApplyPlace(button, place);
  return button;
}

// Both grids are for reading only. Selecting by rows suits the visit grid, where the current row
// stands for one visit whichever cell was clicked.
QTableWidget* MakeGrid(QWidget* parent, const char* name, Place place) {
  auto* grid = new QTableWidget(parent);
  grid->setObjectName(QLatin1String(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setWordWrap(false);
  // Tab goes on to the next control rather than from cell to cell.
  grid->setTabKeyNavigation(false);
  ApplyFont(grid, {Face::PGothic, 15, false, clNavy});
  ApplyPlace(grid, place);
  return grid;
}

QString StudentText(const reports::StudentKey& key, std::string_view name) {
  return ToDisplay(reports::HistoryStudentText(key, name, false));
}

// Takes the name from the key itself; the search results pass the name that was found beside the
// key instead.
QString StudentText(const reports::StudentKey& key) { return StudentText(key, key.name); }

}  // namespace

// The day and the school settings are taken once, at opening, so the terms of the counts and the
// options of the reports stay the same for as long as the window is open.
THistoryForm::THistoryForm(Services& services, ReportDialogs& outputs, records::Date day, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      outputs_(outputs),
      day_(day),
      school_(reports::ReadSchoolSettings(records::WorkingFolder()).settings) {
  // Qt deletes the window once it is closed, so a plain pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("来室履歴"));
  ApplyFont(this, {Face::PGothic, 15, false, colour::clWindowText()});
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour::clBtnFace());
  setPalette(palette);
  setAutoFillBackground(true);

  // adjustSize gives the title the size of its text, so only the left and top of this place count
  // in the end.
  MakeCaption(this, "StaticText1", " 来室履歴 ", {16, 12, 160, 36}, {Face::RoundGothic, 29, false, clNavy})
      ->adjustSize();
  MakeCaption(this, "StaticText2", "クラス", {16, 64, 72, 27}, {Face::PGothic, 19, true, clBlue});
  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ApplyFont(ComboBox1, {Face::PGothic, 17, false, clNavy});
  ApplyPlace(ComboBox1, {96, 64, 90, 27});
  MakeCaption(this, "StaticText3", "生徒", {200, 64, 52, 27}, {Face::PGothic, 19, true, clBlue});
  ComboBox2 = new QComboBox(this);
  ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
  ApplyFont(ComboBox2, {Face::PGothic, 17, false, clNavy});
  ApplyPlace(ComboBox2, {260, 64, 216, 27});
  MakeCaption(this, "StaticText4", "氏名で探す", {16, 104, 112, 27}, {Face::PGothic, 19, true, clTeal});
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setToolTip(QStringLiteral("氏名かふりがなの一部を入力すると、すべての名簿と来室記録から探します"));
  ApplyFont(Edit1, {Face::PGothic, 17, false, clNavy});
  ApplyPlace(Edit1, {136, 104, 340, 27});
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ApplyFont(ListBox1, {Face::PGothic, 16, false, clNavy});
  ApplyPlace(ListBox1, {16, 140, 460, 108});

  StaticText5 = new QLabel(this);
  StaticText5->setObjectName(QStringLiteral("StaticText5"));
  ApplyFont(StaticText5, {Face::RoundGothic, 24, false, clMaroon});
  ApplyPlace(StaticText5, {496, 60, 360, 32});
  StringGrid1 = MakeGrid(this, "StringGrid1", {496, 100, 360, 148});
  StringGrid1->setColumnCount(3);
  StringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("内科"), QStringLiteral("外科"), QStringLiteral("計")});
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Three counts to read, nothing to do: Tab passes them by.
  StringGrid1->setFocusPolicy(Qt::NoFocus);

  auto* print = MakeButton(this, "BitBtn1", "印刷", "履歴を印刷します", {876, 60, 96, 40}, clNavy);
  auto* pdf = MakeButton(this, "BitBtn2", "PDF", "履歴をPDFに書き出します", {876, 108, 96, 40}, clNavy);
  auto* csv = MakeButton(this, "BitBtn3", "CSV", "履歴をCSVに書き出します", {876, 156, 96, 40}, clNavy);
  auto* close = MakeButton(this, "BitBtn4", "閉じる", "来室履歴を閉じます", {876, 208, 96, 40}, clMaroon);
  hideNames_ = new QCheckBox(QStringLiteral("氏名を出さない"), this);
  hideNames_->setObjectName(QStringLiteral("HideNamesBox"));
  NamesOnScreen::Instance().Watch(hideNames_);
  hideNames_->setToolTip(QStringLiteral("印刷・PDF・CSV の生徒の氏名を、クラスと番号にします"));
  ApplyFont(hideNames_, {Face::PGothic, 15, false, clNavy});
  ApplyPlace(hideNames_, {736, 20, 236, 28});

  StringGrid2 = MakeGrid(this, "StringGrid2", {16, 264, 956, 418});
  const records::Lines header = reports::HistoryHeader();
  // These are the columns without a class; ShowVisits sets them again for each student, since a
  // child who changed class needs one more.
  StringGrid2->setColumnCount(static_cast<int>(header.size()));
  QStringList titles;
  for (const records::Bytes& title : header) titles << ToDisplay(title);
  StringGrid2->setHorizontalHeaderLabels(titles);
  StringGrid2->horizontalHeader()->setStretchLastSection(true);

  // Each call puts its second control right after its first, so the chain has to be built from
  // front to back. A new control needs its own link at the right point here.
  setTabOrder(ComboBox1, ComboBox2);
  setTabOrder(ComboBox2, Edit1);
  setTabOrder(Edit1, ListBox1);
  // 氏名を出さない above the outputs it changes.
  setTabOrder(ListBox1, hideNames_);
  setTabOrder(hideNames_, print);
  setTabOrder(print, pdf);
  setTabOrder(pdf, csv);
  setTabOrder(csv, close);
  setTabOrder(close, StringGrid2);
  // The injury-benefit case of the visit chosen in the history.
  auto* injuryCase = MakeButton(this, "CaseButton", "災害共済給付",
                                "選んだ来室の災害共済給付の記録を開きます", {496, 12, 224, 36}, clNavy);
  setTabOrder(StringGrid2, injuryCase);
  connect(injuryCase, &QPushButton::clicked, this, &THistoryForm::OpenCaseOfVisit);

  // activated and textEdited come only from the user, not from setCurrentIndex or setText.
  // SetBoxesTo relies on this: with currentIndexChanged, setting the class box there would run
  // ClassChosen and clear the student.
  connect(ComboBox1, &QComboBox::activated, this, &THistoryForm::ClassChosen);
  connect(ComboBox2, &QComboBox::activated, this, &THistoryForm::StudentChosen);
  connect(Edit1, &QLineEdit::textEdited, this, &THistoryForm::NameTyped);
  // itemActivated serves the keyboard and itemClicked a single click. One mouse action can raise
  // both, and the second call then just shows the same student again.
  connect(ListBox1, &QListWidget::itemActivated, this, &THistoryForm::FoundStudentChosen);
  connect(ListBox1, &QListWidget::itemClicked, this, &THistoryForm::FoundStudentChosen);
  connect(print, &QPushButton::clicked, this, &THistoryForm::Print);
  connect(pdf, &QPushButton::clicked, this, &THistoryForm::WritePdf);
  connect(csv, &QPushButton::clicked, this, &THistoryForm::WriteCsv);
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  CloseOnEscape(this);
  // Must be filled before ShowNoStudent below, because ShowCounts switches these buttons off
  // through this list.
  outputButtons_ = {print, pdf, csv};

  // The classes of the class list first, then every other roster there is:
  // a class of an earlier year may still have its roster.
  records::Lines classList;
  try {
    classList = records::LoadClassList();
  } catch (const records::PlatformError&) {
    // Without a class list the rosters still name their classes.
  }
  for (const records::Bytes& name : reports::RosterClasses(records::WorkingFolder(), classList)) {
    ComboBox1->addItem(ToDisplay(name), AsData(name));
  }
  // A combo box selects the first item added to it while empty; this undoes that, so that no class
  // looks chosen at opening.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setFocus();
  // Draws the empty state once, with zero visits and the outputs disabled. Scaling comes after it,
  // when all controls have been created and placed.
  ShowNoStudent();
  ScaleToScreen();
}

// Shrinks the window when its outer size, frame included, does not fit the free area of the
// screen, and never enlarges it. If the outer size were 1000 by 740 and the area 1200 by 666, the
// ratios would be 1.2 and 0.9; the smaller one wins, and the client area becomes 887 by 626.
void THistoryForm::ScaleToScreen() {
  // The parent's screen, so that on a PC with several the window is measured against the one in
  // use. Without a screen the scale stays 1.
  const QScreen* shown = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QSize outer = kClientSize + FrameAllowance(kUsualFrame);
  double scale = 1.0;
  if (shown) {
    const QRect area = shown->availableGeometry();
    scale = std::min({1.0, double(area.width()) / outer.width(), double(area.height()) / outer.height()});
  }
  if (scale >= 1.0) {
    resize(kClientSize);
    return;
  }
  ScaleFixedLayout(*this, scale);
  // Rounded down, so that rounding cannot push the window past the area it was scaled for.
  resize(static_cast<int>(std::floor(kClientSize.width() * scale)),
         static_cast<int>(std::floor(kClientSize.height() * scale)));
}

void THistoryForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOnScreen(*this);
}

// Runs one step of the window and turns a PlatformError into an error box; other exceptions pass
// through. What the step did before it failed is not undone, so callers clear their state first or
// set it last.
template <typename Event>
void THistoryForm::Guarded(Event event) {
  try {
    event();
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
  }
}

void THistoryForm::ClassChosen() {
  // Another class: the boxes no longer name the student shown.
  ShowNoStudent();
  Guarded([this] {
    const records::Lines roster = records::LoadRoster(DataOf(ComboBox1->currentData()));
    ComboBox2->clear();
    // SetBoxesTo may have left the number and name of a student outside the roster as placeholder;
    // they do not belong to the newly chosen class.
    ComboBox2->setPlaceholderText(QString());
    for (const records::Bytes& line : roster) ComboBox2->addItem(ToDisplay(line), AsData(line));
    // Filling the box selected its first student; nobody is chosen until the user does so.
    ComboBox2->setCurrentIndex(-1);
  });
}

// The key is made from the class and the normalised roster line, exactly as SetBoxesTo makes it to
// find a student's row. Change both together, or a student shown from the search is no longer
// found in the box.
void THistoryForm::StudentChosen() {
  if (ComboBox1->currentIndex() < 0 || ComboBox2->currentIndex() < 0) return;
  ShowStudent(reports::KeyOfStudent(DataOf(ComboBox1->currentData()),
                                    records::NormaliseStudent(DataOf(ComboBox2->currentData()))));
}

// Searches afresh after each edit. Row i of the list is always found_[i], which FoundStudentChosen
// relies on, so both are emptied together before anything can fail and filled in the same order.
void THistoryForm::NameTyped() {
  Guarded([this] {
    ListBox1->clear();
    found_.clear();
    const std::string typed = Edit1->text().toStdString();
    // Text of spaces alone, full-width ones included, counts as empty and ends the search before
    // any roster is read. The trimmed text serves only this test; the search gets the text as
    // typed.
    if (Edit1->text().trimmed().isEmpty()) return;
    std::vector<reports::Roster> rosters;
    for (int i = 0; i < ComboBox1->count(); ++i) {
      const records::Bytes name = DataOf(ComboBox1->itemData(i));
      try {
        rosters.push_back({name, records::LoadRoster(name)});
      } catch (const records::PlatformError&) {
        // A roster that cannot be read has no one to find.
      }
    }
    reports::VisitIndex& index = SharedVisitIndex();
    const BusyCursor busy;
    // The index must be up to date before its students are taken, or visits logged since the last
    // refresh would be missing from the search.
    index.Refresh(records::WorkingFolder(), services_.settings, services_.now());
    const reports::Children& children = SharedChildren().Of(records::WorkingFolder());
    // The lambda names its return type because it would otherwise return a copy of the key instead
    // of a reference to it.
    found_ = reports::FindStudents(
        typed, rosters, index.Students(),
        [&](const reports::StudentKey& key) -> const reports::StudentKey& { return children.LatestOf(key); });
    for (const reports::FoundStudent& student : found_) {
      ListBox1->addItem(StudentText(student.key, student.name) +
                        (student.rosterLine ? QString() : QStringLiteral("（名簿になし）")));
    }
  });
}

void THistoryForm::FoundStudentChosen() {
  const int row = ListBox1->currentRow();
  // The current row can be -1, and the check also keeps the index within found_.
  if (row < 0 || row >= static_cast<int>(found_.size())) return;
  ShowStudentOf(found_[static_cast<std::size_t>(row)].key);
}

// Setting the boxes raises no signal that loads the student, so ShowStudent has to be called as
// well.
void THistoryForm::ShowStudentOf(const reports::StudentKey& key) {
  SetBoxesTo(key);
  ShowStudent(key);
}

// Makes the boxes name a student who was not chosen through them. A class or student that the
// boxes do not offer is shown as placeholder text with no item selected, so the user still sees
// who is meant.
void THistoryForm::SetBoxesTo(const reports::StudentKey& key) {
  // findData compares the raw CP932 bytes and gives -1 for a class that is not listed, which
  // leaves the box without a selection.
  ComboBox1->setCurrentIndex(ComboBox1->findData(AsData(key.studentClass)));
  ComboBox1->setPlaceholderText(ComboBox1->currentIndex() < 0 ? ToDisplay(key.studentClass) : QString());
  ComboBox2->clear();
  ComboBox2->setPlaceholderText(QString());
  if (ComboBox1->currentIndex() >= 0) {
    try {
      for (const records::Bytes& line : records::LoadRoster(key.studentClass)) {
        ComboBox2->addItem(ToDisplay(line), AsData(line));
      }
    } catch (const records::PlatformError&) {
      // The roster was read when the class was listed; gone since, it
      // offers no one.
    }
  }
  int row = -1;
  // Compares whole keys rather than texts and stops at the first match; row stays -1 when no line
  // of the roster gives this key.
  for (int i = 0; i < ComboBox2->count() && row < 0; ++i) {
    const records::Bytes line = DataOf(ComboBox2->itemData(i));
    if (reports::KeyOfStudent(key.studentClass, records::NormaliseStudent(line)) == key) row = i;
  }
  // Needed for -1 too, since filling the box has already selected its first line.
  ComboBox2->setCurrentIndex(row);
  if (row < 0)
    ComboBox2->setPlaceholderText(ToDisplay(key.number) + QStringLiteral("番　") + ToDisplay(key.name));
}

// Leaves the search text and its results alone, so another found student can still be picked after
// a class was chosen.
void THistoryForm::ShowNoStudent() {
  student_.reset();
  visits_.clear();
  StaticText5->clear();
  ShowCounts();
  ShowVisits();
}

void THistoryForm::Refresh() {
  if (student_) ShowStudent(*student_);
}

void THistoryForm::ShowStudent(const reports::StudentKey& key) {
  student_.reset();
  visits_.clear();
  Guarded([&] {
    const BusyCursor busy;
    const auto logs = reports::FindDayLogs(records::WorkingFolder(), services_.settings, services_.now());
    // A child followed across the school years: the visits under each
    // year's class and number too.
    const reports::Children& children = SharedChildren().Of(records::WorkingFolder());
    visits_ = reports::ReadHistory(logs, key, children.OtherKeysOf(key), school_.terms);
    // Set only after the visits were read. If reading fails, the window ends with no student and
    // no visits rather than with a name above an empty history.
    student_ = key;
  });
  // From here on the code runs after a failure too, so the caption, counts and list always match
  // the two members.
  StaticText5->setText(student_ ? StudentText(*student_) : QString());
  ShowCounts();
  ShowVisits();
}

void THistoryForm::ShowCounts() {
  // Nothing to print or write without a student.
  for (QWidget* button : outputButtons_) button->setEnabled(student_.has_value());
  const auto rows = reports::HistoryCountRows(visits_, day_, school_.terms);
  StringGrid1->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const auto& [title, counts] = rows[static_cast<std::size_t>(row)];
    StringGrid1->setVerticalHeaderItem(row, new QTableWidgetItem(ToDisplay(title)));
    // In the order of the column headers set in the constructor: 内科, 外科, 計. Two internal and one
    // surgical visit show as 2, 1 and 3.
    const int values[] = {counts.internal, counts.surgical, counts.Total()};
    for (int column = 0; column < 3; ++column) {
      auto* item = new QTableWidgetItem(QString::number(values[column]));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // The grid owns the item and deletes the one it replaces, so redrawing leaves nothing
      // behind.
      StringGrid1->setItem(row, column, item);
    }
  }
}

// Row i of the grid is visits_[i], and OpenCaseOfVisit looks the visit up by that row. Letting the
// user sort the grid would break this link and open the case of another visit.
void THistoryForm::ShowVisits() {
  StringGrid2->clearContents();
  // Each visit's class beside its date when the child changed class.
  const bool withClass = reports::HistoryOfManyClasses(visits_);
  // The same withClass goes to the header and to each row's cells; if they differed, the cells
  // would stand under the wrong titles.
  const records::Lines header = reports::HistoryHeader(withClass);
  StringGrid2->setColumnCount(static_cast<int>(header.size()));
  QStringList titles;
  for (const records::Bytes& title : header) titles << ToDisplay(title);
  StringGrid2->setHorizontalHeaderLabels(titles);
  StringGrid2->setRowCount(static_cast<int>(visits_.size()));
  for (int row = 0; row < static_cast<int>(visits_.size()); ++row) {
    const records::Lines cells =
        reports::HistoryCells(visits_[static_cast<std::size_t>(row)], services_.settings, false, withClass);
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      StringGrid2->setItem(row, column,
                           new QTableWidgetItem(ToDisplay(cells[static_cast<std::size_t>(column)])));
    }
  }
  // Has to come after the cells are filled, as the widths are measured from them; the last column
  // still stretches over the space left.
  StringGrid2->resizeColumnsToContents();
}

// Builds the report for paper and PDF from what is shown now, and reads the checkbox at this
// moment, so ticking it needs no reload.
reports::Report THistoryForm::PaperReport() const {
  reports::ReportOptions options = reports::OptionsOf(school_);
  options.hideNames = hideNames_->isChecked();
  if (options.hideNames) options.rosterNames = reports::RosterNames(records::WorkingFolder(), {});
  // An empty key stands in when no student is shown, so that the optional is not read while empty.
  const reports::StudentKey student = student_.value_or(reports::StudentKey{});
  return reports::HistoryReport(student, student.name, visits_, day_, services_.settings, options);
}

// Suggests a path in the working folder from the class and number, never the student's name: class
// 3A and number 12 give 来室履歴_3A_12.pdf.
QString THistoryForm::SuggestedName(const char* extension) const {
  QString name = QStringLiteral("来室履歴");
  if (student_)
    name += QStringLiteral("_") + ToDisplay(student_->studentClass) + QStringLiteral("_") +
            ToDisplay(student_->number);
  // Cleaned before the folder is put in front, so that only the name is changed and not the
  // separators of the path.
  name = FileNameSafe(name);
  // Paths are joined as CP932 bytes. A name with a character outside that code page cannot be
  // converted and becomes "history", to which the extension is still added.
  return ToDisplay(records::JoinPath(records::WorkingFolder(), FromDisplay(name).value_or("history"))) +
         QLatin1String(extension);
}

void THistoryForm::OpenCaseOfVisit() {
  const int row = StringGrid2->currentRow();
  // The current row is -1 while no visit is chosen; the button then does nothing.
  if (row < 0 || row >= static_cast<int>(visits_.size())) return;
  const reports::HistoryVisit& chosen = visits_[static_cast<std::size_t>(row)];
  EditCaseOfVisit(this, services_, chosen.kind, chosen.date, chosen.visit.LineView());
}

void THistoryForm::Print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(QStringLiteral("来室履歴"));
  // The page size and document name are set before the dialog is asked, so it starts from them.
  // The report is built only after the user agrees.
  if (!outputs_.AskPrint(this, printer)) return;
  exports::PaintReport(PaperReport(), printer);
}

void THistoryForm::WritePdf() {
  // The report is handed over as a function, so that ExportFormat decides when it is built.
  ExportFormat(outputs_, services_.dialogs, this, SuggestedName(".pdf"), exports::HistoryPdfFormat(),
               [this] { return PaperReport(); });
}

void THistoryForm::WriteCsv() {
  // The function below dereferences student_, unlike PaperReport, which copes with an empty one.
  if (!student_) return;
  ExportFormat(outputs_, services_.dialogs, this, SuggestedName(".csv"), exports::HistoryCsvFormat(), [this] {
    return exports::HistoryCsv(*student_, visits_, services_.settings, hideNames_->isChecked());
  });
}

}  // namespace windows
