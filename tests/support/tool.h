#pragma once
// Programs of the build machine that check what the program wrote (pdftotext,
// pdfinfo, pdffonts, Python with openpyxl), run by the tests on Linux and
// on Windows under Wine alike.

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ToolRun {
  std::string output;  // what the program wrote to its standard output
  bool succeeded;      // it ran and ended with 0
};

// Runs a program of the build machine (by its name, looked up in /usr/bin
// under Wine, or by its full path) with the arguments as they stand: no
// shell reads them.
ToolRun RunTool(const std::vector<std::string>& arguments);

// A file as the programs of the build machine see it: under Wine, its path on
// the build machine's file system.
std::string ToolPath(const std::filesystem::path& file);

}  // namespace testsupport
