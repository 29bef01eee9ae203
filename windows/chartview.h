#pragma once
// A chart of a report on the screen, drawn as the PDF and the printer draw it.

#include <QFont>
#include <QWidget>

#include "exports/charts.h"

namespace windows {

class ChartView : public QWidget {
  Q_OBJECT

 public:
  // The chart is kept by value: its categories and values, not the table
  // that it was taken from.
  ChartView(exports::Chart chart, const QFont& font, QWidget* parent = nullptr);

  const exports::Chart& Chart() const { return chart_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  exports::Chart chart_;
  QFont font_;
};

}  // namespace windows
