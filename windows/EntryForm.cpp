#include "windows/EntryForm.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/storable.h"
#include "windows/carenotecaption.h"
#include "windows/commoncontrols.h"
#include "windows/displaytext.h"
#include "windows/fevernotice.h"
#include "windows/historyform.h"
#include "windows/indexbuilder.h"
#include "windows/ledgerform.h"
#include "windows/reportdialogs.h"
#include "windows/screenfit.h"
#include "windows/storabletext.h"
#include "windows/textwidth.h"
#include "windows/visitlistmodel.h"
#include "windows/visitnotice.h"

namespace windows {
namespace {

constexpr QSize kFrameAllowance = FrameAllowance(kUsualFrame);

records::Bytes ChoiceBytes(const QComboBox* box, int index) {
  return box->itemData(index, Qt::UserRole).toByteArray().toStdString();
}

// The bytes of a text the user typed. The validator lets through only text
// that code page 932 holds, and U+FFFD, which stands for bytes that were never
// text and cannot be given back.
records::Bytes TypedBytes(QString text) {
  text.remove(QChar(0xFFFD));
  return FromDisplay(text).value_or(records::Bytes());
}

// The open list is as wide as its widest choice, so that long complaints and
// treatments read whole; the box itself keeps its place and size.
void FitListWidth(QComboBox* box) {
  QAbstractItemView* view = box->view();
  QStyleOptionViewItem option;
  option.initFrom(view);
  option.font = view->font();
  int widest = 0;
  for (int row = 0; row < box->count(); ++row) {
    const QModelIndex index = box->model()->index(row, box->modelColumn());
    widest = std::max(widest, view->itemDelegate()->sizeHint(option, index).width());
  }
  const int scrollBar = box->count() > box->maxVisibleItems()
                            ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
                            : 0;
  view->setMinimumWidth(widest + 2 * view->frameWidth() + scrollBar);
}

// Replaces the choices and keeps the text: the box shows what it showed.
void SetChoices(QComboBox* box, const records::Lines& choices) {
  const QString text = box->currentText();
  box->clear();
  for (const records::Bytes& choice : choices) {
    box->addItem(ToDisplay(choice), QByteArray(choice.data(), static_cast<qsizetype>(choice.size())));
  }
  box->setCurrentIndex(-1);
  box->setEditText(text);
  FitListWidth(box);
}

ReportDialogs& PlatformReportDialogs() {
  static QtReportDialogs dialogs;
  return dialogs;
}

}  // namespace

EntryForm::EntryForm(Services& services, const EntryLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window),
      services_(services),
      layout_(layout),
      reportDialogs_(&PlatformReportDialogs()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromUtf8(layout_.caption));
  ApplyFont(this, layout_.windowFont);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, colour::clBtnFace());
  setPalette(palette);

  visits_ = new VisitListModel(this);
  BuildCaptions();
  BuildButtons();
  AddShortcuts();
  BuildDateBox();
  BuildVisitList();
  BuildBoxes();
  BuildCorrectionControls();
  notice_ = std::make_unique<VisitNotice>(this, Kind());
  careNote_ = std::make_unique<CareNoteCaption>(this, Kind());
  // Outbreaks show first as illness: the count stands in the window of it.
  if (Kind() == records::vkInternal) fever_ = std::make_unique<FeverNotice>(this);
  notice_->Caption()->installEventFilter(this);
  // The counts that waited for the index read in the background.
  connect(&IndexReady::Instance(), &IndexReady::ready, this, [this] {
    RefreshNotice();
    RefreshFever();
  });
  // On a file share another computer's save is counted while the window is
  // open, before the next choice asks for it.
  if (records::StampsCostRoundTrips(records::WorkingFolder())) {
    auto* watch = new QTimer(this);
    connect(watch, &QTimer::timeout, this, [this] { WatchForSaves(services_, records::WorkingFolder()); });
    watch->start(kWatchIntervalMs);
  }
  connect(new QShortcut(VisitNotice::kHistoryKey, this), &QShortcut::activated, this,
          &EntryForm::OpenHistory);
  SetTabOrder();
  FitToScreen();
  FitHorizontalExtent();
  // What a new window shows was left by the previous child of the kind.
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (layout_.boxes[i].field.role != FieldRole::StudentClass)
      MarkCarried(i, !layout_.boxes[i].field.ref().empty());
  }

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &EntryForm::Timer1Timer);
  Timer1->start();

  resize(OuterSize() - kFrameAllowance);
  PlaceCentred();
}

