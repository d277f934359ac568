/*
 * Shows one picture as game state 1 until Escape is released. Start loads the picture, pairs it
 * with the overlay camera in the main view and begins listening for input; Stop undoes this.
 */
#include "app/vorngame/splash_state.h"

#include <cstdio>

#include "app/keys.h"
#include "app/presentation.h"
#include "app/vorn_app.h"
#include "engine/render/view.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/tiled_picture.h"

namespace {

constexpr const char* kSplashPicture = "..\\Data\\Base\\Splash\\Quenth.jpg";
constexpr uint32_t kTileSize = 256;

}  // namespace

C_SPLASH_STATE::C_SPLASH_STATE(C_VORN_APP& app)
    : C_GAME_STATE(1), C_INPUT_RECEIVER(true), m_app(app) {
    m_overlay.SetScreenProjection(float(C_PRESENTATION::kFrameWidth),
                                  float(C_PRESENTATION::kFrameHeight));
}

C_SPLASH_STATE::~C_SPLASH_STATE() {
    // Covers a state destroyed without Stop, which would leave its pointer among the receivers.
    RemoveInputReceiver(this);
}

void C_SPLASH_STATE::Start() {
    m_picture = PictureToNode(m_app.RenderContext(), kSplashPicture, kTileSize);
    if (!m_picture) {
        std::fprintf(stderr, "VornGame: %s cannot be shown\n", kSplashPicture);
    } else if (C_VIEW* view = m_app.MainView()) {
        view->AddPair(&m_overlay, m_picture.get());
    }
    // Done even when the picture failed to load, so that Escape still ends the game.
    AddInputReceiver(this);
}

void C_SPLASH_STATE::Stop() {
    RemoveInputReceiver(this);
    if (C_VIEW* view = m_app.MainView()) {
        // Clears the view's whole list, and before the picture is freed, since the view was given
        // a plain pointer to it.
        view->RemoveAllPairs();
    }
    m_picture.reset();
}

void C_SPLASH_STATE::OnKeyUp(int virtualKey) {
    if (virtualKey == keys::kEscape) {
        m_app.RequestQuit();
    }
}
