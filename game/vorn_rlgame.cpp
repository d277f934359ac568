// The running game's life: start, loading a level behind its loading screen and intro, fades,
// leaving a level for another, and stop.

#include "game/vorn_rlgame.h"
#include "engine/render/particles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/process_values.h"
#include "audio/level_music.h"
#include "audio/silent_audio.h"
#include "characters/character_facts.h"
#include "characters/vorn_murl.h"
#include "engine/render/mesh.h"
#include "engine/render/quad.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/tiled_picture.h"
#include "game/games.h"
#include "game/rlgame_world.h"
#include "hud/border_view.h"
#include "hud/cursor.h"
#include "io/file_stream.h"
#include "io/stdio_file.h"
#include "io/text_scanner.h"
#include "level/vorn_level.h"
#include "navigation/pathfinder_astar.h"
#include "platform/ascii.h"
#include "platform/message_pump.h"
#include "platform/profile.h"
#include "platform/time_source.h"
#include "scenario/level_actions.h"
#include "scenario/level_binding.h"
#include "scenario/scenario_runtime.h"
#include "text/interface_texts.h"
#include "text/object_catalogue.h"
#include "video/video_player.h"

const C_TIMER* g_gameClock = nullptr;
C_LEVEL_CODE_STATE g_levelCodeState;

namespace {

constexpr uint32_t kPictureTile = 256;
constexpr uint32_t kBlack = 0x000000;

std::string LevelFolder(int32_t level) {
    char folder[64];
    std::snprintf(folder, sizeof folder, "..\\Data\\Levels\\Level%02u\\",
                  static_cast<unsigned>(level));
    return folder;
}

// The alpha byte of OPACITY: below 0.01 nothing, clamped to 255.
uint32_t AlphaOf(float opacity) {
    if (!(opacity >= 0.01f)) {
        return 0;
    }
    const float alpha = opacity * 255.0f;
    return alpha >= 255.0f ? 255u : static_cast<uint32_t>(alpha);
}

}  // namespace

C_VORN_RLGAME::C_VORN_RLGAME(C_RLGAME_HOST& host) : C_GAME_STATE(kStateNumber), m_host(host) {}

C_VORN_RLGAME::~C_VORN_RLGAME() {
    if (m_running) {
        Stop();
    }
}

C_VORN_MURL* C_VORN_RLGAME::Character(int32_t index) const {
    return index >= 0 && index < kCharacterCount ? m_characters[static_cast<size_t>(index)].get()
                                                 : nullptr;
}

bool C_VORN_RLGAME::IsAbsent(int32_t index) const {
    return index < 0 || index >= kCharacterCount || m_absent[static_cast<size_t>(index)];
}

bool C_VORN_RLGAME::IsMainLevel() const {
    return g_process.mainLevel >= 0 && g_process.currentLevel == g_process.mainLevel;
}

void C_VORN_RLGAME::DrawFrame() {
    platform::TimeSource().NextFrame();
    ShowBorder();
    m_host.DrawFrame();
}

void C_VORN_RLGAME::ShowBorder() {
    if (m_borderView && m_borderRoot) {
        m_borderView->Update(m_border, *m_borderRoot);
    }
}

// ---- start and stop ---------------------------------------------------------------------------

namespace {

// Counts a stretch of work between levels for as long as it lives.
class C_BETWEEN_LEVELS {
public:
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
    if (m_running) {
        return;
    }
    m_running = true;
    if (m_startLevel >= 0) {
        g_process.currentLevel = m_startLevel;
    }
    m_clock = C_TIMER();
    m_clock.SetSpeed(1.0f);
    g_gameClock = &m_clock;

    C_RENDER_CONTEXT& context = m_host.RenderContext();
    m_view = m_host.MainView();
    m_mainCamera = m_host.MainCamera();
    const float width = m_view ? static_cast<float>(m_view->Parameters().backBufferWidth) : 1024.0f;
    const float height =
        m_view ? static_cast<float>(m_view->Parameters().backBufferHeight) : 768.0f;
    m_overlayCamera = std::make_unique<C_CAMERA>();
    m_overlayCamera->SetScreenProjection(width, height);

