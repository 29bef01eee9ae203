#include "records/reflists.h"

#include <algorithm>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/foldernames.h"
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

// Whether a class name, typed by the user, names a file inside the folder
// "class": no folder separator of either system, no zero byte. ("." and ".."
// name the files "..CSV" and "...CSV" there, like any other name.) A 0x5C that is the second byte of a
// character (ソ, 表) is no separator; a lead byte without a proper second byte is taken alone, so that it
// cannot hide the separator after it.
bool StaysInClassFolder(std::string_view name) {
  for (std::size_t i = 0; i < name.size();) {
    const std::size_t length = CheckedCharacterLength(name, i);
    if (length == 1 && (name[i] == '/' || name[i] == '\\' || name[i] == '\0')) return false;
    i += length;
  }
  return true;
}

// A first line such as "番号,氏名,性別" heads the columns: a student's first
// field is a number, and holds a digit, half-width or full-width. A line of
// one field is a name and no heading.
bool IsRosterHeading(std::string_view line) {
  if (line.find(',') == std::string_view::npos) return false;
  const std::string_view number = line.substr(0, line.find(','));
  for (std::size_t at = 0; at < number.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(number[at]);
    if (byte >= '0' && byte <= '9') return false;
    // ０ to ９ are 82 4F to 82 58.
    if (byte == 0x82 && at + 1 < number.size()) {
      const unsigned char trail = static_cast<unsigned char>(number[at + 1]);
      if (trail >= 0x4F && trail <= 0x58) return false;
    }
    if (IsLeadByte(byte)) ++at;
  }
  return true;
}

// A roster line whose fields are quoted as school systems export them
// (RFC 4180: "01","髙橋　一郎","男", a doubled quote standing for one inside a
// field) as the same line unquoted: 01,髙橋　一郎,男. A line that is not
// quoted that way, a quote inside an unquoted field or a quoted field that is
// not closed, stays as it is. Neither byte is ever part of a character of
// code page 932.
Bytes UnquotedRosterLine(std::string_view line) {
  if (line.find('"') == std::string_view::npos) return Bytes(line);
  Bytes unquoted;
  unquoted.reserve(line.size());
  std::size_t at = 0;
  for (;;) {  // one field each time round
    if (at < line.size() && line[at] == '"') {
      for (++at;; ++at) {
        if (at == line.size()) return Bytes(line);  // not closed
        if (line[at] != '"') {
          unquoted += line[at];
        } else if (at + 1 < line.size() && line[at + 1] == '"') {
          unquoted += '"';
          ++at;
        } else {
          break;
        }
      }
      ++at;  // past the closing quote, where a comma or the end must follow
      if (at < line.size() && line[at] != ',') return Bytes(line);
    } else {
      const std::size_t end = std::min(line.find(',', at), line.size());
      const std::string_view field = line.substr(at, end - at);
      if (field.find('"') != std::string_view::npos) return Bytes(line);
      unquoted += field;
      at = end;
    }
    if (at == line.size()) return unquoted;
    unquoted += ',';
    ++at;
  }
}

}  // namespace

Bytes ClassListName() { return Bytes(FolderNameOf(WorkingName::ClassList)); }

Bytes ComplaintListName(TVisitKind kind) { return Bytes(FolderNameOf(ComplaintListOf(kind))); }

Bytes RosterFolderName() { return Bytes(FolderNameOf(WorkingName::Rosters)); }

Lines LoadClassList() { return LoadClassList(WorkingFolder()); }

Lines LoadComplaintList(TVisitKind kind) { return LoadComplaintList(WorkingFolder(), kind); }

Lines LoadClassList(std::string_view folder) { return LoadListFile(JoinPath(folder, ClassListName())); }

Lines LoadComplaintList(std::string_view folder, TVisitKind kind) {
  return LoadListFile(JoinPath(folder, ComplaintListName(kind)));
}

Lines LoadRoster(std::string_view className) { return LoadRoster(WorkingFolder(), className); }

Lines LoadRoster(std::string_view folder, std::string_view className) {
  const Bytes path = JoinPath(JoinPath(folder, RosterFolderName()), Bytes(className) + ".CSV");
  if (!StaysInClassFolder(className)) throw FileOpenError(path);
  Lines lines = LoadListFile(path);
  for (Bytes& line : lines) line = UnquotedRosterLine(line);
  if (!lines.empty() && IsRosterHeading(lines.front())) lines.erase(lines.begin());
  return lines;
}

}  // namespace records
