// SDL events as the main window's input messages. The one test outside platform/ that builds SDL
// events itself: the translation is what it checks.

#include "platform/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "platform/keys.h"

namespace {

// The modifiers travel in the event itself, so a test can state that Alt is held without any real
// keyboard state. Fields not set here are zero, which also means that the key is not a repeat.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// The position is in window coordinates, before any scaling to the frame. SDL counts quick presses
// in clicks, so 2 marks the second press of a double click.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

TEST(SdlInput, EventsBecomeTheWindowsMessages) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // The middle of the window becomes the middle of the 1024 x 768 frame: (960 - 240) * 1024 /
    // 1440 = 512 and 540 * 768 / 1080 = 384.
    motion.motion.x = 960;
    motion.motion.y = 540;
    motion.motion.state = SDL_BUTTON_LMASK | SDL_BUTTON_MMASK;
    SDL_Event wheelUp{};
    wheelUp.type = SDL_MOUSEWHEEL;
    wheelUp.wheel.y = 1;
    // The same y of 1 with the direction flipped means the opposite turn, so this event must come
    // out as a wheel back.
    SDL_Event wheelFlipped = wheelUp;
    wheelFlipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The two bytes after the 'a' are one character in UTF-8. The expected messages are therefore
    // two, the second with its CP1252 code 0xE9.
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "a\xC3\xA9");
    SDL_Event quit{};
    quit.type = SDL_QUIT;

    using K = E_INPUT_KIND;
    // An empty list of messages means that the event is dropped. Escape and Backspace give their
    // Char along with the KeyDown because SDL sends no text input for them; the space bar does get
    // text input, so a Char from its key press would type it twice.
    struct C_CASE {
        const char* what;
        SDL_Event event;
        // The values in the rows stand for the kind, x, y, the buttons held, and the key or
        // character code, in that order.
        std::vector<C_INPUT_EVENT> messages;
    };
    // A 1920 x 1080 window: the frame is 1440 x 1080 from x = 240.
    const C_CASE cases[] = {
        {"close", quit, {{K::Close}}},
        {"window close", Window(SDL_WINDOWEVENT_CLOSE), {{K::Close}}},
        {"focus gained", Window(SDL_WINDOWEVENT_FOCUS_GAINED), {{K::Activate}}},
        {"focus lost", Window(SDL_WINDOWEVENT_FOCUS_LOST), {{K::Deactivate}}},
        {"resize", Window(SDL_WINDOWEVENT_RESIZED), {}},
        {"escape",
         Key(SDL_KEYDOWN, SDLK_ESCAPE),
         {{K::KeyDown, 0, 0, 0, 27}, {K::Char, 0, 0, 0, 27}}},
        {"space up", Key(SDL_KEYUP, SDLK_SPACE), {{K::KeyUp, 0, 0, 0, 32}}},
        {"space down: text input gives its character",
         Key(SDL_KEYDOWN, SDLK_SPACE),
         {{K::KeyDown, 0, 0, 0, 32}}},
        {"backspace",
         Key(SDL_KEYDOWN, SDLK_BACKSPACE),
         {{K::KeyDown, 0, 0, 0, 8}, {K::Char, 0, 0, 0, 8}}},
        {"delete", Key(SDL_KEYUP, SDLK_DELETE), {{K::KeyUp, 0, 0, 0, 0x2E}}},
        {"end", Key(SDL_KEYUP, SDLK_END), {{K::KeyUp, 0, 0, 0, 0x23}}},
        {"down arrow", Key(SDL_KEYDOWN, SDLK_DOWN), {{K::KeyDown, 0, 0, 0, 0x28}}},
        {"letter q", Key(SDL_KEYDOWN, SDLK_q), {{K::KeyDown, 0, 0, 0, 'Q'}}},
        {"digit 7", Key(SDL_KEYUP, SDLK_7), {{K::KeyUp, 0, 0, 0, '7'}}},
        {"F10", Key(SDL_KEYDOWN, SDLK_F10), {{K::KeyDown, 0, 0, 0, 0x79}}},
        {"keypad enter", Key(SDL_KEYUP, SDLK_KP_ENTER), {{K::KeyUp, 0, 0, 0, 13}}},
        {"unknown key", Key(SDL_KEYDOWN, SDLK_CAPSLOCK), {}},
        {"alt+enter toggles and reaches nobody",
         Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
         {{K::ToggleFullScreen}}},
        {"alt+enter release", Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), {}},
        {"text", text, {{K::Char, 0, 0, 0, 'a'}, {K::Char, 0, 0, 0, 0xE9}}},
        {"move", motion, {{K::MouseMove, 512, 384, kMouseLeftButton | kMouseMiddleButton, 0}}},
        {"left down over the left bar",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 1079),
         {{K::ButtonDown, 0, 767, 0, 0}}},
        {"left double click",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 960, 540, 2),
         {{K::DoubleClick, 512, 384, 0, 0}}},
        {"left up",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 960, 540, 2),
         {{K::ButtonUp, 512, 384, 0, 0}}},
        {"right down",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1679, 0),
         {{K::RightButtonDown, 1023, 0, 0, 0}}},
        {"right second press stays a press",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1679, 0, 2),
         {{K::RightButtonDown, 1023, 0, 0, 0}}},
        {"right up",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1679, 0),
         {{K::RightButtonUp, 1023, 0, 0, 0}}},
        {"middle down",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 960, 540),
         {{K::MiddleButtonDown, 512, 384, 0, 0}}},
        {"middle up",
         Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 960, 540),
         {{K::MiddleButtonUp, 512, 384, 0, 0}}},
        {"side button", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 960, 540), {}},
        {"wheel forward at the last pointer", wheelUp, {{K::WheelForward, 512, 384, 0, 0}}},
        {"flipped wheel", wheelFlipped, {{K::WheelBack, 512, 384, 0, 0}}},
    };
    // One translator serves all rows, so their order matters: the wheel events carry no position,
    // and the 512, 384 expected for them comes from the button rows at 960, 540 before them.
    // Likewise the Alt+Enter release stays silent because of the press in the row above it.
    platform::C_SDL_INPUT input("CP1252");
    // Window units per frame unit are 1440 / 1024 = 1.40625 both ways. So x = 1679 gives 1439 /
    // 1.40625 = 1023.3, cut to 1023, and y = 1079 gives 767.3, cut to 767. An x of 10 lies left of
    // the frame and is held at 0.
    const platform::C_POINTER_MAP map{1920, 1080, 1920, 1080};
    for (const C_CASE& c : cases) {
        std::vector<C_INPUT_EVENT> out;
        input.Translate(c.event, map, &out);
        EXPECT_EQ(out, c.messages) << c.what;
    }
}

