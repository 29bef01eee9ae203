#include "records/foldernames.h"

#include <algorithm>

#include "records/ascii.h"

namespace records {

bool MayBeDayLogName(std::string_view name) {
  for (const std::string_view ending : {kInternalLogEnding, kSurgicalLogEnding}) {
    if (name.size() <= ending.size()) continue;
    if (!EqualsIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending)) continue;
    const std::string_view stem = name.substr(0, name.size() - ending.size());
    if (std::any_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  }
  return false;
}

bool IsRefusedFolderName(std::string_view name) {
  return std::any_of(kFolderNames.begin(), kFolderNames.end(), [&](const FolderName& row) {
    return row.refusedByExport && EqualsIgnoringAsciiCase(row.name, name);
  });
}

bool IsRefusedFolder(std::string_view name) {
  return std::any_of(kFolderNames.begin(), kFolderNames.end(), [&](const FolderName& row) {
    return row.refusedByExport && row.type == EntryType::Folder && EqualsIgnoringAsciiCase(row.name, name);
  });
}

}  // namespace records
