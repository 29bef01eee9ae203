#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <set>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"
#include "records/quotebytes.h"
#include "records/storable.h"
#include "records/visitlist.h"
#ifndef _WIN32
#include "tests/support/childprocess.h"
#endif
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::EntriesOf;
using testsupport::ErrorTextOf;
using testsupport::ListOf;
using testsupport::PathOf;
using testsupport::TempFolder;
#ifndef _WIN32
using testsupport::RunInChild;
#endif

// Two internal-medicine visit lines as the entry window composes them.
const Bytes kHeadache = Sjis(
    "09:05, 09:30,1-1,12,山田　太郎,男 ,頭痛,睡眠不足,,,今朝から,よく眠れない,疲れている,,"
    "ふつう,よく話す,楽しい,休養,36.8");
const Bytes kStomach =
    Sjis("10:40, 11:00,2-3,5,佐藤　ソ表,女 ,腹痛,食べ過ぎ,,,昼前から,眠れる,,,ない,,,様子を見る,36.5");

// --- The stored form -------------------------------------------------------

struct QuoteRow {
  Bytes line;
  Bytes stored;
};

const QuoteRow kQuoteRows[] = {
    // Empty values.
    {"", R"("")"},
    {",,", R"("","","")"},
    {"a,", R"("a","")"},
    // Three values; the blank after the first comma stays in the value.
    {"A,B,C", R"("A","B","C")"},
    {"09:05, 09:30,1-1", R"("09:05"," 09:30","1-1")"},
    // Two-byte characters whose second byte is 0x5C (ソ, 表), half-width
    // katakana and IBM extension kanji (髙) pass unchanged.
    {Sjis("ソ表,ｱｲｳ,髙橋"), Sjis("\"ソ表\",\"ｱｲｳ\",\"髙橋\"")},
    // A lone lead byte, CR, LF and a zero byte are bytes like any other.
    {"\x83,a\r\nb\0c"s, "\"\x83\",\"a\r\nb\0c\""s},
};

TEST(QuoteLine, EveryCommaBecomesQuoteCommaQuoteAndQuotesStandAtBothEnds) {
  for (const QuoteRow& row : kQuoteRows) {
    EXPECT_EQ(QuoteLine(row.line), row.stored) << testing::PrintToString(row.line);
  }
}

TEST(UnquoteLine, RemovesEveryDoubleQuoteWhereverItStands) {
  struct Row {
    Bytes stored;
    Bytes line;
  } rows[] = {
      {R"("")", ""},
      {R"("a"",""b")", "a,b"},
      {R"(a"b"c)", "abc"},
      {R"(""")", ""},
      {"no quotes, at all", "no quotes, at all"},
      {Sjis("\"ソ\",\"表\""), Sjis("ソ,表")},
  };
  for (const Row& row : rows) EXPECT_EQ(UnquoteLine(row.stored), row.line) << row.stored;
}

// A spreadsheet quotes only the fields that need it, the RFC 4180 way: a
// comma inside quotes is part of the field, and comes back full-width so that
// the next save keeps the columns. Every other line keeps the plain rule.
TEST(UnquoteLine, ReadsACommaInsideASpreadsheetsQuotesAsPartOfTheField) {
  struct Row {
    Bytes stored;
    Bytes line;
  } rows[] = {
      {Sjis("10:05,1-1,\"頭痛, 発熱\",休養"), Sjis("10:05,1-1,頭痛， 発熱,休養")},
      {Sjis("\"10:05\",\"1-1\",\"頭痛, 発熱\",\"休養\""), Sjis("10:05,1-1,頭痛， 発熱,休養")},
      {R"(a,"say ""ah"", then",b)", Sjis("a,say ah， then,b")},
      {R"("a,b",)", Sjis("a，b,")},
      // Not quoted the RFC 4180 way: every double quote dropped, as ever.
      {R"(a,"b,c)", "a,b,c"},
      {R"(a,"b,c"d,e)", "a,b,cd,e"},
      {R"(a,b"c,d",e)", "a,bc,d,e"},
      {R"(a,"b",c)", "a,b,c"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UnquoteLine(row.stored), row.line) << row.stored;
    Bytes bytes = row.stored + "\r\n" + row.stored;
    const std::vector<std::string_view> loaded = LoadLinesInPlace(bytes);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0], row.line) << row.stored;
    EXPECT_EQ(loaded[1], row.line) << row.stored;
    EXPECT_EQ(CountByte(QuoteLine(row.line), ','), CountByte(row.line, ',')) << row.stored;
  }
}

