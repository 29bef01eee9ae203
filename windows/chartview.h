#pragma once
// A chart of a report on the screen, drawn as the PDF and the printer draw it.

#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

#include "exports/charts.h"

namespace windows {

class ChartView : public QWidget {
  Q_OBJECT

 public:
  // The chart is kept by value: its categories and values, not the table
  // that it was taken from.
  ChartView(exports::Chart chart, const QFont& font, QWidget* parent = nullptr);

  const exports::Chart& Chart() const { return chart_; }

  // The chart as a picture of that size in pixels, for a newsletter
  // (保健だより): drawn as on the screen, its text sized to the picture.
  QImage Picture(QSize size = {1200, 800}) const;

  // Copies the picture to the clipboard.
  void CopyPicture() const;

  // What 画像として保存 of the chart's menu does; without it the menu only
  // copies.
  void SetSaveHandler(std::function<void()> save) { save_ = std::move(save); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  exports::Chart chart_;
  QFont font_;
  std::function<void()> save_;
};

}  // namespace windows
