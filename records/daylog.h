#pragma once
// The stored form of day logs and their reading and writing.

#include "records/bytes.h"
#include "records/visitlist.h"

namespace records {

// Every value in double quotes: each comma becomes "," and a double quote
// stands at either end.
Bytes QuoteLine(std::string_view line);

// Every double quote removed.
Bytes UnquoteLine(std::string_view stored);

// Writes the stored lines, each followed by CR LF, in place of the log. After
// success the list holds the stored forms; after a failure it is unchanged
// and so is the earlier log. Throws FileCreateError or StreamWriteError.
void SaveDayLog(VisitList& list, std::string_view path);

// Replaces the list by the lines of the log, sorted by their stored forms,
// each non-empty line unquoted. Throws FileOpenError; the list is then
// unchanged.
void LoadDayLog(VisitList& list, std::string_view path);

}  // namespace records
