// VornGame: the game, over the application library.

#include "app/app_host.h"
#include "app/vorn_app.h"

int main(int argc, char** argv) {
    return VornGameMain(argc, argv, [](C_VORN_APP& app) -> std::unique_ptr<C_GAME_STATE> {
        return std::make_unique<C_VORN_APP_RLGAME>(app);
    });
}
