#pragma once
// The display modes of the primary display, asked from SDL2.

#include "setup/setup_settings.h"

namespace setup {

class C_SDL_DISPLAY_MODES : public C_DISPLAY_MODE_SOURCE {
public:
    // Empty when SDL has no video (no display).
    std::vector<S_DISPLAY_MODE> Modes() const override;
};

}  // namespace setup
