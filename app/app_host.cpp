/*
 * Passes the running game's requests on to the application, and decides where sound comes from. A
 * mixer given in the seams takes precedence over the host's own media, in the constructor and in
 * Audio() alike.
 */
#include "app/app_host.h"

#include "app/vorn_app.h"
#include "platform/window.h"

// No device is opened when the seams bring a mixer, since Audio() then never reaches m_media.
C_VORN_APP_HOST::C_VORN_APP_HOST(C_VORN_APP& app)
    : m_app(app),
      m_media(app.Seams().headless || app.Seams().audio != nullptr ? E_AUDIO_DEVICE::kNone
                                                                   : E_AUDIO_DEVICE::kOpen) {}

C_AUDIO& C_VORN_APP_HOST::Audio() {
    return m_app.Seams().audio != nullptr ? *m_app.Seams().audio : *m_media.audio;
}

C_RENDER_CONTEXT& C_VORN_APP_HOST::RenderContext() {
    return m_app.RenderContext();
}

C_VIEW* C_VORN_APP_HOST::MainView() {
    return m_app.MainView();
}

C_CAMERA* C_VORN_APP_HOST::MainCamera() {
    return m_app.MainCamera();
}

void C_VORN_APP_HOST::DrawFrame() {
    m_app.DrawMainView();
    m_app.AfterFrame();
}

void C_VORN_APP_HOST::RequestQuit() {
    m_app.RequestQuit();
}

bool C_VORN_APP_HOST::QuitRequested() const {
    return m_app.QuitRequested();
}

void C_VORN_APP_HOST::ShowSystemCursor(bool show) {
    platform::ShowSystemCursor(show);
}
