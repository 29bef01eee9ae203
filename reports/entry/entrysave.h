#pragma once
// What an entry window decides when it saves, apart from its dialogs: the
// question of a window left open past midnight, and the message after a
// save. No Qt; every text is CP932.

#include <optional>

#include "records/bytes.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/regional.h"

namespace reports {

// A window opened for the day it was opened on, still holding that date
// when it is saved on a later day, can have crossed midnight unnoticed: the
// teacher is asked whether its visits belong to the day it was opened for or
// to today.
struct MidnightQuestion {
  records::Date opened;
  records::Date today;
};

// The teacher's answer to the question.
enum class MidnightAnswer { Opened, Today, Cancel };

// The date an entry window saves its visits under, asking the question once
// per window.
class SaveDay {
 public:
  // The question before a save into the date box's date, or none where that
  // date stands. `opened` is the date the opening wrote in the date box (none
  // where it wrote no date), `openedOn` the clock's day when it wrote it.
  // Once the question was answered, it is not asked again.
  std::optional<MidnightQuestion> Question(const std::optional<records::Date>& opened,
                                           const records::Date& openedOn, const records::Date& dateBoxDate,
                                           const records::Date& today) const;

  // The date the answer chose, or none where the teacher cancelled (the
  // question is then asked at the next save again).
  std::optional<records::Date> Answer(const MidnightQuestion& question, MidnightAnswer answer);

 private:
  bool answered_ = false;
};

// The message after a save into the log of `date`. `opened` is the date the
// opening wrote in the date box (none where it wrote no date). A save that
// kept lines saved elsewhere says how many, and whether they were of another
// date than the one loaded.
records::Bytes SavedMessage(const records::MergedSave& saved, const records::Date& date,
                            const std::optional<records::Date>& opened,
                            const records::RegionalSettings& settings);

}  // namespace reports
