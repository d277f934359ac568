// The running game's life: start, loading a level behind its loading screen and intro, fades,
// leaving a level for another, and stop.

#include "game/vorn_rlgame.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "audio/level_music.h"
#include "characters/character_facts.h"
#include "characters/vorn_murl.h"
#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/tiled_picture.h"
#include "game/games.h"
#include "game/process_values.h"
#include "game/rlgame_world.h"
#include "hud/border_windows.h"
#include "hud/cursor.h"
#include "hud/front_end_windows.h"
#include "io/stdio_file.h"
#include "level/level_folder.h"
#include "level/vorn_level.h"
#include "platform/file_io.h"
#include "platform/message_pump.h"
#include "platform/path_resolver.h"
#include "platform/profile.h"
#include "platform/time_source.h"
#include "scenario/level_actions.h"
#include "text/interface_texts.h"
#include "video/video_player.h"

// Points at the clock inside the running game from Start to Stop and owns nothing. It is null when
// no game runs, so readers have to check it.
const C_TIMER* g_gameClock = nullptr;

namespace {

constexpr uint32_t kPictureTile = 256;
constexpr uint32_t kBlack = 0x000000;

// The alpha byte of OPACITY: below 0.01 nothing, clamped to 255.
uint32_t AlphaOf(float opacity) {
    // Written as a negated comparison so that a NaN also gives 0 and does not reach the conversion
    // below.
    if (!(opacity >= 0.01f)) {
        return 0;
    }
    const float alpha = opacity * 255.0f;
    // The conversion truncates: 0.5 gives 127.5 and so 127. Only a full 1.0 reaches 255, which the
    // fades compare with to know they are done.
    return alpha >= 255.0f ? 255u : static_cast<uint32_t>(alpha);
}

}  // namespace

// Takes only the host's mixer and player. The nodes, windows and characters are made in Start and
// dropped in Stop, so the object can exist without a running game.
C_VORN_RLGAME::C_VORN_RLGAME(C_RLGAME_HOST& host)
    : C_GAME_STATE(kStateNumber), m_host(host), m_audio(host.Audio()), m_videos(host.Videos()) {}

C_VORN_RLGAME::~C_VORN_RLGAME() {
    // Without this the global clock pointer, the input receiver and the player's screen would
    // still refer to a destroyed game.
    if (m_running) {
        Stop();
    }
}

C_VORN_MURL* C_VORN_RLGAME::Character(int32_t index) const {
    // Also null for a valid index before Start and after Stop, when the slots are empty.
    return index >= 0 && index < kCharacterCount ? m_characters[static_cast<size_t>(index)].get()
                                                 : nullptr;
}

bool C_VORN_RLGAME::IsAbsent(int32_t index) const {
    if (index < 0 || index >= kCharacterCount) {
        // An index out of range counts as absent, but with no session no valid index does.
        return true;
    }
    return m_session != nullptr && m_session->IsAbsent(index);
}

const std::string& C_VORN_RLGAME::HoveredZone() const {
    // The function returns a reference, so the empty answer needs a string that outlives the call.
    static const std::string kNone;
    return m_session ? m_session->Play().hoveredZone : kNone;
}

void C_VORN_RLGAME::SetClickGreyAsWhite() {
    if (m_session) {
        m_session->Play().clickGreyAsWhite = true;
    }
}

bool C_VORN_RLGAME::IsMainLevel() const {
    // A negative mainLevel means there is none. Without the first test a currentLevel of -1 would
    // match it.
    return g_process.mainLevel >= 0 && g_process.currentLevel == g_process.mainLevel;
}

void C_VORN_RLGAME::DrawFrame() {
    // Time moves on before the drawing, so the waiting loops that call DrawFrame see their timers
    // advance from pass to pass.
    platform::TimeSource().NextFrame();
    ShowBorder();
    m_host.DrawFrame();
}

void C_VORN_RLGAME::ShowBorder() {
    // The splash is drawn before the border exists, hence the test. m_frontEndWindows needs none
    // of its own: Start makes it right after m_borderWindows, Stop drops it right before, and no
    // frame is drawn in between.
    if (m_borderWindows && m_borderRoot) {
        m_borderWindows->Update(m_border, *m_borderRoot);
        m_frontEndWindows->ShowBar(m_frontEnd.SelectionBar(), *m_borderRoot);
    }
}