EntryForm::~EntryForm() {
  // Closing as a widget takes the focus from a box, which may then report a
  // choice: by then the window's members are gone.
  for (QComboBox* box : boxes_) {
    box->disconnect(this);
    box->lineEdit()->disconnect(this);
  }
}

void EntryForm::BuildCaptions() {
  for (const CaptionRow& row : layout_.captions) {
    QLabel* caption = row.kind == CaptionKind::Sunken ? new TStaticText(this) : new QLabel(this);
    caption->setObjectName(QString::fromUtf8(row.name));
    caption->setTextFormat(Qt::PlainText);
    caption->setText(QString::fromUtf8(row.caption));
    if (row.font) ApplyFont(caption, *row.font);
    caption->setAlignment(row.alignment | Qt::AlignVCenter);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::Window, BackdropColour(row.background));
    caption->setPalette(palette);
    caption->setAutoFillBackground(true);
    ApplyPlace(caption, row.place);
    if (row.fitsCaption) caption->adjustSize();
  }
  Label1 = findChild<QLabel*>(QStringLiteral("Label1"), Qt::FindDirectChildrenOnly);
}

void EntryForm::BuildButtons() {
  for (const ButtonRow& row : layout_.buttons) {
    auto* button = new TBitBtn(QString::fromUtf8(row.caption), this);
    button->setObjectName(QString::fromUtf8(row.name));
    ApplyFont(button, row.font);
    ApplyPlace(button, row.place);
    button->setToolTip(QString::fromUtf8(row.hint));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, row.event);
  }
}

// Keys for the two buttons pressed most, wherever the focus is in the
// window; they take no key the window already had, and the buttons' tooltips
// name them.
void EntryForm::AddShortcuts() {
  struct Shortcut {
    const char* button;
    QList<QKeySequence> keys;
    QString shown;
  };
  const Shortcut shortcuts[] = {
      {"BitBtn1", {QKeySequence(Qt::CTRL | Qt::Key_S)}, QStringLiteral("Ctrl+S")},
      {"BitBtn2",
       {QKeySequence(Qt::CTRL | Qt::Key_Return),
        QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter))},
       QStringLiteral("Ctrl+Enter")},
  };
  for (const Shortcut& shortcut : shortcuts) {
    auto* button = findChild<QPushButton*>(QString::fromUtf8(shortcut.button), Qt::FindDirectChildrenOnly);
    for (const QKeySequence& key : shortcut.keys) {
      connect(new QShortcut(key, this), &QShortcut::activated, button, &QAbstractButton::click);
    }
    button->setToolTip(button->toolTip() + QStringLiteral("（%1）").arg(shortcut.shown));
  }
}

void EntryForm::BuildDateBox() {
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QString::fromUtf8(layout_.dateBox.name));
  ApplyFont(Edit1, layout_.dateBox.font);
  ApplyPlace(Edit1, layout_.dateBox.place);
  // The substitute face's digits fill the box to its last pixel: the text may
  // come a little closer to the frame, so that "設定日:" and the date show whole.
  Edit1->setTextMargins(-1, 0, -2, 0);
  AcceptOnlyStorableText(Edit1, StoredAs::NotStored);
  connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& text) {
    dateBoxBytes_ = TypedBytes(text);
    FitDateBoxText();
  });
}

// A substitute face may set "設定日:" and the date wider than the box that
// the Windows face fills: its letters then close up, by at most one pixel
// each, until the text shows whole.
void EntryForm::FitDateBoxText() {
  QFont font = Edit1->font();
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
  QStyleOptionFrame frame;
  frame.initFrom(Edit1);
  frame.lineWidth = Edit1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, Edit1);
  const int lineEditMargins = 2 * 2;  // QLineEdit's own, on either side of the text
  const int room = Edit1->style()->subElementRect(QStyle::SE_LineEditContents, &frame, Edit1).width() -
                   Edit1->textMargins().left() - Edit1->textMargins().right() - lineEditMargins;
  const QString text = Edit1->text();
  const int needed = QFontMetrics(font).horizontalAdvance(text) + 3;  // the cursor, and a pixel each side
  if (needed > room && !text.isEmpty()) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, std::max(-1.0, -double(needed - room) / text.size()));
  }
  Edit1->setFont(font);
}

