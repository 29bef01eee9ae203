/*
 * Builds the month's page as a list of deferred draws: the text is measured here, while the
 * painting waits in closures that hold fixed coordinates. Grid builders turn the sheet's figures
 * into rows of text, MakeGrid sizes them, and PageWriter queues their draws and keeps the shared
 * height y_ down the page. A section starts where the last one left y_, so the order of calls in
 * MonthlyPageDraws is the order on paper, and the remarks box comes last because it takes the
 * height that remains. Measuring needs fonts, so a QGuiApplication must exist when the list is
 * built, not only when it is painted.
 */
#include "exports/monthlypage.h"

#include <QFontMetricsF>
#include <algorithm>
#include <numeric>

#include "exports/heading.h"
#include "exports/paper.h"
#include "records/codepage.h"
#include "reports/stats/hidenames.h"
#include "reports/stats/monthlysheet.h"

namespace exports {
namespace {

// The report's texts are CP932 bytes. They are decoded before measuring, since the widths are
// taken from the same QString that is drawn.
QString ToDisplay(std::string_view cp932) { return QString::fromStdString(records::DecodeCp932(cp932)); }

constexpr double kTitle = 16;
constexpr double kSection = 10.5;
constexpr double kGap = 7;
constexpr int kLeastRemarkLines = 4;
constexpr double kRemarkLine = 20;
constexpr int kMostFrequentLines = 5;

// Draws onto the page from the top, a section after another.
class PageWriter {
 public:
  explicit PageWriter(const QRectF& body) : body_(body), y_(body.top()) {}

  // A draw runs after this writer is gone, so a closure passed here must hold its values by copy
  // and must not reach for y_ or another member.
  void Add(PaperDraw draw) { draws_.push_back(std::move(draw)); }
  double Y() const { return y_; }
  void Down(double height) { y_ += height; }

  // A section's heading in bold.
  void Section(const QString& text, double left, double width) {
    const QFont font = PaperFont(kSection, true);
    const double height = QFontMetricsF(font).height() + 2;
    // Copied to a local on purpose: naming y_ inside the closure would capture this, and would
    // read the height after later sections had moved it.
    const double top = y_;
    Add([=](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRectF(left, top, width, height), Qt::AlignLeft | Qt::AlignVCenter, text);
    });
    y_ += height;
  }

  // A table at left from the current line; returns its height, and moves
  // down by it when asked.
  double Table(const Grid& grid, double left, bool move = true) {
    // Rows are stacked by their own heights, which SetGridWidths must have filled in already. With
    // move false y_ stays put, so that several tables can start on one line and the caller goes
    // down by the tallest of them.
    double top = y_;
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
      Add(GridRowDraw(grid, r, left, top));
      top += grid.heights[r];
    }
    const double height = top - y_;
    if (move) y_ = top;
    return height;
  }

  // A text wrapped across width.
  void Paragraph(const QString& text, double left, double width) {
    const QFont font = PaperFont(kPaperBody);
    const QFontMetricsF metrics(font);
    // The height of 1e6 leaves only the width as a limit, so the result is the height the wrapped
    // text really needs. The draw below uses the same width and wrap flag, or its line breaks
    // would differ from those measured.
    const double height = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    const double top = y_;
    Add([=](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QRectF(left, top, width, height + 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       text);
    });
    y_ += height;
  }

  // Short texts side by side in columns of the widest one, each whole on
  // its line, row after row, at most `lines` rows; returns how many of them
  // it shows.
  qsizetype Items(QStringList items, double left, double width, int lines) {
    const QFont font = PaperFont(kPaperBody);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& item : items) widest = std::max(widest, metrics.horizontalAdvance(item));
    const double column = widest + 12;
    // At least one column, so that a text wider than the page doesn't give a division by zero
    // below. With a width of 500 and a widest text of 88, a column is 100 and a row holds 5; with
    // 5 lines, 27 items are cut to the first 25 and 25 is returned.
    const int perRow = std::max(1, static_cast<int>(width / column));
    if (items.size() > perRow * lines) items = items.mid(0, perRow * lines);
    const double top = y_;
    const double line = metrics.height();
    Add([=](QPainter& painter) {
      painter.setFont(font);
      painter.setPen(Qt::black);
      for (qsizetype i = 0; i < items.size(); ++i) {
        const double x = left + static_cast<double>(i % perRow) * column;
        const double y = top + static_cast<double>(i / perRow) * line;
        painter.drawText(QRectF(x, y, column, line), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         items[i]);
      }
    });
    // Rounds up to whole rows: 7 items at 3 a row give (7 + 2) / 3 = 3 rows. An empty list moves
    // nothing.
    y_ += line * static_cast<double>((items.size() + perRow - 1) / perRow);
    return items.size();
  }

  // Empties the writer, so it is called once, after the last section.
  std::vector<PaperDraw> Draws() { return std::move(draws_); }
  const QRectF& Body() const { return body_; }

 private:
  QRectF body_;
  double y_;
  std::vector<PaperDraw> draws_;
};

