#pragma once
// Which tables of a report are drawn as charts, and the values each chart
// takes from its table. The Excel workbook and the Qt charts of the window,
// the PDF and the print draw the same charts from this one choice. No Qt.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "records/bytes.h"
#include "reports/report.h"

namespace exports {

enum class ChartShape {
  StackedColumns,  // one column per row of the table, 内科 and 外科 stacked
  StackedBars,     // the same, lying: for long keys such as complaints
  Pie,             // the share of each kind in the table's total row
};

// One series: a count column of the table (内科 or 外科).
struct ChartSeries {
  records::Bytes name;         // the column's header, CP932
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

// The number of a count cell, or nothing for a cell that is no whole number.
std::optional<long long> CountValue(std::string_view cell);

}  // namespace exports
