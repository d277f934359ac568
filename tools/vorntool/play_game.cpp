#include "tools/vorntool/play_game.h"

#include <memory>

#include "app/app_host.h"
#include "characters/vorn_murl.h"
#include "game/state_dump.h"
#include "game/vorn_rlgame.h"

namespace {

C_VORN_RLGAME* RunningGame(C_VORN_APP& app) {
    return dynamic_cast<C_VORN_RLGAME*>(app.RunningGame());
}

}  // namespace

F_STATE_FACTORY PlayedGameFactory(int level) {
    return [level](C_VORN_APP& app) -> std::unique_ptr<C_GAME_STATE> {
        auto game = std::make_unique<C_VORN_APP_RLGAME>(app);
        if (level >= 0) {
            game->SetStartLevel(level);
        }
        return game;
    };
}

bool DumpPlayedGame(C_VORN_APP& app, uint32_t /*nowMs*/, std::string* json) {
    const C_VORN_RLGAME* game = RunningGame(app);
    if (game == nullptr) {
        return false;
    }
    *json = DumpGameState(*game);
    json->push_back('\n');
    return true;
}

bool PlayedGameInputState(C_VORN_APP& app, std::string* state) {
    const C_VORN_RLGAME* game = RunningGame(app);
    if (game == nullptr) {
        return false;
    }
    *state = DumpGameState(*game, {.time = false, .pointer = false});
    return true;
}

bool CheckPlayedGame(C_VORN_APP& app, std::string* problem) {
    const C_VORN_RLGAME* game = RunningGame(app);
    if (game == nullptr) {
        return true;
    }
    return game->CheckInvariants(problem);
}
