#pragma once
// C_VORN_RLGAME: the running game, state 1 of the application. It owns what lives for the run:
// the three characters, the HUD border, the cursor, the fades, the game clock, the inventory,
// the random source and the overlay camera; its host lends it the media back ends. Everything
// of the current level is one C_LEVEL_SESSION (level_session.h), which a level change replaces.
// It loads levels behind a loading screen and an intro, runs one frame per Manage and turns the
// player's pointer and keys into character commands. While it runs, the readers' warnings go to
// stderr, each line once.
//
// Lifecycle: vorn_rlgame.cpp; the frame, the pointer and the keys: rlgame_frame.cpp; what the
// scenario acts on: rlgame_world.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ref_counted.h"
#include "game/game_clock.h"
#include "game/game_state.h"
#include "game/inventory_view.h"
#include "game/level_session.h"
#include "game/load_watch.h"
#include "hud/border.h"
#include "hud/front_end.h"
#include "hud/level_code.h"
#include "io/warnings.h"
#include "platform/input_receiver.h"
#include "platform/keys.h"
#include "scenario/inventory.h"
#include "scenario/random15.h"
#include "video/video_player.h"

class C_AUDIO;
class C_BORDER_WINDOWS;
class C_FRONT_END_WINDOWS;
class C_CAMERA;
class C_CURSOR;
class C_GRO3D;
class C_QUAD_MESH;
class C_RENDER_CONTEXT;
class C_VIEW;
class C_VORN_MURL;
struct C_ACTION_ACTOR_USE;

// What the running game needs of the application around it: the render context, the main view
// and camera, a complete frame drawn and presented at once, the quit flag, and the media back
// ends (C_RLGAME_MEDIA, rlgame_media.h, chooses them). C_VORN_APP gives it in the game; tests
// and tools give their own.
class C_RLGAME_HOST {
public:
    virtual ~C_RLGAME_HOST() = default;
    virtual C_RENDER_CONTEXT& RenderContext() = 0;
    virtual C_VIEW* MainView() = 0;
    virtual C_CAMERA* MainCamera() = 0;
    // Draws the main view's draw list and presents it.
    virtual void DrawFrame() = 0;
    virtual void RequestQuit() = 0;
    virtual bool QuitRequested() const = 0;
    // The mixer and the video player; both outlive the game.
    virtual C_AUDIO& Audio() = 0;
    virtual C_VIDEO_PLAYER& Videos() = 0;
    // Shows or hides the system's mouse pointer over the window (the game draws its own).
    virtual void ShowSystemCursor(bool show) { (void)show; }
};

// The game clock, published while the running game runs (null otherwise), so that everything
// reads the same time.
extern const C_TIMER* g_gameClock;

