/*
 * Lets the user edit one injury case with its medical months, and turns the controls back into a
 * case on saving. The constructor fills the controls from the case it is given; from then on the
 * controls hold the edits, and Read builds a whole new case from them or gives the first problem
 * as text. ShowTotal uses Read to refresh the total while the user types, and accept uses it to
 * decide whether the dialog may close. Display text and the stored bytes are converted on the way
 * in and out, so text that cannot be stored is found in Read. The months' table has its own
 * keyboard handling, so that Tab can leave it.
 */
#include "windows/casedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "records/codepage.h"
#include "reports/ledger/injurycasefile.h"
#include "reports/policy/calendar.h"
#include "windows/displaytext.h"
#include "windows/screenfit.h"

namespace windows {
namespace {

// The columns of the months' table.
enum MonthColumn { kProvider, kMonth, kForm, kCost, kUnit, kFiled, kDecided, kHanded, kColumns };

// The months' table: Tab goes cell by cell, as in a spreadsheet, and past the
// last cell (Shift+Tab before the first) on to the dialog's next control, so
// that the keyboard is never held in the table.
class MonthsTable : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  // Gives an invalid index at the two ends, where the base class would wrap round to the other end
  // of the table. The two overrides below take that invalid index as the sign to leave. With no
  // current cell the base class decides; in an empty table it finds no cell either, so Tab passes
  // straight through.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
      const bool first = current.row() == 0 && current.column() == 0;
      const bool last = current.row() == rowCount() - 1 && current.column() == columnCount() - 1;
      if ((action == MoveNext && last) || (action == MovePrevious && first)) return {};
    }
    return QTableWidget::moveCursor(action, modifiers);
  }

  // Handles Tab while no cell is being edited. moveCursor is only asked here where the step would
  // lead; the base class makes the move itself.
  bool focusNextPrevChild(bool next) override {
    if (moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid())
      return QTableWidget::focusNextPrevChild(next);
    return LeaveTable(next);
  }

  // Handles Tab inside a cell's editor, which arrives as a hint to edit the next or previous item.
  // Other hints, such as the one after Enter, go to the base class unchanged.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    const bool leaving = hint == QAbstractItemDelegate::EditNextItem
                             ? !moveCursor(MoveNext, Qt::NoModifier).isValid()
                             : hint == QAbstractItemDelegate::EditPreviousItem &&
                                   !moveCursor(MovePrevious, Qt::NoModifier).isValid();
    if (!leaving) return QTableWidget::closeEditor(editor, hint);
    // Closed without a hint, so that no further cell is opened. This comes before LeaveTable
    // because closing an editor can give the focus back to the table, which would undo the move.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    LeaveTable(hint == QAbstractItemDelegate::EditNextItem);
  }

 private:
  // The next control of the dialog outside the table, past the widgets in
  // its cells.
  bool LeaveTable(bool next) {
    // Walks the focus chain until a control fits. The boxes inside cells are in the chain too and
    // are passed over as descendants of the table. Coming back to the table itself means there is
    // nowhere to go: the focus stays and false is returned.
    QWidget* to = this;
    do {
      to = next ? to->nextInFocusChain() : to->previousInFocusChain();
    } while (to != this && (isAncestorOf(to) || !(to->focusPolicy() & Qt::TabFocus) || !to->isVisible() ||
                            !to->isEnabled()));
    if (to == this) return false;
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
  }
};
// In the order of MonthColumn, which indexes it: kCost is 3, and entry 3 is 医療費. A column added to
// one must be added to the other at the same place.
constexpr std::array<const char*, kColumns> kMonthHeadings{
    "医療機関・薬局", "診療月", "医療等の状況",     "医療費",
    "単位",           "提出日", "給付決定額（円）", "保護者へ渡した日"};

