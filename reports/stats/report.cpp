#include "reports/stats/report.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "records/codepage.h"
#include "records/columns.h"
#include "records/files.h"
#include "reports/entry/fever.h"
#include "reports/ledger/injuryreport.h"
#include "reports/policy/calendar.h"
#include "reports/stats/children.h"
#include "reports/stats/fieldvalues.h"
#include "reports/stats/hidenames.h"
#include "reports/stats/students.h"
#include "reports/stats/tablerules.h"
#include "reports/stats/tally.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Lines;
using records::Sjis;
using records::TVisitKind;
using records::vkInternal;
using records::vkSurgical;

// The fixed texts of the report in code page 932, converted once.
struct Texts {
  Bytes unrecorded = Sjis("（未記入）");
  Bytes unknown = Sjis("不明");
  Bytes total = Sjis("合計");
  Bytes internal = Sjis("内科");
  Bytes surgical = Sjis("外科");
  Bytes sum = Sjis("計");
  Bytes count = Sjis("件数");
  Bytes medicalTotal = Sjis("医療受診 計");
  const std::array<Bytes, 7>& weekdays = WeekdayNames();
  std::array<Bytes, 24> hours;  // 0時台 …
  std::array<Bytes, 4> bands = {Sjis("37.0未満"), Sjis("37.0～37.4"), Sjis("37.5以上（発熱）"),
                                Sjis("（未記入・不明）")};

  Texts() {
    for (std::size_t i = 0; i < hours.size(); ++i) hours[i] = std::to_string(i) + Sjis("時台");
  }
};

const Texts& Text() {
  static const Texts texts;
  return texts;
}

// A key of up to three cells, views into the visits or into lasting texts.
struct Key {
  std::array<std::string_view, 3> cells{};
  std::size_t size = 0;
  friend bool operator==(const Key& a, const Key& b) {
    return a.size == b.size && std::equal(a.cells.begin(), a.cells.begin() + a.size, b.cells.begin());
  }
};

struct KeyHash {
  std::size_t operator()(const Key& key) const noexcept {
    std::size_t hash = key.size;
    for (std::size_t i = 0; i < key.size; ++i) {
      hash = hash * 31 + std::hash<std::string_view>{}(key.cells[i]);
    }
    return hash;
  }
};

struct Row {
  Key key;
  std::int64_t rank = 0;
  std::array<std::int64_t, 2> counts{};  // 内科, 外科
  std::int64_t Total() const { return counts[0] + counts[1]; }
};

// What the tables read of a day's logs themselves, beside the tallies of
// their visits: the count of visits of each kind, 内科 then 外科.
struct DayCount {
  records::Date date;
  std::array<std::int64_t, 2> visits{};
};

// The texts of each day's date, made once for every table that needs them.
struct DateTexts {
  Bytes month;              // 2026/04
  Bytes schoolYear;         // 2026年度
  Bytes date;               // 2026/04/30
  std::size_t weekday = 0;  // 0 Monday … 6 Sunday
  std::int64_t number = 0;  // 20260430, for the order
};

Bytes SchoolYearText(int schoolYear) { return std::to_string(schoolYear) + Sjis("年度"); }

DateTexts DateTextsOf(const records::Date& date, const SchoolTerms& terms) {
  return {MonthText(date.year, date.month), SchoolYearText(terms.SchoolYearNumber(date)), DateText(date),
          WeekdayIndex(date), (date.year * 100L + date.month) * 100L + date.day};
}

// The keys that every report of the period holds, with or without visits.
struct PeriodKeys {
  std::vector<Bytes> months;       // 2026/04 …
  std::vector<Bytes> schoolYears;  // 2026年度 …

  PeriodKeys(const Period& period, const SchoolTerms& terms) : months(MonthsOf(period)) {
    if (period.last < period.first) return;
    for (int year = terms.SchoolYearNumber(period.first); year <= terms.SchoolYearNumber(period.last); ++year)
      schoolYears.push_back(SchoolYearText(year));
  }
};

