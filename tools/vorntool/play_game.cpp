/*
 * Connects vorntool to the game that runs inside the app. The factory builds the game state, and
 * the other functions that take the app look the running game up afresh at each call and then dump
 * it, check it or copy it into a C_MONKEY_SCENE, so no pointer to the game outlives a call. They
 * must cope with frames where no such game runs: the dumps and the scene answer false and leave
 * their output untouched, while the invariant check passes. The level list stands apart from the
 * app and reads the games file and the level folders from disk.
 */
#include "tools/vorntool/play_game.h"

#include <algorithm>
#include <memory>

#include "app/app_host.h"
#include "characters/vorn_murl.h"
#include "game/games.h"
#include "game/process_values.h"
#include "game/state_dump.h"
#include "game/vorn_rlgame.h"
#include "hud/level_code.h"
#include "level/level_folder.h"
#include "tools/vorntool/monkey.h"

namespace {

// Null both when the app runs nothing and when what it runs is not a C_VORN_RLGAME, so callers
// need one test for the two cases.
C_VORN_RLGAME* RunningGame(C_VORN_APP& app) {
    return dynamic_cast<C_VORN_RLGAME*>(app.RunningGame());
}

}  // namespace

F_STATE_FACTORY PlayedGameFactory(int level) {
    // The level is captured by value, since the factory may be called after PlayedGameFactory has
    // returned.
    return [level](C_VORN_APP& app) -> std::unique_ptr<C_GAME_STATE> {
        auto game = std::make_unique<C_VORN_APP_RLGAME>(app);
        // Level 0 is a valid choice; only a negative number leaves the game's own start level in
        // place.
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

// The result is for comparing whole strings between frames, as C_STALL_WATCH does; with the clock
// left in, a stuck game would still seem to change.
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
        // No running game means no rule to break, so this is a pass and *problem stays as it was.
        return true;
    }
    return game->CheckInvariants(problem);
}

// An unreadable games file or one without games gives an empty list. Both ends of the game's range
// count: first 3, last 6 and main 4 give 3, 5 and 6, less those without a folder.
std::vector<int32_t> PlayedGameLevels() {
    C_VORN_GAMES games;
    std::vector<int32_t> levels;
    if (!games.InitFromFile(kGamesFile) || games.Numbers().empty()) {
        return levels;
    }
    if (const C_VORN_GAME* game = games.Find(games.Numbers().front())) {
        for (int32_t level = game->first; level <= game->last; ++level) {
            if (level != game->main && LevelFolderExists(level)) {
                levels.push_back(level);
            }
        }
    }
    return levels;
}

// Buttons, zones and inventory slots are appended and never cleared here, so the caller must pass
// a fresh scene for each frame.
bool PlayedGameScene(C_VORN_APP& app, C_MONKEY_SCENE* scene) {
    const C_VORN_RLGAME* game = RunningGame(app);
    if (game == nullptr || !game->Running()) {
        return false;
    }
    const C_LEVEL_SESSION* session = game->Session();
    // Between levels the session may still exist, but the level is told as -1 all the same.
    scene->level = session != nullptr && !game->IsBetweenLevels() ? session->Number() : -1;
    scene->introWait = game->IntroWait();
    // A level of 0 or more implies a session, which is what lets the zone loop below use the
    // session without a null test.
    scene->playing = scene->level >= 0 && !game->Fade().active && game->PendingLevelAdvance() == 0;
    scene->mainLevel = g_process.mainLevel;

    const C_FRONT_END& frontEnd = game->FrontEnd();
    scene->popup = frontEnd.Popup();
    scene->quitLeavesLevel = frontEnd.QuitLeavesLevel();
    if (const C_FRONT_WINDOW* window = frontEnd.KeyboardWindow()) {
        for (const C_FRONT_ITEM& item : window->items) {
            if (item.Focusable()) {
                const C_BORDER_RECT& r = item.rect;
                // Item rectangles are relative to their window: an item at 10,5 to 60,25 in a
                // window at 100,50 becomes 110,55 to 160,75.
                scene->buttons.push_back({item.id,
                                          {window->rect.x1 + r.x1, window->rect.y1 + r.y1,
                                           window->rect.x1 + r.x2, window->rect.y1 + r.y2}});
            }
        }
    }

    const C_VORN_BORDER& border = game->Border();
    scene->textWaiting =
        border.HasQueuedTexts() ||
        (border.IsTextWindowOpen() && border.TextType() == C_VORN_BORDER::kFullScreenText);
    if (scene->playing) {
        const C_ZONE_TABLE& zones = session->Level().Zones();
        for (int32_t z = 0; z < zones.ZoneCount(); ++z) {
            const C_DRAWING_SHAPE* shape = zones.Zone(z);
            if (shape == nullptr || shape->type != kShapeRectangle || !zones.IsZoneEnabled(z)) {
                continue;
            }
            const int32_t* v = shape->ints;
            // The shape's two corners may come in either order, and the far edge is made
            // exclusive: corners 50,40 and 10,20 give 10,20 to 51,41.
            scene->zones.push_back({zones.ZoneName(z),
                                    {std::min(v[0], v[2]), std::min(v[1], v[3]),
                                     std::max(v[0], v[2]) + 1, std::max(v[1], v[3]) + 1}});
        }
    }
    scene->inventoryOpen = border.IsInventoryOpen();
    if (scene->inventoryOpen) {
        const C_BORDER_RECT& window = border.InventoryWindow();
        for (const C_VORN_BORDER::C_INVENTORY_ITEM& item : border.InventoryItems()) {
            const int32_t left = window.x1 + item.x;
            const int32_t top = window.y1 + item.y;
            scene->inventorySlots.push_back({left, top, left + C_VORN_BORDER::kInventorySlotSide,
                                             top + C_VORN_BORDER::kInventorySlotSide});
        }
    }
    scene->inventoryObjects = static_cast<int32_t>(game->Inventory().Entries().size());
    scene->objectZeroCount = game->Inventory().CountOf(0);
    scene->currentCharacter = game->CurrentCharacter();
    if (const C_VORN_MURL* current = game->Character(game->CurrentCharacter())) {
        // A single queued command does not make the character busy by itself; a second one does.
        scene->characterBusy = current->IsBusy() || current->Commands().Count() > 1;
        scene->holding = current->HeldObject() >= 0;
        scene->heldObject = current->HeldObject();
    }
    scene->levelSolved = g_levelCodeState.levelSolved;
    return true;
}
