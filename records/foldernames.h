#pragma once
// The names of the working folder's own files and folders, in one table. The
// readers, the writers and the export guard (reports/outputguard.*) take
// every name from here. A new kind of file or folder of the working folder is
// one new row of kFolderNames (and its id): the export guard then refuses to
// write over it, and the readers of day logs already pass it by, as its name
// is not a day log's.

#include <array>
#include <cstddef>
#include <string_view>

#include "records/kind.h"

namespace records {

enum class WorkingName {
  ClassList,           // Class.TXT
  Rosters,             // class/
  Backups,             // backup/
  InternalComplaints,  // 内科ITEM.CSV
  SurgicalComplaints,  // 外科ITEM.CSV
  Settings,            // hokenshitsu.ini
  Recovery,            // recovery/
  ListArchive,         // 名簿/
  InjuryCases,         // 災害共済給付/
  DayNotes,            // 日誌YYYY-MM-DD.TXT
  CareNotes,           // 要配慮.CSV
};

enum class EntryType { File, Folder };

// How a row's name is matched: as it stands, or as the start of a name that a
// date (YYYY-MM-DD) and ".TXT" complete. Either way without regard to ASCII
// case.
enum class NameForm { Exact, DatedText };

struct FolderName {
  WorkingName id;
  std::string_view name;  // CP932, as it is created; matched without regard to ASCII case
  EntryType type;
  NameForm form;
  std::string_view what;  // what it holds, for the reader of this table
  bool refusedByExport;   // a report is never written over it (or, for a folder, into it)
};

// The CP932 names are written as bytes so that the table is a constant:
// 内科 is 93 E0 89 C8, 外科 8A 4F 89 C8, 名簿 96 BC 95 EB, 災害共済給付
// 8D D0 8A 51 8B A4 8D CF 8B 8B 95 74, 日誌 93 FA 8E 8F, 要配慮 97 76 94 7A 97 B6
// (a test holds them to
// their text).
inline constexpr std::array kFolderNames{
    FolderName{.id = WorkingName::ClassList,
               .name = "Class.TXT",
               .type = EntryType::File,
               .form = NameForm::Exact,
               .what = "the class list, one class name a line",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Rosters,
               .name = "class",
               .type = EntryType::Folder,
               .form = NameForm::Exact,
               .what = "one roster per class, named after the class with .CSV",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Backups,
               .name = "backup",
               .type = EntryType::Folder,
               .form = NameForm::Exact,
               .what = "the kept versions of each day log",
               .refusedByExport = true},
    FolderName{.id = WorkingName::InternalComplaints,
               .name = "\x93\xE0\x89\xC8ITEM.CSV",
               .type = EntryType::File,
               .form = NameForm::Exact,
               .what = "the internal-medicine complaint list",
               .refusedByExport = true},
    FolderName{.id = WorkingName::SurgicalComplaints,
               .name = "\x8A\x4F\x89\xC8ITEM.CSV",
               .type = EntryType::File,
               .form = NameForm::Exact,
               .what = "the surgical complaint list",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Settings,
               .name = "hokenshitsu.ini",
               .type = EntryType::File,
               .form = NameForm::Exact,
               .what = "the school's settings, Qt's INI form in UTF-8",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Recovery,
               .name = "recovery",
               .type = EntryType::Folder,
               .form = NameForm::Exact,
               .what = "the entry windows' visits not yet saved, one file per window",
               .refusedByExport = true},
    FolderName{.id = WorkingName::ListArchive,
               .name = "\x96\xBC\x95\xEB",
               .type = EntryType::Folder,
               .form = NameForm::Exact,
               .what = "the lists of each school year, kept when a new one begins",
               .refusedByExport = true},
    FolderName{.id = WorkingName::InjuryCases,
               .name = "\x8D\xD0\x8A\x51\x8B\xA4\x8D\xCF\x8B\x8B\x95\x74",
               .type = EntryType::Folder,
               .form = NameForm::Exact,
               .what = "the injury-benefit cases, one file per case",
               .refusedByExport = true},
    FolderName{.id = WorkingName::DayNotes,
               .name = "\x93\xFA\x8E\x8F",
               .type = EntryType::File,
               .form = NameForm::DatedText,
               .what = "the notes of a day (weather, article), one file per date",
               .refusedByExport = true},
    FolderName{.id = WorkingName::CareNotes,
               .name = "\x97\x76\x94\x7A\x97\xB6.CSV",
               .type = EntryType::File,
               .form = NameForm::Exact,
               .what = "each child's standing care note (allergies, asthma...), one child a line",
               .refusedByExport = true},
};

// Each row stands at the place of its id, so that FolderNameOf is an index.
constexpr bool RowsInOrderOfTheirIds() {
  for (std::size_t i = 0; i < kFolderNames.size(); ++i) {
    if (static_cast<std::size_t>(kFolderNames[i].id) != i) return false;
  }
  return true;
}
static_assert(RowsInOrderOfTheirIds(), "kFolderNames: each row at the place of its id");

// The name of an entry of the working folder (CP932); for a DatedText row,
// the start of its names.
constexpr std::string_view FolderNameOf(WorkingName entry) {
  return kFolderNames[static_cast<std::size_t>(entry)].name;
}

// The complaint list of a kind of visit.
constexpr WorkingName ComplaintListOf(TVisitKind kind) {
  return kind == vkInternal ? WorkingName::InternalComplaints : WorkingName::SurgicalComplaints;
}

// Whether a name (no folder; CP932) is one of the row's, ASCII letters in
// either case.
bool IsNameOf(WorkingName entry, std::string_view name);

// The day logs: a date's stem followed by its kind's ending. The export guard
// takes any name with one of these endings, in any case, whose stem holds a
// digit for a day log under some date form (every date form writes digits,
// and no trail byte of a CP932 character is one).
inline constexpr std::string_view kInternalLogEnding = "H.CSV";
inline constexpr std::string_view kSurgicalLogEnding = "G.CSV";
constexpr std::string_view DayLogEndingOf(TVisitKind kind) {
  return kind == vkInternal ? kInternalLogEnding : kSurgicalLogEnding;
}

// Whether a file name (no folder; CP932) reads as a day log under some date
// form, as the export guard takes it: see above.
bool MayBeDayLogName(std::string_view name);

// Whether a file or folder name (no folder; CP932) is one of kFolderNames
// that the export guard refuses, matched without regard to ASCII case.
bool IsRefusedFolderName(std::string_view name);

// Whether anything inside a folder of this name (CP932) is refused too.
bool IsRefusedFolder(std::string_view name);

}  // namespace records