TEST(UnquoteLine, GivesBackWhatQuoteLineWasGivenOnceOrTwice) {
  for (const QuoteRow& row : kQuoteRows) {
    EXPECT_EQ(UnquoteLine(row.stored), row.line) << testing::PrintToString(row.line);
    EXPECT_EQ(UnquoteLine(QuoteLine(row.stored)), row.line) << testing::PrintToString(row.line);
  }
  // A double quote typed into a box does not come back.
  EXPECT_EQ(UnquoteLine(QuoteLine(R"(say "ah")")), "say ah");
}

// The stored form is made sixteen bytes at a time where the processor allows:
// every length around those blocks, and every place of the commas and quotes
// within them, must give what a plain byte loop gives.
TEST(QuoteLine, AgreesWithAPlainByteLoopForEveryLengthAndPattern) {
  const auto plainQuote = [](std::string_view line) {
    Bytes stored = "\"";
    for (const char c : line) stored += c == ',' ? "\",\"" : Bytes(1, c);
    return stored + "\"";
  };
  const auto plainUnquote = [](std::string_view stored) {
    Bytes line;
    for (const char c : stored) {
      if (c != '"') line += c;
    }
    return line;
  };
  // The byte work itself: UnquoteLine reads a spreadsheet's quoting besides.
  const auto withoutQuotes = [](std::string_view stored) {
    Bytes line(stored.size() + kQuotingSlack, '\0');
    line.resize(static_cast<std::size_t>(CopyWithoutQuotes(stored, line.data()) - line.data()));
    return line;
  };
  const char alphabet[] = {',', '"', 'a', '\x83', '\x5C', '\0', '\xFF', '\r'};
  std::mt19937 random(4095);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
  for (std::size_t length = 0; length <= 70; ++length) {
    for (int round = 0; round < 20; ++round) {
      Bytes line(length, '\0');
      for (char& c : line) c = alphabet[pick(random)];
      ASSERT_EQ(QuoteLine(line), plainQuote(line)) << testing::PrintToString(line);
      ASSERT_EQ(withoutQuotes(line), plainUnquote(line)) << testing::PrintToString(line);
    }
    for (const char only : {',', '"'}) {
      const Bytes line(length, only);
      ASSERT_EQ(QuoteLine(line), plainQuote(line)) << length << " of " << only;
      ASSERT_EQ(withoutQuotes(line), plainUnquote(line)) << length << " of " << only;
    }
  }
}

// --- Saving ----------------------------------------------------------------

class DayLogFiles : public testing::Test {
 protected:
  TempFolder folder_;
  const fs::path logFile_ = folder_.path() / "2010-04-09H.CSV";
  const Bytes log_ = PathOf(logFile_);
};

TEST_F(DayLogFiles, SavingWritesTheStoredLinesEachWithCrLfAndNothingMore) {
  VisitList list = ListOf({kStomach, kHeadache});
  SaveDayLog(list, log_);
  EXPECT_EQ(folder_.Read(logFile_.filename().string()),
            QuoteLine(kHeadache) + "\r\n" + QuoteLine(kStomach) + "\r\n");
  // The list shows the stored forms, in the same order.
  EXPECT_EQ(list.All(), (Lines{QuoteLine(kHeadache), QuoteLine(kStomach)}));
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{logFile_.filename().string()});
}

TEST_F(DayLogFiles, SavingAnEmptyListWritesAnEmptyFileThatLoadsAsAnEmptyList) {
  folder_.Write(logFile_.filename().string(), "\"old\"\r\n");
  VisitList list;
  SaveDayLog(list, log_);
  EXPECT_EQ(folder_.Read(logFile_.filename().string()), "");
  list.Add("left over");
  LoadDayLog(list, log_);
  EXPECT_EQ(list.Count(), 0u);
}

