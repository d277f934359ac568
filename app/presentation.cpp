/*
 * Creates the window and the OpenGL device on it, then serves frame reading, full-screen switching
 * and pointer geometry. Open() returns an object only when both parts were made. The device's
 * ownership can leave through TakeDevice() while a plain pointer stays behind for ReadFrame().
 */
#include "app/presentation.h"

#include "engine/render/gl/gl_device.h"
#include "platform/window.h"

std::unique_ptr<C_PRESENTATION> C_PRESENTATION::Open(const C_PRESENTATION_SETTINGS& settings,
                                                     std::string* error) {
    std::unique_ptr<C_PRESENTATION> presentation(new C_PRESENTATION());
    presentation->m_headless = settings.headless;
    platform::C_WINDOW_SETTINGS window;
    window.title = settings.title;
    window.hidden = settings.headless;
    window.resizable = !settings.headless;
    // Headless overrides full screen, so such a run takes the fixed frame size below and ignores
    // the requested display mode.
    window.fullScreen = settings.fullScreen && !settings.headless;
    if (window.fullScreen) {
        window.width = settings.width;
        window.height = settings.height;
        window.refreshRate = settings.refreshRate;
    } else {
        window.width = kFrameWidth;
        window.height = kFrameHeight;
    }
    presentation->m_window = platform::C_GL_WINDOW::Create(window, error);
    if (!presentation->m_window) {
        return nullptr;
    }
    presentation->m_ownedDevice = C_GL_DEVICE::Create(presentation->m_window.get(), true, error);
    if (!presentation->m_ownedDevice) {
        return nullptr;
    }
    presentation->m_device = presentation->m_ownedDevice.get();
    presentation->m_device->SetShowOnWindow(!settings.headless);
    return presentation;
}

// Defined here because deleting the window and device needs their full types, which the header
// only declares. Members are destroyed in reverse order, so a device still owned here goes before
// its window.
C_PRESENTATION::~C_PRESENTATION() = default;

// A second call gives null. m_device keeps pointing at the device, so ForgetDevice() must follow
// its destruction or ReadFrame() would use a dead pointer.
std::unique_ptr<C_GL_DEVICE> C_PRESENTATION::TakeDevice() {
    return std::move(m_ownedDevice);
}

bool C_PRESENTATION::IsFullScreen() const {
    return m_window->IsFullScreen();
}

void C_PRESENTATION::ToggleFullScreen() {
    if (!m_headless) {
        m_window->SetFullScreen(!m_window->IsFullScreen());
    }
}

// Both sizes are asked for afresh on each call, so a resize is picked up; they can differ on
// high-density displays.
platform::C_POINTER_MAP C_PRESENTATION::PointerMap() const {
    platform::C_POINTER_MAP map;
    m_window->GetWindowSize(&map.windowWidth, &map.windowHeight);
    m_window->GetDrawableSize(&map.drawableWidth, &map.drawableHeight);
    return map;
}

bool C_PRESENTATION::ReadFrame(std::vector<uint8_t>* rgba) const {
    // The device lives as long as the view; a presentation whose device was never taken still
    // has it here.
    return m_device != nullptr && m_device->ReadBackBuffer(rgba);
}
