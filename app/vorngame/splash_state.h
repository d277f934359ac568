#pragma once
// The stand-in for the running game while it is being built: state 1 shows the splash
// picture over the overlay camera, and Escape ends the game.

#include <memory>

#include "app/game_state.h"
#include "app/input_receiver.h"
#include "engine/scene/camera.h"

class C_GRO3D;
class C_VORN_APP;

class C_SPLASH_STATE final : public C_GAME_STATE, private C_INPUT_RECEIVER {
public:
    explicit C_SPLASH_STATE(C_VORN_APP& app);
    ~C_SPLASH_STATE() override;

    void Start() override;
    void Stop() override;

private:
    void OnKeyUp(int virtualKey) override;

    C_VORN_APP& m_app;
    C_CAMERA m_overlay;
    std::unique_ptr<C_GRO3D> m_picture;
};
