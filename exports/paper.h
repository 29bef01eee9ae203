#pragma once
// What every paper of the program shares: its font, its A4 page, and the
// application that fonts need when the command line draws without one. Qt
// GUI only, no widgets.

#include <QFont>
#include <QGuiApplication>
#include <memory>

class QPdfWriter;

namespace exports {

// The papers' face at a size in points, for a painter that draws in points.
QFont PaperFont(double points, bool bold = false);

// A4 portrait with margins of 15 mm, at 300 dots per inch.
void SetUpA4(QPdfWriter& writer);

// The application that the fonts need, made for the call when the program
// runs without one (as from the command line); none when there is one.
std::unique_ptr<QGuiApplication> ApplicationForCall();

}  // namespace exports
