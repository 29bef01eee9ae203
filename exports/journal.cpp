/*
 * Lays out the day's journal on pages and paints them to a PDF or any other paged device. Compose
 * measures everything first and gives each page a list of drawing functions, in points from the
 * top left of the paint area; PaintDayJournal then scales the painter to the device and runs them.
 * Because the layout is complete before painting starts, the page count is known for the numbers
 * at the foot, and DayJournalPages can give it without painting. The text comes in as CP932 and is
 * decoded on its way into the layout.
 */
#include "exports/journal.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <numeric>
#include <vector>

#include "exports/paper.h"
#include "exports/papergrid.h"
#include "records/codepage.h"
#include "records/errors.h"
#include "records/files.h"

namespace exports {
namespace {

// Qt takes Unicode, so each CP932 text of the journal passes through here before it is measured or
// drawn.
QString ToDisplay(std::string_view cp932) { return QString::fromStdString(records::DecodeCp932(cp932)); }

// Sizes in points. No text is smaller than kBody.
constexpr double kTitle = 18;
constexpr double kDate = 12;
constexpr double kBody = 9;
constexpr double kPadX = 3;
constexpr double kPadY = 2.5;
constexpr double kGap = 8;
constexpr double kArticleHeight = 84;  // the least room for the day's notes

// The table of the day's visits, both kinds by arrival.
Grid VisitGrid(const reports::DayJournal& journal, double width) {
  // Decides on the name column for the header and for each row alike; if the two differed, the
  // cells would stand under the wrong headings.
  const bool names = !journal.heading.namesHidden;
  QStringList header = {QStringLiteral("No"),   QStringLiteral("来室"),   QStringLiteral("退室"),
                        QStringLiteral("区分"), QStringLiteral("クラス"), QStringLiteral("番号")};
  if (names) header << QStringLiteral("氏名");
  header << QStringLiteral("主訴・部位") << QStringLiteral("処置") << QStringLiteral("体温")
         << QStringLiteral("備考");
  Grid grid;
  grid.rows.push_back(header);
  for (std::size_t i = 0; i < journal.visits.size(); ++i) {
    const reports::JournalVisit& visit = journal.visits[i];
    // Both marks can apply to one visit, which then reads 早退・受診; with neither the cell stays
    // empty.
    QStringList marks;
    if (visit.earlyLeave) marks << QStringLiteral("早退");
    if (visit.medical) marks << QStringLiteral("受診");
    QStringList row = {QString::number(i + 1),
                       ToDisplay(visit.arrival),
                       ToDisplay(visit.leaving),
                       visit.kind == records::vkInternal ? QStringLiteral("内科") : QStringLiteral("外科"),
                       ToDisplay(visit.studentClass),
                       ToDisplay(visit.number)};
    if (names) row << ToDisplay(visit.name);
    row << ToDisplay(visit.complaint) << ToDisplay(visit.treatment) << ToDisplay(visit.temperature)
        << marks.join(QStringLiteral("・"));
    grid.rows.push_back(row);
  }
  // Looked up rather than fixed, as the place depends on the name column: 7 with names, 6 without.
  const qsizetype complaint = header.indexOf(QStringLiteral("主訴・部位"));
  grid.wraps.assign(static_cast<std::size_t>(header.size()), false);
  grid.wraps[static_cast<std::size_t>(complaint)] = true;
  // 処置 stands right after 主訴・部位 in the header, and these two long texts are the ones that may
  // wrap. A column put between them would take the wrapping instead.
  grid.wraps[static_cast<std::size_t>(complaint + 1)] = true;
  grid.rightAligned.assign(static_cast<std::size_t>(header.size()), false);
  grid.rightAligned[0] = true;
  // Called last, when the rows and the flags for each column are in place. Compose relies on the
  // widths and heights of the finished grid.
  SetGridWidths(grid, width);
  return grid;
}

// The day's counts: a column for each grade and 合計, a row for each kind
// and 計.
Grid CountGrid(const reports::DayJournal& journal) {
  Grid grid;
  QStringList header = {QStringLiteral("学年")};
  QStringList internal = {QStringLiteral("内科")}, surgical = {QStringLiteral("外科")},
              total = {QStringLiteral("計")};
  // Each grade adds one cell to all four rows, so they stay equally long. visits[0] is 内科 and
  // visits[1] is 外科, and their sum goes in the bottom row.
  for (const reports::JournalCount& count : journal.grades) {
    header << ToDisplay(count.key);
    internal << QString::number(count.visits[0]);
    surgical << QString::number(count.visits[1]);
    total << QString::number(count.visits[0] + count.visits[1]);
  }
  grid.rows = {header, internal, surgical, total};
  grid.wraps.assign(static_cast<std::size_t>(header.size()), false);
  grid.rightAligned.assign(static_cast<std::size_t>(header.size()), true);
  grid.rightAligned[0] = false;
  // A million points is wider than any paper, so the page's width sets no limit for this small
  // table.
  SetGridWidths(grid, 1e6);
  return grid;
}

// What one page shows, as functions to be run later in the order they were added.
struct Page {
  std::vector<PaperDraw> draws;
};

// The pages of the journal in points from the paint area's top left.
std::vector<Page> Compose(const reports::DayJournal& journal, const QRectF& area) {
  // There is a page from the start, so even a day without visits gives one.
  std::vector<Page> pages(1);
  // Asks for the last page at each call, so whatever is added after a page break lands on the new
  // page.
  const auto add = [&pages](PaperDraw draw) { pages.back().draws.push_back(std::move(draw)); };
  const double width = area.width();
  double y = 0;

  // The title, the date in both calendars and the school; the approval
  // boxes on the right.
  const QFont title = PaperFont(kTitle, true), date = PaperFont(kDate, true), body = PaperFont(kBody);
  const QFontMetricsF titleMetrics(title), dateMetrics(date), bodyMetrics(body);
  const QString titleText = ToDisplay(journal.heading.title);
  const QString dateText = ToDisplay(journal.westernDate) + QStringLiteral("　") + ToDisplay(journal.eraDate);
  QString who = ToDisplay(journal.heading.school);
  if (!journal.heading.teacher.empty())
    who += (who.isEmpty() ? QString() : QStringLiteral("　")) + QStringLiteral("養護教諭 ") +
           ToDisplay(journal.heading.teacher);
  const double stampsLeft = width - ApprovalBoxesWidth();
  add(ApprovalBoxes(width, 0));
  // The drawing functions run after Compose has returned, so they capture by value; a reference to
  // a local would dangle by then. The same holds for each one below.
  add([=](QPainter& painter) {
    painter.setPen(Qt::black);
    painter.setFont(title);
    painter.drawText(QRectF(0, 0, stampsLeft - kGap, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleText);
    painter.setFont(date);
    painter.drawText(QRectF(0, titleMetrics.height() + 4, stampsLeft - kGap, dateMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, dateText);
    painter.setFont(body);
    if (!who.isEmpty())
      painter.drawText(QRectF(0, titleMetrics.height() + 6 + dateMetrics.height(), stampsLeft - kGap,
                              bodyMetrics.height()),
                       Qt::AlignLeft | Qt::AlignVCenter, who);
  });
  // The body starts under the taller of the two: the three lines of text on the left or the
  // approval boxes on the right. The 6 is the 4 points above the date and the 2 below it.
  y = std::max(titleMetrics.height() + 6 + dateMetrics.height() + bodyMetrics.height(),
               ApprovalBoxesHeight()) +
      kGap;

  // The weather, on its own line.
  const QString weather = ToDisplay(journal.notes.weather);
  // Keeps the position for the drawing function, as y moves on below.
  const double weatherTop = y;
  const double lineHeight = bodyMetrics.height() + 2 * kPadY;
  add([=](QPainter& painter) {
    const QRectF label(0, weatherTop, 40, lineHeight);
    painter.fillRect(label, kPaperHeaderFill);
    painter.setPen(QPen(kPaperRule, 0.5));
    painter.drawRect(label);
    painter.drawRect(QRectF(40, weatherTop, width - 40, lineHeight));
    painter.setPen(Qt::black);
    painter.setFont(PaperFont(kBody, true));
    painter.drawText(label, Qt::AlignCenter, QStringLiteral("天気"));
    painter.setFont(PaperFont(kBody));
    painter.drawText(QRectF(40 + kPadX, weatherTop, width - 40 - 2 * kPadX, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, weather);
  });
  y += lineHeight + kGap;

  // The counts, and beside them those sent home and to a doctor.
  const Grid counts = CountGrid(journal);
  // Runs down the rows by itself while y stays at the top of the table, where the line beside it
  // starts.
  double countsTop = y;
  for (std::size_t r = 0; r < counts.rows.size(); ++r) {
    add(GridRowDraw(counts, r, 0, countsTop));
    countsTop += counts.heights[r];
  }
  const double countsWidth = std::accumulate(counts.widths.begin(), counts.widths.end(), 0.0);
  const QString sent =
      QStringLiteral("早退 %1人　医療受診 %2人").arg(journal.earlyLeaves).arg(journal.medical);
  const double sentTop = y;
  add([=](QPainter& painter) {
    painter.setFont(PaperFont(kBody));
    painter.setPen(Qt::black);
    // Starts two gaps right of the counts and takes the width left over, so it moves with the
    // number of grades.
    painter.drawText(QRectF(countsWidth + 2 * kGap, sentTop, width - countsWidth - 2 * kGap, lineHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, sent);
  });
  y = countsTop + kGap;

  // The visits, their header repeated on a page they go on to.
  const Grid visits = VisitGrid(journal, width);
  // Row 0 is the header, so the loop over the visits starts at 1.
  add(GridRowDraw(visits, 0, 0, y));
  y += visits.heights[0];
  for (std::size_t r = 1; r < visits.rows.size(); ++r) {
    // The last rows leave room for the notes on their page.
    const bool last = r + 1 == visits.rows.size();
    const double needed = visits.heights[r] + (last ? kGap + kArticleHeight + lineHeight : 0);
    if (y + needed > area.height() && (y + visits.heights[r] > area.height() || !last)) {
      // The new page starts with the header again, and the row that didn't fit goes under it. A
      // row taller than a page is still placed, once, as the break isn't tried again for it.
      pages.emplace_back();
      y = 0;
      add(GridRowDraw(visits, 0, 0, y));
      y += visits.heights[0];
    }
    add(GridRowDraw(visits, r, 0, y));
    y += visits.heights[r];
  }
  // A grid of one row has only its header, so a sentence says that nobody came.
  if (visits.rows.size() == 1) {
    const double top = y;
    add([=](QPainter& painter) {
      painter.setFont(PaperFont(kBody));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(kPadX, top, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("来室者なし"));
    });
    y += lineHeight;
  }
  y += kGap;

  // The day's notes in the room that is left, at least kArticleHeight.
  if (y + lineHeight + kArticleHeight > area.height()) {
    // The label and its box move to the next page together, so the heading is never parted from
    // the notes.
    pages.emplace_back();
    y = 0;
  }
  const double articleTop = y;
  // Fills the page down to the number's room: with 300 points left and a label of 16, the box is
  // 284 high.
  const double articleHeight = std::max(kArticleHeight, area.height() - y - lineHeight);
  // A CR LF becomes one LF, so that a line end of the notes is a single character when drawn.
  const QString article =
      ToDisplay(journal.notes.article).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  add([=](QPainter& painter) {
    const QRectF label(0, articleTop, 40, lineHeight);
    painter.fillRect(label, kPaperHeaderFill);
    painter.setPen(QPen(kPaperRule, 0.5));
    painter.drawRect(label);
    const QRectF box(0, articleTop + lineHeight, width, articleHeight);
    painter.drawRect(box);
    painter.setPen(Qt::black);
    painter.setFont(PaperFont(kBody, true));
    painter.drawText(label, Qt::AlignCenter, QStringLiteral("記事"));
    painter.setFont(PaperFont(kBody));
    painter.drawText(box.adjusted(kPadX + 2, kPadY + 2, -kPadX - 2, -kPadY),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, article);
  });
  return pages;
}

// The room for a page's number at the foot of the paint area.
constexpr double kFoot = 16;

// The body of a page: the paint area less the room for its number.
QRectF PaintArea(const QPageLayout& layout) {
  // Only the size is taken from the layout. The corner is 0, 0 because a painter's origin on the
  // device is already inside the margins.
  const QRectF paint = layout.paintRect(QPageLayout::Point);
  return QRectF(0, 0, paint.width(), paint.height() - kFoot);
}

// Stands in for a device's layout when the pages are only counted. The count agrees with the
// painted pages as long as the device has the same paint area.
QPageLayout A4Layout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                     QPageLayout::Millimeter);
}

bool WritePdf(const reports::DayJournal& journal, QIODevice& device) {
  QPdfWriter writer(&device);
  writer.setTitle(ToDisplay(journal.heading.title) + QStringLiteral(" ") + ToDisplay(journal.westernDate));
  writer.setCreator(QStringLiteral("hokenshitsu"));
  // Before PaintDayJournal, which reads the writer's page layout to compose the pages.
  SetUpA4(writer);
  return PaintDayJournal(journal, writer);
}

}  // namespace

int DayJournalPages(const reports::DayJournal& journal) {
  // Measuring text needs a QGuiApplication. The variable keeps one made for this call alive until
  // the pages are counted.
  const std::unique_ptr<QGuiApplication> application = ApplicationForCall();
  return static_cast<int>(Compose(journal, PaintArea(A4Layout())).size());
}

// Returns false when the painter can't start, a new page fails or the painter can't finish; the
// pages painted by then may already be on the device.
bool PaintDayJournal(const reports::DayJournal& journal, QPagedPaintDevice& device) {
  // Comes before the layout is read and the painter begins, so that the pages are composed for
  // upright paper.
  device.setPageOrientation(QPageLayout::Portrait);
  const std::vector<Page> pages = Compose(journal, PaintArea(device.pageLayout()));
  QPainter painter(&device);
  if (!painter.isActive()) return false;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    // The device is already on its first page when painting starts, so three pages need two calls.
    if (i > 0 && !device.newPage()) return false;
    // Without the reset each page's scale would multiply the one before.
    painter.resetTransform();
    // Turns points into the device's units: at 600 dots per inch a point is 600 / 72, about 8.3
    // units.
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PaperDraw& draw : pages[i].draws) {
      // Each function sets its own pen and font; restoring them keeps one from changing how the
      // next is drawn.
      painter.save();
      draw(painter);
      painter.restore();
    }
    // A journal of one page carries no number, though the room for it is kept free all the same.
    if (pages.size() > 1) {
      // The page's number at its foot, under the body's room.
      const QRectF area = PaintArea(device.pageLayout());
      painter.setFont(PaperFont(kBody));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(0, area.bottom() + 2, area.width(), kFoot - 2), Qt::AlignHCenter | Qt::AlignTop,
                       QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()));
    }
  }
  return painter.end();
}

void WriteDayJournalPdf(const reports::DayJournal& journal, std::string_view path) {
  const std::unique_ptr<QGuiApplication> application = ApplicationForCall();
  // Made in memory and put in the file's place once whole, as every export
  // is: readable by its owner alone, and nothing left in the temporary
  // folder or beside the file when the program is killed.
  QBuffer buffer;
  // Opened before the PDF writer gets it, as the writer needs a device it can write to.
  buffer.open(QIODevice::WriteOnly);
  // A failed painting ends here, before the file at path is touched.
  if (!WritePdf(journal, buffer)) throw records::FileCreateError(path);
  records::WriteExportFile(path, buffer.data().toStdString());
}

}  // namespace exports
