// The keyboard in every window of the program: Enter presses the focused
// button as Space does; Esc closes the statistics and history windows, and
// first the list or calendar dropped down in them; Tab reaches every control
// of those two windows in reading order.

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "tests/support/historyfolder.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/StatsForm.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/historyform.h"
#include "windows/perioddatebox.h"
#include "windows/reportdialogs.h"

using namespace entrytest;

namespace {

class NoReportDialogs : public windows::ReportDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool AskPrint(QWidget*, QPrinter&) override { return false; }
};

enum class Window { Main, Internal, Surgical, Statistics, History };

// One window of the program, shown and active, on the history folder of
// April 2026; the history window with a student chosen, so that its buttons
// are enabled.
struct Scene {
  explicit Scene(Window which) {
    testsupport::WriteHistoryFolder(folder);
    fixture.services.now = [] { return records::Moment{{2026, 4, 15}, 10, 0, 0}; };
    switch (which) {
      case Window::Main:
        window = std::make_unique<windows::TForm_top>(fixture.services);
        break;
      case Window::Internal:
        window = std::make_unique<windows::TForm1>(fixture.services);
        break;
      case Window::Surgical:
        window = std::make_unique<windows::TForm2>(fixture.services);
        break;
      case Window::Statistics:
        window = std::make_unique<windows::TStatsForm>(fixture.services, reportDialogs,
                                                       records::Date{2026, 4, 15});
        break;
      case Window::History: {
        auto history = std::make_unique<windows::THistoryForm>(fixture.services, reportDialogs,
                                                               records::Date{2026, 4, 15});
        history->ShowStudentOf(
            reports::KeyOfStudent("2-1", records::NormaliseStudent(testsupport::YamadaLine2())));
        window = std::move(history);
        break;
      }
    }
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowActive(window.get())) qFatal("the window did not become active");
  }

  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  NoReportDialogs reportDialogs;
  std::unique_ptr<QWidget> window;
};

// The controls that Tab reaches from the focus, in order, once round.
QList<QWidget*> TabCycle(QWidget* /*window*/) {
  QList<QWidget*> cycle;
  QWidget* first = QApplication::focusWidget();
  for (int guard = 0; guard < 200; ++guard) {
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (guard > 0 && focused == first)) break;
    cycle << focused;
    QTest::keyClick(focused, Qt::Key_Tab);
  }
  return cycle;
}

QString Name(QWidget* control) {
  return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                         : control->objectName();
}

// Whether the control is one a user acts on in the window: Tab must reach
// it. A list or calendar that drops down is a window of its own.
bool TakesAction(QWidget* control, QWidget* window) {
  return control->window() == window && control->isVisibleTo(window) && control->isEnabled() &&
         (control->focusPolicy() & Qt::TabFocus) && !control->focusProxy();
}

}  // namespace

Q_DECLARE_METATYPE(Window)

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { windows::RegisterFontSubstitutes(); }
  void init() {
    records::InternalEntryState() = {};
    records::SurgicalEntryState() = {};
  }

  void enterPressesTheFocusedButton_data();
  void enterPressesTheFocusedButton();
  void escClosesTheReportWindows_data();
  void escClosesTheReportWindows();
  void escClosesWhatIsDroppedDownFirst_data();
  void escClosesWhatIsDroppedDownFirst();
  void statisticsTabInReadingOrder();
  void historyTabInReadingOrder();
};

void KeyboardTest::enterPressesTheFocusedButton_data() {
  QTest::addColumn<Window>("window");
  QTest::addColumn<QStringList>("buttons");  // at least these
  QTest::newRow("main") << Window::Main << QStringList{"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"};
  QTest::newRow("internal") << Window::Internal << QStringList{"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"};
  QTest::newRow("surgical") << Window::Surgical << QStringList{"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"};
  QTest::newRow("statistics") << Window::Statistics
                              << QStringList{"DayButton", "MonthButton", "YearButton",  "ExcelButton",
                                             "CsvButton", "PdfButton",   "PrintButton", "CloseButton"};
  QTest::newRow("history") << Window::History << QStringList{"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4"};
}

// Each button that takes the focus is pressed once by Return and once by
// the keypad's Enter; what it does is left out (its own tests do that).
void KeyboardTest::enterPressesTheFocusedButton() {
  QFETCH(Window, window);
  QFETCH(QStringList, buttons);
  Scene scene(window);
  QStringList pressed;
  for (QAbstractButton* button : scene.window->findChildren<QAbstractButton*>()) {
    if (!TakesAction(button, scene.window.get()) || button->isCheckable()) continue;
    QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY2(clicks.size() == 2, qPrintable(Name(button)));
    pressed << Name(button);
  }
  for (const QString& name : buttons) QVERIFY2(pressed.contains(name), qPrintable(name));
}

