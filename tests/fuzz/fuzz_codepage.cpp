// The code-page module on any bytes: decoding gives valid UTF-8; decoding
// valid code page 932 and encoding the text again gives the same bytes, but
// for the characters that code page 932 holds twice, which come back in the
// one form that Windows writes for them; a path's native form converts back;
// a zero byte shows as ␀; and no conversion ever yields invalid code page
// 932.

#include <optional>
#include <string>

#include "records/codepage.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kZeroByteSymbol = "\xE2\x90\x80";

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The codes of characters that code page 932 also holds elsewhere: NEC's
// duplicates of mathematical signs, NEC's selection of IBM extensions
// (rows 0xED and 0xEE), and IBM's duplicates of the Roman numerals and signs.
bool IsDuplicateCode(unsigned char lead, unsigned char trail) {
  const unsigned code = lead << 8 | trail;
  return (code >= 0x8790 && code <= 0x8792) || (code >= 0x8795 && code <= 0x8797) ||
         (code >= 0x879A && code <= 0x879C) || lead == 0xED || lead == 0xEE ||
         (code >= 0xFA4A && code <= 0xFA54) || (code >= 0xFA58 && code <= 0xFA5B);
}

bool HoldsDuplicateCode(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!records::IsLeadByte(byte) || i + 1 == bytes.size()) continue;
    if (IsDuplicateCode(byte, static_cast<unsigned char>(bytes[i + 1]))) return true;
    ++i;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzzcheck::Text(data, size);
  const std::string text = records::DecodeCp932(bytes);
  FUZZ_CHECK(IsValidUtf8(text));

  // A zero byte shows as the symbol ␀, which is for display only: the caller
  // keeps the damaged line's bytes, and no text of the program encodes it.
  const bool holdsZeroByte = bytes.find('\0') != std::string_view::npos;
  if (holdsZeroByte) {
    FUZZ_CHECK(text.find(kZeroByteSymbol) != std::string::npos);
  } else if (text.find(kReplacement) == std::string::npos) {
    const std::optional<records::Bytes> encoded = records::EncodeCp932(text);
    FUZZ_CHECK(encoded.has_value());
    FUZZ_CHECK(records::DecodeCp932(*encoded) == text);
    if (!HoldsDuplicateCode(bytes)) FUZZ_CHECK(*encoded == bytes);

    const std::optional<std::string> native = records::ToNativePath(bytes);
    FUZZ_CHECK(native.has_value() && records::FromNativePath(*native) == *encoded);
  } else {
    FUZZ_CHECK(!records::ToNativePath(bytes).has_value());
  }

  // Any bytes as UTF-8: encoding either fails or gives valid code page 932
  // (typed text such as ¥ may take its nearest form, so it need not decode
  // to the same text); a file name the system reports always converts, each
  // character it cannot hold becoming "?".
  if (const auto encoded = records::EncodeCp932(bytes)) {
    FUZZ_CHECK(records::DecodeCp932(*encoded).find(kReplacement) == std::string::npos);
  }
  FUZZ_CHECK(records::DecodeCp932(records::FromNativePath(bytes)).find(kReplacement) == std::string::npos);
  return 0;
}
