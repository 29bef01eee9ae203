// An entry window on a screen whose free area is smaller than the window: a
// 1366×768 laptop with its taskbar, or a 1920×1080 screen at 150 %. The
// window shrinks to fit, centred, and shows every control whole. The
// statistics window, the journal and the injury-benefit ledger with its
// dialog and the history fit the free area too, their buttons on the screen.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "reports/ledger/injurycase.h"
#include "tests/support/tempfolder.h"
#include "tests/windows/entryfixture.h"
#include "windows/H_Raisitu.h"
#include "windows/H_geka.h"
#include "windows/StatsForm.h"
#include "windows/Vozid_Uzaz.h"
#include "windows/casedialog.h"
#include "windows/commoncontrols.h"
#include "windows/historyform.h"
#include "windows/journalform.h"
#include "windows/ledgerform.h"
#include "windows/reportdialogs.h"
#include "windows/theme.h"

using namespace entrytest;

class SmallScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { windows::RegisterFontSubstitutes(); }
  void entryWindowFits_data();
  void entryWindowFits();
  void statisticsWindowFits();
  void mainWindowFits();
  void reportWindowFits_data();
  void reportWindowFits();
};

void SmallScreenTest::entryWindowFits_data() {
  QTest::addColumn<int>("window");
  QTest::newRow("TForm1") << 1;
  QTest::newRow("TForm2") << 2;
}

void SmallScreenTest::entryWindowFits() {
  QFETCH(int, window);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const windows::EntryLayout& layout = window == 1 ? windows::TForm1::Layout() : windows::TForm2::Layout();

  ServicesFixture fixture;
  std::unique_ptr<windows::EntryForm> form;
  if (window == 1) {
    form = std::make_unique<windows::TForm1>(fixture.services);
  } else {
    form = std::make_unique<windows::TForm2>(fixture.services);
  }
  form->SetDateBoxText(Sjis("設定日:2026/12/16"));
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));

  // The window, framed, lies on the screen, centred; shrunk only as far as
  // it must.
  QTRY_VERIFY(form->isActiveWindow());
  const QRect outer = form->frameGeometry();
  QVERIFY(outer.width() == area.width() || outer.height() == area.height() ||
          outer.size() == layout.outerSize);
  QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                .arg(outer.x())
                                                .arg(outer.y())
                                                .arg(outer.width())
                                                .arg(outer.height())
                                                .arg(area.width())
                                                .arg(area.height())));
  QVERIFY(qAbs(outer.center().x() - area.center().x()) <= 1);
  QVERIFY(qAbs(outer.center().y() - area.center().y()) <= 1 || outer.top() == area.top());

  // Every control lies inside the window, and every caption's ink inside its box.
  for (QWidget* control : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QVERIFY2(form->rect().contains(control->geometry()), qPrintable(control->objectName()));
    if (auto* caption = qobject_cast<windows::TStaticText*>(control)) {
      const QRect ink =
          QFontMetrics(caption->font()).tightBoundingRect(caption->text()).translated(caption->TextOrigin());
      QVERIFY2(caption->rect().contains(ink), qPrintable(caption->objectName()));
    }
  }
  // The controls keep their order: the list stays under the boxes, the
  // buttons at the right.
  QVERIFY(form->findChild<QWidget*>("ListBox1")->geometry().top() >
          form->findChild<QWidget*>("ComboBox1")->geometry().bottom());
}

namespace {

class NoReportDialogs : public windows::ReportDialogs {
 public:
  std::optional<QString> AskSavePath(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  bool AskPrint(QWidget*, QPrinter&) override { return false; }
};

}  // namespace

void SmallScreenTest::statisticsWindowFits() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  // A fever for the heat map of the 発熱 tab, the tallest page.
  folder.Write(
      "2026-12-16H.CSV",
      Sjis("\"10:00\",\"10:30\",\"1-1\",\"01\",\"青木　一郎\",\"男\",\"発熱\",\"\",\"\",\"\",\"\",\"\","
           "\"\",\"\",\"\",\"\",\"\",\"休養\",\"38.0\"\r\n"));
  ServicesFixture fixture;
  NoReportDialogs reportDialogs;
  windows::TStatsForm form(fixture.services, reportDialogs, {2026, 12, 16});
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  auto* tabs = form.findChild<QTabWidget*>("Tabs");
  for (int i = 0; i < tabs->count(); ++i) {
    if (tabs->tabText(i) == QStringLiteral("発熱")) tabs->setCurrentIndex(i);
  }
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("発熱"));
  auto* heatMap = form.findChild<QWidget*>("FeverHeatMap");
  QVERIFY(heatMap);
  // Laid out anew with the page.
  QTRY_VERIFY(heatMap->isVisible());
  const QRect outer = form.frameGeometry();
  QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                .arg(outer.x())
                                                .arg(outer.y())
                                                .arg(outer.width())
                                                .arg(outer.height())
                                                .arg(area.width())
                                                .arg(area.height())));
  // The heat map and the table under it each at least at their least height.
  QVERIFY(heatMap->height() >= heatMap->minimumHeight());
  auto* table = tabs->currentWidget()->findChild<QWidget*>(QStringLiteral("発熱"));
  QVERIFY(table && table->height() >= table->minimumSizeHint().height());
  // Every button whole inside the window, and none squeezed below its size.
  for (QPushButton* button : form.findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    const QRect place(button->mapTo(&form, QPoint(0, 0)), button->size());
    QVERIFY2(form.rect().contains(place), qPrintable(button->objectName()));
    QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->objectName()));
  }
}