// ---- start and stop ---------------------------------------------------------------------------

namespace {

// Counts a stretch of work between levels for as long as it lives.
class C_BETWEEN_LEVELS {
public:
    // A depth and not a flag, because the stretches nest. Start raises it to 1, LoadLevel inside
    // it to 2, and leaving LoadLevel brings it back to 1, so the inner end does not end the outer
    // one. CheckInvariants skips its checks meanwhile.
    explicit C_BETWEEN_LEVELS(int32_t& depth) : m_depth(depth) { ++m_depth; }
    ~C_BETWEEN_LEVELS() { --m_depth; }
    C_BETWEEN_LEVELS(const C_BETWEEN_LEVELS&) = delete;
    C_BETWEEN_LEVELS& operator=(const C_BETWEEN_LEVELS&) = delete;

private:
    int32_t& m_depth;
};

}  // namespace

void C_VORN_RLGAME::Start() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    // A second Start on a running game changes nothing.
    if (m_running) {
        return;
    }
    m_running = true;
    // The scope is opened first, so that the warnings of TellGamesList already fall within it.
    m_warningScope.emplace(&m_warnings);
    TellGamesList();
    // A negative m_startLevel leaves the level that g_process already names.
    if (m_startLevel >= 0) {
        g_process.currentLevel = m_startLevel;
    }
    m_clock = C_TIMER();
    m_clock.SetSpeed(1.0f);
    g_gameClock = &m_clock;

    C_RENDER_CONTEXT& context = m_host.RenderContext();
    m_view = m_host.MainView();
    m_mainCamera = m_host.MainCamera();
    // Without a view the overlay camera, the border, the cursor clip and the fade quad are still
    // made, for a screen of 1024 by 768.
    const float width = m_view ? static_cast<float>(m_view->Parameters().backBufferWidth) : 1024.0f;
    const float height =
        m_view ? static_cast<float>(m_view->Parameters().backBufferHeight) : 768.0f;
    m_overlayCamera = std::make_unique<C_CAMERA>();
    m_overlayCamera->SetScreenProjection(width, height);
    m_screenHeight = static_cast<int32_t>(height);

    m_audio.SetSoundVolume(g_process.soundVolume);
    // Made before the characters, which are given a pointer to it; Stop therefore drops it after
    // them.
    m_characterAudio = std::make_unique<C_RLGAME_CHARACTER_AUDIO>(m_audio);

    // The splash stays up while the characters load.
    if (m_view != nullptr) {
        std::unique_ptr<C_GRO3D> splash = PictureToNode(context, kSplashPicture, kPictureTile);
        m_view->RemoveAllPairs();
        if (splash) {
            m_view->AddPair(m_overlayCamera.get(), splash.get());
        }
        DrawFrame();
        // The splash node dies at the end of this block, so its pair must leave the view first.
        // Otherwise the view would keep a pointer to a destroyed node.
        m_view->RemoveAllPairs();
        if (!m_view->PrepareQuadIndices(128)) {
            WarnAtLine("VornGame", 0,
                       "the view has no quad index buffer; the border and overlays are not drawn");
        }
    }

    m_gameRoot = std::make_unique<C_GRO3D>();
    m_gameRoot->SetName("Game root node");
    std::vector<std::string> sounds;
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        auto murl =
            std::make_unique<C_VORN_MURL>(kCharacters[i].name, i, m_random, m_characterAudio.get());
        if (g_interfaceTexts.HasInterfaceText(kCharacters[i].displayKey)) {
            murl->SetDisplayName(g_interfaceTexts.InterfaceText(kCharacters[i].displayKey));
        }
        for (int32_t slot = 0; slot < kSlotCount; ++slot) {
            // Paths are only gathered here, and LoadAll then decodes them in one go. Empty and
            // repeated paths may be added freely, since LoadAll drops them.
            sounds.push_back(murl->SoundPath(slot));
        }
        m_characters[static_cast<size_t>(i)] = std::move(murl);
    }
    m_characterAudio->LoadAll(sounds);
    // Before a first level only Zimpet is needed.
    for (int32_t i = 0; i < (g_process.currentLevel < 0 ? 1 : kCharacterCount); ++i) {
        // A failed load is told and the run goes on. The character object stays, because code that
        // walks the characters expects all of them to exist.
        if (!m_characters[static_cast<size_t>(i)]->LoadGR(context)) {
            WarnAtLine(std::string(kCharacterBaseFolder) + kCharacters[i].name, 0,
                       "the character's model cannot be loaded; %s is not drawn",
                       kCharacters[i].name);
        }
    }

    m_borderRoot = std::make_unique<C_GRO3D>();
    m_borderRoot->SetName("Border root node");
    // The border is given its root node here, so the root has to come first; Stop releases the
    // border before it drops the root.
    m_border.Init(*this, m_borderRoot.get());
    m_frontEnd.LoadProfiles();
    m_borderWindows = std::make_unique<C_BORDER_WINDOWS>(
        context, g_process.edition, static_cast<int32_t>(width), static_cast<int32_t>(height));
    // Built on the root, font and panel of the border windows, so it must come after them and go
    // before them.
    m_frontEndWindows = std::make_unique<C_FRONT_END_WINDOWS>(
        m_borderWindows->Root(), m_borderWindows->Font(), &m_borderWindows->Panel());
    m_frontEnd.SetWindows(m_frontEndWindows.get());
    const C_BORDER_RECT& speech = C_VORN_BORDER::kSpeechRect;
    m_border.SetTextWindowRect(speech.x1, speech.y1, speech.x2, speech.y2);

    m_receiver = MakeReceiver();
    // Remembers whether the receiver was accepted, so that Stop takes back only what was added.
    m_receiverRegistered = AddInputReceiver(m_receiver.get());

    m_videoRoot = std::make_unique<C_GRO3D>();
    m_videoRoot->SetName("Video root node");
    // The player belongs to the host and outlives this game, so Stop has to undo this with a null
    // screen.
    m_videos.SetScreen(this);
    m_cursor = std::make_unique<C_CURSOR>();
    m_cursor->LoadPictures(context);
    m_cursor->SetKind(C_CURSOR::kNormal);
    m_cursor->SetClip(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    m_fadeNode = std::make_unique<C_GRO3D>();
    m_fadeNode->SetName("Fade node");
    m_fadeQuad = C_QUAD_MESH::New();
    m_fadeQuad->SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    m_fadeQuad->SetColor(0xFF000000u);
    m_fadeNode->SetMesh(m_fadeQuad);
    // The node owns the quad through this holder. m_fadeQuad is only a borrowed pointer, which
    // Stop clears once the node is gone.
    m_fadeNode->AddOwnedResource(new C_MESH_HOLDER(m_fadeQuad));
    m_fade = C_FADE();
    m_fadeInDrawList = false;

    // Comes last because loading already draws frames, and these use the border, the fade quad and
    // the overlay camera made above.
    LoadLevel();
}

