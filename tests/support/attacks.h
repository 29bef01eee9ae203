#pragma once
// A table of attacks on the data files of a working folder: each row lays out
// a folder, does one thing in it, and says what that thing must report and
// which files it may change, to the byte. Every other entry of the folder
// must stay as it was. Rows of the records library live in
// tests/records/test_attacks.cpp; the program's own (its command line, its
// exports) can keep a table of theirs with the same rows and Attempt.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "tests/support/tempfolder.h"

namespace testsupport {

// What the action runs under. All but None run it in a child process of its
// own (POSIX only), where they are real whoever runs the tests, root too.
enum class Hardship {
  None,
  ReadOnlyFolder,  // the whole folder a read-only mount
  FileSizeLimit,   // no file may grow past fileSizeLimit bytes: a full disk
  ObeyFileModes,   // root's privileges over file modes given up
};

struct Attack {
  std::string name;
  // Lays out the folder.
  std::function<void(const TempFolder&)> arrange;
  // Does the thing in the folder; returns what it reported: an error's text
  // in UTF-8, or a word of the row's choosing for success.
  std::function<std::string(const std::filesystem::path& folder)> action;
  // What action must return.
  std::string outcome;
  // The entries the action may change, by their path under the folder (with
  // "/" between folders), each with its bytes afterwards, or nothing for an
  // entry that must be gone. Every other entry stays as it was.
  std::map<std::string, std::optional<std::string>> changed = {};
  Hardship hardship = Hardship::None;
  std::size_t fileSizeLimit = 0;
};

// Runs the attack in a folder of its own; returns what went wrong, a line
// each, or an empty text when the outcome and every byte of the folder are as
// the row says.
std::string Attempt(const Attack& attack);

}  // namespace testsupport
