/*
 * Reduces class and sex values to the keys that tables group by. SexOf strips blanks through
 * WithoutBlanks before it compares, so padding and spelling do not split one sex over several
 * rows.
 */
#include "reports/keys.h"

#include "records/codepage.h"

namespace reports {

records::Bytes WithoutBlanks(std::string_view value) {
  records::Bytes kept;
  for (std::size_t at = 0; at < value.size();) {
    const auto byte = static_cast<unsigned char>(value[at]);
    const bool pair = records::IsLeadByte(byte) && at + 1 < value.size();
    // Stepping by whole characters matters here: in the bytes 83 81 40 the 81 is the second half
    // of a character, so the 81 40 is no full-width blank.
    if (byte == ' ' || (pair && byte == 0x81 && value[at + 1] == '\x40')) {
      at += pair ? 2 : 1;
      continue;
    }
    kept.append(value.substr(at, pair ? 2 : 1));
    at += pair ? 2 : 1;
  }
  return kept;
}

std::string_view GradeOf(std::string_view className) { return className.substr(0, className.find('-')); }

records::Bytes SexOf(std::string_view value) {
  struct Spelling {
    records::Bytes sex;
    records::Lines forms;
  };
  static const Spelling spellings[] = {
      {records::Sjis("男"), {records::Sjis("男"), "M", "m", records::Sjis("Ｍ"), records::Sjis("ｍ")}},
      {records::Sjis("女"), {records::Sjis("女"), "F", "f", records::Sjis("Ｆ"), records::Sjis("ｆ")}},
  };
  static const records::Bytes unrecorded = records::Sjis("（未記入）");
  const records::Bytes kept = WithoutBlanks(value);
  // A value of blanks alone counts as unrecorded too.
  if (kept.empty()) return unrecorded;
  for (const Spelling& spelling : spellings) {
    for (const records::Bytes& form : spelling.forms) {
      if (kept == form) return spelling.sex;
    }
  }
  return kept;
}

}  // namespace reports
