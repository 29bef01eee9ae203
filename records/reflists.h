#pragma once
// The reference lists of the working folder: classes, rosters, complaints.
// Each is read afresh from the working folder at every call.

#include "records/bytes.h"
#include "records/kind.h"

namespace records {

Lines LoadClassList();
Lines LoadComplaintList(TVisitKind kind);
// The same lists of another folder than the working one, read the same way:
// every reader of a list, the entry windows' and the reports', reads it here.
Lines LoadClassList(std::string_view folder);
Lines LoadComplaintList(std::string_view folder, TVisitKind kind);

// The file names of the lists in the folder, in CP932.
Bytes ClassListName();                     // Class.TXT
Bytes ComplaintListName(TVisitKind kind);  // 内科ITEM.CSV, 外科ITEM.CSV
Bytes RosterFolderName();                  // class

// The roster class/<name>.CSV. A name that would lead out of the folder
// "class" opens nothing and fails like a missing file. A line whose fields are
// quoted as in a CSV file of another program comes unquoted. A first line
// of fields whose first holds no digit heads the columns and is no student.
Lines LoadRoster(std::string_view className);
// The same in another folder than the working one.
Lines LoadRoster(std::string_view folder, std::string_view className);

}  // namespace records