void EntryForm::BuildVisitList() {
  ListBox1 = new QListView(this);
  ListBox1->setObjectName(QString::fromUtf8(layout_.visitList.name));
  ListBox1->setModel(visits_);
  ListBox1->setUniformItemSizes(true);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListBox1->setTextElideMode(Qt::ElideNone);
  ListBox1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  ApplyFont(ListBox1, layout_.visitList.font);
  ApplyPlace(ListBox1, layout_.visitList.place);
  if (layout_.visitList.hint) ListBox1->setToolTip(QString::fromUtf8(layout_.visitList.hint));
}

void EntryForm::BuildBoxes() {
  for (const BoxRow& row : layout_.boxes) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromUtf8(row.name));
    box->setEditable(true);
    // What the box shows is what it stores: no completion adds to the text,
    // and typed text never joins the choices.
    box->setCompleter(nullptr);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(row.rowsShown);
    ApplyFont(box, row.font);
    ApplyPlace(box, row.place);
    SetChoices(box, row.choices);
    AcceptOnlyStorableText(box->lineEdit(),
                           row.field.role == FieldRole::Student ? StoredAs::RosterLine : StoredAs::Value);
    // The field outlives every window of the kind, and Enter writes what it
    // holds: the box shows that, so what is written is what is seen. Setting
    // the text is no edit of the user's: nothing is stored, no roster read.
    box->setEditText(ToDisplay(row.field.ref()));
    box->lineEdit()->setCursorPosition(0);

    // A choice keeps its own bytes; a typed text is encoded.
    connect(box, &QComboBox::activated, this,
            [this, &row, box](int index) { BoxChanged(row, ChoiceBytes(box, index)); });
    connect(box->lineEdit(), &QLineEdit::textEdited, this,
            [this, &row](const QString& text) { BoxChanged(row, TypedBytes(text)); });
    // The Enter key in a box confirms the value it carries.
    const std::size_t index = boxes_.size();
    connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this, index] { MarkCarried(index, false); });
    if (row.field.role == FieldRole::StudentClass) {
      connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, &row] {
        if (rosterPending_) Guarded([&] { LoadRosterOf(row.field.ref(), true); });
      });
    }
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    boxes_.push_back(box);
  }
  carried_.assign(boxes_.size(), false);
}

void EntryForm::BuildCorrectionControls() {
  for (const ButtonRow& row : layout_.correctionButtons) {
    auto* button = new TBitBtn(QString::fromUtf8(row.caption), this);
    button->setObjectName(QString::fromUtf8(row.name));
    ApplyFont(button, row.font);
    ApplyPlace(button, row.place);
    button->setToolTip(QString::fromUtf8(row.hint));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, row.event);
  }
  correctionNote_ = new QLabel(this);
  correctionNote_->setObjectName(QStringLiteral("Label4"));
  correctionNote_->setTextFormat(Qt::PlainText);
  correctionNote_->setWordWrap(true);
  correctionNote_->setFocusPolicy(Qt::NoFocus);
  ApplyFont(correctionNote_, {Face::PGothic, Kind() == records::vkInternal ? 16 : 14, true, colour::clRed});
  ApplyPlace(correctionNote_, layout_.correctionNote);

  connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
          &EntryForm::CorrectVisit);
  connect(new QShortcut(QKeySequence::Undo, this), &QShortcut::activated, this, &EntryForm::UndoLastEdit);
  // The injury-benefit case of the chosen line.
  connect(new QShortcut(kInjuryCaseKey, this), &QShortcut::activated, this, &EntryForm::OpenInjuryCase);
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &EntryForm::EndCorrection);
  connect(ListBox1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { CorrectVisit(); });
  // Choosing another line leaves the one being corrected as it was.
  connect(ListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (corrected_ && (!current.isValid() || current.row() != *corrected_)) EndCorrection();
          });
}

void EntryForm::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const char* name : layout_.tabOrder) {
    QWidget* control = findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(control, "EntryForm::SetTabOrder", name);
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
  // The buttons of corrections come after every control of the layout.
  for (const ButtonRow& row : layout_.correctionButtons) {
    QWidget* control = findChild<QWidget*>(QString::fromUtf8(row.name), Qt::FindDirectChildrenOnly);
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
  // The focus starts on the first control of the order: the Save button.
  if (!layout_.tabOrder.empty()) {
    findChild<QWidget*>(QString::fromUtf8(layout_.tabOrder.front()), Qt::FindDirectChildrenOnly)->setFocus();
  }
}

void EntryForm::PlaceCentred() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize outer = OuterSize();
  move(std::max(area.left(), area.center().x() - outer.width() / 2),
       std::max(area.top(), area.center().y() - outer.height() / 2));
}

