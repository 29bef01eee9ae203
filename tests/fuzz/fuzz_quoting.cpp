// The stored form of visit lines on any bytes: QuoteLine and UnquoteLine
// agree with a byte-by-byte reading of their rule, unquoting a quoted line
// without double quotes gives it back, and the block copies behind them
// neither read nor write outside their buffers, in place or not.

#include <algorithm>
#include <memory>

#include "records/daylog.h"
#include "records/quotebytes.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

std::string QuotedByteByByte(std::string_view line) {
  std::string stored = "\"";
  for (const char byte : line) {
    if (byte == ',') {
      stored += "\",\"";
    } else {
      stored += byte;
    }
  }
  return stored + '"';
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char byte) { return byte != '"'; });
  return out;
}

// CopyWithoutQuotes writing into the buffer that holds the text, `shift`
// bytes before the text's start.
void CheckUnquotingInPlace(std::string_view input, std::size_t shift, const std::string& expected) {
  const std::size_t size = shift + input.size();
  const auto buffer = std::make_unique<char[]>(size);
  std::copy(input.begin(), input.end(), buffer.get() + shift);
  char* const end =
      records::CopyWithoutQuotes(std::string_view(buffer.get() + shift, input.size()), buffer.get());
  FUZZ_CHECK(std::string_view(buffer.get(), static_cast<std::size_t>(end - buffer.get())) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line = fuzzcheck::Text(data, size);

  const std::string stored = records::QuoteLine(line);
  FUZZ_CHECK(stored == QuotedByteByByte(line));
  const std::string unquoted = records::UnquoteLine(line);
  FUZZ_CHECK(unquoted == WithoutQuotes(line));
  FUZZ_CHECK(records::CountByte(line, ',') ==
             static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')));

  if (line.find('"') == std::string_view::npos) {
    FUZZ_CHECK(records::UnquoteLine(stored) == line);
    // A line quoted twice, as after a failed save and a retry, comes back too.
    FUZZ_CHECK(records::UnquoteLine(records::QuoteLine(stored)) == line);
  }

  CheckUnquotingInPlace(line, 0, unquoted);
  CheckUnquotingInPlace(line, size % 19, unquoted);
  return 0;
}
