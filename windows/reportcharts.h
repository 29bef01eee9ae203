#pragma once
// The charts of a report drawn with Qt Charts, for the statistics window, the
// PDF and the print alike.

#include <QFont>

#include "exports/charts.h"

class QChart;

namespace windows {

// A new chart of the values, in the given font; the caller owns it. A wide
// chart takes the whole width of its page, where more keys fit side by side.
QChart* MakeChart(const exports::Chart& chart, const QFont& font, bool wide);

}  // namespace windows