void C_VORN_RLGAME::Stop() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    if (!m_running) {
        return;
    }
    // The session goes first: it works on the characters, the game root, the view and the video
    // player, which are taken apart below.
    UnloadLevel();
    m_host.ShowSystemCursor(true);

    m_fadeNode.reset();
    m_fadeQuad = nullptr;
    m_fade = C_FADE();
    m_cursor.reset();
    // The player is the host's: it keeps nothing of this run.
    m_videos.StopAll();
    m_videos.SetScreen(nullptr);
    m_videoRoot.reset();
    m_loadingPicture.reset();

    if (m_receiverRegistered) {
        m_receiverRegistered = !RemoveInputReceiver(m_receiver.get());
    }
    m_receiver.reset();
    m_border.Release();
    // The front end lets go of its windows before they are destroyed.
    m_frontEnd.SetWindows(nullptr);
    m_frontEndWindows.reset();
    m_borderWindows.reset();
    m_borderRoot.reset();
    m_overlayCamera.reset();

    for (std::unique_ptr<C_VORN_MURL>& murl : m_characters) {
        // The characters go before m_characterAudio, whose pointer they were given.
        murl.reset();
    }
    m_current = -1;
    m_gameRoot.reset();
    if (m_view != nullptr) {
        m_view->ReleaseQuadIndices();
    }
    m_characterAudio.reset();
    // Cleared only if it still points at this game's clock, so that a pointer set by someone else
    // is left alone.
    if (g_gameClock == &m_clock) {
        g_gameClock = nullptr;
    }
    m_running = false;
    // Flushed while the scope is still open; it ends with the next line.
    m_warnings.Flush();
    m_warningScope.reset();
}

