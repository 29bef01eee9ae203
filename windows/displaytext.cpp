/*
 * Converts between CP932 record bytes and QString, with UTF-8 std::string as the step between.
 */
#include "windows/displaytext.h"

#include "records/codepage.h"

namespace windows {

QString ToDisplay(std::string_view bytes) { return QString::fromStdString(records::DecodeCp932(bytes)); }

std::optional<records::Bytes> FromDisplay(const QString& text) {
  return records::EncodeCp932(text.toStdString());
}

}  // namespace windows
