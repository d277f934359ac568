#include "platform/window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <stdlib.h>

namespace platform {

namespace {

// SDL counts initialisations per subsystem, so every window starts and stops video for
// itself and the event layer may do the same.
bool StartVideo(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    return true;
}

// The OpenGL driver, once loaded, stays loaded until the process ends: unloading it with the
// last window drops the only pointers to the caches it keeps (which the leak checker then blames
// on us), and loading it again costs a second start-up of the driver. One reference to the video
// subsystem and one to the driver are taken the first time a window is made, and never given
// back.
void KeepGlDriverLoaded() {
    static const bool kept = [] {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)kept;
}

// The window's size as the X server has it, when it is an X11 window: SDL's own size is what
// it last asked for or was told, and a full-screen request that no window manager carries out
// changes SDL's size but not the window's.
bool GetX11WindowSize(SDL_Window* window, int* width, int* height) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    // SDL has loaded the X11 client library to drive the window; the question goes to that one,
    // so that no program links X11 for a window it may never open.
    using F_GET_GEOMETRY = decltype(&XGetGeometry);
    static const F_GET_GEOMETRY getGeometry = [] {
        void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        return library != nullptr ? F_GET_GEOMETRY(dlsym(library, "XGetGeometry")) : nullptr;
    }();
    ::Window root = 0;
    int x = 0;
    int y = 0;
    unsigned w = 0;
    unsigned h = 0;
    unsigned border = 0;
    unsigned depth = 0;
    if (getGeometry == nullptr || getGeometry(info.info.x11.display, info.info.x11.window, &root,
                                              &x, &y, &w, &h, &border, &depth) == 0) {
        return false;
    }
    *width = int(w);
    *height = int(h);
    return true;
#else
    (void)window, (void)width, (void)height;
    return false;
#endif
}

void SetError(std::string* error, const char* what) {
    if (error != nullptr) {
        *error = std::string(what) + ": " + SDL_GetError();
    }
}

}  // namespace

bool GetDesktopDisplayMode(C_SCREEN_MODE* mode) {
    if (!StartVideo(nullptr)) {
        return false;
    }
    SDL_DisplayMode desktop{};
    const bool ok = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    if (ok) {
        mode->width = desktop.w;
        mode->height = desktop.h;
        mode->refreshRate = desktop.refresh_rate;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void ShowSystemCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

std::unique_ptr<C_GL_WINDOW> C_GL_WINDOW::Create(const C_WINDOW_SETTINGS& settings,
                                                 std::string* error) {
    std::unique_ptr<C_GL_WINDOW> window(new C_GL_WINDOW());
    if (!StartVideo(error)) {
        return nullptr;
    }
    window->m_videoStarted = true;
    KeepGlDriverLoaded();

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The device's depth-stencil surface is 24-bit depth with 8 bits of stencil.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    int width = settings.width;
    int height = settings.height;
    SDL_DisplayMode desktop{};
    const bool haveDesktop = SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    if (settings.fullScreen && haveDesktop) {
        if (width <= 0) {
            width = desktop.w;
        }
        if (height <= 0) {
            height = desktop.h;
        }
    }
    if (width <= 0) {
        width = 1024;
    }
    if (height <= 0) {
        height = 768;
    }

    // A full-screen window gets its display mode before it is shown, so the mode switches
    // once.
    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= settings.hidden || settings.fullScreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (settings.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN;
    }
    if (settings.resizable) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    }
    window->m_window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window->m_window == nullptr) {
        SetError(error, "SDL_CreateWindow");
        return nullptr;
    }
    window->m_fullScreen = settings.fullScreen;
    window->m_modeFullScreen = settings.fullScreen;
    if (settings.fullScreen) {
        SDL_DisplayMode wanted{};
        wanted.w = width;
        wanted.h = height;
        wanted.refresh_rate = settings.refreshRate;
        SDL_DisplayMode closest{};
        // The display's mode closest to the one asked for; without any, SDL picks its own
        // for the window's size.
        if (SDL_GetClosestDisplayMode(0, &wanted, &closest) != nullptr) {
            SDL_SetWindowDisplayMode(window->m_window, &closest);
        }
        if (!settings.hidden) {
            SDL_ShowWindow(window->m_window);
        }
    }

    window->m_context = SDL_GL_CreateContext(window->m_window);
    if (window->m_context == nullptr) {
        SetError(error, "SDL_GL_CreateContext");
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window->m_window, window->m_context) != 0) {
        SetError(error, "SDL_GL_MakeCurrent");
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    return window;
}

C_GL_WINDOW::~C_GL_WINDOW() {
    if (m_context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool C_GL_WINDOW::MakeCurrent() {
    return SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context)) == 0;
}

void C_GL_WINDOW::SwapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

void* C_GL_WINDOW::GetProcAddress(const char* name) const {
    return SDL_GL_GetProcAddress(name);
}

void C_GL_WINDOW::GetDrawableSize(int* width, int* height) const {
    // SDL2 on X11 has no HiDPI scaling: there the window's pixels are the drawable's.
    if (!GetX11WindowSize(m_window, width, height)) {
        SDL_GL_GetDrawableSize(m_window, width, height);
    }
}

int C_GL_WINDOW::DrawableWidth() const {
    int width = 0;
    int height = 0;
    GetDrawableSize(&width, &height);
    return width;
}

int C_GL_WINDOW::DrawableHeight() const {
    int width = 0;
    int height = 0;
    GetDrawableSize(&width, &height);
    return height;
}

void C_GL_WINDOW::SetClientSize(int width, int height) {
    if (m_fullScreen) {
        return;
    }
    int currentWidth = 0;
    int currentHeight = 0;
    SDL_GetWindowSize(m_window, &currentWidth, &currentHeight);
    SDL_SetWindowSize(m_window, width > 0 ? width : currentWidth,
                      height > 0 ? height : currentHeight);
}

void C_GL_WINDOW::GetWindowSize(int* width, int* height) const {
    int w = 0;
    int h = 0;
    if (!GetX11WindowSize(m_window, &w, &h)) {
        SDL_GetWindowSize(m_window, &w, &h);
    }
    if (width != nullptr) {
        *width = w;
    }
    if (height != nullptr) {
        *height = h;
    }
}

bool C_GL_WINDOW::SetFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) {
        return true;
    }
    Uint32 flags = 0;
    if (fullScreen) {
        flags = m_modeFullScreen ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    if (SDL_SetWindowFullscreen(m_window, flags) != 0) {
        return false;
    }
    m_fullScreen = fullScreen;
    return true;
}

void C_GL_WINDOW::Show() {
    SDL_ShowWindow(m_window);
}

bool C_GL_WINDOW::SetVsync(bool vsync) {
    return SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0;
}

std::uint32_t C_GL_WINDOW::Id() const {
    return SDL_GetWindowID(m_window);
}

void C_SDL_MESSAGE_BOX_PRESENTER::Show(std::string_view text, std::string_view caption,
                                       E_MESSAGE_BOX_KIND kind) {
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (kind == E_MESSAGE_BOX_KIND::Warning) {
        flags = SDL_MESSAGEBOX_WARNING;
    } else if (kind == E_MESSAGE_BOX_KIND::Error) {
        flags = SDL_MESSAGEBOX_ERROR;
    }
    const std::string textCopy(text);
    const std::string captionCopy(caption);
    // Without a display (headless runs) this fails; stderr already has the text.
    SDL_ShowSimpleMessageBox(flags, captionCopy.c_str(), textCopy.c_str(), nullptr);
}

}  // namespace platform