#ifndef _WIN32
// File modes, umask and links are POSIX's; Windows keeps a replaced
// file's attributes by the tests of its own platform layer.
TEST_F(DayLogFiles, SavingReplacesTheWholeLogAndKeepsItsMode) {
  folder_.Write(logFile_.filename().string(), "\"a much longer earlier log\"\r\n\"of two lines\"\r\n");
  chmod(logFile_.c_str(), 0640);
  VisitList list = ListOf({"x"});
  SaveDayLog(list, log_);
  EXPECT_EQ(folder_.Read(logFile_.filename().string()), "\"x\"\r\n");
  struct stat info {};
  ASSERT_EQ(stat(logFile_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Every file and folder that saving makes, under the umask most accounts
// have (022): private to the teacher's account, unless the folder's own
// files are shared on purpose with the group or others (a folder on a file
// server for several PCs), whose modes the new ones then follow.
TEST(NewFiles, ArePrivateUnlessTheFoldersOwnFilesAreSharedWider) {
  struct Row {
    const char* name;
    std::optional<mode_t> classList;  // the mode of Class.TXT, if there is one
    mode_t file;
    mode_t folder;
  } rows[] = {
      {"a folder without a class list", std::nullopt, 0600, 0700},
      {"a private class list", 0600, 0600, 0700},
      {"a class list readable by all, as umask 022 makes it", 0644, 0600, 0700},
      {"a class list shared with the group", 0660, 0660, 0770},
      {"a class list the group may write and all may read", 0664, 0664, 0775},
  };
  for (const Row& row : rows) {
    const TempFolder folder;
    if (row.classList) fs::permissions(folder.Write("Class.TXT", "1-1\r\n"), fs::perms(*row.classList));
    const Bytes log = PathOf(folder.path() / "2026-12-16H.CSV");
    const mode_t previous = umask(022);
    static mode_t lockMode;
    static Bytes lockOf;
    lockOf = log;
    ObserveSaveSteps([](std::string_view step) {
      struct stat info {};
      if (step == "locked" && stat((lockOf + ".lock").c_str(), &info) == 0) lockMode = info.st_mode & 07777;
    });
    lockMode = 0;
    VisitList list = ListOf({"x"});
    SaveDayLogMerging(list, {}, log, Moment{{2026, 12, 16}, 9, 0, 0});
    const mode_t firstLock = lockMode;
    list.Add("y");
    // A second save keeps a backup of the first, in a folder of its own.
    SaveDayLogMerging(list, {log, "\"x\"\r\n"}, log, Moment{{2026, 12, 16}, 9, 5, 0});
    ObserveSaveSteps(nullptr);
    umask(previous);
    const auto modeOf = [](const fs::path& path) {
      struct stat info {};
      return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777;
    };
    EXPECT_EQ(modeOf(folder.path() / "2026-12-16H.CSV"), row.file) << row.name;
    EXPECT_EQ(firstLock, row.file) << row.name;
    EXPECT_EQ(modeOf(folder.path() / "backup"), row.folder) << row.name;
    ASSERT_EQ(EntriesOf(folder.path() / "backup").size(), 1u) << row.name;
    EXPECT_EQ(modeOf(folder.path() / "backup" / *EntriesOf(folder.path() / "backup").begin()), row.file)
        << row.name;
  }
}

TEST(NewFiles, TheSettingsFolderOfThisPcAndItsIdArePrivate) {
  const TempFolder home;
  const std::string report = RunInChild([&] {
    umask(022);
    setenv("XDG_CONFIG_HOME", home.path().c_str(), 1);
    unsetenv("HOKENSHITSU_PC_ID");
    const Bytes folder = LocalSettingsFolder();
    struct stat info {};
    if (folder.empty() || stat(folder.c_str(), &info) != 0) return std::string("no folder");
    std::string modes = std::to_string(info.st_mode & 07777);
    // The id this PC keeps there, made on first use.
    if (PersistentPcIdentity().empty() || stat((folder + "/pc-id").c_str(), &info) != 0)
      return modes + " no id";
    return modes + " " + std::to_string(info.st_mode & 07777);
  });
  EXPECT_EQ(report, std::to_string(0700) + " " + std::to_string(0600));
}

TEST_F(DayLogFiles, SavingThroughALinkRewritesTheFileItNamesAndKeepsTheLink) {
  const fs::path real = folder_.Write("real.CSV", "\"old\"\r\n");
  fs::create_symlink(real, logFile_);
  VisitList list = ListOf({"new"});
  SaveDayLog(list, log_);
  EXPECT_TRUE(fs::is_symlink(logFile_));
  EXPECT_EQ(folder_.Read("real.CSV"), "\"new\"\r\n");
}

// --- Loading ---------------------------------------------------------------

TEST_F(DayLogFiles, LoadingSplitsSortsByStoredFormAndUnquotes) {
  struct Row {
    const char* what;
    std::string file;
    Lines list;
  } rows[] = {
      {"CR LF", "\"09:05\",\"a\"\r\n\"10:00\",\"b\"\r\n", {"09:05,a", "10:00,b"}},
      {"LF only", "\"09:05\",\"a\"\n\"10:00\",\"b\"\n", {"09:05,a", "10:00,b"}},
      {"CR only", "\"09:05\",\"a\"\r\"10:00\",\"b\"\r", {"09:05,a", "10:00,b"}},
      {"LF CR: an empty line after each", "\"09:05\"\n\r\"10:00\"\n\r", {"", "", "09:05", "10:00"}},
      {"no final line end", "\"09:05\"\r\n\"10:00\"", {"09:05", "10:00"}},
      {"a line with a zero byte stays as it stands, the lines after it too",
       "\"09:05\"\r\n\"10:\0\"\r\n\"11:00\"\r\n"s,
       {"09:05", "\"10:\0\""s, "11:00"}},
      {"an empty line stays empty", "\"09:05\"\r\n\r\n\"10:00\"\r\n", {"", "09:05", "10:00"}},
      {"out of order in the file",
       "\"14:30\",\"c\"\r\n\"08:15\",\"a\"\r\n\"09:00\",\"b\"\r\n",
       {"08:15,a", "09:00,b", "14:30,c"}},
      {"written without quotes", "08:15,a\r\n09:00,b\r\n", {"08:15,a", "09:00,b"}},
      {"a value that held a comma", "\"09:05\",\"a\",\"b\"\r\n", {"09:05,a,b"}},
      {"a typed double quote is gone", "\"09:05\",\"say \"ah\"\"\r\n", {"09:05,say ah"}},
      {"empty file", "", {}},
  };
  for (const Row& row : rows) {
    folder_.Write(logFile_.filename().string(), row.file);
    VisitList list = ListOf({"left over"});
    LoadDayLog(list, log_);
    EXPECT_EQ(list.All(), row.list) << row.what;
  }
}

TEST_F(DayLogFiles, LoadingOrdersLinesAsAddingThemOneByOneWould) {
  // Equal lines, lines that begin others (around every eighth byte), lines
  // alike for their first 24 bytes or more, quotes and bytes on either side
  // of 0x80, shuffled.
  Lines stored = {"\"b\"", "\"a\"",    "\"b\"",        "\"a\",\"\"", "a\"",
                  "",      "\x83\x5C", "\"\x95\x5C\"", "\"a\"",      ""};
  const char alphabet[] = {'"', ',', '0', '\x7F', '\x80', '\xFF'};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
  const Bytes common = "\"09:05\",\" 09:30\",\"1-1\",\"12\",";
  for (int i = 0; i < 300; ++i) {
    Bytes line = common.substr(0, std::uniform_int_distribution<std::size_t>(0, common.size())(random));
    for (std::size_t n = std::uniform_int_distribution<std::size_t>(0, 4)(random); n > 0; --n) {
      line += alphabet[pick(random)];
    }
    stored.push_back(line);
  }
  std::shuffle(stored.begin(), stored.end(), random);
  Bytes file;
  for (const Bytes& line : stored) file += line + "\r\n";
  folder_.Write(logFile_.filename().string(), file);

  VisitList expected;
  for (const Bytes& line : stored) expected.Add(line);
  for (std::size_t i = 0; i < expected.Count(); ++i) {
    if (!expected.LineAt(i).empty()) expected.ReplaceAt(i, UnquoteLine(expected.LineAt(i)));
  }
  VisitList list;
  LoadDayLog(list, log_);
  EXPECT_EQ(list.All(), expected.All());
}

TEST_F(DayLogFiles, SavedListsLoadBackTheSameEmptyAndLongLinesIncluded) {
  const Bytes longLine = kHeadache + "," + Bytes(5000, 'x') + Sjis(",表");
  const Lines lines = {"", kHeadache, longLine, kStomach};
  VisitList list = ListOf(lines);
  SaveDayLog(list, log_);
  EXPECT_NE(folder_.Read(logFile_.filename().string()).find("\"\"\r\n"), std::string::npos);
  EXPECT_EQ(SplitLines(folder_.Read(logFile_.filename().string()))[2], QuoteLine(longLine));

  VisitList loaded;
  LoadDayLog(loaded, log_);
  EXPECT_EQ(loaded.All(), lines);
  // The next save writes them in the loaded order again.
  SaveDayLog(loaded, log_);
  LoadDayLog(loaded, log_);
  EXPECT_EQ(loaded.All(), lines);
}

TEST_F(DayLogFiles, LoadingAMissingLogOrAFolderFailsAndKeepsTheList) {
  fs::create_directory(folder_.path() / "2010-04-10H.CSV");
  for (const Bytes& path : {log_, PathOf(folder_.path() / "2010-04-10H.CSV"), "\x82"s}) {
    VisitList list = ListOf({kHeadache, kStomach});
    EXPECT_EQ(ErrorTextOf([&] { LoadDayLog(list, path); }), FileOpenError(path).text());
    EXPECT_EQ(list.All(), (Lines{kHeadache, kStomach}));
  }
}

#endif

// --- Damaged logs and logs in other encodings ----------------------------------

// A log of four visits whose second one holds a zero byte, as a disk or
// another program may leave it.
const Bytes kDamagedLog = QuoteLine(kHeadache) + "\r\n" + "\"10:05\",\"1-2\",\"\x93\xaa\0\x92\xc9\"\r\n"s +
                          QuoteLine(kStomach) + "\r\n" + QuoteLine("14:30, 14:50,3-1,2") + "\r\n";

TEST_F(DayLogFiles, ADamagedLineIsShownAsItStandsAndWrittenBackByteForByte) {
  const Bytes added = "15:00, 15:10,1-1,7";
  const Bytes elsewhere = QuoteLine("16:00, 16:10,2-2,9") + "\r\n";
  const struct {
    const char* what;
    bool savedElsewhereMeanwhile;
  } rows[] = {{"saved over the log it loaded", false}, {"merged with a visit saved elsewhere", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    folder_.Write(logFile_.filename().string(), kDamagedLog);
    VisitList list;
    const DayLogBase base = LoadDayLogWithBase(list, log_);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.LineAt(1), "\"10:05\",\"1-2\",\"\x93\xaa\0\x92\xc9\""s);  // as it stands, quotes and all
    if (row.savedElsewhereMeanwhile) folder_.Write(logFile_.filename().string(), kDamagedLog + elsewhere);
    list.Add(added);
    SaveDayLogMerging(list, base, log_, Moment{{2010, 4, 9}, 15, 10, 0});
    EXPECT_EQ(folder_.Read(logFile_.filename().string()),
              kDamagedLog + QuoteLine(added) + "\r\n" + (row.savedElsewhereMeanwhile ? elsewhere : ""));
  }
}

TEST_F(DayLogFiles, ALogInUtf16OrUtf32IsNeitherOpenedNorReplaced) {
  const std::u16string text = u"\uFEFF\"09:05\",\" 09:30\",\"1-1\",\"12\",\"山田　太郎\",\"頭痛\"\r\n";
  Bytes utf16;
  for (const char16_t unit : text) utf16 += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  Bytes utf32;  // without its mark
  for (const char16_t unit : text.substr(1)) {
    utf32 += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8), '\0', '\0'};
  }
  for (const Bytes& file : {utf16, utf32}) {
    folder_.Write(logFile_.filename().string(), file);
    VisitList list = ListOf({kHeadache});
    EXPECT_EQ(ErrorTextOf([&] { LoadDayLogWithBase(list, log_); }), NotCp932TextError(log_).text());
    EXPECT_EQ(list.All(), Lines{kHeadache});
    // A window that found no log, or another one, when it opened.
    EXPECT_EQ(ErrorTextOf([&] {
                SaveDayLogMerging(list, {}, log_, Moment{{2010, 4, 9}, 9, 30, 0});
              }),
              NotCp932TextError(log_).text());
    EXPECT_EQ(list.All(), Lines{kHeadache});
    EXPECT_EQ(folder_.Read(logFile_.filename().string()), file);
    EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{logFile_.filename().string()});
  }
}

