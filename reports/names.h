#pragma once
// A report that leaves the health room carries no child's name: each name
// is given as the student's class and number instead. No Qt; every text is
// a CP932 byte string.

#include <string_view>

#include "records/bytes.h"
#include "reports/report.h"

namespace reports {

// What a report without names says of them.
records::Bytes NamesHiddenNote();

// 1-1 03番: who a student is, without the name.
records::Bytes StudentLabel(std::string_view className, std::string_view number);

// A visit line as loaded, its name column given as StudentLabel of its
// class and number columns; a line of too few columns to hold a name stays
// as it is.
records::Bytes LineWithoutName(std::string_view line);

// Every name in the report's tables given as StudentLabel: the frequent
// visitors, the day's sheets and the lines that no table could read; the
// heading says so.
void HideNames(Report& report);

}  // namespace reports
