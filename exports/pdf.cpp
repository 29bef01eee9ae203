#include "exports/pdf.h"

#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "exports/chartpainter.h"
#include "exports/charts.h"
#include "exports/faces.h"
#include "exports/heading.h"
#include "exports/monthlypage.h"
#include "exports/paper.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"

namespace exports {
namespace {

QString ToDisplay(std::string_view cp932) { return QString::fromStdString(records::DecodeCp932(cp932)); }

// Sizes in points: the painter draws in points whatever the device. No text
// of a page is smaller than kBodyFont.
constexpr double kBodyFont = 9;
constexpr double kTableTitleFont = 11;
constexpr double kHeadingFont = 16;
constexpr double kSubjectFont = 11;
// Inside a cell: a little across, so that a day sheet's twenty columns fit
// a landscape page, more above and below.
constexpr double kPaddingX = 2;
constexpr double kPaddingY = 3;
constexpr double kTableGap = 14;
constexpr double kChartHeight = 215;
constexpr double kChartGap = 8;
constexpr double kBandGap = 6;  // between the page's header or footer and its body
constexpr int kCommentLines = 10;
constexpr double kCommentLineSpacing = 24;

const QColor kHeaderFill(221, 235, 247);
const QColor kRule(160, 160, 160);

QFont Font(double points, bool bold = false) { return PaperFont(points, bold); }

using Draw = std::function<void(QPainter&)>;

// What a page shows, drawn once the number of pages is known.
struct Page {
  QPageLayout::Orientation orientation;
  std::vector<Draw> draws;
};

// The widest stretch of a text that no line may break: a word, a number,
// a Japanese character.
double WidestUnbreakable(const QString& text, const QFontMetricsF& metrics) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
  double widest = 0;
  qsizetype from = 0;
  for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
    widest = std::max(widest, metrics.horizontalAdvance(text.mid(from, at - from).trimmed()));
    from = at;
  }
  return widest;
}

// How a text is set in a width: broken between words (and between Japanese
// characters), and anywhere where a word is wider than the width.
int WrapFlags(const QString& text, const QFontMetricsF& metrics, double width) {
  if (metrics.horizontalAdvance(text) <= width) return Qt::TextSingleLine;
  return WidestUnbreakable(text, metrics) <= width ? Qt::TextWordWrap : Qt::TextWrapAnywhere;
}

double TextHeight(const QString& text, const QFontMetricsF& metrics, double width) {
  const int flags = WrapFlags(text, metrics, width);
  if (flags == Qt::TextSingleLine) return metrics.height();
  return metrics.boundingRect(QRectF(0, 0, width, 1e7), flags, text).height();
}

// A table's columns set to a width: each as wide as its longest text where
// they all fit. Otherwise the headings wrap first, each column as wide as
// its cells; and where even the cells do not fit, the columns whose texts
// are short keep them on one line and the widest narrow, each no narrower
// than its widest word.
std::vector<double> ColumnWidths(const std::vector<QStringList>& rows, const QFontMetricsF& cells,
                                 const QFontMetricsF& header, double width) {
  const std::size_t count = rows.empty() ? 0 : static_cast<std::size_t>(rows.front().size());
  std::vector<double> whole(count, 0), natural(count, 0), least(count, 0);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const QFontMetricsF& metrics = r == 0 ? header : cells;
    for (std::size_t c = 0; c < count; ++c) {
      const QString& text = rows[r][static_cast<qsizetype>(c)];
      const double advance = metrics.horizontalAdvance(text) + 2 * kPaddingX + 1;
      whole[c] = std::max(whole[c], advance);
      if (r > 0) natural[c] = std::max(natural[c], advance);
      least[c] =
          std::max(least[c], std::min(WidestUnbreakable(text, metrics), metrics.horizontalAdvance(text)) +
                                 2 * kPaddingX + 1);
    }
  }
  if (std::accumulate(whole.begin(), whole.end(), 0.0) <= width) return whole;
  for (std::size_t c = 0; c < count; ++c) natural[c] = std::max(natural[c], least[c]);
  const double wanted = std::accumulate(natural.begin(), natural.end(), 0.0);
  if (wanted <= width) {
    // The cells whole; what is left goes to the headings that want it.
    double headingsWant = 0;
    for (std::size_t c = 0; c < count; ++c) headingsWant += whole[c] - natural[c];
    const double share = std::min(1.0, (width - wanted) / headingsWant);
    for (std::size_t c = 0; c < count; ++c) natural[c] += (whole[c] - natural[c]) * share;
    return natural;
  }
  const double needed = std::accumulate(least.begin(), least.end(), 0.0);
  if (needed > width) {
    // Words break too: each column in the share of the width its texts want.
    for (double& column : natural) column = column * width / wanted;
    return natural;
  }
  // The widest columns narrow together to one width, none below its widest
  // word, until the table fits: only the longest texts wrap.
  const auto capped = [&](double cap) {
    std::vector<double> widths(count);
    for (std::size_t c = 0; c < count; ++c) widths[c] = std::max(least[c], std::min(natural[c], cap));
    return widths;
  };
  double fits = 0, tooWide = *std::max_element(natural.begin(), natural.end());
  for (int step = 0; step < 40; ++step) {
    const double cap = (fits + tooWide) / 2;
    const std::vector<double> widths = capped(cap);
    (std::accumulate(widths.begin(), widths.end(), 0.0) <= width ? fits : tooWide) = cap;
  }
  return capped(fits);
}

