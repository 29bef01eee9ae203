/*
 * Records a folder tree as a map sorted by name and compares two such maps entry by entry. Times
 * are not kept, so rewriting a file with the same bytes is no difference. Compare snapshots of one
 * run only, since std::hash may give other values in another.
 */
#include "tests/support/snapshot.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <string_view>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

std::size_t HashOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

EntryState StateOf(const fs::directory_entry& entry) {
  // The link's own status; status() would report what it points to. Directories and other kinds
  // keep size and hash 0.
  const fs::file_status status = entry.symlink_status();
  EntryState state{status.type(), status.permissions()};
  if (status.type() == fs::file_type::symlink) {
    const std::string target = fs::read_symlink(entry.path()).string();
    state.size = target.size();
    state.contentHash = HashOf(target);
  } else if (status.type() == fs::file_type::regular) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    state.size = bytes.size();
    state.contentHash = HashOf(bytes);
  }
  return state;
}

}  // namespace

FolderSnapshot Snapshot(const fs::path& folder) {
  FolderSnapshot snapshot;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    snapshot[fs::relative(entry.path(), folder).string()] = StateOf(entry);
  }
  return snapshot;
}

std::string Differences(const FolderSnapshot& before, const FolderSnapshot& after) {
  std::string report;
  // Removed and changed names come first, then added ones; a file renamed from a to b gives
  // "removed: a" and "added: b".
  for (const auto& [name, state] : before) {
    const auto now = after.find(name);
    if (now == after.end()) {
      report += "removed: " + name + "\n";
    } else if (!(now->second == state)) {
      report += "changed: " + name + "\n";
    }
  }
  for (const auto& [name, state] : after) {
    if (!before.contains(name)) report += "added: " + name + "\n";
  }
  return report;
}

}  // namespace testsupport
