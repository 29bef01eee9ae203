#include "reports/report.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "records/codepage.h"
#include "records/columns.h"
#include "reports/calendar.h"

namespace reports {
namespace {

using records::Bytes;
using records::Field;
using records::Lines;
using records::Sjis;
using records::TVisitKind;
using records::vkInternal;
using records::vkSurgical;

// How the key of a row is read from a visit, or from its day log.
enum class KeyFrom {
  kMonth,          // the log's month: 2026/04
  kDate,           // the log's date and weekday: 2026/04/30, 木
  kWeekday,        // the log's weekday: 月 … 日
  kValue,          // the column's value
  kWithoutBlanks,  // the column's value with every blank removed
  kGrade,          // the class up to its first "-"
  kHour,           // the arrival hour: 8時台, or 不明
  kTemperature,    // the band of the temperature
  kStayLength,     // the value, ordered by the time it names
  kStudent,        // class, number and name
  kAnswer,         // the question's name and the answer
};

// Keys read from the log count every visit of it, readable or not; keys read
// from columns count only the lines that have their kind's columns.
bool FromLog(KeyFrom from) {
  return from == KeyFrom::kMonth || from == KeyFrom::kDate || from == KeyFrom::kWeekday;
}

enum class Empty { kSkip, kUnrecorded };  // an empty value: not counted, or counted under （未記入）

enum class Order {
  kFixed,           // the rows given in advance, in their order, all of them
  kByCount,         // 計 descending, then the key by its bytes
  kByRank,          // the rank of the key (class list, hour, date …), then its bytes
  kByRankThenCount  // the rank (the question), then 計 descending, then the bytes
};

enum class Counts { kByKind, kTotal };  // 内科,外科,計 or one column 件数

// A column of one kind that gives keys; its heading names it in the key
// when the table holds several questions.
struct Source {
  TVisitKind kind;
  Field field;
  std::size_t Column() const { return records::ColumnOf(kind, field); }
};

struct TableRule {
  TableId id;
  const char* title;                   // UTF-8
  std::vector<const char*> keyHeader;  // UTF-8, the header cells of the key
  KeyFrom from;
  std::vector<Source> sources;  // none for keys read from the log
  Empty empty;
  Order order;
  Counts counts;
  bool totalRow = false;      // a last row 合計
  bool frequentOnly = false;  // only the keys with at least ReportOptions::frequentVisits
};

// Every counted table, in the order of the report.
const std::vector<TableRule>& Rules() {
  using K = KeyFrom;
  static const std::vector<TableRule> rules = {
      {TableId::Months, "月別", {"月"}, K::kMonth, {}, Empty::kSkip, Order::kFixed, Counts::kByKind, true},
      {TableId::Complaints,
       "主訴",
       {"主訴"},
       K::kValue,
       {{vkInternal, Field::Complaint}, {vkSurgical, Field::Complaint}},
       Empty::kUnrecorded,
       Order::kByCount,
       Counts::kByKind},
      {TableId::Classes,
       "クラス",
       {"クラス"},
       K::kValue,
       {{vkInternal, Field::Class}, {vkSurgical, Field::Class}},
       Empty::kUnrecorded,
       Order::kByRank,
       Counts::kByKind},
      {TableId::Sexes,
       "性別",
       {"性別"},
       K::kWithoutBlanks,
       {{vkInternal, Field::Sex}, {vkSurgical, Field::Sex}},
       Empty::kUnrecorded,
       Order::kByCount,
       Counts::kByKind},
      {TableId::Weekdays, "曜日", {"曜日"}, K::kWeekday, {}, Empty::kSkip, Order::kFixed, Counts::kByKind},
      {TableId::Hours,
       "時間帯",
       {"時間帯"},
       K::kHour,
       {{vkInternal, Field::Arrival}, {vkSurgical, Field::Arrival}},
       Empty::kUnrecorded,
       Order::kByRank,
       Counts::kByKind},
      {TableId::FrequentVisitors,
       "頻回来室者",
       {"クラス", "番号", "氏名"},
       K::kStudent,
       {{vkInternal, Field::Class}, {vkSurgical, Field::Class}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kByKind,
       false,
       true},
      {TableId::Days,
       "日別",
       {"日付", "曜日"},
       K::kDate,
       {},
       Empty::kSkip,
       Order::kByRank,
       Counts::kByKind,
       true},
      {TableId::Grades,
       "学年",
       {"学年"},
       K::kGrade,
       {{vkInternal, Field::Class}, {vkSurgical, Field::Class}},
       Empty::kUnrecorded,
       Order::kByRank,
       Counts::kByKind},
      {TableId::Causes,
       "原因",
       {"原因"},
       K::kValue,
       {{vkInternal, Field::Cause1},
        {vkInternal, Field::Cause2},
        {vkInternal, Field::Cause3},
        {vkSurgical, Field::Cause}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kByKind},
      {TableId::BodyParts,
       "部位",
       {"部位"},
       K::kValue,
       {{vkSurgical, Field::BodyPart1}, {vkSurgical, Field::BodyPart2}, {vkSurgical, Field::BodyPart3}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kTotal},
      {TableId::Treatments,
       "処置",
       {"処置"},
       K::kValue,
       {{vkInternal, Field::Treatment}, {vkSurgical, Field::Treatment}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kByKind},
      {TableId::Temperatures,
       "体温",
       {"体温"},
       K::kTemperature,
       {{vkInternal, Field::Temperature}, {vkSurgical, Field::Temperature}},
       Empty::kUnrecorded,
       Order::kFixed,
       Counts::kByKind},
      {TableId::DailyLife,
       "生活の様子",
       {"項目", "回答"},
       K::kAnswer,
       {{vkInternal, Field::Sleep},
        {vkInternal, Field::Fatigue},
        {vkInternal, Field::Worries},
        {vkInternal, Field::Appetite},
        {vkInternal, Field::FamilyTalk},
        {vkInternal, Field::SchoolLife}},
       Empty::kUnrecorded,
       Order::kByRankThenCount,
       Counts::kTotal},
      {TableId::StayLengths,
       "利用時間",
       {"利用時間"},
       K::kStayLength,
       {{vkSurgical, Field::StayLength}},
       Empty::kSkip,
       Order::kByRank,
       Counts::kTotal},
  };
  return rules;
}

// The fixed texts of the report in code page 932, converted once.
struct Texts {
  Bytes unrecorded = Sjis("（未記入）");
  Bytes unknown = Sjis("不明");
  Bytes total = Sjis("合計");
  Bytes internal = Sjis("内科");
  Bytes surgical = Sjis("外科");
  Bytes sum = Sjis("計");
  Bytes count = Sjis("件数");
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
  Bytes date;               // 2026/04/30
  std::size_t weekday = 0;  // 0 Monday … 6 Sunday
  std::int64_t number = 0;  // 20260430, for the order
};

DateTexts DateTextsOf(const records::Date& date) {
  return {MonthText(date.year, date.month), DateText(date), WeekdayIndex(date),
          (date.year * 100L + date.month) * 100L + date.day};
}

// The arrival hour: the digits before the first ":", 0 to 23.
std::optional<std::size_t> ArrivalHour(std::string_view arrival) {
  const std::size_t colon = arrival.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::size_t hour = 0;
  for (const char c : arrival.substr(0, colon)) {
    if (c < '0' || c > '9') return std::nullopt;
    hour = hour * 10 + static_cast<std::size_t>(c - '0');
    if (hour > 23) return std::nullopt;
  }
  return hour;
}

// The digits of a value as half-width digits: full-width digits (0x82 0x4F
// to 0x82 0x58) and the full-width full stop (0x81 0x44) are read as their
// half-width forms. Nothing when another character stands in the value.
std::optional<std::string> HalfWidthNumber(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    const auto c = static_cast<unsigned char>(value[i]);
    if ((c >= '0' && c <= '9') || c == '.') {
      out += static_cast<char>(c);
      ++i;
    } else if (c == 0x82 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0x4F &&
               static_cast<unsigned char>(value[i + 1]) <= 0x58) {
      out += static_cast<char>('0' + (static_cast<unsigned char>(value[i + 1]) - 0x4F));
      i += 2;
    } else if (c == 0x81 && i + 1 < value.size() && value[i + 1] == '\x44') {
      out += '.';
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The band of a temperature: 0 below 37.0, 1 from 37.0 to 37.4, 2 from 37.5
// (fever), 3 empty or not a number. A number is digits, perhaps with a
// decimal point and more digits, perhaps followed by ℃ or 度.
std::size_t TemperatureBand(std::string_view value) {
  for (const std::string_view unit : {std::string_view("\x81\x8E"), std::string_view("\x93\x78")}) {
    if (value.size() >= unit.size() && value.substr(value.size() - unit.size()) == unit) {
      value.remove_suffix(unit.size());
      break;
    }
  }
  const auto number = HalfWidthNumber(value);
  if (!number || number->empty()) return 3;
  const std::size_t point = number->find('.');
  const std::string whole = number->substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : number->substr(point + 1);
  if (whole.empty() || whole.size() > 4 || fraction.find('.') != std::string::npos) return 3;
  if (point != std::string::npos && fraction.empty()) return 3;
  // Tenths, cut rather than rounded: 37.49 is still below 37.5.
  const std::int64_t tenths = std::stoll(whole) * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
  return tenths < 370 ? 0 : tenths < 375 ? 1 : 2;
}

// The minutes that a stay length such as ５分, １時間３０分 or １日 names, or
// nothing.
std::optional<std::int64_t> StayMinutes(std::string_view value) {
  static const std::array<std::pair<Bytes, std::int64_t>, 3> units = {
      {{Sjis("時間"), 60}, {Sjis("分"), 1}, {Sjis("日"), 24 * 60}}};
  // No stay is meant beyond these, and the sum stays far from overflowing.
  constexpr std::size_t kMostDigits = 9;
  constexpr std::int64_t kMostMinutes = 1'000'000'000'000'000;
  std::int64_t minutes = 0;
  bool any = false;
  while (!value.empty()) {
    std::size_t bytes = 0;
    std::size_t digits = 0;
    while (bytes < value.size() && digits <= kMostDigits) {
      const auto c = static_cast<unsigned char>(value[bytes]);
      if (c >= '0' && c <= '9') {
        bytes += 1;
      } else if (c == 0x82 && bytes + 1 < value.size() &&
                 static_cast<unsigned char>(value[bytes + 1]) >= 0x4F &&
                 static_cast<unsigned char>(value[bytes + 1]) <= 0x58) {
        bytes += 2;
      } else {
        break;
      }
      ++digits;
    }
    if (digits == 0 || digits > kMostDigits) return std::nullopt;
    const std::int64_t number = std::stoll(*HalfWidthNumber(value.substr(0, bytes)));
    value.remove_prefix(bytes);
    bool matched = false;
    for (const auto& [unit, size] : units) {
      if (value.substr(0, unit.size()) == unit) {
        minutes += number * size;
        value.remove_prefix(unit.size());
        matched = true;
        break;
      }
    }
    if (!matched || minutes > kMostMinutes) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  return minutes;
}

// The value without any of its blanks, half-width or full-width, found
// character by character.
Bytes WithoutBlanks(std::string_view value) {
  Bytes kept;
  for (std::size_t at = 0; at < value.size();) {
    const auto byte = static_cast<unsigned char>(value[at]);
    const bool pair = records::IsLeadByte(byte) && at + 1 < value.size();
    if (byte == ' ' || (pair && byte == 0x81 && value[at + 1] == '\x40')) {
      at += pair ? 2 : 1;
      continue;
    }
    kept.append(value.substr(at, pair ? 2 : 1));
    at += pair ? 2 : 1;
  }
  return kept;
}

std::string_view ClassGrade(std::string_view className) { return className.substr(0, className.find('-')); }

class TableCounter {
 public:
  TableCounter(const TableRule& rule, const std::vector<DateTexts>& dates,
               const std::unordered_map<std::string_view, std::int64_t>& classRanks,
               const std::vector<Bytes>& months)
      : rule_(rule), dates_(dates), classRanks_(classRanks) {
    const Texts& text = Text();
    if (rule.from == KeyFrom::kMonth) {
      for (const Bytes& month : months) Seed(Key{{month}, 1});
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
    Add(Key{{className, number, name}, 3}, 0, kind, count);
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

// Distinct values, each with an id in the order of their first appearance
// and the number of times it was counted; each value's bytes are kept, as
// the logs it was read from go once they are counted.
class ValueTally {
 public:
  void Count(std::string_view value) {
    const auto found = ids_.find(value);
    if (found != ids_.end()) {
      ++counts_[found->second];
      return;
    }
    const auto added = ids_.emplace(std::string(value), counts_.size()).first;
    values_.push_back(&added->first);
    counts_.push_back(1);
  }

  std::size_t Size() const { return counts_.size(); }
  std::string_view ValueOf(std::size_t id) const { return *values_[id]; }
  std::int64_t CountOf(std::size_t id) const { return counts_[id]; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view value) const noexcept {
      return std::hash<std::string_view>{}(value);
    }
  };
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> ids_;
  std::vector<const std::string*> values_;  // the keys of ids_, by id
  std::vector<std::int64_t> counts_;
};

// What a rule tallies of a visit of one kind: the value of one column, or
// of the student, the columns from class to name as one stretch of the line.
struct Stretch {
  TVisitKind kind;
  std::size_t first;
  std::size_t last;
  KeyFrom part;        // kHour and kStudent read less or more than the value
  std::size_t source;  // the rule's source that it reads
  friend bool operator==(const Stretch& a, const Stretch& b) {
    return a.kind == b.kind && a.first == b.first && a.last == b.last && a.part == b.part;
  }
};

std::vector<Stretch> StretchesOf(const TableRule& rule) {
  std::vector<Stretch> stretches;
  for (std::size_t s = 0; s < rule.sources.size(); ++s) {
    const Source& source = rule.sources[s];
    if (rule.from == KeyFrom::kStudent) {
      stretches.push_back({source.kind, records::ColumnOf(source.kind, Field::Class),
                           records::ColumnOf(source.kind, Field::Name), KeyFrom::kStudent, s});
    } else {
      const KeyFrom part = rule.from == KeyFrom::kHour ? KeyFrom::kHour : KeyFrom::kValue;
      stretches.push_back({source.kind, source.Column(), source.Column(), part, s});
    }
  }
  return stretches;
}

// The part of a visit line that a stretch tallies: its columns from the
// first one's value to the last one's, or for the hour only the arrival
// time up to its first ":".
std::string_view TalliedPart(const Visit& visit, const Stretch& stretch) {
  const std::string_view first = visit.Column(stretch.first);
  if (stretch.part == KeyFrom::kHour) return first.substr(0, first.find(':') + 1);
  if (stretch.first == stretch.last) return first;
  const std::string_view last = visit.Column(stretch.last);
  return std::string_view(first.data(), static_cast<std::size_t>(last.data() + last.size() - first.data()));
}

// The distinct tallied parts of every stretch that a rule reads, counted
// over the readable visits of each kind.
class ColumnTallies {
 public:
  ColumnTallies() : stretches_(AllStretches()), tallies_(stretches_.size()) {}

  // Counts the visits of the logs.
  void Count(const std::vector<DayLogVisits>& logs) {
    std::array<std::vector<std::pair<const Stretch*, ValueTally*>>, 2> byKind;
    for (std::size_t i = 0; i < stretches_.size(); ++i) {
      byKind[stretches_[i].kind == vkInternal ? 0 : 1].emplace_back(&stretches_[i], &tallies_[i]);
    }
    for (const DayLogVisits& log : logs) {
      const auto& entries = byKind[log.kind == vkInternal ? 0 : 1];
      for (const Visit& visit : log.visits) {
        if (!visit.Readable()) continue;
        for (const auto& [stretch, tally] : entries) tally->Count(TalliedPart(visit, *stretch));
      }
    }
  }

  // The tally of a stretch.
  const ValueTally& Of(const Stretch& stretch) const {
    const auto found = std::find(stretches_.begin(), stretches_.end(), stretch);
    if (found == stretches_.end()) throw std::logic_error("a stretch that no rule reads");
    return tallies_[static_cast<std::size_t>(found - stretches_.begin())];
  }

 private:
  // The stretches of every rule, each once.
  static std::vector<Stretch> AllStretches() {
    std::vector<Stretch> stretches;
    for (const TableRule& rule : Rules()) {
      for (const Stretch& stretch : StretchesOf(rule)) {
        if (std::find(stretches.begin(), stretches.end(), stretch) == stretches.end()) {
          stretches.push_back(stretch);
        }
      }
    }
    return stretches;
  }

  std::vector<Stretch> stretches_;
  std::vector<ValueTally> tallies_;  // a tally for each stretch
};

// The file name of a log's path: what follows its last folder separator.
Bytes FileNameOf(const Bytes& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == Bytes::npos ? path : path.substr(separator + 1);
}

// The day logs of a period as the tables count them, beside the tallies of
// their visits: the days with visits, in date order, and the lines that no
// table could read, each as its file's name and the line.
struct CountedLogs {
  std::vector<DayCount> days;
  std::vector<Lines> unreadable;

  // Logs by date, after those already counted.
  void Add(const std::vector<DayLogVisits>& logs) {
    for (const DayLogVisits& log : logs) {
      if (days.empty() || !(days.back().date == log.date)) days.push_back({log.date, {}});
      days.back().visits[log.kind == vkInternal ? 0 : 1] += static_cast<std::int64_t>(log.visits.size());
      for (const Visit& visit : log.visits) {
        if (!visit.Readable()) unreadable.push_back({FileNameOf(log.path), visit.Line()});
      }
    }
  }
};

// The visits of one kind of one day, a row each under the headings of its
// layout. A line of another column count keeps its values in order; what
// does not fit stays whole in the last cell.
Table DaySheet(const std::vector<DayLogVisits>& logs, TVisitKind kind) {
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
                   const std::vector<DateTexts>& dates, const std::vector<Bytes>& months,
                   const std::unordered_map<std::string_view, std::int64_t>& classRanks,
                   const ColumnTallies& tallies, const ReportOptions& options) {
  TableCounter counter(rule, dates, classRanks, months);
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
      counter.CountStudent(student.Column(0), student.Column(1), student.Column(2), kind, count);
    }
  }
  return counter.Finish(options);
}

// Every table of the period from its day logs as counted and the tallies
// of their visits; sheetLogs are the logs for the sheet of a one-day period.
Report TablesOf(const CountedLogs& counted, const ColumnTallies& tallies,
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
  for (const DayCount& day : counted.days) dates.push_back(DateTextsOf(day.date));
  const std::vector<Bytes> months = MonthsOf(period);

  Report report{period, {}, {}};
  for (const DayCount& day : counted.days) {
    report.visits.internal += day.visits[0];
    report.visits.surgical += day.visits[1];
  }
  for (const TableRule& rule : Rules()) {
    report.tables.push_back(CountedTable(rule, counted.days, dates, months, classRanks, tallies, options));
  }
  if (period.first == period.last) {
    report.tables.push_back(DaySheet(sheetLogs, vkInternal));
    report.tables.push_back(DaySheet(sheetLogs, vkSurgical));
  }
  report.tables.push_back(Table{
      TableId::Unreadable, Sjis("読み取れない行"), {Sjis("ファイル"), Sjis("行")}, counted.unreadable, 2});
  return report;
}

}  // namespace

const Table* Report::Find(TableId id) const {
  for (const Table& table : tables) {
    if (table.id == id) return &table;
  }
  return nullptr;
}

Report ComputeReport(const std::vector<DayLogVisits>& logs, const Period& period, const Lines& classList,
                     const ReportOptions& options) {
  ColumnTallies tallies;
  tallies.Count(logs);
  CountedLogs counted;
  counted.Add(logs);
  return TablesOf(counted, tallies, logs, period, classList, options);
}

Report ReadReport(std::string_view folder, const Period& period, const records::RegionalSettings& settings,
                  const Lines& classList, const ReportOptions& options) {
  // Each day's logs are let go as soon as they are counted, and a long
  // period takes no more memory than a day of it; only a one-day period
  // keeps its logs, for the day's sheet.
  ColumnTallies tallies;
  CountedLogs counted;
  std::vector<DayLogVisits> kept;
  for (std::size_t day = 0; day < DaysIn(period); ++day) {
    std::vector<DayLogVisits> logs = ReadDay(folder, AddDays(period.first, static_cast<long>(day)), settings);
    tallies.Count(logs);
    counted.Add(logs);
    if (period.first == period.last) kept = std::move(logs);
  }
  return TablesOf(counted, tallies, kept, period, classList, options);
}

}  // namespace reports
