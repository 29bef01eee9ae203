#include "windows/reportcharts.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QGraphicsScene>
#include <QHorizontalStackedBarSeries>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

#include "windows/display.h"

namespace windows {
namespace {

// One colour per kind, as the entry buttons show them: 内科 teal, 外科 purple.
const QColor kKindColours[] = {QColor(0, 128, 128), QColor(160, 80, 160)};

// The step of a scale up to top with at most eight ticks: 1, 2, 5, 10, 20 …
int WholeStep(int top) {
  for (int base = 1;; base *= 10) {
    for (int multiple : {1, 2, 5}) {
      if (top <= multiple * base * 8) return multiple * base;
    }
  }
}

// Lying bars go up from the first category: they are given last first, so
// that the most frequent complaint stands at the top.
void AddBars(QChart* drawn, const exports::Chart& chart, QAbstractBarSeries* series, const QFont& font,
             bool wide) {
  const bool lying = chart.shape == exports::ChartShape::StackedBars;
  const std::size_t count = chart.categories.size();
  const auto nth = [&](std::size_t i) { return lying ? count - 1 - i : i; };
  double highest = 0;
  std::vector<double> totals(count, 0);
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    auto* set = new QBarSet(ToDisplay(chart.series[s].name));
    set->setColor(kKindColours[s % 2]);
    set->setBorderColor(kKindColours[s % 2]);
    for (std::size_t i = 0; i < count; ++i) {
      *set << chart.series[s].values[nth(i)];
      totals[i] += chart.series[s].values[nth(i)];
    }
    series->append(set);
  }
  for (double total : totals) highest = std::max(highest, total);
  drawn->addSeries(series);

  auto* keys = new QBarCategoryAxis;
  QStringList categories;
  for (std::size_t i = 0; i < count; ++i) categories << ToDisplay(chart.categories[nth(i)]);
  keys->append(categories);
  keys->setLabelsFont(font);
  // A key is never cut short; many keys under the columns stand upright.
  keys->setTruncateLabels(false);
  if (!lying && count > (wide ? 14u : 8u)) keys->setLabelsAngle(-90);
  auto* counts = new QValueAxis;
  counts->setLabelFormat(QStringLiteral("%d"));
  counts->setLabelsFont(font);
  // Whole numbers on the scale: an axis up to at least 4, ticks that fall on
  // whole steps.
  const int top = std::max(4, static_cast<int>(highest));
  const int step = WholeStep(top);
  counts->setRange(0, ((top + step - 1) / step) * step);
  counts->setTickCount(((top + step - 1) / step) + 1);

  drawn->addAxis(keys, lying ? Qt::AlignLeft : Qt::AlignBottom);
  drawn->addAxis(counts, lying ? Qt::AlignBottom : Qt::AlignLeft);
  series->attachAxis(keys);
  series->attachAxis(counts);
}

void AddPie(QChart* drawn, const exports::Chart& chart, const QFont& font) {
  auto* series = new QPieSeries;
  double total = 0;
  for (const exports::ChartSeries& each : chart.series) total += each.values.front();
  for (std::size_t s = 0; s < chart.series.size(); ++s) {
    const double value = chart.series[s].values.front();
    const QString percent = total > 0 ? QString::number(100.0 * value / total, 'f', 0) + QStringLiteral("%")
                                      : QStringLiteral("-");
    QPieSlice* slice = series->append(
        QStringLiteral("%1 %2（%3）").arg(ToDisplay(chart.series[s].name)).arg(value).arg(percent), value);
    slice->setColor(kKindColours[s % 2]);
    slice->setLabelFont(font);
    slice->setLabelVisible(value > 0);
  }
  series->setPieSize(0.6);
  drawn->addSeries(series);
}

// A new chart of the values, in the given font; the caller owns it.
QChart* MakeChart(const exports::Chart& chart, const QFont& font, bool wide) {
  auto* drawn = new QChart;
  drawn->setAnimationOptions(QChart::NoAnimation);
  QFont titleFont = font;
  titleFont.setBold(true);
  titleFont.setPixelSize(font.pixelSize() + 2);
  drawn->setTitleFont(titleFont);
  drawn->setTitle(ToDisplay(chart.caption));
  drawn->legend()->setFont(font);
  drawn->legend()->setAlignment(Qt::AlignBottom);
  drawn->setMargins(QMargins(2, 2, 2, 2));
  switch (chart.shape) {
    case exports::ChartShape::StackedColumns:
      AddBars(drawn, chart, new QStackedBarSeries, font, wide);
      break;
    case exports::ChartShape::StackedBars:
      AddBars(drawn, chart, new QHorizontalStackedBarSeries, font, wide);
      break;
    case exports::ChartShape::Pie:
      AddPie(drawn, chart, font);
      break;
  }
  return drawn;
}

}  // namespace

QWidget* MakeChartView(const exports::Chart& chart, const QFont& font, bool wide, QWidget* parent) {
  auto* view = new QChartView(MakeChart(chart, font, wide), parent);
  view->setRenderHint(QPainter::Antialiasing);
  return view;
}

void PaintChart(QPainter& painter, const exports::Chart& chart, const QFont& font, const QRectF& place,
                bool wide) {
  QGraphicsScene scene;
  QChart* drawn = MakeChart(chart, font, wide);
  scene.addItem(drawn);  // the scene owns the chart
  const QRectF laidOut(QPointF(0, 0), place.size() * 2);
  drawn->setGeometry(laidOut);
  // The chart lays itself out on the events of the scene.
  QCoreApplication::processEvents();
  scene.render(&painter, place, laidOut);
}

}  // namespace windows
