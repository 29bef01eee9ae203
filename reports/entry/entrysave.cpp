#include "reports/entry/entrysave.h"

#include <string>

#include "records/codepage.h"

namespace reports {

std::optional<MidnightQuestion> SaveDay::Question(const std::optional<records::Date>& opened,
                                                  const records::Date& openedOn,
                                                  const records::Date& dateBoxDate,
                                                  const records::Date& today) const {
  if (answered_ || !opened) return std::nullopt;
  // Only a window that was opened for the day it was opened on, and still
  // holds that date, can have crossed midnight unnoticed.
  if (dateBoxDate != *opened || *opened != openedOn || today <= *opened) return std::nullopt;
  return MidnightQuestion{*opened, today};
}

std::optional<records::Date> SaveDay::Answer(const MidnightQuestion& question, MidnightAnswer answer) {
  switch (answer) {
    case MidnightAnswer::Cancel:
      return std::nullopt;
    case MidnightAnswer::Opened:
      answered_ = true;
      return question.opened;
    case MidnightAnswer::Today:
      break;
  }
  answered_ = true;
  return question.today;
}

records::Bytes SavedMessage(const records::MergedSave& saved, const records::Date& date,
                            const std::optional<records::Date>& opened,
                            const records::RegionalSettings& settings) {
  records::Bytes message = records::Sjis("保存しました！");
  if (!saved.merged || saved.keptLines == 0) return message;
  const records::Bytes kept = std::to_string(saved.keptLines);
  // Where the opening wrote no date, the log is not the one it loaded.
  const bool anotherDate = !opened || *opened != date;
  if (anotherDate) {
    return message + "\n" + records::ShortDateText(date, settings) +
           records::Sjis(" の記録に追加しました。その日にすでにあった来室記録 ") + kept +
           records::Sjis(" 件もそのまま残っています。");
  }
  return message + "\n" + records::Sjis("ほかの画面やパソコンでこの日に保存された来室記録 ") + kept +
         records::Sjis(" 件も消さずに残しています。");
}

}  // namespace reports
