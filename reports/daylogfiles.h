#pragma once
// The day logs found in the working folder, each with its date and kind,
// read back from its name as the entry windows would write it. No Qt.

#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/files.h"
#include "records/kind.h"
#include "records/regional.h"

namespace reports {

// A day log of the folder: a file whose name is the one DayLogPath gives to
// some date and kind under the regional settings.
struct DayLogFile {
  records::Date date;
  records::TVisitKind kind;
  records::Bytes path;
  records::FolderEntry entry;
  friend bool operator==(const DayLogFile&, const DayLogFile&) = default;
};

// Every day log of the folder, by date, internal medicine first. A name
// counts when its stem reads back as a date (now gives the century of
// two-digit years) whose stem is that name again, so 2010-4-9H.CSV, which no
// entry window would open, is none. Throws records::FileOpenError(folder)
// when the folder cannot be read.
// Each entry's stamp is filled when asked for.
std::vector<DayLogFile> FindDayLogs(std::string_view folder, const records::RegionalSettings& settings,
                                    const records::Moment& now,
                                    records::EntryDetail detail = records::EntryDetail::Names);

}  // namespace reports
