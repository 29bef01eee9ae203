#include "records/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace records {
namespace {

// One conversion direction of iconv, opened once for the life of the process.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { iconv_close(cd_); }

  // Converts all of input. At a byte sequence that cannot be converted,
  // onFailure(rest) appends what stands for it to out and returns how many
  // bytes to skip, or 0 to give up.
  template <typename OnFailure>
  bool Convert(std::string_view input, std::string& out, OnFailure onFailure) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[4096];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, outPtr - buffer);
      if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
      const std::size_t skip = onFailure(std::string_view(in, inLeft), out);
      if (skip == 0) return false;
      in += skip;
      inLeft -= skip;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
  }

 private:
  iconv_t cd_;
};

Converter& FromCp932() {
  static Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& ToCp932() {
  static Converter converter("CP932", "UTF-8");
  return converter;
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The code point of the UTF-8 sequence at the start of text and its length,
// or a length of 0 when it is no valid sequence (overlong forms, surrogates
// and code points beyond U+10FFFF included).
std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return {0, 0};
  }
  if (text.size() < length) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {0, 0};
  return {code, length};
}

bool IsJapanese(char32_t code) {
  return (code >= 0x3000 && code <= 0x30FF) ||  // punctuation, hiragana, katakana
         (code >= 0x4E00 && code <= 0x9FFF) ||  // kanji
         (code >= 0xF900 && code <= 0xFAFF) ||  // compatibility kanji such as 﨑
         (code >= 0xFF00 && code <= 0xFFEF);    // full-width and half-width forms
}

}  // namespace

bool IsUtf8Text(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return true;
  bool japanese = false;
  while (!bytes.empty()) {
    const auto [code, length] = DecodeUtf8(bytes);
    if (length == 0) return false;
    japanese = japanese || IsJapanese(code);
    bytes.remove_prefix(length);
  }
  return japanese;
}

bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  FromCp932().Convert(bytes, out, [](std::string_view, std::string& o) {
    o += kReplacementCharacter;
    return std::size_t{1};
  });
  return out;
}

std::optional<Bytes> EncodeCp932(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  if (!ToCp932().Convert(utf8, out, [](std::string_view, std::string&) { return std::size_t{0}; })) {
    return std::nullopt;
  }
  return out;
}

Bytes Sjis(std::string_view utf8) {
  auto bytes = EncodeCp932(utf8);
  if (!bytes) throw std::logic_error("fixed text has no code page 932 form: " + std::string(utf8));
  return *bytes;
}

std::optional<std::string> ToNativePath(std::string_view path) {
#ifdef _WIN32
  return std::string(path);
#else
  std::string out;
  if (!FromCp932().Convert(path, out, [](std::string_view, std::string&) { return std::size_t{0}; })) {
    return std::nullopt;
  }
  return out;
#endif
}

Bytes FromNativePath(std::string_view native) {
#ifdef _WIN32
  return Bytes(native);
#else
  Bytes out;
  ToCp932().Convert(native, out, [](std::string_view rest, std::string& o) {
    o += '?';
    return std::min(rest.size(), Utf8SequenceLength(static_cast<unsigned char>(rest.front())));
  });
  return out;
#endif
}

}  // namespace records