// A date with year 0, which stands for no date in this dialog, becomes an invalid QDate; DateOfQ
// turns an invalid one back into zeros.
QDate QDateOf(const records::Date& date) { return QDate(date.year, date.month, date.day); }
records::Date DateOfQ(const QDate& date) { return {date.year(), date.month(), date.day()}; }

// No date is an empty cell, and Read takes an empty cell as no date, so an unset date survives
// opening and saving.
QString DateCell(const std::optional<records::Date>& date) {
  return date ? ToDisplay(reports::DateText(*date)) : QString();
}

// A box whose value may be one of the choices or free text. A stored value that is not among the
// choices is still shown and saved as it is, provided the box is editable, since setEditText does
// nothing otherwise.
QComboBox* ChoiceBox(const records::Lines& choices, const records::Bytes& current, bool editable) {
  auto* box = new QComboBox;
  box->setEditable(editable);
  for (const records::Bytes& choice : choices) box->addItem(ToDisplay(choice));
  // No choice is taken for the value: the first Down gives the first choice.
  box->setCurrentIndex(-1);
  // After the index is cleared, as changing the index also replaces the text in the edit field.
  box->setEditText(ToDisplay(current));
  return box;
}

// The box is asked first: the form and unit columns also have an item beneath their box, and that
// item stays empty. A cell with neither gives an empty string.
QString CellText(const QTableWidget* table, int row, int column) {
  if (auto* box = qobject_cast<QComboBox*>(table->cellWidget(row, column))) return box->currentText();
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text().trimmed() : QString();
}

}  // namespace