void C_VORN_RLGAME::TellGamesList() const {
    const C_VORN_GAME* game = g_process.currentGame;
    if (game == nullptr) {
        std::string bytes;
        // The file is read only to choose the wording: it cannot be read, or it can but lists no
        // game.
        const bool readable = platform::ReadWholeFile(platform::ResolvePath(kGamesFile), bytes);
        WarnAtLine(kGamesFile, 0, "%s; the game starts at level %d",
                   readable ? "lists no game" : "cannot be read",
                   m_startLevel >= 0 ? m_startLevel : g_process.currentLevel);
        return;
    }
    const struct {
        const char* key;
        int level;
    } named[] = {{"MAIN", game->main}, {"BGN", game->first}, {"END", game->last}};
    for (size_t i = 0; i < std::size(named); ++i) {
        const int level = named[i].level;
        // -1 is no main level; a level named twice is told once.
        const bool toldBefore = std::any_of(
            named, named + i, [level](const auto& earlier) { return earlier.level == level; });
        // With main -1, first 3 and last 3, MAIN is passed over, BGN is checked and END is passed
        // over as a repeat of 3. A negative level is excused for MAIN only.
        if ((level >= 0 || i != 0) && !toldBefore && !LevelFolderExists(level)) {
            const std::string folder = LevelFolder(level);
            WarnAtLine(kGamesFile, 0, "game %d: %s=%d names %s, a level folder that does not exist",
                       game->number, named[i].key, level,
                       folder.substr(0, folder.size() - 1).c_str());
        }
    }
}

// ---- loading a level --------------------------------------------------------------------------

C_RENDER_CONTEXT& C_VORN_RLGAME::RenderContext() {
    return m_host.RenderContext();
}

// Bundles what a session works on. It dereferences m_gameRoot, so it can be called only between
// the making of that node in Start and its release in Stop.
C_LEVEL_RUN C_VORN_RLGAME::LevelRun() {
    return C_LEVEL_RUN{m_host.RenderContext(),
                       m_view,
                       *this,
                       *m_gameRoot,
                       m_inventory,
                       m_random,
                       m_audio,
                       m_videos};
}

void C_VORN_RLGAME::LoadLevel() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    m_loadWatch.Start();
    const int32_t n = g_process.currentLevel;
    // The level, its texts, music, loading screen, absents, scene, pathfinder, scenario, the
    // characters placed in it and Quimbel's staff node.
    m_session = std::make_unique<C_LEVEL_SESSION>(LevelRun(), n);
    m_current = -1;
    // Character 0 is preferred. If that one is absent, or nobody is selected after the call, the
    // first available character is taken.
    SelectCharacter(m_session->IsAbsent(0) ? -1 : 0);
    if (m_current < 0) {
        SelectFirstAvailable();
    }

    // Runs before BuildDrawList because it empties the view's draw list when it ends.
    LevelIntro();

    BuildDrawList();

    m_session->Enter();

    m_pendingAdvance = 0;
    // CheckInvariants expects exactly this value for as long as no advance is pending, so the two
    // are reset together.
    m_countdown = static_cast<int32_t>(kLevelEndCountdown);
    // From black to clear in two seconds. It has to follow BuildDrawList: the overlay must be the
    // last pair, since StepFade takes it out with RemoveLastPair.
    StartFade(1.0f, kBlack, 2.0f);

    const C_BORDER_RECT& speech = C_VORN_BORDER::kSpeechRect;
    m_border.SetTextWindowRect(speech.x1, speech.y1, speech.x2, speech.y2);
    m_border.ResetForLevel();

    // ChangeLevel compares this with the game's last level to notice a step past the end.
    g_process.lastLoadedLevel = n;
    m_clock.Restart();
    // Cleared after Enter, so a value set while the level was being entered does not carry over
    // into play.
    m_session->Play().clickGreyAsWhite = false;

    if (IsMainLevel()) {
        m_frontEnd.ShowMainMenu();
        // The main level starts with an empty inventory. The clearing comes after the session is
        // built, so a loading screen shown during that time still counts the old objects.
        m_inventory.Clear();
        m_frontEnd.ForgetLevelCode();
    }
    if (const char* title = m_session->Level().Texts().LevelConstantText()) {
        m_border.ShowLevelTitle(title);
    }
    // What the level's frames need of the device is made now, not in its first frame of play.
    if (m_view != nullptr) {
        // The border's windows are brought up to date first, so that PrepareFrame finds them as
        // the first frame will need them.
        ShowBorder();
        m_view->PrepareFrame();
    }
    m_loadWatch.Finish(n);
}

