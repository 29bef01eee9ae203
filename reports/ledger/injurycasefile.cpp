/*
 * Turns an injury case into the lines of its text file and back, and saves it without losing what
 * another save wrote in the meantime. Writing goes from the case through FieldsOf to a list of
 * keys and values, then through CaseFileBytes to escaped CP932 lines; reading comes back through
 * FieldsOfFile and CaseOfFields. The same list is the form in which MergeFields compares three
 * versions of a case. SaveCase ties these together under the file's lock and needs, as its base,
 * the bytes the caller last read or wrote. CreateCase makes the first file and returns such bytes.
 */
#include "reports/ledger/injurycasefile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "records/logguard.h"
#include "reports/policy/calendar.h"

namespace reports {
namespace {

using records::Bytes;
using records::Sjis;

// The first line of every case file, with the version of its form.
const Bytes& Heading() {
  // Converted once, at the first call. FieldsOfFile compares the whole line, so a file whose
  // heading carries another number than 1 is refused, not read halfway.
  static const Bytes heading = Sjis("災害共済給付の記録 1");
  return heading;
}

// The keys of the file, UTF-8 in the source.
namespace key {
// These texts are the file format itself: FieldsOf writes them and CaseOfFields compares against
// them. If one is changed here, files already written with the old text fail as having an unknown
// item.
constexpr const char* kVisitDate = "来室日";
constexpr const char* kVisitKind = "種類";
constexpr const char* kArrival = "来室時刻";
constexpr const char* kClass = "クラス";
constexpr const char* kNumber = "番号";
constexpr const char* kName = "氏名";
constexpr const char* kLine = "来室の記録";
constexpr const char* kOccurredOn = "災害発生の日";
constexpr const char* kOccurredWhen = "災害発生の時刻";
constexpr const char* kSituation = "場合";
constexpr const char* kSituationDetail = "場合の詳細";
constexpr const char* kPlace = "場所";
constexpr const char* kBodyPart = "部位";
constexpr const char* kDiagnosis = "傷病名";
constexpr const char* kAccount = "災害発生の状況";
constexpr const char* kReported = "報告日";
constexpr const char* kDeclined = "対象外";
constexpr const char* kEnded = "治療終了";
// Each month of treatment: 医療1.機関 and so on, numbered from 1.
constexpr const char* kMonthPrefix = "医療";
constexpr const char* kProvider = "機関";
constexpr const char* kMonth = "診療月";
constexpr const char* kForm = "様式";
// A cost is written under one of two keys, 点数 or 円, and the key alone carries the unit; the value
// is a bare number in both.
constexpr const char* kPoints = "点数";
constexpr const char* kYen = "円";
constexpr const char* kFiled = "提出日";
constexpr const char* kDecided = "給付決定額";
constexpr const char* kHanded = "保護者へ渡した日";
}  // namespace key

// Pads to at least two digits but cuts nothing off: 7 gives 07 and 100 gives 100, which CreateCase
// relies on once its numbers pass 99.
Bytes TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

Bytes Number(long value) { return std::to_string(value); }

// The whole text must be one decimal number. from_chars skips no blanks and takes no plus sign,
// text left over after the digits is refused, and a number too large for long comes back as an
// error, so nothing is silently cut short.
std::optional<long> ReadNumber(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// The length and the two slashes are checked first, so the substr calls below stay within the
// text. 2026/1/5 is refused for its length: months and days need their leading zero.
std::optional<records::Date> ReadCaseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return std::nullopt;
  const auto year = ReadNumber(text.substr(0, 4));
  const auto month = ReadNumber(text.substr(5, 2));
  const auto day = ReadNumber(text.substr(8, 2));
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1) return std::nullopt;
  const records::Date date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
  // The month is known to be 1 to 12 by now, so its last day can be asked for. 2026/02/30 passes
  // the checks above and is refused here, as 30 is more than 28.
  if (date.day > LastDayOfMonth(date.year, date.month).day) return std::nullopt;
  return date;
}

std::optional<std::pair<int, int>> ReadCaseMonth(std::string_view text) {
  if (text.size() != 7 || text[4] != '/') return std::nullopt;
  const auto year = ReadNumber(text.substr(0, 4));
  const auto month = ReadNumber(text.substr(5, 2));
  if (!year || !month || *month < 1 || *month > 12) return std::nullopt;
  return std::pair{static_cast<int>(*year), static_cast<int>(*month)};
}

namespace {

std::optional<records::Date> ReadDate(std::string_view text) { return ReadCaseDate(text); }
std::optional<std::pair<int, int>> ReadMonth(std::string_view text) { return ReadCaseMonth(text); }

// A value on one line: a backslash, CR and LF escaped.
Bytes Escaped(std::string_view value) {
  Bytes out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    // In CP932 the second byte of a character can be 0x5C, the code of the backslash: 表 is 0x95
    // 0x5C. The pair is therefore copied whole; looking at its second byte alone would double it
    // and spoil the character. A lead byte at the very end has no partner and falls through to the
    // plain copy.
    if (records::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < value.size()) {
      out += c;
      out += value[++i];  // a trail byte 0x5C is no backslash
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// The inverse of Escaped, stepping over two-byte characters in the same way, so the two must
// change together. It gives nothing for a backslash at the end or before any letter but r and n,
// and FieldsOfFile then reports the line as unreadable.
std::optional<Bytes> Unescaped(std::string_view value) {
  Bytes out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (records::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < value.size()) {
      out += c;
      out += value[++i];
      continue;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case '\\':
        out += '\\';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// The index counts from 0 and the file from 1: index 0 with 機関 gives 医療1.機関. MonthField takes the
// 1 off again.
Bytes MonthKey(std::size_t index, const char* name) {
  return Sjis(key::kMonthPrefix) + Number(static_cast<long>(index + 1)) + "." + Sjis(name);
}

// An empty value is not written, so the file does not tell an empty field from a missing one. For
// MergeFields, a text the teacher cleared is thus a field that was removed.
void Add(CaseFields& fields, const char* name, Bytes value) {
  if (!value.empty()) fields.emplace_back(Sjis(name), std::move(value));
}

void AddMonth(CaseFields& fields, std::size_t index, const char* name, Bytes value) {
  if (!value.empty()) fields.emplace_back(MonthKey(index, name), std::move(value));
}

Bytes DateOrEmpty(const std::optional<records::Date>& date) { return date ? DateText(*date) : Bytes(); }

Bytes Problem(std::string_view key, std::string_view value) {
  return Sjis("項目 ") + Bytes(key) + Sjis(" の値「") + Bytes(value) + Sjis("」は読めません");
}

// A month's field: its number (from 1) and its name after the dot.
std::optional<std::pair<std::size_t, Bytes>> MonthField(std::string_view name) {
  const Bytes prefix = Sjis(key::kMonthPrefix);
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  // The full stop is below 0x40, where CP932 trail bytes begin, so a plain byte search cannot hit
  // the middle of a character.
  const std::size_t dot = name.find('.', prefix.size());
  if (dot == std::string_view::npos) return std::nullopt;
  const auto number = ReadNumber(name.substr(prefix.size(), dot - prefix.size()));
  // A case has a month or two per clinic; a hundred is far beyond any.
  if (!number || *number < 1 || *number > 100) return std::nullopt;
  // 医療3.点数 gives index 2 and the name 点数. Whether the name is a known one is left to CaseOfFields.
  return std::pair{static_cast<std::size_t>(*number - 1), Bytes(name.substr(dot + 1))};
}

}  // namespace

// The order of the calls is the order of the lines in the file, and the same case gives the same
// list each time. SaveCase depends on that when it compares bytes to see whether anything has to
// be written.
CaseFields FieldsOf(const InjuryCase& injury) {
  CaseFields fields;
  const CaseVisit& visit = injury.visit;
  // A year of 0 stands for a date that was not set. The kind is written only along with the date,
  // because it has a default and would otherwise claim a surgical visit for a case that has none.
  if (visit.date.year != 0) {
    Add(fields, key::kVisitDate, DateText(visit.date));
    Add(fields, key::kVisitKind, Sjis(visit.kind == records::vkInternal ? "内科" : "外科"));
  }
  Add(fields, key::kArrival, visit.arrival);
  Add(fields, key::kClass, visit.studentClass);
  Add(fields, key::kNumber, visit.number);
  Add(fields, key::kName, visit.name);
  Add(fields, key::kLine, visit.line);
  if (injury.occurredOn.year != 0) Add(fields, key::kOccurredOn, DateText(injury.occurredOn));
  Add(fields, key::kOccurredWhen, injury.occurredWhen);
  Add(fields, key::kSituation, SituationText(injury.situation));
  Add(fields, key::kSituationDetail, injury.situationDetail);
  Add(fields, key::kPlace, injury.place);
  Add(fields, key::kBodyPart, injury.bodyPart);
  Add(fields, key::kDiagnosis, injury.diagnosis);
  Add(fields, key::kAccount, injury.account);
  Add(fields, key::kReported, DateOrEmpty(injury.reported));
  if (injury.declined) Add(fields, key::kDeclined, Sjis("はい"));
  if (injury.treatmentEnded) Add(fields, key::kEnded, Sjis("はい"));
  for (std::size_t i = 0; i < injury.months.size(); ++i) {
    const MedicalMonth& month = injury.months[i];
    // The provider is written even when it is empty, with a filler text. It gives the month at
    // least one line; a month without any would be gone when the file is read again.
    AddMonth(fields, i, key::kProvider, month.provider.empty() ? Sjis("（未記入）") : month.provider);
    if (month.year != 0) AddMonth(fields, i, key::kMonth, MonthText(month.year, month.month));
    AddMonth(fields, i, key::kForm, FormStateText(month.form));
    if (month.cost)
      AddMonth(fields, i, month.cost->yen ? key::kYen : key::kPoints, Number(month.cost->amount));
    AddMonth(fields, i, key::kFiled, DateOrEmpty(month.filed));
    if (month.decided) AddMonth(fields, i, key::kDecided, Number(*month.decided));
    AddMonth(fields, i, key::kHanded, DateOrEmpty(month.handedOver));
  }
  return fields;
}

// Starts from a default case and sets what the fields name, so a missing key leaves its default.
// The first unreadable value ends the reading with a message and no case; a half-filled case is
// not handed out.
CaseReading CaseOfFields(const CaseFields& fields) {
  InjuryCase injury;
  // The months are gathered by their index because their fields may come in any order, as they can
  // after a merge. The map keeps them sorted by that index.
  std::map<std::size_t, MedicalMonth> months;
  const auto fail = [](std::string_view name, std::string_view value) {
    return CaseReading{std::nullopt, Problem(name, value)};
  };
  for (const auto& entry : fields) {
    // References rather than a structured binding, which clang's lambdas
    // cannot capture.
    const Bytes& name = entry.first;
    const Bytes& value = entry.second;
    // The keys are compared in UTF-8: one conversion a field, not one a key.
    const std::string utf8 = records::DecodeCp932(name);
    const auto is = [&utf8](const char* key) { return utf8 == key; };
    const auto date = [&value]() { return ReadDate(value); };
    if (is(key::kVisitDate)) {
      const auto read = date();
      if (!read) return fail(name, value);
      injury.visit.date = *read;
    } else if (is(key::kVisitKind)) {
      if (value == Sjis("内科")) {
        injury.visit.kind = records::vkInternal;
      } else if (value == Sjis("外科")) {
        injury.visit.kind = records::vkSurgical;
      } else {
        return fail(name, value);
      }
    } else if (is(key::kArrival)) {
      injury.visit.arrival = value;
    } else if (is(key::kClass)) {
      injury.visit.studentClass = value;
    } else if (is(key::kNumber)) {
      injury.visit.number = value;
    } else if (is(key::kName)) {
      injury.visit.name = value;
    } else if (is(key::kLine)) {
      injury.visit.line = value;
    } else if (is(key::kOccurredOn)) {
      const auto read = date();
      if (!read) return fail(name, value);
      injury.occurredOn = *read;
    } else if (is(key::kOccurredWhen)) {
      injury.occurredWhen = value;
    } else if (is(key::kSituation)) {
      injury.situation = SituationOfText(value);
      // SituationOfText gives None for a text it does not know, so None here means an unreadable
      // value, not an open choice.
      if (injury.situation == Situation::None) return fail(name, value);
    } else if (is(key::kSituationDetail)) {
      injury.situationDetail = value;
    } else if (is(key::kPlace)) {
      injury.place = value;
    } else if (is(key::kBodyPart)) {
      injury.bodyPart = value;
    } else if (is(key::kDiagnosis)) {
      injury.diagnosis = value;
    } else if (is(key::kAccount)) {
      injury.account = value;
    } else if (is(key::kReported)) {
      injury.reported = date();
      if (!injury.reported) return fail(name, value);
    } else if (is(key::kDeclined)) {
      // The presence of the key is the flag and its value is not looked at: FieldsOf leaves the
      // key out when the flag is off. 治療終了 below works the same way.
      injury.declined = true;
    } else if (is(key::kEnded)) {
      injury.treatmentEnded = true;
    } else if (const auto field = MonthField(name)) {
      // The first field of a month creates its entry, and the later ones with the same number fill
      // it in.
      MedicalMonth& month = months[field->first];
      const std::string part = records::DecodeCp932(field->second);
      const auto of = [&part](const char* key) { return part == key; };
      if (of(key::kProvider)) {
        month.provider = value;
      } else if (of(key::kMonth)) {
        const auto read = ReadMonth(value);
        if (!read) return fail(name, value);
        month.year = read->first;
        month.month = read->second;
      } else if (of(key::kForm)) {
        const auto state = FormStateOfText(value);
        if (!state) return fail(name, value);
        month.form = *state;
      } else if (of(key::kPoints) || of(key::kYen)) {
        const auto amount = ReadNumber(value);
        if (!amount) return fail(name, value);
        // The key decides the unit: 点数=620 and 円=6200 both come to 620 points in Cost::Points.
        month.cost = Cost{*amount, of(key::kYen)};
      } else if (of(key::kFiled)) {
        month.filed = date();
        if (!month.filed) return fail(name, value);
      } else if (of(key::kDecided)) {
        month.decided = ReadNumber(value);
        if (!month.decided) return fail(name, value);
      } else if (of(key::kHanded)) {
        month.handedOver = date();
        if (!month.handedOver) return fail(name, value);
      } else {
        return {std::nullopt, Sjis("項目 ") + name + Sjis(" は知らない項目です")};
      }
    } else {
      // An unknown key is an error rather than skipped. A save rewrites the file from the case, so
      // a line that was passed over here would be lost with the next save.
      return {std::nullopt, Sjis("項目 ") + name + Sjis(" は知らない項目です")};
    }
  }
  // A month with a gap before it (another PC removed one) keeps its place
  // among the others.
  for (auto& entry : months) injury.months.push_back(std::move(entry.second));
  return {std::move(injury), {}};
}

Bytes CaseFileBytes(const InjuryCase& injury) {
  Bytes bytes = Heading() + "\r\n";
  for (const auto& [name, value] : FieldsOf(injury)) bytes += name + "=" + Escaped(value) + "\r\n";
  return bytes;
}

FieldsReading FieldsOfFile(std::string_view bytes) {
  if (bytes.substr(0, records::kUtf8Mark.size()) == records::kUtf8Mark) {
    return {std::nullopt, Sjis("シフトJISのテキストではありません")};
  }
  CaseFields fields;
  std::size_t number = 0;
  std::size_t start = 0;
  // A line feed at the end of the file starts no further line, and a last line without one is
  // still read. The CR is taken off if present, so files with bare line feeds are read too.
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++number;
    if (number == 1) {
      if (line != Heading()) return {std::nullopt, Sjis("災害共済給付の記録ではありません")};
      continue;
    }
    if (line.empty()) continue;
    // The first equals sign ends the key, so a value may contain more of them. Like the full stop,
    // it cannot be a CP932 trail byte.
    const std::size_t equals = line.find('=');
    const auto value = equals == std::string_view::npos ? std::nullopt : Unescaped(line.substr(equals + 1));
    // Refused are a line without an equals sign, one with nothing before it, and one whose value
    // has a broken escape. The line number counts the heading as 1.
    if (equals == 0 || !value) {
      return {std::nullopt, Number(static_cast<long>(number)) + Sjis(" 行目が読めません")};
    }
    fields.emplace_back(Bytes(line.substr(0, equals)), *value);
  }
  if (number == 0) return {std::nullopt, Sjis("空のファイルです")};
  return {std::move(fields), {}};
}

CaseReading ReadCaseFile(std::string_view path, std::string_view bytes) {
  const Bytes named = Sjis("ファイル ") + Bytes(path) + Sjis(": ");
  FieldsReading fields = FieldsOfFile(bytes);
  if (!fields.fields) return {std::nullopt, named + fields.problem};
  CaseReading reading = CaseOfFields(*fields.fields);
  if (!reading.injury) reading.problem = named + reading.problem;
  return reading;
}

CaseFields MergeFields(const CaseFields& base, const CaseFields& mine, const CaseFields& theirs,
                       const ConflictChoice& choose) {
  const auto valueIn = [](const CaseFields& fields, std::string_view name) -> std::optional<Bytes> {
    for (const auto& [key, value] : fields) {
      if (key == name) return value;
    }
    return std::nullopt;
  };
  // Every key of the three, in the order of mine, then those of theirs.
  std::vector<Bytes> keys;
  // The base comes last and adds no field to the result: a key found only there was removed on
  // both sides and ends up without a value below.
  for (const CaseFields* side : {&mine, &theirs, &base}) {
    for (const auto& field : *side) {
      if (std::find(keys.begin(), keys.end(), field.first) == keys.end()) keys.push_back(field.first);
    }
  }
  CaseFields merged;
  for (const Bytes& name : keys) {
    const auto was = valueIn(base, name);
    const auto ours = valueIn(mine, name);
    const auto other = valueIn(theirs, name);
    std::optional<Bytes> value;
    // A missing field is an empty optional and compares like a value, so a removal counts as a
    // change. With 教室 in the base, 教室 in mine and 廊下 in theirs, 廊下 is taken; with 体育館 in mine
    // instead, all three differ and the choice is asked.
    if (ours == other || other == was) {
      value = ours;
    } else if (ours == was) {
      value = other;
    } else {
      // The choice sees an empty text for a side that removed the field, but the optional itself
      // is what is kept, so choosing that side removes the field.
      value = choose({name, ours.value_or(Bytes()), other.value_or(Bytes())}) ? ours : other;
    }
    if (value) merged.emplace_back(name, std::move(*value));
  }
  return merged;
}

CaseSave SaveCase(std::string_view path, std::string_view base, const InjuryCase& injury,
                  const records::Moment& now, const ConflictChoice& choose) {
  // Held until the function returns, so that the reading, the comparison and the replacement are
  // one step for other saves that take the same lock. The choice is also asked while it is held.
  const records::LogLock lock(path);
  const std::optional<Bytes> present = records::ReadFileIfPresent(path);
  CaseSave save;
  // A file that is no longer there is written anew from this case, without a merge.
  if (!present || *present == base) {
    save.bytes = CaseFileBytes(injury);
  } else {
    const FieldsReading theirs = FieldsOfFile(*present);
    if (!theirs.fields)
      throw records::PlatformError(Sjis("ファイル ") + Bytes(path) + Sjis(": ") + theirs.problem);
    // A base that cannot be read counts as having no fields. A field on one side is then kept, and
    // one with different values on both sides goes to the choice.
    const FieldsReading was = FieldsOfFile(base);
    const CaseFields merged =
        MergeFields(was.fields.value_or(CaseFields()), FieldsOf(injury), *theirs.fields, choose);
    // The merged fields must still form a readable case before anything is written. Writing from
    // that case also puts the fields back into the order of FieldsOf and closes gaps in the
    // numbers of the months.
    const CaseReading reading = CaseOfFields(merged);
    if (!reading.injury)
      throw records::PlatformError(Sjis("ファイル ") + Bytes(path) + Sjis(": ") + reading.problem);
    save.bytes = CaseFileBytes(*reading.injury);
    save.merged = true;
  }
  // The file already holds these bytes, so it is not replaced and no backup is made.
  if (present && *present == save.bytes) return save;
  records::FileReplacement replacement(path);
  replacement.Write(save.bytes);
  replacement.Finish();
  // The backup is made from the bytes read under the lock, after the new text is completely
  // written and before it takes the file's place. A failure up to here ends the save before the
  // commit.
  if (present && !present->empty()) records::KeepBackup(path, *present, now);
  // Asked as late as possible: if the lock was lost during the writing, another save may have
  // changed the file, and a commit would overwrite it unseen.
  if (!lock.StillHeld()) throw records::FileCreateError(records::LockPathOf(path), path);
  replacement.Commit();
  return save;
}

std::pair<Bytes, Bytes> CreateCase(std::string_view folder, const InjuryCase& injury) {
  if (!records::MakeFolder(folder)) throw records::FileCreateError(folder);
  // A case opened by hand has no visit date, so its file is named by the day of the injury.
  const records::Date& date = injury.visit.date.year != 0 ? injury.visit.date : injury.occurredOn;
  const Bytes stem = Number(date.year) + "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-";
  const Bytes bytes = CaseFileBytes(injury);
  // A school has a handful of cases a day; a thousand names taken means
  // something else is wrong with the folder.
  for (int number = 1; number < 1000; ++number) {
    const Bytes path = records::JoinPath(folder, stem + TwoDigits(number) + ".txt");
    // Trying to create the file is itself the test for a free name; looking first and creating
    // afterwards would let two PCs pick the same one. The bytes returned serve as the base of the
    // first SaveCase.
    if (records::CreateExclusive(path, bytes)) return {path, bytes};
  }
  throw records::FileCreateError(records::JoinPath(folder, stem + "NN.txt"));
}

}  // namespace reports
