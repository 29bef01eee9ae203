#include "records/reflists.h"

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/lines.h"

namespace records {
namespace {

Lines LoadListFile(std::string_view path) { return SplitLines(ReadWholeFile(path)); }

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