void C_VORN_RLGAME::BuildDrawList() {
    if (m_view == nullptr) {
        return;
    }
    m_view->RemoveAllPairs();
    // RemoveAllPairs took the overlay out as well. If the flag stayed true, StartFade would not
    // add it again and the fade would not show.
    m_fadeInDrawList = false;
    if (m_session->Level().ScreenPicture() != nullptr) {
        m_session->AddToDrawList(m_overlayCamera.get(), m_mainCamera);
        // A later pair lies over an earlier one: the border over the level, videos over the
        // border, and the cursor on top.
        m_view->AddPair(m_overlayCamera.get(), m_borderRoot.get());
        m_view->AddPair(m_overlayCamera.get(), m_videoRoot.get());
        if (m_cursor && m_cursor->Node() != nullptr) {
            m_view->AddPair(m_overlayCamera.get(), m_cursor->Node());
        }
    } else {
        // A level without a screen picture shows nothing but its videos: no scene, border or
        // cursor.
        m_view->AddPair(m_overlayCamera.get(), m_videoRoot.get());
    }
}

void C_VORN_RLGAME::LoadScenario(const std::string& file) {
    if (m_session) {
        m_session->LoadScenario(file);
    }
}

bool C_VORN_RLGAME::LaunchActionUse(const C_ACTION_ACTOR_USE& action) const {
    // Starts nothing; it only tells whether the action's conditions hold, and says no when no
    // level is loaded.
    return m_session != nullptr && m_session->Actions().ConditionsHold(action);
}

// Sets up the loading screen and fades it in. It works on the level handed in and not on
// m_session, which LoadLevel assigns only once the new session is complete.
void C_VORN_RLGAME::InitLoadingLevel(const C_VORN_LEVEL& level) {
    const int32_t n = g_process.currentLevel;
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kPanelAndSkin);
    if (m_view != nullptr) {
        m_view->RemoveAllPairs();
    }
    m_fadeInDrawList = false;

    const std::string vni = LevelFile(n, "Loading.vni");
    const C_LEVEL_TEXTS& texts = level.Texts();
    // A LOADING text that exists but is empty counts as none, so no empty window is opened.
    const bool hasText = texts.HasLevelText("LOADING") && texts.LevelText("LOADING")[0] != '\0';
    if (hasText) {
        // The fallbacks, used where the file gives no value, make a window from 192,64 to 832,384,
        // which is 640 wide and 320 high.
        const int x1 = platform::ReadProfileInt(vni, "TEXTWINDOW", "X1", 192);
        const int y1 = platform::ReadProfileInt(vni, "TEXTWINDOW", "Y1", 64);
        const int x2 = platform::ReadProfileInt(vni, "TEXTWINDOW", "X2", 832);
        const int y2 = platform::ReadProfileInt(vni, "TEXTWINDOW", "Y2", 384);
        m_border.SetTextWindowRect(x1, y1, x2, y2);
        m_border.ShowText(texts.LevelText("LOADING"), C_VORN_BORDER::kLoadingText, "LOADING");
    } else {
        m_border.CloseTextWindow();
    }
    m_border.ShowLoadingLabel();
    // Object 0 is the one a level code counts.
    m_frontEnd.ShowLevelCode(n, g_process.mainLevel, m_inventory.CountOf(0),
                             [this] { return m_random.Next(); });

    const std::string picture = LevelFile(n, "Loading.tga");
    // Dropped before the file is looked for, so that a level without a picture does not show the
    // one of the level before.
    m_loadingPicture.reset();
    if (FileExists(picture.c_str())) {
        m_loadingPicture = PictureToNode(m_host.RenderContext(), picture.c_str(), kPictureTile);
        if (m_loadingPicture) {
            m_loadingPictureShown = true;
        }
    }

    if (m_view != nullptr) {
        // The border over the picture, always: under an opaque picture its loading text, its
        // captions and the wait for a click would not show.
        if (m_loadingPicture) {
            m_view->AddPair(m_overlayCamera.get(), m_loadingPicture.get());
        }
        m_view->AddPair(m_overlayCamera.get(), m_borderRoot.get());
        // Last, so that it covers both picture and border. m_fadeInDrawList stays false because
        // this pair is not StepFade's to remove; LevelIntro clears the whole list.
        m_view->AddPair(m_overlayCamera.get(), m_fadeNode.get());
    }
    // Two units of opacity a second, so the way from black to clear takes half a second.
    RunLocalFade(1.0f, 0.0f, 2.0f);
}

