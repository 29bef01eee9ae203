#pragma once
// Tables on paper for the one-page forms (the day's journal, the monthly
// report): each column as wide as its texts, the long ones wrapped between
// words, drawn row by row in the papers' font. Qt GUI only.

#include <QColor>
#include <QPainter>
#include <QStringList>
#include <functional>
#include <vector>

namespace exports {

using PaperDraw = std::function<void(QPainter&)>;

inline const QColor kPaperHeaderFill(221, 235, 247);
inline const QColor kPaperRule(120, 120, 120);
// The body text of the forms, in points; no text is smaller.
inline constexpr double kPaperBody = 9;
inline constexpr double kGridPadX = 3;
inline constexpr double kGridPadY = 2.5;

// A table's cells as texts: the header first, then the rows.
struct Grid {
  std::vector<QStringList> rows;
  std::vector<double> widths;
  std::vector<bool> wraps;         // a column whose long texts wrap between words
  std::vector<bool> rightAligned;  // the counts
  std::vector<double> heights;     // of each row
};

// Sets the widths and heights: each column as wide as its widest text,
// header or cell; what is left of width goes to the columns that wrap, in
// the share of their widest texts, each at least as wide as its heading.
void SetGridWidths(Grid& grid, double width);

// Draws row r (the header when 0) with its top left corner at left, top.
PaperDraw GridRowDraw(const Grid& grid, std::size_t r, double left, double top);

// The boxes for the approvals, 校長, 教頭 and 養護教諭, each a label over a
// square for the seal, their right edge at right.
inline constexpr double kStampWidth = 54;
inline constexpr double kStampHeight = 42;
double ApprovalBoxesWidth();
double ApprovalBoxesHeight();
PaperDraw ApprovalBoxes(double right, double top);

}  // namespace exports
