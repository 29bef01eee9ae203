/*
 * Turns a report, a day's journal or a list of visits into an Excel workbook through
 * libxlsxwriter. Each of the three writers hands WriteInPlace a function that builds and closes
 * the workbook in a scratch folder; false from it becomes a FileCreateError, true lets the
 * finished bytes replace the file at path. A report's tables go through the Workbook class, tables
 * before charts, because a chart's ranges need the sheet name and column count noted when its
 * table was added. The journal, the list and the monthly page call the library directly. Report
 * texts arrive in CP932 and become UTF-8 on their way into a cell, while column widths are
 * reckoned from the CP932 bytes.
 */
#include "exports/xlsx.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "exports/charts.h"
#include "exports/heading.h"
#include "records/ascii.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"
#include "reports/stats/fieldvalues.h"
#include "reports/stats/hidenames.h"
#include "reports/stats/monthlysheet.h"

namespace exports {
namespace {

// The table's header stands in this row, its rows below it.
constexpr lxw_row_t kHeaderRow = 3;
// Charts beside a table, one under the other.
constexpr lxw_row_t kChartRows = 18;
// A table wider than this many characters is printed on a landscape page.
constexpr double kPortraitCharacters = 90;
constexpr uint8_t kPaperA4 = 9;

// The library takes UTF-8, so report texts pass through here; the literals of this file are UTF-8
// already and go to the library as they are.
std::string Utf8(std::string_view cp932) { return records::DecodeCp932(cp932); }

// The width of a column in characters: a byte of CP932 takes about one
// character's width, a Japanese character two.
double ColumnWidth(const reports::Table& table, std::size_t column) {
  // A row may have more cells than the header, so a column past the header's end starts from zero
  // and takes its width from the rows alone.
  std::size_t widest = column < table.header.size() ? table.header[column].size() : 0;
  for (const records::Lines& row : table.rows) {
    if (column < row.size()) widest = std::max(widest, row[column].size());
  }
  // Two characters of air are added, then the limits applied: a widest text of 3 bytes gives 5 and
  // is raised to 6, one of 20 gives 22, one of 100 gives 102 and is cut to 80.
  return static_cast<double>(std::clamp<std::size_t>(widest + 2, 6, 80));
}

// A text for a page's header or footer, where "&" starts a code.
std::string HeaderText(std::string_view utf8) {
  std::string text;
  // Doubling the sign makes it print as itself: "A&B" goes out as "A&&B". The codes &L, &C and &R
  // are therefore joined on after this step, never passed through it.
  for (char c : utf8) text += c == '&' ? std::string("&&") : std::string(1, c);
  return text;
}

// The sheet printed on A4, one page wide (landscape when the table is
// wide), its header row on every page; above, the school, the title and
// what the report is of, below, the page's number among all.
void SetUpPages(lxw_worksheet* sheet, const reports::Report& report, const reports::Table& table,
                double tableWidth) {
  worksheet_set_paper(sheet, kPaperA4);
  // tableWidth is the sum of the widths AddTable set, in characters: six columns of 15 make 90 and
  // stay portrait, one character more turns the page.
  if (tableWidth > kPortraitCharacters) worksheet_set_landscape(sheet);
  // One page across and 0 down, which means as many pages down as the rows need.
  worksheet_fit_to_pages(sheet, 1, 0);
  // The library counts rows from 0, so kHeaderRow 3 is the row Excel shows as 4.
  worksheet_repeat_rows(sheet, kHeaderRow, kHeaderRow);
  worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
  // Excel takes at most 255 characters; a longer header is left out.
  std::string header;
  // &L, &C and &R open the left, middle and right parts of the header. Without a school the left
  // part is not opened at all.
  if (!report.heading.school.empty()) header = "&L" + HeaderText(Utf8(report.heading.school));
  header += "&C" + HeaderText(Utf8(ReportTitle(report) + " " + table.title)) + "&R" +
            HeaderText(Utf8(ReportSubject(report)));
  // When the library refuses the full header, the report's title alone is set in the middle,
  // without the school, the table's title or the subject.
  if (worksheet_set_header(sheet, header.c_str()) != LXW_NO_ERROR)
    worksheet_set_header(sheet, ("&C" + HeaderText(Utf8(ReportTitle(report)))).c_str());
  // &P is the page's number, &N the number of pages and &D the date of printing, which Excel fills
  // in itself.
  worksheet_set_footer(sheet, "&C&P / &N&R&D");
}

// Owns the library's workbook from the constructor until Close or the destructor. sheets_ and
// columns_ grow by one entry with each AddTable, and a chart's tableIndex points into both, so the
// tables must be added in the report's order and before the charts.
class Workbook {
 public:
  // The workbook at file; libxlsxwriter's own temporary files in scratch.
  Workbook(const std::string& file, const std::string& scratch) {
    lxw_workbook_options options{};
    // The cast is there because the option's field is a plain char pointer. The string belongs to
    // the caller and stays alive throughout the call that builds the workbook.
    options.tmpdir = const_cast<char*>(scratch.c_str());
    book_ = workbook_new_opt(file.c_str(), &options);
    // A failed open leaves book_ and the formats null. Callers ask Opened first, as the other
    // methods use book_ without a check.
    if (!book_) return;
    // Formats belong to the workbook and are freed with it, so the pointers kept here must not be
    // used after Close.
    heading_ = workbook_add_format(book_);
    format_set_bold(heading_);
    format_set_font_size(heading_, 14);
    headerCell_ = workbook_add_format(book_);
    format_set_bold(headerCell_);
    format_set_bottom(headerCell_, LXW_BORDER_THIN);
    format_set_bg_color(headerCell_, 0xDDEBF7);
  }
  ~Workbook() {
    // Reached with a workbook still open when building it was cut short, as by an exception.
    // Closing frees the library's memory; its error is dropped here, which is why the normal way
    // out is Close.
    if (book_) workbook_close(book_);
  }

