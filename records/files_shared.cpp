// The parts of the file functions that are the same on every system: they
// only join names and call the system's own forms.

#include "records/codepage.h"
#include "records/files.h"

namespace records {

Bytes JoinPath(std::string_view folder, std::string_view name) {
  Bytes path(folder);
  path += kFolderSeparator;
  path += name;
  return path;
}

namespace {
FileStepObserver fileStepObserver = nullptr;
}  // namespace

void ObserveFileSteps(FileStepObserver observer) { fileStepObserver = observer; }

void FileStepDone(std::string_view step) {
  if (fileStepObserver != nullptr) fileStepObserver(step);
}

void RemoveLeftoverReplacements(std::string_view folder, std::string_view name) {
  // The temporary names of FileReplacement: "." + the name + "." + six
  // characters, the name being this one or one that begins with it and ".".
  const Bytes prefix = "." + Bytes(name) + ".";
  for (const Bytes& entry : ListFolder(folder)) {
    if (entry.size() >= prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0 &&
        entry[entry.size() - 7] == '.') {
      const Bytes path = JoinPath(folder, entry);
      if (!RemoveFile(path) && FolderExists(path)) RemoveTree(path);
    }
  }
}

void RemoveLeftoversBeside(std::string_view path) {
  const std::size_t separator = path.find_last_of(kFolderSeparator == '/' ? "/" : "\\/");
  if (separator == std::string_view::npos) {
    RemoveLeftoverReplacements(".", path);
  } else {
    RemoveLeftoverReplacements(separator == 0 ? path.substr(0, 1) : path.substr(0, separator),
                               path.substr(separator + 1));
  }
}

void WriteExportFile(std::string_view path, std::string_view content) {
  RemoveLeftoversBeside(path);
  ReplaceFile(path, content, NewFileAccess::OwnerOnly);
}

bool FileNameEndsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::size_t start = name.size() - ending.size();
  std::size_t at = 0;
  while (at < start) at += IsLeadByte(static_cast<unsigned char>(name[at])) ? 2 : 1;
  if (at != start) return false;
  const auto folded = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  const bool ignoreCase = NamesIgnoreCase();
  for (std::size_t i = 0; i < ending.size(); ++i) {
    const char a = name[start + i], b = ending[i];
    if (a != b && !(ignoreCase && folded(a) == folded(b))) return false;
  }
  return true;
}

}  // namespace records
