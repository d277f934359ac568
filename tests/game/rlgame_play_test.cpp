// VornGame played headless on a virtual clock of 20 ms frames, as `vorntool play` runs it:
// through the title level into the study, and the study's puzzle solved until all three have
// walked out. A scripted player
// acts on what the game shows; what it did is then played again as a replay, which must
// solve the puzzle as well. Frames of the study are written as PNGs to look at.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_host.h"
#include "app/application.h"
#include "app/event_source.h"
#include "app/presentation.h"
#include "app/replay.h"
#include "app/vorn_app.h"
#include "characters/vorn_murl.h"
#include "engine/pictures/png_writer.h"
#include "game/process_values.h"
#include "game/state_dump.h"
#include "hud/border.h"
#include "platform/keys.h"
#include "platform/time_source.h"
#include "platform/window.h"
#include "text/object_catalogue.h"

namespace {

namespace fs = std::filesystem;

// The zones of the study the player clicks, at their centres.
constexpr int kKeyX = 308, kKeyY = 379;
constexpr int kDoorX = 317, kDoorY = 160;
// The menu's new game (the menu with its language item).
constexpr int kNewGameX = 800, kNewGameY = 430;
// Inside the speech text window, away from every zone: a click there only turns the page.
constexpr int kTextX = 100, kTextY = 100;
// How long the player waits between a move and its click, and between two pages.
constexpr uint32_t kHoverMs = 60;
constexpr uint32_t kReadMs = 300;

bool Has(const std::string& dump, const std::string& part) {
    return dump.find(part) != std::string::npos;
}

// Whether the game waits for nothing: the level is played, nobody acts, no text is up.
bool Quiet(const C_VORN_RLGAME& game) {
    if (!game.Running() || game.Level() == nullptr || game.Fade().active || game.IntroWait() ||
        game.PendingLevelAdvance() != 0) {
        return false;
    }
    for (int i = 0; i < C_VORN_RLGAME::kCharacterCount; ++i) {
        if (!game.IsAbsent(i) && game.Character(i)->IsBusy()) {
            return false;
        }
    }
    return true;
}

bool TextUp(const C_VORN_RLGAME& game) {
    return game.Border().IsTextWindowOpen() || game.Border().HasQueuedTexts();
}

// The player: one step of the puzzle at a time, each when the game is ready for it.
class C_SCRIPTED_PLAYER final : public C_EVENT_SOURCE {
public:
    explicit C_SCRIPTED_PLAYER(C_VORN_RLGAME*& game) : m_game(game) {}

    void Poll(uint32_t now, std::vector<C_INPUT_EVENT>* out) override {
        if (m_game == nullptr) {
            return;
        }
        const C_VORN_RLGAME& game = *m_game;
        if (m_clickDue && now >= m_clickAt) {
            m_clickDue = false;
            Emit(now, E_REPLAY_KIND::Click, m_clickX, m_clickY, out);
            return;
        }
        if (m_clickDue || now < m_last + kReadMs) {
            return;
        }
        const C_VORN_BORDER& border = game.Border();
        switch (m_step) {
            case 0:  // the title level: the menu's new game, a name and Return
                if (g_process.currentLevel == 0 && border.IsMenuOpen() && !game.Fade().active &&
                    game.PendingLevelAdvance() == 0) {
                    Step("new game", now);
                    Emit(now, E_REPLAY_KIND::Click, kNewGameX, kNewGameY, out);
                    Emit(now, E_REPLAY_KIND::Char, 0, 0, out, 'Z');
                    Emit(now, E_REPLAY_KIND::Key, 0, 0, out, keys::kReturn);
                }
                break;
            case 1:  // the study's intro waits for a click
                if (game.IntroWait()) {
                    Step("intro", now);
                    Emit(now, E_REPLAY_KIND::Click, 10, 10, out);
                }
                break;
            case 2:  // the entering texts, page by page, then the key
            case 4:  // the text of the key taken, then the inventory
            case 7:  // the text of the door opened, then the door again
                if (game.PendingLevelAdvance() == 0 && !game.IntroWait() && !game.Fade().active &&
                    (border.HasQueuedTexts() || (border.IsTextWindowOpen() && Quiet(game)))) {
                    Emit(now, E_REPLAY_KIND::Click, kTextX, kTextY, out);
                } else if (Quiet(game) && !TextUp(game)) {
                    if (m_step == 2) {
                        Step("key", now);
                        MoveAndClick(now, kKeyX, kKeyY, out);
                    } else if (m_step == 4 && !game.Inventory().Entries().empty()) {
                        Step("inventory", now);
                        Emit(now, E_REPLAY_KIND::RightClick, 500, 500, out);
                    } else if (m_step == 7 &&
                               Has(DumpGameState(game), "\"DOOR_OPEN\",\"value\":1")) {
                        Step("door leads out", now);
                        MoveAndClick(now, kDoorX, kDoorY, out);
                    }
                }
                break;
            case 3:  // walking to the table
                if (game.Character(0)->IsBusy()) {
                    m_step = 4;
                }
                break;
            case 5:  // the key's slot, beside the scroll Zimpet came with
                for (const C_VORN_BORDER::C_INVENTORY_ITEM& item : border.InventoryItems()) {
                    if (border.IsInventoryOpen() &&
                        item.object == g_objectCatalogue.ObjectNumber("KEY")) {
                        const int x = border.InventoryWindow().x1 + item.x + 32;
                        const int y = border.InventoryWindow().y1 + item.y + 32;
                        Step("hold the key", now);
                        MoveAndClick(now, x, y, out);
                        break;
                    }
                }
                break;
            case 6:  // the door with the key
                if (game.Character(0)->HeldObject() >= 0 && Quiet(game)) {
                    Step("door with the key", now);
                    MoveAndClick(now, kDoorX, kDoorY, out);
                }
                break;
            default:
                break;
        }
    }