  bool Opened() const { return book_ != nullptr; }
  lxw_workbook* Book() const { return book_; }

  // Fills one sheet from the top: the title in row 0, the period in row 1, the heading lines in
  // row 2, the header in row 3 and the table's rows from row 4. The charts reckon their ranges
  // from the same kHeaderRow, so moving the table means moving that constant.
  void AddTable(const reports::Report& report, const reports::Table& table) {
    const std::string name = UniqueName(SheetName(Utf8(table.title)));
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    // The name is kept along with the sheet because a chart's ranges refer to their cells by sheet
    // name.
    sheets_.push_back({name, sheet});
    worksheet_write_string(sheet, 0, 0, Utf8(ReportTitle(report) + " " + table.title).c_str(), heading_);
    worksheet_write_string(sheet, 1, 0, Utf8(reports::PeriodText(report.period)).c_str(), nullptr);
    // All heading lines share one cell, joined by a full-width space, since a single row is left
    // between the period and the header.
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
        // From firstCountColumn on, a cell that CountValue reads as a count is stored as a number,
        // which Excel can add up and a chart can plot. A cell it does not read, and every cell of
        // the columns before, stays text.
        const std::optional<long long> count =
            column >= table.firstCountColumn ? CountValue(cells[column]) : std::nullopt;
        if (count) {
          worksheet_write_number(sheet, sheetRow, sheetColumn, static_cast<double>(*count), nullptr);
        } else if (!cells[column].empty()) {
          worksheet_write_string(sheet, sheetRow, sheetColumn, Utf8(cells[column]).c_str(), nullptr);
        }
      }
    }
    // The widest row counts, not the header alone, so that every filled column gets a width and
    // the charts stand clear of the longest row.
    std::size_t columns = table.header.size();
    for (const records::Lines& row : table.rows) columns = std::max(columns, row.size());
    double tableWidth = 0;
    for (std::size_t column = 0; column < columns; ++column) {
      const double width = ColumnWidth(table, column);
      worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width,
                           nullptr);
      tableWidth += width;
    }
    // The rows down to and including the header stay in view while the table's rows scroll below
    // them.
    worksheet_freeze_panes(sheet, kHeaderRow + 1, 0);
    SetUpPages(sheet, report, table, tableWidth);
    columns_.push_back(static_cast<lxw_col_t>(columns));
  }

  // The chart on the sheet of its table, right of the table. A table
  // without rows (a period without visits) has nothing to draw.
  void AddChart(const Chart& chart) {
    // Also what makes the front and back calls below valid, as both lists must have an entry.
    if (chart.rows.empty() || chart.series.empty()) return;
    // An index for which no sheet was added throws std::out_of_range.
    const auto& [sheetName, sheet] = sheets_.at(chart.tableIndex);
    const char* name = sheetName.c_str();
    lxw_chart* drawn = workbook_add_chart(book_, ChartType(chart.shape));
    // The chart's rows are indexes into the table: rows 0 to 11 stand in sheet rows 4 to 15. The
    // range is one block from the first listed row to the last, so a row lying between them is
    // drawn too.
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
      // Here each series is a column of the table. All of them share column 0 as categories and
      // take their legend name from the header cell, so the chart follows when a cell is edited.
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
    // The map makes a missing entry 0, so the first chart of a sheet needs no special case.
    int& placed = chartsOnSheet_[chart.tableIndex];
    // Charts stack downwards, kChartRows apart: the first at row 3, the second at row 21, the
    // third at row 39. One empty column parts them from the table, so beside a table of 5 columns
    // (0 to 4) they start in column 6.
    worksheet_insert_chart(sheet, kHeaderRow + static_cast<lxw_row_t>(placed) * kChartRows,
                           columns_.at(chart.tableIndex) + 1, drawn);
    ++placed;
  }

  // Writes the file; the error of libxlsxwriter, or LXW_NO_ERROR.
  lxw_error Close() {
    // workbook_close writes the file and frees the workbook even when it reports an error, so the
    // pointer is cleared at once to keep the destructor from closing it again. Nothing may be
    // added afterwards.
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
    // Reached by the heat map's break: a shape without an Excel counterpart would come out as
    // plain columns.
    return LXW_CHART_COLUMN;
  }

  // Excel compares sheet names without case; two tables of one name get
  // "(2)" and so on.
  std::string UniqueName(const std::string& name) {
    std::string unique = name;
    // insert tests a name and records it in one go. With "Visits" taken, "VISITS" lowers to the
    // same key and is refused, so "VISITS(2)" is tried next, then "VISITS(3)", until one is new.
    // The set holds lowered names, while the sheet keeps its own spelling.
    for (int n = 2; !usedNames_.insert(Lower(unique)).second; ++n) {
      const std::string suffix = "(" + std::to_string(n) + ")";
      unique = SheetName(name.substr(0, 31 - suffix.size()) + suffix);
    }
    return unique;
  }
  // Excel's sheet names are equal without regard to case.
  static std::string Lower(std::string_view text) { return records::AsciiLower(text); }

  lxw_workbook* book_ = nullptr;
  lxw_format* heading_ = nullptr;
  lxw_format* headerCell_ = nullptr;
  // Entry i is the name and sheet of the i-th table added; the monthly report's page is not among
  // them.
  std::vector<std::pair<std::string, lxw_worksheet*>> sheets_;
  // For each entry of sheets_, how many columns its table fills.
  std::vector<lxw_col_t> columns_;
  // By table index, how many charts already stand on the sheet.
  std::map<std::size_t, int> chartsOnSheet_;
  std::set<std::string> usedNames_;
};

}  // namespace

