/*
 * Bridges tests to the records library: paths are handed over through UTF-8, while folder contents
 * and error texts come back as plain values to compare.
 */
#include "tests/support/recordfiles.h"

#include "records/codepage.h"
#include "records/errors.h"
#include "tests/support/tempfolder.h"

namespace testsupport {

records::Bytes PathOf(const std::filesystem::path& path) { return records::FromNativePath(NativeOf(path)); }

records::VisitList ListOf(const records::Lines& lines) {
  records::VisitList list;
  for (const records::Bytes& line : lines) list.Add(line);
  return list;
}

std::set<std::string> EntriesOf(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(NativeOf(entry.path().filename()));
  }
  return names;
}

// Only PlatformError becomes text; any other exception passes on to the caller.
std::string ErrorTextOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const records::PlatformError& error) {
    return error.text();
  }
  return "no error";
}

std::string WithTemporaryNamesMasked(std::string text, std::string_view name) {
  const std::string prefix = "." + std::string(name) + ".";
  for (std::size_t at = 0; (at = text.find(prefix, at)) != std::string::npos;) {
    // Stepping past the prefix first keeps the search moving when fewer than six characters
    // follow: for the name a.csv, ".a.csv.12" stays as it is and ".a.csv.k3Xq9Z" is masked.
    at += prefix.size();
    if (text.size() - at >= 6) text.replace(at, 6, "XXXXXX");
  }
  return text;
}

}  // namespace testsupport