QSize EntryForm::OuterSize() const {
  return QSize(qRound(layout_.outerSize.width() * scale_), qRound(layout_.outerSize.height() * scale_));
}

void EntryForm::FitToScreen() {
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize outer = layout_.outerSize;
  scale_ = std::min({1.0, double(area.width()) / outer.width(), double(area.height()) / outer.height()});
  if (scale_ >= 1.0) return;
  ScaleFixedLayout(*this, scale_);
  for (QComboBox* box : boxes_) FitListWidth(box);
}

void EntryForm::FitOuterSize() {
  // Once the window system has framed the window, its own frame decides the
  // client size, never smaller than the layout's.
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  if (frame.isNull()) return;
  const QSize client = (OuterSize() - FrameAllowance(frame)).expandedTo(OuterSize() - kFrameAllowance);
  if (client == size()) return;
  resize(client);
  PlaceCentred();
}

bool EntryForm::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && !outerSizeFitted_) {
    outerSizeFitted_ = true;
    FitOuterSize();
    // Enter presses the focused button, so the focus frame shows from the
    // start, not only after the first Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    update();
  }
  return QWidget::event(event);
}

bool EntryForm::eventFilter(QObject* watched, QEvent* event) {
  // Ctrl+Z in a box undoes its own typing while it has any, and the last
  // change of the visit list after that.
  if (event->type() == QEvent::ShortcutOverride) {
    // An editable box hands the question to its edit field itself.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (auto* box = qobject_cast<QComboBox*>(watched)) edit = box->lineEdit();
    if (edit && !edit->isUndoAvailable() && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo)) {
      event->ignore();
      return true;
    }
  }
  if (watched == notice_->Caption() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenHistory();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void EntryForm::closeEvent(QCloseEvent* event) {
  // At the session's end the recovery file keeps what was not saved.
  if (sessionEnding_) {
    QWidget::closeEvent(event);
    return;
  }
  if (unsaved_ && services_.dialogs.AskCloseUnsaved(this) != Dialogs::Answer::Yes) {
    event->ignore();
    return;
  }
  // The teacher has chosen to lose the changes.
  if (recovery_) recovery_->Remove();
  QWidget::closeEvent(event);
}

QComboBox* EntryForm::BoxOf(FieldRole role) const {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    if (layout_.boxes[i].field.role == role) return boxes_[i];
  }
  return nullptr;
}

const records::Bytes& EntryForm::FieldOf(FieldRole role) const {
  for (const BoxRow& row : layout_.boxes) {
    if (row.field.role == role) return row.field.ref();
  }
  static const records::Bytes none;
  return none;
}

template <typename Event>
void EntryForm::Guarded(Event event) {
  try {
    event();
  } catch (const records::PlatformError& error) {
    services_.dialogs.ShowError(this, error.text());
  }
}

void EntryForm::BoxChanged(const BoxRow& row, records::Bytes text) {
  MarkCarried(static_cast<std::size_t>(&row - layout_.boxes.data()), false);
  Guarded([&] {
    if (row.field.role == FieldRole::Student) {
      row.field.ref() = records::NormaliseStudent(text);
      RefreshNotice();
      return;
    }
    const bool anotherClass = row.field.role == FieldRole::StudentClass && text != row.field.ref();
    row.field.ref() = text;
    if (row.field.role == FieldRole::StudentClass) {
      // A child of one class is none of another's.
      if (anotherClass) SetBoxValue(IndexOf(FieldRole::Student), {});
      LoadRosterOf(text, false);
      RefreshFever();
      RefreshNotice();
    }
  });
}

std::size_t EntryForm::IndexOf(FieldRole role) const {
  for (std::size_t i = 0; i < layout_.boxes.size(); ++i) {
    if (layout_.boxes[i].field.role == role) return i;
  }
  Q_ASSERT_X(false, "EntryForm::IndexOf", "no box of the role");
  return 0;
}

void EntryForm::SetBoxValue(std::size_t box, const records::Bytes& value) {
  layout_.boxes[box].field.ref() = value;
  boxes_[box]->setEditText(ToDisplay(value));
  boxes_[box]->lineEdit()->setCursorPosition(0);
}

void EntryForm::MarkCarried(std::size_t box, bool carried) {
  carried_[box] = carried;
  QComboBox* combo = boxes_[box];
  QFont font = combo->font();
  font.setItalic(carried);
  combo->lineEdit()->setFont(font);
  combo->setProperty("carried", carried);
  combo->setToolTip(
      carried ? QStringLiteral("前の生徒の値です。変えるか、この欄で Enter キーを押して確かめてください")
              : QString());
}