// --- Failed saves ----------------------------------------------------------

const Bytes kEarlierLog = "\"08:00\",\"earlier\"\r\n";

TEST_F(DayLogFiles, AReadOnlyLogIsRefusedAndLeftAsItWas) {
  folder_.Write(logFile_.filename().string(), kEarlierLog);
  // 0444; on Windows the read-only attribute.
  fs::permissions(logFile_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  VisitList list = ListOf({kHeadache});
  EXPECT_EQ(ErrorTextOf([&] { SaveDayLog(list, log_); }), FileCreateError(log_).text());
  EXPECT_EQ(folder_.Read(logFile_.filename().string()), kEarlierLog);
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{logFile_.filename().string()});

  // The list is unchanged, so a later save quotes the lines only once.
  EXPECT_EQ(list.All(), Lines{kHeadache});
  fs::permissions(logFile_, fs::perms::owner_write, fs::perm_options::add);
  SaveDayLog(list, log_);
  EXPECT_EQ(folder_.Read(logFile_.filename().string()), QuoteLine(kHeadache) + "\r\n");
}

TEST_F(DayLogFiles, SavingWhereNoFileCanBeMadeIsACreateError) {
  fs::create_directory(logFile_);
  const Bytes rows[] = {
      log_,                                          // a folder of that name
      PathOf(folder_.path() / "missing" / "x.CSV"),  // a folder that does not exist
#ifndef _WIN32
      "/proc/2010-04-09H.CSV",  // a folder that takes no files
#endif
      log_ + "\x82",  // no name on this file system
  };
  for (const Bytes& path : rows) {
    VisitList list = ListOf({kHeadache});
    EXPECT_EQ(ErrorTextOf([&] { SaveDayLog(list, path); }), FileCreateError(path).text()) << path;
    EXPECT_EQ(list.All(), Lines{kHeadache});
  }
  EXPECT_TRUE(fs::is_directory(logFile_));
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{logFile_.filename().string()});
}