class TableCounter {
 public:
  TableCounter(const TableRule& rule, const std::vector<DateTexts>& dates,
               const std::unordered_map<std::string_view, std::int64_t>& classRanks, const PeriodKeys& keys)
      : rule_(rule), dates_(dates), classRanks_(classRanks) {
    const Texts& text = Text();
    if (rule.from == KeyFrom::kMonth) {
      for (const Bytes& month : keys.months) Seed(Key{{month}, 1});
    } else if (rule.from == KeyFrom::kSchoolYear) {
      for (const Bytes& year : keys.schoolYears) Seed(Key{{year}, 1});
    } else if (rule.from == KeyFrom::kWeekday) {
      for (const Bytes& day : text.weekdays) Seed(Key{{day}, 1});
    } else if (rule.from == KeyFrom::kTemperature) {
      for (const Bytes& band : text.bands) Seed(Key{{band}, 1});
    }
  }

  // The visits of a day, for a rule whose key is read from the date.
  void CountDay(std::size_t dayIndex, const DayCount& day) {
    const DateTexts& date = dates_[dayIndex];
    const Texts& text = Text();
    for (std::size_t kind = 0; kind < day.visits.size(); ++kind) {
      if (day.visits[kind] == 0) continue;
      switch (rule_.from) {
        case KeyFrom::kMonth:
          Add(Key{{date.month}, 1}, 0, kind, day.visits[kind]);
          break;
        case KeyFrom::kSchoolYear:
          Add(Key{{date.schoolYear}, 1}, 0, kind, day.visits[kind]);
          break;
        case KeyFrom::kWeekday:
          Add(Key{{text.weekdays[date.weekday]}, 1}, 0, kind, day.visits[kind]);
          break;
        default:
          Add(Key{{date.date, text.weekdays[date.weekday]}, 2}, date.number, kind, day.visits[kind]);
          break;
      }
    }
  }

  // A value of the rule's source sourceIndex, held by count visits of kind.
  void CountValue(std::string_view value, std::size_t sourceIndex, std::size_t kind, std::int64_t count) {
    const Texts& text = Text();
    // Ranks after those of the class list: other classes, then （未記入）.
    const std::int64_t afterList = static_cast<std::int64_t>(classRanks_.size());
    switch (rule_.from) {
      case KeyFrom::kHour: {
        const auto hour = ArrivalHour(value);
        if (hour) {
          Add(Key{{text.hours[*hour]}, 1}, static_cast<std::int64_t>(*hour), kind, count);
        } else {
          Add(Key{{text.unknown}, 1}, 24, kind, count);
        }
        return;
      }
      case KeyFrom::kTemperature: {
        const std::size_t band = TemperatureBand(value);
        Add(Key{{text.bands[band]}, 1}, static_cast<std::int64_t>(band), kind, count);
        return;
      }
      default:
        break;
    }
    if (value.empty()) {
      if (rule_.empty == Empty::kSkip) return;
      const std::int64_t rank =
          rule_.from == KeyFrom::kAnswer ? static_cast<std::int64_t>(2 * sourceIndex + 1) : afterList + 1;
      Add(rule_.from == KeyFrom::kAnswer ? Key{{Label(sourceIndex), text.unrecorded}, 2}
                                         : Key{{text.unrecorded}, 1},
          rank, kind, count);
      return;
    }
    switch (rule_.from) {
      case KeyFrom::kValue:
        Add(Key{{value}, 1}, rule_.order == Order::kByRank ? ClassRank(value, afterList) : 0, kind, count);
        return;
      case KeyFrom::kWithoutBlanks: {
        // Trimmed values hold blanks only inside, which few do.
        const std::string_view kept =
            value.find(' ') == std::string_view::npos && value.find("\x81\x40") == std::string_view::npos
                ? value
                : std::string_view(compacted_.emplace_back(WithoutBlanks(value)));
        Add(Key{{kept}, 1}, 0, kind, count);
        return;
      }
      case KeyFrom::kGrade: {
        const std::string_view grade = ClassGrade(value);
        Add(Key{{grade}, 1}, GradeRank(grade, afterList), kind, count);
        return;
      }
      case KeyFrom::kAnswer:
        Add(Key{{Label(sourceIndex), value}, 2}, static_cast<std::int64_t>(2 * sourceIndex), kind, count);
        return;
      case KeyFrom::kStayLength: {
        const auto minutes = StayMinutes(value);
        Add(Key{{value}, 1}, minutes ? *minutes : INT64_MAX, kind, count);
        return;
      }
      default:
        return;
    }
  }