    m_audio = m_host.Audio();
    if (m_audio == nullptr) {
        m_ownAudio = std::make_unique<C_SILENT_AUDIO>();
        m_audio = m_ownAudio.get();
    }
    m_characterAudio = std::make_unique<C_RLGAME_CHARACTER_AUDIO>(*m_audio);
    m_videos = MakeVideoPlayer();

    // The splash stays up while the characters load.
    if (m_view != nullptr) {
        std::unique_ptr<C_GRO3D> splash = PictureToNode(context, kSplashPicture, kPictureTile);
        m_view->RemoveAllPairs();
        if (splash) {
            m_view->AddPair(m_overlayCamera.get(), splash.get());
        }
        DrawFrame();
        m_view->RemoveAllPairs();
        m_view->PrepareQuadIndices(128);
    }

    m_gameRoot = std::make_unique<C_GRO3D>();
    m_gameRoot->SetName("Game root node");
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        auto murl =
            std::make_unique<C_VORN_MURL>(kCharacters[i].name, i, m_random, m_characterAudio.get());
        if (g_interfaceTexts.HasInterfaceText(kCharacters[i].displayKey)) {
            murl->SetDisplayName(g_interfaceTexts.InterfaceText(kCharacters[i].displayKey));
        }
        m_characters[static_cast<size_t>(i)] = std::move(murl);
        m_absent[static_cast<size_t>(i)] = false;
    }
    m_characters[0]->LoadGR(context);
    if (g_process.currentLevel < 0) {
        m_absent[1] = m_absent[2] = true;
    } else {
        m_characters[1]->LoadGR(context);
        m_characters[2]->LoadGR(context);
    }

    m_borderRoot = std::make_unique<C_GRO3D>();
    m_borderRoot->SetName("Border root node");
    m_border.Init(*this, m_borderRoot.get());
    m_borderView = std::make_unique<C_BORDER_VIEW>(context, g_process.edition);
    const C_BORDER_RECT& speech = C_VORN_BORDER::kSpeechRect;
    m_border.SetTextWindowRect(speech.x1, speech.y1, speech.x2, speech.y2);

    m_receiver = MakeReceiver();
    m_receiverRegistered = AddInputReceiver(m_receiver.get());

    m_videoRoot = std::make_unique<C_GRO3D>();
    m_videoRoot->SetName("Video root node");
    m_cursor = std::make_unique<C_CURSOR>();
    m_cursor->LoadPictures(context);
    m_cursor->SetKind(C_CURSOR::kNormal);
    m_fadeNode = std::make_unique<C_GRO3D>();
    m_fadeNode->SetName("Fade node");
    m_fadeQuad = C_QUAD_MESH::New();
    m_fadeQuad->SetSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    m_fadeQuad->SetColor(0xFF000000u);
    m_fadeNode->SetMesh(m_fadeQuad);
    m_fadeNode->AddOwnedResource(new C_MESH_HOLDER(m_fadeQuad));
    m_fade = C_FADE();
    m_fadeInDrawList = false;

    LoadLevel();
}

void C_VORN_RLGAME::Stop() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    if (!m_running) {
        return;
    }
    UnloadLevel();
    m_host.ShowSystemCursor(true);

    m_fadeNode.reset();
    m_fadeQuad = nullptr;
    m_fade = C_FADE();
    m_cursor.reset();
    if (m_videos) {
        m_videos->StopAll();
    }
    m_videos.reset();
    m_videoRoot.reset();
    m_loadingPicture.reset();

    if (m_receiverRegistered) {
        RemoveInputReceiver(m_receiver.get());
        m_receiverRegistered = false;
    }
    m_receiver.reset();
    m_border.Release();
    m_borderView.reset();
    m_borderRoot.reset();
    m_overlayCamera.reset();

    for (std::unique_ptr<C_VORN_MURL>& murl : m_characters) {
        murl.reset();
    }
    m_current = -1;
    m_hovered = -1;
    m_gameRoot.reset();
    if (m_view != nullptr) {
        m_view->ReleaseQuadIndices();
    }
    m_characterAudio.reset();
    m_ownAudio.reset();
    m_audio = nullptr;
    if (g_gameClock == &m_clock) {
        g_gameClock = nullptr;
    }
    m_running = false;
}

