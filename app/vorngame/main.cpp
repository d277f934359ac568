// VornGame: the game, over the application library.

#include "app/vorn_app.h"
#include "app/vorngame/splash_state.h"

int main(int argc, char** argv) {
    return VornGameMain(argc, argv, [](C_VORN_APP& app) -> std::unique_ptr<C_GAME_STATE> {
        return std::make_unique<C_SPLASH_STATE>(app);
    });
}
