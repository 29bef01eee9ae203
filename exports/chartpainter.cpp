/*
 * Paints one chart into a rectangle of a QPainter: stacked columns or bars, a pie, or a heat map.
 * PaintChart draws the caption, takes the legend's height off the bottom of the space, and hands
 * what remains to the painter of the chart's shape. Columns and bars take their scale from
 * ChartScaleOf, and the pie takes its circle and label places from LayOutPie, so these two can be
 * used without painting anything. The heat map draws its own legend, because its colours stand for
 * counts and not for series. Sizes are worked out from the font metrics and the given rectangle
 * before anything is placed, and a plot left with no room is not drawn.
 */
#include "exports/chartpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "records/codepage.h"

namespace exports {
namespace {

// One colour per kind, as the entry buttons show them: 内科 teal, 外科 purple.
const QColor kKindColours[] = {QColor(0, 128, 128), QColor(160, 80, 160)};
const QColor kGrid(215, 215, 215);
const QColor kAxis(120, 120, 120);
// The space between neighbouring parts, such as a swatch and its name, in the painter's units.
constexpr double kGap = 4;

// Chart texts are held in code page 932, while fromStdString expects UTF-8, so they are decoded
// here before being measured or drawn.
QString Text(std::string_view cp932) { return QString::fromStdString(records::DecodeCp932(cp932)); }

// The step of a scale up to top with at most eight ticks: 1, 2, 5, 10, 20 …
int WholeStep(int top) {
  // The first candidate that reaches top within eight steps wins: for 37, steps 1 and 2 reach only
  // 8 and 16, and 5 reaches 40. After 5 the base grows tenfold, so 41 gets a step of 10.
  for (int base = 1;; base *= 10) {
    for (int multiple : {1, 2, 5}) {
      if (top <= multiple * base * 8) return multiple * base;
    }
  }
}

}  // namespace

// The scale has to hold the tallest stack, so values are added up across the series for each
// category before the highest is taken. A series shorter than the categories counts as zero where
// it has no value.
ChartScale ChartScaleOf(const Chart& chart) {
  double highest = 0;
  for (std::size_t i = 0; i < chart.categories.size(); ++i) {
    double total = 0;
    for (const ChartSeries& series : chart.series) total += i < series.values.size() ? series.values[i] : 0;
    highest = std::max(highest, total);
  }
  // The floor of 4 gives a chart of zeros a scale of 0 to 4 and keeps scale.top, which PaintStacks
  // divides by, above zero.
  const int top = std::max(4, static_cast<int>(std::ceil(highest)));
  const int step = WholeStep(top);
  // The top is rounded up to a multiple of the step, so a loop from 0 in steps ends exactly on it:
  // a highest stack of 37 gives step 5 and top 40, and 41 gives step 10 and top 50.
  return {step, ((top + step - 1) / step) * step};
}

namespace {

// The legend across the bottom of place; returns its height.
double PaintLegend(QPainter& painter, const Chart& chart, const QFontMetricsF& metrics, const QRectF& place) {
  const double height = metrics.height();
  double width = 0;
  for (const ChartSeries& series : chart.series)
    width += height + kGap + metrics.horizontalAdvance(Text(series.name)) + 3 * kGap;
  double x = place.center().x() - width / 2;
  const double y = place.bottom() - height;
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    // The colour follows the series' index, as in PaintStacks and PaintPie, so a swatch matches
    // its stacks and slices. A third series would take the first colour again.
    painter.fillRect(QRectF(x, y + height * 0.2, height * 0.6, height * 0.6), kKindColours[s % 2]);
    x += height * 0.6 + kGap;
    const QString name = Text(chart.series[s].name);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, y, metrics.horizontalAdvance(name) + 1, height),
                     Qt::AlignLeft | Qt::AlignVCenter, name);
    x += metrics.horizontalAdvance(name) + 3 * kGap;
  }
  // The gap is included so that the caller can take the result straight off the bottom of its
  // area.
  return height + kGap;
}

