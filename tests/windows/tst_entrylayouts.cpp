// The two entry windows as their layout tables give them: every control with
// its name, place, font, colours, caption and hint; each selection box with its
// choices and the one field it sets; the tab order.

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <map>
#include <memory>

#include "records/visit.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/commoncontrols.h"
#include "windows/theme.h"

using namespace entrytest;
using records::TInternalEntryState;
using records::TSurgicalEntryState;

namespace {

// These tests open one of the two entry windows, numbered 1 and 2, on a fresh set of fixture
// services and compare its live widgets with expectations written out by hand. Table slots push
// rows, and Qt Test calls the matching slot once per row, so a failure names one control. The
// window number links the parts: Open() picks the class by it, kWindows is indexed by it, and
// CompareFont() falls back on it for a default font. The two entry states are shared by the whole
// program, so init() empties them before each row; the test of single fields depends on that.
const char* const kGothic = "ＭＳ Ｐゴシック";
const char* const kRoundGothic = "HG丸ｺﾞｼｯｸM-PRO";
const char* const kMincho = "ＭＳ Ｐ明朝";

// kWindows calls this while the program's globals are initialised, before main has created the
// application, so the colour function behind it has to work without a QApplication.
QColor WindowText() { return windows::colour::clWindowText(); }
QColor clBtnFace() { return windows::colour::clBtnFace(); }
QColor clActiveBorder() { return windows::colour::clActiveBorder(); }
QColor clInactiveBorder() { return windows::colour::clInactiveBorder(); }

// Expected font of a row. With a null face CompareFont() swaps in the window's font as a whole, so
// a height, weight or colour given beside a null face has no effect.
struct Font {
  const char* face = nullptr;  // nullptr: the window's font
  int height = 0;
  bool bold = false;
  QColor colour;
};
// For rows that state no font of their own. On window 2 it stands for the Gothic face at 19
// pixels, bold, in QColor(0, 0, 128), taken from kWindows[2].
const Font kWindowFont{};

// A button, the date box or the visit list.
struct Control {
  // 1 opens TForm1 and 2 opens TForm2; the same number indexes kWindows.
  int window;
  const char* name;
  // Selects the checks in controls(): "TBitBtn" and "TEdit" have their own branch, and whatever
  // else stands here is checked as a list.
  const char* kind;
  // Left, top, width and height in pixels, relative to the client area of the window, as
  // QWidget::geometry() reports them for a direct child.
  QRect place;
  Font font;
  // UTF-8 text, compared for buttons only; the rows of the edit field and the list leave it empty.
  const char* caption;
  // Compared for each kind of control, so an empty string demands that there is no tool tip.
  const char* hint;
};

// Expected state of one label. The texts are pointers to string literals, which live as long as
// the program, so copies of a row in the test table stay valid.
struct Caption {
  int window;
  const char* name;
  // Decides only which frame is expected: sunken for "TStaticText", none for the plain label.
  const char* kind;
  QRect place;
  Font font;
  const char* caption;
  QColor background;
  // Horizontal part only; captions() masks the vertical flags out of the label's alignment before
  // comparing.
  Qt::Alignment alignment;
  // True means that only the top left corner of place is compared and the size must equal the
  // label's own size hint. False means that the whole rectangle must match. The two can't be
  // swapped freely, because the size hint changes with the installed font.
  bool fitsCaption;
};

// Expected state of one selection box; the same rows drive boxes(), which checks its looks, and
// fields(), which checks what a choice in it does.
struct Box {
  int window;
  const char* name;
  QRect place;
  Font font;
  // The most rows the open list shows at once, not the number of choices: the leaving hour of
  // window 1 shows 8 of its 24 hours and scrolls for the rest.
  int rowsShown;
  // Key into kInternalFields for window 1 and into kSurgicalFields for window 2; a name absent
  // from that map makes fields() fail.
  const char* field;
};

}  // namespace

// Registers the row types with QVariant, so that they can be table columns and be read back by
// QFETCH. The macro specialises a Qt template and so has to stand at global scope, which is why
// the unnamed namespace is closed here and opened again below.
Q_DECLARE_METATYPE(Control)
Q_DECLARE_METATYPE(Caption)
Q_DECLARE_METATYPE(Box)