void EntryForm::ClearForNextChild() {
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    const FieldRole role = layout_.boxes[i].field.role;
    if (role == FieldRole::StudentClass) continue;
    if (CarriesToNextChild(role)) {
      MarkCarried(i, !layout_.boxes[i].field.ref().empty());
    } else {
      SetBoxValue(i, {});
      MarkCarried(i, false);
    }
  }
}

bool EntryForm::IsListedClass(const records::Bytes& className) const {
  const QComboBox* box = BoxOf(FieldRole::StudentClass);
  for (int i = 0; i < box->count(); ++i) {
    if (ChoiceBytes(box, i) == className) return true;
  }
  return false;
}

void EntryForm::LoadRosterOf(const records::Bytes& className, bool leaving) {
  QComboBox* students = BoxOf(FieldRole::Student);
  if (!leaving && !IsListedClass(className)) {
    // Typing 2-1 passes through 2 and 2-: no roster is read, and no box
    // takes the keys that follow, until the text is a class or is left.
    SetChoices(students, {});
    rosterClass_ = className;
    rosterPending_ = !className.empty();
    return;
  }
  rosterPending_ = false;
  rosterClass_ = className;
  SetChoices(students, records::LoadRoster(className));
}

void EntryForm::RefreshNotice() {
  // Enter leaves blanks in the student box: the student just entered is
  // done with, and so is the notice.
  QComboBox* student = BoxOf(FieldRole::Student);
  if (student->currentText().trimmed().isEmpty()) {
    notice_->Clear();
    careNote_->Clear();
    return;
  }
  // The note keys the child by the whole roster line, which carries the ID.
  careNote_->StudentChosen(FieldOf(FieldRole::StudentClass),
                           FromDisplay(student->currentText()).value_or(FieldOf(FieldRole::Student)));
  notice_->StudentChosen(services_, FieldOf(FieldRole::StudentClass), FieldOf(FieldRole::Student),
                         dateBoxBytes_, Visits().All());
}

void EntryForm::RefreshFever() {
  if (!fever_) return;
  fever_->ClassChosen(services_, FieldOf(FieldRole::StudentClass), dateBoxBytes_, Visits().All());
}

void EntryForm::OpenHistory() {
  const std::optional<reports::StudentKey> student = notice_->Student();
  if (!student) return;
  if (!history_) {
    // Its counts are those around the date of the visits being logged.
    // Where the box names no date, save will say so; the history counts
    // around today.
    const records::Date day = services_.DateInBox(dateBoxBytes_).value_or(services_.now().date);
    // A window of this one's: usable while this one keeps the others from
    // input, and gone when it closes.
    history_ = new THistoryForm(services_, *reportDialogs_, day, this);
  }
  history_->ShowStudentOf(*student);
  BringToFront(history_);
}

void EntryForm::OpenInjuryCase() {
  const std::optional<int> row = SelectedRow();
  if (!row) return;
  const records::Bytes line = Visits().LineAt(static_cast<std::size_t>(*row));
  if (IsDamaged(line)) return;
  // A line loaded is of the day the window was opened for; one entered here
  // is saved there too, unless the date box is changed.
  const records::Date day = services_.DateInBox(openedDateText_).value_or(services_.now().date);
  EditCaseOfVisit(this, services_, Kind(), day, line);
}

std::optional<records::Date> EntryForm::SaveDate(const records::Date& dateBoxDate) {
  const std::optional<reports::MidnightQuestion> question =
      saveDay_.Question(services_.DateInBox(openedDateText_), openedOn_, dateBoxDate, services_.now().date);
  if (!question) return dateBoxDate;
  const std::optional<records::Date> date = saveDay_.Answer(
      *question,
      services_.dialogs.AskSaveDate(this, records::ShortDateText(question->opened, services_.settings),
                                    records::ShortDateText(question->today, services_.settings)));
  // The date box says where the visits go, should the save have to be
  // tried again.
  if (date && *date != dateBoxDate) SetDateBoxShown(records::DateBoxText(*date, services_.settings));
  return date;
}

void EntryForm::SetClassChoices(const records::Lines& classes) {
  SetChoices(BoxOf(FieldRole::StudentClass), classes);
}

void EntryForm::SetComplaintChoices(const records::Lines& complaints) {
  SetChoices(BoxOf(FieldRole::Complaint), complaints);
}

