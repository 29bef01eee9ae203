// The working folder's own files, which no report is written over.

#include <gtest/gtest.h>

#include <filesystem>

#include "records/codepage.h"
#include "reports/policy/outputguard.h"
#include "tests/support/tempfolder.h"

namespace {

using records::Sjis;

TEST(OutputGuard, RefusesEveryFileOfTheFoldersDataHoweverItIsNamed) {
  testsupport::TempFolder folder;
  folder.Write("2026-12-16H.CSV", "visits");
  folder.Write("class/1-1.CSV", "01,a,m");
  folder.Write("backup/2026-12-16H.CSV.1", "visits");
  folder.Write("recovery/20261216H-pc-42.txt", "visits");
  folder.Write("out/kept.txt", "");
#ifndef _WIN32
  // Windows lets only administrators make symbolic links.
  std::filesystem::create_symlink(folder.path() / "2026-12-16H.CSV", folder.path() / "link.csv");
#endif
  const std::string root = folder.path().string();
  const struct {
    std::string path;
    bool refused;
  } cases[] = {
      {"2026-12-16H.CSV", true},
      {"2026-12-16h.csv", true},  // as Windows matches names
      {"2027-1-5G.CSV", true},    // a log not yet there, of another date form
      {"27-01-05g.Csv", true},
      {Sjis("2026年12月16日H.CSV"), true},
      {"Class.TXT", true},
      {"CLASS.txt", true},
      {"Hokenshitsu.INI", true},  // the school's settings
      {Sjis("内科ITEM.CSV"), true},
      {Sjis("外科item.csv"), true},
      {"class/1-1.CSV", true},
      {"Class/report.pdf", true},  // anything inside, new or not
      {"backup/x.xlsx", true},
      {Sjis("名簿"), true},  // the school years' lists
      {Sjis("名簿/2026年度/class/1-1.CSV"), true},
      {Sjis("名簿/2026年度.pdf"), true},
      {Sjis("名簿/2025年度/引継ぎ.TXT"), true},  // the children linked across the years
      {Sjis("引継ぎ.txt"), true},
      {"class", true},
      {"recovery", true},  // the entry windows' unsaved visits
      {"Recovery/20261216H-pc-42.txt", true},
      {"recovery/report.pdf", true},
      {Sjis("災害共済給付"), true},  // the injury-benefit cases
      {Sjis("災害共済給付/2026-12-18-01.txt"), true},
      {Sjis("要配慮.CSV"), true},  // the children's care notes
      {Sjis("要配慮.csv"), true},
      {"./2026-12-16H.CSV", true},
      {"out/../2026-12-16H.CSV", true},
      {root + "/2026-12-16H.CSV", true},
      {root + "/class/2-1.CSV", true},
#ifndef _WIN32
      {"link.csv", true},  // a link leads to the log
#endif
      {"Report.csv", false},
      {"graph.csv", false},  // ends in h.csv, but no date
      {"2026-12-16H.CSV.pdf", false},
      {"2026-12-16.xlsx", false},
      {"out/2026-12-16H.CSV", false},  // no log is read from a folder of its own
      {"out/class.txt", false},
      {"../2026-12-16H.CSV", false},  // outside the folder
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reports::IsWorkingFolderData(root, c.path), c.refused) << records::DecodeCp932(c.path);
  }
}

TEST(OutputGuard, TheMessageNamesTheFile) {
  const records::Bytes message = reports::WorkingFolderDataMessage("2026-12-16H.CSV");
  EXPECT_NE(message.find("2026-12-16H.CSV"), records::Bytes::npos);
}

}  // namespace
