// The copies of the logs kept between runs are only ever a cache: whatever
// state the cache is in, a run shows what the logs say.
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "records/codepage.h"
#include "records/files.h"
#include "reports/entry/visitindex.h"
#include "reports/logs/logcache.h"
#include "reports/stats/report.h"
#include "tests/support/historyfolder.h"
#include "tests/support/tabletext.h"
#include "tests/support/tempfolder.h"

namespace reports {
namespace {

namespace fs = std::filesystem;
using records::Bytes;
using namespace testsupport;

const records::Moment kNow{{2026, 4, 15}, 10, 0, 0};
const records::RegionalSettings kSettings = records::JapaneseDesktopSettings();

void SetCacheFolder(const std::string& path) {
#ifdef _WIN32
  _putenv_s("HOKENSHITSU_CACHE", path.c_str());
#else
  setenv("HOKENSHITSU_CACHE", path.c_str(), 1);
#endif
}

class CachedFolder : public testing::Test {
 protected:
  void SetUp() override {
    WriteHistoryFolder(folder_);
    SetCacheFolder(NativeOf(cacheRoot_.path() / "cache"));
    records::TakeFoldersForRemote(true);
  }
  void TearDown() override {
    records::TakeFoldersForRemote(false);
    SetCacheFolder("");
    DropLogCaches();
  }

  // What one run shows: the notice for 山田 (2-1) on 15 April and the
  // statistics of March and April 2026, from a new index.
  std::string Run(const records::Moment& now = kNow) const {
    DropLogCaches();
    VisitIndex index;
    index.Refresh(path_, kSettings, now);
    const Notice notice =
        ComputeNotice(index, KeyOfStudent("2-1", Yamada2()), {2026, 4, 15}, records::vkInternal, {});
    const Report report = ReadReport(path_, {{2026, 3, 1}, {2026, 4, 30}}, kSettings, {}, {});
    std::string shown = records::DecodeCp932(NoticeText(notice)) + (notice.frequent ? " !" : "") + "\n";
    for (const Table& table : report.tables) shown += TableText(table);
    return shown;
  }
  // A run with no cache at all.
  std::string RunWithoutCache() const {
    fs::remove_all(cacheRoot_.path() / "cache");
    const std::string shown = Run();
    fs::remove_all(cacheRoot_.path() / "cache");
    return shown;
  }
  fs::path CacheFile() const { return PathOfUtf8(records::DecodeCp932(LogCache::FileOf(path_))); }
  // The log written in place, keeping its name, file, size and time.
  void Rewrite(const char* name, const std::string& bytes) const {
    const fs::path file = folder_.path() / name;
    const auto time = fs::last_write_time(file);
    ASSERT_EQ(fs::file_size(file), bytes.size());
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    fs::last_write_time(file, time);
  }