void EntryForm::AddSchoolChoices(const std::map<reports::ChoiceList, records::Lines>& choices) {
  for (const auto& [list, names] : layout_.schoolChoices) {
    const auto found = choices.find(list);
    if (found == choices.end()) continue;
    for (const char* name : names) {
      auto* box = findChild<QComboBox*>(QLatin1String(name));
      if (!box) continue;
      const QString text = box->currentText();
      for (const records::Bytes& choice : found->second) {
        const QByteArray data(choice.data(), static_cast<qsizetype>(choice.size()));
        if (box->findData(data) < 0) box->addItem(ToDisplay(choice), data);
      }
      box->setCurrentIndex(-1);
      box->setEditText(text);
      FitListWidth(box);
    }
  }
}

void EntryForm::SetDateBoxText(const records::Bytes& text) {
  openedDateText_ = text;
  openedOn_ = services_.now().date;
  SetDateBoxShown(text);
}

void EntryForm::SetDateBoxShown(const records::Bytes& text) {
  dateBoxBytes_ = text;
  Edit1->setText(ToDisplay(text));
  FitDateBoxText();
  Edit1->setCursorPosition(0);  // the start shows, should the text be wider than the box
}

void EntryForm::LoadVisits(std::string_view path) {
  base_ = visits_->Load(path);
  unsaved_ = false;
  FitHorizontalExtent();
}

const records::VisitList& EntryForm::Visits() const { return visits_->list(); }

void EntryForm::FitHorizontalExtent() {
  const QFontMetrics metrics(ListBox1->font());
  TextWidths widths(ListBox1->font());
  int widest = 0;
  for (const records::Bytes& line : visits_->list().All())
    widest = std::max(widest, widths.Width(VisitListModel::Shown(line)));
  // The view draws a row's text inside this margin on either side.
  const int margin = ListBox1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, ListBox1) + 1;
  visits_->SetRowSize(QSize(widest + 2 * margin, metrics.height() + 2));
}

void EntryForm::ExecModal() {
  QEventLoop loop;
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  setWindowModality(Qt::ApplicationModal);
  PlaceCentred();
  show();
  raise();
  activateWindow();
  loop.exec(QEventLoop::DialogExec);
}

void EntryForm::Timer1Timer() {
  Label1->setText(ToDisplay(records::ClockText(services_.now(), services_.settings)));
  Label1->adjustSize();
}

void EntryForm::BitBtn1Click() {
  Guarded([this] {
    switch (services_.dialogs.AskSaveChanges(this)) {
      case Dialogs::Answer::No:
        return;
      case Dialogs::Answer::Cancel:
        close();
        return;
      case Dialogs::Answer::Yes:
        break;
    }
    SaveAndClose();
  });
}

void EntryForm::SaveAndClose() {
  const std::optional<records::Date> date =
      SaveDate(records::ReadDateBox(dateBoxBytes_, services_.settings, services_.now()));
  if (!date) return;
  const records::Bytes path =
      records::DayLogPath(records::WorkingFolder(), *date, Kind(), services_.settings);
  // The visits loaded from the opened date belong to it: into another date
  // go only those entered here, and the teacher is told so first.
  const std::optional<records::Date> opened = services_.DateInBox(openedDateText_);
  const bool apart = !base_.path.empty() && opened && *opened != *date && visits_->LoadedCount() > 0;
  if (apart && services_.dialogs.AskSaveApart(this, records::ShortDateText(*opened, services_.settings),
                                              visits_->LoadedCount(),
                                              records::ShortDateText(*date, services_.settings),
                                              visits_->EnteredCount()) != Dialogs::Answer::Yes) {
    return;
  }
  const records::MergedSave saved = apart ? visits_->SaveApart(base_, base_.path, path, services_.now())
                                          : visits_->Save(base_, path, services_.now());
  unsaved_ = false;
  if (recovery_) recovery_->Remove();
  // The save changed the folder: on a file share the visit index is brought
  // up to date before the next window needs it.
  PrepareIndex(services_, records::WorkingFolder());
  emit Saved();
  services_.dialogs.ShowMessage(
      this, reports::SavedMessage(saved, *date, services_.DateInBox(openedDateText_), services_.settings));
  close();
}

void EntryForm::VisitsChanged() {
  unsaved_ = true;
  FitHorizontalExtent();
  // The line entered or gone may have been one the notices counted.
  RefreshNotice();
  RefreshFever();
  emit visitsChanged();
  if (!recovery_) return;
  try {
    recovery_->Write(base_.bytes, Visits().All());
    recoveryFailed_ = false;
  } catch (const records::PlatformError& error) {
    // The entry stands; the teacher learns once that only the window holds it.
    if (recoveryFailed_) return;
    recoveryFailed_ = true;
    services_.dialogs.ShowError(
        this, error.text() + records::Sjis("\n保存するまで、記入した来室記録はこの画面の中にだけあります。"));
  }
}