// Makes a title fit to name a sheet: at most 31 characters, Excel's limit, counted as characters
// and not bytes, with the signs Excel forbids turned into hyphens. "A/B" becomes "A-B".
std::string SheetName(std::string_view titleUtf8) {
  std::string name;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < titleUtf8.size() && characters < 31;) {
    const auto lead = static_cast<unsigned char>(titleUtf8[i]);
    // The first byte of a UTF-8 character tells its length: 月 starts with 0xE6 and takes 3 bytes.
    // Stepping by whole characters keeps the cut at 31 from splitting one.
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

// A workbook made by make(file, scratch) in a folder beside the output that
// only its owner can open, never in the shared temporary folder, and put in
// place whole: libxlsxwriter writes a file by its own name, and its parts in
// temporary files of its own (in scratch). What a killed export left there
// goes first. make returns whether it made the workbook.
template <typename Make>
void WriteInPlace(std::string_view path, Make make) {
  records::RemoveLeftoversBeside(path);
  // Declared outside the block so that the workbook's bytes outlive the scratch folder, whose
  // object is gone before the file is replaced.
  std::string bytes;
  {
    const records::ScratchFolder scratch(path);
    const std::string workbook =
        scratch.NativePath() + (records::kFolderSeparator == '/' ? "/" : "\\") + "book.xlsx";
    // make must have closed the workbook before it returns true, since the file is read back right
    // after.
    if (!make(workbook, scratch.NativePath())) throw records::FileCreateError(path);
    records::FileStepDone("workbook written");
    // Read back by its name in CP932, through the records' own reading: the
    // native name is in the ANSI code page on Windows, which the standard
    // library's paths do not take for narrow strings.
    const std::optional<records::Bytes> made =
        records::ReadFileUnlessMissing(records::JoinPath(scratch.Path(), "book.xlsx"));
    // A missing or empty file counts as a failure even though make reported success.
    if (!made || made->empty()) throw records::FileCreateError(path);
    bytes = *made;
  }
  // The replacement comes last, so a failure while building or reading back the workbook throws
  // before this point is reached.
  records::ReplaceFile(path, bytes, records::NewFileAccess::OwnerOnly);
}

// The monthly report's page as the workbook's first sheet, printed on one
// A4 page as the PDF's page is.
void AddMonthlySheet(lxw_workbook* book, const reports::Report& report) {
  // The caller must have checked that the report has a sheet.
  const reports::MonthlySheet& sheet = *report.sheet;
  lxw_format* title = workbook_add_format(book);
  format_set_bold(title);
  format_set_font_size(title, 14);
  lxw_format* section = workbook_add_format(book);
  format_set_bold(section);
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  format_set_border(header, LXW_BORDER_THIN);
  format_set_bg_color(header, 0xDDEBF7);
  format_set_text_wrap(header);
  format_set_align(header, LXW_ALIGN_CENTER);
  lxw_format* cell = workbook_add_format(book);
  format_set_border(cell, LXW_BORDER_THIN);
  lxw_format* box = workbook_add_format(book);
  format_set_border(box, LXW_BORDER_THIN);
  lxw_worksheet* ws = workbook_add_worksheet(book, "月報");
  constexpr lxw_col_t kLast = 10;  // eleven columns, A to K
  worksheet_set_column(ws, 0, 0, 12, nullptr);
  worksheet_set_column(ws, 1, kLast, 8.5, nullptr);
  // Converts CP932 on the way in. The fixed headings below skip it and write their UTF-8 literals
  // directly.
  const auto text = [&](lxw_row_t row, lxw_col_t column, const records::Bytes& cp932, lxw_format* format) {
    worksheet_write_string(ws, row, column, Utf8(cp932).c_str(), format);
  };
  const auto number = [&](lxw_row_t row, lxw_col_t column, long value) {
    worksheet_write_number(ws, row, column, static_cast<double>(value), cell);
  };
  // The other way round: a literal turned into CP932, so that it can be joined to the report's own
  // texts before text converts the whole.
  const auto S = [](const char* utf8) { return records::Sjis(utf8); };

  text(0, 0, ReportTitle(report) + S("　") + sheet.monthText, title);
  // The parts are optional, and the full-width space goes in when something already stands before
  // it, so no line starts with a gap.
  records::Bytes who = report.heading.school;
  if (!report.heading.teacher.empty())
    who += (who.empty() ? "" : S("　")) + S("養護教諭 ") + report.heading.teacher;
  if (report.heading.namesHidden) who += (who.empty() ? "" : S("　")) + reports::NamesHiddenNote();
  if (!who.empty()) text(1, 0, who, nullptr);
  const char* stamps[] = {"校長", "教頭", "養護教諭"};
  // The three approval boxes take the last columns, 8 to 10: a label in row 0 and rows 1 to 3
  // merged below it for the seal.
  for (lxw_col_t i = 0; i < 3; ++i) {
    worksheet_write_string(ws, 0, kLast - 2 + i, stamps[i], header);
    worksheet_merge_range(ws, 1, kLast - 2 + i, 3, kLast - 2 + i, "", box);
  }
  // In these arrays index 0 is 内科, 1 is 外科 and 2 the two together.
  text(2, 0,
       S("来室日数 ") + std::to_string(sheet.visitDays[2]) + S(" 日　来室数 ") +
           std::to_string(sheet.visits[2]) + S(" 件（内科 ") + std::to_string(sheet.visits[0]) +
           S("・外科 ") + std::to_string(sheet.visits[1]) + S("）"),
       nullptr);

  // From here on row is a cursor: each section writes at it and moves it past its own end, so
  // sections may grow without touching those below.
  lxw_row_t row = 5;
  text(row++, 0, S("在籍数・来室状況（利用率は在籍 100 人あたりの来室数）"), section);
  const char* heads[] = {"学年",     "在籍男",   "在籍女",   "在籍計",   "来室数男", "来室数女",
                         "来室数計", "実人数男", "実人数女", "実人数計", "利用率"};
  for (lxw_col_t c = 0; c <= kLast; ++c) worksheet_write_string(ws, row, c, heads[c], header);
  ++row;
  const records::Bytes male = S("男"), female = S("女"), all = S("計");
  // Gathers neighbouring entries of one grade into one line; entries of a grade must stand
  // together, or it gets a second line. The inner loop moves i on and takes at least one entry, as
  // the first matches its own grade, so the outer loop ends.
  for (std::size_t i = 0; i < sheet.usage.size();) {
    const records::Bytes& grade = sheet.usage[i].grade;
    const reports::SheetUsage *m = nullptr, *f = nullptr, *t = nullptr;
    for (; i < sheet.usage.size() && sheet.usage[i].grade == grade; ++i) {
      const reports::SheetUsage& each = sheet.usage[i];
      if (each.sex == male) m = &each;
      if (each.sex == female) f = &each;
      if (each.sex == all) t = &each;
    }
    text(row, 0, grade, cell);
    lxw_col_t c = 1;
    // Runs over three members of SheetUsage, each for boys, girls and total: columns 1 to 3 are
    // the enrolled, 4 to 6 the visits, 7 to 9 the students. That leaves c at 10 for the rate. An
    // entry the grade lacks is written as 0, and a missing total gives a dash for the rate.
    for (long reports::SheetUsage::*field :
         {&reports::SheetUsage::enrolled, &reports::SheetUsage::visits, &reports::SheetUsage::students}) {
      for (const reports::SheetUsage* each : {m, f, t}) number(row, c++, each ? each->*field : 0);
    }
    text(row, c, t ? t->rate : S("－"), cell);
    ++row;
  }

  ++row;
  text(row++, 0, S("内科の主な主訴・外科のけが（部位・原因・発生時）"), section);
  const std::pair<const char*, const std::vector<reports::SheetCount>*> lists[] = {
      {"主訴（内科）", &sheet.complaints},
      {"部位", &sheet.bodyParts},
      {"原因", &sheet.causes},
      {"発生時", &sheet.occurrences}};
  std::size_t longest = 0;
  // Four lists side by side, each a key and a count with an empty column after it: they start in
  // columns 0, 3, 6 and 9, and the last count falls in column 10, the edge of the page.
  for (std::size_t l = 0; l < 4; ++l) {
    const auto column = static_cast<lxw_col_t>(l * 3);
    worksheet_write_string(ws, row, column, lists[l].first, header);
    worksheet_write_string(ws, row, column + 1, "件数", header);
    const std::vector<reports::SheetCount>& counts = *lists[l].second;
    for (std::size_t i = 0; i < counts.size(); ++i) {
      text(row + 1 + static_cast<lxw_row_t>(i), column, counts[i].key, cell);
      number(row + 1 + static_cast<lxw_row_t>(i), column + 1, counts[i].count);
    }
    longest = std::max(longest, counts.size());
  }
  // Passes the header, the longest list and one empty row. With lists of 5, 3, 0 and 2 entries and
  // the header in row 12, the entries end in row 17 and the next section starts in row 19.
  row += static_cast<lxw_row_t>(longest) + 2;

  text(row++, 0, S("処置・時間帯"), section);
  text(row++, 0,
       S("休養 ") + std::to_string(sheet.rested) + S(" 件　早退 ") + std::to_string(sheet.earlyLeaves) +
           S(" 件　医療受診（要医療） ") + std::to_string(sheet.medical) + S(" 件"),
       nullptr);
  // Column 0 holds the labels, so ten hours fit across: 13 hours make one pair of rows with 10 and
  // another with 3. The max lets the loop run once without hours, so that the labels still appear.
  for (std::size_t from = 0; from < std::max<std::size_t>(sheet.hours.size(), 1); from += kLast) {
    worksheet_write_string(ws, row, 0, "時間帯", header);
    worksheet_write_string(ws, row + 1, 0, "件数", header);
    for (std::size_t h = from; h < sheet.hours.size() && h < from + kLast; ++h) {
      const auto column = static_cast<lxw_col_t>(1 + h - from);
      text(row, column, sheet.hours[h].key, header);
      number(row + 1, column, sheet.hours[h].count);
    }
    row += 2;
  }

  ++row;
  text(row++, 0,
       S("頻回来室者（") + std::to_string(sheet.frequentThreshold) + S(" 回以上）　") +
           std::to_string(sheet.frequent.size()) + S(" 人"),
       section);
  // Four names to a row, in columns 0, 3, 6 and 9, each with room to run over the two empty cells
  // after it.
  for (std::size_t i = 0; i < sheet.frequent.size(); ++i) {
    text(row + static_cast<lxw_row_t>(i / 4), static_cast<lxw_col_t>((i % 4) * 3), sheet.frequent[i],
         nullptr);
  }
  // The division rounds up: 9 names take 3 rows, plus one empty row. Without names one row is
  // still left blank in their place.
  row += static_cast<lxw_row_t>((sheet.frequent.size() + 3) / 4) + (sheet.frequent.empty() ? 1 : 0) + 1;

  text(row++, 0, S("前月・前年同月との比較（来室数）"), section);
  // References rather than a structured binding, which clang's lambdas
  // cannot capture.
  const reports::SheetMonth& now = sheet.months[0];
  const reports::SheetMonth& previous = sheet.months[1];
  const reports::SheetMonth& lastYear = sheet.months[2];
  const records::Bytes compared[] = {
      S("区分"),       S("今月 ") + now.month,          S("前月 ") + previous.month,
      S("前月との差"), S("前年同月 ") + lastYear.month, S("前年同月との差")};
  for (lxw_col_t c = 0; c < 6; ++c) {
    worksheet_merge_range(ws, row, c == 0 ? 0 : 1 + (c - 1) * 2, row, c == 0 ? 0 : 2 + (c - 1) * 2,
                          Utf8(compared[c]).c_str(), header);
  }
  ++row;
  const char* kinds[] = {"内科", "外科", "計"};
  for (std::size_t k = 0; k < 3; ++k, ++row) {
    worksheet_write_string(ws, row, 0, kinds[k], header);
    // A month without visits recorded is told apart from one with zero visits: it reads 記録なし, and
    // a difference that involves it is a dash.
    const auto value = [&](const reports::SheetMonth& month) {
      return month.visits ? std::to_string((*month.visits)[k]) : std::string("記録なし");
    };
    const auto difference = [&](const reports::SheetMonth& before) {
      if (!now.visits || !before.visits) return std::string("－");
      // This month less the earlier one: 15 now and 12 before give 3.
      return std::to_string((*now.visits)[k] - (*before.visits)[k]);
    };
    const std::string cells[] = {value(now), value(previous), difference(previous), value(lastYear),
                                 difference(lastYear)};
    // Each value spans two columns: the first 1 and 2, the last 9 and 10. The merge takes text,
    // which is why the counts were turned into strings.
    for (lxw_col_t c = 0; c < 5; ++c)
      worksheet_merge_range(ws, row, 1 + c * 2, row, 2 + c * 2, cells[c].c_str(), cell);
  }

  ++row;
  text(row++, 0, S("所見・特記事項"), section);
  // Eight merged rows across the page, left empty for remarks.
  worksheet_merge_range(ws, row, 0, row + 7, kLast, "", box);
  row += 8;

  worksheet_set_paper(ws, kPaperA4);
  worksheet_set_margins(ws, 0.5, 0.5, 0.6, 0.6);
  worksheet_fit_to_pages(ws, 1, 1);
  // row stands just below the remarks box by now, so the printed area ends with one empty row.
  worksheet_print_area(ws, 0, 0, row, kLast);
  worksheet_set_footer(ws, "&R&D");
}

void WriteReportXlsx(const reports::Report& report, std::string_view path) {
  WriteInPlace(path, [&report](const std::string& file, const std::string& scratch) {
    Workbook book(file, scratch);
    if (!book.Opened()) return false;
    if (report.sheet) {
      // Added first, it becomes the first sheet. It bypasses AddTable, so the charts' table
      // indexes still count from the first table.
      AddMonthlySheet(book.Book(), report);
      // The full tables only as the appendix, as on paper.
      if (!report.appendix) return book.Close() == LXW_NO_ERROR;
    }
    // A workbook holds at least one sheet.
    if (report.tables.empty()) book.AddTable(report, reports::Table{.title = ReportTitle(report)});
    for (const reports::Table& table : report.tables) book.AddTable(report, table);
    // Needs the sheets of all tables to exist, hence the separate loop after them.
    for (const Chart& chart : ReportCharts(report)) book.AddChart(chart);
    // Closed here rather than left to the destructor, so that the file is complete when
    // WriteInPlace reads it and an error of the library is not lost.
    return book.Close() == LXW_NO_ERROR;
  });
}

void WriteDayJournalXlsx(const reports::DayJournal& journal, std::string_view path) {
  WriteInPlace(path, [&journal](const std::string& file, const std::string& scratch) {
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(scratch.c_str());
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book) return false;
    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_font_size(title, 16);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_font_size(bold, 12);
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_border(header, LXW_BORDER_THIN);
    format_set_bg_color(header, 0xDDEBF7);
    format_set_align(header, LXW_ALIGN_CENTER);
    lxw_format* cell = workbook_add_format(book);
    format_set_border(cell, LXW_BORDER_THIN);
    format_set_text_wrap(cell);
    format_set_align(cell, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* box = workbook_add_format(book);
    format_set_border(box, LXW_BORDER_THIN);
    format_set_text_wrap(box);
    format_set_align(box, LXW_ALIGN_VERTICAL_TOP);

    lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(Utf8(journal.heading.title)).c_str());
    const bool names = !journal.heading.namesHidden;
    // Titles and widths of the visit list, which also set the columns of the whole page. The cells
    // of each visit below are built in the same order after the number, so a column added or moved
    // here must be changed there too.
    std::vector<std::pair<const char*, double>> columns = {{"No", 4},   {"来室", 7},   {"退室", 7},
                                                           {"区分", 5}, {"クラス", 7}, {"番号", 5}};
    if (names) columns.push_back({"氏名", 14});
    columns.insert(columns.end(), {{"主訴・部位", 24}, {"処置", 20}, {"体温", 6}, {"備考", 10}});
    // The right edge for everything on the page: 10 with the names, 9 when they are hidden.
    const auto last = static_cast<lxw_col_t>(columns.size() - 1);
    for (lxw_col_t c = 0; c <= last; ++c) worksheet_set_column(sheet, c, c, columns[c].second, nullptr);

    // The title and the date on the left, the approval boxes on the right.
    worksheet_write_string(sheet, 0, 0, Utf8(journal.heading.title).c_str(), title);
    worksheet_write_string(sheet, 1, 0,
                           Utf8(journal.westernDate + records::Sjis("　") + journal.eraDate).c_str(), bold);
    records::Bytes who = journal.heading.school;
    if (!journal.heading.teacher.empty())
      who += (who.empty() ? "" : records::Sjis("　")) + records::Sjis("養護教諭 ") + journal.heading.teacher;
    if (!who.empty()) worksheet_write_string(sheet, 2, 0, Utf8(who).c_str(), nullptr);
    const char* stamps[] = {"校長", "教頭", "養護教諭"};
    // Placed from the right edge, so the boxes move one column left when the name column is
    // missing.
    for (lxw_col_t i = 0; i < 3; ++i) {
      const lxw_col_t c = last - 2 + i;
      worksheet_write_string(sheet, 0, c, stamps[i], header);
      worksheet_merge_range(sheet, 1, c, 3, c, "", box);
    }

    worksheet_write_string(sheet, 5, 0, "天気", header);
    worksheet_merge_range(sheet, 5, 1, 5, last, Utf8(journal.notes.weather).c_str(), cell);

    // The counts by grade, with those sent home and to a doctor beside them.
    lxw_row_t row = 7;
    worksheet_write_string(sheet, row, 0, "学年", header);
    const char* kinds[] = {"内科", "外科", "計"};
    for (lxw_row_t k = 0; k < 3; ++k) worksheet_write_string(sheet, row + 1 + k, 0, kinds[k], header);
    // One column for each grade from column 1 on; the third figure is added up here from the two
    // kinds.
    for (std::size_t g = 0; g < journal.grades.size(); ++g) {
      const auto c = static_cast<lxw_col_t>(1 + g);
      const reports::JournalCount& count = journal.grades[g];
      worksheet_write_string(sheet, row, c, Utf8(count.key).c_str(), header);
      worksheet_write_number(sheet, row + 1, c, static_cast<double>(count.visits[0]), cell);
      worksheet_write_number(sheet, row + 2, c, static_cast<double>(count.visits[1]), cell);
      worksheet_write_number(sheet, row + 3, c, static_cast<double>(count.visits[0] + count.visits[1]), cell);
    }
    // Leaves one empty column after the grades: six of them fill columns 1 to 6, and these two
    // counts stand in 8 and 9.
    const auto beside = static_cast<lxw_col_t>(journal.grades.size() + 2);
    worksheet_write_string(sheet, row, beside, "早退", header);
    worksheet_write_number(sheet, row + 1, beside, static_cast<double>(journal.earlyLeaves), cell);
    worksheet_write_string(sheet, row, beside + 1, "医療受診", header);
    worksheet_write_number(sheet, row + 1, beside + 1, static_cast<double>(journal.medical), cell);

    // The visits by arrival, the header repeated on every printed page.
    row += 5;
    // Kept because row moves on with the visits, while the print setup at the end needs the
    // header's place.
    const lxw_row_t headerRow = row;
    for (lxw_col_t c = 0; c <= last; ++c) worksheet_write_string(sheet, row, c, columns[c].first, header);
    // row is moved before each visit is written, so after the loop it stands on the last one, or
    // still on the header when there were none.
    for (std::size_t i = 0; i < journal.visits.size(); ++i) {
      const reports::JournalVisit& visit = journal.visits[i];
      ++row;
      records::Bytes marks;
      if (visit.earlyLeave) marks = records::Sjis("早退");
      // Both marks together read 早退・受診, with the dot between them.
      if (visit.medical) marks += (marks.empty() ? "" : records::Sjis("・")) + records::Sjis("受診");
      std::vector<records::Bytes> cells = {visit.arrival, visit.leaving,
                                           records::Sjis(visit.kind == records::vkInternal ? "内科" : "外科"),
                                           visit.studentClass, visit.number};
      // Follows the same condition as the column's title, so that the later cells stay under their
      // headings.
      if (names) cells.push_back(visit.name);
      cells.insert(cells.end(), {visit.complaint, visit.treatment, visit.temperature, marks});
      worksheet_write_number(sheet, row, 0, static_cast<double>(i + 1), cell);
      for (std::size_t c = 0; c < cells.size(); ++c)
        worksheet_write_string(sheet, row, static_cast<lxw_col_t>(c + 1), Utf8(cells[c]).c_str(), cell);
    }
    if (journal.visits.empty()) {
      ++row;
      worksheet_merge_range(sheet, row, 0, row, last, "来室者なし", cell);
    }

    // The day's notes, in a box across the page.
    row += 2;
    worksheet_write_string(sheet, row, 0, "記事", header);
    std::string article = Utf8(journal.notes.article);
    // Excel breaks a line in a cell at the line feed alone, so the carriage return before it is
    // removed. The search goes on from the same place, where the line feed now stands.
    for (std::size_t at = article.find("\r\n"); at != std::string::npos; at = article.find("\r\n", at))
      article.erase(at, 1);
    worksheet_merge_range(sheet, row + 1, 0, row + 6, last, article.c_str(), box);

    worksheet_set_paper(sheet, kPaperA4);
    worksheet_set_margins(sheet, 0.5, 0.5, 0.6, 0.6);
    // Up to 40 visits the journal is shrunk to a single page; from 41 on it keeps the width of one
    // page and runs over as many as it needs, under the repeated header.
    worksheet_fit_to_pages(sheet, 1, journal.visits.size() > 40 ? 0 : 1);
    worksheet_repeat_rows(sheet, headerRow, headerRow);
    worksheet_print_area(sheet, 0, 0, row + 6, last);
    return workbook_close(book) == LXW_NO_ERROR;
  });
}