#ifndef _WIN32
// Read-only mounts and file-size limits are POSIX's.
TEST_F(DayLogFiles, AReadOnlyFolderIsACreateErrorAndKeepsTheEarlierLog) {
  folder_.Write(logFile_.filename().string(), kEarlierLog);
  const std::string newLog = PathOf(folder_.path() / "2010-04-10H.CSV");
  const std::string report = RunInChild([&] {
    if (std::string failed = testsupport::MountReadOnly(folder_.path()); !failed.empty()) return failed;
    VisitList list = ListOf({kHeadache});
    const std::string overOld = ErrorTextOf([&] { SaveDayLog(list, log_); });
    const std::string asNew = ErrorTextOf([&] { SaveDayLog(list, newLog); });
    return (overOld == FileCreateError(log_).text() ? "old refused;"s : "old: " + overOld + ";") +
           (asNew == FileCreateError(newLog).text() ? "new refused;"s : "new: " + asNew + ";") +
           (list.All() == Lines{kHeadache} ? "list kept" : "list changed");
  });
  EXPECT_EQ(report, "old refused;new refused;list kept");
  EXPECT_EQ(folder_.Read(logFile_.filename().string()), kEarlierLog);
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{logFile_.filename().string()});
}

// A disk that fills up during the write: the child may write no more than a
// few bytes to any file, and SIGXFSZ is ignored so that write() fails.
std::string SaveOnAFullDisk(VisitList& list, const Bytes& path) {
  return RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no limit"s;
    const Lines before = list.All();
    std::string report = ErrorTextOf([&] { SaveDayLog(list, path); });
    if (list.All() != before) report += "; the list changed";
    return report;
  });
}

