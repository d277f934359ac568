#include "setup/display_modes_sdl.h"

#include <SDL.h>

namespace setup {

std::vector<S_DISPLAY_MODE> C_SDL_DISPLAY_MODES::Modes() const {
    std::vector<S_DISPLAY_MODE> modes;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return modes;
    }
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) != 0) {
            continue;
        }
        // SDL counts an X8R8G8B8 mode as 24 bits per pixel in 4 bytes; Windows calls it 32.
        const int bits =
            std::max(int(SDL_BITSPERPIXEL(mode.format)), int(SDL_BYTESPERPIXEL(mode.format)) * 8);
        modes.push_back(S_DISPLAY_MODE{bits, mode.w, mode.h, mode.refresh_rate});
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return modes;
}

}  // namespace setup
