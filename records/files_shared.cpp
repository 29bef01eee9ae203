// The parts of the file functions that are the same on every system: they
// only join names and call the system's own forms.

#include "records/files.h"

namespace records {

Bytes JoinPath(std::string_view folder, std::string_view name) {
  Bytes path(folder);
  path += kFolderSeparator;
  path += name;
  return path;
}

void RemoveLeftoverReplacements(std::string_view folder, std::string_view name) {
  // The temporary names of FileReplacement: "." + the name + "." + six
  // characters, the name being this one or one that begins with it and ".".
  const Bytes prefix = "." + Bytes(name) + ".";
  for (const Bytes& entry : ListFolder(folder)) {
    if (entry.size() >= prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0 &&
        entry[entry.size() - 7] == '.') {
      RemoveFile(JoinPath(folder, entry));
    }
  }
}

}  // namespace records