// The first row is the header and must exist, as it sets the number of columns; the other rows
// need as many cells. Columns before firstCount hold text and stay left-aligned, the later ones
// hold figures and go right. No column wraps here, so SetGridWidths gives each its widest text and
// width has no effect.
Grid MakeGrid(std::vector<QStringList> rows, std::size_t firstCount, double width = 1e6) {
  Grid grid;
  grid.rows = std::move(rows);
  const std::size_t columns = static_cast<std::size_t>(grid.rows.front().size());
  grid.wraps.assign(columns, false);
  grid.rightAligned.assign(columns, false);
  for (std::size_t c = firstCount; c < columns; ++c) grid.rightAligned[c] = true;
  SetGridWidths(grid, width);
  return grid;
}

// A list of counts as a two-column table under its heading, or なし.
Grid CountsGrid(const QString& heading, const std::vector<reports::SheetCount>& counts) {
  std::vector<QStringList> rows = {{heading, QStringLiteral("件数")}};
  for (const reports::SheetCount& count : counts)
    rows.push_back({ToDisplay(count.key), QString::number(count.count)});
  // The blank cell keeps the row at two columns like its header, because the sizing and the
  // drawing index cells by the header's count.
  if (counts.empty()) rows.push_back({QStringLiteral("なし"), QString()});
  return MakeGrid(std::move(rows), 1);
}

// The enrolment and the use of the room: a row for each grade and one for
// all, the columns of 男, 女 and 計 under each heading.
Grid UsageGrid(const reports::MonthlySheet& sheet) {
  const QString male = QStringLiteral("男"), female = QStringLiteral("女"), all = QStringLiteral("計");
  std::vector<QStringList> rows;
  QStringList header{QStringLiteral("学年")};
  // Heading outside, sex inside: this order must match the fields and the find calls in flush, or
  // figures land under the wrong heading. With 学年 and 利用率 it makes 1 + 3 × 3 + 1 = 11 columns.
  for (const char* heading : {"在籍", "来室数", "実人数"}) {
    for (const QString& sex : {male, female, all}) header << QString::fromUtf8(heading) + sex;
  }
  header << QStringLiteral("利用率");
  rows.push_back(header);
  // The rows of a grade come together, its 計 last.
  std::vector<const reports::SheetUsage*> ofGrade;
  // Turns the collected rows of one grade into one line of the table and empties the collection.
  // It does nothing when none are collected, so an empty sheet leaves just the header.
  const auto flush = [&] {
    if (ofGrade.empty()) return;
    const auto find = [&](const QString& sex) -> const reports::SheetUsage* {
      for (const reports::SheetUsage* row : ofGrade) {
        if (ToDisplay(row->sex) == sex) return row;
      }
      return nullptr;
    };
    const reports::SheetUsage* total = find(all);
    QStringList cells{ToDisplay(ofGrade.front()->grade)};
    const auto cell = [&](const reports::SheetUsage* row, long reports::SheetUsage::*field) {
      // A sex without a row of its own counts as 0, which keeps the line at its full number of
      // cells.
      return row ? QString::number(row->*field) : QStringLiteral("0");
    };
    for (long reports::SheetUsage::*field :
         {&reports::SheetUsage::enrolled, &reports::SheetUsage::visits, &reports::SheetUsage::students}) {
      cells << cell(find(male), field) << cell(find(female), field) << cell(total, field);
    }
    // The rate is taken ready-made from the 計 row and not computed here; a grade without that row
    // gets a dash.
    cells << (total ? ToDisplay(total->rate) : QStringLiteral("－"));
    rows.push_back(cells);
    ofGrade.clear();
  };
  for (const reports::SheetUsage& row : sheet.usage) {
    // A change of grade closes the one before: after 男, 女 and 計 of one grade, the first row of the
    // next writes the line. This relies on a grade's rows being adjacent; if they were split, the
    // grade would get two lines.
    if (!ofGrade.empty() && ofGrade.front()->grade != row.grade) flush();
    ofGrade.push_back(&row);
  }
  // No change of grade follows the last one, so it would be missing without this call.
  flush();
  return MakeGrid(std::move(rows), 1);
}

// A month without figures reads 記録なし, to tell it from a month with 0 visits. The index kind is 0
// for 内科, 1 for 外科 and 2 for 計.
QString MonthCell(const reports::SheetMonth& month, std::size_t kind) {
  return month.visits ? QString::number((*month.visits)[kind]) : QStringLiteral("記録なし");
}

