// Bad input, as people and other programs leave it in the working folder or
// type it: for each case, what the records library answers (a clear error
// with the path or the text, or the lines that the reading rules give) and a
// check that no file changed that should not have.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "tests/support/snapshot.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::Differences;
using testsupport::Snapshot;
using testsupport::TempFolder;
using testsupport::WorkingFolderGuard;

// What an operation answered: its lines, or its error's text.
struct Answer {
  Lines lines;
  Bytes error;
  friend bool operator==(const Answer&, const Answer&) = default;
  friend void PrintTo(const Answer& answer, std::ostream* out) {
    if (!answer.error.empty()) {
      *out << "error " << DecodeCp932(answer.error);
    } else {
      *out << answer.lines.size() << " lines";
      for (std::size_t i = 0; i < std::min<std::size_t>(answer.lines.size(), 4); ++i) {
        *out << " [" << testing::PrintToString(answer.lines[i].substr(0, 40)) << "]";
      }
    }
  }
};

Answer Error(const PlatformError& error) { return {{}, error.text()}; }

Answer AnswerOf(const std::function<Lines()>& operation) {
  try {
    return {operation(), {}};
  } catch (const PlatformError& error) {
    return Error(error);
  }
}

// `count` visits, each 152 bytes in the file, in the order that loading
// gives them (only a counter differs): 330,000 make a day log of 50 MB.
Lines ManyVisits(std::size_t count) {
  Lines lines;
  lines.reserve(count);
  const Bytes tail =
      Sjis(",12,髙橋 太郎,男,頭痛,寝不足,,,朝から,5時間,ある,ない,ない,ある,普通,休養して教室へ戻る,37.2");
  for (std::size_t i = 0; i < count; ++i) {
    char head[48];
    std::snprintf(head, sizeof head, "09:05, 10:15,%07zu", i);
    lines.push_back(head + tail);
  }
  return lines;
}

Bytes StoredLog(const Lines& lines) {
  Bytes log;
  for (const Bytes& line : lines) log += StoredLine(line) + "\r\n";
  return log;
}

// --- What a day log may hold ------------------------------------------------
//
// Each file loads as the reading rules say, keeping every byte of every
// line; saving it writes those lines' stored forms and changes nothing else
// in the folder; and loading again gives the same lines.