void EntryForm::KeepRecovery(const records::Date& opened) {
  recovery_ = std::make_unique<records::RecoveryFile>(records::WorkingFolder(), Kind(), opened);
  OfferRecovery();
}

void EntryForm::OfferRecovery() {
  const records::RecoveryFiles found =
      records::FindRecoveryFiles(records::WorkingFolder(), Kind(), recovery_->state().date);
  for (const records::Bytes& name : found.damaged) {
    services_.dialogs.ShowMessage(
        this, records::Sjis("復元用のファイル ") + records::JoinPath(records::kRecoveryFolderName, name) +
                  records::Sjis(" は読めないため取り込みません。ファイルはそのまま残しています。"));
  }
  for (const records::FoundRecovery& file : found.elsewhere) {
    services_.dialogs.ShowMessage(
        this,
        records::Sjis("ほかのパソコン（") + records::OwnerPcName(file.state.machine) +
            records::Sjis("）の画面に、保存されていない来室記録 ") +
            std::to_string(records::AddedLines(file.state.changes).size()) +
            records::Sjis(" 件があります。その画面はまだ開いているかもしれないため、ここでは取り込みません。"
                          "そのパソコンでこの日の画面を開くと取り込めます。"));
  }
  if (found.offered.empty()) return;

  const std::vector<records::RecoveryChange> changes = records::RecoveredChanges(Visits(), found.offered);
  records::Lines names = records::NamesOf(found.offered);
  if (changes.empty()) {
    // Saved before the window ended: nothing is left to take in.
    recovery_->Absorb(std::move(names));
    recovery_->Remove();
    return;
  }
  switch (services_.dialogs.AskRecoverVisits(this, records::AddedLines(changes),
                                             records::DeletedCount(changes))) {
    case Dialogs::RecoveryAnswer::Later:
      return;
    case Dialogs::RecoveryAnswer::Discard:
      recovery_->Absorb(std::move(names));
      recovery_->Remove();
      return;
    case Dialogs::RecoveryAnswer::Take:
      break;
  }
  visits_->ApplyRecovery(changes);
  recovery_->Absorb(std::move(names));
  FitHorizontalExtent();
  VisitsChanged();
}

void EntryForm::SessionEnding(bool mayAsk) {
  if (unsaved_ && mayAsk && services_.dialogs.AskSaveChanges(this) == Dialogs::Answer::Yes) {
    Guarded([this] { SaveAndClose(); });
  }
  sessionEnding_ = true;
}

void EntryForm::BitBtn2Click() {
  Guarded([this] {
    if (BoxOf(FieldRole::Student)->currentText().trimmed().isEmpty() || FieldOf(FieldRole::Student).empty()) {
      notice_->Say(QStringLiteral("生徒氏名を選んでください"));
      return;
    }
    const records::Bytes line = layout_.kind.stampAndCompose(services_.settings, services_.now());
    if (!records::FitsInDayLog(line)) {
      services_.dialogs.ShowMessage(this, records::Sjis("記入が長すぎます。") +
                                              std::to_string(records::kMaxStoredLineBytes) +
                                              records::Sjis("バイトまでにしてください"));
      return;
    }
    int row = 0;
    if (corrected_) {
      // The corrected line keeps its place in the list.
      row = *corrected_;
      visits_->Replace(row, line);
      EndCorrection();
    } else {
      row = visits_->Add(line);
      ClearForNextChild();
    }
    VisitsChanged();
    ListBox1->scrollTo(visits_->index(row));
  });
}

void EntryForm::BitBtn3Click() { close(); }

void EntryForm::BitBtn4Click() {
  Guarded([this] {
    const std::optional<int> row = SelectedRow();
    if (!row) return;
    EndCorrection();
    visits_->Delete(*row);
    // One press removes one line: nothing stays selected for the next.
    ListBox1->clearSelection();
    VisitsChanged();
  });
}

std::optional<int> EntryForm::LineToActOn() {
  const std::optional<int> row = SelectedRow();
  if (!row) {
    notice_->Say(QStringLiteral("一覧の行を選んでください"));
    return std::nullopt;
  }
  EndCorrection();
  return row;
}

