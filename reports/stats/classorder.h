#pragma once
// The order of the classes for the tables: the lines of "Class.TXT".

#include "records/bytes.h"
#include "reports/policy/calendar.h"

namespace reports {

// The lines of the folder's "Class.TXT", read as the entry windows read it.
// A folder without one has no order of its own (the classes then follow
// their bytes); one that cannot be read throws records::FileOpenError, one in
// UTF-8 holding a character that CP932 cannot hold records::PlatformError
// naming its line.
records::Lines ReadClassOrder(std::string_view folder);

// The order of the classes for a period's tables: the class list of the
// school year the period begins in, where that year's lists are kept
// (records/schoolyears.h), otherwise the folder's own.
records::Lines ReadClassOrder(std::string_view folder, const Period& period, const SchoolTerms& terms);

}  // namespace reports
