/*
 * Paints one chart over the whole widget, leaving the drawing to exports::PaintChart inside a
 * margin of four pixels.
 */
#include "windows/chartview.h"

#include <QPainter>

#include "exports/chartpainter.h"

namespace windows {

ChartView::ChartView(exports::Chart chart, const QFont& font, QWidget* parent)
    : QWidget(parent), chart_(std::move(chart)), font_(font) {
  // The table may be gone by the time of a repaint, so no pointer to it is kept.
  chart_.table = nullptr;
  // Qt then skips clearing the background; paintEvent must therefore fill the whole rectangle
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  exports::PaintChart(painter, chart_, font_, QRectF(rect()).adjusted(4, 4, -4, -4));
}

}  // namespace windows
