#include "exports/xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>

#include "exports/charts.h"
#include "exports/heading.h"
#include "records/ascii.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"

namespace exports {
namespace {

// The table's header stands in this row, its rows below it.
constexpr lxw_row_t kHeaderRow = 3;
// Charts beside a table, one under the other.
constexpr lxw_row_t kChartRows = 18;
// A table wider than this many characters is printed on a landscape page.
constexpr double kPortraitCharacters = 90;
constexpr uint8_t kPaperA4 = 9;

std::string Utf8(std::string_view cp932) { return records::DecodeCp932(cp932); }

// A name for the workbook's temporary file that no other writer picks.
std::filesystem::path TemporaryPath() {
  std::random_device random;
  const auto name = "hokenshitsu-" + std::to_string(random()) + "-" + std::to_string(random()) + ".xlsx";
  return std::filesystem::temp_directory_path() / name;
}

// The width of a column in characters: a byte of CP932 takes about one
// character's width, a Japanese character two.
double ColumnWidth(const reports::Table& table, std::size_t column) {
  std::size_t widest = column < table.header.size() ? table.header[column].size() : 0;
  for (const records::Lines& row : table.rows) {
    if (column < row.size()) widest = std::max(widest, row[column].size());
  }
  return static_cast<double>(std::clamp<std::size_t>(widest + 2, 6, 80));
}

// A text for a page's header or footer, where "&" starts a code.
std::string HeaderText(std::string_view utf8) {
  std::string text;
  for (char c : utf8) text += c == '&' ? std::string("&&") : std::string(1, c);
  return text;
}

// The sheet printed on A4, one page wide (landscape when the table is
// wide), its header row on every page; above, the school, the title and
// what the report is of, below, the page's number among all.
void SetUpPages(lxw_worksheet* sheet, const reports::Report& report, const reports::Table& table,
                double tableWidth) {
  worksheet_set_paper(sheet, kPaperA4);
  if (tableWidth > kPortraitCharacters) worksheet_set_landscape(sheet);
  worksheet_fit_to_pages(sheet, 1, 0);
  worksheet_repeat_rows(sheet, kHeaderRow, kHeaderRow);
  worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
  // Excel takes at most 255 characters; a longer header is left out.
  std::string header;
  if (!report.heading.school.empty()) header = "&L" + HeaderText(Utf8(report.heading.school));
  header += "&C" + HeaderText(Utf8(ReportTitle(report) + " " + table.title)) + "&R" +
            HeaderText(Utf8(ReportSubject(report)));
  if (worksheet_set_header(sheet, header.c_str()) != LXW_NO_ERROR)
    worksheet_set_header(sheet, ("&C" + HeaderText(Utf8(ReportTitle(report)))).c_str());
  worksheet_set_footer(sheet, "&C&P / &N&R&D");
}

class Workbook {
 public:
  explicit Workbook(const std::string& file) : book_(workbook_new(file.c_str())) {
    if (!book_) return;
    heading_ = workbook_add_format(book_);
    format_set_bold(heading_);
    format_set_font_size(heading_, 14);
    headerCell_ = workbook_add_format(book_);
    format_set_bold(headerCell_);
    format_set_bottom(headerCell_, LXW_BORDER_THIN);
    format_set_bg_color(headerCell_, 0xDDEBF7);
  }
  ~Workbook() {
    if (book_) workbook_close(book_);
  }

  bool Opened() const { return book_ != nullptr; }

  void AddTable(const reports::Report& report, const reports::Table& table) {
    const std::string name = UniqueName(SheetName(Utf8(table.title)));
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    sheets_.push_back({name, sheet});
    worksheet_write_string(sheet, 0, 0, Utf8(ReportTitle(report) + " " + table.title).c_str(), heading_);
    worksheet_write_string(sheet, 1, 0, Utf8(reports::PeriodText(report.period)).c_str(), nullptr);
    records::Bytes under;
    for (const records::Bytes& line : HeadingLines(report))
      under += (under.empty() ? "" : records::Sjis("　")) + line;
    if (!under.empty()) worksheet_write_string(sheet, 2, 0, Utf8(under).c_str(), nullptr);
    for (std::size_t column = 0; column < table.header.size(); ++column) {
      worksheet_write_string(sheet, kHeaderRow, static_cast<lxw_col_t>(column),
                             Utf8(table.header[column]).c_str(), headerCell_);
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
      const auto sheetRow = static_cast<lxw_row_t>(kHeaderRow + 1 + row);
      const records::Lines& cells = table.rows[row];
      for (std::size_t column = 0; column < cells.size(); ++column) {
        const auto sheetColumn = static_cast<lxw_col_t>(column);
        const std::optional<long long> count =
            column >= table.firstCountColumn ? CountValue(cells[column]) : std::nullopt;
        if (count) {
          worksheet_write_number(sheet, sheetRow, sheetColumn, static_cast<double>(*count), nullptr);
        } else if (!cells[column].empty()) {
          worksheet_write_string(sheet, sheetRow, sheetColumn, Utf8(cells[column]).c_str(), nullptr);
        }
      }
    }
    std::size_t columns = table.header.size();
    for (const records::Lines& row : table.rows) columns = std::max(columns, row.size());
    double tableWidth = 0;
    for (std::size_t column = 0; column < columns; ++column) {
      const double width = ColumnWidth(table, column);
      worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                           nullptr);
      tableWidth += width;
    }
    worksheet_freeze_panes(sheet, kHeaderRow + 1, 0);
    SetUpPages(sheet, report, table, tableWidth);
    columns_.push_back(static_cast<lxw_col_t>(columns));
  }

