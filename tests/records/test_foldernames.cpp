#include <gtest/gtest.h>

#include <set>

#include "records/codepage.h"
#include "records/foldernames.h"

namespace records {
namespace {

// The table's names are bytes in the source: they are the names the
// program has always created.
TEST(FolderNames, AreTheNamesOfTheWorkingFolder) {
  EXPECT_EQ(FolderNameOf(WorkingName::ClassList), "Class.TXT");
  EXPECT_EQ(FolderNameOf(WorkingName::Rosters), "class");
  EXPECT_EQ(FolderNameOf(WorkingName::Backups), "backup");
  EXPECT_EQ(FolderNameOf(ComplaintListOf(vkInternal)), Sjis("内科ITEM.CSV"));
  EXPECT_EQ(FolderNameOf(ComplaintListOf(vkSurgical)), Sjis("外科ITEM.CSV"));
  EXPECT_EQ(FolderNameOf(WorkingName::Settings), "hokenshitsu.ini");
  EXPECT_EQ(FolderNameOf(WorkingName::Recovery), "recovery");
  EXPECT_EQ(FolderNameOf(WorkingName::ListArchive), Sjis("名簿"));
  EXPECT_EQ(FolderNameOf(WorkingName::InjuryCases), Sjis("災害共済給付"));
  EXPECT_EQ(FolderNameOf(WorkingName::DayNotes), Sjis("日誌"));
  EXPECT_EQ(FolderNameOf(WorkingName::CareNotes), Sjis("要配慮.CSV"));
  EXPECT_EQ(DayLogEndingOf(vkInternal), "H.CSV");
  EXPECT_EQ(DayLogEndingOf(vkSurgical), "G.CSV");
}

TEST(FolderNames, AreDistinctWhateverTheCase) {
  std::set<std::string> folded;
  for (const FolderName& row : kFolderNames) {
    std::string name(row.name);
    for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    EXPECT_TRUE(folded.insert(name).second) << row.name;
    EXPECT_FALSE(MayBeDayLogName(row.name)) << row.name;
  }
}

TEST(FolderNames, RefusedNamesAndFolders) {
  const struct {
    std::string_view name;
    bool refused;
    bool refusedFolder;
  } cases[] = {
      {"Class.TXT", true, false},
      {"CLASS.txt", true, false},
      {"class", true, true},
      {"Class", true, true},
      {"BACKUP", true, true},
      {"backups", false, false},
      {"Class.TXT.bak", false, false},
      {"HOKENSHITSU.INI", true, false},
      {"Recovery", true, true},
      {"report.csv", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsRefusedFolderName(c.name), c.refused) << c.name;
    EXPECT_EQ(IsRefusedFolder(c.name), c.refusedFolder) << c.name;
  }
  // The complaint lists: the kanji's bytes are matched exactly, the ASCII
  // in any case; 内科 in another code is another name.
  EXPECT_TRUE(IsRefusedFolderName(Sjis("内科item.csv")));
  EXPECT_TRUE(IsRefusedFolderName(Sjis("外科Item.Csv")));
  EXPECT_FALSE(IsRefusedFolderName(Sjis("歯科ITEM.CSV")));
  EXPECT_TRUE(IsRefusedFolder(Sjis("名簿")));
  EXPECT_TRUE(IsRefusedFolder(Sjis("災害共済給付")));
  // The day's notes: 日誌, a date and .TXT, as a file and not a folder.
  EXPECT_TRUE(IsRefusedFolderName(Sjis("日誌2026-12-18.TXT")));
  EXPECT_TRUE(IsRefusedFolderName(Sjis("日誌2026-12-18.txt")));
  EXPECT_FALSE(IsRefusedFolderName(Sjis("日誌2026-12-1.TXT")));
  EXPECT_FALSE(IsRefusedFolderName(Sjis("日誌.TXT")));
  EXPECT_FALSE(IsRefusedFolder(Sjis("日誌2026-12-18.TXT")));
}

TEST(FolderNames, NamesThatMayBeDayLogs) {
  const struct {
    std::string_view name;
    bool dayLog;
  } cases[] = {
      {"20250615H.CSV", true}, {"2025-06-15g.csv", true}, {"1H.CSV", true},         {"H.CSV", false},
      {"xH.CSV", false},       {"2025H.CSVX", false},     {"20250615H.TXT", false}, {"2025.csv", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MayBeDayLogName(c.name), c.dayLog) << c.name;
  // A trail byte is never a digit: ソ (83 5C) and 表 (95 5C) give none.
  EXPECT_FALSE(MayBeDayLogName(Sjis("表ソH.CSV")));
  EXPECT_TRUE(MayBeDayLogName(Sjis("令和7年H.CSV")));
}

}  // namespace
}  // namespace records