    const std::vector<C_REPLAY_EVENT>& Events() const { return m_events; }
    // Each step's name with the game time it was taken at.
    const std::vector<std::pair<std::string, uint32_t>>& Steps() const { return m_steps; }

private:
    void Step(const char* name, uint32_t now) {
        m_steps.emplace_back(name, now);
        ++m_step;
    }
    void Emit(uint32_t now, E_REPLAY_KIND kind, int x, int y, std::vector<C_INPUT_EVENT>* out,
              int key = 0) {
        C_REPLAY_EVENT event;
        event.timeMs = now;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.key = key;
        m_events.push_back(event);
        ExpandReplayEvent(event, out);
        m_last = now;
    }
    // The pointer comes to rest first, so that the game sees what lies under it.
    void MoveAndClick(uint32_t now, int x, int y, std::vector<C_INPUT_EVENT>* out) {
        Emit(now, E_REPLAY_KIND::Move, x, y, out);
        m_clickDue = true;
        m_clickAt = now + kHoverMs;
        m_clickX = x;
        m_clickY = y;
    }

    C_VORN_RLGAME*& m_game;
    int m_step = 0;
    uint32_t m_last = 0;
    bool m_clickDue = false;
    uint32_t m_clickAt = 0;
    int m_clickX = 0;
    int m_clickY = 0;
    std::vector<C_REPLAY_EVENT> m_events;
    std::vector<std::pair<std::string, uint32_t>> m_steps;
};

class RlgamePlayTest : public testing::Test {
protected:
    void SetUp() override {
        m_cwd = fs::current_path();
        m_registry = fs::temp_directory_path() / ("vorn_play_" + std::to_string(::getpid()));
        std::ofstream(m_registry).flush();
        ::setenv("VORN_REGISTRY", m_registry.c_str(), 1);
        platform::UseHeadlessDrivers();
        fs::current_path(fs::path(VORN_BINARY_DIR) / "dist" / "Program");
    }
    void TearDown() override {
        fs::current_path(m_cwd);
        fs::remove(m_registry);
        ::unsetenv("VORN_REGISTRY");
    }

    // Runs VornGame with EVENTS until STOP says so after a frame (or a frame limit); AFTER_FRAME
    // sees every frame first.
    void Run(C_EVENT_SOURCE& events, C_VORN_RLGAME*& game,
             const std::function<bool(C_APPLICATION&, C_VORN_RLGAME&)>& afterFrame) {
        platform::C_VIRTUAL_TIME_SOURCE clock(20);
        C_APP_SEAMS seams;
        seams.time = &clock;
        seams.events = &events;
        seams.headless = true;
        seams.afterFrame = [&](C_APPLICATION& app) {
            // The frames of loading screens show a game that is not all there yet.
            if (app.FrameCount() > 6000 ||
                (game != nullptr && !game->IsBetweenLevels() && afterFrame(app, *game))) {
                app.RequestQuit();
            }
        };
        char name[] = "VornGame";
        char* argv[] = {name, nullptr};
        VornGameMain(
            1, argv,
            [&game](C_VORN_APP& app) -> std::unique_ptr<C_GAME_STATE> {
                auto made = std::make_unique<C_VORN_APP_RLGAME>(app);
                game = made.get();
                return made;
            },
            std::move(seams), /*setWorkingDirectory=*/false);
        game = nullptr;
    }