void C_VORN_RLGAME::LevelIntro() {
    m_border.HideLoadingLabel();
    // The main level does not wait for a click and goes straight to the fade.
    if (!IsMainLevel()) {
        m_border.ShowClickForNext();
        m_introWait = true;
        const C_LOAD_WATCH::C_WAIT wait(m_loadWatch);
        C_TIMER clock;
        // Nothing in the loop clears m_introWait itself. That has to happen in code reached from
        // the loop, such as input handled while messages are pumped, or the wait lasts until the
        // host quits.
        while (m_introWait && !m_host.QuitRequested()) {
            m_border.BlinkClickForNext(clock.Tick());
            DrawFrame();
            platform::PumpMessages();
        }
        // Quitting during the wait leaves no wait behind.
        m_introWait = false;
        m_border.HideClickForNext();
    }
    // Darkens the loading screen within one second, on the overlay InitLoadingLevel put in the
    // draw list.
    RunLocalFade(0.0f, 1.0f, 1.0f);

    if (m_view != nullptr) {
        // The view still refers to the loading picture, so its pairs go before the picture is
        // dropped below.
        m_view->RemoveAllPairs();
    }
    m_fadeInDrawList = false;
    m_border.RemoveLevelCodeLabel();
    m_loadingPicture.reset();
    // The text window is closed under the same decorators it was opened with; only then does the
    // border change to those used in play.
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kPanelAndSkin);
    m_border.CloseTextWindow();
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    m_host.ShowSystemCursor(false);
}

void C_VORN_RLGAME::SetOverlayAlpha(uint32_t alpha) {
    if (m_fadeQuad != nullptr) {
        // The alpha goes into the top byte over the 24-bit colour: 127 over black gives
        // 0x7F000000. The colour comes from m_fade, so it must be set before this call.
        m_fadeQuad->SetColor((alpha << 24) | (m_fade.colour & 0xFFFFFF));
    }
}

// Blocks until the overlay has gone from one opacity to the other, RATE being opacity per second.
// From 1 to 0 at rate 2, 250 ms give 0.5 and alpha 127, and the loop ends by 500 ms. Of m_fade
// only the colour is changed.
void C_VORN_RLGAME::RunLocalFade(float from, float to, float rate) {
    const C_LOAD_WATCH::C_WAIT wait(m_loadWatch);
    const uint32_t target = AlphaOf(to);
    const float direction = to >= from ? 1.0f : -1.0f;
    m_fade.colour = kBlack;
    C_TIMER clock;
    clock.Tick();
    // No alpha equals -1, so the first pass draws in any case.
    int32_t last = -1;
    while (!m_host.QuitRequested()) {
        const float opacity =
            std::clamp(from + direction * rate * static_cast<float>(clock.Tick()) / 1000.0f,
                       std::min(from, to), std::max(from, to));
        platform::PumpMessages();
        const uint32_t alpha = AlphaOf(opacity);
        if (static_cast<int32_t>(alpha) != last) {
            SetOverlayAlpha(alpha);
            last = static_cast<int32_t>(alpha);
            DrawFrame();
        } else {
            // Time moves on for the next pass even when nothing is drawn.
            platform::TimeSource().NextFrame();
        }
        if (alpha == target) {
            break;
        }
    }
}

