#pragma once
// How the game's frames reach the player. The game always draws its 1024 x 768 frame into an
// off-screen target; a real window shows it scaled to the drawable with the aspect kept
// (black bars), so the window can be resized, maximised or made full screen. Headless (tools,
// tests; SDL_VIDEODRIVER=offscreen) the window is never shown and frames are only read back.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl_input.h"

class C_GL_DEVICE;
namespace platform {
class C_GL_WINDOW;
}

struct C_PRESENTATION_SETTINGS {
    std::string title = "VornIV";
    bool headless = false;
    bool fullScreen = false;
    // Full-screen display mode; 0 x 0 is the desktop's, refresh 0 keeps the desktop's.
    int width = 0;
    int height = 0;
    int refreshRate = 0;
};

class C_PRESENTATION {
public:
    static constexpr int kFrameWidth = 1024;
    static constexpr int kFrameHeight = 768;

    // Opens the window (windowed: 1024 x 768 client area, centred, resizable) and the OpenGL
    // device that draws the frame off-screen; the device is handed to the view through
    // TakeDevice. Null on failure, with *error (when given) saying why.
    static std::unique_ptr<C_PRESENTATION> Open(const C_PRESENTATION_SETTINGS& settings,
                                                std::string* error = nullptr);
    ~C_PRESENTATION();
    C_PRESENTATION(const C_PRESENTATION&) = delete;
    C_PRESENTATION& operator=(const C_PRESENTATION&) = delete;

    // The device, once; it must be destroyed before the presentation.
    std::unique_ptr<C_GL_DEVICE> TakeDevice();
    // The owner of the taken device destroyed it: no more frames to read.
    void ForgetDevice() { m_device = nullptr; }

    bool Headless() const { return m_headless; }
    bool IsFullScreen() const;
    // Alt+Enter: window <-> full screen for this session (nothing headless).
    void ToggleFullScreen();
    // The window's geometry for mapping pointer positions into the frame.
    platform::C_POINTER_MAP PointerMap() const;
    // The last frame drawn as 1024 x 768 RGBA, top row first. False while there is no device
    // or nothing could be read.
    bool ReadFrame(std::vector<uint8_t>* rgba) const;

    platform::C_GL_WINDOW* Window() const { return m_window.get(); }

private:
    C_PRESENTATION() = default;

    std::unique_ptr<platform::C_GL_WINDOW> m_window;
    std::unique_ptr<C_GL_DEVICE> m_ownedDevice;
    C_GL_DEVICE* m_device = nullptr;  // owned by the view once taken
    bool m_headless = false;
};
