/*
 * Draws a chart in a widget and, through the same PaintChart call, into an image of a chosen size,
 * which the context menu can copy; its save entry runs a handler set from outside.
 */
#include "windows/chartview.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include "exports/chartpainter.h"

namespace windows {

ChartView::ChartView(exports::Chart chart, const QFont& font, QWidget* parent)
    : QWidget(parent), chart_(std::move(chart)), font_(font) {
  // The copy draws from its own categories and values; clearing the pointer keeps it from reaching
  // a table that may be gone.
  chart_.table = nullptr;
  // Qt then erases nothing before painting, so paintEvent must fill its whole area.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  exports::PaintChart(painter, chart_, font_, QRectF(rect()).adjusted(4, 4, -4, -4));
}

QImage ChartView::Picture(QSize size) const {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The text as large against the picture as against a chart on the screen
  // of its usual height.
  QFont font = font_;
  const int pixels = font_.pixelSize() > 0 ? font_.pixelSize() : 12;
  // For the usual 800 pixels of height, 800 / 36 gives 22; at 360 it gives 10, and a 12-pixel font
  // stays 12.
  font.setPixelSize(std::max(pixels, size.height() / 36));
  exports::PaintChart(painter, chart_, font, QRectF(QPointF(0, 0), QSizeF(size)).adjusted(8, 8, -8, -8));
  return image;
}

void ChartView::CopyPicture() const { QGuiApplication::clipboard()->setImage(Picture()); }

void ChartView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("ChartMenu"));
  QAction* copy = menu.addAction(QStringLiteral("画像をコピー"));
  copy->setObjectName(QStringLiteral("CopyPicture"));
  connect(copy, &QAction::triggered, this, &ChartView::CopyPicture);
  if (save_) {
    QAction* save = menu.addAction(QStringLiteral("画像として保存（PNG）…"));
    save->setObjectName(QStringLiteral("SavePicture"));
    connect(save, &QAction::triggered, this, [this] { save_(); });
  }
  menu.exec(event->globalPos());
}

}  // namespace windows
