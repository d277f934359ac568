#pragma once
// The game's window with its OpenGL 3.3 core context, over SDL2. The render device draws into
// it and presents with SwapBuffers. With SDL_VIDEODRIVER=offscreen the same code runs headless
// (Mesa llvmpipe), which is how the rendering tests run.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/message_box.h"

struct SDL_Window;

namespace platform {

struct C_SCREEN_MODE {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz, 0 when unknown
};

// The desktop mode of the primary display. False (and *mode untouched) without a display.
bool GetDesktopDisplayMode(C_SCREEN_MODE* mode);

// For programs that run the game without a player (tools, tests): windows open on no display
// and sound goes to no device. Call before anything starts SDL.
void UseHeadlessDrivers();

// Shows or hides the system's mouse pointer over the game's windows; nothing before a window
// layer has started.
void ShowSystemCursor(bool show);

struct C_WINDOW_SETTINGS {
    std::string title = "Vorn";
    // Client size. In full screen a width or height of 0 takes the desktop's.
    int width = 1024;
    int height = 768;
    bool fullScreen = false;
    int refreshRate = 0;     // full screen only; 0 keeps the desktop's
    bool hidden = false;     // for tools and tests that only need the context
    bool vsync = false;      // presenting waits for the display's refresh
    bool resizable = false;  // the player may resize and maximise a windowed window
};

class C_GL_WINDOW {
public:
    // Opens the window, windowed and centred on the desktop or full screen in the closest mode
    // the display offers, and makes its context current. Null on failure; the reason is in
    // *error when error is not null.
    static std::unique_ptr<C_GL_WINDOW> Create(const C_WINDOW_SETTINGS& settings,
                                               std::string* error = nullptr);
    ~C_GL_WINDOW();
    C_GL_WINDOW(const C_GL_WINDOW&) = delete;
    C_GL_WINDOW& operator=(const C_GL_WINDOW&) = delete;

    bool MakeCurrent();
    void SwapBuffers();
    // Address of an OpenGL function of this context's driver, null when it has none.
    void* GetProcAddress(const char* name) const;

    // Size of the default framebuffer in pixels, as the window system has the window now: a
    // full-screen switch that nothing carried out (X11 without a window manager) leaves the
    // window as it was, though SDL then takes the screen's size for the window's.
    void GetDrawableSize(int* width, int* height) const;
    int DrawableWidth() const;
    int DrawableHeight() const;
    bool IsFullScreen() const { return m_fullScreen; }
    // Size of the window in the units its pointer positions use (a HiDPI drawable is larger),
    // as real as the drawable's.
    void GetWindowSize(int* width, int* height) const;
    // Between window and full screen at run time: full screen in the mode asked for at
    // creation, or the desktop's when the window was created windowed. False when SDL refuses;
    // the window then stays as it was.
    bool SetFullScreen(bool fullScreen);
    void Show();
    // Resizes the client area of a windowed window (a dimension of 0 keeps the current one).
    void SetClientSize(int width, int height);
    // Whether presenting waits for the display's refresh. False when the driver cannot say.
    bool SetVsync(bool vsync);

    // SDL's id of the window, for matching events to it.
    std::uint32_t Id() const;
    SDL_Window* Handle() const { return m_window; }

private:
    C_GL_WINDOW() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;  // SDL_GLContext
    bool m_fullScreen = false;
    bool m_modeFullScreen = false;  // created full screen in a display mode of its own
    bool m_videoStarted = false;
};

// Shows message boxes as SDL message boxes, parented to no window so that they also work
// before the main window exists. Install with SetMessageBoxPresenter.
class C_SDL_MESSAGE_BOX_PRESENTER : public C_MESSAGE_BOX_PRESENTER {
public:
    void Show(std::string_view text, std::string_view caption, E_MESSAGE_BOX_KIND kind) override;
};

}  // namespace platform