// The write error of the temporary file beside the log, which says that the
// log is as it was.
std::string WriteErrorOfTheTemporaryFile(const Bytes& folder, const Bytes& log) {
  return StreamWriteError(JoinPath(folder, ".2010-04-09H.CSV.XXXXXX"), log).text();
}

TEST_F(DayLogFiles, AFullDiskIsAWriteErrorAndKeepsTheEarlierLog) {
  folder_.Write(logFile_.filename().string(), kEarlierLog);
  VisitList list = ListOf({kHeadache, kStomach});
  EXPECT_EQ(testsupport::WithTemporaryNamesMasked(SaveOnAFullDisk(list, log_), "2010-04-09H.CSV"),
            WriteErrorOfTheTemporaryFile(PathOf(folder_.path()), log_));
  EXPECT_EQ(folder_.Read(logFile_.filename().string()), kEarlierLog);
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{logFile_.filename().string()});
}

TEST_F(DayLogFiles, AFullDiskLeavesNoNewLogBehind) {
  VisitList list = ListOf({kHeadache, kStomach});
  EXPECT_EQ(testsupport::WithTemporaryNamesMasked(SaveOnAFullDisk(list, log_), "2010-04-09H.CSV"),
            WriteErrorOfTheTemporaryFile(PathOf(folder_.path()), log_));
  EXPECT_EQ(EntriesOf(folder_.path()), std::set<std::string>{});
}

