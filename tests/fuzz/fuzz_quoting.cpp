// The stored form of visit lines on any bytes: QuoteLine and UnquoteLine
// agree with a byte-by-byte reading of their rule, unquoting a quoted line
// without double quotes gives it back, and the block copies behind them
// neither read nor write outside their buffers, in place or not.

#include <algorithm>
#include <memory>
#include <optional>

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

// A line as a spreadsheet means it, by the rule of the day logs' reading:
// one quoted the RFC 4180 way whose quoted fields hold a comma, and that is
// not of the program's own form, is read by its fields, each inner comma
// made full-width and each quote dropped; nothing for any other line, which
// is read by dropping its quotes. Written byte by byte, as plainly as it can
// be, to hold the reader's counting to it.
std::optional<std::string> AsASpreadsheetMeansIt(std::string_view line) {
  const auto count = [&line](char byte) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), byte));
  };
  if (line.size() < 2 || count('"') == 0) return std::nullopt;
  if (line.front() == '"' && line.back() == '"' && count('"') == 2 * count(',') + 2) return std::nullopt;
  bool everyCommaBetweenQuotes = true;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ',' && (i == 0 || i + 1 == line.size() || line[i - 1] != '"' || line[i + 1] != '"'))
      everyCommaBetweenQuotes = false;
  }
  if (everyCommaBetweenQuotes) return std::nullopt;
  std::string read;
  bool innerComma = false;
  std::size_t i = 0;
  for (;;) {
    if (i < line.size() && line[i] == '"') {
      for (++i;; ++i) {
        if (i == line.size()) return std::nullopt;
        if (line[i] != '"') {
          if (line[i] == ',') innerComma = true;
          read += line[i] == ',' ? std::string("\x81\x43") : std::string(1, line[i]);
          continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '"') {
          ++i;
          continue;
        }
        ++i;
        break;
      }
      if (i < line.size() && line[i] != ',') return std::nullopt;
    } else {
      for (; i < line.size() && line[i] != ','; ++i) {
        if (line[i] == '"') return std::nullopt;
        read += line[i];
      }
    }
    if (i == line.size()) break;
    read += ',';
    ++i;
  }
  if (!innerComma) return std::nullopt;
  return read;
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
  FUZZ_CHECK(unquoted == AsASpreadsheetMeansIt(line).value_or(WithoutQuotes(line)));
  FUZZ_CHECK(records::CountByte(line, ',') ==
             static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')));

  if (line.find('"') == std::string_view::npos) {
    FUZZ_CHECK(records::UnquoteLine(stored) == line);
    // A line quoted twice, as after a failed save and a retry, comes back too.
    FUZZ_CHECK(records::UnquoteLine(records::QuoteLine(stored)) == line);
  }

  // The quotes dropped in place, as every line of the program's own form is
  // read.
  const std::string dropped = WithoutQuotes(line);
  CheckUnquotingInPlace(line, 0, dropped);
  CheckUnquotingInPlace(line, size % 19, dropped);
  return 0;
}
