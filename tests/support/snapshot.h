#pragma once
// Every entry under a folder as it stands, to show that an operation changed
// no file that it should not have: links are recorded, never followed.

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

struct EntryState {
  std::filesystem::file_type type = std::filesystem::file_type::none;
  std::filesystem::perms perms = std::filesystem::perms::none;
  std::size_t size = 0;
  std::size_t contentHash = 0;  // of a file's bytes, or of a link's target
  friend bool operator==(const EntryState&, const EntryState&) = default;
};

// Keyed by the path relative to the folder.
using FolderSnapshot = std::map<std::string, EntryState>;

FolderSnapshot Snapshot(const std::filesystem::path& folder);

// The entries whose state differs between two snapshots, or that only one
// holds, one per line; empty when none.
std::string Differences(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace testsupport
