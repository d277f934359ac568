#pragma once
// The running game's host in VornGame and in tools that run the application: the application's
// render context, main view and camera, its frame and its quit flag, and the media back ends it
// opens for the run (no audio device for a headless run).

#include "game/rlgame_media.h"
#include "game/vorn_rlgame.h"

class C_VORN_APP;

class C_VORN_APP_HOST final : public C_RLGAME_HOST {
public:
    // APP outlives the host.
    explicit C_VORN_APP_HOST(C_VORN_APP& app);

    C_RENDER_CONTEXT& RenderContext() override;
    C_VIEW* MainView() override;
    C_CAMERA* MainCamera() override;
    void DrawFrame() override;
    void RequestQuit() override;
    bool QuitRequested() const override;
    void ShowSystemCursor(bool show) override;
    C_AUDIO& Audio() override;
    C_VIDEO_PLAYER& Videos() override { return *m_media.videos; }

private:
    C_VORN_APP& m_app;
    C_RLGAME_MEDIA m_media;
};

// Holds the host for C_VORN_APP_RLGAME: a base listed first is made before the game and goes
// after it.
struct C_VORN_APP_HOST_HOLDER {
    explicit C_VORN_APP_HOST_HOLDER(C_VORN_APP& app) : host(app) {}
    C_VORN_APP_HOST host;
};

// The running game of C_VORN_APP with its host: what the application's state factory makes.
class C_VORN_APP_RLGAME final : private C_VORN_APP_HOST_HOLDER, public C_VORN_RLGAME {
public:
    explicit C_VORN_APP_RLGAME(C_VORN_APP& app)
        : C_VORN_APP_HOST_HOLDER(app), C_VORN_RLGAME(host) {}
};
