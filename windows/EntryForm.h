#pragma once
// The behaviour the two entry windows share: the clock, the selection boxes
// that fill the entry state of the window's kind, the visit list, and the
// Enter, Delete, Save and Close buttons. TForm1 and TForm2 give only their
// layout tables (windows/entrylayout.h).

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "records/bytes.h"
#include "records/daylog.h"
#include "records/visitlist.h"
#include "windows/entrylayout.h"
#include "windows/services.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace windows {

class FeverNotice;
class ReportDialogs;
class TBitBtn;
class THistoryForm;
class VisitListModel;
class VisitNotice;

class EntryForm : public QWidget {
  Q_OBJECT

 public:
  ~EntryForm() override;

  // What the opening sequence fills in before it shows the window. Setting
  // choices or the date box is no change of a box: nothing is stored.
  void SetClassChoices(const records::Lines& classes);
  void SetComplaintChoices(const records::Lines& complaints);
  // The school's own choices of the settings file, after the fixed ones of
  // their boxes; one the box offers already is not offered twice.
  void AddSchoolChoices(const std::map<reports::ChoiceList, records::Lines>& choices);
  void SetDateBoxText(const records::Bytes& text);

  // The day log at path in place of the visit list, then the list scrolls
  // sideways to its widest line. Throws records::PlatformError as
  // records::LoadDayLog does; the list is then as it was. What was read is
  // the base of the save: a save keeps what others saved there meanwhile.
  void LoadVisits(std::string_view path);
  const records::VisitList& Visits() const;

  // Makes the visit list scroll sideways just far enough for its widest line.
  void FitHorizontalExtent();

  records::TVisitKind Kind() const { return layout_.kind.kind; }

  // Shows the window application-modal and returns once it has closed. The
  // window is disposed of by then: do not touch it afterwards.
  void ExecModal();

  // The events, named after their controls.
  void Timer1Timer();
  void BitBtn1Click();  // Save
  void BitBtn2Click();  // Enter
  void BitBtn3Click();  // Close
  void BitBtn4Click();  // Delete

  // The history of the student the notice names, in a window beside this
  // one; nothing while no student is chosen.
  void OpenHistory();
  // The file and print dialogs of that history window; the platform's
  // unless the main window or a test gives its own.
  void SetReportDialogs(ReportDialogs& dialogs) { reportDialogs_ = &dialogs; }

 signals:
  // A save has replaced a day log.
  void Saved();

 protected:
  // The window is built from layout, which must outlive it.
  EntryForm(Services& services, const EntryLayout& layout, QWidget* parent);

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Every way of closing but a save asks first when visits would be lost.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildCaptions();
  void BuildButtons();
  void AddShortcuts();
  void BuildDateBox();
  // Shows the text in the date box; what Save reads from then on.
  void SetDateBoxShown(const records::Bytes& text);
  void FitDateBoxText();
  void BuildVisitList();
  void BuildBoxes();
  void SetTabOrder();
  void PlaceCentred();
  void FitOuterSize();
  // On a screen whose free area is smaller than the window, every control
  // shrinks, place and font, so that the whole window shows.
  void FitToScreen();
  QSize OuterSize() const;

  QComboBox* BoxOf(FieldRole role) const;
  // The entry-state field that the box of the role sets.
  const records::Bytes& FieldOf(FieldRole role) const;
  void BoxChanged(const BoxRow& row, records::Bytes text);
  // The notice of the student the student box shows, or none when it shows
  // no one.
  void RefreshNotice();
  // The count of fevers in the class of the class box, in the window that
  // has one.
  void RefreshFever();
  // The date the visits are saved under. Left open past midnight, a window
  // opened for that day's date asks once whether they belong to it or to
  // today; nothing when the teacher cancels.
  std::optional<records::Date> SaveDate(const records::Date& dateBoxDate);

  // Runs one event: a records::PlatformError ends it and is shown in the
  // error box; the window stays as the event left it.
  template <typename Event>
  void Guarded(Event event);

  // The message after a save that kept lines saved elsewhere.
  records::Bytes SavedMessage(const records::MergedSave& saved, const records::Date& date) const;

  Services& services_;
  const EntryLayout& layout_;
  records::Bytes dateBoxBytes_;
  records::Bytes openedDateText_;  // the date box as the opening wrote it
  records::Date openedOn_;         // the clock's day when the opening wrote it
  bool saveDateAsked_ = false;
  records::DayLogBase base_;  // what the list was loaded from
  bool outerSizeFitted_ = false;
  double scale_ = 1.0;  // of the layout, below 1 on a small screen
  // Visits entered or deleted since the list was loaded or saved.
  bool unsaved_ = false;

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListView* ListBox1 = nullptr;
  QTimer* Timer1 = nullptr;
  std::vector<QComboBox*> boxes_;  // in the order of layout_.boxes
  VisitListModel* visits_ = nullptr;
  std::unique_ptr<VisitNotice> notice_;
  std::unique_ptr<FeverNotice> fever_;  // internal medicine only
  QPointer<THistoryForm> history_;
  ReportDialogs* reportDialogs_;
};

}  // namespace windows