class Layout {
 public:
  Layout(const reports::Report& report, const QPageLayout& layout)
      : report_(report),
        portrait_(Body(layout, QPageLayout::Portrait)),
        landscape_(Body(layout, QPageLayout::Landscape)) {}

  // The title, the period and the lines under them, at the top of the
  // first page.
  void Heading(QPageLayout::Orientation orientation, const QString& suffix = {}) {
    NewPage(orientation);
    const double width = Area().width();
    const QFont titleFont = Font(kHeadingFont, true);
    const double titleHeight = QFontMetricsF(titleFont).height();
    const QString title = ToDisplay(ReportTitle(report_)) + suffix;
    const QString subject = Subject();
    const double top = y_;
    Add([=](QPainter& painter) {
      painter.setFont(titleFont);
      painter.drawText(QRectF(0, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
      painter.setFont(Font(kSubjectFont));
      painter.drawText(QRectF(0, top, width, titleHeight), Qt::AlignRight | Qt::AlignVCenter, subject);
    });
    y_ += titleHeight + 4;
    for (const records::Bytes& line : HeadingLines(report_)) Paragraph(ToDisplay(line), Font(kBodyFont));
    y_ += 8;
  }

  // The first chart across the page, the others two by two.
  void Charts(const std::vector<Chart>& charts) {
    const QRectF area = Area();
    const double half = (area.width() - 10) / 2;
    for (std::size_t i = 0; i < charts.size(); ++i) {
      const bool whole = i == 0;
      const std::size_t column = whole ? 0 : (i - 1) % 2;
      if (i > 0 && column == 0) y_ += kChartHeight + kChartGap;
      if (column == 0) Room(kChartHeight, QPageLayout::Portrait);
      const QRectF place(column * (half + 10), y_, whole ? area.width() : half, kChartHeight);
      Add([chart = charts[i], place](QPainter& painter) {
        PaintChart(painter, chart, Font(kBodyFont), place);
      });
    }
    if (!charts.empty()) y_ += kChartHeight + kTableGap;
  }

  void Table(const reports::Table& table) {
    if (table.rows.empty()) {
      // A table of nothing is one line, not a header over no rows.
      y_ += 2;
      Paragraph(ToDisplay(table.title) + QStringLiteral(": なし"), Font(kBodyFont, true));
      y_ += kTableGap / 2;
      return;
    }
    const QFont cellFont = Font(kBodyFont);
    const QFont headerFont = Font(kBodyFont, true);
    const QFont titleFont = Font(kTableTitleFont, true);
    const QFontMetricsF cells(cellFont), headers(headerFont);
    std::size_t columnCount = table.header.size();
    for (const records::Lines& row : table.rows) columnCount = std::max(columnCount, row.size());
    // The header first, then the rows, every row of every column.
    const auto textsOf = [columnCount](const records::Lines& row) {
      QStringList texts;
      for (std::size_t c = 0; c < columnCount; ++c) texts << (c < row.size() ? ToDisplay(row[c]) : QString());
      return texts;
    };
    std::vector<QStringList> texts;
    texts.reserve(table.rows.size() + 1);
    texts.push_back(textsOf(table.header));
    for (const records::Lines& row : table.rows) texts.push_back(textsOf(row));
    // A table whose cells do not fit across a portrait page lies on a
    // landscape one, its headings wrapped where they must.
    double bodyWidth = 0;
    for (std::size_t c = 0; c < columnCount; ++c) {
      double widest = 0;
      for (std::size_t r = 1; r < texts.size(); ++r)
        widest = std::max(widest, cells.horizontalAdvance(texts[r][static_cast<qsizetype>(c)]));
      bodyWidth += widest + 2 * kPaddingX + 1;
    }
    const auto orientation = bodyWidth > portrait_.width() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const double width = (orientation == QPageLayout::Landscape ? landscape_ : portrait_).width();
    const std::vector<double> widths = ColumnWidths(texts, cells, headers, width);

    std::vector<double> heights(texts.size(), 0);
    for (std::size_t r = 0; r < texts.size(); ++r) {
      const QFontMetricsF& metrics = r == 0 ? headers : cells;
      for (std::size_t c = 0; c < columnCount; ++c) {
        heights[r] = std::max(
            heights[r], TextHeight(texts[r][static_cast<qsizetype>(c)], metrics, widths[c] - 2 * kPaddingX) +
                            2 * kPaddingY);
      }
    }
    const double titleHeight = QFontMetricsF(titleFont).height() + 4;
    const QString title = ToDisplay(table.title);
    const auto heading = [&](bool continued) {
      const double top = y_;
      const QString shown = continued ? title + QStringLiteral("（続き）") : title;
      Add([=](QPainter& painter) {
        painter.setFont(titleFont);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter, shown);
      });
      y_ += titleHeight;
      Row(texts[0], widths, heights[0], headerFont, true, columnCount);
    };
    // A table that fits on a page starts on a new page rather than break;
    // a longer one starts where its first rows fit.
    const double whole = titleHeight + std::accumulate(heights.begin(), heights.end(), 0.0);
    double start = titleHeight;
    for (std::size_t r = 0; r < std::min<std::size_t>(heights.size(), 5); ++r) start += heights[r];
    if (pages_.empty() || pages_.back().orientation != orientation ||
        (whole <= Area().height() && y_ + whole > Area().bottom()) || y_ + start > Area().bottom()) {
      NewPage(orientation);
    }
    heading(false);
    for (std::size_t r = 1; r < texts.size(); ++r) {
      if (y_ + heights[r] > Area().bottom()) {
        NewPage(orientation);
        heading(true);
      }
      Row(texts[r], widths, heights[r], cellFont, false, table.firstCountColumn);
    }
    y_ += kTableGap;
  }

  // A box of ruled lines to write the month's remarks on by hand.
  void CommentBox() {
    const QFont titleFont = Font(kTableTitleFont, true);
    const double titleHeight = QFontMetricsF(titleFont).height() + 4;
    const double boxHeight = kCommentLines * kCommentLineSpacing + 8;
    Room(titleHeight + boxHeight, QPageLayout::Portrait);
    const double top = y_;
    const double width = Area().width();
    Add([=](QPainter& painter) {
      painter.setFont(titleFont);
      painter.setPen(Qt::black);
      painter.drawText(QRectF(0, top, width, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("所見・特記事項"));
      const QRectF box(0, top + titleHeight, width, boxHeight);
      painter.setPen(QPen(Qt::black, 0.8));
      painter.drawRect(box);
      painter.setPen(QPen(kRule, 0.5, Qt::DotLine));
      for (int line = 1; line <= kCommentLines; ++line) {
        const double y = box.top() + 4 + line * kCommentLineSpacing;
        if (y < box.bottom() - 2) painter.drawLine(QPointF(box.left() + 6, y), QPointF(box.right() - 6, y));
      }
    });
    y_ += titleHeight + boxHeight + kTableGap;
  }

  std::vector<Page>& Pages() { return pages_; }

  // The body of a page of the orientation: the paint area less the header
  // and footer bands, in points from the top left of the paint area.
  static QRectF Body(const QPageLayout& layout, QPageLayout::Orientation orientation) {
    QPageLayout turned = layout;
    turned.setOrientation(orientation);
    const QRectF paint = turned.paintRect(QPageLayout::Point);
    const double band = BandHeight();
    return QRectF(0, band + kBandGap, paint.width(), paint.height() - 2 * (band + kBandGap));
  }

  static double BandHeight() { return QFontMetricsF(Font(kBodyFont)).height() + 2; }

 private:
  QRectF Area() const {
    return pages_.empty() || pages_.back().orientation == QPageLayout::Portrait ? portrait_ : landscape_;
  }

  QString Subject() const {
    const QString subject = ToDisplay(ReportSubject(report_));
    return report_.heading.subject.empty() ? QStringLiteral("期間 ") + subject : subject;
  }

  void NewPage(QPageLayout::Orientation orientation) {
    pages_.push_back({orientation, {}});
    y_ = Area().top();
  }

  // A new page unless the current one of the orientation has room for height.
  void Room(double height, QPageLayout::Orientation orientation) {
    if (pages_.empty() || pages_.back().orientation != orientation || y_ + height > Area().bottom())
      NewPage(orientation);
  }

  void Add(Draw draw) { pages_.back().draws.push_back(std::move(draw)); }

  // A text across the page, wrapped.
  void Paragraph(const QString& text, const QFont& font) {
    const double width = Area().width();
    const QFontMetricsF metrics(font);
    const double height = TextHeight(text, metrics, width);
    Room(height, pages_.back().orientation);
    const QRectF place(0, y_, width, height);
    const int flags = WrapFlags(text, metrics, width);
    Add([=](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(place, Qt::AlignLeft | Qt::AlignTop | flags, text);
    });
    y_ += height;
  }

  void Row(const QStringList& texts, const std::vector<double>& widths, double height, const QFont& font,
           bool header, std::size_t firstCountColumn) {
    const double top = y_;
    Add([=](QPainter& painter) {
      painter.setFont(font);
      const QFontMetricsF metrics(font);
      double x = 0;
      for (std::size_t c = 0; c < widths.size(); ++c) {
        const QRectF cell(x, top, widths[c], height);
        if (header) painter.fillRect(cell, kHeaderFill);
        painter.setPen(QPen(kRule, 0.5));
        painter.drawRect(cell);
        const QString& text = texts[static_cast<qsizetype>(c)];
        const QRectF inside = cell.adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
        const Qt::Alignment across = !header && c >= firstCountColumn ? Qt::AlignRight : Qt::AlignLeft;
        painter.setPen(Qt::black);
        painter.drawText(inside, across | Qt::AlignVCenter | WrapFlags(text, metrics, inside.width()), text);
        x += widths[c];
      }
    });
    y_ += height;
  }

  const reports::Report& report_;
  QRectF portrait_;
  QRectF landscape_;
  std::vector<Page> pages_;
  double y_ = 0;
};

// The pages of the report's tables: its heading; for a day, the day's
// sheets first; the charts; the tables; and the box for remarks of a
// monthly report without its page. The tables of a monthly report's page
// are its 付表.
std::vector<Page> ComposeTables(const reports::Report& report, const QPageLayout& layout) {
  Layout pages(report, layout);
  const auto isSheet = [](const reports::Table& table) {
    return table.id == reports::TableId::DaySheetInternal || table.id == reports::TableId::DaySheetSurgical;
  };
  const bool oneDay = std::any_of(report.tables.begin(), report.tables.end(), isSheet);
  pages.Heading(oneDay ? QPageLayout::Landscape : QPageLayout::Portrait,
                report.sheet ? QStringLiteral("　付表") : QString());
  if (oneDay) {
    for (const reports::Table& table : report.tables) {
      if (isSheet(table)) pages.Table(table);
    }
  }
  // The monthly report's own tables come before its charts.
  const auto chartsBefore = [&report](const reports::Table& table) {
    return !report.monthly || table.id == reports::TableId::Complaints;
  };
  // The heat map of the fevers comes right before their table.
  const std::optional<Chart> feverMap = FeverHeatMap(report);
  bool charted = false;
  for (const reports::Table& table : report.tables) {
    if (isSheet(table)) continue;
    if (!charted && chartsBefore(table)) {
      pages.Charts(ReportCharts(report));
      charted = true;
    }
    if (feverMap && feverMap->table == &table) pages.Charts({*feverMap});
    pages.Table(table);
  }
  if (!charted) pages.Charts(ReportCharts(report));
  if (report.monthly && !report.sheet) pages.CommentBox();
  return std::move(pages.Pages());
}

// The pages of the report: the monthly report's page, then the tables
// (after that page only when asked for).
std::vector<Page> Compose(const reports::Report& report, const QPageLayout& layout) {
  std::vector<Page> sheet;
  if (report.sheet) {
    // The monthly report's page; its full tables follow as the 付表 when
    // asked for.
    sheet.push_back(
        {QPageLayout::Portrait, MonthlyPageDraws(report, Layout::Body(layout, QPageLayout::Portrait))});
    if (!report.appendix) return sheet;
  }
  std::vector<Page> rest = ComposeTables(report, layout);
  sheet.insert(sheet.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
  return sheet;
}

// The header and footer of a page: the school, the title and the period or
// subject; the page's number among them all and the day the report was made.
void PaintBands(QPainter& painter, const reports::Report& report, const QRectF& paint, int page, int pages) {
  const double band = Layout::BandHeight();
  const QFont font = Font(kBodyFont);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QRectF top(0, 0, paint.width(), band);
  QString right = ToDisplay(ReportSubject(report));
  if (report.heading.namesHidden) right += QStringLiteral("（氏名なし）");
  painter.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, ToDisplay(report.heading.school));
  painter.setFont(Font(kBodyFont, true));
  painter.drawText(top, Qt::AlignHCenter | Qt::AlignVCenter, ToDisplay(ReportTitle(report)));
  painter.setFont(font);
  painter.drawText(top, Qt::AlignRight | Qt::AlignVCenter, right);
  painter.setPen(QPen(kRule, 0.5));
  painter.drawLine(QPointF(0, band + 1), QPointF(paint.width(), band + 1));
  const QRectF bottom(0, paint.height() - band, paint.width(), band);
  painter.drawLine(QPointF(0, bottom.top() - 1), QPointF(paint.width(), bottom.top() - 1));
  painter.setPen(Qt::black);
  painter.drawText(bottom, Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("%1 / %2").arg(page).arg(pages));
  const records::Date made = report.heading.made;
  const QDate day = made.year > 0 ? QDate(made.year, made.month, made.day) : QDate::currentDate();
  painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("作成 ") + day.toString(QStringLiteral("yyyy/MM/dd")));
}

// The report as an A4 PDF onto the device; false when it could not be
// painted.
bool WritePdf(const reports::Report& report, QIODevice& device) {
  QPdfWriter writer(&device);
  writer.setTitle(ToDisplay(ReportTitle(report) + " " + ReportSubject(report)));
  writer.setCreator(QStringLiteral("hokenshitsu"));
  SetUpA4(writer);
  return PaintReport(report, writer);
}

}  // namespace

