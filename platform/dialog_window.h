#pragma once
// Shows a dialog template in an SDL2 window of its own and runs it until it ends: the
// presenter of the dialogs the game describes in code (the level chooser).

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/dialog_screen.h"

namespace platform {

// Runs the dialog modally and returns its result. -1, with the reason in *ERROR, when the
// template cannot be read or no window can be shown: no display, or a video driver that shows
// nothing (offscreen, dummy), where waiting for a choice would never end.
int RunDialogTemplate(const uint8_t* bytes, size_t size, C_DIALOG_PROCEDURE& procedure,
                      std::string* error);

}  // namespace platform
