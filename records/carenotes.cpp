/*
 * Reads, writes and searches the care notes kept as one comma-separated CP932 file in a folder.
 * Reading sorts the lines into notes and lines it cannot understand; writing puts both back, so a
 * line that was not understood survives a save. Before a write each note is checked, and an
 * earlier file that differs is backed up. To find a student's note, a key is made from the class
 * and the roster line and compared with the notes in their order.
 */
#include "records/carenotes.h"

#include <algorithm>
#include <stdexcept>

#include "records/codepage.h"
#include "records/files.h"
#include "records/foldernames.h"
#include "records/lines.h"
#include "records/logguard.h"

namespace records {
namespace {

constexpr std::string_view kFullWidthBlank = "\x81\x40";  // 　

// The text without ASCII blanks or full-width blanks at either end, walked
// character by character so that no trail byte is taken for a blank.
std::string_view Trimmed(std::string_view text) {
  // first equal to the size means that nothing but blanks was seen. For " 1-2 " first becomes 1
  // and last 4, which gives the three bytes "1-2". The result is a view into the text.
  std::size_t first = text.size(), last = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = CheckedCharacterLength(text, at);
    const std::string_view character = text.substr(at, length);
    if (character != " " && character != "\t" && character != kFullWidthBlank) {
      if (first == text.size()) first = at;
      last = at + length;
    }
    at += length;
  }
  return first == text.size() ? std::string_view() : text.substr(first, last - first);
}

// The first field of text, up to its comma, and the rest after it.
std::string_view TakeField(std::string_view& text) {
  // Without a comma the whole text is the field and the rest becomes empty, so further calls give
  // empty fields instead of failing.
  const std::size_t comma = text.find(',');
  const std::string_view field = text.substr(0, comma);
  text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  return field;
}

// Whether the bytes are text of code page 932 as the program writes it: each
// character one that converts to Unicode and back to the same bytes.
bool IsCp932Text(std::string_view bytes) {
  // Refuses control characters, line ends and tabs among them. The cast matters where char is
  // signed, as lead bytes would be negative and fall below 0x20.
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
  }
  const std::optional<Bytes> back = EncodeCp932(DecodeCp932(bytes));
  return back && *back == bytes;
}

// Four commas are needed for five fields; the note takes all that follows the fourth.
// "1-2,5,山田,,卵,乳" gives an empty id and the note "卵,乳".
std::optional<CareNote> NoteOfLine(std::string_view line) {
  if (!IsCp932Text(line) || std::count(line.begin(), line.end(), ',') < 4) return std::nullopt;
  CareNote note;
  std::string_view rest = line;
  for (Bytes* field : {&note.studentClass, &note.number, &note.name, &note.id}) {
    *field = Bytes(Trimmed(TakeField(rest)));
  }
  note.note = Bytes(rest);
  if (note.studentClass.empty() || (note.number.empty() && note.name.empty())) return std::nullopt;
  return note;
}

}  // namespace

Bytes CareNotesName() { return Bytes(FolderNameOf(WorkingName::CareNotes)); }

Bytes CareNotesHeading() { return Sjis("クラス,番号,氏名,学籍番号,配慮事項"); }

CareNotes ReadCareNotes(std::string_view folder) {
  CareNotes notes;
  std::optional<Bytes> text = ReadFileUnlessMissing(JoinPath(folder, CareNotesName()));
  if (!text) return notes;
  if (text->starts_with(kUtf8Mark)) {
    // When the conversion gives nothing, the file's own bytes are read as they are.
    if (std::optional<Bytes> cp932 = EncodeCp932(std::string_view(*text).substr(kUtf8Mark.size()))) {
      text = std::move(cp932);
    }
  }
  const Bytes heading = CareNotesHeading();
  std::size_t number = 0;
  ForEachLine(*text, [&](std::string_view line) {
    // Counted before the blank lines and the heading are skipped, so that an unread line carries
    // its real line number.
    ++number;
    if (Trimmed(line).empty()) return;
    // Only the first field with its comma is compared, so a heading whose other columns were
    // changed is still recognised.
    if (number == 1 && line.starts_with(heading.substr(0, heading.find(',') + 1))) return;
    if (std::optional<CareNote> note = NoteOfLine(line)) {
      notes.notes.push_back(std::move(*note));
    } else {
      notes.unread.push_back({number, Bytes(line)});
    }
  });
  return notes;
}

