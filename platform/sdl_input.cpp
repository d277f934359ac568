/*
 * Drains SDL's event queue and turns each event into zero, one or several input messages, appended
 * in the order they arrived. Poll feeds Translate, which handles one event per call; window, key
 * and text events push their messages and return at once, while pointer events leave the switch to
 * have a position filled in at the end. Two things outlive a call: the last mapped pointer
 * position, and the flag that keeps an Alt+Enter press from the receivers until Return is
 * released.
 */
#include "platform/sdl_input.h"

#include <SDL.h>

#include "platform/code_page.h"
#include "platform/keys.h"
#include "platform/letterbox.h"

namespace platform {

namespace {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// Motion events carry the buttons but no modifiers, so Shift and Control come from SDL's current
// keyboard state, not from the event itself.
uint32_t ButtonBits(uint32_t sdlButtons) {
    uint32_t bits = 0;
    if (sdlButtons & SDL_BUTTON_LMASK) {
        bits |= kMouseLeftButton;
    }
    if (sdlButtons & SDL_BUTTON_RMASK) {
        bits |= kMouseRightButton;
    }
    if (sdlButtons & SDL_BUTTON_MMASK) {
        bits |= kMouseMiddleButton;
    }
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT) {
        bits |= kMouseShift;
    }
    if (mods & KMOD_CTRL) {
        bits |= kMouseControl;
    }
    return bits;
}

}  // namespace

void C_SDL_INPUT::Poll(const C_POINTER_MAP& map, std::vector<C_INPUT_EVENT>* out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event, map, out);
    }
}

void C_SDL_INPUT::Point(int windowX, int windowY, const C_POINTER_MAP& map) {
    WindowToFrame(windowX, windowY, map.windowWidth, map.windowHeight, map.drawableWidth,
                  map.drawableHeight, kFrameWidth, kFrameHeight, &m_x, &m_y);
}

void C_SDL_INPUT::Translate(const SDL_Event& event, const C_POINTER_MAP& map,
                            std::vector<C_INPUT_EVENT>* out) {
    C_INPUT_EVENT e;
    switch (event.type) {
        case SDL_QUIT:
            e.kind = E_INPUT_KIND::Close;
            out->push_back(e);
            return;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                e.kind = E_INPUT_KIND::Close;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                e.kind = E_INPUT_KIND::Activate;
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                e.kind = E_INPUT_KIND::Deactivate;
            } else {
                return;
            }
            out->push_back(e);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            const int key = keys::FromSdl(event.key.keysym.sym);
            if (key == keys::kReturn && down && (event.key.keysym.mod & KMOD_ALT)) {
                // Only the first press toggles: key repeats arrive as further SDL_KEYDOWN events,
                // find the flag set and are swallowed, so holding Alt+Enter does not flip the
                // window back and forth.
                if (!m_returnIsWindows) {
                    m_returnIsWindows = true;
                    e.kind = E_INPUT_KIND::ToggleFullScreen;
                    out->push_back(e);
                }
                return;
            }
            if (key == keys::kReturn && m_returnIsWindows) {
                // The rest of Alt+Enter, even once Alt is up (or SDL has dropped it while the
                // window changed): its repeats and its release are the window's too.
                m_returnIsWindows = down;
                return;
            }
            // Keys that map to 0 have no message. Any text they type still arrives separately as
            // SDL_TEXTINPUT.
            if (key == 0) {
                return;
            }
            e.kind = down ? E_INPUT_KIND::KeyDown : E_INPUT_KIND::KeyUp;
            e.key = key;
            out->push_back(e);
            // Windows gives these keys character messages too; SDL's text input does not.
            if (down && keys::GivesCharacter(key)) {
                // The same message is pushed again with only its kind changed, so the character
                // code equals the key code and follows its KeyDown.
                e.kind = E_INPUT_KIND::Char;
                out->push_back(e);
            }
            return;
        }
        case SDL_TEXTINPUT:
            for (const char byte : Utf8ToCodePage(event.text.text, m_codePage)) {
                e.kind = E_INPUT_KIND::Char;
                // Going through unsigned char keeps bytes from 0x80 up positive where char is
                // signed: 0xE9 becomes 233, not -23.
                e.key = static_cast<unsigned char>(byte);
                out->push_back(e);
            }
            return;
        case SDL_MOUSEMOTION:
            Point(event.motion.x, event.motion.y, map);
            e.kind = E_INPUT_KIND::MouseMove;
            e.buttons = ButtonBits(event.motion.state);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            Point(event.button.x, event.button.y, map);
            if (event.button.button == SDL_BUTTON_LEFT) {
                // The second press of a double click is a double click instead of a press,
                // as a window class with double clicks gets it.
                e.kind = !down                      ? E_INPUT_KIND::ButtonUp
                         : event.button.clicks == 2 ? E_INPUT_KIND::DoubleClick
                                                    : E_INPUT_KIND::ButtonDown;
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                e.kind = down ? E_INPUT_KIND::RightButtonDown : E_INPUT_KIND::RightButtonUp;
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                e.kind = down ? E_INPUT_KIND::MiddleButtonDown : E_INPUT_KIND::MiddleButtonUp;
            } else {
                return;
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            int y = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
                // A flipped direction means SDL reports the values reversed; negating them
                // restores positive as away from the user.
                y = -y;
            }
            // A purely horizontal scroll has y of 0 and gives no message. Otherwise only the sign
            // counts: y of 3 still yields one WheelForward.
            if (y == 0) {
                return;
            }
            e.kind = y > 0 ? E_INPUT_KIND::WheelForward : E_INPUT_KIND::WheelBack;
            break;
        }
        default:
            return;
    }
    // Motion and button events have just updated this position through Point; a wheel event reuses
    // the one left by the last of them.
    e.x = m_x;
    e.y = m_y;
    out->push_back(e);
}

}  // namespace platform