// Columns standing on the categories, or bars lying beside them (the first
// category at the top), each stacked from the series.
void PaintStacks(QPainter& painter, const Chart& chart, const QFontMetricsF& metrics, const QRectF& area,
                 bool lying) {
  const std::size_t count = chart.categories.size();
  const ChartScale scale = ChartScaleOf(chart);
  // Keys and numbers are measured first, because the margins around the plot depend on the widest
  // of each.
  std::vector<QString> keys;
  double widestKey = 0;
  for (const records::Bytes& category : chart.categories) {
    keys.push_back(Text(category));
    widestKey = std::max(widestKey, metrics.horizontalAdvance(keys.back()));
  }
  double widestCount = 0;
  for (int value = 0; value <= scale.top; value += scale.step) {
    widestCount = std::max(widestCount, metrics.horizontalAdvance(QString::number(value)));
  }
  // Many keys under the columns stand upright.
  const bool upright = !lying && count > 0 && widestKey + kGap > area.width() / static_cast<double>(count);
  QRectF plot = area;
  if (lying) {
    // Lying bars have the keys at the left and the numbers below. Half a number is kept free at
    // the right, since the last number is centred under the plot's right edge.
    plot.adjust(widestKey + 2 * kGap, 0, -widestCount / 2, -(metrics.height() + kGap));
  } else {
    // Standing columns have the numbers at the left. Half a line is kept free above, since the top
    // number is centred on the plot's upper edge. Upright keys need their full length below, level
    // ones a single line.
    plot.adjust(widestCount + 2 * kGap, metrics.height() / 2, 0,
                -((upright ? widestKey : metrics.height()) + kGap));
  }
  if (plot.width() <= 0 || plot.height() <= 0) return;

  // The scale and its lines.
  for (int value = 0; value <= scale.top; value += scale.step) {
    const double share = static_cast<double>(value) / scale.top;
    const QString label = QString::number(value);
    // The zero line is darker than the others, as it is the axis the stacks stand on.
    painter.setPen(QPen(value == 0 ? kAxis : kGrid, 0.5));
    if (lying) {
      const double x = plot.left() + share * plot.width();
      painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(x - widestCount, plot.bottom() + kGap / 2, 2 * widestCount, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, label);
    } else {
      const double y = plot.bottom() - share * plot.height();
      painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      painter.setPen(Qt::black);
      painter.drawText(QRectF(area.left(), y - metrics.height() / 2, widestCount + kGap, metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, label);
    }
  }
  // A chart without categories still shows its empty scale, and the division by count below is not
  // reached.
  if (count == 0) return;

  // Each category has an equal slot, and its stack fills the middle 60 % of it, leaving a fifth of
  // the slot free on either side.
  const double slot = (lying ? plot.height() : plot.width()) / static_cast<double>(count);
  const double thickness = slot * 0.6;
  for (std::size_t i = 0; i < count; ++i) {
    const double middle = (lying ? plot.top() : plot.left()) + (static_cast<double>(i) + 0.5) * slot;
    // The sum of the series already stacked in this category. With a scale up to 40 and values 10
    // and 5, the first part covers shares 0 to 0.25 of the plot and the second 0.25 to 0.375.
    double reached = 0;
    for (std::size_t s = 0; s < chart.series.size(); ++s) {
      const double value = i < chart.series[s].values.size() ? chart.series[s].values[i] : 0;
      const double from = reached / scale.top;
      const double to = (reached + value) / scale.top;
      reached += value;
      if (value <= 0) continue;
      const QRectF stack = lying ? QRectF(plot.left() + from * plot.width(), middle - thickness / 2,
                                          (to - from) * plot.width(), thickness)
                                 : QRectF(middle - thickness / 2, plot.bottom() - to * plot.height(),
                                          thickness, (to - from) * plot.height());
      painter.fillRect(stack, kKindColours[s % 2]);
    }
    painter.setPen(Qt::black);
    if (lying) {
      painter.drawText(QRectF(area.left(), middle - slot / 2, widestKey + kGap, slot),
                       Qt::AlignRight | Qt::AlignVCenter, keys[i]);
    } else if (upright) {
      painter.save();
      // The origin moves to just below the axis, and after the quarter turn negative x points down
      // the page. The rectangle from -widestKey to 0 therefore hangs below the axis, and right
      // alignment puts the end of each key next to its column. The text reads from bottom to top.
      painter.translate(middle, plot.bottom() + kGap);
      painter.rotate(-90);
      painter.drawText(QRectF(-widestKey, -metrics.height() / 2, widestKey, metrics.height()),
                       Qt::AlignRight | Qt::AlignVCenter, keys[i]);
      // Undoes the shift and turn, which would otherwise add up from key to key and move the next
      // columns.
      painter.restore();
    } else {
      painter.drawText(QRectF(middle - slot / 2, plot.bottom() + kGap / 2, slot, metrics.height()),
                       Qt::AlignHCenter | Qt::AlignTop, keys[i]);
    }
  }
}

// The share of each series in its one value, clockwise from twelve o'clock,
// each slice named with its value and share (PieLabels).
void PaintPie(QPainter& painter, const Chart& chart, const QFontMetricsF& metrics, const QRectF& area) {
  // LayOutPie has three outcomes: no circle when there is no room, a circle without labels when
  // there is nothing to share out, and otherwise one label for each slice.
  const PieLayout layout = LayOutPie(chart, metrics, area);
  if (layout.circle.width() <= 0) return;
  if (layout.labels.empty()) {
    painter.setPen(QPen(kGrid, 0.5));
    painter.drawEllipse(layout.circle);
    return;
  }
  for (const PieSlice& slice : layout.labels) {
    painter.setPen(Qt::NoPen);
    // slice.series is the index in the chart and not the position among the slices. Series without
    // a value get no slice, and the colours still agree with the legend.
    painter.setBrush(kKindColours[slice.series % 2]);
    // Qt counts pie angles in sixteenths of a degree, so a quarter of the pie, a span of -90
    // degrees, is passed as -1440.
    painter.drawPie(layout.circle, static_cast<int>(std::lround(slice.start * 16)),
                    static_cast<int>(std::lround(slice.span * 16)));
    painter.setPen(Qt::black);
    painter.drawText(slice.place, slice.alignment | Qt::AlignVCenter, slice.text);
  }
  // The brush would otherwise fill shapes drawn later with the last slice's colour.
  painter.setBrush(Qt::NoBrush);
}

// The colour of a heat map's cell: white for none, then light yellow
// through orange to deep red for the most of the chart.
QColor HeatColour(double value, double highest) {
  if (value <= 0) return Qt::white;
  static const QColor stops[] = {QColor(255, 237, 160), QColor(253, 141, 60), QColor(189, 0, 38)};
  // A value of 1 gets the lightest yellow and the highest the deepest red. Where the highest is 1
  // or less there is no range to divide by, and a value above zero gets the deepest red.
  const double share = highest > 1 ? (value - 1) / (highest - 1) : 1.0;
  const double at = std::clamp(share, 0.0, 1.0) * 2;
  // Picks the pair of stops to mix between; the limit of 1 keeps from + 1 inside the array when
  // the share is 1. With a highest of 9, the value 3 has share 0.25 and lies halfway between the
  // first two stops, (254, 189, 110), while 5 is exactly the middle stop.
  const int from = std::min(static_cast<int>(at), 1);
  const double t = at - from;
  const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  const QColor& a = stops[from];
  const QColor& b = stops[from + 1];
  return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

// Labels along an axis of `count` slots of `slot` each from `start`, each
// `extent` long: a label is drawn only where it clears the one before, so
// that many days or classes stay readable.
template <typename Draw>
void SpacedLabels(std::size_t count, double start, double slot, const std::vector<double>& extents,
                  Draw draw) {
  // Where the last drawn label ends, gap included; it starts far to the left so that the first
  // label is drawn. With slots of 10 from 0 and labels 24 long, the first is centred at 5 and
  // leaves 21 here. Those at 15 and 25 would begin at 3 and 13 and are skipped, and the one at 35
  // begins at 23 and is drawn. extents must hold an entry for each slot.
  double clear = -1e9;
  for (std::size_t i = 0; i < count; ++i) {
    const double middle = start + (static_cast<double>(i) + 0.5) * slot;
    if (middle - extents[i] / 2 < clear) continue;
    draw(i, middle);
    clear = middle + extents[i] / 2 + kGap;
  }
}

// The legend of a heat map across the bottom of place: a swatch and its
// number for each value of LegendValues; returns its height.
double PaintHeatLegend(QPainter& painter, double highest, const QFontMetricsF& metrics, const QRectF& place) {
  const double height = metrics.height();
  const std::vector<int> values = HeatLegendValues(static_cast<int>(highest));
  double width = 0;
  for (const int value : values)
    width += height + kGap + metrics.horizontalAdvance(QString::number(value)) + 3 * kGap;
  double x = place.center().x() - width / 2;
  const double y = place.bottom() - height;
  for (const int value : values) {
    const QRectF swatch(x, y + height * 0.15, height * 0.7, height * 0.7);
    // Coloured with the same highest as the cells, so a swatch looks exactly like a cell of that
    // value.
    painter.fillRect(swatch, HeatColour(value, highest));
    painter.setPen(QPen(kGrid, 0.5));
    painter.drawRect(swatch);
    x += height * 0.7 + kGap;
    const QString number = QString::number(value);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x, y, metrics.horizontalAdvance(number) + 1, height),
                     Qt::AlignLeft | Qt::AlignVCenter, number);
    x += metrics.horizontalAdvance(number) + 3 * kGap;
  }
  return height + kGap;
}