namespace {

struct Window {
  const char* caption;
  // Size including the title bar and the borders; window() requires the client area to be smaller
  // in both directions.
  QSize outerSize;
  Font font;
};

// Entry 0 is an empty filler so that the window numbers 1 and 2 serve as indexes directly. A new
// window has to be added at the index that matches its number in Open().
const Window kWindows[] = {
    {},
    {"保健室来室者者記入（内科的）", {1196, 728}, {kGothic, 12, false, WindowText()}},
    {"保健室来室者者記入（外科）", {1086, 731}, {kGothic, 19, true, QColor(0, 0, 128)}},
};

// Gives the caller ownership of a new form that has not been shown; any number other than 1 yields
// TForm2. The tests declare their fixture before the form, so the form is destroyed first, while
// the services it was given still exist.
std::unique_ptr<windows::EntryForm> Open(int window, windows::Services& services) {
  if (window == 1) return std::make_unique<windows::TForm1>(services);
  return std::make_unique<windows::TForm2>(services);
}

// The font as the widget shows it, against the row (or the window's font).
void CompareFont(const QWidget* widget, QPalette::ColorRole role, Font expected, int window) {
  // Replaces all four values, not just the face: for a row with kWindowFont on window 2 the height
  // 0 becomes 19 and the weight becomes bold.
  if (!expected.face) expected = kWindows[window].font;
  // The face itself where it is installed, otherwise its substitute.
  QCOMPARE(QFontInfo(widget->font()).family(), QFontInfo(QFont(QString::fromUtf8(expected.face))).family());
  // QFont reports a pixel size of -1 when the font was set in points, so this also demands that
  // the widget's font was set in pixels. A failing comparison returns from this helper only; the
  // calling test goes on with its remaining checks and is still reported as failed.
  QCOMPARE(widget->font().pixelSize(), expected.height);
  QCOMPARE(widget->font().bold(), expected.bold);
  // The caller names the palette role, because a label draws with WindowText, a button with
  // ButtonText and an edit field or list with Text.
  QCOMPARE(widget->palette().color(role), expected.colour);
}

using InternalField = records::Bytes TInternalEntryState::*;
using SurgicalField = records::Bytes TSurgicalEntryState::*;

// Turns the field names used in the box rows into pointers to members, and names the fields that
// Differences() reports. ArrivalTime belongs to no box; it is listed so that a choice which
// changes it by accident is reported by name. A new field of this type needs an entry here for the
// same reason.
const std::map<QString, InternalField> kInternalFields = {
    {"StudentClass", &TInternalEntryState::StudentClass},
    {"Student", &TInternalEntryState::Student},
    {"Complaint", &TInternalEntryState::Complaint},
    {"Cause1", &TInternalEntryState::Cause1},
    {"Cause2", &TInternalEntryState::Cause2},
    {"Cause3", &TInternalEntryState::Cause3},
    {"Onset", &TInternalEntryState::Onset},
    {"Sleep", &TInternalEntryState::Sleep},
    {"Fatigue", &TInternalEntryState::Fatigue},
    {"Worries", &TInternalEntryState::Worries},
    {"Appetite", &TInternalEntryState::Appetite},
    {"FamilyTalk", &TInternalEntryState::FamilyTalk},
    {"SchoolLife", &TInternalEntryState::SchoolLife},
    {"ArrivalHour", &TInternalEntryState::ArrivalHour},
    {"ArrivalMinute", &TInternalEntryState::ArrivalMinute},
    {"LeaveHour", &TInternalEntryState::LeaveHour},
    {"LeaveMinute", &TInternalEntryState::LeaveMinute},
    {"Treatment", &TInternalEntryState::Treatment},
    {"Temperature", &TInternalEntryState::Temperature},
    {"ArrivalTime", &TInternalEntryState::ArrivalTime},
};

// Same role as the map above, for window 2: fifteen fields with a box, and ArrivalTime without
// one.
const std::map<QString, SurgicalField> kSurgicalFields = {
    {"StudentClass", &TSurgicalEntryState::StudentClass},
    {"Student", &TSurgicalEntryState::Student},
    {"Complaint", &TSurgicalEntryState::Complaint},
    {"BodyPart1", &TSurgicalEntryState::BodyPart1},
    {"BodyPart2", &TSurgicalEntryState::BodyPart2},
    {"BodyPart3", &TSurgicalEntryState::BodyPart3},
    {"Cause", &TSurgicalEntryState::Cause},
    {"Temperature", &TSurgicalEntryState::Temperature},
    {"Occurrence", &TSurgicalEntryState::Occurrence},
    {"Treatment", &TSurgicalEntryState::Treatment},
    {"StayLength", &TSurgicalEntryState::StayLength},
    {"ArrivalHour", &TSurgicalEntryState::ArrivalHour},
    {"ArrivalMinute", &TSurgicalEntryState::ArrivalMinute},
    {"LeaveHour", &TSurgicalEntryState::LeaveHour},
    {"LeaveMinute", &TSurgicalEntryState::LeaveMinute},
    {"ArrivalTime", &TSurgicalEntryState::ArrivalTime},
};

// The names of the fields in which two states differ.
template <typename State>
QStringList Differences(const State& actual, const State& expected,
                        const std::map<QString, records::Bytes State::*>& fields) {
  QStringList names;
  // The names come out in the sorted order of the map's keys, not in the order of the window. Only
  // members listed in the map are looked at, so the result can be empty for states that differ
  // elsewhere.
  for (const auto& [name, member] : fields) {
    if (actual.*member != expected.*member) names << name;
  }
  return names;
}

// Both ends are included: Numbers(0, 23, true) gives 24 texts from "00" to "23", and with false
// the same range starts "0", "1". If first is greater than last the list is empty.
QStringList Numbers(int first, int last, bool twoDigits) {
  QStringList numbers;
  for (int n = first; n <= last; ++n)
    numbers << (twoDigits ? QString::asprintf("%02d", n) : QString::number(n));
  return numbers;
}

QStringList Temperatures() {
  QStringList temperatures;
  // Counts in whole tenths, so no rounding error builds up over the steps and the upper end is
  // reached exactly. 345 becomes "34.5" and 400 becomes "40.0", 56 texts in all; the format keeps
  // the decimal even when it is zero.
  for (int tenths = 345; tenths <= 400; ++tenths) temperatures << QString::number(tenths / 10.0, 'f', 1);
  return temperatures;
}

QStringList Utf8List(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

}  // namespace

// Qt Test runs the private slots as tests in the order they are declared, and finds the table of a
// test by the suffix _data on its name. Renaming a test therefore means renaming its table slot
// too.
class EntryLayouts : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test. The widgets and the expected faces in CompareFont() are thus
  // both resolved after the same registration; otherwise the two sides could end up with different
  // families.
  void initTestCase() { windows::RegisterFontSubstitutes(); }
  void init() {
    // Qt Test calls init() before each row, not just before each test. The accessors return
    // references to the states shared by the program, so assigning through them clears the very
    // objects into which the forms write.
    records::InternalEntryState() = {};
    records::SurgicalEntryState() = {};
  }

  void window_data();
  void window();
  void textsAreWhole_data();
  void textsAreWhole();
  void openListsShowChoicesWhole();
  void controls_data();
  void controls();
  void captions_data();
  void captions();
  void boxes_data();
  void boxes();
  void choices_data();
  void choices();
  // Runs the box table again for fields(), so each of the 34 boxes is tested for its field without
  // a second list to maintain.
  void fields_data() { boxes_data(); }
  void fields();
  void correctionControlsStandInFreeSpace_data();
  void correctionControlsStandInFreeSpace();
  void tabOrder_data();
  void tabOrder();
};

void EntryLayouts::window_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("TForm1") << 1;
  QTest::newRow("TForm2") << 2;
}

void EntryLayouts::window() {
  QFETCH(int, window);
  ServicesFixture fixture;
  // The form is not shown in this test, so the title, place, sizes and texts checked below are
  // those it has straight after construction.
  const auto form = Open(window, fixture.services);
  const Window& expected = kWindows[window];

  QCOMPARE(form->windowTitle(), QString::fromUtf8(expected.caption));
  CompareFont(form.get(), QPalette::WindowText, expected.font, window);
  QVERIFY(form->windowFlags() & Qt::WindowMinMaxButtonsHint);

  // Centred at its outer size, or at the top left of a screen too small for it.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // pos() of a top-level window is the corner of its frame, so it pairs with the outer size from
  // the table and not with the size of the client area.
  const QRect outer(form->pos(), expected.outerSize);
  // Each axis is judged for itself. On an available area of 1280 by 720, TForm1 with its 1196 by
  // 728 must be centred from left to right but stand at the top edge.
  if (screen.width() >= outer.width()) {
    // One pixel of tolerance absorbs the rounding of halves. On a screen 1920 wide starting at 0
    // the centre is 959; TForm1 at left 362 has its centre there too, and 361 and 363 also pass.
    QVERIFY2(qAbs(outer.center().x() - screen.center().x()) <= 1,
             qPrintable(QString::number(outer.center().x())));
  } else {
    QCOMPARE(outer.left(), screen.left());
  }
  if (screen.height() >= outer.height()) {
    QVERIFY2(qAbs(outer.center().y() - screen.center().y()) <= 1,
             qPrintable(QString::number(outer.center().y())));
  } else {
    QCOMPARE(outer.top(), screen.top());
  }
  // The client area lies inside the outer size and holds every control.
  QVERIFY(form->width() < expected.outerSize.width() && form->height() < expected.outerSize.height());
  // Only direct children are taken, because the geometry of a deeper widget, such as the edit
  // field inside a box, is relative to its own parent and can't be compared with the form's
  // rectangle.
  for (const QWidget* control : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QVERIFY2(form->rect().contains(control->geometry()), qPrintable(control->objectName()));
  }

  // A new window: the clock's design text, empty boxes, an empty list.
  QCOMPARE(form->findChild<QLabel*>("Label1")->text(), QStringLiteral("Label1"));
  QCOMPARE(form->findChild<QLineEdit*>("Edit1")->text(), QString());
  // QComboBox normally makes the first item put into an empty box current, so this fails if a box
  // is filled and its selection is not cleared afterwards.
  for (const QComboBox* box : form->findChildren<QComboBox*>())
    QVERIFY2(box->currentText().isEmpty(), qPrintable(box->objectName()));
  QCOMPARE(form->findChild<QListView*>("ListBox1")->model()->rowCount(), 0);
}

