#pragma once
// What the entry-window tests share: boxes answered by the test, a fixed
// clock, and the user's ways of changing a selection box.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <deque>
#include <functional>
#include <vector>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/regional.h"
#include "windows/dialogs.h"
#include "windows/services.h"

namespace entrytest {

// Answers the save question from a queue (Cancel once it is empty), the
// question before closing with unsaved visits from another (No once it is
// empty), the question of the date past midnight with dayAnswer, and keeps
// every text shown.
class FakeDialogs : public windows::Dialogs {
 public:
  std::deque<Answer> answers;
  int questions = 0;
  std::deque<Answer> closeAnswers;
  int closeQuestions = 0;
  std::vector<records::Bytes> messages;
  std::vector<records::Bytes> errors;
  std::function<void()> whileMessageShown;
  // The question of a window left open past midnight: the dates it named,
  // and the answer it gets.
  std::vector<std::pair<records::Bytes, records::Bytes>> dateQuestions;
  DayAnswer dayAnswer = DayAnswer::Opened;
  // The offers of visits left unsaved: what each showed, and the answer
  // they get (Later, which changes nothing, unless a test says otherwise).
  std::vector<std::pair<records::Lines, std::size_t>> recoveryOffers;
  RecoveryAnswer recoveryAnswer = RecoveryAnswer::Later;

  void ShowMessage(QWidget*, const records::Bytes& text) override {
    messages.push_back(text);
    if (whileMessageShown) whileMessageShown();
  }
  void ShowError(QWidget*, const records::Bytes& errorText) override { errors.push_back(errorText); }
  Answer AskSaveChanges(QWidget*) override {
    ++questions;
    if (answers.empty()) return Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  Answer AskCloseUnsaved(QWidget*) override {
    ++closeQuestions;
    if (closeAnswers.empty()) return Answer::No;
    const Answer answer = closeAnswers.front();
    closeAnswers.pop_front();
    return answer;
  }
  // The question before a save into another date than the one loaded: the
  // dates and counts it named, and the answer it gets.
  struct Apart {
    records::Bytes loadedDate;
    std::size_t loaded;
    records::Bytes date;
    std::size_t entered;
  };
  std::vector<Apart> apartQuestions;
  Answer apartAnswer = Answer::Yes;
  Answer AskSaveApart(QWidget*, const records::Bytes& loadedDate, std::size_t loaded,
                      const records::Bytes& date, std::size_t entered) override {
    apartQuestions.push_back({loadedDate, loaded, date, entered});
    return apartAnswer;
  }
  DayAnswer AskSaveDate(QWidget*, const records::Bytes& opened, const records::Bytes& today) override {
    dateQuestions.push_back({opened, today});
    return dayAnswer;
  }
  RecoveryAnswer AskRecoverVisits(QWidget*, const records::Lines& added, std::size_t deleted) override {
    recoveryOffers.push_back({added, deleted});
    return recoveryAnswer;
  }
  // The offers of a new school year to link children: the year and texts
  // each showed, and the boxes the teacher leaves checked (none unless a
  // test says otherwise).
  std::vector<std::pair<int, records::Lines>> linkOffers;
  std::vector<bool> linksConfirmed;
  std::vector<bool> AskConfirmLinks(QWidget*, int newYear, const records::Lines& offers) override {
    linkOffers.push_back({newYear, offers});
    std::vector<bool> answer = linksConfirmed;
    answer.resize(offers.size(), false);
    return answer;
  }
};

// 9 April 2010, 9:05:07.
inline records::Moment FixedNow() { return {{2010, 4, 9}, 9, 5, 7}; }

struct ServicesFixture {
  FakeDialogs dialogs;
  windows::Services services{dialogs, FixedNow, records::JapaneseDesktopSettings()};
};

inline records::Bytes Sjis(const char* utf8) { return records::Sjis(utf8); }

inline QString Decoded(const records::Bytes& bytes) {
  return QString::fromStdString(records::DecodeCp932(bytes));
}

// Opens the box's drop-down list and clicks the choice, as a user does. The
// window must be shown.
inline void ChooseFromList(QComboBox* box, int index) {
  box->showPopup();
  QAbstractItemView* view = box->view();
  QVERIFY(QTest::qWaitForWindowExposed(view->window()));
  const QModelIndex item = box->model()->index(index, 0);
  view->scrollTo(item);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
  QTRY_VERIFY(!view->isVisible());
}

// Types the text at the cursor of the focused field, key by key; a character
// beyond ASCII comes as the text of one key event, as an input method gives it.
inline void TypeText(QWidget* edit, const QString& text) {
  edit->setFocus(Qt::MouseFocusReason);
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(edit, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

inline void TypeInto(QComboBox* box, const QString& text) { TypeText(box->lineEdit(), text); }

// A student typed into the student box of an entry window, in place of
// what it held: Enter records a visit only of a student chosen.
inline void TypeStudent(QWidget* form, const QString& line = QStringLiteral("01,a,m")) {
  auto* box = form->findChild<QComboBox*>("ComboBox2", Qt::FindDirectChildrenOnly);
  box->lineEdit()->clear();
  TypeInto(box, line);
}

// What a visit list shows, as the bytes of each row, top to bottom.
inline records::Lines ShownLines(const QAbstractItemView* list) {
  records::Lines rows;
  const QAbstractItemModel* model = list->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    rows.push_back(model->index(row, 0).data(Qt::UserRole).toByteArray().toStdString());
  }
  return rows;
}

// A day log as the program writes it: each line quoted and ended by CR LF.
inline std::string StoredLog(const records::Lines& lines) {
  std::string log;
  for (const auto& line : lines) log += records::QuoteLine(line) + "\r\n";
  return log;
}

}  // namespace entrytest
