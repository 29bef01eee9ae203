/*
 * Answers name questions for the readers and the export guard: fixed names and dated notes are
 * looked up in kFolderNames through Matches, while day logs are told by their ending and a digit.
 */
#include "records/foldernames.h"

#include <algorithm>

#include "records/ascii.h"

namespace records {

bool MayBeDayLogName(std::string_view name) {
  for (const std::string_view ending : {kInternalLogEnding, kSurgicalLogEnding}) {
    // A bare "H.CSV" has no stem and is passed over; the subtractions below also need the longer
    // name, or they would wrap.
    if (name.size() <= ending.size()) continue;
    if (!EqualsIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending)) continue;
    const std::string_view stem = name.substr(0, name.size() - ending.size());
    // "growth.csv" ends in "h.csv", but its stem "growt" holds no digit, so it is no day log.
    if (std::any_of(stem.begin(), stem.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
  }
  return false;
}

namespace {

// "YYYY-MM-DD.TXT" after a DatedText row's name: its length, and its end.
constexpr std::size_t kDatedTextTail = 14;
constexpr std::string_view kDatedTextEnding = ".TXT";

bool Matches(const FolderName& row, std::string_view name) {
  if (row.form == NameForm::Exact) return EqualsIgnoringAsciiCase(row.name, name);
  // The length goes first: in a name under four bytes the last substr would start out of range and
  // throw. A four-byte row name needs 18 bytes in all.
  return name.size() == row.name.size() + kDatedTextTail &&
         EqualsIgnoringAsciiCase(name.substr(0, row.name.size()), row.name) &&
         EqualsIgnoringAsciiCase(name.substr(name.size() - kDatedTextEnding.size()), kDatedTextEnding);
}

}  // namespace

bool IsNameOf(WorkingName entry, std::string_view name) {
  // The cast works as an index because the header's static_assert holds each row at its id's
  // place.
  return Matches(kFolderNames[static_cast<std::size_t>(entry)], name);
}

bool IsRefusedFolderName(std::string_view name) {
  return std::any_of(kFolderNames.begin(), kFolderNames.end(),
                     [&](const FolderName& row) { return row.refusedByExport && Matches(row, name); });
}

bool IsRefusedFolder(std::string_view name) {
  return std::any_of(kFolderNames.begin(), kFolderNames.end(), [&](const FolderName& row) {
    // Without the type test, "class.txt" would count as a folder too.
    return row.refusedByExport && row.type == EntryType::Folder && Matches(row, name);
  });
}

}  // namespace records
