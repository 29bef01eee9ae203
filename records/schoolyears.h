#pragma once
// The school years' lists: when a school year starts, the class list and the
// rosters of the year that ends are kept in an archive of the working folder,
// 名簿/<year>年度/ (its own Class.TXT and class/<class>.CSV), so that a
// report of a past period counts the students of its own year. The folder's
// current lists stay where they are; no reader takes the archive for them,
// nor for day logs.

#include <optional>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"

namespace records {

// 名簿, the archive's folder in the working folder (CP932).
Bytes ListArchiveName();

// folder/名簿/<schoolYear>年度.
Bytes YearArchiveFolder(std::string_view folder, int schoolYear);

// The school years whose lists 名簿 keeps (its folders <year>年度 holding a
// class list), in order; none when there is no 名簿.
std::vector<int> ArchivedSchoolYears(std::string_view folder);

// The links the teacher confirmed between the children of a school year and
// of the next, kept in the ending year's archive: 名簿/<year>年度/引継ぎ.TXT.
Bytes YearLinksPath(std::string_view folder, int endingYear);

// folder/名簿/年度.TXT, where the start of a school year records it.
Bytes YearRecordPath(std::string_view folder);

// The school year the folder's current lists are of, as the last start of a
// school year recorded it (名簿/年度.TXT); nothing when none was started in
// the program. Throws FileOpenError when the record cannot be read.
std::optional<int> CurrentListsYear(std::string_view folder);

// Where the lists of a school year are: the folder holding its Class.TXT and
// class/.
struct YearLists {
  Bytes folder;
  // No archive holds the year, and it is not the current lists' own: today's
  // lists stand in for it. (A folder where no year was ever started takes its
  // lists for every year, as always, and says nothing.)
  bool standIn = false;
};
YearLists ListsOfSchoolYear(std::string_view folder, int schoolYear);

// Starts school year newYear: the class list and every roster of class/ are
// copied into the archive of newYear - 1 (a file already there is left as it
// is, so that a start cut short can be made again), then newYear is recorded
// as the current lists' year. Nothing of the current lists changes. Throws
// PlatformError naming the file that could not be read or made.
void StartSchoolYear(std::string_view folder, int newYear);

// The children taken out of a roster because they left the school (転出),
// one a line in 名簿/転出.CSV, code page 932, CR LF: the date, the class and
// the roster line as it was, fields joined by commas:
//
//   2026-06-12,1-1,01,青木　一郎,男,あおきいちろう,20250001
//
// Their visits stay in the day logs; this keeps who they were and when they
// left once the rosters no longer name them.
Bytes LeaversPath(std::string_view folder);

// Adds the lines of the children who left the class on the day, after those
// already kept, in one step. Throws FileCreateError or StreamWriteError.
void RecordLeavers(std::string_view folder, const Date& day, std::string_view className,
                   const Lines& rosterLines);

struct Leaver {
  Date day;
  Bytes className;
  Bytes rosterLine;
};

// The children of 名簿/転出.CSV in its order; nothing when there is none. A
// line whose date cannot be read is passed over. Throws FileOpenError when
// the file is there but cannot be read.
std::vector<Leaver> ReadLeavers(std::string_view folder);

}  // namespace records
