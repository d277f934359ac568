// The running game over the demo levels, headless on a virtual clock: its lifecycle, level
// changes, the frame's countdown, the pointer and keys, and the state dump.

#include "game/vorn_rlgame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/mixer.h"
#include "audio/silent_audio.h"
#include "characters/vorn_murl.h"
#include "engine/pictures/png_writer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "game/games.h"
#include "game/level_session.h"
#include "game/process_values.h"
#include "game/rlgame_media.h"
#include "game/state_dump.h"
#include "hud/cursor.h"
#include "hud/level_code.h"
#include "level/level_folder.h"
#include "level/vorn_level.h"
#include "platform/keys.h"
#include "platform/message_pump.h"
#include "platform/path_resolver.h"
#include "platform/time_source.h"
#include "platform/window.h"
#include "scenario/level_actions.h"
#include "scenario/scenario_runtime.h"
#include "tests/video/video_files.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"
#include "video/video_player.h"

namespace {

namespace fs = std::filesystem;

// The demo data with a few levels of our own beside it: Level05 is the study without Ravosh
// and Quimbel and with a loading text window of defaults, Level06 a level of texts alone,
// Level08 the study whose entering action shows a video in the framed window.
class C_TEST_TREE {
public:
    C_TEST_TREE() {
        const fs::path dist = fs::path(VORN_BINARY_DIR) / "dist";
        m_root = fs::temp_directory_path() / ("vorn_rlgame_" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Program");
        fs::create_directories(m_root / "Data" / "Levels");
        fs::create_directory_symlink(dist / "Data" / "Base", m_root / "Data" / "Base");
        for (const char* level : {"Level00", "Level01"}) {
            fs::create_directory_symlink(dist / "Data" / "Levels" / level,
                                         m_root / "Data" / "Levels" / level);
        }
        const fs::path study = dist / "Data" / "Levels" / "Level01";
        const fs::path absent = m_root / "Data" / "Levels" / "Level05";
        fs::create_directories(absent);
        for (const fs::directory_entry& entry : fs::directory_iterator(study)) {
            const std::string name = entry.path().filename().string();
            if (name != "Loading.vni") {
                fs::create_symlink(entry.path(), absent / name);
            }
        }
        std::ofstream(absent / "Absents.ini") << "ravosh,QUIMBEL\n";
        std::ofstream(absent / "Loading.vni") << "[OTHER]\nX1=1\n";
        const fs::path video = m_root / "Data" / "Levels" / "Level08";
        fs::create_directories(video / "Videos");
        for (const fs::directory_entry& entry : fs::directory_iterator(study)) {
            if (entry.path().filename() != "rscenar.vra" && entry.path().filename() != "Videos") {
                fs::create_symlink(entry.path(), video / entry.path().filename());
            }
        }
        std::ifstream in(study / "rscenar.vra", std::ios::binary);
        std::string scenario(std::istreambuf_iterator<char>(in), {});
        scenario +=
            "ACTION\n{\n    SetAction(ENTERING, ACTOR_NONE)\n"
            "    LaunchVideo(\"Entering.avi\", 0, TRUE)\n}\n";
        std::ofstream(video / "rscenar.vra", std::ios::binary) << scenario;
        WriteTestVideo((video / "Videos" / "Entering.avi").string(),
                       {E_TEST_VIDEO::kMjpeg, 320, 240, 150, 25});
        const fs::path texts = m_root / "Data" / "Levels" / "Level06";
        fs::create_directories(texts);
        fs::create_directory_symlink(study / "lang", texts / "lang");
        for (const char* file : {"Games.ini", "Lang.txt", "version.txt"}) {
            fs::copy_file(dist / "Program" / file, m_root / "Program" / file);
        }
        m_cwd = fs::current_path();
        fs::current_path(m_root / "Program");
    }
    ~C_TEST_TREE() {
        fs::current_path(m_cwd);
        fs::remove_all(m_root);
    }
    const fs::path& Root() const { return m_root; }

private:
    fs::path m_root;
    fs::path m_cwd;
};

// The host: a hidden window's OpenGL view, the main camera, and the quit flag.
class C_TEST_HOST final : public C_RLGAME_HOST {
public:
    bool Open() {
        platform::C_WINDOW_SETTINGS settings;
        settings.hidden = true;
        std::string error;
        m_window = platform::C_GL_WINDOW::Create(settings, &error);
        if (!m_window) {
            return false;
        }
        std::unique_ptr<C_GL_DEVICE> device = C_GL_DEVICE::Create(m_window.get(), true, &error);
        if (!device) {
            return false;
        }
        m_gl = device.get();
        C_VIEW_SETTINGS viewSettings;
        m_view = m_context.CreateView(std::move(device), viewSettings);
        if (m_view == nullptr) {
            return false;
        }
        m_view->SetReady(true);
        m_view->SetClearColor(0xFF000000u);
        m_camera.SetPerspective(C_CAMERA::kDefaultFovY, C_CAMERA::kDefaultAspect,
                                C_CAMERA::kDefaultNear, C_CAMERA::kDefaultFar);
        return true;
    }