// The main window, framed, lies in the screen's free area, every control
// inside it.
void SmallScreenTest::mainWindowFits() {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ServicesFixture fixture;
  windows::TForm_top main(fixture.services);
  main.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  const auto shown = [&main, &area] {
    const QRect outer = main.frameGeometry();
    return QStringLiteral("%1,%2 %3x%4 on %5,%6 %7x%8")
        .arg(outer.x())
        .arg(outer.y())
        .arg(outer.width())
        .arg(outer.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
  };
  QTRY_VERIFY2(area.contains(main.frameGeometry()), qPrintable(shown()));
  for (QWidget* control : main.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    QVERIFY2(main.rect().contains(control->geometry()), qPrintable(control->objectName()));
  }
}

void SmallScreenTest::reportWindowFits_data() {
  QTest::addColumn<QString>("window");
  QTest::newRow("journal") << QStringLiteral("journal");
  QTest::newRow("ledger") << QStringLiteral("ledger");
  QTest::newRow("case") << QStringLiteral("case");
  QTest::newRow("history") << QStringLiteral("history");
}

// A window of reports, framed, lies in the screen's free area, each of its
// buttons whole inside it and no narrower than its caption needs.
void SmallScreenTest::reportWindowFits() {
  QFETCH(QString, window);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  testsupport::TempFolder folder;
  testsupport::WorkingFolderGuard inFolder{folder.path()};
  ServicesFixture fixture;
  NoReportDialogs reportDialogs;
  std::unique_ptr<QWidget> form;
  if (window == "journal") {
    form =
        std::make_unique<windows::TJournalForm>(fixture.services, reportDialogs, records::Date{2026, 12, 16});
  } else if (window == "ledger") {
    form =
        std::make_unique<windows::TLedgerForm>(fixture.services, reportDialogs, records::Date{2026, 12, 16});
  } else if (window == "history") {
    form =
        std::make_unique<windows::THistoryForm>(fixture.services, reportDialogs, records::Date{2026, 12, 16});
  } else {
    form = std::make_unique<windows::TCaseDialog>(reports::CaseFromVisit(
        records::vkSurgical, {2026, 12, 16},
        Sjis("10:27,11:05,2-1,07,加藤　遥,女,36.5,捻挫,右足首,,,転倒,部活中,医療受診（顧問）,３０分")));
  }
  form->show();
  QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  const QRect outer = form->frameGeometry();
  QVERIFY2(area.contains(outer), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                .arg(outer.x())
                                                .arg(outer.y())
                                                .arg(outer.width())
                                                .arg(outer.height())
                                                .arg(area.width())
                                                .arg(area.height())));
  for (QPushButton* button : form->findChildren<QPushButton*>()) {
    if (!button->isVisible()) continue;
    const QRect place(button->mapTo(form.get(), QPoint(0, 0)), button->size());
    QVERIFY2(form->rect().contains(place), qPrintable(button->text()));
    // A window of fixed places keeps its buttons' sizes, scaled, below the
    // style's least width of a button: their captions fit them still.
    const int needed = window == "history" ? button->fontMetrics().horizontalAdvance(button->text()) + 8
                                           : button->minimumSizeHint().width();
    QVERIFY2(button->width() >= needed, qPrintable(button->text()));
  }
  // A window of fixed places shows each of its controls whole.
  if (window == "history") {
    for (QWidget* control : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (control->isWindow()) continue;
      QVERIFY2(form->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
  }
}

QTEST_MAIN(SmallScreenTest)
#include "tst_smallscreen.moc"