  // A student named by count visits of kind. A line without a student
  // chosen (no number, no name) names nobody.
  void CountStudent(std::string_view className, std::string_view number, std::string_view name,
                    std::size_t kind, std::int64_t count) {
    if (number.empty() && name.empty()) return;
    // Either code of a character is the same student.
    Add(Key{{Matching(className), Matching(number), Matching(name)}, 3}, 0, kind, count);
  }

  Table Finish(const ReportOptions& options) {
    const Texts& text = Text();
    Table table;
    table.id = rule_.id;
    table.title = Sjis(rule_.title);
    table.totalRow = rule_.totalRow;
    for (const char* cell : rule_.keyHeader) table.header.push_back(Sjis(cell));
    table.firstCountColumn = table.header.size();
    if (rule_.counts == Counts::kByKind) {
      table.header.insert(table.header.end(), {text.internal, text.surgical, text.sum});
    } else {
      table.header.push_back(text.count);
    }

    std::vector<const Row*> order;
    order.reserve(rows_.size());
    for (const Row& row : rows_) {
      if (!rule_.frequentOnly || row.Total() >= options.frequentVisits) order.push_back(&row);
    }
    const auto byBytes = [](const Row* a, const Row* b) {
      return std::lexicographical_compare(a->key.cells.begin(), a->key.cells.begin() + a->key.size,
                                          b->key.cells.begin(), b->key.cells.begin() + b->key.size);
    };
    switch (rule_.order) {
      case Order::kFixed:
        break;
      case Order::kByCount:
        std::stable_sort(order.begin(), order.end(), [&](const Row* a, const Row* b) {
          if (a->Total() != b->Total()) return a->Total() > b->Total();
          return byBytes(a, b);
        });
        break;
      case Order::kByRank:
        std::stable_sort(order.begin(), order.end(), [&](const Row* a, const Row* b) {
          if (a->rank != b->rank) return a->rank < b->rank;
          return byBytes(a, b);
        });
        break;
      case Order::kByRankThenCount:
        std::stable_sort(order.begin(), order.end(), [&](const Row* a, const Row* b) {
          if (a->rank != b->rank) return a->rank < b->rank;
          if (a->Total() != b->Total()) return a->Total() > b->Total();
          return byBytes(a, b);
        });
        break;
    }

    std::array<std::int64_t, 2> sums{};
    for (const Row* row : order) {
      table.rows.push_back(Cells(row->key, row->counts));
      sums[0] += row->counts[0];
      sums[1] += row->counts[1];
    }
    if (rule_.id == TableId::Treatments) {
      // Every visit sent to a doctor, of both kinds, whoever went with them.
      std::array<std::int64_t, 2> medical{};
      for (const Row* row : order) {
        if (!IsMedicalTreatment(row->key.cells[0])) continue;
        medical[0] += row->counts[0];
        medical[1] += row->counts[1];
      }
      table.rows.push_back(Cells(Key{{text.medicalTotal}, 1}, medical));
    }
    if (rule_.totalRow) {
      Key total{{text.total}, 1};
      Lines cells = Cells(total, sums);
      cells.resize(table.header.size());  // the date's weekday cell stays empty
      if (rule_.from == KeyFrom::kDate) std::rotate(cells.begin() + 1, cells.end() - 1, cells.end());
      table.rows.push_back(std::move(cells));
    }
    return table;
  }