// The plus sign is added by hand, as QString::number writes only the minus: 12 against 9 gives +3,
// 9 against 12 gives -3, and equal months give a bare 0. If either month has no figures there is
// nothing to subtract, hence the dash.
QString Difference(const reports::SheetMonth& now, const reports::SheetMonth& before, std::size_t kind) {
  if (!now.visits || !before.visits) return QStringLiteral("－");
  const long difference = (*now.visits)[kind] - (*before.visits)[kind];
  return (difference > 0 ? QStringLiteral("+") : QString()) + QString::number(difference);
}

Grid ComparisonGrid(const reports::MonthlySheet& sheet) {
  // The months are taken by position: this one, the one before, the same one a year before.
  // Another order in the sheet would swap columns without an error.
  const auto& [now, previous, lastYear] = sheet.months;
  std::vector<QStringList> rows = {
      {QStringLiteral("区分"), QStringLiteral("今月 ") + ToDisplay(now.month),
       QStringLiteral("前月 ") + ToDisplay(previous.month), QStringLiteral("前月との差"),
       QStringLiteral("前年同月 ") + ToDisplay(lastYear.month), QStringLiteral("前年同月との差")}};
  const char* const kinds[] = {"内科", "外科", "計"};
  for (std::size_t k = 0; k < 3; ++k) {
    rows.push_back({QString::fromUtf8(kinds[k]), MonthCell(now, k), MonthCell(previous, k),
                    Difference(now, previous, k), MonthCell(lastYear, k), Difference(now, lastYear, k)});
  }
  return MakeGrid(std::move(rows), 1);
}

// This table lies on its side, the hours across the header and a single row of counts below. Both
// lists grow together, so that a count stays under its hour.
Grid HoursGrid(const reports::MonthlySheet& sheet) {
  QStringList header{QStringLiteral("時間帯")}, counts{QStringLiteral("件数")};
  for (const reports::SheetCount& hour : sheet.hours) {
    header << ToDisplay(hour.key);
    counts << QString::number(hour.count);
  }
  if (sheet.hours.empty()) {
    header << QStringLiteral("なし");
    counts << QString();
  }
  return MakeGrid({header, counts}, 1);
}

}  // namespace

