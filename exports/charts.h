#pragma once
// Which tables of a report are drawn as charts, and the values each chart
// takes from its table. The Excel workbook and the Qt charts of the window,
// the PDF and the print draw the same charts from this one choice. No Qt.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "reports/stats/report.h"

namespace exports {

enum class ChartShape {
  StackedColumns,  // one column per row of the table, 内科 and 外科 stacked
  StackedBars,     // the same, lying: for long keys such as complaints
  Pie,             // the share of each kind in the table's total row
  HeatMap,         // a row per series, a cell per category, darker for more
};

// One series: a count column of the table (内科 or 外科); of a heat map, a
// class, its counts from the table's column 計.
struct ChartSeries {
  records::Bytes name;         // the column's header or the class, CP932
  std::size_t column;          // index into the table's rows
  std::vector<double> values;  // one per category
};

struct Chart {
  records::Bytes caption;  // CP932
  ChartShape shape;
  const reports::Table* table;  // the table it is drawn from, in the report
  std::size_t tableIndex;       // its place in report.tables
  // The rows drawn, as indexes into table->rows. A pie draws one row, the
  // total, across its series' columns.
  std::vector<std::size_t> rows;
  records::Lines categories;  // a column chart: the rows' keys; a pie: the series' names
  std::vector<ChartSeries> series;
};

// The charts of a report, in the order they are shown: visits per month
// stacked by kind (per school year when the report counts them so, for a
// period longer than two years), the top complaints, arrival hours, weekdays and the share
// of each kind. A chart whose table the report lacks is left out. The charts
// point into the report, which must outlive them.
std::vector<Chart> ReportCharts(const reports::Report& report);

// The fever visits of the 発熱 table as a heat map: a row for each class
// that had one, in the order of the クラス table, and a column for each
// school day of the period (every weekday, and a day of the weekend that had
// a fever visit), each cell the class's fever visits of both kinds that day.
// Nothing when the period had no fever visit. It points into the report, as
// ReportCharts.
std::optional<Chart> FeverHeatMap(const reports::Report& report);

// The counts that a heat map's legend shows, up to its highest: every count
// up to 6; of a higher one 0, 1, the fever warning's count of students and
// steps to the highest, seven at most.
std::vector<int> HeatLegendValues(int highest);

// The number of a count cell, or nothing for a cell that is no whole number.
std::optional<long long> CountValue(std::string_view cell);

}  // namespace exports
