#pragma once
// What both setup programs do before and around their dialog.

#include <string_view>

class QDialog;

namespace setup {

// Whether a window can be shown: QT_QPA_PLATFORM names a platform that needs no display or
// has the one it needs, or DISPLAY or WAYLAND_DISPLAY is set.
bool HaveDisplay();

// The start of a setup program NAME: without a display one stderr line and false (the program
// then exits non-zero at once, and the game that waits for it goes on). Otherwise the working
// directory becomes the program folder, where Options.ini and Lang.txt live, however the program
// was started.
bool StartSetupProgram(std::string_view name);

// With "--exit-when-shown" among the arguments, DIALOG closes as cancelled as soon as it has
// been shown (for measuring the start-up).
void CloseOnceShownWhenAsked(QDialog& dialog, int argc, char** argv);

}  // namespace setup