bool PaintReport(const reports::Report& report, QPagedPaintDevice& device) {
  const std::vector<Page> pages = Compose(report, device.pageLayout());
  device.setPageOrientation(pages.front().orientation);
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) {
      device.setPageOrientation(pages[i].orientation);
      if (!device.newPage()) return false;
    }
    painter.resetTransform();
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Point);
    PaintBands(painter, report, QRectF(0, 0, paint.width(), paint.height()), static_cast<int>(i + 1),
               static_cast<int>(pages.size()));
    for (const Draw& draw : pages[i].draws) {
      painter.save();
      draw(painter);
      painter.restore();
    }
  }
  return painter.end();
}

void WriteReportPdf(const reports::Report& report, std::string_view path) {
  // Made in memory and put in the file's place once whole, by the records'
  // own replacement: readable by its owner alone, and nothing left in the
  // temporary folder or beside the file when the program is killed.
  const std::string pdf = ReportPdf(report);
  if (pdf.empty()) throw records::FileCreateError(path);
  records::WriteExportFile(path, pdf);
}

std::string ReportPdf(const reports::Report& report) {
  const std::unique_ptr<QGuiApplication> application = ApplicationForCall();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  if (!WritePdf(report, buffer)) return {};
  return buffer.data().toStdString();
}

}  // namespace exports
