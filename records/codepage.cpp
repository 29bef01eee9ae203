#include "records/codepage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "records/lines.h"

namespace records {
namespace {

#ifdef _WIN32

// Windows' code page 932 and glibc's differ in a few places; the POSIX form
// decides, so that a text typed on either platform is stored in the same
// bytes and a log reads the same on both. Windows refuses these characters,
// which glibc stores (a Japanese input method on Linux types 〜 as U+301C):
struct MappedCharacter {
  wchar_t character;
  std::string_view bytes;
};
constexpr MappedCharacter kMappedCharacters[] = {
    {L'\u301C', "\x81\x60"},  // 〜 wave dash, read back as ～
    {L'\u2016', "\x81\x61"},  // ‖ double vertical line, read back as ∥
    {L'\u2212', "\x81\x7C"},  // − minus sign, read back as －
    {L'\u2014', "\x81\x5C"},  // — em dash, read back as ―
    {L'\u203E', "\x7E"},      // ‾ overline, read back as ~
    {L'\u00A2', "\x81\x91"},  // ¢, read back as ￠
    {L'\u00A3', "\x81\x92"},  // £, read back as ￡
    {L'\u00AC', "\x81\xCA"},  // ¬, read back as ￢
    {L'\u00A5', "\x5C"},      // ¥, read back as a backslash
};
// ... and Windows reads these single bytes as characters, which glibc
// refuses: they stay invalid, and no character is written as one of them.
constexpr unsigned char kRefusedSingleBytes[] = {0x80, 0xA0, 0xFD, 0xFE, 0xFF};

bool IsRefusedSingleByte(unsigned char byte) {
  return std::find(std::begin(kRefusedSingleBytes), std::end(kRefusedSingleBytes), byte) !=
         std::end(kRefusedSingleBytes);
}

const MappedCharacter* FindMapped(wchar_t character) {
  for (const MappedCharacter& row : kMappedCharacters) {
    if (row.character == character) return &row;
  }
  return nullptr;
}

constexpr UINT kCodePage = 932;

// Appends the UTF-16 form of valid CP932 bytes; false (out unchanged) when
// any of them is not a character of code page 932.
bool DecodeValid(std::string_view bytes, std::wstring& out) {
  if (bytes.empty()) return true;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (length <= 0) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data() + start, length);
  return true;
}

// CP932 to UTF-16. Every byte that does not start a character becomes
// U+FFFD, or, when strict, makes the whole text fail.
std::optional<std::wstring> DecodeWide(std::string_view bytes, bool strict) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A run of characters up to the next refused byte goes in one call.
    std::size_t end = i;
    while (end < bytes.size() && !IsRefusedSingleByte(static_cast<unsigned char>(bytes[end]))) {
      end += CharacterLength(bytes, end);
    }
    if (end > i && DecodeValid(bytes.substr(i, end - i), out)) {
      i = end;
      continue;
    }
    // Otherwise that run and the byte after it one character at a time; a
    // bad one is skipped by one byte only, so that the next byte is read
    // afresh.
    const std::size_t stop = std::min(end + 1, bytes.size());
    while (i < stop) {
      const std::size_t length = CharacterLength(bytes, i);
      const bool refused = length == 1 && IsRefusedSingleByte(static_cast<unsigned char>(bytes[i]));
      if (!refused && DecodeValid(bytes.substr(i, length), out)) {
        i += length;
      } else {
        if (strict) return std::nullopt;
        out += L'\uFFFD';
        ++i;
      }
    }
  }
  return out;
}

std::string WideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

std::optional<std::wstring> Utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, out.data(), length);
  return out;
}

// Appends the CP932 bytes of UTF-16 text that has no mapped character;
// false when a character has no form of its own in code page 932.
bool EncodeValid(std::wstring_view wide, Bytes& out) {
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return false;
  const std::size_t start = out.size();
  out.resize(start + static_cast<std::size_t>(length));
  WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, out.data() + start, length, nullptr,
                      nullptr);
  for (std::size_t i = start; i < out.size(); i += CharacterLength(out, i)) {
    if (IsRefusedSingleByte(static_cast<unsigned char>(out[i]))) {
      out.resize(start);
      return false;
    }
  }
  return true;
}

// UTF-16 to CP932. A character with no form in code page 932 makes the whole
// text fail, or, with a replacement, becomes it.
std::optional<Bytes> EncodeWide(std::wstring_view wide, const char* replacement) {
  Bytes out;
  out.reserve(wide.size() * 2);
  std::size_t i = 0;
  while (i < wide.size()) {
    std::size_t end = i;
    while (end < wide.size() && FindMapped(wide[end]) == nullptr) ++end;
    if (!EncodeValid(wide.substr(i, end - i), out)) {
      if (replacement == nullptr) return std::nullopt;
      while (i < end) {
        const std::size_t length = IS_HIGH_SURROGATE(wide[i]) && i + 1 < end ? 2 : 1;
        if (!EncodeValid(wide.substr(i, length), out)) out += replacement;
        i += length;
      }
    }
    i = end;
    if (i < wide.size()) {
      out += FindMapped(wide[i])->bytes;
      ++i;
    }
  }
  return out;
}

#else

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

std::size_t Utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// One conversion direction of iconv, opened once for the life of each thread
// that converts: an iconv descriptor keeps state between calls, so threads
// never share one.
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
  thread_local Converter converter("UTF-8", "CP932");
  return converter;
}