#endif

// --- Any bytes at all --------------------------------------------------------

TEST_F(DayLogFiles, ArbitraryBytesNeitherCrashNorGetLost) {
  std::mt19937 random(2010);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20; ++round) {
    Bytes noise(1 + round * 97, '\0');
    for (char& c : noise) c = static_cast<char>(byte(random));
    folder_.Write(logFile_.filename().string(), noise);
    VisitList list;
    LoadDayLog(list, log_);
    EXPECT_EQ(list.Count(), SplitLines(noise).size());

    // Saved as a line, the noise is written byte for byte: quoted, or as it
    // stands when it holds a zero byte.
    VisitList saved = ListOf({noise});
    SaveDayLog(saved, log_);
    EXPECT_EQ(folder_.Read(logFile_.filename().string()),
              (noise.find('\0') == Bytes::npos ? QuoteLine(noise) : noise) + "\r\n");

    // Without line ends, zero bytes and double quotes it comes back whole.
    std::erase_if(noise, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '"'; });
    saved = ListOf({noise});
    SaveDayLog(saved, log_);
    LoadDayLog(list, log_);
    EXPECT_EQ(list.All(), Lines{noise});
  }
}

}  // namespace
}  // namespace records

namespace records {
namespace {

// The stored form counts: two quotes around the line and two more at each
// comma.
TEST(FitsInDayLog, TheStoredFormHoldsAtMost4095Bytes) {
  const struct {
    Bytes line;
    bool fits;
  } cases[] = {
      {Bytes(4093, 'a'), true},
      {Bytes(4094, 'a'), false},
      {Bytes(4087, 'a') + ",,", true},
      {Bytes(4088, 'a') + ",,", false},
      {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(FitsInDayLog(c.line), c.fits) << c.line.size();
  EXPECT_TRUE(IsControlCharacter(U'\t'));
  EXPECT_TRUE(IsControlCharacter(0x1F));
  EXPECT_FALSE(IsControlCharacter(U' '));
}

}  // namespace
}  // namespace records

namespace records {
namespace {

// The build that CI runs with the sanitizers has only the byte-at-a-time
// quoting; every other build on x86 runs the sixteen-byte forms. Either way
// the tables above ran the forms this build has: this says which.
TEST(Quoting, RunsTheFormsThisBuildAsksFor) {
#ifdef RECORDS_QUOTEBYTES_PLAIN
  EXPECT_FALSE(UsesSixteenByteQuoting());
#elif (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
  EXPECT_EQ(UsesSixteenByteQuoting(), static_cast<bool>(__builtin_cpu_supports("ssse3")));
#else
  EXPECT_FALSE(UsesSixteenByteQuoting());
#endif
}

}  // namespace
}  // namespace records