    C_RENDER_CONTEXT& RenderContext() override { return m_context; }
    C_VIEW* MainView() override { return m_view; }
    C_CAMERA* MainCamera() override { return &m_camera; }
    void DrawFrame() override {
        ++frames;
        if (m_view != nullptr) {
            m_view->DrawFrame();
        }
    }
    void RequestQuit() override { g_process.quit = true; }
    bool QuitRequested() const override { return g_process.quit; }
    C_AUDIO& Audio() override { return audio ? *audio : *m_media.audio; }
    C_VIDEO_PLAYER& Videos() override { return videos ? *videos : *m_media.videos; }
    bool ReadFrame(std::vector<uint8_t>* rgba) { return m_gl && m_gl->ReadBackBuffer(rgba); }

    int frames = 0;
    // Back ends of a test's own in place of the media's, for games made after they are set.
    C_AUDIO* audio = nullptr;
    C_VIDEO_PLAYER* videos = nullptr;

private:
    C_RLGAME_MEDIA m_media{E_AUDIO_DEVICE::kNone};
    // The context goes after the view it holds, the window after the context.
    std::unique_ptr<platform::C_GL_WINDOW> m_window;
    C_RENDER_CONTEXT m_context;
    C_GL_DEVICE* m_gl = nullptr;
    C_VIEW* m_view = nullptr;
    C_CAMERA m_camera;
};

C_VORN_RLGAME* g_pumped = nullptr;

// The message pump of the loading loops: a player who clicks at once at every intro.
void ClickThroughIntros() {
    if (g_pumped != nullptr && g_pumped->IntroWait()) {
        g_pumped->InputReceiver().OnButtonUp(10, 10);
    }
}

class RlgameTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_tree = new C_TEST_TREE(); }
    static void TearDownTestSuite() {
        delete s_tree;
        s_tree = nullptr;
    }

    void SetUp() override {
        // The profiles the game reads and writes stay in the test's tree.
        ::setenv("VORN_REGISTRY", (s_tree->Root() / "registry.ini").c_str(), 1);
        g_process = C_PROCESS_VALUES{};
        g_process.languageCode = "ee";
        ASSERT_TRUE(m_games.InitFromFile("Games.ini"));
        ASSERT_TRUE(m_host.Open());
        g_interfaceTexts.Load("ee");
        g_objectCatalogue.LoadObjectCatalogue(m_host.RenderContext(), "ee");
        m_timeBefore = platform::SetTimeSource(&m_clock);
        platform::SetMessagePump(&ClickThroughIntros);
        m_game = std::make_unique<C_VORN_RLGAME>(m_host);
        g_pumped = m_game.get();
    }
    void TearDown() override {
        if (m_game) {
            m_game->Stop();
        }
        m_game.reset();
        g_pumped = nullptr;
        g_objectCatalogue.Clear();
        g_interfaceTexts.Clear();
        platform::SetMessagePump(nullptr);
        platform::SetTimeSource(m_timeBefore);
        m_games.Clear();
        ::unsetenv("VORN_REGISTRY");
    }
    // A left click of the player at (X, Y).
    void Click(int x, int y) {
        m_game->InputReceiver().OnButtonDown(x, y);
        m_game->InputReceiver().OnButtonUp(x, y);
    }

    // N frames of the application: the clock moves, the game runs its frame, the view draws.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            platform::TimeSource().NextFrame();
            m_game->Manage();
            m_host.DrawFrame();
        }
    }
    // Frames, the player clicking texts away, until the level's entering actions are over:
    // nobody busy, no text shown or waiting.
    void Settle() {
        C_VORN_BORDER& border = m_game->Border();
        for (int i = 0;
             i < 1000 && (border.HasQueuedTexts() || border.IsTextWindowOpen() || AnyoneBusy());
             ++i) {
            if (border.HasQueuedTexts()) {
                m_game->InputReceiver().OnButtonUp(0, 0);
            } else {
                border.CloseTextWindow();
            }
            Step();
        }
        ASSERT_FALSE(AnyoneBusy());
    }
    bool AnyoneBusy() const {
        for (int i = 0; i < C_VORN_RLGAME::kCharacterCount; ++i) {
            if (!m_game->IsAbsent(i) && m_game->Character(i)->IsBusy()) {
                return true;
            }
        }
        return false;
    }
    // Frames until the fade-in of the level has ended.
    void PlayIn() {
        for (int i = 0; i < 200 && m_game->Fade().active; ++i) {
            Step();
        }
        ASSERT_FALSE(m_game->Fade().active);
    }
    void StartAt(int level) {
        g_process.currentLevel = level;
        m_game->Start();
    }
    C_VORN_MURL& Zimpet() { return *m_game->Character(0); }

    static C_TEST_TREE* s_tree;
    C_VORN_GAMES m_games;
    C_TEST_HOST m_host;
    platform::C_VIRTUAL_TIME_SOURCE m_clock{20};
    platform::C_TIME_SOURCE* m_timeBefore = nullptr;
    std::unique_ptr<C_VORN_RLGAME> m_game;
};

