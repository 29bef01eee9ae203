#pragma once
// The charts of a report drawn with QPainter: the same drawing on the screen,
// in the PDF and on the printer. Qt GUI only, no widgets.

#include <QFont>
#include <QRectF>

#include "exports/charts.h"

class QPainter;

namespace exports {

// Draws the chart into place on painter: its title at the top, its legend at
// the bottom, and its columns, bars or pie between, every label in font.
void PaintChart(QPainter& painter, const Chart& chart, const QFont& font, const QRectF& place);

}  // namespace exports
