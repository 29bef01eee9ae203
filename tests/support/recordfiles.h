#pragma once
// What the tests of day logs and files share: paths in the records' CP932,
// lists made from lines, the names a folder holds and the text of an error.

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "records/bytes.h"
#include "records/visitlist.h"

namespace testsupport {

// A path of the test's file system as the records library takes it.
records::Bytes PathOf(const std::filesystem::path& path);

// A visit list holding the lines, each added as the Enter button adds it.
records::VisitList ListOf(const records::Lines& lines);

// The names in a folder (UTF-8), to show what an action left behind.
std::set<std::string> EntriesOf(const std::filesystem::path& folder);

// The error text (CP932) of an action that is expected to fail, or
// "no error" when it did not.
std::string ErrorTextOf(const std::function<void()>& action);

// The text with the six drawn characters of each temporary file of the file
// named name ("." + name + "." + six characters) written as XXXXXX, so that
// an error text naming one can be compared.
std::string WithTemporaryNamesMasked(std::string text, std::string_view name);

}  // namespace testsupport