// ---- fades ------------------------------------------------------------------------------------

void C_VORN_RLGAME::StartFade(float startOpacity, uint32_t colour, float seconds) {
    // The start value only picks the direction: 0.3 begins at 0 and goes to black, 0.5 or more
    // begins at 1 and clears.
    if (startOpacity < 0.5f) {
        m_fade.current = 0.0f;
        m_fade.target = 255;
        m_fade.step = 1.0f;
    } else {
        m_fade.current = 1.0f;
        m_fade.target = 0;
        m_fade.step = -1.0f;
    }
    m_fade.colour = colour & 0xFFFFFF;
    // A fade of no length would divide by zero: it ends at its next step.
    m_fade.seconds = seconds > 0.0f ? seconds : 0.001f;
    // Matches no alpha, so the first StepFade sets the overlay's colour even if the fade starts
    // where the last one ended.
    m_fade.lastAlpha = -1;
    m_fade.active = true;
    // A fade started while another still runs reuses the overlay already in the list; a second
    // pair would be left behind when StepFade removes one.
    if (m_view != nullptr && !m_fadeInDrawList && m_fadeNode) {
        m_view->AddPair(m_overlayCamera.get(), m_fadeNode.get());
        m_fadeInDrawList = true;
    }
}

bool C_VORN_RLGAME::StepFade(uint32_t elapsed) {
    if (!m_fade.active) {
        return false;
    }
    // Shows the opacity reached so far and advances it afterwards, so the first step shows the
    // start value whatever ELAPSED is.
    const uint32_t alpha = AlphaOf(m_fade.current);
    if (static_cast<int32_t>(alpha) != m_fade.lastAlpha) {
        SetOverlayAlpha(alpha);
        if (alpha == m_fade.target) {
            m_fade.active = false;
            m_fade.lastAlpha = static_cast<int32_t>(alpha);
            // The overlay is the last pair the fade added.
            if (m_view != nullptr && m_fadeInDrawList) {
                m_view->RemoveLastPair();
                m_fadeInDrawList = false;
            }
            // True is returned once, in the step that reaches the target; from then on the fade is
            // inactive and the answer is false.
            return true;
        }
        m_fade.lastAlpha = static_cast<int32_t>(alpha);
    }
    // With a length of 2 seconds and 20 ms elapsed the opacity moves by 20 / 2000 = 0.01. The
    // clamp below keeps a long frame from leaving the range 0 to 1.
    m_fade.current += m_fade.step * static_cast<float>(elapsed) / (m_fade.seconds * 1000.0f);
    m_fade.current = std::clamp(m_fade.current, 0.0f, 1.0f);
    return false;
}

// ---- leaving a level --------------------------------------------------------------------------

void C_VORN_RLGAME::ChangeLevel(int32_t target) {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    const C_VORN_GAME* game = g_process.currentGame;
    // If the game's last level is 12 and was the last one loaded, a target of 13 leads to the main
    // level instead.
    if (game != nullptr && g_process.lastLoadedLevel == game->last && target == game->last + 1) {
        target = g_process.mainLevel;
        // With no main level to return to, the host is asked to quit and the finished level stays
        // loaded.
        if (target < 0) {
            m_host.RequestQuit();
            return;
        }
    }
    m_loadWatch.Start();
    // The old level is taken down while currentLevel still names it; only then is the number
    // changed for LoadLevel to read.
    UnloadLevel();
    g_process.currentLevel = target;
    LoadLevel();
}

void C_VORN_RLGAME::UnloadLevel() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    // Makes the call harmless when no level is loaded, so Stop can make it without asking.
    if (!m_session) {
        return;
    }
    m_border.ShowLevelTitle({});
    m_session->Music().StopAmbience();
    // The border and the front end are cleared while the session still exists, since it is
    // destroyed only at the end.
    m_border.LeaveLevel();
    m_frontEnd.CloseAllWindows();
    m_fadeInDrawList = false;
    m_fade.active = false;
    // No one stays selected behind the next level's back (one absent there would stay so).
    SelectCharacter(-1);
    // The rest of the level goes with its session: its draw list and videos, the staff node,
    // the characters' stay, the scenario, the pathfinder, the music and the level itself.
    m_session.reset();
}