class C_VORN_RLGAME : public C_GAME_STATE,
                      public C_BORDER_HOST,
                      private C_LEVEL_SESSION_HOST,
                      private C_VIDEO_SCREEN,
                      private C_FRONT_END_HOST {
public:
    static constexpr int kStateNumber = 1;
    static constexpr int32_t kCharacterCount = ::kCharacterCount;
    static constexpr uint32_t kLevelEndCountdown = 3000;
    // The cursor kinds.
    static constexpr int32_t kCursorNormal = 0;
    static constexpr int32_t kCursorHolding = 1;
    static constexpr int32_t kCursorExit = 2;
    // Key codes the receiver acts on.
    static constexpr int kKeyTab = keys::kTab;
    static constexpr int kKeyReturn = keys::kReturn;
    static constexpr int kKeyEscape = keys::kEscape;
    static constexpr int kKeySpace = keys::kSpace;
    static constexpr const char* kSplashPicture = "..\\Data\\Base\\Splash\\Quenth.jpg";

    // The fade overlay's state.
    struct C_FADE {
        bool active = false;
        float current = 0.0f;
        uint8_t target = 0;
        float step = 0.0f;
        uint32_t colour = 0;
        float seconds = 1.0f;
        // -1: not yet applied.
        int32_t lastAlpha = -1;
    };

    // HOST outlives the game.
    explicit C_VORN_RLGAME(C_RLGAME_HOST& host);
    ~C_VORN_RLGAME() override;

    // ---- game state ----
    // LEVEL >= 0: Start loads that level instead of the games list's (set before Start).
    void SetStartLevel(int32_t level) { m_startLevel = level; }
    void Start() override;
    void Stop() override;
    void Manage() override;

    // ---- lifecycle ----
    void LoadLevel();
    // The loading screen of LEVEL, the current level index's, whose texts are read.
    void InitLoadingLevel(const C_VORN_LEVEL& level);
    void LoadScenario(const std::string& file);
    bool LaunchActionUse(const C_ACTION_ACTOR_USE& action) const;
    void ChangeLevel(int32_t target);
    void UnloadLevel();
    void StartFade(float startOpacity, uint32_t colour, float seconds);
    bool StepFade(uint32_t elapsed);
    void ReloadLevelTexts();

    // ---- the frame, the pointer and the keys ----
    void SelectCharacter(int32_t index);
    void SelectFirstAvailable(bool keepPose = false) override;
    void CycleCharacter();
    void HideCharacterAndReselect(int32_t index, bool hide);
    void SetSelectable(int32_t index, bool selectable);
    void ClickAt(int32_t x, int32_t y, bool run);
    bool ConsumeIntroWait();
    // The receiver's handlers, also for tools that inject input without a window.
    C_INPUT_RECEIVER& InputReceiver();

    // ---- what the scenario and the HUD change ----
    void SetPendingLevelAdvance(int32_t advance) override;
    void SetClickGreyAsWhite() override;
    void SetLevelSolved() override { g_levelCodeState.levelSolved = true; }
    // C_BORDER_HOST
    const C_BORDER_INVENTORY& BorderInventory() const override { return m_inventoryView; }
    int32_t BorderHeldObject(int32_t character) const override;
    std::string BorderCharacterName(int32_t character) const override;
    const C_LEVEL_TEXTS* BorderLevelTexts() const override;
    void BorderHoldObject(int32_t object) override;
    const C_INVENTORY& Inventory() const { return m_inventory; }
    C_INVENTORY& Inventory() { return m_inventory; }

    // Cheap checks of the game's own rules, for tools that play at random: false, with a
    // one-line reason in *PROBLEM (when given), at the first rule broken.
    bool CheckInvariants(std::string* problem) const;

    // ---- state, for the HUD, tools and state dumps ----
    bool Running() const { return m_running; }
    const C_TIMER& Clock() const { return m_clock; }
    C_VORN_MURL* Character(int32_t index) const override;
    int32_t CurrentCharacter() const { return m_current; }
    int32_t HoveredCharacter() const { return m_session ? m_session->Play().hovered : -1; }
    const std::string& HoveredZone() const;
    int32_t CursorKind() const { return m_cursorKind; }
    int32_t PointerX() const { return m_pointerX; }
    int32_t PointerY() const { return m_pointerY; }
    // The current level, null between levels (while the next one loads behind its screen).
    const C_LEVEL_SESSION* Session() const { return m_session.get(); }
    C_VORN_LEVEL* Level() const { return m_session ? &m_session->Level() : nullptr; }
    C_VORN_BORDER& Border() override { return m_border; }
    const C_VORN_BORDER& Border() const { return m_border; }
    C_FRONT_END& FrontEnd() { return m_frontEnd; }
    const C_FRONT_END& FrontEnd() const { return m_frontEnd; }
    const C_VIDEO_PLAYER& Videos() const { return m_videos; }
    const C_AUDIO& Audio() const { return m_audio; }
    C_CURSOR* Cursor() const { return m_cursor.get(); }
    const C_FADE& Fade() const { return m_fade; }
    int32_t PendingLevelAdvance() const { return m_pendingAdvance; }
    int32_t LevelEndCountdown() const { return m_countdown; }
    bool IntroWait() const { return m_introWait; }
    // While the game starts, stops or changes level (the frames of its loading screens).
    bool IsBetweenLevels() const { return m_betweenLevels > 0; }
    // Between levels no character is absent.
    bool IsAbsent(int32_t index) const;
    // The last level load of the run: the real time ChangeLevel (or Start) spent taking the last
    // level down and building this one, its fades and the wait on its loading screen left out.
    const C_LEVEL_LOAD_TIME& LastLevelLoad() const { return m_loadWatch.Last(); }
    // Whether the sticky loading-picture flag is set.
    bool LoadingPictureShown() const { return m_loadingPictureShown; }
    C_CAMERA* OverlayCamera() const { return m_overlayCamera.get(); }
    C_GRO3D* GameSceneRoot() const { return m_gameRoot.get(); }
    C_GRO3D* VideoRoot() const { return m_videoRoot.get(); }
    C_GRO3D* BorderRoot() const { return m_borderRoot.get(); }
    C_RLGAME_HOST& Host() { return m_host; }

private:
    class C_RECEIVER;
    // The input receiver, made where its handlers are.
    std::unique_ptr<C_INPUT_RECEIVER> MakeReceiver();

    void DrawFrame();
    // Brings the border's drawing up to its state, before a frame is drawn.
    void ShowBorder();
    // The intro after loading: the click-for-next wait and the fade to black.
    void LevelIntro();
    // Runs a fade of the overlay from FROM to TO opacity at RATE per second of the local clock,
    // drawing a frame whenever its alpha byte changes; ends early when the quit flag is set.
    void RunLocalFade(float from, float to, float rate);
    void SetOverlayAlpha(uint32_t alpha);
    // C_LEVEL_SESSION_HOST
    void ShowLoadingScreen(const C_VORN_LEVEL& level) override { InitLoadingLevel(level); }
    // C_VIDEO_SCREEN, lent to the player from Start to Stop
    C_RENDER_CONTEXT& RenderContext() override;
    C_GRO3D& OverlayRoot() override { return *m_videoRoot; }
    int32_t ScreenHeight() const override { return m_screenHeight; }
    void OpenVideoWindow(int32_t left, int32_t top, int32_t right, int32_t bottom) override {
        m_border.OpenVideoWindow(left, top, right, bottom);
    }
    void CloseVideoWindow() override { m_border.CloseVideoWindow(); }
    // What the run lends the next level.
    C_LEVEL_RUN LevelRun();
    // Tells what the games list leaves the run without: a game, or the folders it names.
    void TellGamesList() const;
    void BuildDrawList();
    void OrderCharactersForDrawing();
    void UpdateHover();
    bool IsMainLevel() const;
    // C_FRONT_END_HOST
    void RequestQuit() override { m_host.RequestQuit(); }
    void StartLevel(int32_t level) override;
    void ResetInventory(int32_t counter) override;
    void ChangeLanguage(const std::string& code) override;
    int32_t CurrentGame() const override;
    int32_t NewGameFirstLevel() const override;
    int32_t Edition() const override;
    std::string LanguageCode() const override;
    int32_t MainLevel() const override;

    C_RLGAME_HOST& m_host;
    C_AUDIO& m_audio;
    C_VIDEO_PLAYER& m_videos;
    // Where the readers' warnings go during the run, each line once; scoped from Start to Stop.
    C_STDERR_WARNINGS m_warnings;
    std::optional<C_WARNING_SCOPE> m_warningScope;
    int32_t m_startLevel = -1;
    bool m_running = false;
    // Above 0 while the game starts, stops or goes from one level to another: its own loops
    // draw frames then, of a game that is not all there.
    int32_t m_betweenLevels = 0;
    C_LOAD_WATCH m_loadWatch;
    C_TIMER m_clock;
    C_VIEW* m_view = nullptr;
    C_CAMERA* m_mainCamera = nullptr;
    std::unique_ptr<C_CAMERA> m_overlayCamera;
    C_RANDOM15 m_random;
    C_INVENTORY m_inventory;
    C_INVENTORY_VIEW m_inventoryView{m_inventory};

    std::unique_ptr<C_RLGAME_CHARACTER_AUDIO> m_characterAudio;

    // The characters hang under the game-scene root; it goes after them.
    std::unique_ptr<C_GRO3D> m_gameRoot;
    std::array<std::unique_ptr<C_VORN_MURL>, kCharacterCount> m_characters;
    int32_t m_current = -1;
    int32_t m_cursorKind = kCursorNormal;
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;

    C_VORN_BORDER m_border;
    C_FRONT_END m_frontEnd{m_border, *this};
    // The border's skinned windows, drawn under its root.
    std::unique_ptr<C_BORDER_WINDOWS> m_borderWindows;
    // The front end's windows, in the border's root window; they go before it.
    std::unique_ptr<C_FRONT_END_WINDOWS> m_frontEndWindows;
    std::unique_ptr<C_GRO3D> m_borderRoot;
    std::unique_ptr<C_INPUT_RECEIVER> m_receiver;
    bool m_receiverRegistered = false;
    std::unique_ptr<C_CURSOR> m_cursor;
    std::unique_ptr<C_GRO3D> m_fadeNode;
    C_QUAD_MESH* m_fadeQuad = nullptr;  // owned by m_fadeNode
    C_FADE m_fade;
    bool m_fadeInDrawList = false;
    std::unique_ptr<C_GRO3D> m_videoRoot;
    int32_t m_screenHeight = 768;
    std::unique_ptr<C_GRO3D> m_loadingPicture;
    bool m_loadingPictureShown = false;
    bool m_introWait = false;
    // 0 while playing; otherwise what is added to the level number to get the next level. Set
    // in one level, it carries the game into the next, whose start clears it.
    int32_t m_pendingAdvance = 0;
    int32_t m_countdown = static_cast<int32_t>(kLevelEndCountdown);

    // The current level; it goes before everything of the run it borrows.
    std::unique_ptr<C_LEVEL_SESSION> m_session;
};
