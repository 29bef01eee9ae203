/*
 * Turns day logs into one list of rows for both kinds of visit, and writes that list as CSV.
 * ListColumns drives both the header, made in the constructor, and the cells, made in Add, so the
 * two stay aligned only while they skip the same columns. Add sorts just the visits of its own
 * call and appends them, so calls must come in date order with both kinds of a day together.
 * Finish gives the rows away and ends the builder's use.
 */
#include "reports/visitrows.h"

#include <algorithm>
#include <optional>

#include "records/codepage.h"
#include "records/columns.h"
#include "records/files.h"
#include "reports/csv.h"
#include "reports/values.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Sjis;

// The fields of the list after 日付, 曜日 and 区分, each with its heading
// and the field of each kind that fills it.
struct ListColumn {
  const char* heading;
  // Without a field for a kind, the cell of that kind's visits is left empty, so each row still
  // has every column.
  std::optional<Field> internal;
  std::optional<Field> surgical;
};

const std::vector<ListColumn>& ListColumns() {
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
    // The size before the push is the index of the heading about to be added: 3 fixed columns and
    // 21 before it give 24, or 23 with names hidden.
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
        // The same test as in the constructor; if only one of them changed, the cells would slip
        // against their headings.
        if (rows_.namesHidden && column.internal == Field::Name) continue;
        const std::optional<Field> field =
            log.kind == records::vkInternal ? column.internal : column.surgical;
        // A line of other columns gives only what stands before its name.
        const bool shown = field && (visit.Readable() || *field == Field::Arrival || *field == Field::Leave ||
                                     *field == Field::Class || *field == Field::Number);
        // Value gives an empty text when the line has too few columns, so a short line needs no
        // check of its own here.
        std::string_view value = shown ? visit.Value(*field) : std::string_view();
        // A leave time of nothing but the colon holds no time and is shown as empty.
        if (field == Field::Leave && value == ":") value = {};
        cells.emplace_back(value);
      }
      cells.push_back(visit.Readable() ? Bytes() : unreadable);
      const std::string_view arrival = visit.Value(Field::Arrival);
      // The arrival is copied for the sort because minutes may be missing, and day.size() is the
      // visit's position before it is added.
      day.push_back({log.date, ArrivalMinutes(arrival), Bytes(arrival), day.size(), std::move(cells)});
    }
  }
  // Within a date, arrivals with minutes come first, by number, so 8:45 stands before 10:05
  // although its bytes are greater. The rest follow by their bytes, and equal ones keep the order
  // in which the logs gave them.
  std::stable_sort(day.begin(), day.end(), [](const Arrived& a, const Arrived& b) {
    if (a.date != b.date) return a.date < b.date;
    if (a.minutes.has_value() != b.minutes.has_value()) return a.minutes.has_value();
    if (a.minutes && *a.minutes != *b.minutes) return *a.minutes < *b.minutes;
    if (!a.minutes && a.arrival != b.arrival) return a.arrival < b.arrival;
    return a.order < b.order;
  });
  for (Arrived& each : day) rows_.rows.push_back(std::move(each.cells));
}

// Callable only on an rvalue, as it moves the rows out; hence the std::move in ReadVisitRows.
VisitRows VisitRowsBuilder::Finish() && { return std::move(rows_); }

VisitRows ReadVisitRows(std::string_view folder, const Period& period,
                        const records::RegionalSettings& settings, bool hideNames) {
  VisitRowsBuilder builder(period, hideNames);
  ReadEachDay(folder, period, settings,
              [&builder](const std::vector<DayLogVisits>& logs) { builder.Add(logs); });
  return std::move(builder).Finish();
}

records::Bytes VisitRowsCsv(const VisitRows& rows) {
  Bytes out;
  AppendCsvLine(out, rows.header);
  for (const records::Lines& row : rows.rows) AppendCsvLine(out, row);
  return out;
}

void WriteVisitRowsCsv(const VisitRows& rows, std::string_view path) {
  // The whole text is built in memory before the file is touched.
  records::ReplaceFile(path, VisitRowsCsv(rows));
}

}  // namespace reports
