// The window on a real X server with no window manager (ctest runs it under xvfb-run): there a
// full-screen switch is never carried out, while SDL takes the screen's size for the window's.
// The window's sizes must stay the real ones, or the frame is drawn for the screen and cropped
// and pointer positions miss.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window.h"

namespace {

// Lets the X server and SDL exchange what the switch caused.
void Settle() {
    for (int i = 0; i < 25; ++i) {
        SDL_PumpEvents();
        SDL_Delay(20);
    }
}

void ExpectRealSize(const platform::C_GL_WINDOW& window, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(window.DrawableWidth(), 1024);
    EXPECT_EQ(window.DrawableHeight(), 768);
    int width = 0;
    int height = 0;
    window.GetWindowSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST(WindowOnX11, FullScreenThatNoWindowManagerMadeKeepsTheRealSize) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        GTEST_SKIP() << "no X server (xvfb-run is not installed)";
    }
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform::C_WINDOW_SETTINGS settings;
    settings.resizable = true;
    std::string error;
    std::unique_ptr<platform::C_GL_WINDOW> window = platform::C_GL_WINDOW::Create(settings, &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    Settle();
    ExpectRealSize(*window, "windowed");
    int sdlWidth = 0;
    ASSERT_TRUE(window->SetFullScreen(true));
    Settle();
    SDL_GetWindowSize(window->Handle(), &sdlWidth, nullptr);
    EXPECT_EQ(sdlWidth, 1280) << "SDL no longer takes the screen's size; this test shows nothing";
    ExpectRealSize(*window, "after the switch to full screen");
    ASSERT_TRUE(window->SetFullScreen(false));
    Settle();
    ExpectRealSize(*window, "back in the window");
}

}  // namespace
