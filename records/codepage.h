#pragma once
// The one place that converts between code page 932 and other encodings.
// Display text and fixed texts of the program are UTF-8; records are CP932.

#include <optional>
#include <string>

#include "records/bytes.h"

namespace records {

// UTF-8 for display. A byte sequence that is not valid code page 932 shows as
// U+FFFD; the caller keeps the original bytes.
std::string DecodeCp932(std::string_view bytes);

// The CP932 bytes of a UTF-8 text, or nothing when a character has no form in
// code page 932 (an emoji, a character outside JIS) or the UTF-8 is invalid.
std::optional<Bytes> EncodeCp932(std::string_view utf8);

// A fixed text of the program, written in the source as UTF-8, in CP932.
// Throws std::logic_error when the text cannot be encoded: a programming error.
Bytes Sjis(std::string_view utf8);

// True for a byte that starts a two-byte character of code page 932.
bool IsLeadByte(unsigned char byte);

// The path in UTF-8, the file system's own encoding on POSIX, or nothing when
// the CP932 bytes cannot be converted.
std::optional<std::string> ToNativePath(std::string_view path);

// A path reported by the file system, in CP932. Characters that code page 932
// cannot hold become "?", which names no file that can be opened.
Bytes FromNativePath(std::string_view native);

#ifdef _WIN32
// The same for the wide paths of Windows' file functions.
std::optional<std::wstring> ToWidePath(std::string_view path);
Bytes FromWidePath(std::wstring_view path);
#endif

}  // namespace records