// ---- loading a level --------------------------------------------------------------------------

void C_VORN_RLGAME::ReadAbsents(int32_t level) {
    m_absent.fill(false);
    char path[96];
    std::snprintf(path, sizeof path, "..\\Data\\Levels\\Level%02u\\Absents.ini",
                  static_cast<unsigned>(level));
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path);
    if (!file) {
        return;
    }
    C_TEXT_SCANNER scanner(reinterpret_cast<const char*>(file->Data()), file->Size());
    scanner.SetSeparators(" ,\t\r\n");
    char word[256];
    // A word too long for the buffer ends the reading, as the end of the file does.
    while (scanner.ReadWord(word, sizeof word)) {
        for (int32_t i = 0; i < kCharacterCount; ++i) {
            if (platform::AsciiEqualNoCase(word, kCharacters[i].displayKey)) {
                m_absent[static_cast<size_t>(i)] = true;
            }
        }
    }
}

void C_VORN_RLGAME::LoadLevel() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    const int32_t n = g_process.currentLevel;
    const std::string folder = LevelFolder(n);
    C_RENDER_CONTEXT& context = m_host.RenderContext();

    m_level = std::make_unique<C_VORN_LEVEL>(context);
    m_level->Texts().LoadForLanguage(folder, g_process.languageCode, nullptr);

    m_music = std::make_unique<C_LEVEL_MUSIC>(*m_audio, g_process.musicVolume);
    m_music->OpenMusic((folder + "Sounds\\Music\\Music.wma").c_str());

    InitLoadingLevel();

    ReadAbsents(n);
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        if (!m_absent[static_cast<size_t>(i)] && m_characters[static_cast<size_t>(i)]) {
            m_level->Resources().RegisterGR(kCharacters[i].resourceName,
                                            m_characters[static_cast<size_t>(i)]->Node());
        }
    }

    m_level->Load(m_view, folder);

    m_pathfinder = m_level->Graph() ? std::make_unique<C_PATHFINDER>(m_level->Graph()) : nullptr;

    const int32_t mainAdvance = g_process.mainLevel >= 0 ? g_process.mainLevel - n : 0;
    m_binding = std::make_unique<C_LEVEL_SCENARIO_BINDING>(*m_level, &g_objectCatalogue.Names(),
                                                           mainAdvance);
    m_binding->AddTextTable(&m_level->Texts().Primary());
    m_binding->AddTextTable(&m_level->Texts().Secondary());
    m_actions = std::make_unique<C_VORN_LEVELACTIONS>(*m_binding, m_inventory);
    m_world = std::make_unique<C_RLGAME_WORLD>(static_cast<C_RLGAME_WORLD_HOST&>(*this), *m_level,
                                               *m_audio, m_music.get(), *m_videos);
    m_runtime = std::make_unique<C_SCENARIO_RUNTIME>(*m_actions, *m_world, m_inventory, m_random);
    LoadScenario(folder + "rscenar.vra");

    for (int32_t i = 0; i < kCharacterCount; ++i) {
        C_VORN_MURL* murl = Character(i);
        if (murl == nullptr) {
            continue;
        }
        murl->SetAbsent(m_absent[static_cast<size_t>(i)]);
        if (m_absent[static_cast<size_t>(i)]) {
            murl->SetOut(true);
        } else {
            murl->InitOnEnteringLevel(m_gameRoot.get(), m_level.get(), m_pathfinder.get(),
                                      m_actions.get(), m_runtime.get());
        }
    }

    if (m_level->SceneGame() != nullptr) {
        m_gameRoot->Attach(m_level->SceneGame());
    }
    m_current = -1;
    SelectCharacter(m_absent[0] ? -1 : 0);
    if (m_current < 0) {
        SelectFirstAvailable();
    }
    m_levelCamera = m_level->Camera();

    // Quimbel's staff particles are in world space: they are drawn from a node of their own
    // after the game scene.
    C_VORN_MURL* quimbel = Character(2);
    if (!m_absent[2] && quimbel != nullptr && quimbel->StaffEmitter() != nullptr) {
        m_extraNode = std::make_unique<C_GRO3D>();
        m_extraNode->SetName("Extra node");
        m_extraNode->SetMesh(quimbel->StaffEmitter());
    }

    LevelIntro();

    BuildDrawList();

    m_runtime->EnterLevel();

    m_music->OpenAmbience((folder + "Sounds\\Ambience\\Ambience.wma").c_str());
    m_music->StartAmbience();

    m_pendingAdvance = 0;
    m_countdown = static_cast<int32_t>(kLevelEndCountdown);
    StartFade(1.0f, kBlack, 2.0f);

    const C_BORDER_RECT& speech = C_VORN_BORDER::kSpeechRect;
    m_border.SetTextWindowRect(speech.x1, speech.y1, speech.x2, speech.y2);
    m_border.ResetForLevel();

    g_process.lastLoadedLevel = n;
    m_clock.Restart();
    m_clickGreyAsWhite = false;

    if (IsMainLevel()) {
        m_border.ShowMainMenu();
        m_inventory.Clear();
        g_levelCodeState = C_LEVEL_CODE_STATE();
    }
    if (const char* title = m_level->Texts().LevelConstantText()) {
        m_border.ShowLevelTitle(title);
    }
    // What the level's frames need of the device is made now, not in its first frame of play.
    if (m_view != nullptr) {
        ShowBorder();
        m_view->PrepareFrame();
    }
}

