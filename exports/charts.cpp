#include "exports/charts.h"

#include <charconv>
#include <string_view>

#include "records/codepage.h"

namespace exports {
namespace {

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
  static const records::Bytes kinds[] = {records::Sjis("内科"), records::Sjis("外科")};
  std::vector<ChartSeries> series;
  for (const records::Bytes& kind : kinds) {
    for (std::size_t column = 0; column < table.header.size(); ++column) {
      if (table.header[column] == kind) series.push_back({kind, column, {}});
    }
  }
  return series;
}

double CellValue(const records::Lines& row, std::size_t column) {
  if (column >= row.size()) return 0;
  return static_cast<double>(CountValue(row[column]).value_or(0));
}

}  // namespace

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
    const ChartChoice& choice = each.instead && report.Find(each.instead->table) ? *each.instead : each;
    const reports::Table* table = report.Find(choice.table);
    if (!table) continue;
    const auto index = static_cast<std::size_t>(table - report.tables.data());
    Chart chart{records::Sjis(choice.caption), choice.shape, table, index, {}, {}, KindSeries(*table)};
    if (chart.series.empty()) continue;
    if (choice.shape == ChartShape::Pie) {
      // The total row closes the table.
      if (!table->totalRow || table->rows.empty()) continue;
      chart.rows.push_back(table->rows.size() - 1);
      for (ChartSeries& series : chart.series) {
        chart.categories.push_back(series.name);
        series.values.push_back(CellValue(table->rows.back(), series.column));
      }
    } else {
      const std::size_t drawn =
          table->totalRow && !table->rows.empty() ? table->rows.size() - 1 : table->rows.size();
      for (std::size_t row = 0; row < drawn; ++row) {
        const records::Lines& cells = table->rows[row];
        if (cells.empty()) continue;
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

}  // namespace exports