Bytes CareNotesText(const CareNotes& notes) {
  Bytes text = CareNotesHeading() + "\r\n";
  for (const CareNote& note : notes.notes) {
    // A note with blank text is not written, so emptying the text removes the note at the next
    // save.
    if (Trimmed(note.note).empty()) continue;
    text +=
        note.studentClass + ',' + note.number + ',' + note.name + ',' + note.id + ',' + note.note + "\r\n";
  }
  for (const CareNotes::Unread& line : notes.unread) text += line.text + "\r\n";
  return text;
}

std::optional<std::string> CareNoteProblem(const CareNote& note) {
  const struct {
    const Bytes& field;
    const char* what;
    bool mayHoldComma;
  } fields[] = {{note.studentClass, "クラス", false},
                {note.number, "番号", false},
                {note.name, "氏名", false},
                {note.id, "学籍番号", false},
                {note.note, "配慮事項", true}};
  for (const auto& [field, what, mayHoldComma] : fields) {
    if (!IsCp932Text(field)) return std::string(what) + "にシフトJISで記録できない文字か改行があります";
    // A comma in one of the first four fields would shift the later ones when the line is read
    // back; the note comes last and may hold them.
    if (!mayHoldComma && field.find(',') != Bytes::npos) return std::string(what) + "に「,」は使えません";
  }
  if (Trimmed(note.studentClass).empty()) return std::string("クラスがありません");
  return std::nullopt;
}

void WriteCareNotes(std::string_view folder, const CareNotes& notes, const Moment& now) {
  // All notes are checked before the file is touched, so a bad one throws with the old file still
  // in place.
  for (const CareNote& note : notes.notes) {
    if (const auto problem = CareNoteProblem(note)) throw std::invalid_argument(*problem);
  }
  const Bytes path = JoinPath(folder, CareNotesName());
  const Bytes text = CareNotesText(notes);
  if (const auto earlier = ReadFileUnlessMissing(path)) {
    // The same text causes neither a backup nor a write. Otherwise the backup comes first, so that
    // a failure there leaves the old file unreplaced.
    if (*earlier == text) return;
    KeepBackup(path, *earlier, now);
  }
  ReplaceFile(path, text);
}

// The blanks are trimmed as in NoteOfLine, since IsNoteOf compares exact bytes. "5,山田,男,やまだ,1001"
// gives number 5, name 山田 and id 1001; a shorter line leaves the id empty.
CareNoteKey CareNoteKeyOf(std::string_view studentClass, std::string_view rosterLine) {
  CareNoteKey key;
  key.studentClass = Bytes(Trimmed(studentClass));
  std::string_view rest = rosterLine;
  key.number = Bytes(Trimmed(TakeField(rest)));
  key.name = Bytes(Trimmed(TakeField(rest)));
  TakeField(rest);  // sex
  TakeField(rest);  // ふりがな
  key.id = Bytes(Trimmed(TakeField(rest)));
  return key;
}

bool IsNoteOf(const CareNote& note, const CareNoteKey& key) {
  // When both have an id it decides alone, so a note still matches after a change of class or
  // number. Otherwise class, number and name must all be equal.
  if (!note.id.empty() && !key.id.empty()) return note.id == key.id;
  return note.studentClass == key.studentClass && note.number == key.number && note.name == key.name;
}

// The first match with text wins, so a blank note does not hide a later one. The pointer leads
// into notes.notes and is valid only until that list changes.
const CareNote* FindCareNote(const CareNotes& notes, const CareNoteKey& key) {
  if (key.number.empty() && key.name.empty()) return nullptr;
  for (const CareNote& note : notes.notes) {
    if (IsNoteOf(note, key) && !Trimmed(note.note).empty()) return &note;
  }
  return nullptr;
}

}  // namespace records
