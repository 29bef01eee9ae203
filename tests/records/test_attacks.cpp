// Attacks on the data files of the working folder, as one table: each row a
// folder as a teacher, another program, a full disk or a broken file server
// may leave it, and what the entry window does there. The checks are by
// bytes: the outcome the teacher is told, the files the action may change,
// and every other entry of the folder as it was.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/codepage.h"
#include "records/daylog.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/reflists.h"
#include "records/visit.h"
#include "records/visitlist.h"
#include "tests/support/attacks.h"
#include "tests/support/recordfiles.h"
#include "tests/support/tempfolder.h"

namespace records {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testsupport::Attack;
using testsupport::Hardship;
using testsupport::PathOf;
using testsupport::TempFolder;

const char* const kLog = "2026-12-16H.CSV";
const Moment kNow{{2026, 12, 16}, 10, 30, 15};
const char* const kSaved = "保存しました！";

// A visit line of its own for each number.
Bytes Visit(int number) {
  char text[64];
  std::snprintf(text, sizeof text, "%02d:%02d, %02d:%02d,1-%d,%d,", 8 + number / 60 % 10, number % 60,
                9 + number / 60 % 10, number % 60, number % 9 + 1, number);
  return Bytes(text) + Sjis("山田　太郎,男,頭痛,,,,,,,,,,,休養,36.5");
}

// The stored lines of these visits, as a log holds them.
Bytes LogOf(const std::vector<int>& numbers) {
  Bytes log;
  for (const int number : numbers) log += QuoteLine(Visit(number)) + "\r\n";
  return log;
}

const Bytes kOldLog = LogOf({1, 2, 3});
const Bytes kNewVisit = Visit(50);

// A path under the folder of the attack as its outcome names it.
std::string In(std::string_view name) {
  return "<folder>" + std::string(1, kFolderSeparator) + std::string(name);
}

// What the teacher is told: an error's text with the folder as <folder> and
// the drawn characters of temporary files as XXXXXX, or kSaved.
std::string Told(const fs::path& folder, const std::function<void()>& action) {
  const std::string error = testsupport::ErrorTextOf(action);
  if (error == "no error") return kSaved;
  std::string text = DecodeCp932(testsupport::WithTemporaryNamesMasked(error, kLog));
  const std::string where = DecodeCp932(PathOf(folder));
  for (std::size_t at = 0; (at = text.find(where, at)) != std::string::npos;)
    text.replace(at, where.size(), "<folder>");
  return text;
}

// The entry window of the day: opens with the log there is, adds a visit and
// saves, at the moment of its PC's clock.
std::function<std::string(const fs::path&)> OpenAddSave(const Moment& now = kNow, int presses = 1) {
  return [now, presses](const fs::path& folder) {
    std::string told;
    for (int press = 0; press < presses; ++press) {
      told = Told(folder, [&] {
        const Bytes log = PathOf(folder / kLog);
        VisitList list;
        DayLogBase base;
        if (fs::exists(folder / kLog)) base = LoadDayLogWithBase(list, log);
        list.Add(kNewVisit);
        SaveDayLogMerging(list, base, log, now);
      });
    }
    return told;
  };
}

// A window that opened before the log was there, and saves now.
std::string OpenedEarlierAddSave(const fs::path& folder) {
  return Told(folder, [&] {
    VisitList list;
    list.Add(kNewVisit);
    SaveDayLogMerging(list, {}, PathOf(folder / kLog), kNow);
  });
}

// The bytes of a text in UTF-16, little-endian, with its mark.
Bytes Utf16(std::u16string_view text) {
  Bytes bytes = "\xFF\xFE";
  for (const char16_t unit : text) bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  return bytes;
}

// The name of a backup of the log.
std::string Backup(int number, const char* stamp) {
  char name[80];
  std::snprintf(name, sizeof name, "backup/%s.%04d-%s", kLog, number, stamp);
  return name;
}

void ReadOnly(const fs::path& file) {
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// The window opened on the log of folder/from; what happens to the folder
// meanwhile; then it deletes its first line, adds a visit and saves in
// folder/to. Tells how many lines the save kept that the list did not come from.
std::function<std::string(const fs::path&)> OpenMoveSave(const char* from, const char* to,
                                                         void (*meanwhile)(const fs::path&,
                                                                           const fs::path&)) {
  return [=](const fs::path& folder) {
    MergedSave saved;
    std::string told = Told(folder, [&] {
      VisitList list;
      const DayLogBase base = LoadDayLogWithBase(list, PathOf(folder / from / kLog));
      meanwhile(folder / from, folder / to);
      list.Delete(0);
      list.Add(kNewVisit);
      saved = SaveDayLogMerging(list, base, PathOf(folder / to / kLog), kNow);
    });
    return told + ", kept " + std::to_string(saved.keptLines);
  };
}

// The save of a lock that cannot be made.
const std::string kLockRefused = "ﾌｧｲﾙ " + In(std::string(kLog) + ".lock") + " を作成できません。ファイル " +
                                 In(kLog) + " は変更していません";

// The action, told with whether it ended well before the ten seconds that a
// lock stays before it counts as left over.
std::function<std::string(const fs::path&)> AtOnce(std::function<std::string(const fs::path&)> action) {
  return [action](const fs::path& folder) {
    const auto start = std::chrono::steady_clock::now();
    const std::string told = action(folder);
    const bool atOnce = std::chrono::steady_clock::now() - start < std::chrono::seconds(3);
    return told + (atOnce ? ", at once" : ", after a wait");
  };
}

// A log as an editor saves it in UTF-8, and what the teacher is told of it.
const Bytes kUtf8Log = "\"09:05\",\" 09:30\",\"1-1\",\"01\",\"山田　太郎\",\"男\",\"頭痛\"\r\n";
const std::string kNotCp932 =
    "ファイル " + In(kLog) +
    " はシフトJISのテキストではありません (UTF-8 や UTF-16 などで保存されています)。"
    "このファイルは開かず、書き換えもしません";

// A visit of 19 columns as a spreadsheet writes it, and as it is read.
const char* const kSheetLine = "08:07, 09:07,1-8,7,山田　太郎,男,\"頭痛, 発熱\",,,,,,,,,,,休養,36.5";
const char* const kSheetRead = "08:07, 09:07,1-8,7,山田　太郎,男,頭痛， 発熱,,,,,,,,,,,休養,36.5";

std::vector<Attack> Attacks() {
  const Bytes damaged = "\"10:05\",\"1-2\",\"\x93\xaa\0\x92\xc9\"\r\n"s;
  std::vector<Attack> rows = {
      {"a read-only log", [](const TempFolder& f) { ReadOnly(f.Write(kLog, kOldLog)); }, OpenAddSave(),
       "ﾌｧｲﾙ " + In(kLog) + " を作成できません"},
      {"a folder named backup is a file",
       [](const TempFolder& f) {
         f.Write(kLog, kOldLog);
         f.Write("backup", "a file");
       },
       OpenAddSave(), "バックアップ " + In("backup") + " を作成できないため、保存しませんでした"},
      {"a folder in the log's place", [](const TempFolder& f) { fs::create_directory(f.path() / kLog); },
       OpenAddSave(), "ﾌｧｲﾙ " + In(kLog) + " は開けません"},
      {"a folder put in the log's place while the window was open",
       [](const TempFolder& f) { fs::create_directory(f.path() / kLog); }, OpenedEarlierAddSave,
       "ﾌｧｲﾙ " + In(kLog) + " は開けません"},
      {"a line damaged by a zero byte",
       [=](const TempFolder& f) { f.Write(kLog, kOldLog + damaged); },
       OpenAddSave(),
       kSaved,
       {{kLog, kOldLog + damaged + QuoteLine(kNewVisit) + "\r\n"},
        {Backup(1, "20261216-103015"), kOldLog + damaged}}},
      {"a log in UTF-16",
       [](const TempFolder& f) { f.Write(kLog, Utf16(u"\"09:05\",\" 09:30\",\"1-1\",\"頭痛\"\r\n")); },
       OpenAddSave(),
       "ファイル " + In(kLog) +
           " はシフトJISのテキストではありません (UTF-8 や UTF-16 などで保存されています)。"
           "このファイルは開かず、書き換えもしません"},
      {"a log written in UTF-16 while the window was open",
       [](const TempFolder& f) { f.Write(kLog, Utf16(u"\"09:05\",\" 09:30\",\"1-1\",\"頭痛\"\r\n")); },
       OpenedEarlierAddSave,
       "ファイル " + In(kLog) +
           " はシフトJISのテキストではありません (UTF-8 や UTF-16 などで保存されています)。"
           "このファイルは開かず、書き換えもしません"},
      {"a folder in the lock's place",
       [](const TempFolder& f) {
         f.Write(kLog, kOldLog);
         fs::create_directory(f.path() / (std::string(kLog) + ".lock"));
       },
       AtOnce(OpenAddSave()), kLockRefused + ", at once"},
      {"a log in UTF-8", [](const TempFolder& f) { f.Write(kLog, kUtf8Log); }, OpenAddSave(), kNotCp932},
      {"a log saved in UTF-8 while the window was open", [](const TempFolder& f) { f.Write(kLog, kUtf8Log); },
       OpenedEarlierAddSave, kNotCp932},
      {"ten refused saves beside ten older backups",
       [](const TempFolder& f) {
         for (int i = 1; i <= 10; ++i) f.Write(Backup(i, "20261216-090000"), LogOf({i}));
         ReadOnly(f.Write(kLog, kOldLog));
       },
       OpenAddSave(kNow, 10), "ﾌｧｲﾙ " + In(kLog) + " を作成できません"},
      {"a save from a PC whose clock is three hours slow",
       [](const TempFolder& f) {
         for (int i = 1; i <= 10; ++i) f.Write(Backup(i, "20261216-100000"), LogOf({i}));
         f.Write(kLog, kOldLog);
       },
       OpenAddSave(Moment{{2026, 12, 16}, 7, 30, 15}),
       kSaved,
       {{kLog, LogOf({1, 2, 3, 50})},
        {Backup(11, "20261216-073015"), kOldLog},
        {Backup(1, "20261216-100000"), std::nullopt}}},
      {"a roster with quoted fields",
       [](const TempFolder& f) { f.Write("class/1-1.CSV", Sjis("\"01\",\"髙橋　一郎\",\"男\"\r\n")); },
       [](const fs::path& folder) {
         const testsupport::WorkingFolderGuard inFolder(folder);
         return Told(folder, [&] {
           TInternalEntryState state;
           state.StudentClass = "1-1";
           state.Student = NormaliseStudent(LoadRoster("1-1").at(0));
           state.ArrivalTime = "10:30";
           VisitList list;
           list.Add(ComposeInternalLine(state));
           SaveDayLogMerging(list, {}, PathOf(folder / kLog), kNow);
         });
       },
       kSaved,
       {{kLog,
         Sjis("\"10:30\",\" :\",\"1-1\",\"01\",\"髙橋　一郎\",\"男\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
              "\"\",\"\",\"\",\"\",\"\"\r\n")}}},
      {"a line quoted by a spreadsheet with a comma inside a field",
       [](const TempFolder& f) { f.Write(kLog, kOldLog + Sjis(kSheetLine) + "\r\n"); },
       OpenAddSave(),
       kSaved,
       {{kLog, kOldLog + QuoteLine(Sjis(kSheetRead)) + "\r\n" + QuoteLine(kNewVisit) + "\r\n"},
        {Backup(1, "20261216-103015"), kOldLog + Sjis(kSheetLine) + "\r\n"}}},
      {"the working folder renamed while the window was open",
       [](const TempFolder& f) {
         f.Write("a/"s + kLog, LogOf({1, 2}));
       },
       OpenMoveSave("a", "b", [](const fs::path& from, const fs::path& to) { fs::rename(from, to); }),
       kSaved + ", kept 0"s,
       {{"a/"s + kLog, std::nullopt},
        {"a", std::nullopt},
        {"b/"s + kLog, LogOf({2, 50})},
        {"b/backup/"s + kLog + ".0001-20261216-103015", LogOf({1, 2})}}},
      {"the working folder copied and the copy worked in while the window was open",
       [](const TempFolder& f) {
         f.Write("a/"s + kLog, LogOf({1, 2, 3}));
       },
       OpenMoveSave("a", "b",
                    [](const fs::path& from, const fs::path& to) {
                      fs::copy(from, to);
                      // another window saved in the copy meanwhile
                      std::ofstream(to / kLog, std::ios::binary | std::ios::app)
                          << QuoteLine(Visit(4)) << "\r\n";
                    }),
       kSaved + ", kept 1"s,
       {{"b/"s + kLog, LogOf({2, 3, 4, 50})},
        {"b/backup/"s + kLog + ".0001-20261216-103015", LogOf({1, 2, 3, 4})}}},
  };
#ifndef _WIN32
  // The disk and the folder as a file server or a full disk leave them, real
  // for root too.
  const std::vector<Attack> hardships = {
      {"a read-only folder",
       [](const TempFolder& f) { f.Write(kLog, kOldLog); },
       OpenAddSave(),
       "ﾌｧｲﾙ " + In(kLog) + ".lock を作成できません。ファイル " + In(kLog) + " は変更していません",
       {},
       Hardship::ReadOnlyFolder},
      {"a full disk",
       [](const TempFolder& f) { f.Write(kLog, kOldLog); },
       OpenAddSave(),
       "ﾌｧｲﾙ " + In(kLog) + ".lock を作成できません。ファイル " + In(kLog) + " は変更していません",
       {},
       Hardship::FileSizeLimit,
       0},
      {"one page free on the disk",
       [](const TempFolder& f) {
         std::vector<int> many;
         for (int i = 1; i <= 60; ++i) many.push_back(i);
         f.Write(kLog, LogOf(many));  // more than a page
       },
       OpenAddSave(),
       "ｽﾄﾘｰﾑへの書き込みｴﾗｰ (ﾌｧｲﾙ " + In(".2026-12-16H.CSV.XXXXXX") + ")。ファイル " + In(kLog) +
           " は変更していません",
       {},
       Hardship::FileSizeLimit,
       4096},
  };
  rows.insert(rows.end(), hardships.begin(), hardships.end());

  // Named pipes and devices named like the folder's data: each is refused at
  // once, never waited on (an alarm ends a test that would hang).
  const auto notAFile = [](std::string_view name) {
    return "ファイル " + In(name) +
           " は普通のファイルではありません (名前付きパイプや装置など)。読み込みません";
  };
  const auto pipeAt = [](std::string name) {
    return [name](const TempFolder& f) {
      fs::create_directories((f.path() / name).parent_path());
      mkfifo((f.path() / name).c_str(), 0600);
    };
  };
  const auto readingList = [](Lines (*read)()) {
    return [read](const fs::path& folder) {
      const testsupport::WorkingFolderGuard inFolder(folder);
      alarm(20);
      const std::string told = Told(folder, [&] { read(); });
      alarm(0);
      return told;
    };
  };
  const auto withAlarm = [](std::function<std::string(const fs::path&)> action) {
    return [action](const fs::path& folder) {
      alarm(20);
      const std::string told = action(folder);
      alarm(0);
      return told;
    };
  };
  const std::vector<Attack> notFiles = {
      {"a named pipe named like the log", pipeAt(kLog), withAlarm(OpenAddSave()), notAFile(kLog)},
      {"a named pipe put in the log's place while the window was open", pipeAt(kLog),
       withAlarm(OpenedEarlierAddSave), notAFile(kLog)},
      {"the log a link to /dev/zero",
       [](const TempFolder& f) { fs::create_symlink("/dev/zero", f.path() / kLog); },
       withAlarm(OpenAddSave()), notAFile(kLog)},
      {"a log past the bound of what one file may hold",
       [](const TempFolder& f) { fs::resize_file(f.Write(kLog, kOldLog), kMaxFileBytes + 1); },
       withAlarm(OpenAddSave()), "ファイル " + In(kLog) + " は 1 GB を超えているため読み込みません"},
      {"Class.TXT a named pipe", pipeAt("Class.TXT"), readingList(LoadClassList), notAFile("Class.TXT")},
      {"a complaint list a named pipe", pipeAt("内科ITEM.CSV"),
       readingList([] { return LoadComplaintList(vkInternal); }), notAFile("内科ITEM.CSV")},
      {"a roster a named pipe", pipeAt("class/1-1.CSV"), readingList([] { return LoadRoster("1-1"); }),
       notAFile("class" + std::string(1, kFolderSeparator) + "1-1.CSV")},
  };
  rows.insert(rows.end(), notFiles.begin(), notFiles.end());
  rows.push_back({"a link to nothing in the lock's place",
                  [](const TempFolder& f) {
                    f.Write(kLog, kOldLog);
                    fs::create_symlink(f.path() / "gone", f.path() / (std::string(kLog) + ".lock"));
                  },
                  AtOnce(OpenAddSave()), kLockRefused + ", at once"});
  // Windows keeps a process's working folder from being removed.
  rows.push_back(
      {"the working folder removed while the window was open",
       [](const TempFolder& f) { f.Write("w/"s + kLog, kOldLog); },
       [](const fs::path& folder) {
         const testsupport::WorkingFolderGuard inFolder(folder / "w");
         VisitList list;
         std::string told = Told(folder, [&] {
           const DayLogBase base = LoadDayLogWithBase(list, JoinPath(WorkingFolder(), kLog));
           fs::remove_all(folder / "w");
           list.Add(kNewVisit);
           SaveDayLogMerging(list, base, JoinPath(WorkingFolder(), kLog), kNow);
         });
         return told + (list.All() == Lines{Visit(1), Visit(2), Visit(3), kNewVisit} ? ", list kept" : "");
       },
       "作業フォルダ " + In("w") +
           " が見つからないため保存できませんでした。来室記録は画面に残っています, list kept",
       {{"w/"s + kLog, std::nullopt}, {"w", std::nullopt}}});
#endif
  return rows;
}

TEST(Attacks, NoneCostsAVisitOrTellsTheTeacherSomethingUntrue) {
  for (const Attack& attack : Attacks()) {
    EXPECT_EQ(testsupport::Attempt(attack), "") << attack.name;
  }
}

}  // namespace
}  // namespace records
