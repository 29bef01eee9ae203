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
#include "records/recovery.h"
#include "records/visitlist.h"
#include "reports/entry/entrysave.h"
#include "windows/entrylayout.h"
#include "windows/services.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace windows {

class CareNoteCaption;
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

  // From now on every change of the visit list is kept at once in the
  // recovery file of this window for the date it was opened for, until a
  // save or a discard; first the visits that windows of that date and kind
  // left unsaved when they ended are offered (Dialogs::AskRecoverVisits).
  void KeepRecovery(const records::Date& opened);

  // The session ends (log-off, shutdown, the program asked to end): with
  // unsaved visits, asks whether to save them where mayAsk, and keeps the
  // recovery file otherwise. The window then closes without a question.
  void SessionEnding(bool mayAsk);

  // Shows the window application-modal and returns once it has closed. The
  // window is disposed of by then: do not touch it afterwards.
  void ExecModal();

  // The events, named after their controls.
  void Timer1Timer();
  void BitBtn1Click();  // Save
  void BitBtn2Click();  // Enter
  void BitBtn3Click();  // Close
  void BitBtn4Click();  // Delete
  void CorrectVisit();  // 修正: the chosen line back in the boxes
  void StampLeaving();  // 退室: the leaving time stamped on the chosen line
  void UndoLastEdit();  // 元に戻す: the last change of the list undone

  // The row being corrected, or none.
  std::optional<int> CorrectedRow() const { return corrected_; }

  // The history of the student the notice names, in a window beside this
  // one; nothing while no student is chosen.
  void OpenHistory();
  // F4: the injury-benefit case of the line chosen in the visit list, the
  // one made of it before or a new one prefilled from it.
  void OpenInjuryCase();
  static constexpr QKeyCombination kInjuryCaseKey{Qt::Key_F4};
  // The file and print dialogs of that history window; the platform's
  // unless the main window or a test gives its own.
  void SetReportDialogs(ReportDialogs& dialogs) { reportDialogs_ = &dialogs; }

 signals:
  // A save has replaced a day log.
  void Saved();
  // The visit list has changed by the teacher's hand: a visit entered,
  // corrected, stamped with its leaving time, deleted, or one of these
  // undone. Loading and saving the list are no change.
  void visitsChanged();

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
  std::size_t IndexOf(FieldRole role) const;
  // The entry-state field that the box of the role sets.
  const records::Bytes& FieldOf(FieldRole role) const;
  void BoxChanged(const BoxRow& row, records::Bytes text);
  // Sets the field and what its box shows, as no change of the user's.
  void SetBoxValue(std::size_t box, const records::Bytes& value);
  // A value carried from the previous child shows in italics until the
  // teacher changes it or confirms it with the Enter key in its box.
  void MarkCarried(std::size_t box, bool carried);
  // After Enter: the student, the times and the temperature are the child's
  // own and go; the values that describe the visit carry, marked.
  void ClearForNextChild();
  // The roster of the class box's text as the student box's choices. A text
  // that is no class of the list reads no roster until the box is left.
  void LoadRosterOf(const records::Bytes& className, bool leaving);
  bool IsListedClass(const records::Bytes& className) const;
  // Every change of the visit list ends here: the list has changed and is
  // unsaved, the window shows what follows from it, and the change goes to
  // the recovery file.
  void VisitsChanged();
  std::optional<int> SelectedRow() const;
  // The row chosen for 修正 or 退室, a correction under way ended first; none,
  // and the window says so, when no row is chosen.
  std::optional<int> LineToActOn();
  // Ends a correction, the line as it was and the boxes as before it.
  void EndCorrection();
  // Builds the buttons 修正, 退室 and 元に戻す and their keys.
  void BuildCorrectionControls();
  // A line that holds a zero byte was never composed whole: it can go, but
  // is not taken back into the boxes.
  static bool IsDamaged(const records::Bytes& line);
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

  // The visits left unsaved by ended windows, offered and taken in.
  void OfferRecovery();
  // Save's steps after its question; throws records::PlatformError.
  void SaveAndClose();

  // Runs one event: a records::PlatformError ends it and is shown in the
  // error box; the window stays as the event left it.
  template <typename Event>
  void Guarded(Event event);

  Services& services_;
  const EntryLayout& layout_;
  records::Bytes dateBoxBytes_;
  records::Bytes openedDateText_;  // the date box as the opening wrote it
  records::Date openedOn_;         // the clock's day when the opening wrote it
  reports::SaveDay saveDay_;
  records::DayLogBase base_;  // what the list was loaded from
  bool outerSizeFitted_ = false;
  double scale_ = 1.0;  // of the layout, below 1 on a small screen
  // Visits entered or deleted since the list was loaded or saved.
  bool unsaved_ = false;
  std::unique_ptr<records::RecoveryFile> recovery_;  // none until KeepRecovery
  bool recoveryFailed_ = false;                      // told once that the recovery file cannot be written
  bool sessionEnding_ = false;
  // The class whose roster the student box offers, read or tried.
  records::Bytes rosterClass_;
  bool rosterPending_ = false;  // a typed class not read yet
  // A correction: the row, and the boxes' values and marks before it.
  std::optional<int> corrected_;
  std::vector<records::Bytes> beforeCorrection_;
  std::vector<bool> carriedBeforeCorrection_;
  std::vector<bool> carried_;  // of each box, in the order of layout_.boxes
  QLabel* correctionNote_ = nullptr;

  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QListView* ListBox1 = nullptr;
  QTimer* Timer1 = nullptr;
  std::vector<QComboBox*> boxes_;  // in the order of layout_.boxes
  VisitListModel* visits_ = nullptr;
  std::unique_ptr<VisitNotice> notice_;
  std::unique_ptr<CareNoteCaption> careNote_;
  std::unique_ptr<FeverNotice> fever_;  // internal medicine only
  QPointer<THistoryForm> history_;
  ReportDialogs* reportDialogs_;
};

}  // namespace windows