 private:
  Lines Cells(const Key& key, const std::array<std::int64_t, 2>& counts) const {
    Lines cells(key.cells.begin(), key.cells.begin() + key.size);
    if (rule_.counts == Counts::kByKind) {
      cells.push_back(std::to_string(counts[0]));
      cells.push_back(std::to_string(counts[1]));
    }
    cells.push_back(std::to_string(counts[0] + counts[1]));
    return cells;
  }

  void Seed(const Key& key) {
    index_.emplace(key, rows_.size());
    rows_.push_back(Row{key, static_cast<std::int64_t>(rows_.size()), {}});
  }

  void Add(const Key& key, std::int64_t rank, std::size_t kind, std::int64_t count) {
    const auto [it, added] = index_.try_emplace(key, rows_.size());
    if (added) rows_.push_back(Row{key, rank, {}});
    rows_[it->second].counts[kind] += count;
  }

  // The value in MatchingForm, kept for the key to view when it differs.
  std::string_view Matching(std::string_view value) {
    records::Bytes form = MatchingForm(value);
    return form == value ? value : std::string_view(compacted_.emplace_back(std::move(form)));
  }

  std::int64_t ClassRank(std::string_view className, std::int64_t afterList) const {
    const auto it = classRanks_.find(className);
    return it == classRanks_.end() ? afterList : it->second;
  }

  // A grade ranks as the first class of the list that belongs to it.
  std::int64_t GradeRank(std::string_view grade, std::int64_t afterList) {
    const auto known = gradeRanks_.find(grade);
    if (known != gradeRanks_.end()) return known->second;
    std::int64_t rank = afterList;
    for (const auto& [className, classRank] : classRanks_) {
      if (ClassGrade(className) == grade) rank = std::min(rank, classRank);
    }
    gradeRanks_.emplace(grade, rank);
    return rank;
  }

  std::string_view Label(std::size_t sourceIndex) {
    if (labels_.empty()) {
      for (const Source& source : rule_.sources) {
        labels_.push_back(Sjis(records::ColumnsOf(source.kind)[source.Column()].heading));
      }
    }
    return labels_[sourceIndex];
  }

  const TableRule& rule_;
  const std::vector<DateTexts>& dates_;
  const std::unordered_map<std::string_view, std::int64_t>& classRanks_;
  std::unordered_map<std::string_view, std::int64_t> gradeRanks_;
  std::vector<Bytes> labels_;
  std::deque<Bytes> compacted_;  // the values without blanks that keys view
  std::vector<Row> rows_;
  std::unordered_map<Key, std::size_t, KeyHash> index_;
};

// The day logs of a period as the tables count them, beside the tallies of
// their visits: the days with visits, in date order, and the lines that no
// table could read, each as its file's name, its line number and the line; a
// file in UTF-16 or UTF-32 as one row of its name and what it is.
struct CountedLogs {
  bool countFevers = true;
  std::vector<DayCount> days;
  std::vector<Lines> unreadable;
  // The fever visits (IsFeverVisit) of each kind by date and class.
  std::map<std::pair<records::Date, Bytes>, std::array<std::int64_t, 2>> fevers;

  // Logs by date, after those already counted.
  void Add(const std::vector<DayLogVisits>& logs) {
    for (const DayLogVisits& log : logs) {
      if (log.notCp932) {
        unreadable.push_back({Bytes(records::FileNameOf(log.path)), Bytes(),
                              Sjis("（シフトJISではないファイル：UTF-8 や UTF-16 など）")});
        continue;
      }
      const std::size_t kind = log.kind == vkInternal ? 0 : 1;
      DayOf(log.date).visits[kind] += static_cast<std::int64_t>(log.visits.size());
      for (const Visit& visit : log.visits) {
        if (!visit.Readable()) {
          unreadable.push_back(
              {Bytes(records::FileNameOf(log.path)), std::to_string(LineNumberOf(log, visit)), visit.Line()});
        }
        if (countFevers && IsFeverVisit(visit)) ++fevers[{log.date, Bytes(visit.Value(Field::Class))}][kind];
      }
    }
  }

