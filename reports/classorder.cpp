/*
 * Reads the class list file of a folder into lines, returning no lines when the folder has no such
 * entry.
 */
#include "reports/classorder.h"

#include "records/files.h"
#include "records/foldernames.h"
#include "records/lines.h"

namespace reports {

records::Lines ReadClassOrder(std::string_view folder) {
  if (!records::EntryExists(folder, records::FolderNameOf(records::WorkingName::ClassList))) return {};
  return records::SplitLines(records::ReadWholeFile(
      records::JoinPath(folder, records::FolderNameOf(records::WorkingName::ClassList))));
}

}  // namespace reports