void KeyboardTest::escClosesTheReportWindows_data() {
  QTest::addColumn<Window>("window");
  QTest::newRow("statistics") << Window::Statistics;
  QTest::newRow("history") << Window::History;
}

// Wherever the focus is in the window.
void KeyboardTest::escClosesTheReportWindows() {
  QFETCH(Window, window);
  for (const bool focusLast : {false, true}) {
    Scene scene(window);
    if (focusLast) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QWidget* focused = QApplication::focusWidget();
    QVERIFY(focused && focused->window() == scene.window.get());
    QTest::keyClick(focused, Qt::Key_Escape);
    QVERIFY2(!scene.window->isVisible(), qPrintable(Name(focused)));
  }
}

void KeyboardTest::escClosesWhatIsDroppedDownFirst_data() {
  QTest::addColumn<Window>("window");
  QTest::newRow("statistics: the calendar") << Window::Statistics;
  QTest::newRow("history: the class list") << Window::History;
}

void KeyboardTest::escClosesWhatIsDroppedDownFirst() {
  QFETCH(Window, window);
  Scene scene(window);
  QWidget* dropped = nullptr;
  if (window == Window::Statistics) {
    auto* from = scene.window->findChild<windows::TPeriodDateBox*>("FromDate");
    from->setFocus();
    QTest::keyClick(from, Qt::Key_F4);
    dropped = from->Calendar();
  } else {
    auto* classes = scene.window->findChild<QComboBox*>("ComboBox1");
    classes->setFocus();
    classes->showPopup();
    dropped = classes->view();
  }
  QTRY_VERIFY(dropped->isVisible());
  // As the window system delivers the key: to the window dropped down.
  QTest::keyClick(dropped->window()->windowHandle(), Qt::Key_Escape);
  QTRY_VERIFY(!dropped->isVisible());
  QVERIFY(scene.window->isVisible());
  QTest::keyClick(scene.window->windowHandle(), Qt::Key_Escape);
  QVERIFY(!scene.window->isVisible());
}

// Row by row, left to right: the period and its quick choices, the tabs,
// the table shown, the buttons below.
void KeyboardTest::statisticsTabInReadingOrder() {
  Scene scene(Window::Statistics);
  auto* tabs = scene.window->findChild<QTabWidget*>("Tabs");
  for (const int page : {0, 1, tabs->count() - 1}) {
    tabs->setCurrentIndex(page);
    QApplication::processEvents();  // the page shown is laid out
    scene.window->findChild<QWidget*>("FromDate")->setFocus();
    const QList<QWidget*> cycle = TabCycle(scene.window.get());
    QVERIFY(cycle.size() > 1);
    for (int i = 1; i < cycle.size(); ++i) {
      const QRect before(cycle[i - 1]->mapTo(scene.window.get(), QPoint()), cycle[i - 1]->size());
      const QRect after(cycle[i]->mapTo(scene.window.get(), QPoint()), cycle[i]->size());
      const bool sameRowRight = after.center().y() >= before.top() && after.center().y() <= before.bottom() &&
                                after.left() >= before.right();
      const bool rowBelow = after.top() >= before.center().y();
      QVERIFY2(sameRowRight || rowBelow,
               qPrintable(Name(cycle[i - 1]) + QStringLiteral(" then ") + Name(cycle[i])));
    }
    for (QWidget* control : scene.window->findChildren<QWidget*>()) {
      if (TakesAction(control, scene.window.get()))
        QVERIFY2(cycle.contains(control), qPrintable(Name(control)));
    }
  }
}

// The student's boxes and the search on the left, 氏名を出さない and the
// buttons on the right, the visits below; the injury-benefit case of the
// chosen visit, added later, last.
void KeyboardTest::historyTabInReadingOrder() {
  Scene scene(Window::History);
  scene.window->findChild<QWidget*>("ComboBox1")->setFocus();
  QStringList names;
  for (QWidget* control : TabCycle(scene.window.get())) names << Name(control);
  QCOMPARE(names, (QStringList{"ComboBox1", "ComboBox2", "Edit1", "ListBox1", "HideNamesBox", "BitBtn1",
                               "BitBtn2", "BitBtn3", "BitBtn4", "StringGrid2", "CaseButton"}));
}

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