  // What was counted of later days.
  void Add(const CountedLogs& later) {
    for (const DayCount& day : later.days) {
      DayCount& counted = DayOf(day.date);
      for (std::size_t kind = 0; kind < day.visits.size(); ++kind) counted.visits[kind] += day.visits[kind];
    }
    unreadable.insert(unreadable.end(), later.unreadable.begin(), later.unreadable.end());
    for (const auto& [key, counts] : later.fevers) {
      auto& counted = fevers[key];
      for (std::size_t kind = 0; kind < counts.size(); ++kind) counted[kind] += counts[kind];
    }
  }

 private:
  DayCount& DayOf(const records::Date& date) {
    if (days.empty() || !(days.back().date == date)) days.push_back({date, {}});
    return days.back();
  }
};

// The fever visits of the period, a row for each day and class that had
// one: by date, then the classes in the order of the class list (the others
// after it by their bytes, （未記入） last), then the total.
Table FeverTable(const CountedLogs& counted,
                 const std::unordered_map<std::string_view, std::int64_t>& classRanks) {
  const Texts& text = Text();
  Table table{TableId::Fevers,
              Sjis("発熱"),
              {Sjis("日付"), Sjis("曜日"), Sjis("クラス"), text.internal, text.surgical, text.sum},
              {},
              3,
              true};
  const auto rank = [&classRanks](const Bytes& className) {
    if (className.empty()) return static_cast<std::int64_t>(classRanks.size()) + 1;
    const auto it = classRanks.find(className);
    return it == classRanks.end() ? static_cast<std::int64_t>(classRanks.size()) : it->second;
  };
  using Entry = std::pair<const std::pair<records::Date, Bytes>, std::array<std::int64_t, 2>>;
  // The map holds them by date, then by the bytes of the class.
  std::vector<std::pair<std::int64_t, const Entry*>> order;
  for (const Entry& entry : counted.fevers) order.emplace_back(rank(entry.first.second), &entry);
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    if (a.second->first.first != b.second->first.first) return a.second->first.first < b.second->first.first;
    return a.first < b.first;
  });
  std::array<std::int64_t, 2> sums{};
  Bytes dateText;  // of the rows' date, written once for its classes
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto& [date, className] = order[i].second->first;
    const auto& counts = order[i].second->second;
    if (i == 0 || date != order[i - 1].second->first.first) dateText = DateText(date);
    table.rows.push_back({dateText, text.weekdays[WeekdayIndex(date)],
                          className.empty() ? text.unrecorded : className, std::to_string(counts[0]),
                          std::to_string(counts[1]), std::to_string(counts[0] + counts[1])});
    sums[0] += counts[0];
    sums[1] += counts[1];
  }
  table.rows.push_back({text.total,
                        {},
                        {},
                        std::to_string(sums[0]),
                        std::to_string(sums[1]),
                        std::to_string(sums[0] + sums[1])});
  return table;
}

// The visits of one kind of one day, a row each under the headings of its
// layout. A line of another column count keeps its values in order; what
// does not fit stays whole in the last cell.
Table DaySheet(const std::vector<DayLogVisits>& logs, TVisitKind kind, bool hideNames) {
  const auto headings = records::ColumnsOf(kind);
  Table table;
  table.id = kind == vkInternal ? TableId::DaySheetInternal : TableId::DaySheetSurgical;
  table.title = Sjis(kind == vkInternal ? "保健日誌（内科）" : "保健日誌（外科）");
  table.header.push_back(Sjis("日付"));
  for (const records::ColumnSpec& column : headings) table.header.push_back(Sjis(column.heading));
  table.firstCountColumn = table.header.size();
  for (const DayLogVisits& log : logs) {
    if (log.kind != kind) continue;
    const Bytes date = DateText(log.date);
    for (const Visit& visit : log.visits) {
      Lines cells{date};
      if (hideNames && !visit.Readable()) {
        // Any of its columns may hold the name.
        cells.push_back(LineLeftOut());
        cells.resize(table.header.size());
        table.rows.push_back(std::move(cells));
        continue;
      }
      for (std::size_t i = 0; i < visit.ColumnCount() && i < headings.size(); ++i) {
        cells.emplace_back(visit.Column(i));
      }
      if (visit.ColumnCount() > headings.size()) {
        // The rest of the line from the last heading's column on, as written.
        std::size_t at = 0;
        for (std::size_t commas = 0; commas + 1 < headings.size(); ++commas)
          at = visit.LineView().find(',', at) + 1;
        cells.back() = visit.LineView().substr(at);
      }
      cells.resize(table.header.size());
      table.rows.push_back(std::move(cells));
    }
  }
  return table;
}