void C_VORN_RLGAME::ReloadLevelTexts() {
    if (!m_session) {
        return;
    }
    C_LEVEL_TEXTS& texts = m_session->Level().Texts();
    texts.LoadForLanguage(m_session->Folder(), g_process.languageCode, nullptr);
    // Of what is already on screen only the title is refreshed here. A language without one clears
    // it, so the title of the former language does not stay.
    const char* title = texts.LevelConstantText();
    m_border.ShowLevelTitle(title ? title : "");
}

// ---- the game's own rules ---------------------------------------------------------------------

bool C_VORN_RLGAME::CheckInvariants(std::string* problem) const {
    // Stores the reason only if the caller asked for one. Each use returns at once, so the first
    // broken rule is the one reported.
    const auto fail = [problem](std::string reason) {
        if (problem != nullptr) {
            *problem = std::move(reason);
        }
        return false;
    };
    // While a level is being built or taken down the state is only half there, so the rules are
    // not applied.
    if (!m_running || IsBetweenLevels()) {
        return true;
    }
    if (m_current < -1 || m_current >= kCharacterCount) {
        return fail("current character " + std::to_string(m_current) + " out of range");
    }
    if (m_current >= 0 && (IsAbsent(m_current) || Character(m_current)->IsOut())) {
        return fail(std::string("current character ") + kCharacters[m_current].name +
                    " is absent or out");
    }
    int32_t selected = 0;
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        const C_VORN_MURL* murl = Character(i);
        if (murl == nullptr) {
            return fail(std::string("character ") + kCharacters[i].name + " missing");
        }
        selected += murl->IsSelected() ? 1 : 0;
        if (m_session && !IsAbsent(i)) {
            const C_MURL_COMMAND_STACK& stack = murl->Commands();
            // The bottom entry must be the idle command, with a count from 1 to the capacity.
            // Absent characters are not held to this.
            if (stack.Count() < 1 || stack.Count() > C_MURL_COMMAND_STACK::kCapacity ||
                stack.At(0).kind != kCommandIdle) {
                return fail(std::string(kCharacters[i].name) +
                            "'s command stack lost its idle command");
            }
        }
    }
    // None selected is allowed, as when everyone is absent or out; two at once is not.
    if (selected > 1) {
        return fail(std::to_string(selected) + " characters selected");
    }
    const std::string& hoveredZone = HoveredZone();
    if (!hoveredZone.empty()) {
        bool known = false;
        if (m_session) {
            const C_ZONE_TABLE& zones = m_session->Level().Zones();
            for (int32_t z = 0; z < zones.ZoneCount() && !known; ++z) {
                const char* name = zones.ZoneName(z);
                known = name != nullptr && hoveredZone == name;
            }
        }
        if (!known) {
            return fail("hovered zone \"" + hoveredZone + "\" is no zone of the level");
        }
    }
    // The negated form also reports an opacity that is NaN, which passes neither comparison.
    if (!(m_fade.current >= 0.0f && m_fade.current <= 1.0f)) {
        return fail("fade opacity " + std::to_string(m_fade.current) + " outside 0..1");
    }
    const int32_t countdown = m_countdown;
    if (countdown > static_cast<int32_t>(kLevelEndCountdown)) {
        return fail("level-end countdown " + std::to_string(countdown) + " above its start");
    }
    // The countdown may leave its start value only while an advance is pending, so resetting one
    // of them without the other is reported here.
    if (m_pendingAdvance == 0 && countdown != static_cast<int32_t>(kLevelEndCountdown)) {
        return fail("level-end countdown " + std::to_string(countdown) +
                    " running without a pending advance");
    }
    // A level end that quits (no main level to go back to) leaves the countdown as it was.
    if (countdown < 0 && !(m_fade.active && m_fade.target == 255) && !m_host.QuitRequested()) {
        return fail("level-end countdown over without the fade to black");
    }
    return true;
}
