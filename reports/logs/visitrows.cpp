/*
 * Builds one table of the visits of a period, and later finds in it the visits that a row of the
 * statistics stands for. One list of columns drives both the header, laid down when the builder is
 * made, and the cells, filled as logs are added, so that a cell and its heading share an index.
 * Rows are sorted only within one call of Add, so days must be added in date order; Finish then
 * hands the table over. The search works on the finished cells, by heading, and does not read the
 * logs again.
 */
#include "reports/logs/visitrows.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "records/codepage.h"
#include "records/columns.h"
#include "records/files.h"
#include "reports/stats/fieldvalues.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Sjis;

// The fields of the list after 日付, 曜日 and 区分, each with its heading
// and the field of each kind that fills it.
struct ListColumn {
  const char* heading;
  // Where a kind has no such field its cell is left empty rather than dropped, so that rows of
  // both kinds have the same length.
  std::optional<Field> internal;
  std::optional<Field> surgical;
};

const std::vector<ListColumn>& ListColumns() {
  // The order here is the order of the columns. RowsCountedBy looks columns up by heading, so a
  // heading it uses that is changed here alone would match no rows there.
  static const std::vector<ListColumn> columns = {
      {"来室時刻", Field::Arrival, Field::Arrival},
      {"退室時刻", Field::Leave, Field::Leave},
      {"クラス", Field::Class, Field::Class},
      {"番号", Field::Number, Field::Number},
      {"氏名", Field::Name, Field::Name},
      {"性別", Field::Sex, Field::Sex},
      {"主訴", Field::Complaint, Field::Complaint},
      {"原因１", Field::Cause1, Field::Cause},
      {"原因２", Field::Cause2, std::nullopt},
      {"原因３", Field::Cause3, std::nullopt},
      {"発生日時", Field::Onset, Field::Occurrence},
      {"部位１", std::nullopt, Field::BodyPart1},
      {"部位２", std::nullopt, Field::BodyPart2},
      {"部位３", std::nullopt, Field::BodyPart3},
      {"睡眠", Field::Sleep, std::nullopt},
      {"疲労度", Field::Fatigue, std::nullopt},
      {"心配事", Field::Worries, std::nullopt},
      {"食欲", Field::Appetite, std::nullopt},
      {"家族会話", Field::FamilyTalk, std::nullopt},
      {"学校生活", Field::SchoolLife, std::nullopt},
      {"処置", Field::Treatment, Field::Treatment},
      {"体温", Field::Temperature, Field::Temperature},
      {"利用時間", std::nullopt, Field::StayLength},
  };
  return columns;
}

}  // namespace

VisitRowsBuilder::VisitRowsBuilder(const Period& period, bool hideNames) {
  rows_.period = period;
  rows_.namesHidden = hideNames;
  rows_.header = {Sjis("日付"), Sjis("曜日"), Sjis("区分")};
  for (const ListColumn& column : ListColumns()) {
    if (hideNames && column.internal == Field::Name) continue;
    // Taken before the heading is added, so it is that heading's own index: 24 with names, 23 when
    // 氏名 is skipped.
    if (column.internal == Field::Temperature) rows_.temperatureColumn = rows_.header.size();
    rows_.header.push_back(Sjis(column.heading));
  }
  rows_.header.push_back(Sjis("備考"));
}

void VisitRowsBuilder::Add(const std::vector<DayLogVisits>& logs) {
  static const Bytes internal = Sjis("内科"), surgical = Sjis("外科"), unreadable = Sjis("読み取れない行");
  struct Arrived {
    records::Date date;
    std::optional<int> minutes;
    Bytes arrival;
    std::size_t order;
    records::Lines cells;
  };
  std::vector<Arrived> day;
  for (const DayLogVisits& log : logs) {
    const Bytes date = DateText(log.date);
    const Bytes weekday = WeekdayText(log.date);
    for (const Visit& visit : log.visits) {
      records::Lines cells{date, weekday, log.kind == records::vkInternal ? internal : surgical};
      for (const ListColumn& column : ListColumns()) {
        // Must skip the same column as the constructor does, or the cells after it would no longer
        // stand under their headings.
        if (rows_.namesHidden && column.internal == Field::Name) continue;
        const std::optional<Field> field =
            log.kind == records::vkInternal ? column.internal : column.surgical;
        // A line of other columns gives only what stands before its name.
        const bool shown = field && (visit.Readable() || *field == Field::Arrival || *field == Field::Leave ||
                                     *field == Field::Class || *field == Field::Number);
        std::string_view value = shown ? visit.Value(*field) : std::string_view();
        // A leave time that is only a colon holds neither hour nor minute, so its cell is left
        // empty.
        if (field == Field::Leave && value == ":") value = {};
        cells.emplace_back(value);
      }
      cells.push_back(visit.Readable() ? Bytes() : unreadable);
      const std::string_view arrival = visit.Value(Field::Arrival);
      day.push_back({log.date, ArrivalMinutes(arrival), Bytes(arrival), day.size(), std::move(cells)});
    }
  }
  // Within a date, arrivals that give minutes come before those that do not; the first go by
  // minutes, the others by their text. Ties fall back to the order of input, and as ReadDay puts
  // the internal log before the surgical one, the internal visit comes first of two at the same
  // minute.
  std::stable_sort(day.begin(), day.end(), [](const Arrived& a, const Arrived& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.minutes.has_value() != b.minutes.has_value()) return a.minutes.has_value();
    if (a.minutes && *a.minutes != *b.minutes) return *a.minutes < *b.minutes;
    if (!a.minutes && a.arrival != b.arrival) return a.arrival < b.arrival;
    return a.order < b.order;
  });
  for (Arrived& each : day) rows_.rows.push_back(std::move(each.cells));
}

