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
};

enum class EntryType { File, Folder };

struct FolderName {
  WorkingName id;
  std::string_view name;  // CP932, as it is created; matched without regard to ASCII case
  EntryType type;
  std::string_view what;  // what it holds, for the reader of this table
  bool refusedByExport;   // a report is never written over it (or, for a folder, into it)
};

// The CP932 names are written as bytes so that the table is a constant:
// 内科 is 93 E0 89 C8, 外科 8A 4F 89 C8 (a test holds them to their text).
inline constexpr std::array kFolderNames{
    FolderName{.id = WorkingName::ClassList,
               .name = "Class.TXT",
               .type = EntryType::File,
               .what = "the class list, one class name a line",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Rosters,
               .name = "class",
               .type = EntryType::Folder,
               .what = "one roster per class, named after the class with .CSV",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Backups,
               .name = "backup",
               .type = EntryType::Folder,
               .what = "the kept versions of each day log",
               .refusedByExport = true},
    FolderName{.id = WorkingName::InternalComplaints,
               .name = "\x93\xE0\x89\xC8ITEM.CSV",
               .type = EntryType::File,
               .what = "the internal-medicine complaint list",
               .refusedByExport = true},
    FolderName{.id = WorkingName::SurgicalComplaints,
               .name = "\x8A\x4F\x89\xC8ITEM.CSV",
               .type = EntryType::File,
               .what = "the surgical complaint list",
               .refusedByExport = true},
    FolderName{.id = WorkingName::Settings,
               .name = "hokenshitsu.ini",
               .type = EntryType::File,
               .what = "the school's settings, Qt's INI form in UTF-8",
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

// The name of an entry of the working folder (CP932).
constexpr std::string_view FolderNameOf(WorkingName entry) {
  return kFolderNames[static_cast<std::size_t>(entry)].name;
}

// The complaint list of a kind of visit.
constexpr std::string_view ComplaintListName(TVisitKind kind) {
  return FolderNameOf(kind == vkInternal ? WorkingName::InternalComplaints : WorkingName::SurgicalComplaints);
}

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
