#include "exports/pdf.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <vector>

#include "exports/chartpainter.h"
#include "exports/charts.h"
#include "exports/faces.h"
#include "exports/heading.h"
#include "records/codepage.h"
#include "records/errors.h"

namespace exports {
namespace {

QString ToDisplay(std::string_view cp932) { return QString::fromStdString(records::DecodeCp932(cp932)); }

// Sizes in points: the painter draws in points whatever the device.
constexpr double kCellFont = 9;
constexpr double kTitleFont = 12;
constexpr double kPadding = 3;
constexpr double kWidestColumn = 240;  // longer texts are cut with "…"
constexpr double kTableGap = 16;
constexpr double kChartHeight = 215;
constexpr double kChartFont = 8;

QFont Font(double pixels, bool bold = false) {
  QFont font(AskedFamily(Face::PGothic));
  font.setPixelSize(static_cast<int>(pixels));
  font.setBold(bold);
  // The glyphs stand where the font's own design puts them, not where a
  // screen's pixel grid would: otherwise Windows spaces them apart in the
  // PDF, and text copied from it comes out letter by letter.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

class PagePainter {
 public:
  explicit PagePainter(QPagedPaintDevice& device) : device_(device), painter_(&device) {
    const QRectF points = device.pageLayout().paintRect(QPageLayout::Point);
    area_ = QRectF(0, 0, points.width(), points.height());
    if (!painter_.isActive()) return;
    painter_.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
  }

  bool Active() const { return painter_.isActive(); }
  bool End() { return painter_.end(); }

  void Heading(const reports::Report& report) {
    painter_.setFont(Font(18, true));
    painter_.setPen(Qt::black);
    const double titleHeight = QFontMetricsF(painter_.font()).height();
    painter_.drawText(QRectF(0, y_, area_.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      ToDisplay(ReportTitle(report)));
    painter_.setFont(Font(11));
    painter_.drawText(QRectF(0, y_, area_.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                      QStringLiteral("期間 ") + ToDisplay(reports::PeriodText(report.period)));
    y_ += titleHeight + 4;
    painter_.setFont(Font(kCellFont));
    for (const records::Bytes& line : HeadingLines(report)) {
      const QRectF bounds = painter_.boundingRect(QRectF(0, y_, area_.width(), area_.height()),
                                                  Qt::AlignLeft | Qt::TextWordWrap, ToDisplay(line));
      painter_.drawText(bounds, Qt::AlignLeft | Qt::TextWordWrap, ToDisplay(line));
      y_ += bounds.height();
    }
    y_ += 6;
  }

  // The first chart (the months) across the page, the others two by two.
  void Charts(const std::vector<Chart>& charts) {
    const double half = (area_.width() - 10) / 2;
    for (std::size_t i = 0; i < charts.size(); ++i) {
      const bool whole = i == 0;
      const std::size_t column = whole ? 0 : (i - 1) % 2;
      if (i > 0 && column == 0) y_ += kChartHeight + 8;
      if (column == 0 && y_ + kChartHeight > area_.height()) NewPage();
      DrawChart(charts[i], QRectF(column * (half + 10), y_, whole ? area_.width() : half, kChartHeight));
    }
    if (!charts.empty()) y_ += kChartHeight + kTableGap;
  }

  void Table(const reports::Table& table) {
    const QFont cellFont = Font(kCellFont);
    const QFont headerFont = Font(kCellFont, true);
    const QFontMetricsF cells(cellFont);
    const QFontMetricsF headers(headerFont);
    std::size_t columnCount = table.header.size();
    for (const records::Lines& row : table.rows) columnCount = std::max(columnCount, row.size());
    std::vector<double> widths(columnCount, 0);
    for (std::size_t c = 0; c < table.header.size(); ++c) {
      widths[c] = headers.horizontalAdvance(ToDisplay(table.header[c]));
    }
    for (const records::Lines& row : table.rows) {
      for (std::size_t c = 0; c < row.size(); ++c) {
        widths[c] = std::max(widths[c], cells.horizontalAdvance(ToDisplay(row[c])));
      }
    }
    double total = 0;
    for (double& width : widths) {
      width = std::min(width, kWidestColumn) + 2 * kPadding;
      total += width;
    }
    // A table wider than the page is drawn smaller, whole.
    const double scale = total > area_.width() ? area_.width() / total : 1.0;
    const double rowHeight = (cells.height() + 2 * kPadding) * scale;
    const double titleHeight = QFontMetricsF(Font(kTitleFont, true)).height() + 4;

    const auto heading = [&](bool continued) {
      painter_.setFont(Font(kTitleFont, true));
      painter_.setPen(Qt::black);
      QString title = ToDisplay(table.title);
      if (continued) title += QStringLiteral("（続き）");
      painter_.drawText(QRectF(0, y_, area_.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter, title);
      y_ += titleHeight;
      DrawRow(table.header, widths, scale, rowHeight, headerFont, true, table.header.size());
    };
    // A table that fits on a page starts on a new page rather than break;
    // a longer one starts where at least its first rows fit.
    const double whole = titleHeight + (1 + table.rows.size()) * rowHeight;
    const double start = titleHeight + 4 * rowHeight;
    if ((whole <= area_.height() && y_ + whole > area_.height()) || y_ + start > area_.height()) NewPage();
    heading(false);
    for (const records::Lines& row : table.rows) {
      if (y_ + rowHeight > area_.height()) {
        NewPage();
        heading(true);
      }
      DrawRow(row, widths, scale, rowHeight, cellFont, false, table.firstCountColumn);
    }
    y_ += kTableGap;
  }

 private:
  void NewPage() {
    device_.newPage();
    y_ = 0;
  }

  void DrawRow(const records::Lines& row, const std::vector<double>& widths, double scale, double height,
               const QFont& font, bool header, std::size_t firstCountColumn) {
    QFont scaled = font;
    scaled.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale)));
    painter_.setFont(scaled);
    double x = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const QRectF cell(x, y_, widths[c] * scale, height);
      if (header) painter_.fillRect(cell, QColor(221, 235, 247));
      painter_.setPen(QPen(QColor(160, 160, 160), 0.5));
      painter_.drawRect(cell);
      if (c < row.size()) {
        painter_.setPen(Qt::black);
        const QRectF text = cell.adjusted(kPadding * scale, 0, -kPadding * scale, 0);
        const QString shown =
            QFontMetricsF(scaled).elidedText(ToDisplay(row[c]), Qt::ElideRight, text.width() + 0.5);
        const Qt::Alignment across = !header && c >= firstCountColumn ? Qt::AlignRight : Qt::AlignLeft;
        painter_.drawText(text, across | Qt::AlignVCenter, shown);
      }
      x += widths[c] * scale;
    }
    y_ += height;
  }

  void DrawChart(const Chart& chart, const QRectF& place) {
    PaintChart(painter_, chart, Font(kChartFont), place);
  }

  QPagedPaintDevice& device_;
  QPainter painter_;
  QRectF area_;
  double y_ = 0;
};

// The application that the fonts need, made for the call when the program
// runs without one (as from the command line).
std::unique_ptr<QGuiApplication> ApplicationForCall() {
  if (QCoreApplication::instance()) return nullptr;
#ifndef _WIN32
  // Without a display (a terminal, a CI run) only the offscreen platform
  // starts. Windows always has its own platform, with the system's fonts,
  // which the offscreen one lacks there.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
  static int argc = 1;
  static char name[] = "hokenshitsu";
  static char* argv[] = {name, nullptr};
  auto application = std::make_unique<QGuiApplication>(argc, argv);
  RegisterFontSubstitutes();
  return application;
}

}  // namespace

bool PaintReport(const reports::Report& report, QPagedPaintDevice& device) {
  PagePainter pages(device);
  if (!pages.Active()) return false;
  pages.Heading(report);
  pages.Charts(ReportCharts(report));
  // The heat map of the fevers comes before their table.
  const std::optional<Chart> feverMap = FeverHeatMap(report);
  for (const reports::Table& table : report.tables) {
    if (feverMap && feverMap->table == &table) pages.Charts({*feverMap});
    pages.Table(table);
  }
  return pages.End();
}

void WriteReportPdf(const reports::Report& report, std::string_view path) {
  const std::unique_ptr<QGuiApplication> application = ApplicationForCall();
  // Written beside the file and put in its place once whole.
  QSaveFile file(ToDisplay(path));
  if (!file.open(QIODevice::WriteOnly)) throw records::FileCreateError(path);
  {
    QPdfWriter writer(&file);
    writer.setTitle(ToDisplay(ReportTitle(report) + " " + reports::PeriodText(report.period)));
    writer.setCreator(QStringLiteral("hokenshitsu"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    writer.setResolution(300);
    if (!PaintReport(report, writer)) throw records::FileCreateError(path);
  }
  if (!file.commit()) throw records::FileCreateError(path);
}

}  // namespace exports
