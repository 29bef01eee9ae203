/*
 * Follows a visit's entry from typed values to one comma-separated line and back. A state is
 * stamped with an arrival time, its student text is brought into a fixed shape, and the compose
 * functions write it as a line; other functions take such a line apart again or replace its
 * leaving time. The tests are mostly tables of named rows that compare whole byte strings, so a
 * lost blank or a split character shows. The last tests cover the history that undoes changes to a
 * list of lines.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "records/codepage.h"
#include "records/regional.h"
#include "records/visit.h"
#include "records/visitlist.h"

namespace records {
namespace {

// Every moment built here falls on the same date, so rows differ by clock time alone.
Moment At(int hour, int minute, int second) { return Moment{{2010, 4, 9}, hour, minute, second}; }

// Counts bytes, which is sound for code page 932 text because the second byte of a double-byte
// character is never 0x2C. A comma inside a value counts as a separator too, and an empty line has
// one column.
std::size_t Columns(std::string_view line) { return std::count(line.begin(), line.end(), ',') + 1; }

// Differs from the Japanese desktop in one setting, to show that a time which already reads
// "09:05" does not get a second zero in front.
RegionalSettings WithLeadingZero() {
  RegionalSettings settings = JapaneseDesktopSettings();
  settings.leadingZeroHours = true;
  return settings;
}

// Keeps the 24-hour clock and changes the separator alone, so a missing zero in a result such as
// "9.05" comes from the separator.
RegionalSettings WithTimeSeparator(char separator) {
  RegionalSettings settings = JapaneseDesktopSettings();
  settings.timeSeparator = separator;
  return settings;
}

// Day periods are passed as bytes, so a row can use one-byte letters or double-byte Japanese text.
// That length matters because the stamp is cut by bytes.
RegionalSettings TwelveHour(Bytes morning, Bytes afternoon, bool periodBefore) {
  RegionalSettings settings = JapaneseDesktopSettings();
  settings.twentyFourHours = false;
  settings.morningText = std::move(morning);
  settings.afternoonText = std::move(afternoon);
  settings.dayPeriodBeforeTime = periodBefore;
  return settings;
}

// The process-wide records are touched by this test alone, so that it sees
// them as the program does at start.
TEST(EntryStates, StartEmptyAndKeepEveryValueUntilItsBoxChanges) {
  // Two calls have to reach the same object, since later steps write through one call and read
  // through another. An ASSERT is used because nothing after it would mean anything otherwise.
  ASSERT_EQ(&InternalEntryState(), &InternalEntryState());
  EXPECT_TRUE(InternalEntryState() == TInternalEntryState{});
  EXPECT_TRUE(SurgicalEntryState() == TSurgicalEntryState{});

  // Enter with no box changed since start.
  const RegionalSettings settings = JapaneseDesktopSettings();
  // With the chosen hour and minute both empty, the stamp falls back to the clock: 9:05:07 becomes
  // "09:05".
  StampArrivalTime(InternalEntryState(), settings, At(9, 5, 7));
  StampArrivalTime(SurgicalEntryState(), settings, At(9, 5, 7));
  // One comma in the text and fifteen after it make 17 columns. A filled line has 19, because the
  // student field brings two commas of its own and an empty one brings none.
  EXPECT_EQ(ComposeInternalLine(InternalEntryState()), "09:05, :" + Bytes(15, ','));
  EXPECT_EQ(ComposeSurgicalLine(SurgicalEntryState()), "09:05,:" + Bytes(11, ','));

  // Values stored by one window are written by every later Enter of the kind.
  InternalEntryState().ArrivalHour = "08";
  InternalEntryState().ArrivalMinute = "05";
  InternalEntryState().Complaint = Sjis("頭痛");
  // Two different clock times give the same line, which shows that neither stamping nor composing
  // clears or alters what was entered.
  for (const Moment& now : {At(14, 30, 59), At(15, 0, 0)}) {
    StampArrivalTime(InternalEntryState(), settings, now);
    EXPECT_EQ(ComposeInternalLine(InternalEntryState()), "08:05, :,,," + Sjis("頭痛") + Bytes(12, ','));
  }
  // The other kind keeps its own record.
  EXPECT_EQ(SurgicalEntryState().ArrivalTime, "09:05");
  // The surgical record still has its first stamp and an empty complaint, although the internal
  // one was changed and stamped twice since.
  EXPECT_EQ(SurgicalEntryState().Complaint, "");
}

// The clock rows fit one rule: the long time text loses its last three bytes, and a zero goes in
// front when a single digit then stands before a colon. "9:05:07" becomes "9:05" and then "09:05",
// while "9:05:07 AM" loses " AM" and becomes "09:05:07". A text that begins with a day period or
// uses a dot gets no zero.
TEST(StampArrivalTime, ClockTimeCutToHoursAndMinutesOrTheChosenTime) {
  const RegionalSettings japanese = JapaneseDesktopSettings();
  const RegionalSettings amPmAfter = TwelveHour("AM", "PM", false);
  const RegionalSettings japaneseBefore = TwelveHour(Sjis("午前"), Sjis("午後"), true);
  const RegionalSettings japaneseAfter = TwelveHour(Sjis("午前"), Sjis("午後"), false);
  // Copied from the settings above so that the leading zero is the sole difference between the two
  // "before" rows for 9:05:07.
  RegionalSettings japaneseBeforeLeadingZero = japaneseBefore;
  japaneseBeforeLeadingZero.leadingZeroHours = true;
  RegionalSettings amPmAfterDot = amPmAfter;
  amPmAfterDot.timeSeparator = '.';

  // The hour and minute are what the boxes hold, as text; an empty string means that nothing was
  // chosen there.
  struct Row {
    const char* name;
    RegionalSettings settings;
    Moment now;
    Bytes hour, minute;
    Bytes expected;
  } rows[] = {
      // 24 hours, ":": always two digits, ":", two digits.
      {"one-digit hour", japanese, At(9, 5, 7), "", "", "09:05"},
      {"two-digit hour", japanese, At(14, 30, 59), "", "", "14:30"},
      {"on the hour", japanese, At(10, 0, 0), "", "", "10:00"},
      {"just after midnight", japanese, At(0, 0, 7), "", "", "00:00"},
      {"last minute of the day", japanese, At(23, 59, 59), "", "", "23:59"},
      {"leading zero already", WithLeadingZero(), At(9, 5, 7), "", "", "09:05"},
      {"leading zero at midnight", WithLeadingZero(), At(0, 0, 7), "", "", "00:00"},

      // Another separator: no zero is put in front.
      {"dot separator", WithTimeSeparator('.'), At(9, 5, 7), "", "", "9.05"},
      {"dot separator, two-digit hour", WithTimeSeparator('.'), At(14, 30, 59), "", "", "14.30"},

      // 12 hours, day period before the time: the period stays, no zero.
      {"morning before", japaneseBefore, At(9, 5, 7), "", "", Sjis("午前 9:05")},
      {"afternoon before", japaneseBefore, At(21, 5, 7), "", "", Sjis("午後 9:05")},
      {"midnight before", japaneseBefore, At(0, 0, 7), "", "", Sjis("午前 12:00")},
      {"noon before", japaneseBefore, At(12, 30, 0), "", "", Sjis("午後 12:30")},
      {"before, leading zero", japaneseBeforeLeadingZero, At(9, 5, 7), "", "", Sjis("午前 09:05")},

      // 12 hours, day period after the time: the cut takes the period, not
      // the seconds, and a Japanese period loses all but its first byte.
      {"AM after", amPmAfter, At(9, 5, 7), "", "", "09:05:07"},
      {"PM after", amPmAfter, At(21, 5, 7), "", "", "09:05:07"},
      {"PM after, two-digit hour", amPmAfter, At(22, 15, 20), "", "", "10:15:20"},
      {"midnight after", amPmAfter, At(0, 0, 7), "", "", "12:00:07"},
      {"AM after, dot separator", amPmAfterDot, At(9, 5, 7), "", "", "9.05.07"},
      {"Japanese period after", japaneseAfter, At(9, 5, 7), "", "", "09:05:07 " + Sjis("午").substr(0, 1)},

      // A chosen hour and minute win over the clock, as the boxes gave them.
      {"chosen", japanese, At(14, 30, 59), "08", "05", "08:05"},
      {"chosen, one digit each", japanese, At(14, 30, 59), "8", "5", "8:5"},
      {"chosen, dot separator", WithTimeSeparator('.'), At(14, 30, 59), "08", "05", "08:05"},
      {"chosen, 12 hours", japaneseBefore, At(14, 30, 59), "08", "05", "08:05"},
      {"chosen text unchecked", japanese, At(14, 30, 59), Sjis("朝"), "x", Sjis("朝") + ":x"},

      // Only one of the two chosen: the clock.
      {"hour only", japanese, At(14, 30, 59), "08", "", "14:30"},
      {"minute only", japanese, At(9, 5, 7), "", "05", "09:05"},
  };

  // Both kinds stamp alike; only ArrivalTime may change.
  const auto check = [](auto state, const Row& row, const char* kind) {
    // The state is passed by value and the lambda is generic, so each row starts from a fresh
    // state and one body serves both kinds.
    state.ArrivalHour = row.hour;
    state.ArrivalMinute = row.minute;
    state.Complaint = "kept";
    // A leftover stamp has to be overwritten whichever way the time is found; were it kept, the
    // comparison would show "stale".
    state.ArrivalTime = "stale";
    // Taken after the fields are filled and before the stamp, so the two states may differ in
    // nothing but the arrival time set on the next line.
    auto expected = state;
    expected.ArrivalTime = row.expected;
    StampArrivalTime(state, row.settings, row.now);
    EXPECT_EQ(state.ArrivalTime, row.expected) << kind << ": " << row.name;
    // Compares whole states, which catches a stamp that also fills or clears the chosen hour, the
    // chosen minute or the complaint.
    EXPECT_TRUE(state == expected) << kind << ", other fields: " << row.name;
  };
  for (const Row& row : rows) {
    check(TInternalEntryState{}, row, "internal");
    check(TSurgicalEntryState{}, row, "surgical");
  }
}

// The result is number, name and two bytes of the third field, from a text cut at 24 bytes when
// the second comma lies within them. In the last row "1," takes 2 bytes, the ten-character name 20
// and the comma 1, so byte 24 is the first half of 男 and stands alone without a blank. When the
// second comma comes later, the third part is taken from the uncut line.
TEST(NormaliseStudent, NumberNameAndTwoBytesOfTheThirdFieldWithinTwentyFourBytes) {
  struct Row {
    const char* name;
    // The row with a zero byte gives its length, 8, because a string built from a bare literal
    // would end at the zero. Its expected text is 9 bytes long, as a blank fills the third part.
    Bytes rosterLine;
    Bytes expected;
  } rows[] = {
      // Ordinary roster lines come back whole.
      {"number, name, sex", Sjis("01,山田　太郎,男"), Sjis("01,山田　太郎,男")},
      {"IBM extension kanji", Sjis("05,髙橋　美咲,女"), Sjis("05,髙橋　美咲,女")},
      {"IBM extension kanji 﨑", Sjis("17,山﨑　健太,男"),
       "17,\x8E\x52\xFA\xB1\x81\x40\x8C\x92\x91\xBE,\x92\x6A"},
      {"second byte 0x5C", Sjis("08,森　ソラ,男"), Sjis("08,森　ソラ,男")},
      {"half-width katakana", Sjis("01,ﾔﾏﾀﾞ ﾀﾛｳ,ｵﾄｺ"), Sjis("01,ﾔﾏﾀﾞ ﾀﾛｳ,ｵﾄ")},
      {"zero byte kept", Bytes("01,a\0b,M", 8), Bytes("01,a\0b,M ", 9)},

      // Short lines: the blanks fill the third part.
      {"one-byte third field", "1,a,b", "1,a,b "},
      {"empty third field", "1,a,", "1,a,  "},
      {"empty text", "", ",,  "},

      // No second comma within the first 24 bytes: the name is kept whole,
      // where the cut kept its first two bytes as the sex.
      {"two fields", Sjis("01,山田　太郎"), Sjis("01,山田　太郎,  ")},
      {"roster without a sex column", Sjis("01,阿部　蒼"), Sjis("01,阿部　蒼,  ")},
      {"name typed without a number", Sjis("転入　花子"), Sjis(",転入　花子,  ")},
      {"no comma", Sjis("出席番号　氏名　性別　備考"), Sjis(",出席番号　氏名　性別　備考,  ")},
      {"name longer than nine characters", Sjis("03,ウィリアムズ　エミリー,女"),
       Sjis("03,ウィリアムズ　エミリー,女")},
      {"second comma beyond byte 24", Sjis("01,勅使河原　亜由美子　（ちょくしがわら）,女"),
       Sjis("01,勅使河原　亜由美子　（ちょくしがわら）,女")},
      {"one byte after a late second comma", Sjis("01,勅使河原　亜由美子　（ちょくしがわら）,M"),
       Sjis("01,勅使河原　亜由美子　（ちょくしがわら）,M ")},
      {"three bytes after a late second comma", Sjis("01,ウィリアムズ　エミリー,女子"),
       Sjis("01,ウィリアムズ　エミリー,女")},
      {"first comma at byte 24", "12345678901234567890123,x", "12345678901234567890123,x,  "},
      {"first comma beyond byte 24", "1234567890123456789012345,x,M", "1234567890123456789012345,x,M "},

      // The third part counts bytes: it may hold a comma or end in a lead byte.
      {"four fields, one-byte third", Sjis("01,山田　太郎,M,1-1"), Sjis("01,山田　太郎,M,")},
      {"comma inside the third part", Sjis("01,山田　太郎,,男"), Sjis("01,山田　太郎,,") + "\x92"},
      {"third part splits a character", Sjis("01,ab,x男"), "01,ab,x\x92"},
      {"third part splits 﨑", Sjis("01,ab,x﨑"), "01,ab,x\xFA"},
      {"third part splits ソ", Sjis("01,ab,xソ"), "01,ab,x\x83"},
      {"third part is ソ", Sjis("09,ab,ソラ"), "09,ab,\x83\x5C"},
      {"cut leaves one byte of the third part", "1," + Sjis("小比類巻　亜由美香子,男"),
       "1," + Sjis("小比類巻　亜由美香子,") + "\x92"},
  };

  // Rows are checked with EXPECT, so one failure does not hide the rest, and the row's name tells
  // which line was read.
  for (const Row& row : rows) {
    EXPECT_EQ(NormaliseStudent(row.rosterLine), row.expected) << row.name;
  }
}

// A filled line has 19 columns, the temperature last. The blank after the first comma belongs to
// the leaving time and is written even when that time is empty, as in "09:05, :".
TEST(ComposeInternalLine, BlankAfterTheFirstCommaAndTemperatureLast) {
  TInternalEntryState full;
  full.ArrivalTime = "09:05";
  // The leaving hour is written as entered, so "9" and "40" give "9:40". The zero that the clock
  // stamp puts in front has no counterpart here.
  full.LeaveHour = "9";
  full.LeaveMinute = "40";
  full.StudentClass = "1-1";
  // One field fills three columns, since the normalised text carries its own two commas. This is
  // why the column count depends on whether a student was entered.
  full.Student = NormaliseStudent(Sjis("01,山田　太郎,男"));
  full.Complaint = Sjis("頭痛");
  full.Cause1 = Sjis("寝不足");
  full.Cause2 = Sjis("朝食抜き");
  full.Cause3 = Sjis("運動後");
  full.Onset = Sjis("朝から");
  full.Sleep = Sjis("6時間");
  full.Fatigue = Sjis("ある");
  full.Worries = Sjis("ない");
  full.Appetite = Sjis("ふつう");
  full.FamilyTalk = Sjis("する");
  full.SchoolLife = Sjis("楽しい");
  full.Treatment = Sjis("休養");
  full.Temperature = "36.8";

  TInternalEntryState untouched;
  // Composing does not read the clock, so the arrival has to be set by hand when no stamp comes
  // first.
  untouched.ArrivalTime = "09:05";
  TInternalEntryState studentOnly = untouched;
  studentOnly.Student = NormaliseStudent(Sjis("01,山田　太郎,男"));
  TInternalEntryState commaInStudent = untouched;
  // The third part is the two bytes after the second comma, here ",x". Its comma reaches the line
  // as it is and raises the count from 19 to 20.
  commaInStudent.Student = NormaliseStudent("01,ab,,x");
  TInternalEntryState leaveHourOnly = untouched;
  // The colon is written even with one half missing, so an hour without a minute gives "10:" and
  // the column is kept.
  leaveHourOnly.LeaveHour = "10";

  struct Row {
    const char* name;
    TInternalEntryState state;
    Bytes expected;
    std::size_t columns;
  } rows[] = {
      {"every value", full,
       Sjis("09:05, 9:40,1-1,01,山田　太郎,男,頭痛,寝不足,朝食抜き,運動後,朝から,6時間,ある,ない,ふつう,する,"
            "楽しい,休養,36.8"),
       19},
      {"untouched", untouched, "09:05, :" + Bytes(15, ','), 17},
      {"student only", studentOnly, Sjis("09:05, :,,01,山田　太郎,男") + Bytes(13, ','), 19},
      {"comma inside the student", commaInStudent, "09:05, :,,01,ab,,x" + Bytes(13, ','), 20},
      {"leaving hour only", leaveHourOnly, "09:05, 10:" + Bytes(15, ','), 17},
  };

  // The column count is stated apart from the expected text, so a miscounted run of commas in the
  // table itself shows up too.
  for (const Row& row : rows) {
    const Bytes line = ComposeInternalLine(row.state);
    EXPECT_EQ(line, row.expected) << row.name;
    EXPECT_EQ(Columns(line), row.columns) << row.name;
  }
}

// The surgical line has 15 columns when filled, with no blank before the leaving time. The
// temperature follows the three student columns directly, where the internal line keeps it for the
// end.
TEST(ComposeSurgicalLine, NoBlankAndTemperatureInColumnSeven) {
  TSurgicalEntryState full;
  full.ArrivalTime = "13:20";
  full.LeaveHour = "13";
  full.LeaveMinute = "35";
  full.StudentClass = "2-3";
  full.Student = NormaliseStudent(Sjis("12,佐藤　花子,女"));
  full.Temperature = "36.5";
  full.Complaint = Sjis("擦り傷");
  // Each value differs from the others, so two body parts written in the wrong order would change
  // the line.
  full.BodyPart1 = Sjis("右膝");
  full.BodyPart2 = Sjis("左肘");
  full.BodyPart3 = Sjis("手のひら");
  full.Cause = Sjis("転倒");
  full.Occurrence = Sjis("昼休み");
  full.Treatment = Sjis("消毒");
  full.StayLength = Sjis("10分");

  TSurgicalEntryState untouched;
  untouched.ArrivalTime = "09:05";
  TSurgicalEntryState studentOnly = untouched;
  studentOnly.Student = NormaliseStudent(Sjis("12,佐藤　花子,女"));
  TSurgicalEntryState commaInStudent = untouched;
  commaInStudent.Student = NormaliseStudent("01,ab,,x");
  TSurgicalEntryState commaInComplaint = untouched;
  // Values are neither quoted nor escaped. The comma in the complaint makes 14 columns out of 13
  // and moves every later value one place to the right.
  commaInComplaint.Complaint = Sjis("擦り傷,打撲");

  struct Row {
    const char* name;
    TSurgicalEntryState state;
    Bytes expected;
    std::size_t columns;
  } rows[] = {
      {"every value", full,
       Sjis("13:20,13:35,2-3,12,佐藤　花子,女,36.5,擦り傷,右膝,左肘,手のひら,転倒,昼休み,消毒,10分"), 15},
      {"untouched", untouched, "09:05,:" + Bytes(11, ','), 13},
      {"student only", studentOnly, Sjis("09:05,:,,12,佐藤　花子,女") + Bytes(9, ','), 15},
      {"comma inside the student", commaInStudent, "09:05,:,,01,ab,,x" + Bytes(9, ','), 16},
      {"comma inside a value", commaInComplaint, "09:05,:,,,," + Sjis("擦り傷,打撲") + Bytes(7, ','), 14},
  };

  for (const Row& row : rows) {
    const Bytes line = ComposeSurgicalLine(row.state);
    EXPECT_EQ(line, row.expected) << row.name;
    EXPECT_EQ(Columns(line), row.columns) << row.name;
  }
}

// A correction brings a line's values back into the boxes: the state found
// composes the line again byte for byte, and a line that no state composes
// is not taken apart.
TEST(StateOfLine, ComposesTheLineAgainOrIsNone) {
  // Each row names the kind of window that reads the line, because a line that is right for one
  // kind is refused by the other.
  struct Row {
    const char* name;
    TVisitKind kind;
    Bytes line;
    // False means that no state comes back. An untouched window's line is among these: its empty
    // student leaves it without the two inner commas, so it is refused although the compose test
    // shows a state writing it.
    bool correctable;
  } rows[] = {
      {"internal, every value", vkInternal,
       Sjis("09:05, 9:40,1-1,01,山田　太郎,男,頭痛,寝不足,朝食抜き,運動後,朝から,6時間,ある,ない,ふつう,する,"
            "楽しい,休養,36.8"),
       true},
      {"internal, no leaving time", vkInternal, Sjis("10:27, :,2-1,07,加藤　遥,女,頭痛,,,,,,,,,,,,"), true},
      {"internal, a name kept whole", vkInternal, Sjis("10:27, :,2-1,,転入　花子,  ,頭痛,,,,,,,,,,,,37.8"),
       true},
      {"internal, seconds in the stamp", vkInternal, Sjis("09:05:07, :,1-1,01,a,男,,,,,,,,,,,,,"), true},
      {"surgical, every value", vkSurgical,
       Sjis("10:10,10:30,1-1,01,山田　太郎,男,36.5,すり傷,右ひざ,,,転倒,休み時間,消毒,２０分"), true},
      {"surgical, a lone colon", vkSurgical, Sjis("10:10,:,1-1,01,a,男,,,,,,,,,"), true},
      {"a comma inside a value", vkInternal, Sjis("09:05, :,1-1,01,a,男,頭痛,x,y,,,,,,,,,,,"), false},
      {"an untouched window's line", vkInternal, "09:05, :,,,,,,,,,,,,,,,", false},
      {"a zero byte", vkSurgical, Bytes("10:10,:,1-1,01,a\0b,M,,,,,,,,,", 29), false},
      {"the internal blank missing", vkInternal, Sjis("09:05,:,1-1,01,a,男,,,,,,,,,,,,,"), false},
      {"a surgical line in the internal window", vkInternal, Sjis("10:10,:,1-1,01,a,男,,,,,,,,,"), false},
      {"no colon in the arrival", vkSurgical, Sjis("1010,:,1-1,01,a,男,,,,,,,,,"), false},
  };
  for (const Row& row : rows) {
    // The two kinds return different state types, so each needs its own branch with the same
    // checks.
    if (row.kind == vkInternal) {
      const std::optional<TInternalEntryState> state = InternalStateOfLine(row.line);
      // Checked before the state is read, as an empty optional must not be dereferenced. A
      // mismatch ends the test, so later rows are then not run.
      ASSERT_EQ(state.has_value(), row.correctable) << row.name;
      if (state) {
        // Comparing with the original bytes covers the blank, the empty columns and stamps with
        // seconds such as "09:05:07" without listing each field.
        EXPECT_EQ(ComposeInternalLine(*state), row.line) << row.name;
      }
    } else {
      const std::optional<TSurgicalEntryState> state = SurgicalStateOfLine(row.line);
      ASSERT_EQ(state.has_value(), row.correctable) << row.name;
      if (state) {
        EXPECT_EQ(ComposeSurgicalLine(*state), row.line) << row.name;
      }
    }
  }
}

TEST(StateOfLine, TheArrivalComesBackAsTheChosenHourAndMinute) {
  // The arrival "10:27" is divided at its colon. The leaving time loses the blank that the
  // internal line puts before it, so the hour is "11" and not " 11".
  const auto state = InternalStateOfLine(Sjis("10:27, 11:05,2-1,07,加藤　遥,女,頭痛,,,,,,,,,,,休養,37.8"));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->ArrivalHour, "10");
  EXPECT_EQ(state->ArrivalMinute, "27");
  EXPECT_EQ(state->LeaveHour, "11");
  EXPECT_EQ(state->LeaveMinute, "05");
  EXPECT_EQ(state->Student, Sjis("07,加藤　遥,女"));
  EXPECT_EQ(state->Temperature, "37.8");
  EXPECT_EQ(state->Treatment, Sjis("休養"));
  // Stamped again, the chosen time is the time the line had.
  TInternalEntryState again = *state;
  // The clock says 14:00, yet the line keeps 10:27 because both chosen parts came back filled. If
  // either were empty, correcting a visit would move its arrival to the moment of the correction.
  StampArrivalTime(again, JapaneseDesktopSettings(), {{2010, 4, 9}, 14, 0, 0});
  EXPECT_EQ(ComposeInternalLine(again), ComposeInternalLine(*state));
}

// The kind has to be given because the internal line needs its blank kept before the new time: ",
// :" becomes ", 11:05", while the surgical ",:" becomes ",11:05".
TEST(WithLeaveTime, ChangesTheLeavingTimeAlone) {
  struct Row {
    const char* name;
    TVisitKind kind;
    Bytes line;
    // No value means that the line was not changed because its columns cannot be told apart, as
    // with extra commas inside a value.
    std::optional<Bytes> stamped;
  } rows[] = {
      {"internal", vkInternal, Sjis("10:27, :,2-1,07,加藤　遥,女,頭痛,,,,,,,,,,,,37.8"),
       Sjis("10:27, 11:05,2-1,07,加藤　遥,女,頭痛,,,,,,,,,,,,37.8")},
      {"internal, a time replaced", vkInternal, Sjis("10:27, 10:50,2-1,07,加藤　遥,女,頭痛,,,,,,,,,,,,37.8"),
       Sjis("10:27, 11:05,2-1,07,加藤　遥,女,頭痛,,,,,,,,,,,,37.8")},
      {"surgical", vkSurgical, Sjis("10:10,:,1-1,01,a,男,36.5,すり傷,,,,,,,"),
       Sjis("10:10,11:05,1-1,01,a,男,36.5,すり傷,,,,,,,")},
      {"a comma inside a value", vkSurgical, Sjis("10:10,:,1-1,01,a,男,36.5,すり傷,x,y,,,,,,"), std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WithLeaveTime(row.kind, row.line, "11", "05"), row.stamped) << row.name;
  }
}

// Each change undone, the last first, gives back the list as it was before
// it, the replaced line in its place and the deleted one where it stood.
TEST(VisitEdits, UndoGivesBackEachListInTurn) {
  VisitList list;
  // The starting lines are given in time order, which the insert position expected below relies
  // on.
  list.AssignSorted({"08:00,a", "09:00,b", "10:00,c"});
  VisitEdits edits(list);
  // Works as a stack: each step pushes the list as it stood, and each undo is compared with the
  // top before it is popped.
  std::vector<Lines> before;
  const auto step = [&](auto change) {
    // The copy has to be taken before the change runs, or the comparison after the undo would be
    // with the changed list.
    before.push_back(list.All());
    change();
  };
  // Enter returns the place where the line went: 09:30 comes after 08:00 and 09:00, so the index
  // is 2.
  step([&] { EXPECT_EQ(edits.Enter("09:30,d"), 2u); });
  step([&] { edits.Replace(0, "23:00,a"); });  // stays first
  // The list is now 23:00, 09:30, 10:00. The next delete takes the replaced line itself, so
  // undoing has to bring back "23:00,a" first and "08:00,a" only later.
  step([&] { edits.Delete(1); });
  step([&] { edits.Delete(0); });
  step([&] { edits.Enter("07:00,e"); });
  EXPECT_EQ(list.All(), (Lines{"07:00,e", "09:30,d", "10:00,c"}));

  // The kinds are listed from the last change to the first, the reverse of the steps above.
  const VisitEdits::Change undone[] = {VisitEdits::Change::Entered, VisitEdits::Change::Deleted,
                                       VisitEdits::Change::Deleted, VisitEdits::Change::Replaced,
                                       VisitEdits::Change::Entered};
  for (const VisitEdits::Change change : undone) {
    const std::optional<VisitEdits::Undone> done = edits.Undo();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->change, change);
    EXPECT_EQ(list.All(), before.back());
    before.pop_back();
  }
  EXPECT_FALSE(edits.CanUndo());
  // Undo with an empty history returns no value and leaves the list alone, as the next check
  // shows.
  EXPECT_FALSE(edits.Undo());
  EXPECT_EQ(list.All(), (Lines{"08:00,a", "09:00,b", "10:00,c"}));
}

TEST(VisitEdits, NothingToUndoAfterALoad) {
  VisitList list;
  VisitEdits edits(list);
  edits.Enter("09:00,a");
  // Drops the history and not the lines: the entered line stays in the list but can no longer be
  // taken back.
  edits.Forget();
  EXPECT_FALSE(edits.Undo());
  EXPECT_EQ(list.All(), Lines{"09:00,a"});
}

}  // namespace
}  // namespace records