// Keeps the case twice: original_ is the base on which Read lays the controls' values, and result_
// stays equal to the given case until a save succeeds, so cancelling changes nothing.
TCaseDialog::TCaseDialog(const reports::InjuryCase& injury, QWidget* parent)
    : QDialog(parent), original_(injury), result_(injury) {
  setWindowTitle(QStringLiteral("災害共済給付の記録"));
  auto* layout = new QVBoxLayout(this);

  const reports::CaseVisit& visit = injury.visit;
  QString from = QStringLiteral("手入力の記録（来室記録なし）");
  // Year 0 marks a case entered by hand, without a visit to describe.
  if (visit.date.year != 0) {
    from = ToDisplay(reports::DateText(visit.date)) + QStringLiteral(" ") +
           QString::fromUtf8(visit.kind == records::vkInternal ? "内科" : "外科") + QStringLiteral(" ") +
           ToDisplay(visit.arrival) + QStringLiteral("  ") + ToDisplay(visit.studentClass) +
           QStringLiteral(" ") + ToDisplay(visit.number) + QStringLiteral(" ") + ToDisplay(visit.name);
  }
  auto* visitLabel = new QLabel(QStringLiteral("来室：") + from);
  visitLabel->setObjectName(QStringLiteral("visit"));
  layout->addWidget(visitLabel);
  visitNote_ = new QLabel;
  visitNote_->setObjectName(QStringLiteral("visitNote"));
  visitNote_->setStyleSheet(QStringLiteral("color: #b00000"));
  visitNote_->setWordWrap(true);
  visitNote_->hide();
  layout->addWidget(visitNote_);

  auto* form = new QFormLayout;
  // A case with no date of its own yet starts from the day of the visit.
  occurredOn_ = new QDateEdit(QDateOf(injury.occurredOn.year != 0 ? injury.occurredOn : visit.date));
  occurredOn_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  occurredOn_->setCalendarPopup(true);
  occurredOn_->setObjectName(QStringLiteral("occurredOn"));
  occurredWhen_ = new QLineEdit(ToDisplay(injury.occurredWhen));
  occurredWhen_->setObjectName(QStringLiteral("occurredWhen"));
  auto* when = new QHBoxLayout;
  when->addWidget(occurredOn_);
  when->addWidget(occurredWhen_, 1);
  form->addRow(QStringLiteral("災害発生の日時"), when);

  situation_ = new QComboBox;
  situation_->setObjectName(QStringLiteral("situation"));
  // Each entry carries its enum value as data, and both the selection below and Read go by that
  // data, so the wording and order of the entries can change without harm.
  situation_->addItem(QString(), static_cast<int>(reports::Situation::None));
  for (const reports::Situation s : reports::Situations()) {
    situation_->addItem(ToDisplay(reports::SituationText(s)), static_cast<int>(s));
  }
  situation_->setCurrentIndex(situation_->findData(static_cast<int>(injury.situation)));
  situationDetail_ = new QLineEdit(ToDisplay(injury.situationDetail));
  situationDetail_->setObjectName(QStringLiteral("situationDetail"));
  situationDetail_->setPlaceholderText(QStringLiteral("教科・種目・部活動など"));
  auto* situation = new QHBoxLayout;
  situation->addWidget(situation_);
  situation->addWidget(situationDetail_, 1);
  form->addRow(QStringLiteral("場合"), situation);

  place_ = ChoiceBox(reports::PlaceChoices(), injury.place, true);
  place_->setObjectName(QStringLiteral("place"));
  form->addRow(QStringLiteral("場所(&P)"), place_);
  bodyPart_ = new QLineEdit(ToDisplay(injury.bodyPart));
  bodyPart_->setObjectName(QStringLiteral("bodyPart"));
  form->addRow(QStringLiteral("部位"), bodyPart_);
  diagnosis_ = ChoiceBox(reports::DiagnosisChoices(), injury.diagnosis, true);
  diagnosis_->setObjectName(QStringLiteral("diagnosis"));
  form->addRow(QStringLiteral("傷病名(&D)"), diagnosis_);
  account_ = new QPlainTextEdit(ToDisplay(injury.account));
  account_->setObjectName(QStringLiteral("account"));
  // Tab moves on to the next control instead of being written into the account.
  account_->setTabChangesFocus(true);
  account_->setFixedHeight(fontMetrics().lineSpacing() * 4 + 12);
  form->addRow(QStringLiteral("災害発生の状況"), account_);

  reported_ = new QCheckBox(QStringLiteral("災害報告書を提出した(&R)"));
  reported_->setObjectName(QStringLiteral("reported"));
  reported_->setChecked(injury.reported.has_value());
  // Proposes the stored report date, else the visit's day, else the day of the injury. The
  // proposal is saved only if the box is ticked.
  reportedOn_ =
      new QDateEdit(QDateOf(injury.reported.value_or(visit.date.year != 0 ? visit.date : injury.occurredOn)));
  reportedOn_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  reportedOn_->setCalendarPopup(true);
  // Set by hand once, because the tick above came before the connection and so sent nothing to
  // this field.
  reportedOn_->setEnabled(reported_->isChecked());
  connect(reported_, &QCheckBox::toggled, reportedOn_, &QWidget::setEnabled);
  auto* report = new QHBoxLayout;
  report->addWidget(reported_);
  report->addWidget(reportedOn_);
  report->addStretch();
  form->addRow(QStringLiteral("報告"), report);
  ended_ = new QCheckBox(QStringLiteral("治療が終わった"));
  ended_->setObjectName(QStringLiteral("ended"));
  ended_->setChecked(injury.treatmentEnded);
  declined_ = new QCheckBox(QStringLiteral("給付の請求をしない（対象外）"));
  declined_->setObjectName(QStringLiteral("declined"));
  declined_->setChecked(injury.declined);
  auto* flags = new QHBoxLayout;
  flags->addWidget(ended_);
  flags->addWidget(declined_);
  flags->addStretch();
  form->addRow(QString(), flags);
  layout->addLayout(form);

  months_ = new MonthsTable(0, kColumns);
  months_->setObjectName(QStringLiteral("months"));
  QStringList headings;
  for (const char* heading : kMonthHeadings) headings << QString::fromUtf8(heading);
  months_->setHorizontalHeaderLabels(headings);
  months_->verticalHeader()->hide();
  // Typed into at once, cell by cell with Tab, as in a spreadsheet.
  months_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  for (const reports::MedicalMonth& month : injury.months) {
    // Makes the row with its items and boxes, which the lines below rely on. It also copies the
    // clinic from the row above, and the stored one then replaces it.
    AddMonth();
    const int row = months_->rowCount() - 1;
    months_->item(row, kProvider)->setText(ToDisplay(month.provider));
    months_->item(row, kMonth)
        ->setText(month.year != 0 ? ToDisplay(reports::MonthText(month.year, month.month)) : QString());
    qobject_cast<QComboBox*>(months_->cellWidget(row, kForm))
        ->setCurrentText(ToDisplay(reports::FormStateText(month.form)));
    // A month without a cost keeps an empty cell and the unit 点, the first entry of the box.
    if (month.cost) {
      months_->item(row, kCost)->setText(QString::number(month.cost->amount));
      qobject_cast<QComboBox*>(months_->cellWidget(row, kUnit))
          ->setCurrentText(QString::fromUtf8(month.cost->yen ? "円" : "点"));
    }
    months_->item(row, kFiled)->setText(DateCell(month.filed));
    // Plain digits without separators, the form Read can parse again: 20000 is read, 20,000 is
    // not.
    months_->item(row, kDecided)->setText(month.decided ? QString::number(*month.decided) : QString());
    months_->item(row, kHanded)->setText(DateCell(month.handedOver));
  }
  months_->resizeColumnsToContents();
  // Reports changes of the cells' items only. A box in a cell changes no item, so AddMonth
  // connects each unit box itself.
  connect(months_, &QTableWidget::itemChanged, this, &TCaseDialog::ShowTotal);
  layout->addWidget(new QLabel(QStringLiteral("医療費（診療月・医療機関ごと）")));
  layout->addWidget(months_, 1);

  auto* monthButtons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("月を追加(&A)"));
  add->setObjectName(QStringLiteral("addMonth"));
  connect(add, &QPushButton::clicked, this, &TCaseDialog::AddMonth);
  auto* remove = new QPushButton(QStringLiteral("選んだ月を削除"));
  remove->setObjectName(QStringLiteral("removeMonth"));
  connect(remove, &QPushButton::clicked, this, &TCaseDialog::RemoveMonth);
  total_ = new QLabel;
  total_->setObjectName(QStringLiteral("total"));
  monthButtons->addWidget(add);
  monthButtons->addWidget(remove);
  monthButtons->addStretch();
  monthButtons->addWidget(total_);
  layout->addLayout(monthButtons);

  problem_ = new QLabel;
  problem_->setObjectName(QStringLiteral("problem"));
  problem_->setStyleSheet(QStringLiteral("color: #b00000"));
  problem_->setWordWrap(true);
  layout->addWidget(problem_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Save)->setText(QStringLiteral("保存(&S)"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("ｷｬﾝｾﾙ"));
  connect(buttons, &QDialogButtonBox::accepted, this, &TCaseDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TCaseDialog::reject);
  layout->addWidget(buttons);
  ShowTotal();
  resize(860, 640);
}