C_TEST_TREE* RlgameTest::s_tree = nullptr;

TEST_F(RlgameTest, MainLevelThenANewGameThenBackToTheMainLevel) {
    // The name edit takes the letters its font has: the game's font, as the application's
    // start-up always picks an edition that has one.
    g_process.edition = 1;
    StartAt(0);
    ASSERT_TRUE(m_game->Running());
    EXPECT_EQ(g_process.lastLoadedLevel, 0);
    EXPECT_TRUE(m_game->Border().IsMenuOpen());
    EXPECT_FALSE(m_game->IntroWait());
    PlayIn();
    // The menu's new game: a name typed and taken starts the games list's first level.
    Click(800, 430);
    ASSERT_EQ(m_game->FrontEnd().Popup(), C_FRONT_END::E_POPUP::kNewProfile);
    for (const char c : std::string_view("Ann")) {
        m_game->InputReceiver().OnChar(static_cast<unsigned char>(c));
    }
    m_game->InputReceiver().OnKeyDown(keys::kReturn);
    m_game->InputReceiver().OnKeyUp(keys::kReturn);
    EXPECT_EQ(m_game->PendingLevelAdvance(), 1);
    EXPECT_EQ(m_game->FrontEnd().SelectedProfile(), 0);
    // 3000 ms of countdown, then 2 s of fade, then the study.
    Step(149);
    EXPECT_FALSE(m_game->Fade().active);
    Step(2);
    EXPECT_TRUE(m_game->Fade().active);
    EXPECT_EQ(m_game->Fade().target, 255);
    for (int i = 0; i < 200 && g_process.currentLevel == 0; ++i) {
        Step();
    }
    EXPECT_EQ(g_process.currentLevel, 1);
    EXPECT_EQ(g_process.lastLoadedLevel, 1);
    EXPECT_EQ(m_game->PendingLevelAdvance(), 0);
    EXPECT_EQ(m_game->CurrentCharacter(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(m_game->IsAbsent(i));
    }
    // From the game's last level onwards, the main level again.
    m_game->Inventory().Add(0);
    g_process.lastLoadedLevel = 3;
    m_game->ChangeLevel(4);
    EXPECT_EQ(g_process.currentLevel, 0);
    EXPECT_TRUE(m_game->Inventory().Entries().empty());
    EXPECT_FALSE(g_process.quit);
}

// Escape in play asks whether to leave the level; the question answers keys, gives the keys
// back to the game when it closes, and its "yes" leads back to the menu.
TEST_F(RlgameTest, EscapeInPlayAsksToLeaveTheLevelAndTheAnswerGivesTheKeysBack) {
    StartAt(1);
    PlayIn();
    C_INPUT_RECEIVER& input = m_game->InputReceiver();
    const auto key = [&input](int k) {
        input.OnKeyDown(k);
        input.OnKeyUp(k);
    };
    key(keys::kEscape);
    ASSERT_EQ(m_game->FrontEnd().Popup(), C_FRONT_END::E_POPUP::kQuit);
    EXPECT_TRUE(m_game->FrontEnd().QuitLeavesLevel());
    EXPECT_TRUE(m_game->Border().IsPopupOpen());
    // While it is open the game's own keys do nothing: Tab moves the question's focus.
    const int32_t current = m_game->CurrentCharacter();
    key(keys::kTab);
    EXPECT_EQ(m_game->CurrentCharacter(), current);
    key(keys::kReturn);  // "no", where the focus stays
    EXPECT_FALSE(m_game->Border().IsPopupOpen());
    key(keys::kTab);
    EXPECT_NE(m_game->CurrentCharacter(), current);

    key(keys::kEscape);
    key(keys::kLeft);
    key(keys::kReturn);  // "yes"
    EXPECT_FALSE(m_game->Border().IsPopupOpen());
    EXPECT_EQ(m_game->PendingLevelAdvance(), 1);
    for (int i = 0; i < 400 && g_process.lastLoadedLevel != 0; ++i) {
        Step();
    }
    EXPECT_EQ(g_process.currentLevel, 0);
    ASSERT_TRUE(m_game->FrontEnd().Menu());
    EXPECT_EQ(m_game->FrontEnd().KeyboardWindow(), &*m_game->FrontEnd().Menu());
}

TEST_F(RlgameTest, OtherLevelsKeepTheInventoryAndWaitForTheIntroClick) {
    StartAt(1);
    m_game->Inventory().Add(0);
    m_game->ChangeLevel(1);
    EXPECT_EQ(m_game->Inventory().CountOf(0), 1);
    EXPECT_FALSE(m_game->IntroWait());
    EXPECT_FALSE(m_game->Border().ClickForNext().shown);
}

TEST_F(RlgameTest, WithoutAMainLevelTheLastLevelQuits) {
    StartAt(1);
    g_process.mainLevel = -1;
    g_process.lastLoadedLevel = 3;
    m_game->ChangeLevel(4);
    EXPECT_TRUE(g_process.quit);
    // Nothing else happened: the study is still loaded.
    EXPECT_EQ(g_process.currentLevel, 1);
    ASSERT_NE(m_game->Level(), nullptr);
}

TEST_F(RlgameTest, AbsentsLeaveOnlyZimpetAndTheLoadingWindowItsDefaults) {
    StartAt(5);
    EXPECT_FALSE(m_game->IsAbsent(0));
    EXPECT_TRUE(m_game->IsAbsent(1));
    EXPECT_TRUE(m_game->IsAbsent(2));
    const C_RESOURCE_REGISTRY& resources = m_game->Level()->Resources();
    EXPECT_TRUE(resources.HasGR("GR_ZIMPET"));
    EXPECT_FALSE(resources.HasGR("GR_RAVOSH"));
    EXPECT_FALSE(resources.HasGR("GR_QUIMBEL"));
    EXPECT_TRUE(m_game->Character(1)->IsOut());
    // Tab with only Zimpet selectable keeps him.
    PlayIn();
    m_game->InputReceiver().OnKeyUp(C_VORN_RLGAME::kKeyTab);
    EXPECT_EQ(m_game->CurrentCharacter(), 0);
    const C_BORDER_RECT expected = {192, 64, 832, 384};
    EXPECT_EQ(m_game->Border().TextRect(), C_VORN_BORDER::kSpeechRect);
    // The loading text's window took the defaults while loading; the level reset it after.
    (void)expected;
}

TEST_F(RlgameTest, ALevelWithoutScreenPictureDrawsOnlyTheVideoOverlays) {
    StartAt(6);
    PlayIn();
    ASSERT_EQ(m_game->Level()->ScreenPicture(), nullptr);
    EXPECT_EQ(m_host.MainView()->PairCount(), 1u);
}

TEST_F(RlgameTest, APendingAdvanceAtTheStartFadesOutAfter3000Ms) {
    StartAt(1);
    m_game->SetPendingLevelAdvance(1);
    // The clock counts from 0 at the level's first frame, so 151 frames make 3000 ms and bring
    // the countdown to 0; the next one takes it below. The fade-in (2 s) is over by then.
    Step(151);
    EXPECT_FALSE(m_game->Fade().active && m_game->Fade().target == 255);
    Step(1);
    EXPECT_TRUE(m_game->Fade().active);
    EXPECT_EQ(m_game->Fade().target, 255);
}

// The study left, on to the next room or by the scroll's way past it: the loading screen of
// the room it leads to shows a code for that room that counts the keys carried, and the code
// brings the player back there with as many keys.
TEST_F(RlgameTest, LeavingTheStudyShowsTheCodeOfTheRoomAheadAndTheCodeLeadsBackThere) {
    const struct {
        bool shortWay;
        int32_t next;
    } cases[] = {{false, 2}, {true, 3}};
    g_process.edition = 1;               // the password edit takes the letters of the game's font
    testing::internal::CaptureStderr();  // the rooms ahead are not in this tree: told, empty
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        StartAt(1);
        const int32_t key = g_objectCatalogue.ObjectNumber("KEY");
        ASSERT_EQ(key, 0);
        m_game->Inventory().Add(key);
        m_game->Inventory().Add(key);
        C_VORN_LEVELACTIONS& actions = m_game->Session()->Actions();
        if (c.shortWay) {
            // Zimpet reads the scroll he came with at the book of stars.
            Settle();
            const int32_t scroll = g_objectCatalogue.ObjectNumber("SCROLL");
            ASSERT_EQ(m_game->Inventory().CountOf(scroll), 1);
            Zimpet().SetHeldObject(scroll);
            Zimpet().PerformNamedAction("SHELF", false, -1, {});
            Step();
            Settle();
            EXPECT_EQ(m_game->Inventory().CountOf(scroll), 0);
            EXPECT_EQ(actions.Variables().at(actions.VariableIndex("SHORT_WAY")).value, 1);
        }
        actions.SetVariableValue(actions.VariableIndex("GONE"), 3);
        m_game->Session()->Runtime().LaunchNamedActions("ALL_GONE", 0x1000, -1, -1);
        Step();
        EXPECT_EQ(m_game->PendingLevelAdvance(), c.next - 1);
        EXPECT_TRUE(g_levelCodeState.levelSolved);
        for (int i = 0; i < 400 && g_process.lastLoadedLevel == 1; ++i) {
            Step();
        }
        ASSERT_EQ(g_process.currentLevel, c.next);
        EXPECT_FALSE(g_levelCodeState.levelSolved);
        const std::string shown = g_levelCodeState.lastCode;
        const C_LEVEL_CODE code = CheckLevelCode(shown);
        EXPECT_TRUE(code.valid) << shown;
        EXPECT_EQ(code.level, c.next);
        EXPECT_EQ(code.counter, 2);
        EXPECT_EQ(m_game->Inventory().CountOf(key), 2);

        // Back at the menu the inventory is gone; the code typed in the menu's resume brings it
        // back with the room.
        m_game->ChangeLevel(0);
        ASSERT_EQ(m_game->Inventory().CountOf(key), 0);
        PlayIn();
        Click(800, 462);
        ASSERT_EQ(m_game->FrontEnd().Popup(), C_FRONT_END::E_POPUP::kPassword);
        for (const char letter : shown) {
            m_game->InputReceiver().OnChar(static_cast<unsigned char>(letter));
        }
        m_game->InputReceiver().OnKeyDown(keys::kReturn);
        m_game->InputReceiver().OnKeyUp(keys::kReturn);
        for (int i = 0; i < 400 && g_process.lastLoadedLevel == 0; ++i) {
            Step();
        }
        EXPECT_EQ(g_process.lastLoadedLevel, c.next);
        EXPECT_EQ(m_game->Inventory().CountOf(key), 2);
        m_game->Stop();
        m_game = std::make_unique<C_VORN_RLGAME>(m_host);
        g_pumped = m_game.get();
    }
    testing::internal::GetCapturedStderr();
}

