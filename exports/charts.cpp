/*
 * Turns the finished tables of a report into chart data, with no drawing. ReportCharts goes
 * through a fixed list of choices, finds each one's table and copies its 内科 and 外科 counts into
 * series, while FeverHeatMap pivots the fever table into classes by days. Both leave the total row
 * out of the rows drawn, except the pie, which draws nothing else. Cells are text, so each count
 * passes through CountValue. The charts keep pointers into the report, whose tables must stay
 * where they are while a chart is in use.
 */
#include "exports/charts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "records/codepage.h"
#include "reports/entry/fever.h"
#include "reports/policy/calendar.h"

namespace exports {
namespace {

// One line of the choice list: which table is drawn, under which caption and in which shape.
struct ChartChoice {
  reports::TableId table;
  const char* caption;  // UTF-8
  ChartShape shape;
  std::size_t maxRows;  // 0: every row
  // Drawn in this one's place when the report holds its table: a chart by
  // school year instead of one of more months than can be read.
  const ChartChoice* instead = nullptr;
};

// Enough complaints to show what is going round without an unreadable list.
constexpr std::size_t kTopComplaints = 10;

// clang-format off
const ChartChoice kBySchoolYear =
  {reports::TableId::SchoolYears, "年度別来室者数",  ChartShape::StackedColumns, 0};
// The order here is the order of the charts returned. Months stands twice, as columns and as the
// pie; only the columns give way to the school years.
const ChartChoice kChoices[] = {
  {reports::TableId::Months,     "月別来室者数",     ChartShape::StackedColumns, 0, &kBySchoolYear},
  {reports::TableId::Complaints, "主訴（上位10）",   ChartShape::StackedBars,    kTopComplaints},
  {reports::TableId::Hours,      "来室時間帯",       ChartShape::StackedColumns, 0},
  {reports::TableId::Weekdays,   "曜日別来室者数",   ChartShape::StackedColumns, 0},
  {reports::TableId::Months,     "内科・外科の割合", ChartShape::Pie,            0},
};
// clang-format on

// The kind columns of the table: those headed 内科 and 外科, not the total.
std::vector<ChartSeries> KindSeries(const reports::Table& table) {
  // The series follow this order, not the table's, so 内科 comes first wherever its column stands.
  static const records::Bytes kinds[] = {records::Sjis("内科"), records::Sjis("外科")};
  std::vector<ChartSeries> series;
  for (const records::Bytes& kind : kinds) {
    for (std::size_t column = 0; column < table.header.size(); ++column) {
      if (table.header[column] == kind) series.push_back({kind, column, {}});
    }
  }
  return series;
}

// A row too short for the column, or a cell that is no whole number, counts as 0, so every series
// still gets a value for each category.
double CellValue(const records::Lines& row, std::size_t column) {
  if (column >= row.size()) return 0;
  return static_cast<double>(CountValue(row[column]).value_or(0));
}

// The index of the column of that header, or none.
std::optional<std::size_t> ColumnOf(const reports::Table& table, const char* headerUtf8) {
  const auto found = std::find(table.header.begin(), table.header.end(), records::Sjis(headerUtf8));
  if (found == table.header.end()) return std::nullopt;
  return static_cast<std::size_t>(found - table.header.begin());
}

// 12/16: a day on an axis of days, the year told by the period.
records::Bytes DayLabel(const records::Date& date) {
  return std::to_string(date.month) + "/" + std::to_string(date.day);
}

}  // namespace

// Works in three passes: the fever rows give the classes and dates, the period's days give the
// columns, and the rows are read again to add their counts into the cells. Without the table, one
// of its three columns or a usable row there is no chart.
std::optional<Chart> FeverHeatMap(const reports::Report& report) {
  const reports::Table* table = report.Find(reports::TableId::Fevers);
  if (!table) return std::nullopt;
  const std::optional<std::size_t> dateColumn = ColumnOf(*table, "日付");
  const std::optional<std::size_t> classColumn = ColumnOf(*table, "クラス");
  const std::optional<std::size_t> sumColumn = ColumnOf(*table, "計");
  if (!dateColumn || !classColumn || !sumColumn) return std::nullopt;
  // The total row is the last one, so a table of 5 rows with a total has 4 to draw.
  const std::size_t drawn =
      table->totalRow && !table->rows.empty() ? table->rows.size() - 1 : table->rows.size();

  // The classes in the order of the クラス table; one that it lacks after
  // them, as it first comes.
  std::map<std::string_view, std::size_t> classRanks;
  if (const reports::Table* classes = report.Find(reports::TableId::Classes)) {
    for (const records::Lines& row : classes->rows) {
      // emplace keeps the first rank of a class that comes twice. The keys are views of the
      // report's own cells, not copies.
      if (!row.empty()) classRanks.emplace(row[0], classRanks.size());
    }
  }
  std::vector<std::pair<std::size_t, std::string_view>> classes;  // rank, name
  std::set<std::string_view> seenClasses;
  std::set<std::string_view> feverDates;
  Chart chart{records::Sjis("発熱の来室（クラス・日別）"),
              ChartShape::HeatMap,
              table,
              static_cast<std::size_t>(table - report.tables.data()),
              {},
              {},
              {}};
  for (std::size_t row = 0; row < drawn; ++row) {
    const records::Lines& cells = table->rows[row];
    // A row without all three cells can't be placed, so it is neither drawn nor counted.
    if (cells.size() <= std::max({*dateColumn, *classColumn, *sumColumn})) continue;
    chart.rows.push_back(row);
    feverDates.insert(cells[*dateColumn]);
    if (seenClasses.insert(cells[*classColumn]).second) {
      const auto ranked = classRanks.find(cells[*classColumn]);
      // An unlisted class ranks after every listed one: with 3 listed (ranks 0 to 2) and 2 classes
      // already found it gets 3 + 2 = 5. As classes grows with each new class, later ones rank
      // higher still.
      classes.emplace_back(ranked != classRanks.end() ? ranked->second : classRanks.size() + classes.size(),
                           cells[*classColumn]);
    }
  }
  if (chart.rows.empty()) return std::nullopt;
  std::sort(classes.begin(), classes.end());

  // The school days of the period, each found in the table by its date's
  // text.
  std::map<std::string_view, std::size_t> dayIndex;
  // Owns the texts that dayIndex views. The index is filled in a loop of its own, once this vector
  // no longer changes, since a string that moves would leave its view dangling.
  std::vector<records::Bytes> dateTexts;
  const std::size_t days = reports::DaysIn(report.period);
  dateTexts.reserve(days);
  for (std::size_t d = 0; d < days; ++d) {
    const records::Date date = reports::AddDays(report.period.first, static_cast<long>(d));
    records::Bytes text = reports::DateText(date);
    // A day off gets a column only when the fever table names it, so no visit on such a day is
    // lost.
    if (!reports::IsSchoolDay(date) && !feverDates.contains(text)) continue;
    chart.categories.push_back(DayLabel(date));
    dateTexts.push_back(std::move(text));
  }
  for (std::size_t i = 0; i < dateTexts.size(); ++i) dayIndex.emplace(dateTexts[i], i);

  std::map<std::string_view, std::size_t> seriesIndex;
  for (const auto& [rank, name] : classes) {
    seriesIndex.emplace(name, chart.series.size());
    // Every cell starts at 0, so a class without a fever visit on some day still has a value
    // there.
    chart.series.push_back({records::Bytes(name), *sumColumn, std::vector<double>(dateTexts.size(), 0)});
  }
  for (const std::size_t row : chart.rows) {
    const records::Lines& cells = table->rows[row];
    const auto day = dayIndex.find(cells[*dateColumn]);
    // A date that has no column, such as one outside the period, adds to no cell.
    if (day == dayIndex.end()) continue;
    // Several rows of one class and day add up. The lookup by class can't fail, as the first pass
    // took a class from every row in chart.rows.
    chart.series[seriesIndex.at(cells[*classColumn])].values[day->second] += CellValue(cells, *sumColumn);
  }
  return chart;
}

// The whole cell must be the number: "12" gives 12 and "-3" gives -3, but "12 ", "+5", "1.5", an
// empty cell and a number too large for long long give nothing.
std::optional<long long> CountValue(std::string_view cell) {
  long long number = 0;
  const char* end = cell.data() + cell.size();
  const auto [stop, error] = std::from_chars(cell.data(), end, number);
  if (cell.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

std::vector<Chart> ReportCharts(const reports::Report& report) {
  std::vector<Chart> charts;
  for (const ChartChoice& each : kChoices) {
    // The replacement is taken only when the report holds its table; otherwise the choice itself
    // stands.
    const ChartChoice& choice = each.instead && report.Find(each.instead->table) ? *each.instead : each;
    const reports::Table* table = report.Find(choice.table);
    if (!table) continue;
    const auto index = static_cast<std::size_t>(table - report.tables.data());
    Chart chart{records::Sjis(choice.caption), choice.shape, table, index, {}, {}, KindSeries(*table)};
    // Without a 内科 or 外科 column there is nothing to stack or share out.
    if (chart.series.empty()) continue;
    if (choice.shape == ChartShape::Pie) {
      // The total row closes the table.
      if (!table->totalRow || table->rows.empty()) continue;
      chart.rows.push_back(table->rows.size() - 1);
      for (ChartSeries& series : chart.series) {
        // The pie turns the table round: each kind becomes a category, and its series holds one
        // value, from the total row.
        chart.categories.push_back(series.name);
        series.values.push_back(CellValue(table->rows.back(), series.column));
      }
    } else {
      const std::size_t drawn =
          table->totalRow && !table->rows.empty() ? table->rows.size() - 1 : table->rows.size();
      for (std::size_t row = 0; row < drawn; ++row) {
        const records::Lines& cells = table->rows[row];
        if (cells.empty()) continue;
        // Counts the rows taken, not those passed, so an empty row doesn't use up one of the ten
        // complaints.
        if (choice.maxRows != 0 && chart.rows.size() == choice.maxRows) break;
        chart.rows.push_back(row);
        chart.categories.push_back(cells[0]);
        for (ChartSeries& series : chart.series) series.values.push_back(CellValue(cells, series.column));
      }
    }
    charts.push_back(std::move(chart));
  }
  return charts;
}

// Below 7 every count is listed, and a negative highest gives just 0. From 7 on the list starts
// with 0 and 1, then the warning's count if it lies between 1 and the highest, and the places left
// are spread evenly.
std::vector<int> HeatLegendValues(int highest) {
  std::vector<int> values;
  constexpr int kMostValues = 7;
  if (highest < kMostValues) {
    for (int value = 0; value <= std::max(highest, 0); ++value) values.push_back(value);
    return values;
  }
  values = {0, 1};
  const int warning = reports::kFeverWarningStudents;
  if (warning > 1 && warning < highest) values.push_back(warning);
  // The rest evenly from the last one to the highest.
  const int from = values.back();
  // With 0 and 1 alone before it, a highest of 20 leaves 5 steps of 19 / 5 = 3.8 from 1: 5, 9, 12,
  // 16, 20. The last step always lands on the highest itself.
  const int steps = kMostValues - static_cast<int>(values.size());
  for (int i = 1; i <= steps; ++i) {
    const int value = from + static_cast<int>(std::lround((highest - from) * i / double(steps)));
    // Rounding can repeat a value when the distance is shorter than the steps: from 5 to 7 in 4
    // steps gives 6, 6, 7, 7, of which 6 and 7 stay.
    if (value != values.back()) values.push_back(value);
  }
  return values;
}

}  // namespace exports