std::vector<PaperDraw> MonthlyPageDraws(const reports::Report& report, const QRectF& body) {
  const reports::MonthlySheet& sheet = *report.sheet;
  PageWriter page(body);
  const double width = body.width();
  const double left = body.left();

  // The title and the month, the school, the approval boxes on the right.
  const QFont title = PaperFont(kTitle, true);
  const QFontMetricsF titleMetrics(title), bodyMetrics(PaperFont(kPaperBody));
  const QString titleText =
      ToDisplay(ReportTitle(report)) + QStringLiteral("　") + ToDisplay(sheet.monthText);
  // The school, the teacher and the note on hidden names share one line. A part puts the wide
  // space before itself only if something already stands there, so a missing school leaves no gap
  // at the start.
  QString who = ToDisplay(report.heading.school);
  if (!report.heading.teacher.empty())
    who += (who.isEmpty() ? QString() : QStringLiteral("　")) + QStringLiteral("養護教諭 ") +
           ToDisplay(report.heading.teacher);
  if (report.heading.namesHidden)
    who += (who.isEmpty() ? QString() : QStringLiteral("　")) + ToDisplay(reports::NamesHiddenNote());
  const double top = page.Y();
  // The title, the school and the day counts stay clear of the approval boxes, which stand against
  // the right edge on the same height.
  const double textWidth = width - ApprovalBoxesWidth() - kGap;
  page.Add(ApprovalBoxes(left + width, top));
  page.Add([=](QPainter& painter) {
    painter.setPen(Qt::black);
    painter.setFont(title);
    painter.drawText(QRectF(left, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleText);
    painter.setFont(PaperFont(kPaperBody));
    painter.drawText(QRectF(left, top + titleMetrics.height() + 3, textWidth, bodyMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, who);
  });
  const QString days =
      QStringLiteral("来室日数 %1 日（内科 %2 日・外科 %3 日）　来室数 %4 件（内科 %5 件・外科 %6 件）")
          .arg(sheet.visitDays[2])
          .arg(sheet.visitDays[0])
          .arg(sheet.visitDays[1])
          .arg(sheet.visits[2])
          .arg(sheet.visits[0])
          .arg(sheet.visits[1]);
  // Below the title, 3 points of space and the school's line, then 2 points more. The rectangle is
  // two lines high because the counts may wrap in the narrowed width.
  const double daysTop = top + titleMetrics.height() + 5 + bodyMetrics.height();
  page.Add([=](QPainter& painter) {
    painter.setFont(PaperFont(kPaperBody));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(left, daysTop, textWidth, 2 * bodyMetrics.height() + 2),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, days);
  });
  // The text and the boxes both start at top, so the next section must clear whichever reaches
  // lower.
  page.Down(std::max(ApprovalBoxesHeight(), daysTop - top + 2 * bodyMetrics.height() + 2) + kGap);

  // The enrolment and the use of the room.
  page.Section(QStringLiteral("在籍数・来室状況（利用率は在籍 100 人あたりの来室数）"), left, width);
  page.Table(UsageGrid(sheet), left);
  page.Down(kGap);

  // The complaints of internal medicine beside the injuries.
  page.Section(QStringLiteral("内科の主な主訴・外科のけが（部位・原因・発生時）"), left, width);
  const std::vector<Grid> lists = {CountsGrid(QStringLiteral("主訴（内科）"), sheet.complaints),
                                   CountsGrid(QStringLiteral("部位"), sheet.bodyParts),
                                   CountsGrid(QStringLiteral("原因"), sheet.causes),
                                   CountsGrid(QStringLiteral("発生時"), sheet.occurrences)};
  // The four lists stand side by side: x moves by a list's full width and a gap while y_ waits,
  // and the page then goes down by the tallest.
  double x = left, tallest = 0;
  for (const Grid& list : lists) {
    tallest = std::max(tallest, page.Table(list, x, false));
    x += std::accumulate(list.widths.begin(), list.widths.end(), 0.0) + kGap;
  }
  page.Down(tallest + kGap);

  // What was done, and the hours.
  page.Section(QStringLiteral("処置・時間帯"), left, width);
  page.Paragraph(QStringLiteral("休養 %1 件　早退 %2 件　医療受診（要医療） %3 件")
                     .arg(sheet.rested)
                     .arg(sheet.earlyLeaves)
                     .arg(sheet.medical),
                 left, width);
  page.Down(3);
  page.Table(HoursGrid(sheet), left);
  page.Down(kGap);

  // The frequent visitors by class and number.
  page.Section(QStringLiteral("頻回来室者（%1 回以上）　%2 人")
                   .arg(sheet.frequentThreshold)
                   .arg(sheet.frequent.size()),
               left, width);
  // Each visitor whole on its line, in columns.
  QStringList frequent;
  for (const records::Bytes& visitor : sheet.frequent) frequent << ToDisplay(visitor);
  // The placeholder is an item like the others, so shown equals the size and no line about further
  // visitors follows. The heading above counts the sheet's own list and still says 0.
  if (frequent.isEmpty()) frequent << QStringLiteral("なし");
  // A very busy month names the first of them; the page stays one page.
  const qsizetype shown = page.Items(frequent, left, width, kMostFrequentLines);
  // With 40 visitors at 6 a row, five lines show 30 and this line reports the other 10.
  if (shown < frequent.size()) {
    page.Paragraph(
        QStringLiteral("ほか %1 人（全員は付表の頻回来室者に載ります）").arg(frequent.size() - shown), left,
        width);
  }
  page.Down(kGap);

  // The month beside the one before and the same month a year before.
  page.Section(QStringLiteral("前月・前年同月との比較（来室数）"), left, width);
  page.Table(ComparisonGrid(sheet), left);
  if (sheet.unreadable > 0) {
    page.Down(2);
    page.Paragraph(QStringLiteral("読み取れない行 %1 件は付表に載せています。").arg(sheet.unreadable), left,
                   width);
  }
  page.Down(kGap);

  // The remarks, written by hand, in the room that is left.
  page.Section(QStringLiteral("所見・特記事項"), left, width);
  const double boxTop = page.Y();
  // Takes what is left down to the body's bottom, but at least 4 × 20 + 6 = 86 points, so there is
  // room to write after long tables too.
  const double boxHeight = std::max(kLeastRemarkLines * kRemarkLine + 6, body.bottom() - boxTop);
  page.Add([=](QPainter& painter) {
    const QRectF box(left, boxTop, width, boxHeight);
    painter.setPen(QPen(Qt::black, 0.8));
    painter.drawRect(box);
    painter.setPen(QPen(kPaperRule, 0.5, Qt::DotLine));
    // Stops 4 points short of the bottom so that no dotted rule runs along the frame. In the
    // smallest box of 86 the rules fall at 20, 40, 60 and 80, the last just under the limit of 82.
    for (double y = box.top() + kRemarkLine; y < box.bottom() - 4; y += kRemarkLine)
      painter.drawLine(QPointF(box.left() + 6, y), QPointF(box.right() - 6, y));
  });
  return page.Draws();
}

}  // namespace exports