void EntryForm::CorrectVisit() {
  Guarded([this] {
    const std::optional<int> row = LineToActOn();
    if (!row) return;
    const records::Bytes line = Visits().LineAt(static_cast<std::size_t>(*row));
    if (IsDamaged(line)) {
      services_.dialogs.ShowMessage(this, records::Sjis("この行は壊れているため直せません。削除はできます"));
      return;
    }
    std::vector<records::Bytes> before;
    for (const BoxRow& box : layout_.boxes) before.push_back(box.field.ref());
    if (!layout_.kind.takeBack(line)) {
      services_.dialogs.ShowMessage(
          this, records::Sjis("この行は値の中にコンマがあるため直せません。削除して記入し直してください"));
      return;
    }
    beforeCorrection_ = std::move(before);
    carriedBeforeCorrection_ = carried_;
    corrected_ = *row;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
      SetBoxValue(i, layout_.boxes[i].field.ref());
      MarkCarried(i, false);
    }
    // The student box offers the line's class, should another child of it be
    // meant; a roster that cannot be read leaves it offering nothing.
    try {
      LoadRosterOf(FieldOf(FieldRole::StudentClass), true);
    } catch (const records::PlatformError&) {
      SetChoices(BoxOf(FieldRole::Student), {});
    }
    correctionNote_->setText(
        QStringLiteral("%1 行目を修正中です（記入で置き換え、Esc で中止）").arg(*row + 1));
    RefreshNotice();
    RefreshFever();
  });
}

void EntryForm::StampLeaving() {
  Guarded([this] {
    const std::optional<int> row = LineToActOn();
    if (!row) return;
    const records::Bytes line = Visits().LineAt(static_cast<std::size_t>(*row));
    // The 退室時間 boxes when both are chosen, else now, as the hour box of the
    // kind writes an hour.
    records::Bytes hour = FieldOf(FieldRole::LeaveHour);
    records::Bytes minute = FieldOf(FieldRole::LeaveMinute);
    const bool fromBoxes = !hour.empty() && !minute.empty();
    if (!fromBoxes) {
      const records::Moment now = services_.now();
      const QComboBox* hours = BoxOf(FieldRole::LeaveHour);
      hour = now.hour < hours->count() ? ChoiceBytes(hours, now.hour) : std::to_string(now.hour);
      minute = {char('0' + now.minute / 10), char('0' + now.minute % 10)};
    }
    const std::optional<records::Bytes> stamped =
        IsDamaged(line) ? std::nullopt : records::WithLeaveTime(Kind(), line, hour, minute);
    if (!stamped) {
      services_.dialogs.ShowMessage(this, records::Sjis("この行には退室時刻を入れられません"));
      return;
    }
    visits_->Replace(*row, *stamped);
    // The boxes told this child's leaving time, and no other's.
    if (fromBoxes) {
      SetBoxValue(IndexOf(FieldRole::LeaveHour), {});
      SetBoxValue(IndexOf(FieldRole::LeaveMinute), {});
    }
    VisitsChanged();
  });
}

void EntryForm::UndoLastEdit() {
  Guarded([this] {
    EndCorrection();
    const std::optional<records::VisitEdits::Undone> undone = visits_->Undo();
    if (!undone) {
      notice_->Say(QStringLiteral("元に戻せる操作はありません"));
      return;
    }
    ListBox1->clearSelection();
    if (undone->change != records::VisitEdits::Change::Entered) {
      const QModelIndex index = visits_->index(static_cast<int>(undone->index));
      ListBox1->setCurrentIndex(index);
      ListBox1->scrollTo(index);
    }
    VisitsChanged();
  });
}

void EntryForm::EndCorrection() {
  if (!corrected_) return;
  corrected_.reset();
  for (std::size_t i = 0; i < boxes_.size(); ++i) {
    SetBoxValue(i, beforeCorrection_[i]);
    MarkCarried(i, carriedBeforeCorrection_[i]);
  }
  correctionNote_->clear();
  try {
    LoadRosterOf(FieldOf(FieldRole::StudentClass), true);
  } catch (const records::PlatformError&) {
    SetChoices(BoxOf(FieldRole::Student), {});
  }
  RefreshNotice();
  RefreshFever();
}

std::optional<int> EntryForm::SelectedRow() const {
  const QModelIndexList selected = ListBox1->selectionModel()->selectedRows();
  if (selected.isEmpty()) return std::nullopt;
  return selected.front().row();
}

bool EntryForm::IsDamaged(const records::Bytes& line) { return line.find('\0') != records::Bytes::npos; }

}  // namespace windows