  // The chart on the sheet of its table, right of the table. A table
  // without rows (a period without visits) has nothing to draw.
  void AddChart(const Chart& chart) {
    if (chart.rows.empty() || chart.series.empty()) return;
    const auto& [sheetName, sheet] = sheets_.at(chart.tableIndex);
    const char* name = sheetName.c_str();
    lxw_chart* drawn = workbook_add_chart(book_, ChartType(chart.shape));
    const lxw_row_t first = kHeaderRow + 1 + static_cast<lxw_row_t>(chart.rows.front());
    const lxw_row_t last = kHeaderRow + 1 + static_cast<lxw_row_t>(chart.rows.back());
    if (chart.shape == ChartShape::Pie) {
      // One row across the kind columns, named by their headers.
      const auto left = static_cast<lxw_col_t>(chart.series.front().column);
      const auto right = static_cast<lxw_col_t>(chart.series.back().column);
      lxw_chart_series* series = chart_add_series(drawn, nullptr, nullptr);
      chart_series_set_categories(series, name, kHeaderRow, left, kHeaderRow, right);
      chart_series_set_values(series, name, first, left, first, right);
      chart_series_set_labels(series);
      chart_series_set_labels_percentage(series);
    } else {
      for (const ChartSeries& each : chart.series) {
        const auto column = static_cast<lxw_col_t>(each.column);
        lxw_chart_series* series = chart_add_series(drawn, nullptr, nullptr);
        chart_series_set_categories(series, name, first, 0, last, 0);
        chart_series_set_values(series, name, first, column, last, column);
        chart_series_set_name_range(series, name, kHeaderRow, column);
      }
      if (chart.shape == ChartShape::StackedBars) {
        // A bar chart's categories run up its vertical axis: reversed, the
        // first row (the largest) is at the top, and the values, still
        // growing from the left, stay below.
        chart_axis_set_reverse(drawn->y_axis);
        chart_axis_set_crossing_max(drawn->y_axis);
      }
      chart_legend_set_position(drawn, LXW_CHART_LEGEND_BOTTOM);
    }
    chart_title_set_name(drawn, Utf8(chart.caption).c_str());
    int& placed = chartsOnSheet_[chart.tableIndex];
    worksheet_insert_chart(sheet, kHeaderRow + static_cast<lxw_row_t>(placed) * kChartRows,
                           columns_.at(chart.tableIndex) + 1, drawn);
    ++placed;
  }

  // Writes the file; the error of libxlsxwriter, or LXW_NO_ERROR.
  lxw_error Close() {
    const lxw_error error = workbook_close(book_);
    book_ = nullptr;
    return error;
  }

 private:
  static uint8_t ChartType(ChartShape shape) {
    switch (shape) {
      case ChartShape::StackedColumns:
        return LXW_CHART_COLUMN_STACKED;
      case ChartShape::StackedBars:
        return LXW_CHART_BAR_STACKED;
      case ChartShape::Pie:
        return LXW_CHART_PIE;
      case ChartShape::HeatMap:  // no Excel chart; the workbook has none
        break;
    }
    return LXW_CHART_COLUMN;
  }

  // Excel compares sheet names without case; two tables of one name get
  // "(2)" and so on.
  std::string UniqueName(const std::string& name) {
    std::string unique = name;
    for (int n = 2; !usedNames_.insert(Lower(unique)).second; ++n) {
      const std::string suffix = "(" + std::to_string(n) + ")";
      unique = SheetName(name.substr(0, 31 - suffix.size()) + suffix);
    }
    return unique;
  }
  // Excel's sheet names are equal without regard to case.
  static std::string Lower(std::string_view text) { return records::AsciiLower(text); }

  lxw_workbook* book_;
  lxw_format* heading_ = nullptr;
  lxw_format* headerCell_ = nullptr;
  std::vector<std::pair<std::string, lxw_worksheet*>> sheets_;
  std::vector<lxw_col_t> columns_;
  std::map<std::size_t, int> chartsOnSheet_;
  std::set<std::string> usedNames_;
};

std::string ReadNativeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::string SheetName(std::string_view titleUtf8) {
  std::string name;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < titleUtf8.size() && characters < 31;) {
    const auto lead = static_cast<unsigned char>(titleUtf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string_view character = titleUtf8.substr(i, length);
    if (character.size() == 1 && std::string_view("[]:*?/\\").find(character[0]) != std::string_view::npos) {
      character = "-";
    }
    name += character;
    ++characters;
    i += length;
  }
  // A name may neither start nor end with an apostrophe, nor be empty.
  if (!name.empty() && name.front() == '\'') name.front() = '-';
  if (!name.empty() && name.back() == '\'') name.back() = '-';
  if (name.empty()) name = "Sheet";
  return name;
}

void WriteReportXlsx(const reports::Report& report, std::string_view path) {
  // libxlsxwriter writes a file by its own name; the workbook is made in the
  // temporary folder and put in place whole.
  const std::filesystem::path temporary = TemporaryPath();
  struct RemoveAtEnd {
    const std::filesystem::path& file;
    ~RemoveAtEnd() {
      std::error_code ignored;
      std::filesystem::remove(file, ignored);
    }
  } removeAtEnd{temporary};
  {
    Workbook book(temporary.string());
    if (!book.Opened()) throw records::FileCreateError(path);
    // A workbook holds at least one sheet.
    if (report.tables.empty()) book.AddTable(report, reports::Table{.title = ReportTitle(report)});
    for (const reports::Table& table : report.tables) book.AddTable(report, table);
    for (const Chart& chart : ReportCharts(report)) book.AddChart(chart);
    if (book.Close() != LXW_NO_ERROR) throw records::FileCreateError(path);
  }
  records::ReplaceFile(path, ReadNativeFile(temporary));
}

std::string XlsxWriterVersion() { return lxw_version(); }

}  // namespace exports