void WriteVisitRowsXlsx(const reports::VisitRows& list, std::string_view path) {
  WriteInPlace(path, [&list](const std::string& file, const std::string& scratch) {
    // Row by row straight to the file, as they come: a year is thousands of
    // rows, which the workbook need not hold.
    lxw_workbook_options options{};
    // In this mode the library keeps one row in memory and writes it out when a later one begins,
    // so cells must come row by row from the top; a cell for an earlier row would be lost.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(scratch.c_str());
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (!book) return false;
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_bottom(header, LXW_BORDER_THIN);
    format_set_bg_color(header, 0xDDEBF7);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy/mm/dd");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "来室一覧");
    const auto columns = static_cast<lxw_col_t>(list.header.size());
    // Gathered while the rows pass, in CP932 bytes, and turned into column widths after the last
    // row.
    std::vector<std::size_t> widest(list.header.size(), 0);
    for (lxw_col_t c = 0; c < columns; ++c) {
      worksheet_write_string(sheet, 0, c, Utf8(list.header[c]).c_str(), header);
      widest[c] = list.header[c].size() + 2;  // room for the filter's button
    }
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
      const auto row = static_cast<lxw_row_t>(r + 1);
      const records::Lines& cells = list.rows[r];
      // Cells beyond the header's columns are left out, as they would have no entry in widest; a
      // short row simply leaves its last columns empty.
      for (std::size_t c = 0; c < cells.size() && c < list.header.size(); ++c) {
        const records::Bytes& value = cells[c];
        widest[c] = std::max(widest[c], value.size());
        if (value.empty()) continue;
        const auto column = static_cast<lxw_col_t>(c);
        // Ten bytes are taken as year, month and day with one separator between: "2024/04/09" is
        // cut at 0, 5 and 8 into 2024, 4 and 9. Stored as a real date, the column sorts and
        // filters as dates do in Excel. A value of another length stays text.
        if (c == list.dateColumn && value.size() == 10) {
          lxw_datetime when{std::stoi(value.substr(0, 4)),
                            std::stoi(value.substr(5, 2)),
                            std::stoi(value.substr(8, 2)),
                            0,
                            0,
                            0};
          worksheet_write_datetime(sheet, row, column, &when, date);
          continue;
        }
        if (c == list.temperatureColumn) {
          const std::optional<std::string> number = reports::HalfWidthNumber(value);
          // A number here is digits with at most one point, and not at either end: "36.5" and "37"
          // are stored as numbers, while "36.", ".5" and "3.6.5" stay the text that was entered.
          if (number && !number->empty() && number->find_first_not_of("0123456789.") == std::string::npos &&
              std::count(number->begin(), number->end(), '.') <= 1 && number->front() != '.' &&
              number->back() != '.') {
            worksheet_write_number(sheet, row, column, std::stod(*number), nullptr);
            continue;
          }
        }
        worksheet_write_string(sheet, row, column, Utf8(value).c_str(), nullptr);
      }
    }
    for (lxw_col_t c = 0; c < columns; ++c) {
      // One character of air within limits of 6 and 40: a widest value of 3 bytes gives 6, one of
      // 20 gives 21, one of 60 gives 40. The date column has a fixed width instead, as its format
      // shows ten characters.
      const double width = static_cast<double>(std::clamp<std::size_t>(widest[c] + 1, 6, 40));
      worksheet_set_column(sheet, c, c, c == list.dateColumn ? 11 : width, nullptr);
    }
    // The header is row 0, so the number of rows is also the index of the last one: 3 visits stand
    // in rows 1 to 3.
    const auto lastRow = static_cast<lxw_row_t>(list.rows.size());
    worksheet_autofilter(sheet, 0, 0, lastRow, columns - 1);
    worksheet_freeze_panes(sheet, 1, 0);
    worksheet_set_paper(sheet, kPaperA4);
    worksheet_set_landscape(sheet);
    worksheet_set_margins(sheet, 0.4, 0.4, 0.6, 0.6);
    worksheet_fit_to_pages(sheet, 1, 0);
    worksheet_repeat_rows(sheet, 0, 0);
    worksheet_gridlines(sheet, LXW_SHOW_PRINT_GRIDLINES);
    const std::string title =
        "&C" + HeaderText(Utf8(records::Sjis("来室一覧 ") + reports::PeriodText(list.period)));
    worksheet_set_header(sheet, title.c_str());
    worksheet_set_footer(sheet, "&C&P / &N&R&D");
    // The close puts the workbook together from the rows already written out, and its error is the
    // result that WriteInPlace goes by.
    return workbook_close(book) == LXW_NO_ERROR;
  });
}

std::string XlsxWriterVersion() { return lxw_version(); }

}  // namespace exports
