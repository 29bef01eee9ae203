#pragma once
// What the windows show of the records' bytes, and the bytes of what the user
// types. Decoding goes through the records library's code page module only.

#include <QString>
#include <optional>

#include "records/bytes.h"

namespace windows {

QString ToDisplay(std::string_view bytes);

// The CP932 bytes of a typed text, or nothing when a character of it cannot
// be stored in code page 932.
std::optional<records::Bytes> FromDisplay(const QString& text);

}  // namespace windows
