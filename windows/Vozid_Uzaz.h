#pragma once
// The main window: clock, input date, and the buttons that open the entry
// windows and end the program.

#include <QPointer>
#include <QWidget>

#include "records/kind.h"
#include "records/regional.h"
#include "windows/reportdialogs.h"
#include "windows/services.h"

class QLabel;
class QTimer;

namespace windows {

class TBitBtn;
class TDateTimePicker;
class TForm1;
class TForm2;
class TStaticText;
class TStatsForm;
class THistoryForm;
class TJournalForm;
class TLedgerForm;

// The newest entry window of each kind; each opening points its kind's
// reference at a new window, and a closed window leaves it empty.
extern QPointer<TForm1> Form1;
extern QPointer<TForm2> Form2;

class TForm_top : public QWidget {
  Q_OBJECT

 public:
  explicit TForm_top(Services& services, QWidget* parent = nullptr);
  ~TForm_top() override;

  // The date of DateTimePicker1: the input date of the next opening.
  records::Date InputPickerDate() const;

  // Opens a new entry window of the kind for the picker's date, filled with
  // the reference lists and the day's visits, and returns once it has
  // closed. A file that cannot be read is reported and no window is shown.
  void OpenEntryWindow(records::TVisitKind kind);

  // The file and print dialogs of the statistics window; the platform's
  // unless a test gives its own.
  void SetReportDialogs(ReportDialogs& dialogs);

 public slots:
  void Timer1Timer();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void OpenStatistics();  // 集計
  void OpenHistory();     // 来室履歴
  void ShowAbout();       // バージョン情報
  void OpenSetup();       // 名簿・一覧: the window はじめの設定

 public:
  // The window はじめの設定, shown by itself when the working folder has no
  // class list; the program calls it once the main window is shown.
  void OfferSetupIfNeeded();
  void OpenJournal();  // 保健日誌: the day's journal of the picker's date
  void OpenLedger();   // 災害共済給付

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double scale_ = 1.0;  // of the layout, below 1 on a small screen
  bool fitted_ = false;
  void PlaceOnScreen();
  // On a screen whose free area is smaller than the window (a laptop at
  // 125 %), every control shrinks, place and font, so that the whole window
  // shows; once.
  void FitToScreen(const QRect& area);
  QSize OuterSize() const;
  // After a save: the statistics and history windows show the logs as
  // they now are.
  void RefreshOpenReports();
  void ShowLedgerWarning();

  Services& services_;
  records::Date InputDate;  // the picker's date at the last opening
  // The day of the clock's last tick, and the day the program last put in
  // the picker: while the picker holds it, the picker follows the days.
  records::Date clockDay_;
  records::Date pickerDay_;
  bool placedOnScreen_ = false;
  bool focusShown_ = false;

  QLabel* Label1;
  QTimer* Timer1;
  QLabel* Label2;
  TBitBtn* BitBtn1;
  TDateTimePicker* DateTimePicker1;
  TStaticText* StaticText1;
  TStaticText* StaticText2;
  TBitBtn* BitBtn2;
  TStaticText* StaticText3;
  TBitBtn* BitBtn3;
  TBitBtn* BitBtn4;  // 集計: the statistics window

  QtReportDialogs platformReportDialogs_;
  ReportDialogs* reportDialogs_ = &platformReportDialogs_;
  TBitBtn* BitBtn5;
  TBitBtn* BitBtn6;        // バージョン情報
  TBitBtn* JournalButton;  // 保健日誌
  TBitBtn* ListsButton;    // 名簿・一覧
  // At most one of each, open beside the main window. They are windows of
  // their own, not owned by this one: Windows keeps an owned window above its
  // owner, where it would cover the entry buttons. They go with this window.
  QPointer<TStatsForm> statistics_;
  QPointer<THistoryForm> history_;
  QPointer<TJournalForm> journal_;
  QPointer<TLedgerForm> ledger_;
  TBitBtn* LedgerButton;
  QLabel* LedgerWarning;  // claims about to lapse, reports never written
};

}  // namespace windows