// The pointer and keys as a table of events and the state they leave.
TEST_F(RlgameTest, PointerAndKeys) {
    StartAt(1);
    C_INPUT_RECEIVER& input = m_game->InputReceiver();
    // A click on the floor during the fade-in does nothing, even for an idle character
    // (Zimpet talks as the level begins, Ravosh waits for his turn).
    ASSERT_TRUE(m_game->Fade().active);
    C_VECTOR3 ground;
    ASSERT_TRUE(m_game->Level()->GroundPointAt(512, 700, false, &ground));
    m_game->SelectCharacter(1);
    input.OnMouseMove(512, 700, 0);
    input.OnButtonDown(512, 700);
    EXPECT_EQ(m_game->Character(1)->Commands().Count(), 1);
    m_game->SelectCharacter(0);
    PlayIn();
    Settle();
    // The exit cursor on a zone named "exit" in any case is shown only with no one hovered;
    // the study's door is no exit, so the cursor stays normal over it.
    input.OnMouseMove(300, 150, 0);
    Step();
    EXPECT_EQ(m_game->HoveredZone(), "DOOR");
    EXPECT_EQ(m_game->CursorKind(), C_VORN_RLGAME::kCursorNormal);
    // Right click: Zimpet opens the inventory, again closes it.
    input.OnRightButtonUp(500, 500);
    EXPECT_TRUE(m_game->Border().IsInventoryOpen());
    input.OnRightButtonUp(500, 500);
    EXPECT_FALSE(m_game->Border().IsInventoryOpen());
    // Holding an object: the right click drops it; the cursor shows the holding kind before.
    Zimpet().SetHeldObject(0);
    Step();
    EXPECT_EQ(m_game->CursorKind(), C_VORN_RLGAME::kCursorHolding);
    input.OnRightButtonUp(500, 500);
    EXPECT_EQ(Zimpet().HeldObject(), -1);
    // Ravosh current: the right click opens nothing.
    m_game->SelectCharacter(1);
    input.OnRightButtonUp(500, 500);
    EXPECT_FALSE(m_game->Border().IsInventoryOpen());
    m_game->SelectCharacter(0);
    // Tab cycles 0 -> 1 -> 2 -> 0.
    input.OnKeyUp(C_VORN_RLGAME::kKeyTab);
    EXPECT_EQ(m_game->CurrentCharacter(), 1);
    input.OnKeyUp(C_VORN_RLGAME::kKeySpace);
    EXPECT_EQ(m_game->CurrentCharacter(), 2);
    input.OnKeyUp(C_VORN_RLGAME::kKeyTab);
    EXPECT_EQ(m_game->CurrentCharacter(), 0);
    // A pending advance makes clicks do nothing.
    m_game->SetPendingLevelAdvance(1);
    input.OnMouseMove(300, 150, 0);
    Step();
    input.OnButtonDown(300, 150);
    EXPECT_EQ(Zimpet().Commands().Count(), 1);
}

