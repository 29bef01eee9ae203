#pragma once
// Every box the windows show goes through this interface, so that tests can
// answer them. QtDialogs shows the real boxes.

#include <vector>

#include "records/bytes.h"
#include "reports/entry/entrysave.h"

class QWidget;

namespace windows {

class Dialogs {
 public:
  enum class Answer { Yes, No, Cancel };

  virtual ~Dialogs() = default;

  // The program title as caption, no icon, one button "OK".
  virtual void ShowMessage(QWidget* parent, const records::Bytes& text) = 0;

  // The program title as caption, a stop icon, one button "OK"; the text as
  // records::ErrorBoxText gives it.
  virtual void ShowError(QWidget* parent, const records::Bytes& errorText) = 0;

  // "変更を保存しますか" with the caption "確認", a question icon and the
  // buttons はい(&Y), いいえ(&N), ｷｬﾝｾﾙ; Yes is the default, Esc answers Cancel.
  virtual Answer AskSaveChanges(QWidget* parent) = 0;

  // "保存していない来室記録があります。保存せずに閉じますか？" with the
  // program title as caption, a warning icon and the buttons はい(&Y) and
  // いいえ(&N); No is the default and the answer of Esc. Yes or No.
  virtual Answer AskCloseUnsaved(QWidget* parent) = 0;

  // For a window left open past midnight: whether its visits belong to the
  // day it was opened for (the default, and the answer of Enter) or to
  // today; Cancel (Esc) saves nothing. The dates as the short date form
  // writes them.
  using DayAnswer = reports::MidnightAnswer;
  virtual DayAnswer AskSaveDate(QWidget* parent, const records::Bytes& opened,
                                const records::Bytes& today) = 0;

  // At an opening, the visits that a window of the date and kind left
  // unsaved when it ended: the lines it added (CP932, shown one to a line)
  // and how many loaded lines it deleted. Take (取り込む, the default and the
  // answer of Enter) puts them in the window; Later (Esc) leaves them for the
  // next opening; Discard removes them. Boxes that a test does not answer
  // answer Later, which changes nothing.
  enum class RecoveryAnswer { Take, Later, Discard };
  // Before a save into another date than the one whose visits the window
  // loaded: the entered visits go to that date, the loaded ones stay in
  // theirs. The dates as the short date form writes them. Yes (the default,
  // and the answer of Enter) saves so; Cancel (Esc) saves nothing. A stand-in
  // answers Yes.
  virtual Answer AskSaveApart(QWidget* parent, const records::Bytes& loadedDate, std::size_t loaded,
                              const records::Bytes& date, std::size_t entered);
  virtual RecoveryAnswer AskRecoverVisits(QWidget* parent, const records::Lines& added, std::size_t deleted);
  // A visit just saved whose treatment sent the pupil to a doctor, and that
  // has no injury-benefit case yet (the visit line in CP932): Create (記録を
  // 作る, the default and the answer of Enter) opens the case's dialog;
  // Decline keeps a case marked 対象外, so that it is not asked again; Later
  // (Esc) asks at the next save. A stand-in answers Later.
  enum class CaseAnswer { Create, Decline, Later };
  virtual CaseAnswer AskStartCase(QWidget* parent, const records::Bytes& line) {
    (void)parent;
    (void)line;
    return CaseAnswer::Later;
  }

  // A field of an injury-benefit case that another PC changed too, to
  // another value, since the case was read: whether this window's value
  // stands (the default, and the answer of Enter) or the other one. The
  // field's name and both values in CP932. A stand-in keeps this window's.
  virtual bool AskKeepMine(QWidget* parent, const records::Bytes& field, const records::Bytes& mine,
                           const records::Bytes& theirs) {
    (void)parent;
    (void)field;
    (void)mine;
    (void)theirs;
    return true;
  }

  // The children a new school year offers to link to the ending year's
  // (each offer's text in CP932): which the teacher confirms, in the offers'
  // order. A stand-in confirms none.
  virtual std::vector<bool> AskConfirmLinks(QWidget* parent, int newYear, const records::Lines& offers) {
    (void)parent;
    (void)newYear;
    return std::vector<bool>(offers.size(), false);
  }
};

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(records::Bytes title) : title_(std::move(title)) {}
  void ShowMessage(QWidget* parent, const records::Bytes& text) override;
  void ShowError(QWidget* parent, const records::Bytes& errorText) override;
  Answer AskSaveChanges(QWidget* parent) override;
  Answer AskCloseUnsaved(QWidget* parent) override;
  DayAnswer AskSaveDate(QWidget* parent, const records::Bytes& opened, const records::Bytes& today) override;
  Answer AskSaveApart(QWidget* parent, const records::Bytes& loadedDate, std::size_t loaded,
                      const records::Bytes& date, std::size_t entered) override;
  RecoveryAnswer AskRecoverVisits(QWidget* parent, const records::Lines& added, std::size_t deleted) override;
  bool AskKeepMine(QWidget* parent, const records::Bytes& field, const records::Bytes& mine,
                   const records::Bytes& theirs) override;
  CaseAnswer AskStartCase(QWidget* parent, const records::Bytes& line) override;
  std::vector<bool> AskConfirmLinks(QWidget* parent, int newYear, const records::Lines& offers) override;

 private:
  records::Bytes title_;
};

}  // namespace windows
