#include <gtest/gtest.h>

#include "records/lines.h"

namespace records {
namespace {

using namespace std::string_literals;

TEST(SplitLines, LineEndsAndTheEndOfTheText) {
  struct Row {
    std::string text;
    Lines lines;
  } rows[] = {
      // Nothing, and nothing after a final end.
      {"", {}},
      {"a\r\n", {"a"}},
      {"\r\n", {""}},
      {"a\r\nb\r\n", {"a", "b"}},
      // The three ends, and a last line without one.
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a", {"a"}},
      // LF CR is two ends with an empty line between.
      {"a\n\rb\n\r", {"a", "", "b", ""}},
      {"\n\r", {"", ""}},
      // CR LF CR LF: an empty last line; CR CR LF: the same.
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\r\n", {"a", ""}},
      {"\r\n\r\nb", {"", "", "b"}},
      // A zero byte is a byte of its line like any other: nothing after it
      // is lost.
      {"a\r\nb\0c\r\nd"s, {"a", "b\0c"s, "d"}},
      {"\0a\r\n"s, {"\0a"s}},
      {"a\r\n\0"s, {"a", "\0"s}},
      // Bytes of two-byte characters and commas stay as they are.
      {"\x83\x5C,\x95\x5C\r\n \"x\" ", {"\x83\x5C,\x95\x5C", " \"x\" "}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SplitLines(row.text), row.lines) << testing::PrintToString(row.text);
  }
}

// Lines of every length up to a few blocks of bytes, each with one of the
// ends, so that an end falls at every place in a block and across blocks.
TEST(SplitLines, EndsAnywhereInALongText) {
  const std::string ends[] = {"\r\n", "\r", "\n"};
  std::string text;
  Lines lines;
  for (std::size_t length = 1; length < 50; ++length) {
    for (const std::string& end : ends) {
      lines.push_back(std::string(length, static_cast<char>('a' + length % 26)));
      text += lines.back() + end;
    }
  }
  EXPECT_EQ(SplitLines(text), lines);
  text += "last";
  lines.push_back("last");
  EXPECT_EQ(SplitLines(text), lines);
}

TEST(SplitLines, LongLinesAreKeptWhole) {
  const std::string longLine(10000, 'x');
  EXPECT_EQ(SplitLines(longLine + "\r\n" + longLine), (Lines{longLine, longLine}));
}

}  // namespace
}  // namespace records
