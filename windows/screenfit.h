#pragma once
// A window whose controls stand in layouts, kept within the free area of its
// screen (a laptop's 1366×768 with its task bar, or a larger screen at 125 %
// or more), its frame included.

class QWidget;

namespace windows {

// Shrinks the window as far as the free area asks (never below what its
// layout needs, unless the area is smaller still), and moves it so that its
// frame lies on the screen.
void FitOnScreen(QWidget& window);

}  // namespace windows