  TempFolder folder_;
  TempFolder cacheRoot_;
  const Bytes path_ = records::FromNativePath(NativeOf(folder_.path()));
};

// A log that another computer rewrote in the very second the cache copied
// it, to the same size and time, is read again.
TEST_F(CachedFolder, ALogChangedInTheSecondItWasCopiedIsReadAgain) {
  const std::string before = Run();
  ASSERT_TRUE(fs::exists(CacheFile()));
  // 髙橋's fever of that day is gone.
  std::string april10 = folder_.Read("2026-04-10H.CSV");
  const std::size_t fever = april10.find("38.1");
  ASSERT_NE(fever, std::string::npos);
  april10.replace(fever, 4, "36.1");
  Rewrite("2026-04-10H.CSV", april10);
  const std::string cached = Run();
  EXPECT_EQ(cached, RunWithoutCache());
  EXPECT_NE(cached, before);
}

// An index kept for the run looks at the folder again only when a save
// changed it, and a reading stopped half way leaves the index as it was.
TEST_F(CachedFolder, AnIndexKeptForTheRunFollowsEachSave) {
  const auto noticeOf = [](const VisitIndex& index) {
    return records::DecodeCp932(NoticeText(
        ComputeNotice(index, KeyOfStudent("2-1", Yamada2()), {2026, 4, 15}, records::vkInternal, {})));
  };
  VisitIndex index;
  EXPECT_FALSE(index.QuickToRefresh(path_));
  index.Refresh(path_, kSettings, kNow);
  const std::string before = noticeOf(index);
  EXPECT_TRUE(index.QuickToRefresh(path_));

  // Another computer saves a day of the month with 山田 on it.
  folder_.Write("saving.tmp",
                Stored({InternalLine("09:00", ":", "2-1", Yamada2(), "頭痛", "", "休養", "36.5")}));
  fs::rename(folder_.path() / "saving.tmp", folder_.path() / "2026-04-13H.CSV");
  EXPECT_FALSE(index.QuickToRefresh(path_));
  const std::atomic<bool> stop{true};
  index.Refresh(path_, kSettings, kNow, &stop);
  EXPECT_EQ(noticeOf(index), before);
  EXPECT_FALSE(index.QuickToRefresh(path_));

  index.Refresh(path_, kSettings, kNow);
  EXPECT_EQ(before, "今月 4回目・今年度 4回目");
  EXPECT_EQ(noticeOf(index), "今月 5回目・今年度 5回目");
  EXPECT_TRUE(index.QuickToRefresh(path_));

  // A first reading stopped holds nothing.
  VisitIndex stopped;
  stopped.Refresh(path_, kSettings, kNow, &stop);
  EXPECT_FALSE(stopped.Holds(path_));
}

// A cache file cut short, of garbage, damaged in one byte or of an older
// format is passed over and written anew. Its copy of one log is made wrong
// first, for the same stamp (a log rewritten in place to the same size and
// time long after it was copied), which only a cache that is read shows.
TEST_F(CachedFolder, ADamagedOrOlderCacheIsPassedOverAndWrittenAnew) {
  const char* const old = "2026-03-30H.CSV";
  const std::string truth = folder_.Read(old);
  const std::size_t at = truth.find(records::Sjis("腹痛"));
  ASSERT_NE(at, std::string::npos);
  std::string wrong = truth;
  wrong.replace(at, 4, records::Sjis("頭痛"));
  const std::string expected = RunWithoutCache();
  fs::last_write_time(folder_.path() / old,
                      fs::last_write_time(folder_.path() / old) - std::chrono::hours(24));
  Rewrite(old, wrong);
  Run();  // copies the wrong bytes
  Rewrite(old, truth);
  ASSERT_NE(Run(), expected) << "the cache is not read";
  std::ifstream in(CacheFile(), std::ios::binary);
  const std::string poisoned((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();

  const auto older = [&] {
    // The version follows the first line; the check of the last eight bytes
    // is made good again.
    std::string bytes = poisoned.substr(0, poisoned.size() - 8);
    bytes[bytes.find('\n') + 1] = static_cast<char>(LogCache::kVersion - 1);
    std::uint64_t check = LogCache::Check(bytes);
    for (int byte = 0; byte < 8; ++byte, check >>= 8) bytes += static_cast<char>(check & 0xff);
    return bytes;
  };
  std::string flipped = poisoned;
  flipped[flipped.find(records::Sjis("頭痛"))] ^= 1;
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut short", poisoned.substr(0, poisoned.size() / 2)},
      {"cut by its check", poisoned.substr(0, poisoned.size() - 3)},
      {"garbage", std::string(4096, '\x9b')},
      {"empty", ""},
      {"one byte damaged", flipped},
      {"older format", older()},
  };
  for (const auto& c : cases) {
    std::ofstream(CacheFile(), std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(Run(), expected) << c.name;
    // Written anew: the next run is served from it, as true.
    EXPECT_EQ(Run(), expected) << c.name;
    EXPECT_NE(LogCache(path_).StampOf(old), std::nullopt) << c.name;
  }
}

#ifndef _WIN32
TEST_F(CachedFolder, TheCacheIsItsOwnersAlone) {
  Run();
  EXPECT_EQ(fs::status(CacheFile()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(CacheFile().parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
}
#endif

// A cache folder that cannot be made (a file in its way) only costs speed.
TEST_F(CachedFolder, ACacheFolderThatTakesNoFileIsNoError) {
  const std::string expected = RunWithoutCache();
  cacheRoot_.Write("file", "x");
  SetCacheFolder(NativeOf(cacheRoot_.path() / "file" / "cache"));
  EXPECT_EQ(Run(), expected);
  EXPECT_EQ(Run(), expected);
  EXPECT_EQ(LogCache(path_).StampOf("2026-03-30H.CSV"), std::nullopt);
}

// Another computer's change to a log, and when a run with the cache shows it:
// a save (the log replaced) of a recent log at once, as the folder's stamp
// changes with it; of an old log, only once the copy is twelve hours old;
// a log written in place, which leaves the folder's stamp as it was, once
// the last look at the folder's logs is twelve hours old, unless the
// folder's time was too fresh then to vouch for anything: a time of whole
// seconds at the moment of the look, which a save in the same second would
// leave as it was (a time kept to the nanosecond changes with any save).
enum class FolderTime { kDayBack, kNowToTheSecond, kNowFine };
struct Recheck {
  const char* name;
  records::Moment now;  // of the index: an old or a recent log
  bool replaced;
  FolderTime folderTime;  // at the first run
  bool seenAtOnce;
};

class CacheRecheck : public CachedFolder, public testing::WithParamInterface<Recheck> {
 protected:
  void TearDown() override {
    SetCacheClock({});
    CachedFolder::TearDown();
  }
  // What a run shows with no cache in play.
  std::string Truth(const records::Moment& now) const {
    records::TakeFoldersForRemote(false);
    const std::string shown = Run(now);
    records::TakeFoldersForRemote(true);
    return shown;
  }
};

TEST_P(CacheRecheck, AnotherComputersChangeIsSeenWhenItsCheckIsDue) {
  const Recheck& c = GetParam();
  // The cache's clock at the index's moment, and every file's time a day
  // back.
  std::tm local{};
  local.tm_year = c.now.date.year - 1900;
  local.tm_mon = c.now.date.month - 1;
  local.tm_mday = c.now.date.day;
  local.tm_hour = c.now.hour;
  local.tm_isdst = -1;
  const auto start = std::chrono::system_clock::from_time_t(std::mktime(&local));
  std::chrono::hours later{0};
  SetCacheClock([&] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>((start + later).time_since_epoch()).count();
  });
  const auto dayBack = start - std::chrono::hours(24);
  for (const auto& entry : fs::directory_iterator(folder_.path())) {
    if (entry.is_regular_file()) SetModified(entry.path(), dayBack);
  }
  switch (c.folderTime) {
    case FolderTime::kDayBack:
      SetModified(folder_.path(), dayBack);
      break;
    case FolderTime::kNowToTheSecond:
      SetModified(folder_.path(), start);
      break;
    case FolderTime::kNowFine:
      SetModified(folder_.path(), start + std::chrono::microseconds(123'457));
      break;
  }

  const std::string before = Run(c.now);
  const char* const name = "2026-03-30H.CSV";
  std::string changed = folder_.Read(name);
  const std::size_t at = changed.find(records::Sjis("腹痛"));
  ASSERT_NE(at, std::string::npos);
  changed.replace(at, 4, records::Sjis("頭痛") + "X");
  if (c.replaced) {
    folder_.Write("saving.tmp", changed);
    fs::rename(folder_.path() / "saving.tmp", folder_.path() / name);
  } else {
    std::ofstream(folder_.path() / name, std::ios::binary | std::ios::trunc) << changed;
  }
  const std::string truth = Truth(c.now);
  ASSERT_NE(truth, before);

  EXPECT_EQ(Run(c.now), c.seenAtOnce ? truth : before) << c.name;
  later = std::chrono::hours(11);
  EXPECT_EQ(Run(c.now), c.seenAtOnce ? truth : before) << c.name;
  later = std::chrono::hours(13);
  EXPECT_EQ(Run(c.now), truth) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CacheRecheck,
    testing::Values(Recheck{"an old log saved", {{2026, 6, 20}, 10, 0, 0}, true, FolderTime::kDayBack, false},
                    Recheck{"a recent log saved", kNow, true, FolderTime::kDayBack, true},
                    Recheck{"a recent log written in place", kNow, false, FolderTime::kDayBack, false},
                    Recheck{"a recent log written in place, the folder's time fresh", kNow, false,
                            FolderTime::kNowToTheSecond, true},
                    Recheck{"a recent log written in place, the folder's time fresh and fine", kNow, false,
                            FolderTime::kNowFine, false}),
    [](const testing::TestParamInfo<Recheck>& info) {
      std::string name;
      for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
}  // namespace reports