TEST(BadDayLogContents, LoadKeepingEveryByteAndSaveBackLosingNothing) {
  const Bytes megabyteLine = Bytes(1 << 20, 'x').replace(100, 1, ",");
  const Lines fiftyMegabytes = ManyVisits(330'000);
  struct Row {
    const char* what;
    Bytes file;
    Lines loaded;
    std::optional<Lines> reloaded = {};  // when not as loaded
  } rows[] = {
      {"binary bytes, quotes dropped",
       "\x01\x02\x7F\x80\xFF\r\xFE\"\xFD\n"s,
       {"\x01\x02\x7F\x80\xFF", "\xFE\xFD"}},
      // A zero byte marks a damaged line: it is kept as it stands, quotes
      // and all, and so is every line after it.
      {"a line damaged by a zero byte, and the line after it",
       "\"b\"\r\n\"a\"\0\"c\"\r\n\"0\"\r\n"s,
       {"0", "\"a\"\0\"c\""s, "b"}},
      {"lone lead bytes and a lead byte at the end kept as they are",
       "\x82\x41\r\n\x81\r\n\x9F"s,
       {"\x81", "\x82\x41", "\x9F"}},
      {"a lead byte before a line end does not take the end", "\x81\r\n\x81\n"s, {"\x81", "\x81"}},
      {"a single line of 1 MB, whole", megabyteLine, {megabyteLine}},
      {"a day log of 50 MB", StoredLog(fiftyMegabytes), fiftyMegabytes},
      // Loading orders the lines by the file's bytes, in which a quote sorts
      // before a digit; saved, every line is quoted and the next load puts
      // them in the order of their times. The same lines all the same.
      {"unquoted lines among quoted ones, as another program may write",
       "08:00,a\r\n\"09:00\",\"b\"\r\n"s,
       {"09:00,b", "08:00,a"},
       Lines{"08:00,a", "09:00,b"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    const fs::path file = folder.Write("2010-04-09H.CSV", row.file);
    folder.Write("Class.TXT", "1-1\r\n");
    const Bytes path = FromNativePath(testsupport::NativeOf(file));

    VisitList list;
    LoadDayLog(list, path);
    ASSERT_EQ(list.All(), row.loaded);

    auto before = Snapshot(folder.path());
    SaveDayLog(list, path);
    EXPECT_EQ(folder.Read("2010-04-09H.CSV"), StoredLog(row.loaded));
    before.erase("2010-04-09H.CSV");
    auto after = Snapshot(folder.path());
    after.erase("2010-04-09H.CSV");
    EXPECT_EQ(Differences(before, after), "");

    VisitList again;
    LoadDayLog(again, path);
    EXPECT_EQ(again.All(), row.reloaded.value_or(row.loaded));
  }
}

// --- Files that cannot be used ------------------------------------------------
//
// Each fails with the platform's error and the full path, leaves the list it
// was to fill as it was, and changes no file.

using Make = std::function<void(const TempFolder&)>;

void Nothing(const TempFolder&) {}

Make FolderAt(const char* name) {
  return [name](const TempFolder& f) { fs::create_directory(f.path() / name); };
}

#ifndef _WIN32
// Opening succeeds but reading fails, even for root: a link to this
// process's memory, whose first page is never mapped.
Make UnreadableAt(const char* name) {
  return [name](const TempFolder& f) { fs::create_symlink("/proc/self/mem", f.path() / name); };
}
#endif

Make ReadOnlyAt(const char* name) {
  return [name](const TempFolder& f) {
    fs::permissions(f.Write(name, "\"old\"\r\n"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
}

Make RosterAt(const char* name) {
  return [name](const TempFolder& f) { f.Write(std::string("class/") + name, "1,a\r\n"); };
}

enum class Operation { kLoadDayLog, kSaveDayLog, kLoadClassList, kLoadComplaintList, kLoadRoster };

// Runs the operation on a day log of the working folder or on a class name;
// returns the list it filled or gave.
Lines RunOn(Operation operation, VisitList& list, const Bytes& working, const Bytes& name) {
  switch (operation) {
    case Operation::kLoadDayLog:
      LoadDayLog(list, JoinPath(working, name));
      return list.All();
    case Operation::kSaveDayLog:
      SaveDayLog(list, JoinPath(working, name));
      return list.All();
    case Operation::kLoadClassList:
      return LoadClassList();
    case Operation::kLoadComplaintList:
      return LoadComplaintList(vkInternal);
    case Operation::kLoadRoster:
      return LoadRoster(name);
  }
  return {};
}

// A path under the folder class with this system's separator after "class".
Bytes InSystemForm(Bytes path) {
  if (path.starts_with("class/")) path[5] = kFolderSeparator;
  return path;
}

TEST(BadFiles, AnswerWithTheErrorAndThePathAndChangeNothing) {
  using enum Operation;
  const Lines kept = {"kept"};
  const Bytes log = "2010-04-09H.CSV";
  struct Row {
    const char* what;
    Make make;
    Operation operation;
    Bytes name;  // of the day log, or of the class
    PlatformError (*error)(std::string_view path);
    Bytes errorPath;  // in the working folder, "/" after "class" standing for the separator
  } rows[] = {
      {"a folder where the day log should be, loaded", FolderAt("2010-04-09H.CSV"), kLoadDayLog, log,
       FileOpenError, log},
      {"a folder where the day log should be, saved", FolderAt("2010-04-09H.CSV"), kSaveDayLog, log,
       FileCreateError, log},
#ifndef _WIN32
      {"an unreadable day log", UnreadableAt("2010-04-09H.CSV"), kLoadDayLog, log, FileOpenError, log},
#endif
      {"a read-only day log at save", ReadOnlyAt("2010-04-09H.CSV"), kSaveDayLog, log, FileCreateError, log},
      {"a day log whose name is not code page 932", Nothing, kSaveDayLog, "\x81\xFF.CSV", FileCreateError,
       "\x81\xFF.CSV"},
#ifndef _WIN32
      {"an unreadable class list", UnreadableAt("Class.TXT"), kLoadClassList, "", FileOpenError, "Class.TXT"},
#endif
      {"a folder where the complaint list should be", FolderAt("内科ITEM.CSV"), kLoadComplaintList, "",
       FileOpenError, Sjis("内科ITEM.CSV")},
      {"a missing folder class", Nothing, kLoadRoster, "1-1", FileOpenError, "class/1-1.CSV"},
      {"a class name that climbs out of the folder class", RosterAt("1-1.CSV"), kLoadRoster, "../Class",
       FileOpenError, "class/../Class.CSV"},
      {"a class name with the Windows separator", RosterAt("1-1.CSV"), kLoadRoster, "..\\Class",
       FileOpenError, "class/..\\Class.CSV"},
      {"a class name naming an absolute path", Nothing, kLoadRoster, "/etc/passwd", FileOpenError,
       "class//etc/passwd.CSV"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TempFolder folder;
    WorkingFolderGuard inFolder(folder.path());
    folder.Write("Class.CSV", "outside the folder class\r\n");
    row.make(folder);
    const Bytes working = FromNativePath(testsupport::NativeOf(fs::canonical(folder.path())));

    const auto before = Snapshot(folder.path());
    VisitList list;
    list.Add("kept");
    EXPECT_EQ(AnswerOf([&] { return RunOn(row.operation, list, working, row.name); }),
              Error(row.error(JoinPath(working, InSystemForm(row.errorPath)))));
    EXPECT_EQ(list.All(), kept);
    EXPECT_EQ(Differences(before, Snapshot(folder.path())), "");
  }
}

// --- Typed texts ---------------------------------------------------------------

TEST(BadTexts, TheDateBoxAnswersWithTheTextThatIsNoDate) {
  const Moment now{{2026, 12, 15}, 10, 0, 0};
  const Bytes caption = Sjis("設定日:");
  const Bytes tenThousandDigits(10'000, '9');
  struct Row {
    const char* what;
    Bytes box;
    Bytes notADate;  // what the error quotes
  } rows[] = {
      {"an empty box", "", ""},
      {"the caption alone", caption, ""},
      {"10,000 digits", caption + tenThousandDigits, tenThousandDigits},
      {"10,000 digits as the year", caption + tenThousandDigits + "/1/1", tenThousandDigits + "/1/1"},
      {"month 13", caption + "2026/13/01", "2026/13/01"},
      {"30 February", caption + "2026/02/30", "2026/02/30"},
      {"29 February of a common year", caption + "2026/02/29", "2026/02/29"},
      {"the year 0", caption + "0000/01/01", "0000/01/01"},
      {"the year 10000", caption + "10000/01/01", "10000/01/01"},
      {"day 0", caption + "2026/12/00", "2026/12/00"},
      {"a negative day", caption + "2026/12/-1", "2026/12/-1"},
      {"full-width digits", caption + Sjis("２０２６/１２/１５"), Sjis("２０２６/１２/１５")},
      {"a lone lead byte", caption + "2026/12/1\x81", "2026/12/1\x81"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      const Date date = ReadDateBox(row.box, JapaneseDesktopSettings(), now);
      ADD_FAILURE() << "read as " << date.year << "-" << date.month << "-" << date.day;
    } catch (const PlatformError& error) {
      EXPECT_EQ(error.text(), NotADateError(row.notADate).text());
    }
  }
}

TEST(BadTexts, TextThatCodePage932CannotHoldHasNoStoredForm) {
  const char* rows[] = {
      "\xF0\x9F\x98\x80",              // an emoji
      "\xED\x95\x9C",                  // Hangul
      "\xF0\xA0\xAE\xB7",              // a kanji outside the basic plane
      "\xED\xA0\x80",                  // half of a surrogate pair, not UTF-8 at all
      "a\xC3",                         // UTF-8 cut short
      "\xE9\xAB\x99\xF0\x9F\x98\x80",  // 髙 and then an emoji: nothing is taken
  };
  for (const char* text : rows) {
    EXPECT_EQ(EncodeCp932(text), std::nullopt) << testing::PrintToString(std::string(text));
  }
}

}  // namespace
}  // namespace records
