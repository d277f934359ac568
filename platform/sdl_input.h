#pragma once
// SDL events as the main window's input messages: keys as Windows virtual keys, typed text as
// bytes of the game's code page, pointer positions mapped from the window into the 1024 x 768
// frame the game draws (platform/letterbox.h), focus changes as activation. Alt+Enter is the
// window's own (full screen): no receiver sees its Return, pressed or released, whichever key
// the player lets go first.

#include <vector>

#include "platform/input_event.h"

union SDL_Event;

namespace platform {

// The window's geometry at the time of an event: its size in pointer units and its drawable
// size in pixels.
struct C_POINTER_MAP {
    int windowWidth = 1024;
    int windowHeight = 768;
    int drawableWidth = 1024;
    int drawableHeight = 768;
};

class C_SDL_INPUT {
public:
    // CODE_PAGE: platform::GameCodePage of the edition.
    explicit C_SDL_INPUT(const char* codePage) : m_codePage(codePage) {}

    // Appends the messages of every event waiting in SDL's queue to OUT; never waits.
    void Poll(const C_POINTER_MAP& map, std::vector<C_INPUT_EVENT>* out);
    // Appends the messages EVENT stands for to OUT (none for events the game does not take).
    void Translate(const SDL_Event& event, const C_POINTER_MAP& map,
                   std::vector<C_INPUT_EVENT>* out);

private:
    void Point(int windowX, int windowY, const C_POINTER_MAP& map);

    const char* m_codePage;
    // The last pointer position in view pixels: wheel messages carry it.
    int m_x = 0;
    int m_y = 0;
    // Return went down as Alt+Enter and has not come up yet.
    bool m_returnIsWindows = false;
};

}  // namespace platform