Converter& ToCp932() {
  thread_local Converter converter("CP932", "UTF-8");
  return converter;
}

#endif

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

// What a zero byte shows as: U+2400 SYMBOL FOR NULL.
constexpr std::string_view kZeroByteSymbol = "\xE2\x90\x80";

// The UTF-8 of a decoded text with each zero byte shown.
std::string ShowingZeroBytes(std::string utf8) {
  for (std::size_t at = 0; (at = utf8.find('\0', at)) != std::string::npos; at += kZeroByteSymbol.size()) {
    utf8.replace(at, 1, kZeroByteSymbol);
  }
  return utf8;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = DecodeUtf8(bytes).second;
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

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

bool IsUtf16Or32Text(std::string_view bytes) {
  using namespace std::string_view_literals;
  constexpr std::string_view kMarks[] = {"\xFF\xFE"sv, "\xFE\xFF"sv, "\0\0\xFE\xFF"sv};
  if (std::find(std::begin(kMarks), std::end(kMarks), bytes) != std::end(kMarks)) return true;
  // ASCII characters in UTF-16 stand beside one zero byte, in UTF-32 beside
  // two or three; a crash leaves zero bytes in long runs instead.
  std::size_t zeros = 0, inShortRuns = 0;
  for (std::size_t at = 0; (at = bytes.find('\0', at)) != std::string_view::npos;) {
    const std::size_t end = std::min(bytes.find_first_not_of('\0', at), bytes.size());
    zeros += end - at;
    if (end - at <= 3) inShortRuns += end - at;
    at = end;
  }
  if (zeros == 0 || 8 * zeros < bytes.size() || 10 * inShortRuns < 9 * zeros) return false;
  // Every line holds some, but the first one of a text of kanji after its
  // mark. A save writes back each line that holds a zero byte as it stands,
  // and quotes every other, so a log that the program saved is never taken
  // for one of these.
  const bool marked = std::any_of(std::begin(kMarks), std::end(kMarks),
                                  [bytes](std::string_view mark) { return bytes.starts_with(mark); });
  bool first = true;
  bool everyLine = true;
  ForEachLine(bytes, [&](std::string_view line) {
    if (!(first && marked) && !line.empty() && line.find('\0') == std::string_view::npos) everyLine = false;
    first = false;
  });
  return everyLine;
}

bool IsNotCp932Text(std::string_view bytes) {
  if (IsUtf16Or32Text(bytes)) return true;
  if (!IsUtf8Text(bytes)) return false;
  // Valid code page 932 decodes without a replacement character.
  return DecodeCp932(bytes).find("\xEF\xBF\xBD") != std::string::npos;
}

#ifdef _WIN32

std::string DecodeCp932(std::string_view bytes) {
  return ShowingZeroBytes(WideToUtf8(*DecodeWide(bytes, false)));
}

std::optional<Bytes> EncodeCp932(std::string_view utf8) {
  const auto wide = Utf8ToWide(utf8);
  if (!wide) return std::nullopt;
  return EncodeWide(*wide, nullptr);
}

std::optional<std::string> ToNativePath(std::string_view path) {
  const auto wide = DecodeWide(path, true);
  if (!wide) return std::nullopt;
  return WideToUtf8(*wide);
}

Bytes FromNativePath(std::string_view native) {
  // Invalid UTF-8 becomes U+FFFD, which code page 932 cannot hold either.
  const int size = static_cast<int>(native.size());
  const int length = native.empty() ? 0 : MultiByteToWideChar(CP_UTF8, 0, native.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, native.data(), size, wide.data(), length);
  return FromWidePath(wide);
}

std::optional<std::wstring> ToWidePath(std::string_view path) { return DecodeWide(path, true); }

Bytes FromWidePath(std::wstring_view path) { return *EncodeWide(path, "?"); }

#else

std::string DecodeCp932(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  FromCp932().Convert(bytes, out, [](std::string_view, std::string& o) {
    o += kReplacementCharacter;
    return std::size_t{1};
  });
  return ShowingZeroBytes(std::move(out));
}

std::optional<Bytes> EncodeCp932(std::string_view utf8) {
  Bytes out;
  out.reserve(utf8.size());
  if (!ToCp932().Convert(utf8, out, [](std::string_view, std::string&) { return std::size_t{0}; })) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> ToNativePath(std::string_view path) {
  // The ASCII bytes are the same characters in both, and most paths hold
  // nothing else.
  if (std::all_of(path.begin(), path.end(), [](char c) { return (c & 0x80) == 0; })) return std::string(path);
  std::string out;
  if (!FromCp932().Convert(path, out, [](std::string_view, std::string&) { return std::size_t{0}; })) {
    return std::nullopt;
  }
  return out;
}

Bytes FromNativePath(std::string_view native) {
  Bytes out;
  ToCp932().Convert(native, out, [](std::string_view rest, std::string& o) {
    o += '?';
    return std::min(rest.size(), Utf8SequenceLength(static_cast<unsigned char>(rest.front())));
  });
  return out;
}

#endif

std::optional<Bytes> FromNativePathExactly(std::string_view native) { return EncodeCp932(native); }

Bytes Sjis(std::string_view utf8) {
  auto bytes = EncodeCp932(utf8);
  if (!bytes) throw std::logic_error("fixed text has no code page 932 form: " + std::string(utf8));
  return *bytes;
}

}  // namespace records
