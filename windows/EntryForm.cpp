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
#include "windows/controls.h"
#include "windows/display.h"
#include "windows/fevernotice.h"
#include "windows/historyform.h"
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
  notice_ = std::make_unique<VisitNotice>(this, Kind());
  // Outbreaks show first as illness: the count stands in the window of it.
  if (Kind() == records::vkInternal) fever_ = std::make_unique<FeverNotice>(this);
  notice_->Caption()->installEventFilter(this);
  connect(new QShortcut(VisitNotice::kHistoryKey, this), &QShortcut::activated, this,
          &EntryForm::OpenHistory);
  SetTabOrder();
  FitToScreen();
  FitHorizontalExtent();

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(1000);
  connect(Timer1, &QTimer::timeout, this, &EntryForm::Timer1Timer);
  Timer1->start();

  resize(OuterSize() - kFrameAllowance);
  PlaceCentred();
}

EntryForm::~EntryForm() = default;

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
    boxes_.push_back(box);
  }
}

void EntryForm::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const char* name : layout_.tabOrder) {
    QWidget* control = findChild<QWidget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT_X(control, "EntryForm::SetTabOrder", name);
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

  const auto scaled = [this](int length) { return static_cast<int>(std::floor(length * scale_)); };
  const auto scaleFont = [&](QWidget* widget) {
    QFont font = widget->font();
    font.setPixelSize(std::max(1, scaled(font.pixelSize())));
    widget->setFont(font);
  };
  scaleFont(this);
  for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    auto* label = qobject_cast<QLabel*>(control);
    const bool fitsText = label && label->size() == label->sizeHint();
    // A control in the window's font has it scaled already.
    if (control->testAttribute(Qt::WA_SetFont) && control->font().pixelSize() > 0) scaleFont(control);
    const QRect place = control->geometry();
    control->setGeometry(scaled(place.x()), scaled(place.y()), scaled(place.width()), scaled(place.height()));
    if (fitsText) label->adjustSize();
  }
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
  if (watched == notice_->Caption() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    OpenHistory();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void EntryForm::closeEvent(QCloseEvent* event) {
  if (unsaved_ && services_.dialogs.AskCloseUnsaved(this) != Dialogs::Answer::Yes) {
    event->ignore();
    return;
  }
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
  Guarded([&] {
    if (row.field.role == FieldRole::Student) {
      row.field.ref() = records::NormaliseStudent(text);
      RefreshNotice();
      return;
    }
    row.field.ref() = text;
    if (row.field.role == FieldRole::StudentClass) {
      // The student keeps its text and its field: only the choices change.
      SetChoices(BoxOf(FieldRole::Student), records::LoadRoster(text));
      RefreshFever();
      RefreshNotice();
    }
  });
}

void EntryForm::RefreshNotice() {
  // Enter leaves blanks in the student box: the student just entered is
  // done with, and so is the notice.
  if (BoxOf(FieldRole::Student)->currentText().trimmed().isEmpty()) {
    notice_->Clear();
    return;
  }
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

std::optional<records::Date> EntryForm::SaveDate(const records::Date& dateBoxDate) {
  if (saveDateAsked_) return dateBoxDate;
  const std::optional<records::Date> opened = services_.DateInBox(openedDateText_);
  if (!opened) return dateBoxDate;
  const records::Date today = services_.now().date;
  // Only a window that was opened for the day it was opened on, and still
  // holds that date, can have crossed midnight unnoticed.
  if (dateBoxDate != *opened || *opened != openedOn_ || today <= *opened) return dateBoxDate;
  switch (services_.dialogs.AskSaveDate(this, records::ShortDateText(*opened, services_.settings),
                                        records::ShortDateText(today, services_.settings))) {
    case Dialogs::DayAnswer::Cancel:
      return std::nullopt;
    case Dialogs::DayAnswer::Opened:
      saveDateAsked_ = true;
      return *opened;
    case Dialogs::DayAnswer::Today:
      break;
  }
  saveDateAsked_ = true;
  // The date box says where the visits go, should the save have to be
  // tried again.
  SetDateBoxShown(records::DateBoxText(today, services_.settings));
  return today;
}

void EntryForm::SetClassChoices(const records::Lines& classes) {
  SetChoices(BoxOf(FieldRole::StudentClass), classes);
}

void EntryForm::SetComplaintChoices(const records::Lines& complaints) {
  SetChoices(BoxOf(FieldRole::Complaint), complaints);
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
  for (const records::Bytes& line : visits_->list().All()) widest = std::max(widest, widths.Width(line));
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
    const std::optional<records::Date> date =
        SaveDate(records::ReadDateBox(dateBoxBytes_, services_.settings, services_.now()));
    if (!date) return;
    const records::Bytes path =
        records::DayLogPath(records::WorkingFolder(), *date, Kind(), services_.settings);
    const records::MergedSave saved = visits_->Save(base_, path, services_.now());
    unsaved_ = false;
    emit Saved();
    services_.dialogs.ShowMessage(this, SavedMessage(saved, *date));
    close();
  });
}

records::Bytes EntryForm::SavedMessage(const records::MergedSave& saved, const records::Date& date) const {
  records::Bytes message = records::Sjis("保存しました！");
  if (!saved.merged || saved.keptLines == 0) return message;
  const records::Bytes kept = std::to_string(saved.keptLines);
  // Where the opening wrote no date, the log is not the one it loaded.
  const std::optional<records::Date> opened = services_.DateInBox(openedDateText_);
  const bool anotherDate = !opened || *opened != date;
  if (anotherDate) {
    return message + "\n" + records::ShortDateText(date, services_.settings) +
           records::Sjis(" の記録に追加しました。その日にすでにあった来室記録 ") + kept +
           records::Sjis(" 件もそのまま残っています。");
  }
  return message + "\n" + records::Sjis("ほかの画面やパソコンでこの日に保存された来室記録 ") + kept +
         records::Sjis(" 件も消さずに残しています。");
}

void EntryForm::BitBtn2Click() {
  Guarded([this] {
    const records::Bytes line = layout_.kind.stampAndCompose(services_.settings, services_.now());
    if (!records::FitsInDayLog(line)) {
      services_.dialogs.ShowMessage(this, records::Sjis("記入が長すぎます。") +
                                              std::to_string(records::kMaxStoredLineBytes) +
                                              records::Sjis("バイトまでにしてください"));
      return;
    }
    const int row = visits_->Add(line);
    unsaved_ = true;
    FitHorizontalExtent();
    ListBox1->scrollTo(visits_->index(row));
    BoxOf(FieldRole::Student)->setEditText(QString(layout_.kind.enterBlanks, QLatin1Char(' ')));
    RefreshNotice();
    RefreshFever();
  });
}

void EntryForm::BitBtn3Click() { close(); }

void EntryForm::BitBtn4Click() {
  Guarded([this] {
    const QModelIndexList selected = ListBox1->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    visits_->Delete(selected.front().row());
    unsaved_ = true;
    // One press removes one line: nothing stays selected for the next.
    ListBox1->clearSelection();
    FitHorizontalExtent();
    // The line deleted may have been one the notices counted.
    RefreshNotice();
    RefreshFever();
  });
}

}  // namespace windows