    static void WritePng(const C_APPLICATION& app, const std::string& name) {
        std::vector<uint8_t> rgba;
        std::vector<uint8_t> png;
        if (app.Presentation() == nullptr || !app.Presentation()->ReadFrame(&rgba) ||
            !EncodePngRgba(1024, 768, rgba.data(), 0, png)) {
            ADD_FAILURE() << "no frame for " << name;
            return;
        }
        std::ofstream(fs::path(VORN_BINARY_DIR) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }

    // The study solved: the door open with the key, which is kept for the rooms after, all three
    // gone through it, and the level finished towards the next one.
    static void ExpectSolved(const std::string& dump) {
        EXPECT_TRUE(Has(dump, "\"level\":1")) << dump;
        EXPECT_TRUE(Has(dump, "\"pendingLevelAdvance\":1")) << dump;
        EXPECT_TRUE(Has(dump, "{\"name\":\"DOOR_OPEN\",\"value\":1}")) << dump;
        EXPECT_TRUE(Has(dump, "{\"name\":\"GONE\",\"value\":3}")) << dump;
        EXPECT_TRUE(Has(dump, "{\"name\":\"KEY\",\"enabled\":false}")) << dump;
        EXPECT_TRUE(Has(dump, "{\"name\":\"DoorPassage\",\"open\":true}")) << dump;
        EXPECT_TRUE(Has(dump, "{\"object\":\"KEY\",\"count\":1}")) << dump;
        for (const char* name : {"Zimpet", "Ravosh", "Quimbel"}) {
            EXPECT_TRUE(
                Has(dump, std::string("{\"name\":\"") + name + "\",\"present\":true,\"out\":true"))
                << name << dump;
        }
        EXPECT_TRUE(Has(dump, "\"held\":null}]")) << dump;
        EXPECT_TRUE(Has(dump, "\"text\":{\"shown\":{\"key\":\"DOOR_OUT\"")) << dump;
        EXPECT_TRUE(Has(dump, "\"fade\":{\"active\":true")) << dump;
    }

    fs::path m_cwd;
    fs::path m_registry;
};

TEST_F(RlgamePlayTest, TheStudyPuzzleSolvedThenReplayed) {
    C_VORN_RLGAME* game = nullptr;
    C_SCRIPTED_PLAYER player(game);
    std::string dump;
    std::string problem;
    uint32_t solvedAt = 0;
    uint32_t endAt = 0;
    bool arrived = false, keyTaken = false;
    Run(player, game, [&](C_APPLICATION& app, C_VORN_RLGAME& g) {
        if (problem.empty() && !g.CheckInvariants(&problem)) {
            ADD_FAILURE() << "frame " << app.FrameCount() << ": " << problem;
        }
        if (g_process.currentLevel == 1 && Quiet(g) && !arrived && !TextUp(g)) {
            arrived = true;
            WritePng(app, "rlgame_play_arrival.png");
        }
        if (!keyTaken && g.Character(0)->HeldObject() >= 0) {
            keyTaken = true;
            WritePng(app, "rlgame_play_key_held.png");
        }
        if (g_process.currentLevel == 1 && g.PendingLevelAdvance() != 0) {
            if (solvedAt == 0) {
                solvedAt = app.GameTimeMs();
                WritePng(app, "rlgame_play_door.png");
            }
            // The last frame of the study before it fades out: nobody is left in the room.
            if (g.Fade().active && g.Fade().target == 255) {
                endAt = app.GameTimeMs();
                dump = DumpGameState(g);
                WritePng(app, "rlgame_play_out.png");
                return true;
            }
        }
        return false;
    });
    for (const auto& [name, time] : player.Steps()) {
        std::printf("step %-18s at %6u ms (frame %u)\n", name.c_str(), time, time / 20);
    }
    std::printf("level finished at %u ms, fades out at %u ms\n# the replay:\n", solvedAt, endAt);
    for (const C_REPLAY_EVENT& event : player.Events()) {
        std::printf("%s\n", FormatReplayEvent(event).c_str());
    }
    ASSERT_EQ(player.Steps().size(), 7u);
    ExpectSolved(dump);

    // The same input as a replay solves it the same way.
    C_REPLAY_EVENT_SOURCE replay(player.Events());
    std::string replayed;
    Run(replay, game, [&](C_APPLICATION& app, C_VORN_RLGAME& g) {
        if (!g.CheckInvariants(&problem)) {
            ADD_FAILURE() << "replay frame " << app.FrameCount() << ": " << problem;
        }
        if (app.GameTimeMs() >= endAt) {
            replayed = DumpGameState(g);
            return true;
        }
        return false;
    });
    ExpectSolved(replayed);
}

}  // namespace
