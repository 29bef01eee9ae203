/*
 * Keeps the class list and rosters of each ended school year in an archive folder, and answers
 * which folder holds the lists of a given year. StartSchoolYear fills an archive and then writes
 * the year record. ListsOfSchoolYear reads both back, taking the archive first and the current
 * lists otherwise. RecordLeavers and ReadLeavers share one further file in the archive folder, a
 * line for each child who left. No state is held in memory between calls: everything is read from
 * disk again.
 */
#include "records/schoolyears.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

#include "records/codepage.h"
#include "records/dates.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"
#include "records/lines.h"
#include "records/reflists.h"

namespace records {
namespace {

// A copy of the file's bytes, made only when no entry of that name exists: a
// file of its own, so that a list edited in place later changes no archive.
void CopyUnlessThere(std::string_view from, std::string_view to) {
  if (ReadFileUnlessMissing(to)) return;
  CreateExclusive(to, ReadWholeFile(from));
}

}  // namespace

Bytes YearRecordPath(std::string_view folder) {
  return JoinPath(JoinPath(folder, ListArchiveName()), Sjis("年度.TXT"));
}

Bytes ListArchiveName() { return Bytes(FolderNameOf(WorkingName::ListArchive)); }

Bytes YearArchiveFolder(std::string_view folder, int schoolYear) {
  return JoinPath(JoinPath(folder, ListArchiveName()), std::to_string(schoolYear) + Sjis("年度"));
}

std::vector<int> ArchivedSchoolYears(std::string_view folder) {
  const Bytes archives = JoinPath(folder, ListArchiveName());
  const Bytes ending = Sjis("年度");
  std::vector<int> years;
  if (!EntryExists(folder, ListArchiveName())) return years;
  Lines names;
  try {
    names = ListFolder(archives);
  } catch (const PlatformError&) {
    // An archive folder that cannot be listed counts as holding no years; the error goes no
    // further.
    return years;
  }
  for (const Bytes& name : names) {
    if (!name.ends_with(ending)) continue;
    const std::string_view digits = std::string_view(name).substr(0, name.size() - ending.size());
    int year = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), year);
    // The whole name before the ending must be a number of four characters: 2025年度 gives 2025,
    // while 25年度 and 2025b年度 are passed over.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.size() != 4) continue;
    // StartSchoolYear copies the class list last, so a folder without one is an unfinished archive
    // and is left out.
    if (EntryExists(JoinPath(archives, name), ClassListName())) years.push_back(year);
  }
  std::sort(years.begin(), years.end());
  return years;
}

Bytes YearLinksPath(std::string_view folder, int endingYear) {
  return JoinPath(YearArchiveFolder(folder, endingYear), Bytes(FolderNameOf(WorkingName::YearLinks)));
}

std::optional<int> CurrentListsYear(std::string_view folder) {
  const auto text = ReadFileUnlessMissing(YearRecordPath(folder));
  if (!text) return std::nullopt;
  int year = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), year);
  // Parsing stops at the first byte that is no digit, so the line break after the number does no
  // harm: "2026" with CR LF gives 2026. An empty or non-numeric record counts as no record.
  if (error != std::errc() || end == text->data() || year < 1) return std::nullopt;
  return year;
}

YearLists ListsOfSchoolYear(std::string_view folder, int schoolYear) {
  const Bytes archive = YearArchiveFolder(folder, schoolYear);
  if (EntryExists(archive, ClassListName())) return {archive, false};
  const auto current = CurrentListsYear(folder);
  // With 2026 recorded and no archive for 2024, asking for 2024 gives the current folder with
  // standIn true; asking for 2026 gives it with standIn false.
  return {Bytes(folder), current.has_value() && *current != schoolYear};
}

Bytes LeaversPath(std::string_view folder) {
  return JoinPath(JoinPath(folder, ListArchiveName()), Sjis("転出.CSV"));
}

void RecordLeavers(std::string_view folder, const Date& day, std::string_view className,
                   const Lines& rosterLines) {
  if (rosterLines.empty()) return;
  const Bytes archives = JoinPath(folder, ListArchiveName());
  if (!MakeFolder(archives)) throw FileCreateError(archives);
  const Bytes path = LeaversPath(folder);
  Bytes text = ReadFileUnlessMissing(path).value_or(Bytes());
  // A last line without its line break gets one, or the first new entry would run on into it.
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
  // The parentheses matter: date + ',' alone would add a number to a char pointer instead of
  // joining text.
  for (const Bytes& line : rosterLines) text += date + (',' + Bytes(className)) + ',' + line + "\r\n";
  ReplaceFile(path, text);
}

std::vector<Leaver> ReadLeavers(std::string_view folder) {
  std::vector<Leaver> leavers;
  const auto text = ReadFileUnlessMissing(LeaversPath(folder));
  if (!text) return leavers;
  ForEachLine(*text, [&](std::string_view line) {
    const std::size_t first = line.find(',');
    if (first == std::string_view::npos) return;
    const std::size_t second = line.find(',', first + 1);
    if (second == std::string_view::npos) return;
    Date day{};
    char tail = 0;
    const Bytes date(line.substr(0, first));
    // The trailing %c catches anything after the day: exactly three conversions means that the
    // date ended there, while 2026-06-12x yields four and is skipped.
    if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &day.year, &day.month, &day.day, &tail) != 3 ||
        !IsValidDate(day)) {
      return;
    }
    leavers.push_back(
        {day, Bytes(line.substr(first + 1, second - first - 1)), Bytes(line.substr(second + 1))});
  });
  return leavers;
}

void StartSchoolYear(std::string_view folder, int newYear) {
  const Bytes archives = JoinPath(folder, ListArchiveName());
  const Bytes archive = YearArchiveFolder(folder, newYear - 1);
  const Bytes classes = JoinPath(folder, RosterFolderName());
  const Bytes archivedClasses = JoinPath(archive, RosterFolderName());
  // Outer folders come first, as each one lies inside the one before it.
  for (const Bytes& made : {archives, archive, archivedClasses}) {
    if (!MakeFolder(made)) throw FileCreateError(made);
  }
  // The rosters first, the class list last: an archive with its Class.TXT is
  // whole.
  for (const Bytes& name : ListFolder(classes)) {
    if (!FileNameEndsWith(name, ".CSV")) continue;
    const Bytes from = JoinPath(classes, name);
    if (!ReadFileUnlessMissing(from)) continue;
    CopyUnlessThere(from, JoinPath(archivedClasses, name));
  }
  CopyUnlessThere(JoinPath(folder, ClassListName()), JoinPath(archive, ClassListName()));
  // Written only after every copy has succeeded: a copy that throws leaves the previous year on
  // record, and the start can be repeated.
  ReplaceFile(YearRecordPath(folder), std::to_string(newYear) + "\r\n");
}

}  // namespace records
