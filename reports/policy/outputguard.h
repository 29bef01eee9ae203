#pragma once
// The files that a report is never written over: the working folder's own
// data. The command line and every export of the windows ask here before
// they write.

#include <string_view>

#include "records/bytes.h"

namespace reports {

// Whether writing to path (CP932; relative to the working folder, or
// absolute) would replace a file of the working folder's data, or a folder
// of it: a name that reads as a day log under any date form
// (records::MayBeDayLogName), a name of the working folder's table
// (records::kFolderNames), and anything inside a folder of that table. Names
// are matched without regard to case, as Windows matches them; links and
// ".." are followed to where they lead.
bool IsWorkingFolderData(std::string_view folder, std::string_view path);

// The message that refuses such a path, naming it (CP932).
records::Bytes WorkingFolderDataMessage(std::string_view path);

// The message that refuses a path with a character that code page 932
// cannot hold, naming it as near as code page 932 can (CP932): the program
// writes no file of another name in its place.
records::Bytes UnstorablePathMessage(std::string_view approximation);

}  // namespace reports