// The table of a rule: the days counted for keys read from the date, or else
// the tallies of the rule's stretches.
Table CountedTable(const TableRule& rule, const std::vector<DayCount>& days,
                   const std::vector<DateTexts>& dates, const PeriodKeys& keys,
                   const std::unordered_map<std::string_view, std::int64_t>& classRanks,
                   const ColumnTallies& tallies, const ReportOptions& options) {
  TableCounter counter(rule, dates, classRanks, keys);
  if (FromLog(rule.from)) {
    for (std::size_t i = 0; i < days.size(); ++i) counter.CountDay(i, days[i]);
    return counter.Finish(options);
  }
  for (const Stretch& stretch : StretchesOf(rule)) {
    const std::size_t kind = stretch.kind == vkInternal ? 0 : 1;
    const ValueTally& values = tallies.Of(stretch);
    for (std::size_t id = 0; id < values.Size(); ++id) {
      const std::int64_t count = values.CountOf(id);
      if (stretch.part != KeyFrom::kStudent) {
        counter.CountValue(values.ValueOf(id), stretch.source, kind, count);
        continue;
      }
      // Class, number and name, split and trimmed as the line's were; the
      // key views them where the tally keeps them.
      const Visit student(stretch.kind, Visit::kInLog, values.ValueOf(id));
      if (options.children && !options.children->Empty()) {
        // A child of several years' keys counts under the latest one.
        const StudentKey key{MatchingForm(student.Column(0)), MatchingForm(student.Column(1)),
                             MatchingForm(student.Column(2))};
        const StudentKey& latest = options.children->LatestOf(key);
        if (&latest != &key) {
          counter.CountStudent(latest.studentClass, latest.number, latest.name, kind, count);
          continue;
        }
      }
      counter.CountStudent(student.Column(0), student.Column(1), student.Column(2), kind, count);
    }
  }
  return counter.Finish(options);
}

// The chosen tables of the period from its day logs as counted and the
// tallies of their visits; sheetLogs are the logs for the sheet of a one-day
// period.
Report MakeTables(const TableChoice& chosen, const CountedLogs& counted, const ColumnTallies& tallies,
                  const std::vector<DayLogVisits>& sheetLogs, const Period& period, const Lines& classList,
                  const ReportOptions& options) {
  // Classes of the list by their place in it, compared without their blanks
  // at either end as the visits' values are; the first place of a class
  // written twice counts.
  std::vector<Visit> listed;
  listed.reserve(classList.size());
  std::unordered_map<std::string_view, std::int64_t> classRanks;
  for (const Bytes& line : classList) {
    listed.emplace_back(vkSurgical, line);
  }
  for (const Visit& entry : listed) {
    // A class name holds no comma of its own in a visit's class column.
    if (entry.ColumnCount() == 1)
      classRanks.emplace(entry.Column(0), static_cast<std::int64_t>(classRanks.size()));
  }

  std::vector<DateTexts> dates;
  dates.reserve(counted.days.size());
  for (const DayCount& day : counted.days) dates.push_back(DateTextsOf(day.date, options.terms));
  const PeriodKeys keys(period, options.terms);

  Report report{period, {}, {}, HeadingOf("保健室来室状況", options)};
  for (const DayCount& day : counted.days) {
    report.visits.internal += day.visits[0];
    report.visits.surgical += day.visits[1];
  }
  for (const TableRule& rule : Rules()) {
    if (!chosen.Has(rule.id)) continue;
    if (rule.longPeriodsOnly && keys.months.size() <= kMonthsOfAShortPeriod) continue;
    report.tables.push_back(CountedTable(rule, counted.days, dates, keys, classRanks, tallies, options));
  }
  if (chosen.Has(TableId::Fevers)) report.tables.push_back(FeverTable(counted, classRanks));
  if (period.first == period.last) {
    for (const auto& [id, kind] : {std::pair{TableId::DaySheetInternal, vkInternal},
                                   std::pair{TableId::DaySheetSurgical, vkSurgical}}) {
      if (chosen.Has(id)) report.tables.push_back(DaySheet(sheetLogs, kind, options.hideNames));
    }
  }
  if (chosen.Has(TableId::Unreadable)) {
    report.tables.push_back(Table{TableId::Unreadable,
                                  Sjis("読み取れない行"),
                                  {Sjis("ファイル"), Sjis("行番号"), Sjis("行")},
                                  counted.unreadable,
                                  3});
  }
  if (options.hideNames) HideNames(report, options.rosterNames);
  return report;
}

}  // namespace

