/*
 * Checks how a line of a day log is split into columns, and how the logs of a period are gathered
 * from a folder. The first tests compose lines from entry states or spell them out, and look at a
 * Visit's columns, field values and readability. The ReadingAPeriod tests lay small files into a
 * folder, call ReadPeriod mostly through Outcome, which turns the logs or a PlatformError into one
 * text, and compare that text. The last of them also switches how folders are treated, a setting
 * outside the fixture, so it has to switch it back before it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/visit.h"
#include "reports/logs/visits.h"
#include "tests/support/regionalcases.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using records::Bytes;
using records::Lines;
using records::Sjis;
using records::vkInternal;
using records::vkSurgical;

// Goes by the visit's own column count, not by the layout's, so a line of the wrong length shows
// every column it really has.
Lines ColumnsOf(const Visit& visit) {
  Lines columns;
  for (std::size_t i = 0; i < visit.ColumnCount(); ++i) columns.emplace_back(visit.Column(i));
  return columns;
}

// The brackets keep empty columns visible: "x" followed by an empty column gives "[x][]", "x"
// alone gives "[x]", so a wrong number of columns fails the comparison too.
std::string Joined(const Lines& columns) {
  std::string text;
  for (const Bytes& column : columns) text += "[" + column + "]";
  return text;
}

// Every field of each kind, written through the entry state and the line
// composer and read back by name: the writer and the reader share one
// description of the columns.
TEST(VisitColumns, EveryFieldWrittenIsReadBackUnderItsName) {
  using records::Field;
  // One student value fills three columns of the line: number, name and sex. The leading zero of
  // 07 has to survive, as Number is expected to read back as "07".
  const Bytes student = records::NormaliseStudent(Sjis("07,山田　花子,女"));
  // The six columns the two layouts share. Leave is expected as "10:20" although the entry states
  // hold the hour and the minute apart; the composers join them.
  std::map<Field, Bytes> both = {
      {Field::Arrival, "09:05"}, {Field::Leave, "10:20"},           {Field::Class, "2-1"},
      {Field::Number, "07"},     {Field::Name, Sjis("山田　花子")}, {Field::Sex, Sjis("女")}};
  records::TInternalEntryState internal;
  internal.ArrivalTime = "09:05";
  internal.LeaveHour = "10";
  internal.LeaveMinute = "20";
  internal.StudentClass = "2-1";
  internal.Student = student;
  std::map<Field, Bytes> internalValues = both;
  // Pairs each remaining member with the field it must come back as: 13 here and the 6 shared ones
  // make the 19 columns of an internal line.
  const std::pair<Bytes records::TInternalEntryState::*, Field> internalFields[] = {
      {&records::TInternalEntryState::Complaint, Field::Complaint},
      {&records::TInternalEntryState::Cause1, Field::Cause1},
      {&records::TInternalEntryState::Cause2, Field::Cause2},
      {&records::TInternalEntryState::Cause3, Field::Cause3},
      {&records::TInternalEntryState::Onset, Field::Onset},
      {&records::TInternalEntryState::Sleep, Field::Sleep},
      {&records::TInternalEntryState::Fatigue, Field::Fatigue},
      {&records::TInternalEntryState::Worries, Field::Worries},
      {&records::TInternalEntryState::Appetite, Field::Appetite},
      {&records::TInternalEntryState::FamilyTalk, Field::FamilyTalk},
      {&records::TInternalEntryState::SchoolLife, Field::SchoolLife},
      {&records::TInternalEntryState::Treatment, Field::Treatment},
      {&records::TInternalEntryState::Temperature, Field::Temperature},
  };
  // Each member gets a text of its own, made from its field's number, so two columns swapped by
  // the composer or the reader cannot pass unnoticed.
  for (const auto& [member, field] : internalFields) {
    internal.*member = "i" + std::to_string(static_cast<int>(field));
    internalValues[field] = internal.*member;
  }
  records::TSurgicalEntryState surgical;
  surgical.ArrivalTime = "09:05";
  surgical.LeaveHour = "10";
  surgical.LeaveMinute = "20";
  surgical.StudentClass = "2-1";
  surgical.Student = student;
  // A separate copy for this kind, since fields such as Temperature and Treatment occur in both
  // layouts with different values. The 9 fields below and the 6 shared ones make 15 columns.
  std::map<Field, Bytes> surgicalValues = both;
  const std::pair<Bytes records::TSurgicalEntryState::*, Field> surgicalFields[] = {
      {&records::TSurgicalEntryState::Temperature, Field::Temperature},
      {&records::TSurgicalEntryState::Complaint, Field::Complaint},
      {&records::TSurgicalEntryState::BodyPart1, Field::BodyPart1},
      {&records::TSurgicalEntryState::BodyPart2, Field::BodyPart2},
      {&records::TSurgicalEntryState::BodyPart3, Field::BodyPart3},
      {&records::TSurgicalEntryState::Cause, Field::Cause},
      {&records::TSurgicalEntryState::Occurrence, Field::Occurrence},
      {&records::TSurgicalEntryState::Treatment, Field::Treatment},
      {&records::TSurgicalEntryState::StayLength, Field::StayLength},
  };
  for (const auto& [member, field] : surgicalFields) {
    // The "s" keeps these values apart from the "i" ones of the same field in the internal line.
    surgical.*member = "s" + std::to_string(static_cast<int>(field));
    surgicalValues[field] = surgical.*member;
  }

  const struct {
    records::TVisitKind kind;
    Bytes line;
    // Only a reference: the maps above have to outlive this table.
    const std::map<Field, Bytes>& values;
  } kinds[] = {{vkInternal, records::ComposeInternalLine(internal), internalValues},
               {vkSurgical, records::ComposeSurgicalLine(surgical), surgicalValues}};
  for (const auto& each : kinds) {
    const Visit visit(each.kind, each.line);
    // Asserted, not just expected: the values by name below mean nothing for a line that does not
    // fit its layout.
    ASSERT_TRUE(visit.Readable()) << each.line;
    // With the sizes equal, and at() throwing for a field the map lacks, a column added to a
    // layout fails here until this test gives it a value.
    ASSERT_EQ(each.values.size(), records::ColumnCount(each.kind));
    for (const records::ColumnSpec& column : records::ColumnsOf(each.kind)) {
      EXPECT_EQ(visit.Value(column.field), each.values.at(column.field))
          << each.line << " " << std::string(column.heading);
    }
  }
}

// One line and what a Visit must make of it. An empty columns list means the columns are not
// compared; a line expected to give one empty column says so with {""}.
struct SplitCase {
  const char* name;
  records::TVisitKind kind;
  Bytes line;
  Lines columns;
  bool readable;
};

TEST(Visit, SplitsAtCommasAndTrimsBlanksByCharacter) {
  // Readable depends on the column count: 19 for internal lines, 15 for surgical ones. Eighteen
  // commas make 19 columns, too many for a surgical line. "09:05, :" and 15 more commas make 17,
  // because an empty student value takes one column where a full one takes three.
  const std::vector<SplitCase> cases = {
      // The layouts as the entry windows compose them.
      {"internal line, the blank after its first comma dropped",
       vkInternal,
       Sjis("09:05, 09:30,1-1,12,山田　太郎,男 "
            ",頭痛,睡眠不足,,,今朝から,よく眠れない,疲れている,,ふつう,よく話す,"
            "楽しい,休養,36.8"),
       {"09:05", "09:30", "1-1", "12", Sjis("山田　太郎"), Sjis("男"), Sjis("頭痛"), Sjis("睡眠不足"), "", "",
        Sjis("今朝から"), Sjis("よく眠れない"), Sjis("疲れている"), "", Sjis("ふつう"), Sjis("よく話す"),
        Sjis("楽しい"), Sjis("休養"), "36.8"},
       true},
      {"surgical line",
       vkSurgical,
       Sjis("10:40,11:00,2-3,5,佐藤　ソ表,女,36.5,すり傷,膝,,,転倒,休み時間,消毒,10分"),
       {"10:40", "11:00", "2-3", "5", Sjis("佐藤　ソ表"), Sjis("女"), "36.5", Sjis("すり傷"), Sjis("膝"), "",
        "", Sjis("転倒"), Sjis("休み時間"), Sjis("消毒"), Sjis("10分")},
       true},
      // Blanks: half-width and full-width at either end go, inner ones stay.
      {"full-width blanks around, inner ones kept",
       vkSurgical,
       Sjis("　便　　秘　, 　 x 　 ,　　,  "),
       {Sjis("便　　秘"), "x", "", ""},
       false},
      // 0x82 0x81 is ａ, so ａ@ ends in 0x81 0x40 without a full-width blank.
      {"second byte of a character before @ is no blank",
       vkSurgical,
       Sjis("ａ@,@ａ,ａ@　"),
       {Sjis("ａ@"), Sjis("@ａ"), Sjis("ａ@")},
       false},
      {"a lone lead byte before a blank stands alone",
       vkSurgical,
       "\x82 ,\x81 \x81\x40",
       {"\x82", "\x81"},
       false},
      {"second byte 0x5C and half-width katakana kept",
       vkSurgical,
       Sjis(" 表 ,ｿｳ ｻ "),
       {Sjis("表"), Sjis("ｿｳ ｻ")},
       false},
      // Column counts other than the layout.
      {"internal line with a comma inside the complaint",
       vkInternal,
       Sjis("09:05, :,1-1,12,山田,男,頭痛,熱,,,,,,,,,,,,"),
       {},
       false},
      {"surgical line in the internal layout's length", vkSurgical, Bytes(18, ','), {}, false},
      {"internal line without a student value", vkInternal, "09:05, :" + Bytes(15, ','), {}, false},
      {"a line of blanks is one empty column", vkInternal, Sjis(" 　 "), {""}, false},
  };
  for (const SplitCase& c : cases) {
    const Visit visit(c.kind, c.line);
    // The line itself is kept as it was given; only the columns are trimmed.
    EXPECT_EQ(visit.Line(), c.line) << c.name;
    EXPECT_EQ(visit.Readable(), c.readable) << c.name;
    if (!c.columns.empty()) {
      EXPECT_EQ(Joined(ColumnsOf(visit)), Joined(c.columns)) << c.name;
    }
  }
  // An unreadable line is still split in full: the comma inside the complaint makes 20 columns of
  // the 19.
  EXPECT_EQ(Visit(vkInternal, Sjis("09:05, :,1-1,12,山田,男,頭痛,熱,,,,,,,,,,,,")).ColumnCount(), 20u);
  EXPECT_EQ(Visit(vkSurgical, Bytes(18, ',')).ColumnCount(), 19u);

  // More columns than either layout: every one is still there.
  const Visit wide(vkInternal, "a," + Bytes(22, ',') + Sjis("　x ,y"));
  // 1 + 22 + 1 commas separate 25 columns, so "x" stands at index 23 and "y" at 24.
  ASSERT_EQ(wide.ColumnCount(), 25u);
  EXPECT_EQ(wide.Column(0), "a");
  EXPECT_EQ(wide.Column(18), "");
  EXPECT_EQ(wide.Column(23), "x");
  EXPECT_EQ(wide.Column(24), "y");
}

// A folder of day logs as the entry windows name them.
class ReadingAPeriod : public testing::Test {
 protected:
  testsupport::TempFolder folder_;
  // Has to stay below folder_: members are initialised in the order of their declaration, and this
  // one reads folder_.path().
  const Bytes path_ = records::FromNativePath(folder_.path().string());

  Bytes PathOf(std::string_view name) const { return records::JoinPath(path_, name); }

  // Takes the read as a function so that it runs inside the try. An error gives its text alone,
  // without any log read before it; exceptions of other types pass through and fail the test.
  static std::string Outcome(const std::function<std::vector<DayLogVisits>()>& read) {
    try {
      std::string text;
      for (const DayLogVisits& log : read()) {
        // The date is written without leading zeros, then H for internal or G for surgical, as in
        // the file names: "2026-4-30H:".
        text += std::to_string(log.date.year) + "-" + std::to_string(log.date.month) + "-" +
                std::to_string(log.date.day) + (log.kind == vkInternal ? "H" : "G") + ":";
        // Shows the whole line, so the blank after the first comma of an internal line appears
        // here though its column is trimmed.
        for (const Visit& visit : log.visits) text += "[" + visit.Line() + "]";
        text += "\n";
      }
      return text;
    } catch (const records::PlatformError& error) {
      return error.text();
    }
  }
};

TEST_F(ReadingAPeriod, ReadsEachDateAndKindInOrderAndSkipsMissingDays) {
  // Out of order in the file, with an empty line and CR-only ends: read as
  // the entry window loads it.
  folder_.Write("2026-04-30H.CSV", "\"10:00\",\" 10:10\"\r\n\r\n\"09:00\",\" 09:10\"\r\n");
  // Ended by a lone CR, while the next file is unquoted and ends in LF: both must give plain lines
  // just like the quoted CR LF file.
  folder_.Write("2026-04-30G.CSV", "\"08:00\",\"08:30\"\r");
  folder_.Write("2026-05-01G.CSV", "11:00,11:05\n");
  folder_.Write("2026-05-03H.CSV", "\r\n\r\n");       // only empty lines: no visits
  folder_.Write("2026-05-04H.CSV", "\"12:00\"\r\n");  // after the period
  folder_.Write("2026-04-28H.CSV", "\"12:00\"\r\n");  // before it
  const Period period{{2026, 4, 29}, {2026, 5, 3}};
  EXPECT_EQ(Outcome([&] { return ReadPeriod(path_, period, testsupport::Japanese()); }),
            "2026-4-30H:[09:00, 09:10][10:00, 10:10]\n"
            "2026-4-30G:[08:00,08:30]\n"
            "2026-5-1G:[11:00,11:05]\n");

  const auto logs = ReadPeriod(path_, period, testsupport::Japanese());
  // Days without a file and the log of empty lines on 3 May leave no entry, so indexes 0 to 2 are
  // exactly the three logs with visits.
  ASSERT_EQ(logs.size(), 3u);
  EXPECT_EQ(logs[0].path, PathOf("2026-04-30H.CSV"));
  EXPECT_EQ(logs[2].path, PathOf("2026-05-01G.CSV"));
  // The second line of the file, now first by arrival, with the blank before its leave time
  // trimmed.
  EXPECT_EQ(logs[0].visits[0].Column(1), "09:10");
}

TEST_F(ReadingAPeriod, NamesTheLogsByTheRegionalSettings) {
  // dd.MM.yyyy has no "/" to replace: the stem is the short-date text.
  folder_.Write("31.12.2026H.CSV", "a\r\n");
  // Lies in the period, but under a name these settings do not give, so it must not appear in the
  // result.
  folder_.Write("2026-12-31G.CSV", "b\r\n");
  folder_.Write("01.01.2027G.CSV", "c\r\n");
  // Both ends of the period count, and it runs on across the turn of the year.
  EXPECT_EQ(Outcome([&] {
              return ReadPeriod(path_, {{2026, 12, 31}, {2027, 1, 1}}, testsupport::DayMonthYearDots());
            }),
            "2026-12-31H:[a]\n2027-1-1G:[c]\n");
}

TEST_F(ReadingAPeriod, AnEmptyOrReversedPeriodReadsNothing) {
  // A log on the period's last date, which would show up if a reversed period were read from
  // either end.
  folder_.Write("2026-04-30H.CSV", "a\r\n");
  EXPECT_EQ(Outcome([&] {
              return ReadPeriod(path_, {{2026, 5, 1}, {2026, 4, 30}}, testsupport::Japanese());
            }),
            "");
  // A folder that does not exist is no error: its days are simply missing.
  EXPECT_EQ(Outcome([&] {
              return ReadPeriod(path_ + "/missing", {{2026, 4, 30}, {2026, 4, 30}}, testsupport::Japanese());
            }),
            "");
}

TEST_F(ReadingAPeriod, AnUnreadableLogIsAnErrorWithItsFullPath) {
  // A readable log before the failing one; the expected outcome holds only the error, so no
  // partial result comes back.
  folder_.Write("2026-04-30H.CSV", "a\r\n");
  fs::create_directory(folder_.path() / "2026-05-01G.CSV");  // a folder in the log's place
  EXPECT_EQ(Outcome([&] {
              return ReadPeriod(path_, {{2026, 4, 30}, {2026, 5, 2}}, testsupport::Japanese());
            }),
            records::FileOpenError(PathOf("2026-05-01G.CSV")).text());
}

TEST_F(ReadingAPeriod, ALongPeriodKeepsTheOrderOfItsDatesAndMeetsTheFirstErrorFirst) {
  // Two school years: read in parts on a machine of several cores.
  const Period years{{2025, 4, 1}, {2027, 3, 31}};
  // Logs on the first and last dates and on two neighbouring ones would reveal a part that loses
  // its edge days or is joined out of order.
  folder_.Write("2025-04-01H.CSV", "a\r\n");
  folder_.Write("2026-01-15G.CSV", "b\r\n");
  folder_.Write("2026-01-16H.CSV", "c\r\n");
  folder_.Write("2027-03-31G.CSV", "d\r\n");
  EXPECT_EQ(Outcome([&] { return ReadPeriod(path_, years, testsupport::Japanese()); }),
            "2025-4-1H:[a]\n2026-1-15G:[b]\n2026-1-16H:[c]\n2027-3-31G:[d]\n");

  // Of several, the error is the one of the earliest date.
  fs::create_directory(folder_.path() / "2027-02-01H.CSV");
  // The earliest of the three is made second, so neither the first nor the last one created can
  // pass for it by chance.
  fs::create_directory(folder_.path() / "2025-06-30G.CSV");
  fs::create_directory(folder_.path() / "2026-09-01H.CSV");
  EXPECT_EQ(Outcome([&] { return ReadPeriod(path_, years, testsupport::Japanese()); }),
            records::FileOpenError(PathOf("2025-06-30G.CSV")).text());
}

// A period is read from one listing of the folder: a log counts as the file
// system would open it by its name, whatever the case of its letters where
// names ignore case, and through a link.
TEST_F(ReadingAPeriod, ReadsTheLogsTheFileSystemWouldOpenByName) {
  folder_.Write("2026-04-30h.csv", "a\r\n");
  folder_.Write("target", "b\r\n");
  // With an error code create_symlink does not throw where links may not be made; the expected
  // text then leaves out the linked log.
  std::error_code linked;
  fs::create_symlink(folder_.path() / "target", folder_.path() / "2026-05-01G.CSV", linked);
  // A link to nothing counts as a missing day, not as an unreadable log: 2 May is in the period
  // but never in the expected text.
  fs::create_symlink(folder_.path() / "nothing", folder_.path() / "2026-05-02G.CSV", linked);
  const Bytes expected = records::NamesIgnoreCase() ? "2026-4-30H:[a]\n" : "";
  // On a disk each name is opened; on a share only those listed.
  for (const bool share : {false, true}) {
    // The setting outlasts the loop: its last round leaves it on true, which the FolderNames
    // checks below need for a name to be ruled out by the listing.
    records::TakeFoldersForRemote(share);
    EXPECT_EQ(Outcome([&] {
                return ReadPeriod(path_, {{2026, 4, 30}, {2026, 5, 2}}, testsupport::Japanese());
              }),
              expected + (linked ? "" : "2026-5-1G:[b]\n"))
        << share;
  }

  const FolderNames names(path_);
  EXPECT_TRUE(names.MayHold("target"));
  // The folder holds this name only in small letters, so the answer follows the file system's own
  // rule.
  EXPECT_EQ(names.MayHold("2026-04-30H.CSV"), records::NamesIgnoreCase());
  EXPECT_FALSE(names.MayHold("2026-04-29H.CSV"));
  // A folder that cannot be listed leaves each name to its open.
  EXPECT_TRUE(FolderNames(path_ + "/missing").MayHold("2026-04-29H.CSV"));
  // Back to the value for a disk, for the check below and for the tests that run afterwards. There
  // even an absent name may be held, since opening it decides.
  records::TakeFoldersForRemote(false);
  EXPECT_TRUE(FolderNames(path_).MayHold("2026-04-29H.CSV"));
}

}  // namespace
}  // namespace reports
