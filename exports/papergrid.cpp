/*
 * Sizes a table from its texts, then hands out closures that paint it a row at a time; the
 * approval boxes are made the same way. SetGridWidths must run before GridRowDraw, which reads the
 * widths and heights it fills in. Both take their fonts from PaperFont and their wrapping from
 * GridFlags, so the height measured for a cell suits the text painted in it. Row 0 is the header
 * throughout, in bold.
 */
#include "exports/papergrid.h"

#include <QFontMetricsF>
#include <algorithm>

#include "exports/paper.h"

namespace exports {
namespace {

constexpr double kBody = kPaperBody;
constexpr double kPadX = kGridPadX;
constexpr double kPadY = kGridPadY;
const QColor& kHeaderFill = kPaperHeaderFill;
const QColor& kRule = kPaperRule;

// A text that fits stays on a single line even in a wrapping column; only a longer one is wrapped.
int GridFlags(const QString& text, const QFontMetricsF& metrics, double width, bool wraps) {
  if (!wraps || metrics.horizontalAdvance(text) <= width) return Qt::TextSingleLine;
  return Qt::TextWordWrap;
}

// The width is that inside the padding, while the height returned includes it. An empty text still
// gets a full line.
double CellHeight(const QString& text, const QFontMetricsF& metrics, double width, bool wraps) {
  const int flags = GridFlags(text, metrics, width, wraps);
  if (flags == Qt::TextSingleLine) return metrics.height() + 2 * kPadY;
  return metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height() + 2 * kPadY;
}

}  // namespace

// Each column as wide as its widest text, header or cell; what is left of
// the width goes to the columns that wrap, in the share of their widest
// texts, each at least as wide as its heading.
void SetGridWidths(Grid& grid, double width) {
  const QFontMetricsF body(PaperFont(kBody)), bold(PaperFont(kBody, true));
  const std::size_t columns = grid.rows.front().size();
  std::vector<double> natural(columns, 0);
  std::vector<double> least(columns, 0);
  for (std::size_t r = 0; r < grid.rows.size(); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      // The extra point keeps a text in a column of its natural width from being found too wide
      // through rounding, and so wrapped.
      const double advance =
          (r == 0 ? bold : body).horizontalAdvance(grid.rows[r][static_cast<qsizetype>(c)]) + 2 * kPadX + 1;
      natural[c] = std::max(natural[c], advance);
      if (r == 0) least[c] = advance;
    }
  }
  grid.widths = natural;
  double fixed = 0, wanted = 0;
  for (std::size_t c = 0; c < columns; ++c) (grid.wraps[c] ? wanted : fixed) += natural[c];
  // May be negative when the fixed columns alone exceed the width; the wrapping columns then fall
  // back to their headings' widths.
  const double left = width - fixed;
  if (wanted > 0 && left < wanted) {
    // Each wrapping column its share of what is left, at most its own
    // width; what one leaves over goes to the others.
    std::vector<std::size_t> wrapping;
    for (std::size_t c = 0; c < columns; ++c) {
      if (grid.wraps[c]) wrapping.push_back(c);
    }
    // Narrowest first, so that what a small column doesn't need is known before the wide ones are
    // served. With 300 left and natural widths of 50, 200 and 400, the first share is 100 but only
    // 50 is taken; the other two then get 250 / 2 = 125 each, if their headings fit in that.
    std::sort(wrapping.begin(), wrapping.end(),
              [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
    double room = left;
    for (std::size_t i = 0; i < wrapping.size(); ++i) {
      const std::size_t c = wrapping[i];
      const double share = room / static_cast<double>(wrapping.size() - i);
      grid.widths[c] = std::max(least[c], std::min(natural[c], share));
      room -= grid.widths[c];
    }
  } else if (wanted > 0) {
    // Room to spare: the wrapping columns take it, the others keep theirs.
    for (std::size_t c = 0; c < columns; ++c) {
      // With 300 left for natural widths of 50 and 100, the spare 150 is split 50 to 100, giving
      // 100 and 200.
      if (grid.wraps[c]) grid.widths[c] = natural[c] + (left - wanted) * natural[c] / wanted;
    }
  }
  // Heights come last because the line breaks depend on the final widths. The tallest cell sets
  // the row.
  grid.heights.assign(grid.rows.size(), 0);
  for (std::size_t r = 0; r < grid.rows.size(); ++r) {
    const QFontMetricsF& metrics = r == 0 ? bold : body;
    for (std::size_t c = 0; c < columns; ++c) {
      grid.heights[r] = std::max(grid.heights[r], CellHeight(grid.rows[r][static_cast<qsizetype>(c)], metrics,
                                                             grid.widths[c] - 2 * kPadX, grid.wraps[c]));
    }
  }
}

PaperDraw GridRowDraw(const Grid& grid, std::size_t r, double left, double top) {
  // The row's texts and measures are copied, so the draw outlives the grid, which callers may
  // build as a temporary.
  return [texts = grid.rows[r], widths = grid.widths, wraps = grid.wraps, right = grid.rightAligned,
          height = grid.heights[r], header = r == 0, left, top](QPainter& painter) {
    const QFont font = PaperFont(kBody, header);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    double x = left;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      const QRectF cell(x, top, widths[c], height);
      // The fill goes first, or it would cover the inner half of the cell's border.
      if (header) painter.fillRect(cell, kHeaderFill);
      painter.setPen(QPen(kRule, 0.5));
      painter.drawRect(cell);
      const QString& text = texts[static_cast<qsizetype>(c)];
      // The same inner width as the heights were measured with, so GridFlags decides alike here.
      const QRectF inside = cell.adjusted(kPadX, kPadY, -kPadX, -kPadY);
      painter.setPen(Qt::black);
      const Qt::Alignment across = header ? Qt::AlignHCenter : right[c] ? Qt::AlignRight : Qt::AlignLeft;
      painter.drawText(inside, across | Qt::AlignVCenter | GridFlags(text, metrics, inside.width(), wraps[c]),
                       text);
      x += widths[c];
    }
  };
}

namespace {
// The number of names sets the boxes' total width, and through it the room that a page leaves for
// its title.
const QStringList& Stamps() {
  static const QStringList stamps = {QStringLiteral("校長"), QStringLiteral("教頭"),
                                     QStringLiteral("養護教諭")};
  return stamps;
}
double LabelHeight() { return QFontMetricsF(PaperFont(kBody)).height() + 2 * kPadY; }
}  // namespace

double ApprovalBoxesWidth() { return kStampWidth * static_cast<double>(Stamps().size()); }

double ApprovalBoxesHeight() { return LabelHeight() + kStampHeight; }

PaperDraw ApprovalBoxes(double right, double top) {
  return [right, top](QPainter& painter) {
    // Placed from the right edge, so a further box would extend to the left.
    const double left = right - ApprovalBoxesWidth();
    painter.setFont(PaperFont(kBody));
    for (qsizetype i = 0; i < Stamps().size(); ++i) {
      const QRectF label(left + kStampWidth * static_cast<double>(i), top, kStampWidth, LabelHeight());
      painter.fillRect(label, kHeaderFill);
      painter.setPen(QPen(Qt::black, 0.6));
      painter.drawRect(label);
      painter.drawRect(QRectF(label.left(), label.bottom(), kStampWidth, kStampHeight));
      painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, Stamps()[i]);
    }
  };
}

}  // namespace exports
