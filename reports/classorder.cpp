/*
 * Looks for the class file before reading it, so that a missing one gives no lines.
 */
#include "reports/classorder.h"

#include "records/files.h"
#include "records/lines.h"

namespace reports {

records::Lines ReadClassOrder(std::string_view folder) {
  if (!records::EntryExists(folder, "Class.TXT")) return {};
  return records::SplitLines(records::ReadWholeFile(records::JoinPath(folder, "Class.TXT")));
}

}  // namespace reports