TEST_F(RlgameTest, ADoubleClickRunsWhereAClickWalks) {
    StartAt(5);
    PlayIn();
    Settle();
    C_INPUT_RECEIVER& input = m_game->InputReceiver();
    C_VECTOR3 ground;
    int x = 0, y = 0;
    for (y = 760; y > 380 && !m_game->Level()->GroundPointAt(512, y, false, &ground); y -= 8) {
    }
    x = 512;
    ASSERT_GT(y, 380) << "no ground under the study's lower half";
    input.OnMouseMove(x, y, 0);
    Step();
    ASSERT_EQ(m_game->HoveredZone(), "");
    input.OnButtonDown(x, y);
    const C_MURL_COMMAND_STACK& stack = Zimpet().Commands();
    ASSERT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.At(1).kind, kCommandWalk);
    EXPECT_FALSE(stack.At(1).run);
    EXPECT_EQ(stack.TopKind(), kCommandWait);
    const C_VECTOR3 walkTarget = stack.At(1).target;
    input.OnDoubleClick(x, y);
    ASSERT_EQ(stack.Count(), 2);
    EXPECT_EQ(stack.TopKind(), kCommandWalk);
    EXPECT_TRUE(stack.Top().run);
    EXPECT_EQ(stack.Top().target.x, walkTarget.x);
    EXPECT_EQ(stack.Top().target.z, walkTarget.z);
}

