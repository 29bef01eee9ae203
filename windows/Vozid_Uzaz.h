#pragma once
// The main window: clock, input date, and the buttons that open the entry
// windows and end the program.

#include <QWidget>
#include <functional>

#include "records/kind.h"
#include "records/regional.h"
#include "windows/services.h"

class QLabel;
class QTimer;

namespace windows {

class TBitBtn;
class TDateTimePicker;
class TStaticText;

class TForm_top : public QWidget {
  Q_OBJECT

 public:
  explicit TForm_top(Services& services, QWidget* parent = nullptr);

  // The date of DateTimePicker1: the input date of the next opening.
  records::Date InputPickerDate() const;

  // Opens the entry window of a kind for the input date; the entry buttons
  // run it. It does nothing until the opening sequence is given.
  std::function<void(records::TVisitKind)> OpenEntryWindow = [](records::TVisitKind) {};

 public slots:
  void Timer1Timer();
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PlaceOnScreen();

  Services& services_;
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
};

}  // namespace windows