void EntryLayouts::controls_data() {
  // The column name has to equal the variable name in QFETCH, and the column type has to be the
  // one fetched there; Qt Test checks both only at run time.
  QTest::addColumn<Control>("control");
  // clang-format off
  QTest::newRow("TForm1 BitBtn1") << Control{1, "BitBtn1", "TBitBtn", {888, 16, 80, 40}, Font{kRoundGothic, 27, false, QColor(255, 0, 0)}, "保存", "ファイルを保存します（Ctrl+S）"};
  // The size and the colour of the date box are checked here; whether a date fits into it is the
  // business of textsAreWhole().
  QTest::newRow("TForm1 Edit1") << Control{1, "Edit1", "TEdit", {608, 16, 233, 32}, Font{kGothic, 24, false, QColor(255, 0, 0)}, "", ""};
  QTest::newRow("TForm1 BitBtn2") << Control{1, "BitBtn2", "TBitBtn", {1000, 128, 80, 40}, Font{kRoundGothic, 27, true, QColor(128, 0, 0)}, "記入", "データを記入します（Ctrl+Enter）"};
  QTest::newRow("TForm1 ListBox1") << Control{1, "ListBox1", "TListBox", {16, 288, 1153, 393}, Font{kGothic, 19, false, QColor(0, 0, 128)}, "", "データを選択します！"};
  QTest::newRow("TForm1 BitBtn3") << Control{1, "BitBtn3", "TBitBtn", {1080, 16, 73, 41}, Font{kMincho, 27, true, WindowText()}, "終了", "データ入力を終わります"};
  QTest::newRow("TForm1 BitBtn4") << Control{1, "BitBtn4", "TBitBtn", {1000, 72, 80, 40}, Font{kRoundGothic, 24, true, QColor(0, 128, 0)}, "削除", "反転した位置のデータを削除します"};
  QTest::newRow("TForm2 BitBtn1") << Control{2, "BitBtn1", "TBitBtn", {848, 16, 80, 40}, Font{kRoundGothic, 27, false, QColor(255, 0, 0)}, "保存", "ファイルを保存します（Ctrl+S）"};
  QTest::newRow("TForm2 Edit1") << Control{2, "Edit1", "TEdit", {608, 16, 225, 32}, Font{kGothic, 24, false, QColor(255, 0, 0)}, "", ""};
  QTest::newRow("TForm2 BitBtn2") << Control{2, "BitBtn2", "TBitBtn", {976, 136, 80, 40}, Font{kRoundGothic, 27, true, QColor(128, 0, 0)}, "記入", "データを記入します（Ctrl+Enter）"};
  // This list has no hint, unlike its counterpart in TForm1, and the empty string makes controls()
  // insist on that.
  QTest::newRow("TForm2 ListBox1") << Control{2, "ListBox1", "TListBox", {24, 264, 1033, 409}, Font{kGothic, 19, false, QColor(0, 0, 128)}, "", ""};
  QTest::newRow("TForm2 BitBtn3") << Control{2, "BitBtn3", "TBitBtn", {976, 16, 73, 41}, Font{kMincho, 27, true, WindowText()}, "終了", "データ入力を終わります"};
  QTest::newRow("TForm2 BitBtn4") << Control{2, "BitBtn4", "TBitBtn", {848, 208, 80, 40}, Font{kRoundGothic, 24, true, QColor(0, 128, 0)}, "削除", "反転した位置のデータを削除します"};
  // clang-format on
}

void EntryLayouts::controls() {
  QFETCH(Control, control);
  ServicesFixture fixture;
  const auto form = Open(control.window, fixture.services);
  // Searching as a plain QWidget lets one lookup serve every kind; the cast in the branch below
  // then proves the type.
  QWidget* widget = form->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly);
  QVERIFY(widget);
  QCOMPARE(widget->geometry(), control.place);
  QCOMPARE(widget->toolTip(), QString::fromUtf8(control.hint));

  const QString kind = control.kind;
  if (kind == "TBitBtn") {
    const auto* button = qobject_cast<windows::TBitBtn*>(widget);
    QVERIFY(button);
    QCOMPARE(button->text(), QString::fromUtf8(control.caption));
    QVERIFY(button->icon().isNull());
    // In a Qt dialog, Enter pressed in another control can press a default or auto-default button.
    // Both flags have to be off, so that Enter in an entry field can't set off one of these
    // buttons that way.
    QVERIFY(!button->isDefault() && !button->autoDefault());
    CompareFont(widget, QPalette::ButtonText, control.font, control.window);
  } else if (kind == "TEdit") {
    QVERIFY(qobject_cast<QLineEdit*>(widget));
    CompareFont(widget, QPalette::Text, control.font, control.window);
  } else {
    // Reached by each kind not named above, so a misspelt kind in a row shows up as a failed cast
    // to a list.
    const auto* list = qobject_cast<QListView*>(widget);
    QVERIFY(list);
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    CompareFont(widget, QPalette::Text, control.font, control.window);
  }
}

