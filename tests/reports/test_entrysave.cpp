/*
 * Checks, against tables of cases, whether a save must first ask which day it belongs to and what
 * the message after the save says. SaveDay::Question gives either a MidnightQuestion or nothing,
 * and Answer turns that question and the user's choice into a date. The object remembers the
 * choice, so the order of calls on one SaveDay matters. SavedMessage is checked on its own, from
 * its arguments alone.
 */
#include <gtest/gtest.h>

#include <optional>

#include "records/codepage.h"
#include "reports/entry/entrysave.h"

namespace reports {
namespace {

using records::Bytes;
using records::Date;
using records::Sjis;

const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();
const Date kNinth{2010, 4, 9};
const Date kTenth{2010, 4, 10};

TEST(SaveDay, AsksOnlyAWindowThatCrossedMidnightHoldingItsOpeningDay) {
  struct Case {
    const char* name;
    std::optional<Date> opened;
    Date openedOn;
    Date dateBox;
    Date today;
    bool asks;
  };
  // The question needs opened, openedOn and dateBox to be the same day and today to be later, by
  // one day or by three. The rows that expect none each depart from that pattern.
  const Case cases[] = {
      {"past midnight, the date box untouched", kNinth, kNinth, kNinth, kTenth, true},
      {"over a weekend", kNinth, kNinth, kNinth, Date{2010, 4, 12}, true},
      {"the same day", kNinth, kNinth, kNinth, kNinth, false},
      {"the opening wrote no date", std::nullopt, kNinth, kNinth, kTenth, false},
      {"the date box changed", kNinth, kNinth, Date{2010, 4, 8}, kTenth, false},
      {"opened for an earlier day", Date{2010, 4, 8}, kNinth, Date{2010, 4, 8}, kTenth, false},
      {"the clock went back", kNinth, kNinth, kNinth, Date{2010, 4, 8}, false},
  };
  for (const Case& each : cases) {
    // A new SaveDay for every row keeps an earlier row from influencing this one.
    const std::optional<MidnightQuestion> question =
        SaveDay{}.Question(each.opened, each.openedOn, each.dateBox, each.today);
    ASSERT_EQ(question.has_value(), each.asks) << each.name;
    // The row without an opened date leaves here, before *each.opened would read an empty
    // optional.
    if (!question) continue;
    EXPECT_EQ(question->opened, *each.opened) << each.name;
    EXPECT_EQ(question->today, each.today) << each.name;
  }
}

TEST(SaveDay, TheAnswerChoosesTheDateAndIsAskedOnceUnlessCancelled) {
  struct Case {
    const char* name;
    MidnightAnswer answer;
    std::optional<Date> date;
    bool asksAgain;
  };
  const Case cases[] = {
      {"the day it was opened for", MidnightAnswer::Opened, kNinth, false},
      {"today", MidnightAnswer::Today, kTenth, false},
      {"cancelled", MidnightAnswer::Cancel, std::nullopt, true},
  };
  for (const Case& each : cases) {
    SaveDay day;
    const std::optional<MidnightQuestion> question = day.Question(kNinth, kNinth, kNinth, kTenth);
    ASSERT_TRUE(question) << each.name;
    // Answer must run before the second Question: it is what settles the matter for this object,
    // or leaves it open after Cancel.
    EXPECT_EQ(day.Answer(*question, each.answer), each.date) << each.name;
    // The next save, into whatever the date box now holds.
    EXPECT_EQ(day.Question(kNinth, kNinth, kNinth, kTenth).has_value(), each.asksAgain) << each.name;
  }
}

TEST(SavedMessage, SaysWhatTheSaveKeptAndOfWhichDate) {
  struct Case {
    const char* name;
    records::MergedSave saved;
    Date date;
    std::optional<Date> opened;
    Bytes message;
  };
  // A count of 0 adds no second line, even when merged is true. Otherwise the wording depends on
  // whether date equals opened: the 10th against the 9th, or no opened date at all, names the date
  // written to.
  const Case cases[] = {
      {"a plain save", {false, 0}, kNinth, kNinth, Sjis("保存しました！")},
      {"merged, nothing kept", {true, 0}, kNinth, kNinth, Sjis("保存しました！")},
      {"kept lines of the same day",
       {true, 3},
       kNinth,
       kNinth,
       Sjis("保存しました！\nほかの画面やパソコンでこの日に保存された来室記録 3 件も消さずに残しています。")},
      {"kept lines of another date",
       {true, 12},
       kTenth,
       kNinth,
       Sjis("保存しました！\n2010/04/10 の記録に追加しました。その日にすでにあった来室記録 12 "
            "件もそのまま残っています。")},
      {"the opening wrote no date",
       {true, 1},
       kNinth,
       std::nullopt,
       Sjis("保存しました！\n2010/04/09 の記録に追加しました。その日にすでにあった来室記録 1 "
            "件もそのまま残っています。")},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(SavedMessage(each.saved, each.date, each.opened, kSettings), each.message) << each.name;
  }
}

}  // namespace
}  // namespace reports