// An empty note hides the label, so that it takes no room in the layout.
void TCaseDialog::SetVisitNote(const QString& note) {
  visitNote_->setText(note);
  visitNote_->setVisible(!note.isEmpty());
}

// Adds an empty row at the end. The table's signals are blocked until the return, so that the
// total is not worked out for a half-built row.
void TCaseDialog::AddMonth() {
  const QSignalBlocker quiet(months_);
  const int row = months_->rowCount();
  months_->insertRow(row);
  // Every column gets an item, since the constructor writes through item() without testing for
  // null.
  for (int column = 0; column < kColumns; ++column) months_->setItem(row, column, new QTableWidgetItem);
  auto* form = new QComboBox;
  form->addItem(QString());
  for (const auto state :
       {reports::FormState::Requested, reports::FormState::Received, reports::FormState::Filed}) {
    form->addItem(ToDisplay(reports::FormStateText(state)));
  }
  months_->setCellWidget(row, kForm, form);
  auto* unit = new QComboBox;
  unit->addItems({QString::fromUtf8("点"), QString::fromUtf8("円")});
  // Connected after the entries are added: adding the first one already changes the index from -1
  // to 0.
  connect(unit, &QComboBox::currentIndexChanged, this, &TCaseDialog::ShowTotal);
  months_->setCellWidget(row, kUnit, unit);
  // A new month is mostly the next month of the same clinic.
  if (row > 0) months_->item(row, kProvider)->setText(CellText(months_, row - 1, kProvider));
  // The clinic is written first.
  months_->setCurrentCell(row, kProvider);
  // While the constructor fills the table the dialog is not yet visible, and no editor is opened
  // for the stored months.
  if (isVisible()) {
    months_->setFocus();
    months_->editItem(months_->item(row, kProvider));
  }
}

