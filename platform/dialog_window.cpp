/*
 * Runs one dialog from template bytes to its result. The bytes are parsed, SDL video is started,
 * and a screen object takes over the parsed template. Each pass of the loop has the screen draw
 * into a pixel buffer, copies that to the window and turns SDL events into calls on the screen,
 * until the screen reports its end. The window is destroyed before the video object leaves scope.
 */
#include "platform/dialog_window.h"

#include <SDL.h>

#include <cstring>
#include <vector>

namespace platform {
namespace {

void SetError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

// SDL's video subsystem for the life of one dialog.
class C_VIDEO {
public:
    // SDL counts subsystem starts, so a failed start must not be paired with a quit, which could
    // end video that other code started.
    C_VIDEO() : m_started(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~C_VIDEO() {
        if (m_started) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
    bool Started() const { return m_started; }

private:
    bool m_started;
};

void Dispatch(const SDL_Event& event, C_DIALOG_SCREEN& screen) {
    switch (event.type) {
        case SDL_QUIT:
            screen.Close();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                screen.Close();
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                screen.Click(event.button.x, event.button.y);
            }
            break;
        // Only the scroll amount is taken from the event; the pointer position is queried
        // separately, in the window coordinates clicks use.
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            screen.Wheel(x, y, event.wheel.y);
            break;
        }
        case SDL_TEXTINPUT:
            screen.Type(event.text.text);
            break;
        // Printable characters arrive through SDL_TEXTINPUT, so letter keys are ignored here;
        // passing them on as well could enter them twice.
        case SDL_KEYDOWN:
            switch (event.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    screen.Key(E_DIALOG_KEY::Return);
                    break;
                case SDLK_ESCAPE:
                    screen.Key(E_DIALOG_KEY::Escape);
                    break;
                case SDLK_UP:
                    screen.Key(E_DIALOG_KEY::Up);
                    break;
                case SDLK_DOWN:
                    screen.Key(E_DIALOG_KEY::Down);
                    break;
                case SDLK_HOME:
                    screen.Key(E_DIALOG_KEY::Home);
                    break;
                case SDLK_END:
                    screen.Key(E_DIALOG_KEY::End);
                    break;
                case SDLK_BACKSPACE:
                    screen.Key(E_DIALOG_KEY::Backspace);
                    break;
                case SDLK_TAB:
                    screen.Key(E_DIALOG_KEY::Tab);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace

int RunDialogTemplate(const uint8_t* bytes, size_t size, C_DIALOG_PROCEDURE& procedure,
                      std::string* error) {
    S_DIALOG_TEMPLATE dialog;
    if (!ReadDialogTemplate(bytes, size, &dialog)) {
        SetError(error, "the dialog template is broken");
        return -1;
    }
    C_VIDEO video;
    if (!video.Started()) {
        SetError(error, std::string("no display to show the dialog on (") + SDL_GetError() + ")");
        return -1;
    }
    // SDL also starts successfully with its dummy and offscreen drivers, so Started() alone does
    // not prove a visible display. The null test must precede strcmp.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
        std::strcmp(driver, "dummy") == 0) {
        SetError(error, std::string("no display to show the dialog on (video driver ") +
                            (driver != nullptr ? driver : "none") + ")");
        return -1;
    }
    C_DIALOG_SCREEN screen(std::move(dialog), procedure);
    SDL_Window* window =
        SDL_CreateWindow(screen.Title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         screen.Width(), screen.Height(), SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        SetError(error, std::string("the dialog window cannot be made: ") + SDL_GetError());
        return -1;
    }
    screen.Start();
    SDL_StartTextInput();
    std::vector<uint32_t> pixels;
    while (!screen.Ended()) {
        screen.Draw(pixels);
        // Fetched anew each pass because resizing the window invalidates its surface. The window
        // owns it, so it is not freed here.
        SDL_Surface* target = SDL_GetWindowSurface(window);
        // The surface borrows the buffer without copying it, so the pixels must stay in place
        // until SDL_FreeSurface. The pitch is in bytes: a width of 300 gives rows of 1200.
        SDL_Surface* picture =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), screen.Width(), screen.Height(), 32,
                                               screen.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (target != nullptr && picture != nullptr) {
            SDL_BlitSurface(picture, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(window);
        }
        SDL_FreeSurface(picture);
        SDL_Event event;
        // The timeout leads back to Draw after about 100 ms even without input. Queued events are
        // handled before the next redraw, but none after the one that ends the dialog.
        if (SDL_WaitEventTimeout(&event, 100) != 0) {
            do {
                Dispatch(event, screen);
            } while (!screen.Ended() && SDL_PollEvent(&event) != 0);
        }
    }
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
    return screen.Result();
}

}  // namespace platform