void EntryLayouts::captions_data() {
  QTest::addColumn<Caption>("caption");
  // clang-format off
  QTest::newRow("TForm1 Label1") << Caption{1, "Label1", "TLabel", {368, 24, 63, 21}, Font{kGothic, 21, true, QColor(0, 128, 0)}, "Label1", clBtnFace(), Qt::AlignLeft, true};
  // Spaces at the ends of a caption, and wide spaces inside one, belong to the expected text.
  // Where the box fits its caption they also widen it, so trimming one would change the size as
  // well as the text.
  QTest::newRow("TForm1 StaticText1") << Caption{1, "StaticText1", "TStaticText", {32, 16, 314, 33}, Font{kRoundGothic, 29, false, QColor(255, 0, 255)}, " 今日の来室者（内科） ", clActiveBorder(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText2") << Caption{1, "StaticText2", "TStaticText", {28, 64, 103, 25}, Font{kGothic, 21, true, QColor(0, 0, 255)}, "クラス選択", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText3") << Caption{1, "StaticText3", "TStaticText", {25, 104, 106, 25}, Font{kGothic, 21, true, QColor(0, 0, 255)}, " 生徒氏名 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText4") << Caption{1, "StaticText4", "TStaticText", {312, 64, 62, 25}, Font{kGothic, 21, true, QColor(0, 128, 0)}, " 主訴 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText5") << Caption{1, "StaticText5", "TStaticText", {312, 104, 63, 25}, Font{kGothic, 21, true, QColor(255, 0, 0)}, "原因１", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText6") << Caption{1, "StaticText6", "TStaticText", {312, 136, 63, 25}, Font{kGothic, 21, true, QColor(255, 0, 0)}, "原因２", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText7") << Caption{1, "StaticText7", "TStaticText", {312, 168, 63, 25}, Font{kGothic, 21, true, QColor(255, 0, 0)}, "原因３", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText8") << Caption{1, "StaticText8", "TStaticText", {506, 72, 98, 23}, Font{kGothic, 19, true, QColor(0, 128, 128)}, " 発生日時 ", clBtnFace(), Qt::AlignLeft, true};
  // Keeps its given size of 80 by 30 whatever the font, with the text centred in it.
  QTest::newRow("TForm1 StaticText9") << Caption{1, "StaticText9", "TStaticText", {614, 80, 80, 30}, Font{kRoundGothic, 27, true, QColor(0, 0, 128)}, "生活 ", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm1 StaticText10") << Caption{1, "StaticText10", "TStaticText", {698, 80, 84, 23}, Font{kGothic, 19, true, QColor(0, 0, 128)}, " 睡　眠 ", clBtnFace(), Qt::AlignHCenter, false};
  // Left-aligned although its size is given, which shows that alignment does not follow from the
  // last column; the two have to be set separately for each row.
  QTest::newRow("TForm1 StaticText11") << Caption{1, "StaticText11", "TStaticText", {698, 112, 84, 23}, Font{kGothic, 19, true, QColor(0, 0, 128)}, " 疲労度 ", clBtnFace(), Qt::AlignLeft, false};
  QTest::newRow("TForm1 StaticText12") << Caption{1, "StaticText12", "TStaticText", {698, 144, 84, 23}, Font{kGothic, 19, true, QColor(0, 0, 128)}, " 心配事 ", clBtnFace(), Qt::AlignLeft, false};
  QTest::newRow("TForm1 StaticText13") << Caption{1, "StaticText13", "TStaticText", {698, 176, 84, 23}, Font{kGothic, 19, true, QColor(0, 0, 128)}, " 食　欲 ", clBtnFace(), Qt::AlignHCenter, false};
  QTest::newRow("TForm1 StaticText14") << Caption{1, "StaticText14", "TStaticText", {698, 208, 84, 23}, Font{kGothic, 19, true, QColor(0, 0, 128)}, "家族会話", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText15") << Caption{1, "StaticText15", "TStaticText", {698, 240, 84, 23}, Font{kGothic, 19, true, QColor(0, 0, 128)}, "学校生活", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText16") << Caption{1, "StaticText16", "TStaticText", {32, 208, 225, 28}, Font{kRoundGothic, 27, true, QColor(128, 0, 128)}, "来室時間", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm1 StaticText17") << Caption{1, "StaticText17", "TStaticText", {32, 250, 40, 25}, Font{kGothic, 21, true, QColor(128, 0, 0)}, " 時 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText18") << Caption{1, "StaticText18", "TStaticText", {152, 250, 40, 25}, Font{kGothic, 21, true, QColor(128, 0, 0)}, " 分 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText19") << Caption{1, "StaticText19", "TStaticText", {312, 208, 225, 28}, Font{kGothic, 27, true, QColor(0, 128, 0)}, "退室時間", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm1 StaticText20") << Caption{1, "StaticText20", "TStaticText", {312, 250, 40, 25}, Font{kGothic, 21, true, QColor(0, 128, 0)}, " 時 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText21") << Caption{1, "StaticText21", "TStaticText", {432, 250, 40, 25}, Font{kGothic, 21, true, QColor(0, 128, 0)}, " 分 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm1 StaticText22") << Caption{1, "StaticText22", "TStaticText", {926, 200, 80, 30}, Font{kRoundGothic, 27, true, QColor(0, 128, 128)}, "処置", clInactiveBorder(), Qt::AlignHCenter, false};
  // Centred and yet sized to its caption, the reverse of the left-aligned captions with a given
  // size above.
  QTest::newRow("TForm1 StaticText23") << Caption{1, "StaticText23", "TStaticText", {54, 144, 77, 25}, Font{kGothic, 21, true, QColor(0, 0, 128)}, " 体　温 ", clBtnFace(), Qt::AlignHCenter, true};
  QTest::newRow("TForm2 Label1") << Caption{2, "Label1", "TLabel", {360, 24, 63, 21}, Font{kGothic, 21, true, QColor(128, 0, 0)}, "Label1", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText1") << Caption{2, "StaticText1", "TStaticText", {16, 16, 314, 33}, Font{kRoundGothic, 29, false, QColor(0, 0, 128)}, " 今日の来室者（外科） ", clActiveBorder(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText2") << Caption{2, "StaticText2", "TStaticText", {32, 64, 103, 25}, Font{kGothic, 21, true, QColor(0, 0, 255)}, "クラス選択", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText3") << Caption{2, "StaticText3", "TStaticText", {32, 104, 106, 25}, Font{kGothic, 21, true, QColor(0, 0, 255)}, " 生徒氏名 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText4") << Caption{2, "StaticText4", "TStaticText", {304, 64, 77, 25}, Font{kGothic, 21, true, QColor(0, 128, 0)}, " 主　訴 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText5") << Caption{2, "StaticText5", "TStaticText", {304, 112, 77, 25}, Font{kGothic, 21, true, QColor(255, 0, 0)}, " 部位１ ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText6") << Caption{2, "StaticText6", "TStaticText", {304, 152, 77, 25}, Font{kGothic, 21, true, QColor(255, 0, 0)}, " 部位２ ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText7") << Caption{2, "StaticText7", "TStaticText", {304, 192, 77, 25}, Font{kGothic, 21, true, QColor(255, 0, 0)}, " 部位３ ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText8") << Caption{2, "StaticText8", "TStaticText", {496, 112, 98, 25}, Font{kGothic, 21, true, QColor(255, 0, 255)}, " 原　　因 ", clBtnFace(), Qt::AlignHCenter, false};
  QTest::newRow("TForm2 StaticText16") << Caption{2, "StaticText16", "TStaticText", {32, 192, 225, 28}, Font{kRoundGothic, 27, true, QColor(128, 0, 128)}, "来室時間", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm2 StaticText17") << Caption{2, "StaticText17", "TStaticText", {32, 232, 40, 25}, Font{kGothic, 21, true, QColor(128, 0, 0)}, " 時 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText18") << Caption{2, "StaticText18", "TStaticText", {152, 232, 40, 25}, Font{kGothic, 21, true, QColor(128, 0, 0)}, " 分 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText9") << Caption{2, "StaticText9", "TStaticText", {32, 144, 77, 25}, Font{kGothic, 21, true, QColor(0, 0, 128)}, " 体　温 ", clBtnFace(), Qt::AlignLeft, true};
  // Takes all its font values from the window, so a change to the font of TForm2 in kWindows
  // changes what is expected here too.
  QTest::newRow("TForm2 StaticText10") << Caption{2, "StaticText10", "TStaticText", {496, 153, 98, 23}, kWindowFont, " 発生日時 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText11") << Caption{2, "StaticText11", "TStaticText", {720, 72, 233, 23}, Font{kGothic, 21, true, QColor(0, 0, 128)}, "　保健室での処置　", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm2 StaticText12") << Caption{2, "StaticText12", "TStaticText", {720, 112, 98, 23}, kWindowFont, "処　置", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm2 StaticText13") << Caption{2, "StaticText13", "TStaticText", {720, 152, 98, 23}, kWindowFont, "利用時間", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm2 StaticText14") << Caption{2, "StaticText14", "TStaticText", {504, 192, 225, 28}, Font{kRoundGothic, 27, true, QColor(0, 128, 128)}, "退室時間", clInactiveBorder(), Qt::AlignHCenter, false};
  QTest::newRow("TForm2 StaticText15") << Caption{2, "StaticText15", "TStaticText", {504, 232, 40, 25}, Font{kGothic, 21, true, QColor(0, 128, 0)}, " 時 ", clBtnFace(), Qt::AlignLeft, true};
  QTest::newRow("TForm2 StaticText19") << Caption{2, "StaticText19", "TStaticText", {624, 232, 40, 25}, Font{kGothic, 21, true, QColor(0, 128, 0)}, " 分 ", clBtnFace(), Qt::AlignLeft, true};
  // clang-format on
}

void EntryLayouts::captions() {
  QFETCH(Caption, caption);
  ServicesFixture fixture;
  const auto form = Open(caption.window, fixture.services);
  // Looking for a QLabel finds both kinds of caption, the plain label and the static texts.
  auto* label = form->findChild<QLabel*>(caption.name, Qt::FindDirectChildrenOnly);
  QVERIFY(label);
  QCOMPARE(label->text(), QString::fromUtf8(caption.caption));
  CompareFont(label, QPalette::WindowText, caption.font, caption.window);
  QCOMPARE(label->palette().color(QPalette::Window), caption.background);
  // Qt fills a label with its Window colour only when this flag is set; without it the form would
  // show through and the background compared above would have no effect on the screen.
  QVERIFY(label->autoFillBackground());
  // The mask removes the vertical flags, which would otherwise make the comparison with a purely
  // horizontal value fail.
  QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, caption.alignment);
  // A caption that took the focus would add a stop to the ring that tabOrder() walks.
  QCOMPARE(label->focusPolicy(), Qt::NoFocus);
  if (QString(caption.kind) == "TStaticText") {
    QCOMPARE(label->frameShadow(), QFrame::Sunken);
  } else {
    QCOMPARE(label->frameShape(), QFrame::NoFrame);
  }
  if (caption.fitsCaption) {
    // The box fits its text in whatever face stands in for the named one.
    QCOMPARE(label->pos(), caption.place.topLeft());
    // The width and height in the table hold for the named face only. With a substitute the hint
    // differs, so the label is measured against its own hint instead.
    QCOMPARE(label->size(), label->sizeHint());
  } else {
    QCOMPARE(label->geometry(), caption.place);
  }
}

void EntryLayouts::boxes_data() {
  QTest::addColumn<Box>("box");
  // clang-format off
  QTest::newRow("TForm1 ComboBox1") << Box{1, "ComboBox1", {144, 64, 73, 27}, Font{kGothic, 19, false, QColor(0, 0, 128)}, 20, "StudentClass"};
  QTest::newRow("TForm1 ComboBox2") << Box{1, "ComboBox2", {144, 104, 165, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 20, "Student"};
  QTest::newRow("TForm1 ComboBox3") << Box{1, "ComboBox3", {386, 64, 111, 27}, Font{kGothic, 19, false, QColor(0, 128, 0)}, 11, "Complaint"};
  QTest::newRow("TForm1 ComboBox4") << Box{1, "ComboBox4", {386, 104, 100, 24}, Font{kGothic, 16, false, QColor(255, 0, 0)}, 8, "Cause1"};
  QTest::newRow("TForm1 ComboBox5") << Box{1, "ComboBox5", {386, 136, 100, 24}, Font{kGothic, 16, false, QColor(255, 0, 0)}, 8, "Cause2"};
  QTest::newRow("TForm1 ComboBox6") << Box{1, "ComboBox6", {386, 168, 100, 24}, Font{kGothic, 16, false, QColor(255, 0, 0)}, 8, "Cause3"};
  QTest::newRow("TForm1 ComboBox7") << Box{1, "ComboBox7", {506, 104, 98, 24}, Font{kGothic, 16, false, QColor(0, 128, 128)}, 9, "Onset"};
  QTest::newRow("TForm1 ComboBox8") << Box{1, "ComboBox8", {794, 80, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "Sleep"};
  QTest::newRow("TForm1 ComboBox9") << Box{1, "ComboBox9", {794, 112, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "Fatigue"};
  QTest::newRow("TForm1 ComboBox10") << Box{1, "ComboBox10", {794, 144, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "Worries"};
  QTest::newRow("TForm1 ComboBox11") << Box{1, "ComboBox11", {794, 176, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "Appetite"};
  QTest::newRow("TForm1 ComboBox12") << Box{1, "ComboBox12", {794, 208, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "FamilyTalk"};
  QTest::newRow("TForm1 ComboBox13") << Box{1, "ComboBox13", {794, 240, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "SchoolLife"};
  QTest::newRow("TForm1 ComboBox14") << Box{1, "ComboBox14", {80, 248, 60, 27}, Font{kGothic, 19, false, QColor(128, 0, 0)}, 24, "ArrivalHour"};
  // Thirty of the sixty minutes are visible at a time.
  QTest::newRow("TForm1 ComboBox15") << Box{1, "ComboBox15", {200, 248, 60, 27}, Font{kGothic, 19, false, QColor(128, 0, 0)}, 30, "ArrivalMinute"};
  QTest::newRow("TForm1 ComboBox16") << Box{1, "ComboBox16", {360, 248, 60, 27}, Font{kGothic, 19, false, QColor(0, 128, 0)}, 8, "LeaveHour"};
  QTest::newRow("TForm1 ComboBox17") << Box{1, "ComboBox17", {480, 248, 60, 27}, Font{kGothic, 19, false, QColor(0, 128, 0)}, 8, "LeaveMinute"};
  QTest::newRow("TForm1 ComboBox18") << Box{1, "ComboBox18", {928, 240, 193, 24}, Font{kGothic, 16, false, QColor(0, 128, 0)}, 14, "Treatment"};
  QTest::newRow("TForm1 ComboBox19") << Box{1, "ComboBox19", {144, 144, 81, 27}, Font{kGothic, 19, true, QColor(0, 0, 128)}, 8, "Temperature"};
  QTest::newRow("TForm2 ComboBox1") << Box{2, "ComboBox1", {140, 64, 73, 27}, Font{kGothic, 19, false, QColor(0, 0, 128)}, 20, "StudentClass"};
  QTest::newRow("TForm2 ComboBox2") << Box{2, "ComboBox2", {140, 104, 157, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 20, "Student"};
  QTest::newRow("TForm2 ComboBox3") << Box{2, "ComboBox3", {386, 64, 105, 27}, Font{kGothic, 19, false, QColor(0, 128, 0)}, 11, "Complaint"};
  // Up to 36 rows may show while choices_data() lists 26 body parts, so the limit itself never
  // forces this list to scroll.
  QTest::newRow("TForm2 ComboBox4") << Box{2, "ComboBox4", {386, 112, 100, 24}, Font{kGothic, 16, false, QColor(255, 0, 0)}, 36, "BodyPart1"};
  QTest::newRow("TForm2 ComboBox5") << Box{2, "ComboBox5", {386, 152, 100, 24}, Font{kGothic, 16, false, QColor(255, 0, 0)}, 36, "BodyPart2"};
  QTest::newRow("TForm2 ComboBox6") << Box{2, "ComboBox6", {386, 192, 100, 24}, Font{kGothic, 16, false, QColor(255, 0, 0)}, 36, "BodyPart3"};
  QTest::newRow("TForm2 ComboBox7") << Box{2, "ComboBox7", {600, 112, 105, 24}, Font{kGothic, 16, false, QColor(255, 0, 255)}, 8, "Cause"};
  // Box numbers mean different things in the two windows: the arrival hour is ComboBox12 here but
  // ComboBox14 in TForm1, and ComboBox14 here is the leaving hour. Go by the field name when
  // editing these rows.
  QTest::newRow("TForm2 ComboBox12") << Box{2, "ComboBox12", {80, 230, 60, 27}, Font{kGothic, 19, false, QColor(128, 0, 0)}, 15, "ArrivalHour"};
  QTest::newRow("TForm2 ComboBox13") << Box{2, "ComboBox13", {200, 230, 60, 27}, Font{kGothic, 19, false, QColor(128, 0, 0)}, 30, "ArrivalMinute"};
  QTest::newRow("TForm2 ComboBox8") << Box{2, "ComboBox8", {140, 144, 69, 27}, Font{kGothic, 19, true, QColor(0, 0, 128)}, 20, "Temperature"};
  QTest::newRow("TForm2 ComboBox9") << Box{2, "ComboBox9", {600, 152, 105, 24}, Font{kGothic, 16, false, QColor(0, 0, 128)}, 16, "Occurrence"};
  QTest::newRow("TForm2 ComboBox10") << Box{2, "ComboBox10", {824, 112, 137, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 8, "Treatment"};
  QTest::newRow("TForm2 ComboBox11") << Box{2, "ComboBox11", {824, 152, 121, 24}, Font{kGothic, 16, false, QColor(0, 0, 255)}, 22, "StayLength"};
  QTest::newRow("TForm2 ComboBox15") << Box{2, "ComboBox15", {672, 230, 60, 27}, Font{kGothic, 19, false, QColor(0, 128, 0)}, 30, "LeaveMinute"};
  QTest::newRow("TForm2 ComboBox14") << Box{2, "ComboBox14", {552, 230, 60, 27}, Font{kGothic, 19, false, QColor(0, 128, 0)}, 15, "LeaveHour"};
  // clang-format on
}

void EntryLayouts::boxes() {
  QFETCH(Box, box);
  ServicesFixture fixture;
  const auto form = Open(box.window, fixture.services);
  auto* combo = form->findChild<QComboBox*>(box.name, Qt::FindDirectChildrenOnly);
  QVERIFY(combo);
  QCOMPARE(combo->geometry(), box.place);
  CompareFont(combo, QPalette::Text, box.font, box.window);
  QCOMPARE(combo->maxVisibleItems(), box.rowsShown);
  QVERIFY(combo->isEditable());
  // The boxes accept typed text, and with this policy confirming such text does not add it to the
  // list, so the choices stay as the form filled them.
  QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
  QVERIFY(combo->toolTip().isEmpty());
}

void EntryLayouts::choices_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QStringList>("boxes");
  QTest::addColumn<QStringList>("choices");

  // For boxes that have no choices in a new window; the comparison with an empty list proves that
  // nothing was put in too early.
  const QStringList none;
  const QStringList hours = Numbers(0, 23, true);
  const QStringList minutes = Numbers(0, 59, true);

  // Filled by the opening sequence and by the class box.
  QTest::newRow("TForm1 class, student, complaint")
      << 1 << QStringList{"ComboBox1", "ComboBox2", "ComboBox3"} << none;
  QTest::newRow("TForm1 causes") << 1 << QStringList{"ComboBox4", "ComboBox5", "ComboBox6"}
                                 << Utf8List({"睡眠不足", "食べ過ぎ", "朝食抜き", "便　　秘", "冷　　え",
                                              "疲　　れ", "心理的", "不　明", "その他"});
  // The empty last choice counts as an item: ten are expected, nine of them with text.
  QTest::newRow("TForm1 onset, last empty")
      << 1 << QStringList{"ComboBox7"}
      << Utf8List({"１時間前", "２時間前", "３時間前", "今　朝", "昨　夜", "１日前", "２日前", "３日前",
                   "その他", ""});
  QTest::newRow("TForm1 sleep") << 1 << QStringList{"ComboBox8"} << Utf8List({"眠れた", "眠れない"});
  QTest::newRow("TForm1 fatigue") << 1 << QStringList{"ComboBox9"} << Utf8List({"疲れる", "疲れない"});
  QTest::newRow("TForm1 worries") << 1 << QStringList{"ComboBox10"} << Utf8List({"心配がある", "心配がない"});
  QTest::newRow("TForm1 appetite") << 1 << QStringList{"ComboBox11"}
                                   << Utf8List({"食欲がある", "食欲がない"});
  QTest::newRow("TForm1 family talk")
      << 1 << QStringList{"ComboBox12"} << Utf8List({"会話がある", "会話がない"});
  QTest::newRow("TForm1 school life") << 1 << QStringList{"ComboBox13"} << Utf8List({"楽しい", "楽しくない"});
  QTest::newRow("TForm1 treatment") << 1 << QStringList{"ComboBox18"}
                                    << Utf8List({"授業に参加", "保健指導", "休養", "相談室に行く",
                                                 "相談（担任）", "相談（副担任）", "相談（学年主任）",
                                                 "相談（その他）", "医療機関受診（担任）",
                                                 "医療機関受診（副担任）", "医療機関受診（学年主任）",
                                                 "医療機関受診（顧問）", "医療機関受診（その他）", "その他"});
  QTest::newRow("TForm1 arrival hour, two digits") << 1 << QStringList{"ComboBox14"} << hours;
  QTest::newRow("TForm1 minutes") << 1 << QStringList{"ComboBox15", "ComboBox17"} << minutes;
  // Here "7" is expected where the arrival hour has "07". Since the item's bytes must match its
  // text, the two hours of this window also reach the entry state in different forms.
  QTest::newRow("TForm1 leaving hour, no leading zero")
      << 1 << QStringList{"ComboBox16"} << Numbers(0, 23, false);
  QTest::newRow("TForm1 temperature, no empty choice") << 1 << QStringList{"ComboBox19"} << Temperatures();

  QTest::newRow("TForm2 class, student, complaint")
      << 2 << QStringList{"ComboBox1", "ComboBox2", "ComboBox3"} << none;
  QTest::newRow("TForm2 body parts") << 2 << QStringList{"ComboBox4", "ComboBox5", "ComboBox6"}
                                     << Utf8List({"頭",     "右眼",   "左眼",   "顔",     "歯",     "肩",
                                                  "腰",     "右手",   "左手",   "右指",   "左指",   "右手首",
                                                  "左手首", "右肘",   "左肘",   "右足",   "左足",   "右足指",
                                                  "左足指", "右足首", "左足首", "右ひざ", "左ひざ", "右大腿",
                                                  "左大腿", "その他"});
  QTest::newRow("TForm2 cause") << 2 << QStringList{"ComboBox7"}
                                << Utf8List({"転倒", "衝突", "自損", "過重", "不明", "その他"});
  QTest::newRow("TForm2 occurrence") << 2 << QStringList{"ComboBox9"}
                                     << Utf8List({"授業前", "授業中１限", "授業中２限", "授業中３限",
                                                  "授業中４限", "授業中５限", "授業中６限", "授業中７限",
                                                  "休み時間", "昼休み", "掃除中", "部活中", "放課後",
                                                  "通学中", "学校行事中", "その他"});
  QTest::newRow("TForm2 treatment") << 2 << QStringList{"ComboBox10"}
                                    << Utf8List({"消毒", "止血", "患部冷却", "湿布", "固定", "安静",
                                                 "医療受診（担任）", "医療受診（副担）", "医療受診（学主）",
                                                 "医療受診（顧問）", "医療受診（他）", "その他"});
  QTest::newRow("TForm2 length of stay")
      << 2 << QStringList{"ComboBox11"}
      << Utf8List({"５分",     "１０分",       "１５分",   "２０分",       "３０分", "４５分",
                   "１時間",   "１時間３０分", "２時間",   "２時間３０分", "３時間", "３時間３０分",
                   "４時間",   "５時間",       "６時間",   "７時間",       "８時間", "９時間",
                   "１０時間", "１１時間",     "１２時間", "１日"});
  // Both hours of this window use two digits, unlike the leaving hour of TForm1.
  QTest::newRow("TForm2 hours, two digits") << 2 << QStringList{"ComboBox12", "ComboBox14"} << hours;
  QTest::newRow("TForm2 minutes") << 2 << QStringList{"ComboBox13", "ComboBox15"} << minutes;
  // The parentheses are needed: they append the empty choice to the list, giving 57 items, where
  // without them it would be passed to the test row as a further column. A null QString equals an
  // empty one, so it matches an item with empty text.
  QTest::newRow("TForm2 temperature, last empty")
      << 2 << QStringList{"ComboBox8"} << (Temperatures() << QString());
}

void EntryLayouts::choices() {
  QFETCH(int, window);
  QFETCH(QStringList, boxes);
  QFETCH(QStringList, choices);
  ServicesFixture fixture;
  const auto form = Open(window, fixture.services);
  // One row can name several boxes; each of them must hold the same choices in the same order.
  for (const QString& name : boxes) {
    const auto* box = form->findChild<QComboBox*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(box);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) {
      shown << box->itemText(i);
      // Each choice carries its bytes: the CP932 form of the text shown.
      QCOMPARE(box->itemData(i, Qt::UserRole).toByteArray().toStdString(),
               Sjis(box->itemText(i).toUtf8().constData()));
    }
    QCOMPARE(shown, choices);
    // Checked again here, so that a box with choices starts without one of them selected.
    QVERIFY(box->currentText().isEmpty());
  }
}

// Every caption, button text and the date box show their text whole in the
// fonts the program finds (the substitutes where the Windows faces are
// missing).
void EntryLayouts::textsAreWhole_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("TForm1") << 1;
  QTest::newRow("TForm2") << 2;
}

void EntryLayouts::textsAreWhole() {
  QFETCH(int, window);
  ServicesFixture fixture;
  const auto form = Open(window, fixture.services);
  // The setter is given CP932 bytes, not Unicode. A month and a day of two digits each make the
  // date its full ten characters, the longest form this box has to hold.
  form->SetDateBoxText(Sjis("設定日:2026/12/16"));
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  // Gathers each text that does not fit instead of stopping at the first, so one run lists them
  // all for the fonts of this machine.
  QStringList cut;

  for (QLabel* label : form->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
    // The visit notice is empty until a student is chosen; its own tests
    // check that its texts fit.
    if (label->text().isEmpty()) continue;
    // Where the label draws its text, and the pixels the text covers there.
    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    QPoint origin;
    if (auto* caption = qobject_cast<windows::TStaticText*>(label)) {
      // A static text reports the point on the baseline where it starts to draw, so the check
      // follows the widget's own placing and not a second calculation.
      origin = caption->TextOrigin();
    } else {
      const QSize line(metrics.horizontalAdvance(label->text()), metrics.height());
      const QRect placed = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), line, room);
      // For a plain label the drawing point is worked out: one line of text is aligned in the free
      // area, and the baseline lies one ascent below its top. With a room and a line both 21
      // pixels high and an ascent of 18, the baseline is 18 below the top of the room.
      origin = QPoint(placed.left(), placed.top() + metrics.ascent());
    }
    // The bounding rectangle is relative to the start of the baseline, so its top is usually
    // negative; moving it by the origin puts it into the label's coordinates. It covers the drawn
    // pixels only, so spaces at the ends of a caption need no room.
    const QRect ink = metrics.tightBoundingRect(label->text()).translated(origin);
    // Ink taller than the room inside the frame may cover the frame's line,
    // never more.
    const QRect allowed =
        ink.height() <= room.height() ? room : QRect(room.left(), 0, room.width(), label->height());
    // The left and right limits are those of the room in either case. Only the height is relaxed:
    // in a room 21 high within a label 25 high, ink of 22 may use the full 25, while ink of 21
    // must stay within the room.
    if (!allowed.contains(ink)) {
      cut << QStringLiteral("%1 \"%2\" covers %3,%4 %5x%6 in %7,%8 %9x%10")
                 .arg(label->objectName(), label->text())
                 .arg(ink.x())
                 .arg(ink.y())
                 .arg(ink.width())
                 .arg(ink.height())
                 .arg(room.x())
                 .arg(room.y())
                 .arg(room.width())
                 .arg(room.height());
    }
  }
  for (QPushButton* button : form->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    const QFontMetrics metrics(button->font());
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // Across, the text needs the style's margin and frame on both sides; upwards only the frame is
    // counted. With a margin of 3 and a frame of 1, a button 80 wide has room for a text of 72
    // pixels.
    if (metrics.horizontalAdvance(button->text()) + 2 * (margin + frame) > button->width() ||
        metrics.height() + 2 * frame > button->height()) {
      cut << QStringLiteral("%1 \"%2\"").arg(button->objectName(), button->text());
    }
  }
  // The date box holds its text and the cursor after it, inside its frame and
  // the margins the line edit keeps, with two pixels to spare for the
  // rounding of scaled screens.
  auto* dateBox = form->findChild<QLineEdit*>("Edit1");
  QStyleOptionFrame frame;
  // Copies the size, state and font of the line edit into the option. The line width is not part
  // of that and is set separately, since the style subtracts it to find the area inside the frame.
  frame.initFrom(dateBox);
  frame.lineWidth = dateBox->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, dateBox);
  const QRect inside = dateBox->style()->subElementRect(QStyle::SE_LineEditContents, &frame, dateBox);
  const int lineEditMargin = 2;  // QLineEdit's own, on either side
  const int room =
      inside.width() - dateBox->textMargins().left() - dateBox->textMargins().right() - 2 * lineEditMargin;
  // The extra pixel is for the cursor. If the inside is 221 wide and there are no text margins,
  // room is 217, and a text of up to 214 passes: 214 and 1 for the cursor, with 2 to spare.
  const int needed = QFontMetrics(dateBox->font()).horizontalAdvance(dateBox->text()) + 1;
  if (needed + 2 > room)
    cut << QStringLiteral("Edit1 \"%1\" needs %2 in %3").arg(dateBox->text()).arg(needed).arg(room);

  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// Every open list shows its choices whole, as wide as the widest; the box
// keeps its size.
void EntryLayouts::openListsShowChoicesWhole() {
  // Both windows are handled in a single run without a table, so a failure in the first window
  // ends the test before the second is opened.
  for (const int window : {1, 2}) {
    ServicesFixture fixture;
    const auto form = Open(window, fixture.services);
    // The long class name is much wider than the narrow class box, so the list passes only if it
    // grows beyond its box. "1-1" needs no conversion because plain digits and the hyphen are the
    // same bytes in CP932.
    form->SetClassChoices({Sjis("３年特別進学コース"), "1-1"});
    form->SetComplaintChoices({Sjis("頭痛"), Sjis("鼻水・鼻づまり"), Sjis("気分不良（吐き気・めまい）")});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    for (QComboBox* box : form->findChildren<QComboBox*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (box->count() == 0) continue;  // the student box, until a class is chosen
      // Remembered before the list opens, so that the comparison after it closes shows that
      // widening the list did not widen the box.
      const QRect place = box->geometry();
      box->showPopup();
      QAbstractItemView* view = box->view();
      QVERIFY(QTest::qWaitForWindowExposed(view->window()));
      const QFontMetrics metrics(view->font());
      for (int row = 0; row < box->count(); ++row) {
        const QString text = box->itemText(row);
        // Rows scrolled out of view still have a rectangle of full width, so the width check works
        // for long lists without scrolling to each row.
        const QRect item = view->visualRect(view->model()->index(row, 0));
        QVERIFY2(
            item.width() >= metrics.horizontalAdvance(text) + 4 && view->viewport()->width() >= item.width(),
            qPrintable(QStringLiteral("%1 of TForm%2: %3").arg(box->objectName()).arg(window).arg(text)));
      }
      // Closed before the next box is opened, so that only one list is up at a time.
      box->hidePopup();
      QCOMPARE(box->geometry(), place);
    }
  }
}

// Choosing in a box sets its field, and no other, in the kind's entry state.
template <typename State>
void CheckOwnField(windows::EntryForm& form, QComboBox* box, const QString& fieldName,
                   const std::map<QString, records::Bytes State::*>& fields, State& state) {
  const auto field = fields.find(fieldName);
  QVERIFY2(field != fields.end(), qPrintable(fieldName));
  auto* classBox = form.findChild<QComboBox*>("ComboBox1");
  // Choosing a class also sets the class in the entry state. That is why it happens before the
  // state is cleared below; the other way round, the class would count as a second changed field.
  if (fieldName == "Student") ChooseFromList(classBox, 0);  // the roster fills the student box
  state = {};

  // Takes the second choice where there is one, so a box that stored its first choice regardless
  // of the selection would be caught.
  const int index = box->count() > 1 ? 1 : 0;
  // Fails for a box without choices, for instance the student box when the roster was not read.
  QVERIFY(index < box->count());
  ChooseFromList(box, index);

  State expected{};
  const records::Bytes choice = box->itemData(index, Qt::UserRole).toByteArray().toStdString();
  // The student is the one field stored in another form than the item carries; the expected value
  // goes through the same conversion. Every other field must receive the bytes of the item
  // unchanged.
  expected.*(field->second) = fieldName == "Student" ? records::NormaliseStudent(choice) : choice;
  // The whole states are compared, so a choice that also touches another compared field fails;
  // Differences() then supplies the names.
  QVERIFY2(state == expected, qPrintable(QStringLiteral("fields that differ: ") +
                                         Differences(state, expected, fields).join(", ")));
}

void EntryLayouts::fields() {
  QFETCH(Box, box);
  testsupport::TempFolder folder;
  // The first class has two students, so the second choice that CheckOwnField() prefers exists for
  // the student box. The file names match the class choices set below.
  folder.Write("class/1-1.CSV", Sjis("1,山田花子,f\r\n2,鈴木一郎,m\r\n"));
  folder.Write("class/1-2.CSV", Sjis("1,佐藤健,m\r\n"));
  // The rosters are written under a relative folder name, so the temporary folder has to be the
  // current one before the form is opened and a class is chosen.
  testsupport::WorkingFolderGuard inFolder(folder.path());
  ServicesFixture fixture;
  const auto form = Open(box.window, fixture.services);
  form->SetClassChoices({"1-1", "1-2"});
  form->SetComplaintChoices({Sjis("頭痛"), Sjis("腹痛")});
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));

  auto* combo = form->findChild<QComboBox*>(box.name, Qt::FindDirectChildrenOnly);
  if (box.window == 1) {
    CheckOwnField(*form, combo, box.field, kInternalFields, records::InternalEntryState());
    // Works because init() emptied both states before this row: a box that wrote to the other
    // kind's state would leave a trace here.
    QCOMPARE(records::SurgicalEntryState(), TSurgicalEntryState{});
  } else {
    CheckOwnField(*form, combo, box.field, kSurgicalFields, records::SurgicalEntryState());
    QCOMPARE(records::InternalEntryState(), TInternalEntryState{});
  }
  // The fixture records error dialogs; one raised while choosing, say over the roster, fails the
  // row even if the field came out right.
  QVERIFY(fixture.dialogs.errors.empty());
}

void EntryLayouts::correctionControlsStandInFreeSpace_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("TForm1") << 1;
  QTest::newRow("TForm2") << 2;
}

// 修正, 退室, 元に戻す and the caption of a correction cover no control of
// the layout, and their captions show whole.
void EntryLayouts::correctionControlsStandInFreeSpace() {
  QFETCH(int, window);
  ServicesFixture fixture;
  const auto form = Open(window, fixture.services);
  // Needed for more than looks: before the form is shown none of its children counts as visible,
  // and the loop below would skip them all and compare nothing.
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  const QStringList added{"BitBtn5", "BitBtn6", "BitBtn7", "Label4"};
  const QRect client = form->rect();
  for (const QString& name : added) {
    auto* control = form->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    QVERIFY2(control, qPrintable(name));
    QVERIFY2(client.contains(control->geometry()), qPrintable(name));
    for (const QWidget* other : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // Hidden controls can't be covered, and the two named labels are exempt from the check. The
      // added controls are compared with one another as well as with those of the layout.
      if (other == control || !other->isVisible() || other->objectName() == "Label2" ||
          other->objectName() == "Label3")
        continue;
      // Rectangles that merely touch do not intersect, so controls may stand edge to edge.
      QVERIFY2(!other->geometry().intersects(control->geometry()),
               qPrintable(name + QStringLiteral(" covers ") + other->objectName()));
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      // Eight pixels are kept beyond the text for the button's edges.
      QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 8 <= button->width(),
               qPrintable(name));
    }
  }
}

void EntryLayouts::tabOrder_data() {
  QTest::addColumn<int>("window");
  QTest::addColumn<QStringList>("order");
  // The ring does not follow the box numbers or the places on the window: the list comes before
  // ComboBox4, and three of the four buttons stand among the boxes.
  QTest::newRow("TForm1") << 1 << QStringList{"BitBtn1",    "Edit1",      "ComboBox1",  "ComboBox2",
                                              "ComboBox3",  "BitBtn2",    "ListBox1",   "ComboBox4",
                                              "ComboBox5",  "ComboBox6",  "ComboBox7",  "ComboBox8",
                                              "ComboBox9",  "ComboBox10", "ComboBox11", "ComboBox12",
                                              "ComboBox13", "BitBtn3",    "ComboBox14", "ComboBox15",
                                              "BitBtn4",    "ComboBox16", "ComboBox17", "ComboBox18",
                                              "ComboBox19"};
  QTest::newRow("TForm2, leaving minute before hour")
      << 2 << QStringList{"BitBtn1",    "Edit1",      "ComboBox1", "ComboBox2", "ComboBox3", "BitBtn2",
                          "ListBox1",   "ComboBox4",  "ComboBox5", "ComboBox6", "ComboBox7", "BitBtn3",
                          "ComboBox12", "ComboBox13", "BitBtn4",   "ComboBox8", "ComboBox9", "ComboBox10",
                          "ComboBox11", "ComboBox15", "ComboBox14"};
}

// The named control that holds the focus (a box's edit field counts as the box).
QString FocusedControl() {
  // Climbs from the focused widget to the first one with a name, so an unnamed inner part is
  // reported as the control that contains it. Without any focus the result is empty.
  for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
    if (!widget->objectName().isEmpty()) return widget->objectName();
  }
  return {};
}

void EntryLayouts::tabOrder() {
  QFETCH(int, window);
  QFETCH(QStringList, order);
  ServicesFixture fixture;
  const auto form = Open(window, fixture.services);
  form->show();
  // Waits until the window is active, not merely visible, because the application has no focus
  // widget before that and the first key press would have no target.
  QVERIFY(QTest::qWaitForWindowActive(form.get()));

  // The first entry is the control that has the focus on opening, before any key is pressed. The
  // loop therefore starts at 1: the 25 controls of TForm1 take 24 presses.
  QStringList visited{FocusedControl()};
  for (int i = 1; i < order.size(); ++i) {
    // The target is looked up anew for each press, since the previous one has moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << FocusedControl();
  }
  QCOMPARE(visited, order);
  // Then the buttons of corrections, which no layout names, and round again
  // to the start.
  for (const char* added : {"BitBtn5", "BitBtn6", "BitBtn7"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QString::fromLatin1(added));
  }
  // For TForm1 this is press 28: 24 through the layout, 3 through the added buttons and one to
  // close the ring.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(FocusedControl(), order.front());
}

// Creates the application object and runs the class. The .moc file has to be included after the
// class, since a class with Q_OBJECT in a source file gets its generated code that way.
QTEST_MAIN(EntryLayouts)
#include "tst_entrylayouts.moc"
