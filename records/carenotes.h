#pragma once
// The children's standing care notes (要配慮: アレルギー, エピペン, 喘息,
// 心疾患, てんかん…), kept in a file of their own in the working folder,
// 要配慮.CSV, in code page 932 with CR LF line ends:
//
//   クラス,番号,氏名,学籍番号,配慮事項
//   1-1,03,上田　湊,,卵アレルギー。エピペンは職員室
//   2-1,07,佐藤　花,20250012,喘息（吸入薬を持参）
//
// The first line heads the columns. Each further line is one child: the class
// of the current class list, the number and the name as the class's roster
// writes them (its first and second fields), the child's ID (学籍番号, the
// roster's fifth field, or empty), then the note itself, which is the rest
// of the line and may hold commas. A child is found by the ID when both the
// note and the roster line carry one, so that a note follows the child from
// class to class across the years; otherwise by class, number and name.
//
// No day log, report, export or print reads this file: it is a row of the
// folder's names table (records/foldernames.h), which the export guard
// refuses and whose name no reader of logs takes for a day log.

#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"

namespace records {

struct CareNote {
  Bytes studentClass;
  Bytes number;
  Bytes name;
  Bytes id;  // empty when the roster carries none
  Bytes note;
  friend bool operator==(const CareNote&, const CareNote&) = default;
};

struct CareNotes {
  std::vector<CareNote> notes;
  // The lines that do not read as a note (too few fields, or bytes that are
  // not code page 932), with their line numbers counted from 1: shown to the
  // teacher and written back as they are, so that nothing she wrote is lost.
  struct Unread {
    std::size_t line;
    Bytes text;
    friend bool operator==(const Unread&, const Unread&) = default;
  };
  std::vector<Unread> unread;
};

// The file's name (CP932) and its heading line.
Bytes CareNotesName();
Bytes CareNotesHeading();

// The notes of the folder's file; none when there is no file. A file saved
// in UTF-8 with its mark is read as its characters. Throws FileOpenError
// when the file is there but cannot be read.
CareNotes ReadCareNotes(std::string_view folder);

// The text of the file for these notes: the heading, each note with a text,
// then the unread lines as they were.
Bytes CareNotesText(const CareNotes& notes);

// What keeps a note from being written, in UTF-8; none when it can be: a
// field that is not code page 932 text, a line break anywhere, or a comma
// in the class, number, name or ID.
std::optional<std::string> CareNoteProblem(const CareNote& note);

// Writes the notes in one step (ReplaceFile), keeping the file's previous
// version in the folder "backup" first (KeepBackup). Throws
// std::invalid_argument for a note with a CareNoteProblem (nothing is
// written), BackupError, FileCreateError or StreamWriteError.
void WriteCareNotes(std::string_view folder, const CareNotes& notes, const Moment& now);

// The child of a roster line in a class, as a care note keys it.
struct CareNoteKey {
  Bytes studentClass;
  Bytes number;
  Bytes name;
  Bytes id;
};
// The key of a roster line (number, name, sex, ふりがな, ID, …): its fields
// without blanks (ASCII or full-width) at either end.
CareNoteKey CareNoteKeyOf(std::string_view studentClass, std::string_view rosterLine);

// Whether the note is that child's: by ID when both carry one, else by
// class, number and name.
bool IsNoteOf(const CareNote& note, const CareNoteKey& key);

// The note of the child, if any (the first one that is the child's).
const CareNote* FindCareNote(const CareNotes& notes, const CareNoteKey& key);

}  // namespace records