void C_VORN_RLGAME::BuildDrawList() {
    if (m_view == nullptr) {
        return;
    }
    m_view->RemoveAllPairs();
    m_fadeInDrawList = false;
    if (m_level->ScreenPicture() != nullptr) {
        C_CAMERA* camera = m_levelCamera ? m_levelCamera : m_mainCamera;
        if (m_levelCamera != nullptr && m_level->SceneLevel() != nullptr) {
            m_view->AddPair(m_levelCamera, m_level->SceneLevel());
        }
        m_view->AddPair(m_overlayCamera.get(), m_level->ScreenPicture());
        if (m_level->SceneGame() != nullptr) {
            m_view->AddPair(camera, m_level->SceneGame());
        } else {
            m_view->AddPair(camera, m_gameRoot.get());
        }
        if (m_extraNode) {
            m_view->AddPair(nullptr, m_extraNode.get());
        }
        m_view->AddPair(m_overlayCamera.get(), m_borderRoot.get());
        m_view->AddPair(m_overlayCamera.get(), m_videoRoot.get());
        if (m_cursor && m_cursor->Node() != nullptr) {
            m_view->AddPair(m_overlayCamera.get(), m_cursor->Node());
        }
    } else {
        m_view->AddPair(m_overlayCamera.get(), m_videoRoot.get());
    }
}

void C_VORN_RLGAME::LoadScenario(const std::string& file) {
    if (m_actions) {
        m_actions->LoadFromFile(file.c_str());
    }
    m_scenarioFile = file;
    m_clickGreyAsWhite = false;
}

bool C_VORN_RLGAME::LaunchActionUse(const C_ACTION_ACTOR_USE& action) const {
    return m_actions != nullptr && m_actions->ConditionsHold(action);
}

