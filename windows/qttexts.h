#pragma once
// Qt's own texts in Japanese: the file and print dialogs, the context menu
// of every text box, the buttons of Qt's standard boxes. The program's own
// texts are Japanese already; these follow them whatever the system's
// language.

namespace windows {

// Installs the Japanese translation of Qt's texts into the running
// application. False when it cannot be read (the texts then stay English).
bool InstallJapaneseQtTexts();

}  // namespace windows
