#include "records/reflists.h"

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"

namespace records {
namespace {

// Lists in code page 932 are taken byte for byte. Notepad saves UTF-8, which
// is converted line by line; a character that code page 932 cannot hold
// would be logged as garbage, so the file is refused, naming the line. A zero
// byte ends the list: what follows it is offered as no choice.
Lines LoadListFile(std::string_view path) {
  const Bytes read = ReadWholeFile(path);
  const std::string_view bytes = std::string_view(read).substr(0, read.find('\0'));
  if (!IsUtf8Text(bytes)) return SplitLines(bytes);
  std::string_view text = bytes;
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  Lines lines;
  ForEachLine(text, [&](std::string_view line) {
    std::optional<Bytes> converted = EncodeCp932(line);
    if (!converted) throw UnstorableLineError(path, static_cast<int>(lines.size()) + 1);
    lines.push_back(std::move(*converted));
  });
  return lines;
}

// A trail byte of code page 932: what may follow a lead byte in one character.
bool IsTrailByte(unsigned char byte) {
  return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Whether a class name, typed by the user, names a file inside the folder
// "class": no folder separator of either system, no zero byte. ("." and ".."
// name the files "..CSV" and "...CSV" there, like any other name.) A 0x5C that is the second byte of a
// character (ソ, 表) is no separator; a lead byte without a proper second byte is taken alone, so that it
// cannot hide the separator after it.
bool StaysInClassFolder(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (IsLeadByte(byte) && i + 1 < name.size() && IsTrailByte(static_cast<unsigned char>(name[i + 1]))) {
      ++i;
      continue;
    }
    if (byte == '/' || byte == '\\' || byte == '\0') return false;
  }
  return true;
}

}  // namespace

Lines LoadClassList() { return LoadListFile(JoinPath(WorkingFolder(), "Class.TXT")); }

Lines LoadComplaintList(TVisitKind kind) {
  return LoadListFile(JoinPath(WorkingFolder(), Sjis(kind == vkInternal ? "内科ITEM.CSV" : "外科ITEM.CSV")));
}

Lines LoadRoster(std::string_view className) {
  const Bytes path = JoinPath(JoinPath(WorkingFolder(), "class"), Bytes(className) + ".CSV");
  if (!StaysInClassFolder(className)) throw FileOpenError(path);
  return LoadListFile(path);
}

}  // namespace records