void C_VORN_RLGAME::InitLoadingLevel() {
    const int32_t n = g_process.currentLevel;
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kPanelAndSkin);
    if (m_view != nullptr) {
        m_view->RemoveAllPairs();
    }
    m_fadeInDrawList = false;

    char vni[96];
    std::snprintf(vni, sizeof vni, "..\\Data\\Levels\\Level%02u\\Loading.vni",
                  static_cast<unsigned>(n));
    const C_LEVEL_TEXTS& texts = m_level->Texts();
    const bool hasText = texts.HasLevelText("LOADING") && texts.LevelText("LOADING")[0] != '\0';
    if (hasText) {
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
    m_border.ShowLevelCode();

    char picture[96];
    std::snprintf(picture, sizeof picture, "..\\Data\\Levels\\Level%02u\\Loading.tga",
                  static_cast<unsigned>(n));
    m_loadingPicture.reset();
    if (FileExists(picture)) {
        m_loadingPicture = PictureToNode(m_host.RenderContext(), picture, kPictureTile);
        if (m_loadingPicture) {
            m_loadingPictureShown = true;
        }
    }

    if (m_view != nullptr) {
        if (m_loadingPictureShown) {
            if (hasText) {
                m_view->AddPair(m_overlayCamera.get(), m_borderRoot.get());
            }
            if (m_loadingPicture) {
                m_view->AddPair(m_overlayCamera.get(), m_loadingPicture.get());
            }
        } else {
            if (m_loadingPicture) {
                m_view->AddPair(m_overlayCamera.get(), m_loadingPicture.get());
            }
            m_view->AddPair(m_overlayCamera.get(), m_borderRoot.get());
        }
        m_view->AddPair(m_overlayCamera.get(), m_fadeNode.get());
    }
    RunLocalFade(1.0f, 0.0f, 2.0f);
}

void C_VORN_RLGAME::LevelIntro() {
    m_border.HideLoadingLabel();
    if (!IsMainLevel()) {
        m_border.ShowClickForNext();
        m_introWait = true;
        C_TIMER clock;
        while (m_introWait && !m_host.QuitRequested()) {
            m_border.BlinkClickForNext(clock.Tick());
            DrawFrame();
            platform::PumpMessages();
        }
        // Quitting during the wait leaves no wait behind.
        m_introWait = false;
        m_border.HideClickForNext();
    }
    RunLocalFade(0.0f, 1.0f, 1.0f);

    if (m_view != nullptr) {
        m_view->RemoveAllPairs();
    }
    m_fadeInDrawList = false;
    m_border.RemoveLevelCodeLabel();
    m_loadingPicture.reset();
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kPanelAndSkin);
    m_border.CloseTextWindow();
    m_border.SetDecorators(C_VORN_BORDER::E_DECORATORS::kSkin);
    m_host.ShowSystemCursor(false);
}

void C_VORN_RLGAME::SetOverlayAlpha(uint32_t alpha) {
    if (m_fadeQuad != nullptr) {
        m_fadeQuad->SetColor((alpha << 24) | (m_fade.colour & 0xFFFFFF));
    }
}

void C_VORN_RLGAME::RunLocalFade(float from, float to, float rate) {
    const uint32_t target = AlphaOf(to);
    const float direction = to >= from ? 1.0f : -1.0f;
    m_fade.colour = kBlack;
    C_TIMER clock;
    clock.Tick();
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
    m_fade.lastAlpha = -1;
    m_fade.active = true;
    if (m_view != nullptr && !m_fadeInDrawList && m_fadeNode) {
        m_view->AddPair(m_overlayCamera.get(), m_fadeNode.get());
        m_fadeInDrawList = true;
    }
}

bool C_VORN_RLGAME::StepFade(uint32_t elapsed) {
    if (!m_fade.active) {
        return false;
    }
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
            return true;
        }
        m_fade.lastAlpha = static_cast<int32_t>(alpha);
    }
    m_fade.current += m_fade.step * static_cast<float>(elapsed) / (m_fade.seconds * 1000.0f);
    m_fade.current = std::clamp(m_fade.current, 0.0f, 1.0f);
    return false;
}

// ---- leaving a level --------------------------------------------------------------------------

void C_VORN_RLGAME::ChangeLevel(int32_t target) {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    const C_VORN_GAME* game = g_process.currentGame;
    if (game != nullptr && g_process.lastLoadedLevel == game->last && target == game->last + 1) {
        target = g_process.mainLevel;
        if (target < 0) {
            m_host.RequestQuit();
            return;
        }
    }
    UnloadLevel();
    g_process.currentLevel = target;
    LoadLevel();
}