// Alt+Enter toggles full screen once and its Return never reaches the game, whichever key is let
// go first: a Return that reached the receivers started a new game on the title and left the
// loading screen. A Return of its own afterwards is the game's again.
TEST(SdlInput, AltEnterIsTheWindowsWhicheverKeyComesUpFirst) {
    using K = E_INPUT_KIND;
    // Alt's own press and release are still delivered; just the Return is withheld.
    const C_INPUT_EVENT altDown{K::KeyDown, 0, 0, 0, keys::kAlt};
    const C_INPUT_EVENT altUp{K::KeyUp, 0, 0, 0, keys::kAlt};
    const C_INPUT_EVENT toggle{K::ToggleFullScreen};
    // Holding the keys makes SDL repeat the press with Alt still set. It must not toggle a second
    // time, or the window would flip back and forth.
    SDL_Event repeat = Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    repeat.key.repeat = 1;
    // Once Alt is up, a held Return repeats without the modifier and looks like an ordinary key.
    // The translator can drop it only by remembering that this press began as Alt+Enter.
    SDL_Event plainRepeat = Key(SDL_KEYDOWN, SDLK_RETURN);
    plainRepeat.key.repeat = 1;
    // In the keypad row no Alt press comes first, so the modifier in the event is enough to
    // toggle. In the last row the first release, though without Alt, is dropped and ends the
    // withholding; the next Return then gives its KeyDown, Char and KeyUp.
    const struct {
        const char* what;
        std::vector<SDL_Event> events;
        std::vector<C_INPUT_EVENT> messages;
    } cases[] = {
        {"Return up first",
         {Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), repeat,
          Key(SDL_KEYUP, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_LALT)},
         {altDown, toggle, altUp}},
        {"Alt up first",
         {Key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT), Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
          Key(SDL_KEYUP, SDLK_LALT), plainRepeat, Key(SDL_KEYUP, SDLK_RETURN)},
         {altDown, toggle, altUp}},
        {"right Alt and the keypad's Enter",
         {Key(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT), Key(SDL_KEYUP, SDLK_KP_ENTER)},
         {toggle}},
        {"a Return of its own afterwards",
         {Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), Key(SDL_KEYUP, SDLK_RETURN),
          Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN)},
         {toggle,
          {K::KeyDown, 0, 0, 0, keys::kReturn},
          {K::Char, 0, 0, 0, keys::kReturn},
          {K::KeyUp, 0, 0, 0, keys::kReturn}}},
    };
    for (const auto& c : cases) {
        // A new translator for each row, since a Return still withheld at the end of one row would
        // swallow keys of the next.
        platform::C_SDL_INPUT input("CP1252");
        std::vector<C_INPUT_EVENT> out;
        for (const SDL_Event& event : c.events) {
            // Key events have no position, so a default map will do. Translate appends to the
            // list, which lets one list collect the messages of the whole sequence.
            input.Translate(event, platform::C_POINTER_MAP{}, &out);
        }
        // The full sequence is compared, so a stray Return or a second toggle fails the row as
        // surely as a lost message.
        EXPECT_EQ(out, c.messages) << c.what;
    }
}

}  // namespace
