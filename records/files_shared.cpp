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

namespace {

std::size_t LastSeparator(std::string_view path) {
  std::size_t last = std::string_view::npos;
  ForEachCharacter(path, [&](std::size_t at, std::size_t length) {
    if (length == 1 && (path[at] == '/' || path[at] == kFolderSeparator)) last = at;
  });
  return last;
}

}  // namespace

std::string_view FileNameOf(std::string_view path) {
  const std::size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view FolderOf(std::string_view path) {
  const std::size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? std::string_view(".") : path.substr(0, separator);
}

bool FileNameEndsWith(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  const std::size_t start = name.size() - ending.size();
  std::size_t at = 0;
  while (at < start) at += CharacterLength(name, at);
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
