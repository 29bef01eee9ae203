#pragma once
// The one place that converts between code page 932 and other encodings.
// Display text and fixed texts of the program are UTF-8; records are CP932.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "records/bytes.h"

namespace records {

// UTF-8 for display. A byte sequence that is not valid code page 932 shows as
// U+FFFD, and a zero byte (a damaged line of a day log) as U+2400 ␀, which a
// list shows and no text of the program holds; the caller keeps the original
// bytes.
std::string DecodeCp932(std::string_view bytes);

// The CP932 bytes of a UTF-8 text, or nothing when a character has no form in
// code page 932 (an emoji, a character outside JIS) or the UTF-8 is invalid.
std::optional<Bytes> EncodeCp932(std::string_view utf8);

// A fixed text of the program, written in the source as UTF-8, in CP932.
// Throws std::logic_error when the text cannot be encoded: a programming error.
Bytes Sjis(std::string_view utf8);

// Whether the bytes are well-formed UTF-8: no overlong form, no surrogate,
// nothing beyond U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view bytes);

// The byte-order mark that Notepad writes at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Whether the bytes of a text file are UTF-8 rather than code page 932: they
// start with the byte-order mark, or they are valid UTF-8 holding at least one
// Japanese character (kana, kanji, full-width forms). Japanese text in code
// page 932 is practically never valid UTF-8, as its lead bytes 0x81-0x9F
// cannot start a UTF-8 sequence; the rare runs that are (pairs of half-width
// katakana, 﨑 in its NEC code followed by ソ) decode to Latin, Cyrillic or
// Hangul letters, never to Japanese.
bool IsUtf8Text(std::string_view bytes);

// Whether the bytes of a file are UTF-16 or UTF-32 text rather than code
// page 932, as their zero bytes show: those of ASCII characters in either,
// in runs of one to three, at least an eighth of all bytes, and in every
// line (as code page 932 splits them) but the first one after a byte-order
// mark; or the file is a byte-order mark alone. Text in code page 932 holds
// no zero byte but where a file was damaged, and then rarely in every line.
bool IsUtf16Or32Text(std::string_view bytes);

// Whether the bytes of a day log are text in another encoding than code
// page 932, which no reader of logs takes for visits: UTF-16 or UTF-32
// (IsUtf16Or32Text), or UTF-8 holding Japanese (IsUtf8Text) that is not also
// valid code page 932 text (as when a spreadsheet or an editor saved the
// log as UTF-8).
bool IsNotCp932Text(std::string_view bytes);

// True for a byte that starts a two-byte character of code page 932.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that may end a two-byte character: 0x40-0x7E, 0x80-0xFC.
// Never a digit, a comma, a double quote or "/"; 0x5C "\\" is one (ソ, 表).
constexpr bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// The bytes taken by the character that starts at text[at] (at < size): 2
// for a lead byte with any byte after it, else 1. This is how the program
// has always walked its texts; a lone lead byte at the end stands alone.
constexpr std::size_t CharacterLength(std::string_view text, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The same, but a lead byte takes the byte after it only when that is a
// trail byte, as Windows converts a damaged name: where a lead byte must
// not hide a separator, a quote or a blank that follows it.
constexpr std::size_t CheckedCharacterLength(std::string_view text, std::size_t at) {
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() &&
                 IsTrailByte(static_cast<unsigned char>(text[at + 1]))
             ? 2
             : 1;
}

// Calls visit(at, length) for each character of text, in order, as
// CharacterLength takes them.
template <class Visit>
constexpr void ForEachCharacter(std::string_view text, Visit&& visit) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CharacterLength(text, at);
    visit(at, length);
    at += length;
  }
}

// The path in UTF-8, the file system's own encoding on POSIX, or nothing when
// the CP932 bytes cannot be converted.
std::optional<std::string> ToNativePath(std::string_view path);

// A path reported by the file system, in CP932. Characters that code page 932
// cannot hold become "?", which names no file that can be opened.
Bytes FromNativePath(std::string_view native);

// A path that the system or the user gave (UTF-8, the form ToNativePath
// gives) in CP932, or nothing when a character of it has no CP932 form:
// such a path names no file the program can open, and a "?" in its place
// would name another.
std::optional<Bytes> FromNativePathExactly(std::string_view native);

#ifdef _WIN32
// The same for the wide paths of Windows' file functions.
std::optional<std::wstring> ToWidePath(std::string_view path);
Bytes FromWidePath(std::wstring_view path);
#endif

}  // namespace records
