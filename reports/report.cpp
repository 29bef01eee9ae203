#include "reports/report.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "records/codepage.h"

namespace reports {
namespace {

using records::Bytes;
using records::Lines;
using records::Sjis;
using records::TVisitKind;
using records::vkInternal;
using records::vkSurgical;

// The columns of the two layouts beyond the student value, counted from 0.
namespace internal {
constexpr std::size_t kComplaint = 6;
constexpr std::size_t kCause1 = 7;
constexpr std::size_t kSleep = 11;
constexpr std::size_t kTreatment = 17;
constexpr std::size_t kTemperature = 18;
}  // namespace internal
namespace surgical {
constexpr std::size_t kTemperature = 6;
constexpr std::size_t kComplaint = 7;
constexpr std::size_t kBodyPart1 = 8;
constexpr std::size_t kCause = 11;
constexpr std::size_t kTreatment = 13;
constexpr std::size_t kStayLength = 14;
}  // namespace surgical

// How the key of a row is read from a visit, or from its day log.
enum class KeyFrom {
  kMonth,        // the log's month: 2026/04
  kDate,         // the log's date and weekday: 2026/04/30, 木
  kWeekday,      // the log's weekday: 月 … 日
  kValue,        // the column's value
  kGrade,        // the class up to its first "-"
  kHour,         // the arrival hour: 8時台, or 不明
  kTemperature,  // the band of the temperature
  kStayLength,   // the value, ordered by the time it names
  kStudent,      // class, number and name
  kAnswer,       // the question's name and the answer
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

// A column of one kind that gives keys; label names it in the key when the
// table holds several questions.
struct Source {
  TVisitKind kind;
  std::size_t column;
  const char* label = nullptr;  // UTF-8
};

struct TableRule {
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
      {"月別", {"月"}, K::kMonth, {}, Empty::kSkip, Order::kFixed, Counts::kByKind, true},
      {"主訴",
       {"主訴"},
       K::kValue,
       {{vkInternal, internal::kComplaint}, {vkSurgical, surgical::kComplaint}},
       Empty::kUnrecorded,
       Order::kByCount,
       Counts::kByKind},
      {"クラス",
       {"クラス"},
       K::kValue,
       {{vkInternal, column::kClass}, {vkSurgical, column::kClass}},
       Empty::kUnrecorded,
       Order::kByRank,
       Counts::kByKind},
      {"性別",
       {"性別"},
       K::kValue,
       {{vkInternal, column::kSex}, {vkSurgical, column::kSex}},
       Empty::kUnrecorded,
       Order::kByCount,
       Counts::kByKind},
      {"曜日", {"曜日"}, K::kWeekday, {}, Empty::kSkip, Order::kFixed, Counts::kByKind},
      {"時間帯",
       {"時間帯"},
       K::kHour,
       {{vkInternal, column::kArrival}, {vkSurgical, column::kArrival}},
       Empty::kUnrecorded,
       Order::kByRank,
       Counts::kByKind},
      {"頻回来室者",
       {"クラス", "番号", "氏名"},
       K::kStudent,
       {{vkInternal, column::kClass}, {vkSurgical, column::kClass}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kByKind,
       false,
       true},
      {"日別", {"日付", "曜日"}, K::kDate, {}, Empty::kSkip, Order::kByRank, Counts::kByKind, true},
      {"学年",
       {"学年"},
       K::kGrade,
       {{vkInternal, column::kClass}, {vkSurgical, column::kClass}},
       Empty::kUnrecorded,
       Order::kByRank,
       Counts::kByKind},
      {"原因",
       {"原因"},
       K::kValue,
       {{vkInternal, internal::kCause1},
        {vkInternal, internal::kCause1 + 1},
        {vkInternal, internal::kCause1 + 2},
        {vkSurgical, surgical::kCause}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kByKind},
      {"部位",
       {"部位"},
       K::kValue,
       {{vkSurgical, surgical::kBodyPart1},
        {vkSurgical, surgical::kBodyPart1 + 1},
        {vkSurgical, surgical::kBodyPart1 + 2}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kTotal},
      {"処置",
       {"処置"},
       K::kValue,
       {{vkInternal, internal::kTreatment}, {vkSurgical, surgical::kTreatment}},
       Empty::kSkip,
       Order::kByCount,
       Counts::kByKind},
      {"体温",
       {"体温"},
       K::kTemperature,
       {{vkInternal, internal::kTemperature}, {vkSurgical, surgical::kTemperature}},
       Empty::kUnrecorded,
       Order::kFixed,
       Counts::kByKind},
      {"生活の様子",
       {"項目", "回答"},
       K::kAnswer,
       {{vkInternal, internal::kSleep, "睡眠"},
        {vkInternal, internal::kSleep + 1, "疲労度"},
        {vkInternal, internal::kSleep + 2, "心配事"},
        {vkInternal, internal::kSleep + 3, "食欲"},
        {vkInternal, internal::kSleep + 4, "家族会話"},
        {vkInternal, internal::kSleep + 5, "学校生活"}},
       Empty::kUnrecorded,
       Order::kByRankThenCount,
       Counts::kTotal},
      {"利用時間",
       {"利用時間"},
       K::kStayLength,
       {{vkSurgical, surgical::kStayLength}},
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
  std::array<Bytes, 7> weekdays;  // from Monday
  std::array<Bytes, 24> hours;    // 0時台 …
  std::array<Bytes, 4> bands = {Sjis("37.0未満"), Sjis("37.0～37.4"), Sjis("37.5以上（発熱）"),
                                Sjis("（未記入・不明）")};

  Texts() {
    const char* names[] = {"月", "火", "水", "木", "金", "土", "日"};
    for (std::size_t i = 0; i < weekdays.size(); ++i) weekdays[i] = Sjis(names[i]);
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
      hash = hash * 0x9E3779B97F4A7C15ull ^ std::hash<std::string_view>{}(key.cells[i]);
    }
    return hash;
  }
};

struct Row {
  Key key;
  long rank = 0;
  std::array<long, 2> counts{};  // 内科, 外科
  long Total() const { return counts[0] + counts[1]; }
};

// The texts of each log's date, made once for every table that needs them.
struct DateTexts {
  Bytes month;              // 2026/04
  Bytes date;               // 2026/04/30
  std::size_t weekday = 0;  // 0 Monday … 6 Sunday
  long number = 0;          // 20260430, for the order
};

std::chrono::sys_days DaysOf(const records::Date& date) {
  return std::chrono::year_month_day{std::chrono::year{date.year},
                                     std::chrono::month{static_cast<unsigned>(date.month)},
                                     std::chrono::day{static_cast<unsigned>(date.day)}};
}

std::size_t WeekdayOf(const records::Date& date) {
  // chrono counts from Sunday; the week of the tables starts on Monday.
  return (std::chrono::weekday{DaysOf(date)}.c_encoding() + 6) % 7;
}

Bytes Digits(int value, int width) {
  Bytes text = std::to_string(value);
  if (static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

Bytes MonthText(int year, int month) { return Digits(year, 4) + "/" + Digits(month, 2); }

DateTexts DateTextsOf(const records::Date& date) {
  return {MonthText(date.year, date.month), MonthText(date.year, date.month) + "/" + Digits(date.day, 2),
          WeekdayOf(date), (date.year * 100L + date.month) * 100L + date.day};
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
  const long tenths = std::stol(whole) * 10 + (fraction.empty() ? 0 : fraction[0] - '0');
  return tenths < 370 ? 0 : tenths < 375 ? 1 : 2;
}

// The minutes that a stay length such as ５分, １時間３０分 or １日 names, or
// nothing.
std::optional<long> StayMinutes(std::string_view value) {
  static const std::array<std::pair<Bytes, long>, 3> units = {
      {{Sjis("時間"), 60L}, {Sjis("分"), 1L}, {Sjis("日"), 24L * 60}}};
  long minutes = 0;
  bool any = false;
  while (!value.empty()) {
    std::size_t digits = 0;
    while (digits < value.size()) {
      const auto c = static_cast<unsigned char>(value[digits]);
      if (c >= '0' && c <= '9') {
        ++digits;
      } else if (c == 0x82 && digits + 1 < value.size() &&
                 static_cast<unsigned char>(value[digits + 1]) >= 0x4F &&
                 static_cast<unsigned char>(value[digits + 1]) <= 0x58) {
        digits += 2;
      } else {
        break;
      }
    }
    if (digits == 0 || digits > 12) return std::nullopt;
    const long number = std::stol(*HalfWidthNumber(value.substr(0, digits)));
    value.remove_prefix(digits);
    bool matched = false;
    for (const auto& [unit, size] : units) {
      if (value.substr(0, unit.size()) == unit) {
        minutes += number * size;
        value.remove_prefix(unit.size());
        matched = true;
        break;
      }
    }
    if (!matched) return std::nullopt;
    any = true;
  }
  if (!any) return std::nullopt;
  return minutes;
}

std::string_view ClassGrade(std::string_view className) { return className.substr(0, className.find('-')); }

class TableCounter {
 public:
  TableCounter(const TableRule& rule, const std::vector<DateTexts>& dates,
               const std::unordered_map<std::string_view, long>& classRanks, const std::vector<Bytes>& months)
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

  void CountLog(std::size_t logIndex, const DayLogVisits& log) {
    const std::size_t kind = log.kind == vkInternal ? 0 : 1;
    if (FromLog(rule_.from)) {
      const DateTexts& date = dates_[logIndex];
      const Texts& text = Text();
      switch (rule_.from) {
        case KeyFrom::kMonth:
          Add(Key{{date.month}, 1}, 0, kind, static_cast<long>(log.visits.size()));
          break;
        case KeyFrom::kWeekday:
          Add(Key{{text.weekdays[date.weekday]}, 1}, 0, kind, static_cast<long>(log.visits.size()));
          break;
        default:
          Add(Key{{date.date, text.weekdays[date.weekday]}, 2}, date.number, kind,
              static_cast<long>(log.visits.size()));
          break;
      }
      return;
    }
    for (std::size_t s = 0; s < rule_.sources.size(); ++s) {
      const Source& source = rule_.sources[s];
      if (source.kind != log.kind) continue;
      for (const Visit& visit : log.visits) {
        if (visit.Readable()) CountValue(visit, s, kind);
      }
    }
  }

  Table Finish(const ReportOptions& options) {
    const Texts& text = Text();
    Table table;
    table.title = Sjis(rule_.title);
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

    std::array<long, 2> sums{};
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
  Lines Cells(const Key& key, const std::array<long, 2>& counts) const {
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
    rows_.push_back(Row{key, static_cast<long>(rows_.size()), {}});
  }

  void Add(const Key& key, long rank, std::size_t kind, long count) {
    const auto [it, added] = index_.try_emplace(key, rows_.size());
    if (added) rows_.push_back(Row{key, rank, {}});
    rows_[it->second].counts[kind] += count;
  }

  void CountValue(const Visit& visit, std::size_t sourceIndex, std::size_t kind) {
    const Texts& text = Text();
    const Source& source = rule_.sources[sourceIndex];
    const std::string_view value = visit.Column(source.column);
    // Ranks after those of the class list: other classes, then （未記入）.
    const long afterList = static_cast<long>(classRanks_.size());
    switch (rule_.from) {
      case KeyFrom::kHour: {
        const auto hour = ArrivalHour(value);
        if (hour) {
          Add(Key{{text.hours[*hour]}, 1}, static_cast<long>(*hour), kind, 1);
        } else {
          Add(Key{{text.unknown}, 1}, 24, kind, 1);
        }
        return;
      }
      case KeyFrom::kTemperature: {
        const std::size_t band = TemperatureBand(value);
        Add(Key{{text.bands[band]}, 1}, static_cast<long>(band), kind, 1);
        return;
      }
      case KeyFrom::kStudent: {
        // A line without a student chosen (no number, no name) names nobody.
        const std::string_view number = visit.Column(column::kNumber);
        const std::string_view name = visit.Column(column::kName);
        if (number.empty() && name.empty()) return;
        Add(Key{{value, number, name}, 3}, 0, kind, 1);
        return;
      }
      default:
        break;
    }
    if (value.empty()) {
      if (rule_.empty == Empty::kSkip) return;
      const long rank =
          rule_.from == KeyFrom::kAnswer ? static_cast<long>(2 * sourceIndex + 1) : afterList + 1;
      Add(rule_.from == KeyFrom::kAnswer ? Key{{source.label ? Label(sourceIndex) : "", text.unrecorded}, 2}
                                         : Key{{text.unrecorded}, 1},
          rank, kind, 1);
      return;
    }
    switch (rule_.from) {
      case KeyFrom::kValue:
        Add(Key{{value}, 1}, rule_.order == Order::kByRank ? ClassRank(value, afterList) : 0, kind, 1);
        return;
      case KeyFrom::kGrade: {
        const std::string_view grade = ClassGrade(value);
        Add(Key{{grade}, 1}, GradeRank(grade, afterList), kind, 1);
        return;
      }
      case KeyFrom::kAnswer:
        Add(Key{{Label(sourceIndex), value}, 2}, static_cast<long>(2 * sourceIndex), kind, 1);
        return;
      case KeyFrom::kStayLength: {
        const auto minutes = StayMinutes(value);
        Add(Key{{value}, 1}, minutes ? *minutes : LONG_MAX, kind, 1);
        return;
      }
      default:
        return;
    }
  }

  long ClassRank(std::string_view className, long afterList) const {
    const auto it = classRanks_.find(className);
    return it == classRanks_.end() ? afterList : it->second;
  }

  // A grade ranks as the first class of the list that belongs to it.
  long GradeRank(std::string_view grade, long afterList) {
    const auto known = gradeRanks_.find(grade);
    if (known != gradeRanks_.end()) return known->second;
    long rank = afterList;
    for (const auto& [className, classRank] : classRanks_) {
      if (ClassGrade(className) == grade) rank = std::min(rank, classRank);
    }
    gradeRanks_.emplace(grade, rank);
    return rank;
  }

  std::string_view Label(std::size_t sourceIndex) {
    if (labels_.empty()) {
      for (const Source& source : rule_.sources)
        labels_.push_back(source.label ? Sjis(source.label) : Bytes());
    }
    return labels_[sourceIndex];
  }

  const TableRule& rule_;
  const std::vector<DateTexts>& dates_;
  const std::unordered_map<std::string_view, long>& classRanks_;
  std::unordered_map<std::string_view, long> gradeRanks_;
  std::vector<Bytes> labels_;
  std::vector<Row> rows_;
  std::unordered_map<Key, std::size_t, KeyHash> index_;
};

// Every month that the period touches, first to last.
std::vector<Bytes> MonthsOf(const Period& period) {
  std::vector<Bytes> months;
  if (period.last < period.first) return months;
  for (int year = period.first.year, month = period.first.month;
       year < period.last.year || (year == period.last.year && month <= period.last.month);) {
    months.push_back(MonthText(year, month));
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return months;
}

// The file name of a log's path: what follows its last folder separator.
Bytes FileNameOf(const Bytes& path) {
  const std::size_t separator = path.find_last_of("/\\");
  return separator == Bytes::npos ? path : path.substr(separator + 1);
}

Table UnreadableLines(const std::vector<DayLogVisits>& logs) {
  Table table{Sjis("読み取れない行"), {Sjis("ファイル"), Sjis("行")}, {}, 2};
  for (const DayLogVisits& log : logs) {
    for (const Visit& visit : log.visits) {
      if (!visit.Readable()) table.rows.push_back({FileNameOf(log.path), visit.Line()});
    }
  }
  return table;
}

// The visits of one kind of one day, a row each under the headings of its
// layout. A line of another column count keeps its values in order; what
// does not fit stays whole in the last cell.
Table DaySheet(const std::vector<DayLogVisits>& logs, TVisitKind kind) {
  static const std::vector<const char*> internalHeadings = {
      "来室時刻", "退室時刻", "クラス",   "番号",     "氏名", "性別",   "主訴",
      "原因１",   "原因２",   "原因３",   "発生日時", "睡眠", "疲労度", "心配事",
      "食欲",     "家族会話", "学校生活", "処置",     "体温"};
  static const std::vector<const char*> surgicalHeadings = {
      "来室時刻", "退室時刻", "クラス", "番号", "氏名",     "性別", "体温",    "主訴",
      "部位１",   "部位２",   "部位３", "原因", "発生日時", "処置", "利用時間"};
  const auto& headings = kind == vkInternal ? internalHeadings : surgicalHeadings;
  Table table;
  table.title = Sjis(kind == vkInternal ? "保健日誌（内科）" : "保健日誌（外科）");
  table.header.push_back(Sjis("日付"));
  for (const char* heading : headings) table.header.push_back(Sjis(heading));
  table.firstCountColumn = table.header.size();
  for (const DayLogVisits& log : logs) {
    if (log.kind != kind) continue;
    const Bytes date = DateTextsOf(log.date).date;
    for (const Visit& visit : log.visits) {
      Lines cells{date};
      for (std::size_t i = 0; i < visit.ColumnCount() && i < headings.size(); ++i) {
        cells.emplace_back(visit.Column(i));
      }
      if (visit.ColumnCount() > headings.size()) {
        // The rest of the line from the last heading's column on, as written.
        std::size_t at = 0;
        for (std::size_t commas = 0; commas + 1 < headings.size(); ++commas)
          at = visit.Line().find(',', at) + 1;
        cells.back() = visit.Line().substr(at);
      }
      cells.resize(table.header.size());
      table.rows.push_back(std::move(cells));
    }
  }
  return table;
}

}  // namespace

Report ComputeReport(const std::vector<DayLogVisits>& logs, const Period& period, const Lines& classList,
                     const ReportOptions& options) {
  // Classes of the list by their place in it, compared without their blanks
  // at either end as the visits' values are; the first place of a class
  // written twice counts.
  std::vector<Visit> listed;
  listed.reserve(classList.size());
  std::unordered_map<std::string_view, long> classRanks;
  for (const Bytes& line : classList) {
    listed.emplace_back(vkSurgical, line);
  }
  for (const Visit& entry : listed) {
    // A class name holds no comma of its own in a visit's class column.
    if (entry.ColumnCount() == 1) classRanks.emplace(entry.Column(0), static_cast<long>(classRanks.size()));
  }

  std::vector<DateTexts> dates;
  dates.reserve(logs.size());
  for (const DayLogVisits& log : logs) dates.push_back(DateTextsOf(log.date));
  const std::vector<Bytes> months = MonthsOf(period);

  Report report{period, {}};
  for (const TableRule& rule : Rules()) {
    TableCounter counter(rule, dates, classRanks, months);
    for (std::size_t i = 0; i < logs.size(); ++i) counter.CountLog(i, logs[i]);
    report.tables.push_back(counter.Finish(options));
  }
  if (period.first == period.last) {
    report.tables.push_back(DaySheet(logs, vkInternal));
    report.tables.push_back(DaySheet(logs, vkSurgical));
  }
  report.tables.push_back(UnreadableLines(logs));
  return report;
}

}  // namespace reports