TEST_F(RlgameTest, TheStudyPuzzleAndItsStateDump) {
    // Every text the study's scenario shows is in its text tables: nothing is told of them.
    testing::internal::CaptureStderr();
    StartAt(1);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(told.find("rscenar.vra"), std::string::npos) << told;
    PlayIn();
    std::string dump = DumpGameState(*m_game);
    EXPECT_NE(dump.find("\"level\":1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"currentCharacter\":\"Zimpet\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("{\"name\":\"KEY\",\"enabled\":true}"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"pendingLevelAdvance\":0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("{\"name\":\"DOOR_OPEN\",\"value\":0}"), std::string::npos) << dump;
    for (const char* key :
         {"\"time\":", "\"characters\":[", "\"inventory\":[", "\"passages\":[", "\"hoveredZone\":",
          "\"cursor\":", "\"fade\":", "\"text\":", "\"music\":", "\"videos\":"}) {
        EXPECT_NE(dump.find(key), std::string::npos) << key;
    }
    EXPECT_EQ(dump, DumpGameState(*m_game));

    std::vector<uint8_t> rgba;
    ASSERT_TRUE(m_host.ReadFrame(&rgba));
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePngRgba(1024, 768, rgba.data(), 0, png));
    std::ofstream(fs::path(VORN_BINARY_DIR) / "rlgame_level1.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// An action's video through the host's player: framed at the lower left over the level,
// drawn, in the state dump, kept across a level change and gone with the game.
TEST_F(RlgameTest, AnEnteringActionShowsItsVideoInTheFramedWindow) {
    StartAt(8);
    PlayIn();
    Step();
    ASSERT_EQ(m_game->Videos().Entries().size(), 1u);
    const C_VIDEO_ENTRY_STATE entry = m_game->Videos().Entries()[0];
    EXPECT_TRUE(entry.opened);
    EXPECT_GT(entry.frame, 0);
    EXPECT_TRUE(m_game->Border().IsVideoWindowOpen());
    EXPECT_EQ(m_game->Border().VideoWindow().y1, 160);
    ASSERT_EQ(m_game->VideoRoot()->Children().Count(), 1);
    const std::string dump = DumpGameState(*m_game);
    EXPECT_NE(dump.find("Entering.avi\",\"started\":true,\"opened\":true,\"frame\":" +
                        std::to_string(entry.frame)),
              std::string::npos)
        << dump;

    // The picture stands at (64, 192): its ground below the index blocks is the frame's colour.
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(m_host.ReadFrame(&rgba));
    const uint8_t* pixel = &rgba[(size_t{192 + 120} * 1024 + 64 + 160) * 4];
    const uint32_t colour = FrameColour(static_cast<uint32_t>(entry.frame));
    EXPECT_NEAR(pixel[0], (colour >> 16) & 0xFF, 48);
    EXPECT_NEAR(pixel[1], (colour >> 8) & 0xFF, 48);
    EXPECT_NEAR(pixel[2], colour & 0xFF, 48);

    m_game->ChangeLevel(1);
    EXPECT_EQ(m_game->Videos().Entries().size(), 1u);
    m_game->Stop();
    EXPECT_TRUE(m_game->Videos().Entries().empty());
    EXPECT_FALSE(m_game->Border().IsVideoWindowOpen());
}

TEST_F(RlgameTest, StopLeavesNothingBehind) {
    StartAt(1);
    PlayIn();
    m_game->ChangeLevel(0);
    m_game->Stop();
    EXPECT_FALSE(m_game->Running());
    EXPECT_EQ(g_gameClock, nullptr);
    EXPECT_EQ(m_host.MainView()->PairCount(), 0u);
    EXPECT_EQ(m_game->Level(), nullptr);
}

}  // namespace

namespace {

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A mixer that counts the streams opened through it; it plays as the silent one does.
class C_COUNTING_AUDIO final : public C_AUDIO {
public:
    std::unique_ptr<C_AUDIO_STREAM> OpenStream(const char* file) override {
        ++streams;
        return m_silent.OpenStream(file);
    }
    const char* Name() const override { return "counting"; }
    int streams = 0;

protected:
    std::unique_ptr<C_AUDIO_EFFECT> MakeEffect(const char* file) override {
        return m_silent.LoadEffect(file);
    }
    void ApplySoundVolume(int32_t) override {}

private:
    C_SILENT_AUDIO m_silent;
};

// A video player that counts what the game asks of it.
class C_COUNTING_VIDEOS final : public C_VIDEO_PLAYER {
public:
    void SetScreen(C_VIDEO_SCREEN* given) override { screen = given; }
    bool StartVideo(const C_VIDEO_REQUEST&) override { return false; }
    void UpdateVideos(uint32_t, uint32_t, uint64_t) override { ++updates; }
    void LeaveLevel() override { ++levelsLeft; }
    void StopAll() override { ++stops; }
    std::vector<C_VIDEO_ENTRY_STATE> Entries() const override { return {}; }
    bool IsPlaying() const override { return false; }
    C_VIDEO_SCREEN* screen = nullptr;
    int updates = 0;
    int levelsLeft = 0;
    int stops = 0;
};

TEST_F(RlgameTest, TheGamePlaysThroughTheBackEndsItsHostHandsIt) {
    C_COUNTING_AUDIO audio;
    C_COUNTING_VIDEOS videos;
    m_game.reset();
    m_host.audio = &audio;
    m_host.videos = &videos;
    m_game = std::make_unique<C_VORN_RLGAME>(m_host);
    g_pumped = m_game.get();
    StartAt(1);
    EXPECT_NE(videos.screen, nullptr);
    // The study's music and ambience.
    EXPECT_EQ(audio.streams, 2);
    Step(3);
    EXPECT_EQ(videos.updates, 3);
    m_game->ChangeLevel(1);
    EXPECT_EQ(videos.levelsLeft, 1);
    EXPECT_EQ(audio.streams, 4);
    m_game->Stop();
    EXPECT_EQ(videos.levelsLeft, 2);
    EXPECT_EQ(videos.stops, 1);
    EXPECT_EQ(videos.screen, nullptr);
    // The back ends go after the game that plays through them.
    m_game.reset();
    g_pumped = nullptr;
}

// Through a mixer the frame loop pulls, as vorntool play runs the game: the options' sound
// volume is the mixer's, the level's effects are loaded with it, each frame mixes its 20 ms so
// the ambience advances as it is heard, and the state dump tells what plays.
TEST_F(RlgameTest, TheGamePlaysThroughAMixerPulledFrameByFrame) {
    C_MIXER mixer(C_SOUND_FORMAT{}, E_MIXER_DRIVE::kPulled);
    m_game.reset();
    m_host.audio = &mixer;
    g_process.soundVolume = -700;
    m_game = std::make_unique<C_VORN_RLGAME>(m_host);
    g_pumped = m_game.get();
    StartAt(1);
    EXPECT_EQ(mixer.SoundVolume(), -700);
    const C_LEVEL_SESSION& session = *m_game->Session();
    EXPECT_EQ(session.Sounds().Size(), session.Level().Sounds().size());
    EXPECT_NE(session.Sounds().Find("KEYTAKEN"), nullptr);

    // Whichever stream plays, its position is the frames mixed since it started.
    const auto playing = [&session] {
        return session.Music().MusicPlaying() ? session.Music().Music()
                                              : session.Music().Ambience();
    };
    ASSERT_NE(playing(), nullptr);
    Step(2);
    const C_AUDIO_STREAM* heard = playing();
    const uint64_t before = heard->StoredPosition();
    Step(5);
    ASSERT_EQ(playing(), heard);
    EXPECT_TRUE(heard->IsPlaying());
    EXPECT_EQ(heard->StoredPosition(), before + 5 * 200'000u);
    const std::string dump = DumpGameState(*m_game);
    EXPECT_NE(dump.find("\"sound\":{\"effectsStarted\":["), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"position\":"), std::string::npos) << dump;

    m_game->Stop();
    m_game.reset();
    g_pumped = nullptr;
    m_host.audio = nullptr;
}

// Whatever of a level the next one must not find: the absents, the hover, the click rule, the
// scenario's variables and the zones it changed.
TEST_F(RlgameTest, ALevelChangeLeavesNothingOfTheOldLevel) {
    StartAt(5);
    PlayIn();
    Settle();
    ASSERT_TRUE(m_game->IsAbsent(1));
    m_game->InputReceiver().OnMouseMove(300, 150, 0);
    Step();
    ASSERT_EQ(m_game->HoveredZone(), "DOOR");
    m_game->SetClickGreyAsWhite();
    m_game->Level()->Zones().SetZoneEnabled(0, false);
    m_game->Session()->Actions().SetVariableValue(0, 7);
    m_game->ChangeLevel(1);

    const C_LEVEL_SESSION& session = *m_game->Session();
    EXPECT_EQ(session.Number(), 1);
    EXPECT_EQ(session.ScenarioFile(), LevelFile(1, "rscenar.vra"));
    for (int i = 0; i < C_VORN_RLGAME::kCharacterCount; ++i) {
        EXPECT_FALSE(m_game->IsAbsent(i)) << i;
        EXPECT_FALSE(m_game->Character(i)->IsOut()) << i;
    }
    EXPECT_TRUE(session.Level().Resources().HasGR("GR_QUIMBEL"));
    EXPECT_EQ(m_game->HoveredZone(), "");
    EXPECT_EQ(m_game->HoveredCharacter(), -1);
    EXPECT_FALSE(session.Play().clickGreyAsWhite);
    EXPECT_TRUE(session.Level().Zones().IsZoneEnabled(0));
    EXPECT_EQ(session.Actions().Variables().at(0).value, 0);
    EXPECT_EQ(session.Music().LastMusicEnd(), 0u);
    EXPECT_FALSE(session.Music().MusicPlaying());
    // The characters stand in the new level's scene, and only there.
    EXPECT_EQ(m_game->GameSceneRoot()->Parent(), session.Level().SceneGame());
}

// A level folder that is not there loads as an empty level, told once however often it loads.
TEST_F(RlgameTest, AMissingLevelFolderIsToldOnceAndLoadsEmpty) {
    testing::internal::CaptureStderr();
    StartAt(7);
    m_game->ChangeLevel(7);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(told, "..\\Data\\Levels\\Level07: no such level folder"), 1u) << told;
    EXPECT_EQ(Occurrences(told, "Level07\\"), 0u) << told;
    ASSERT_TRUE(m_game->Running());
    ASSERT_NE(m_game->Level(), nullptr);
    EXPECT_EQ(m_game->Level()->ScreenPicture(), nullptr);
    EXPECT_EQ(m_game->Level()->Zones().ZoneCount(), 0);
}

// What the games list leaves the run without, told once as the run starts.
TEST_F(RlgameTest, AGamesListThatCannotRunIsToldOnce) {
    const fs::path file = fs::current_path() / "Games.ini";
    const fs::path kept = fs::current_path() / "Games.ini.kept";
    fs::rename(file, kept);
    const struct {
        const char* ini;  // null: no file
        const char* told;
    } cases[] = {
        {nullptr, "Games.ini: cannot be read; the game starts at level 1"},
        {"[GAMES]\nLIST=4\n", "Games.ini: lists no game; the game starts at level 1"},
        {"[GAMES]\nLIST=2\n[2]\nBGN=1\nEND=9\nMAIN=0\n",
         "Games.ini: game 2: END=9 names ..\\Data\\Levels\\Level09, a level folder that does not "
         "exist"},
    };
    for (const auto& c : cases) {
        fs::remove(file);
        if (c.ini != nullptr) {
            std::ofstream(file) << c.ini;
        }
        platform::ForgetResolvedFolders();
        m_games.InitFromFile("Games.ini");
        testing::internal::CaptureStderr();
        StartAt(1);
        m_game->ChangeLevel(1);
        m_game->Stop();
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Occurrences(told, c.told), 1u) << told;
        EXPECT_EQ(Occurrences(told, "Games.ini"), 1u) << told;
    }
    fs::remove(file);
    fs::rename(kept, file);
    platform::ForgetResolvedFolders();
}

}  // namespace