// Moves the rows out, so the builder must not be used afterwards; the && makes the caller say so
// with std::move.
VisitRows VisitRowsBuilder::Finish() && { return std::move(rows_); }

VisitRows ReadVisitRows(std::string_view folder, const Period& period,
                        const records::RegionalSettings& settings, bool hideNames) {
  VisitRowsBuilder builder(period, hideNames);
  // The visits point into the bytes of their log, but Add copies what it needs into cells, so the
  // rows do not depend on the logs once the callback returns.
  ReadEachDay(folder, period, settings,
              [&builder](const std::vector<DayLogVisits>& logs) { builder.Add(logs); });
  return std::move(builder).Finish();
}

// A table added here also needs its own case in RowsCountedBy, whose default returns no rows.
bool ListsVisitsOf(TableId table) {
  switch (table) {
    case TableId::Months:
    case TableId::Complaints:
    case TableId::Classes:
    case TableId::Sexes:
    case TableId::Weekdays:
    case TableId::Hours:
    case TableId::Days:
    case TableId::Grades:
    case TableId::Causes:
    case TableId::BodyParts:
    case TableId::Treatments:
      return true;
    default:
      return false;
  }
}

std::vector<std::size_t> RowsCountedBy(const VisitRows& rows, TableId table, const records::Lines& key) {
  std::vector<std::size_t> counted;
  if (!ListsVisitsOf(table) || key.empty() || key.front() == Sjis("合計")) return counted;
  // A heading that is not found gives header.size(), one past the last cell, which the bounds
  // check in the loop below skips.
  const auto column = [&rows](const char* heading) {
    const auto found = std::find(rows.header.begin(), rows.header.end(), Sjis(heading));
    return static_cast<std::size_t>(found - rows.header.begin());
  };
  const Bytes unrecorded = Sjis("（未記入）");
  const Bytes& wanted = key.front();
  // A value as the table keys it: （未記入） for an empty one.
  const auto keyed = [&](std::string_view value) { return value.empty() ? unrecorded : Bytes(value); };
  std::vector<std::size_t> columns;
  // Cases that set only their columns keep this test: the whole value must equal the key, an empty
  // one standing as （未記入）.
  std::function<bool(std::string_view)> matches = [&](std::string_view value) {
    return keyed(value) == wanted;
  };
  switch (table) {
    case TableId::Months:
      columns = {column("日付")};
      // The month is matched as the beginning of the date: a key of 2026/12 takes in 2026/12/18.
      matches = [&](std::string_view value) { return value.starts_with(wanted); };
      break;
    case TableId::Days:
      columns = {column("日付")};
      break;
    case TableId::Weekdays:
      columns = {column("曜日")};
      break;
    case TableId::Complaints:
      columns = {column("主訴")};
      break;
    case TableId::Classes:
      columns = {column("クラス")};
      break;
    case TableId::Grades:
      columns = {column("クラス")};
      matches = [&](std::string_view value) {
        return value.empty() ? wanted == unrecorded : Bytes(ClassGrade(value)) == wanted;
      };
      break;
    case TableId::Sexes:
      columns = {column("性別")};
      matches = [&](std::string_view value) { return keyed(WithoutBlanks(value)) == wanted; };
      break;
    case TableId::Hours:
      columns = {column("来室時刻")};
      matches = [&](std::string_view value) {
        const auto hour = ArrivalHour(value);
        // Hour 9 is compared as 9時台, with no leading zero; an arrival that gives no hour belongs
        // to 不明.
        return hour ? std::to_string(*hour) + Sjis("時台") == wanted : wanted == Sjis("不明");
      };
      break;
    case TableId::Causes:
      // An injury's single cause stands in the first of these. Empty cells match no key, since a
      // visit with one cause leaves the others empty.
      columns = {column("原因１"), column("原因２"), column("原因３")};
      matches = [&](std::string_view value) { return !value.empty() && value == wanted; };
      break;
    case TableId::BodyParts:
      columns = {column("部位１"), column("部位２"), column("部位３")};
      matches = [&](std::string_view value) { return !value.empty() && value == wanted; };
      break;
    case TableId::Treatments:
      columns = {column("処置")};
      // This key is a sum over several treatments, so the rows are chosen by the kind of treatment
      // and not by comparing text with the key.
      if (wanted == Sjis("医療受診 計")) {
        matches = [](std::string_view value) { return IsMedicalTreatment(value); };
      } else {
        matches = [&](std::string_view value) { return !value.empty() && value == wanted; };
      }
      break;
    default:
      return counted;
  }
  const std::size_t remarks = column("備考");
  for (std::size_t r = 0; r < rows.rows.size(); ++r) {
    const records::Lines& row = rows.rows[r];
    // A line of other columns counts only in the tables of its date.
    const bool dated = table == TableId::Months || table == TableId::Days || table == TableId::Weekdays;
    // Add fills in the remark only for such a line. Its class and arrival may still be shown, so
    // without this test it would turn up under クラス or 時間帯; its date and weekday come from the log
    // itself.
    if (!dated && remarks < row.size() && !row[remarks].empty()) continue;
    for (const std::size_t c : columns) {
      if (c < row.size() && matches(row[c])) {
        counted.push_back(r);
        // One match is enough: a visit that names the same cause in two columns is listed once.
        break;
      }
    }
  }
  return counted;
}

}  // namespace reports
