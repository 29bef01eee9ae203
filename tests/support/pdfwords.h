#pragma once
// The words of a PDF's pages with their boxes, as pdftotext -bbox gives
// them.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/tool.h"

namespace testsupport {

// A word of a PDF page and its box, in points from the page's top left.
struct Word {
  std::string text;
  double left, top, right, bottom;
};

// The words of each page of a PDF, as pdftotext -bbox gives them.
inline std::vector<std::vector<Word>> PdfWords(const std::filesystem::path& file) {
  const testsupport::ToolRun run =
      testsupport::RunTool({"pdftotext", "-bbox", testsupport::ToolPath(file), "-"});
  EXPECT_TRUE(run.succeeded) << file;
  std::vector<std::vector<Word>> pages;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) pages.emplace_back();
    const std::size_t word = line.find("<word ");
    if (word == std::string::npos || pages.empty()) continue;
    const auto value = [&](const char* name) {
      const std::size_t from = line.find(name, word) + std::string_view(name).size() + 2;
      return std::stod(line.substr(from, line.find('"', from) - from));
    };
    const std::size_t text = line.find('>', word) + 1;
    pages.back().push_back({line.substr(text, line.find("</word>") - text), value("xMin"), value("yMin"),
                            value("xMax"), value("yMax")});
  }
  return pages;
}

}  // namespace testsupport
