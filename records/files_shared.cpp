// The parts of the file functions that are the same on every system: they
// only join names and call the system's own forms.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "records/codepage.h"
#include "records/files.h"

namespace records {

Bytes JoinPath(std::string_view folder, std::string_view name) {
  Bytes path(folder);
  path += kFolderSeparator;
  path += name;
  return path;
}

std::size_t LastSeparator(std::string_view path) {
  std::size_t last = std::string_view::npos;
  ForEachCharacter(path, [&](std::size_t at, std::size_t length) {
    if (length == 1 && (path[at] == '/' || path[at] == kFolderSeparator)) last = at;
  });
  return last;
}

std::string_view FileNameOf(std::string_view path) {
  const std::size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string_view FolderOf(std::string_view path) {
  const std::size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? std::string_view(".") : path.substr(0, separator);
}

bool SameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return a.size() == b.size() && FileNameEndsWith(a, b);
}

unsigned NewFolderMode(std::string_view parent) {
  const unsigned file = NewFileMode(parent);
  unsigned folder = 0700 | (file & 0066);
  if (file & 0040) folder |= 0010;
  if (file & 0004) folder |= 0001;
  return folder;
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

namespace {

// The id kept in the file pc-id of the folder, made there the first time:
// drawn at random, so that no two PCs draw the same. Empty when the folder
// takes no file.
Bytes KeptRandomId(std::string_view folder) {
  const Bytes path = JoinPath(folder, "pc-id");
  for (int tries = 0; tries < 2; ++tries) {
    try {
      if (auto kept = ReadFileUnlessMissing(path); kept && kept->size() >= 16) return *kept;
      std::random_device device;
      std::mt19937_64 draw(
          (static_cast<std::uint64_t>(device()) << 32 | device()) ^
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
      char id[40];
      std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(draw()),
                    static_cast<unsigned long long>(draw()));
      // Two programs starting at once: the one that made the file first wins
      // and both read its id.
      if (!CreateExclusive(path, id)) continue;
      return id;
    } catch (const std::exception&) {
      return {};
    }
  }
  return {};
}

}  // namespace

Bytes ThisPcIdentity() {
  if (const char* given = std::getenv("HOKENSHITSU_PC_ID"); given != nullptr && *given != '\0')
    return Bytes(given);
  static const Bytes identity = [] {
    if (Bytes boot = BootIdentity(); !boot.empty()) return boot;
    const Bytes settings = LocalSettingsFolder();
    if (settings.empty()) return Bytes();
    return KeptRandomId(settings);
  }();
  return identity;
}

Bytes PersistentPcIdentity() {
  if (const char* given = std::getenv("HOKENSHITSU_PC_ID"); given != nullptr && *given != '\0')
    return Bytes(given);
  static const Bytes identity = [] {
    const Bytes settings = LocalSettingsFolder();
    return settings.empty() ? Bytes() : KeptRandomId(settings);
  }();
  return identity;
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