// A row for each series and a cell for each category, coloured by its value;
// the value written in a cell wide enough for it.
void PaintHeatMap(QPainter& painter, const Chart& chart, const QFontMetricsF& metrics, const QRectF& place) {
  // One highest for the whole chart, so that equal values have equal colours in every row.
  double highest = 0;
  for (const ChartSeries& series : chart.series) {
    for (const double value : series.values) highest = std::max(highest, value);
  }
  QRectF area = place;
  // The legend is painted before the check for rows and columns, so a chart without them still
  // shows it.
  area.setBottom(area.bottom() - PaintHeatLegend(painter, highest, metrics, area));
  const std::size_t rows = chart.series.size();
  const std::size_t columns = chart.categories.size();
  if (rows == 0 || columns == 0) return;

  std::vector<QString> names;
  // Row names are spaced down the page, so their extent is the line height, the same for each; the
  // days are spaced by their widths.
  std::vector<double> nameHeights(rows, metrics.height());
  double widestName = 0;
  for (const ChartSeries& series : chart.series) {
    names.push_back(Text(series.name));
    widestName = std::max(widestName, metrics.horizontalAdvance(names.back()));
  }
  std::vector<QString> days;
  std::vector<double> dayWidths;
  for (const records::Bytes& category : chart.categories) {
    days.push_back(Text(category));
    dayWidths.push_back(metrics.horizontalAdvance(days.back()));
  }
  const QRectF plot = area.adjusted(widestName + 2 * kGap, 0, 0, -(metrics.height() + kGap));
  if (plot.width() <= 0 || plot.height() <= 0) return;
  const double cellWidth = plot.width() / static_cast<double>(columns);
  const double cellHeight = plot.height() / static_cast<double>(rows);
  // The counts written in the cells when the highest fits in one.
  const bool numbered =
      metrics.horizontalAdvance(QString::number(highest)) + 2 <= cellWidth && metrics.height() <= cellHeight;

  for (std::size_t r = 0; r < rows; ++r) {
    const std::vector<double>& values = chart.series[r].values;
    for (std::size_t c = 0; c < columns; ++c) {
      // A row shorter than the categories counts as zero for the rest, which leaves those cells
      // white.
      const double value = c < values.size() ? values[c] : 0;
      const QRectF cell(plot.left() + c * cellWidth, plot.top() + r * cellHeight, cellWidth, cellHeight);
      const QColor fill = HeatColour(value, highest);
      painter.fillRect(cell, fill);
      if (value <= 0 || !numbered) continue;
      // White digits on dark cells: the deepest red has a lightness of about 94 and gets white,
      // the middle orange about 156 and gets black.
      painter.setPen(fill.lightness() < 128 ? Qt::white : Qt::black);
      painter.drawText(cell, Qt::AlignCenter, QString::number(value));
    }
  }
  // The lines between the rows and, where the cells are wide enough to
  // tell apart, between the days.
  painter.setPen(QPen(kGrid, 0.5));
  // One line more than there are rows, to close the grid at the bottom. The grid is drawn after
  // the cells, whose fills would cover it.
  for (std::size_t r = 0; r <= rows; ++r) {
    const double y = plot.top() + r * cellHeight;
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
  }
  if (cellWidth >= 4) {
    for (std::size_t c = 0; c <= columns; ++c) {
      const double x = plot.left() + c * cellWidth;
      painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
  }

  painter.setPen(Qt::black);
  SpacedLabels(rows, plot.top(), cellHeight, nameHeights, [&](std::size_t r, double middle) {
    painter.drawText(QRectF(area.left(), middle - metrics.height() / 2, widestName + kGap, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, names[r]);
  });
  SpacedLabels(columns, plot.left(), cellWidth, dayWidths, [&](std::size_t c, double middle) {
    painter.drawText(
        QRectF(middle - dayWidths[c], plot.bottom() + kGap / 2, 2 * dayWidths[c], metrics.height()),
        Qt::AlignHCenter | Qt::AlignTop, days[c]);
  });
}

}  // namespace

// The painter's state is saved first and restored last, so the caller gets back its own font, pen,
// clip and render hints. Nothing is drawn outside place.
void PaintChart(QPainter& painter, const Chart& chart, const QFont& font, const QRectF& place) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(place);
  QFont titleFont = font;
  titleFont.setBold(true);
  // A QFont has its size in either pixels or points, and pixelSize() is -1 for one set in points.
  // The caption is enlarged in the unit the font uses.
  if (font.pixelSize() > 0) {
    titleFont.setPixelSize(font.pixelSize() + 2);
  } else {
    titleFont.setPointSizeF(font.pointSizeF() + 1.5);
  }
  const QFontMetricsF titleMetrics(titleFont);
  painter.setFont(titleFont);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(place.left(), place.top(), place.width(), titleMetrics.height()), Qt::AlignCenter,
                   Text(chart.caption));
  QRectF area = place.adjusted(kGap, titleMetrics.height() + kGap, -kGap, -kGap);

  painter.setFont(font);
  const QFontMetricsF metrics(font);
  // The other shapes are coloured by series and share this legend. It comes before the chart,
  // which gets only the space above it.
  if (chart.shape != ChartShape::HeatMap)
    area.setBottom(area.bottom() - PaintLegend(painter, chart, metrics, area));
  switch (chart.shape) {
    case ChartShape::StackedColumns:
      PaintStacks(painter, chart, metrics, area, false);
      break;
    case ChartShape::StackedBars:
      PaintStacks(painter, chart, metrics, area, true);
      break;
    case ChartShape::Pie:
      PaintPie(painter, chart, metrics, area);
      break;
    case ChartShape::HeatMap:
      PaintHeatMap(painter, chart, metrics, area);
      break;
  }
  painter.restore();
}