ReportHeading HeadingOf(const char* titleUtf8, const ReportOptions& options) {
  return {Sjis(titleUtf8), options.school, options.teacher, options.hideNames, {}, {}, {}};
}

const Table* Report::Find(TableId id) const {
  for (const Table& table : tables) {
    if (table.id == id) return &table;
  }
  return nullptr;
}

struct ReportCounts::Counts {
  TableChoice chosen;
  ColumnTallies tallies;
  CountedLogs logs;

  explicit Counts(const TableChoice& tables) : chosen(tables), tallies(tables) {
    logs.countFevers = tables.Has(TableId::Fevers);
  }
};

ReportCounts::ReportCounts(TableChoice tables) : counts_(std::make_unique<Counts>(tables)) {}
ReportCounts::ReportCounts(ReportCounts&&) noexcept = default;
ReportCounts& ReportCounts::operator=(ReportCounts&&) noexcept = default;
ReportCounts::~ReportCounts() = default;

void ReportCounts::Add(const std::vector<DayLogVisits>& logs) {
  counts_->tallies.Count(logs);
  counts_->logs.Add(logs);
}

void ReportCounts::Add(const ReportCounts& later) {
  if (!(later.counts_->chosen == counts_->chosen)) throw std::logic_error("counts of other tables");
  counts_->tallies.Add(later.counts_->tallies);
  counts_->logs.Add(later.counts_->logs);
}

Report ReportCounts::TablesOf(const Period& period, const Lines& classList, const ReportOptions& options,
                              const std::vector<DayLogVisits>& dayLogs) const {
  return MakeTables(counts_->chosen, counts_->logs, counts_->tallies, dayLogs, period, classList, options);
}

Report ComputeReport(const std::vector<DayLogVisits>& logs, const Period& period, const Lines& classList,
                     const ReportOptions& options) {
  ReportCounts counts;
  counts.Add(logs);
  return counts.TablesOf(period, classList, options, logs);
}

Report ReadReport(std::string_view folder, const Period& period, const records::RegionalSettings& settings,
                  const Lines& classList, const ReportOptions& options) {
  // Each day's logs are let go as soon as they are counted; only a one-day
  // period keeps its logs, for the day's sheet.
  ReportCounts counts;
  std::vector<DayLogVisits> kept;
  ReadEachDay(folder, period, settings, [&](std::vector<DayLogVisits> logs) {
    counts.Add(logs);
    if (period.first == period.last) kept = std::move(logs);
  });
  ReportOptions hiding = options;
  if (options.hideNames) hiding.rosterNames = RosterNames(folder, classList);
  if (!hiding.children && period.first <= period.last &&
      options.terms.SchoolYearNumber(period.first) != options.terms.SchoolYearNumber(period.last)) {
    hiding.children =
        std::make_shared<const Children>(ReadChildren(folder, options.terms.SchoolYearNumber(period.last)));
  }
  Report report = counts.TablesOf(period, classList, hiding, kept);
  AddInjuryTables(report, folder);
  return report;
}

}  // namespace reports