void C_VORN_RLGAME::UnloadLevel() {
    const C_BETWEEN_LEVELS between(m_betweenLevels);
    if (!m_level) {
        return;
    }
    m_border.ShowLevelTitle({});
    if (m_music) {
        m_music->StopAmbience();
    }
    m_border.LeaveLevel();
    if (m_view != nullptr) {
        m_view->RemoveAllPairs();
    }
    m_fadeInDrawList = false;
    m_fade.active = false;
    if (m_videos) {
        m_videos->LeaveLevel();
    }

    if (m_extraNode) {
        m_extraNode->SetMesh(nullptr);
        m_extraNode.reset();
    }
    m_gameRoot->Detach();

    // No one stays selected behind the next level's back (one absent there would stay so).
    SelectCharacter(-1);
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        if (C_VORN_MURL* murl = Character(i);
            murl != nullptr && !m_absent[static_cast<size_t>(i)]) {
            murl->LeaveLevel();
        }
    }
    m_hovered = -1;
    m_hoveredZone.clear();

    m_runtime.reset();
    m_world.reset();
    m_actions.reset();
    m_binding.reset();
    m_pathfinder.reset();
    if (m_music) {
        m_music->Close();
    }
    m_music.reset();
    m_levelCamera = nullptr;
    m_level.reset();
}

void C_VORN_RLGAME::ReloadLevelTexts() {
    if (!m_level) {
        return;
    }
    m_level->Texts().LoadForLanguage(LevelFolder(g_process.currentLevel), g_process.languageCode,
                                     nullptr);
    const char* title = m_level->Texts().LevelConstantText();
    m_border.ShowLevelTitle(title ? title : "");
}

// ---- the game's own rules ---------------------------------------------------------------------

bool C_VORN_RLGAME::CheckInvariants(std::string* problem) const {
    const auto fail = [problem](std::string reason) {
        if (problem != nullptr) {
            *problem = std::move(reason);
        }
        return false;
    };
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
        if (m_level && !IsAbsent(i)) {
            const C_MURL_COMMAND_STACK& stack = murl->Commands();
            if (stack.Count() < 1 || stack.Count() > C_MURL_COMMAND_STACK::kCapacity ||
                stack.At(0).kind != kCommandIdle) {
                return fail(std::string(kCharacters[i].name) +
                            "'s command stack lost its idle command");
            }
        }
    }
    if (selected > 1) {
        return fail(std::to_string(selected) + " characters selected");
    }
    if (!m_hoveredZone.empty()) {
        bool known = false;
        if (m_level) {
            const C_ZONE_TABLE& zones = m_level->Zones();
            for (int32_t z = 0; z < zones.ZoneCount() && !known; ++z) {
                const char* name = zones.ZoneName(z);
                known = name != nullptr && m_hoveredZone == name;
            }
        }
        if (!known) {
            return fail("hovered zone \"" + m_hoveredZone + "\" is no zone of the level");
        }
    }
    if (!(m_fade.current >= 0.0f && m_fade.current <= 1.0f)) {
        return fail("fade opacity " + std::to_string(m_fade.current) + " outside 0..1");
    }
    if (m_countdown > static_cast<int32_t>(kLevelEndCountdown)) {
        return fail("level-end countdown " + std::to_string(m_countdown) + " above its start");
    }
    if (m_pendingAdvance == 0 && m_countdown != static_cast<int32_t>(kLevelEndCountdown)) {
        return fail("level-end countdown " + std::to_string(m_countdown) +
                    " running without a pending advance");
    }
    // A level end that quits (no main level to go back to) leaves the countdown as it was.
    if (m_countdown < 0 && !(m_fade.active && m_fade.target == 255) && !m_host.QuitRequested()) {
        return fail("level-end countdown over without the fade to black");
    }
    return true;
}