// Works out the pie without painting it. Only the first value of each series counts. A total of
// zero gives a circle without labels, and an area with no room gives neither.
PieLayout LayOutPie(const Chart& chart, const QFontMetricsF& metrics, const QRectF& area) {
  PieLayout layout;
  double total = 0;
  for (const ChartSeries& series : chart.series) total += series.values.empty() ? 0 : series.values.front();
  struct Named {
    std::size_t series;
    double value;
    QString text;
  };
  std::vector<Named> named;
  double widest = 0;
  // With a total of zero no series is taken, so the share below never divides by it.
  for (std::size_t s = 0; s < chart.series.size() && total > 0; ++s) {
    const double value = chart.series[s].values.empty() ? 0 : chart.series[s].values.front();
    if (value <= 0) continue;
    // Each share is rounded by itself, so the shares need not add up to 100: three equal series
    // read 33 % each.
    named.push_back({s, value,
                     QStringLiteral("%1 %2（%3%）")
                         .arg(Text(chart.series[s].name))
                         .arg(value)
                         .arg(QString::number(100.0 * value / total, 'f', 0))});
    widest = std::max(widest, metrics.horizontalAdvance(named.back().text) + 1);
  }
  // The pie leaves room on either side for the widest name beside it.
  constexpr double kReach = 0.58;  // of the diameter, from the centre to a name
  double diameter = std::min(area.width(), area.height()) * 0.6;
  // The largest diameter that leaves the widest name room at the side. In an area of 400 by 300
  // the wish is 180; a widest name of 120 allows (200 - 120 - 4) / 0.58, about 131, and the pie
  // shrinks to that. A name of 150 allows only about 79, less than half of 180, so the names go
  // under the pie.
  const double beside = named.empty() ? diameter : (area.width() / 2 - widest - kGap) / kReach;
  // Where the names would leave too small a pie beside them, they stand
  // under it, one a line.
  const bool under = beside < diameter / 2;
  const double linesUnder = under ? static_cast<double>(named.size()) * metrics.height() + kGap : 0;
  diameter =
      under ? std::min({diameter, area.height() - linesUnder, area.width()}) : std::min(diameter, beside);
  if (diameter <= 0) return layout;
  // The pie and the lines under it are centred in the height as one block; linesUnder is 0 when
  // the names stand beside it.
  layout.circle = QRectF(area.center().x() - diameter / 2, area.center().y() - (diameter + linesUnder) / 2,
                         diameter, diameter);
  double start = 90;  // degrees, counter-clockwise from three o'clock
  for (const Named& slice : named) {
    // Negative, because Qt counts angles counter-clockwise and the slices run clockwise. Values 3
    // and 1 give spans of -270 and -90: the first slice runs from 90 to -180, and the second ends
    // at -270, which is twelve o'clock again.
    const double span = -360.0 * slice.value / total;
    // The name outside the slice's middle, on its side of the pie.
    const double middle = (start + span / 2) * std::numbers::pi / 180;
    // The sine is subtracted because y grows downwards on the page. In the example of 3 and 1, the
    // first slice's middle is at -45 degrees, so its name stands at the lower right.
    const QPointF at(layout.circle.center().x() + std::cos(middle) * diameter * kReach,
                     layout.circle.center().y() - std::sin(middle) * diameter * kReach);
    const double width = metrics.horizontalAdvance(slice.text) + 1;
    if (under) {
      // The number of labels already placed is the line this one goes on, so it has to be read
      // before the label is added.
      const double top =
          layout.circle.bottom() + kGap + static_cast<double>(layout.labels.size()) * metrics.height();
      layout.labels.push_back({slice.series, start, span, slice.text,
                               QRectF(area.center().x() - width / 2, top, width, metrics.height()),
                               Qt::AlignHCenter});
      start += span;
      continue;
    }
    const bool right = std::cos(middle) >= 0;
    QRectF place(right ? at.x() : at.x() - width, at.y() - metrics.height() / 2, width, metrics.height());
    // Keeps a name near the top or bottom of the pie inside the area. The inner max covers an area
    // lower than one line, where the upper limit would fall below the lower one, which std::clamp
    // does not allow.
    place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - place.height())));
    layout.labels.push_back(
        {slice.series, start, span, slice.text, place, right ? Qt::AlignLeft : Qt::AlignRight});
    start += span;
  }
  return layout;
}

}  // namespace exports