void TCaseDialog::RemoveMonth() {
  const int row = months_->currentRow();
  // No cell is current, as in an empty table or after a refused save, so there is nothing to
  // remove.
  if (row < 0) return;
  months_->removeRow(row);
  // Called directly, because removing a row sends no itemChanged.
  ShowTotal();
}

// Works from the controls, not from the stored case. While they cannot be read, for example with a
// new month still blank, the label keeps the last total and no message is shown; messages wait for
// the save.
void TCaseDialog::ShowTotal() {
  const auto read = Read();
  if (!std::holds_alternative<reports::InjuryCase>(read)) return;
  const auto& injury = std::get<reports::InjuryCase>(read);
  const long points = reports::TotalPoints(injury);
  total_->setText(QStringLiteral("医療費の合計 %1 点（%2）")
                      .arg(points)
                      .arg(reports::ReachesThreshold(injury) ? QStringLiteral("500 点以上：給付の対象")
                                                             : QStringLiteral("500 点に達していません")));
}

// Gives the case, or the text of the first problem in the order the fields are read. It goes
// through all the fields even after a problem, but a case with a problem is not returned. It
// changes nothing in the dialog, so ShowTotal can call it at each edit.
std::variant<reports::InjuryCase, QString> TCaseDialog::Read() const {
  // Starting from the original keeps what has no control here, such as the visit.
  reports::InjuryCase injury = original_;
  QString problem;
  // Trims and converts to the stored encoding. On failure it notes the problem, unless one is
  // already noted, and gives empty bytes, which go no further because the noted problem ends Read
  // without a case.
  const auto bytes = [&problem](const QString& text, const char* field) {
    const auto value = FromDisplay(text.trimmed());
    if (!value && problem.isEmpty()) {
      problem = QStringLiteral("%1にシフトJISで記録できない文字があります").arg(QString::fromUtf8(field));
    }
    return value.value_or(records::Bytes());
  };
  injury.occurredOn = DateOfQ(occurredOn_->date());
  injury.occurredWhen = bytes(occurredWhen_->text(), "災害発生の時刻");
  injury.situation = static_cast<reports::Situation>(situation_->currentData().toInt());
  injury.situationDetail = bytes(situationDetail_->text(), "場合の詳細");
  injury.place = bytes(place_->currentText(), "場所");
  injury.bodyPart = bytes(bodyPart_->text(), "部位");
  injury.diagnosis = bytes(diagnosis_->currentText(), "傷病名");
  injury.account = bytes(account_->toPlainText(), "災害発生の状況");
  // Cleared first, so that unticking the box removes a date the original case had.
  injury.reported.reset();
  if (reported_->isChecked()) injury.reported = DateOfQ(reportedOn_->date());
  injury.declined = declined_->isChecked();
  injury.treatmentEnded = ended_->isChecked();
  // Rebuilt from the rows, so removed months disappear and the order is that of the table.
  injury.months.clear();
  for (int row = 0; row < months_->rowCount(); ++row) {
    // Counted from 1 for the user: row index 1 is reported as 医療費の 2 行目の.
    const QString where = QStringLiteral("医療費の %1 行目の").arg(row + 1);
    const auto fail = [&problem, &where](const char* what) {
      if (problem.isEmpty()) problem = where + QString::fromUtf8(what);
    };
    reports::MedicalMonth month;
    month.provider = bytes(CellText(months_, row, kProvider), "医療機関・薬局");
    // A clinic that could not be converted is empty here too, but its own message was noted first
    // and stays.
    if (month.provider.empty()) fail("医療機関・薬局を書いてください");
    const QString monthText = CellText(months_, row, kMonth);
    if (const auto read = reports::ReadCaseMonth(monthText.toStdString())) {
      month.year = read->first;
      month.month = read->second;
    } else {
      fail("診療月は 2026/12 の形で書いてください");
    }
    // The blank entry, or text that names no state, counts as None.
    month.form = reports::FormStateOfText(bytes(CellText(months_, row, kForm), "医療等の状況"))
                     .value_or(reports::FormState::None);
    const QString cost = CellText(months_, row, kCost);
    // An empty cell means the cost is not known yet, which differs from a cost of 0. With 4500 and
    // the unit 円 the cost becomes {4500, true}; with 点 it is {4500, false}.
    if (!cost.isEmpty()) {
      bool number = false;
      const long amount = cost.toLong(&number);
      if (!number) {
        fail("医療費が数ではありません");
      } else {
        month.cost = reports::Cost{amount, CellText(months_, row, kUnit) == QString::fromUtf8("円")};
      }
    }
    // Tells two cases apart that both give no date: an empty cell is allowed, while text that
    // cannot be read as a date also notes a problem.
    const auto dateCell = [&](int column, const char* name) -> std::optional<records::Date> {
      const QString text = CellText(months_, row, column);
      if (text.isEmpty()) return std::nullopt;
      const auto date = reports::ReadCaseDate(text.toStdString());
      if (!date && problem.isEmpty()) {
        problem = where + QString::fromUtf8(name) + QStringLiteral("は 2027/01/05 の形で書いてください");
      }
      return date;
    };
    month.filed = dateCell(kFiled, "提出日");
    const QString decided = CellText(months_, row, kDecided);
    if (!decided.isEmpty()) {
      bool number = false;
      // Text that is not a number leaves 0 here, but the problem noted next keeps it from being
      // returned.
      month.decided = decided.toLong(&number);
      if (!number) fail("給付決定額が数ではありません");
    }
    month.handedOver = dateCell(kHanded, "保護者へ渡した日");
    injury.months.push_back(std::move(month));
  }
  // The rules for the case as a whole are checked only once each field could be read, so they are
  // not applied to placeholders. Again only the first problem is shown.
  if (!problem.isEmpty()) return problem;
  const std::vector<records::Bytes> problems = reports::CaseProblems(injury);
  if (!problems.empty()) return ToDisplay(problems.front());
  return injury;
}

// Closes the dialog only if the controls give a valid case. Otherwise the problem is shown, the
// dialog stays open with all that was typed, and result_ is untouched.
void TCaseDialog::accept() {
  // What is being typed in a cell counts: leaving the cell keeps it.
  months_->setCurrentCell(-1, -1);
  const auto read = Read();
  if (const QString* problem = std::get_if<QString>(&read)) {
    problem_->setText(*problem);
    return;
  }
  // Set before the dialog closes, so that it is ready when the caller of a modal dialog gets
  // control back.
  result_ = std::get<reports::InjuryCase>(read);
  problem_->clear();
  QDialog::accept();
}

// Fitted when shown, not in the constructor, as the 860 by 640 asked for there may be more than
// the screen has.
void TCaseDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FitOnScreen(*this);
}

}  // namespace windows
