#pragma once
// The file of one injury-benefit case: text that a person can read (CP932,
// one "項目=値" a line, CR LF), in the working folder's folder of cases, and
// its save, made as safe as a day log's: under the file's lock, by an atomic
// replace, with a backup of the version replaced, and merged field by field
// when another PC saved the case since it was read.

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "records/bytes.h"
#include "records/regional.h"
#include "reports/ledger/injurycase.h"

namespace reports {

// A date as the file and the case's dialog write it, 2026/12/18, and a
// month of treatment, 2026/12; nothing for any other text.
std::optional<records::Date> ReadCaseDate(std::string_view text);
std::optional<std::pair<int, int>> ReadCaseMonth(std::string_view text);

// The fields of a case in the file's order, each a key and its value (CP932,
// unescaped). A field the case does not set is left out.
using CaseFields = std::vector<std::pair<records::Bytes, records::Bytes>>;
CaseFields FieldsOf(const InjuryCase& injury);

// The case that fields describe, or the message (CP932) of the first field
// that cannot be read.
struct CaseReading {
  std::optional<InjuryCase> injury;
  records::Bytes problem;
};
CaseReading CaseOfFields(const CaseFields& fields);

// The bytes of the case's file, and the fields of such bytes (nothing when
// the first line is not the file's heading or a line is not "項目=値": the
// problem then names the line).
records::Bytes CaseFileBytes(const InjuryCase& injury);
struct FieldsReading {
  std::optional<CaseFields> fields;
  records::Bytes problem;
};
FieldsReading FieldsOfFile(std::string_view bytes);
// CaseOfFields of FieldsOfFile; the problem names the file at path.
CaseReading ReadCaseFile(std::string_view path, std::string_view bytes);

// A field that both this window and another save changed, to different
// values: the caller decides which stands.
struct FieldConflict {
  records::Bytes key;
  records::Bytes mine;    // empty when this window removed it
  records::Bytes theirs;  // empty when the other save removed it
};
// Returns true to keep this window's value.
using ConflictChoice = std::function<bool(const FieldConflict&)>;

// The fields of base changed by mine and by theirs: a field changed on one
// side keeps that side's value; one changed on both to the same value keeps
// it; one changed on both to different values is the choice's. In the order
// of mine, with the fields only theirs added after.
CaseFields MergeFields(const CaseFields& base, const CaseFields& mine, const CaseFields& theirs,
                       const ConflictChoice& choose);

// What a save of a case did.
struct CaseSave {
  bool merged = false;   // another save had changed the file since it was read
  records::Bytes bytes;  // the file as written: the base of the next save
};

// Saves the case at path, whose bytes were base when it was read. Under the
// file's lock it reads the file as it is now: still the base, the case
// replaces it; changed, the two are merged (MergeFields) and the merge is
// written. The version replaced is kept in the folder "backup" beside it.
// Throws records::PlatformError: the file cannot be read, written or locked,
// or it has become a file that ReadCaseFile cannot read (then it is left
// alone).
CaseSave SaveCase(std::string_view path, std::string_view base, const InjuryCase& injury,
                  const records::Moment& now, const ConflictChoice& choose);

// Makes the file of a new case in folder (the folder of cases, made when
// missing): named by the visit's date and the first free number of that
// date, 2026-12-18-01.txt, made exclusively so that two PCs never take one
// name. Returns its path and bytes. Throws records::PlatformError.
std::pair<records::Bytes, records::Bytes> CreateCase(std::string_view folder, const InjuryCase& injury);

}  // namespace reports
