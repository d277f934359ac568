#include "game/level_session.h"

#include <filesystem>
#include <system_error>

#include "characters/character_facts.h"
#include "characters/vorn_murl.h"
#include "engine/render/particles.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "game/process_values.h"
#include "io/file_stream.h"
#include "io/text_scanner.h"
#include "io/warnings.h"
#include "level/level_folder.h"
#include "navigation/pathfinder_astar.h"
#include "platform/ascii.h"
#include "platform/path_resolver.h"
#include "scenario/level_actions.h"
#include "scenario/level_binding.h"
#include "scenario/scenario_runtime.h"
#include "text/object_catalogue.h"
#include "video/video_player.h"

namespace {

bool PathExists(const std::string& gamePath) {
    std::error_code error;
    return std::filesystem::exists(platform::ResolvePath(gamePath), error);
}

}  // namespace

C_LEVEL_SESSION::C_LEVEL_SESSION(const C_LEVEL_RUN& run, int32_t number)
    : m_run(run),
      m_number(number),
      m_folder(LevelFolder(number)),
      m_folderFound(LevelFolderExists(number)),
      m_level(run.context),
      m_music(run.audio, g_process.musicVolume) {
    if (!m_folderFound) {
        // Every file of the level is missing with it: told once for all of them.
        WarnAtLine(m_folder.substr(0, m_folder.size() - 1), 0,
                   "no such level folder; the level is empty");
    }
    m_level.Texts().LoadForLanguage(m_folder, g_process.languageCode, nullptr);
    const std::string music = m_folder + "Sounds\\Music\\Music.wma";
    OpenStreamOrTell(m_music.OpenMusic(music.c_str()), music);

    m_run.game.ShowLoadingScreen(m_level);

    ReadAbsents();
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        C_VORN_MURL* murl = m_run.game.Character(i);
        if (!m_absent[static_cast<size_t>(i)] && murl != nullptr) {
            m_level.Resources().RegisterGR(kCharacters[i].resourceName, murl->Node());
        }
    }
    // Always true: each part of the level reads its own file and stays empty without it.
    m_level.Load(m_run.view, m_folder);
    // Loaded here, whole, so that an action's sound starts at once; a file that does not load
    // is skipped, and the scenario's sound of that name is silent.
    std::vector<std::pair<std::string, std::string>> sounds;
    for (const C_LEVEL_SOUND& sound : m_level.Sounds()) {
        sounds.emplace_back(sound.name, sound.file);
    }
    m_sounds.AddAll(m_run.audio, sounds);
    if (m_level.Graph() != nullptr) {
        m_pathfinder = std::make_unique<C_PATHFINDER>(m_level.Graph());
    }

    const int32_t mainAdvance = g_process.mainLevel >= 0 ? g_process.mainLevel - number : 0;
    m_binding = std::make_unique<C_LEVEL_SCENARIO_BINDING>(m_level, &g_objectCatalogue.Names(),
                                                           mainAdvance);
    m_binding->AddTextTable(&m_level.Texts().Primary());
    m_actions = std::make_unique<C_VORN_LEVELACTIONS>(*m_binding, m_run.inventory);
    m_world =
        std::make_unique<C_RLGAME_WORLD>(m_run.game, m_level, m_sounds, &m_music, m_run.videos);
    m_runtime =
        std::make_unique<C_SCENARIO_RUNTIME>(*m_actions, *m_world, m_run.inventory, m_run.random);
    LoadScenario(m_folder + kScenarioFile);

    for (int32_t i = 0; i < kCharacterCount; ++i) {
        C_VORN_MURL* murl = m_run.game.Character(i);
        if (murl == nullptr) {
            continue;
        }
        const bool absent = m_absent[static_cast<size_t>(i)];
        murl->SetAbsent(absent);
        if (absent) {
            murl->SetOut(true);
        } else {
            murl->InitOnEnteringLevel(&m_run.gameRoot, &m_level, m_pathfinder.get(),
                                      m_actions.get(), m_runtime.get());
            m_entered[static_cast<size_t>(i)] = true;
        }
    }
    if (m_level.SceneGame() != nullptr) {
        m_run.gameRoot.Attach(m_level.SceneGame());
    }

    // Quimbel's staff particles are in world space: they are drawn from a node of their own
    // after the game scene.
    C_VORN_MURL* quimbel = m_run.game.Character(2);
    if (!m_absent[2] && quimbel != nullptr && quimbel->StaffEmitter() != nullptr) {
        m_extraNode = std::make_unique<C_GRO3D>();
        m_extraNode->SetName("Extra node");
        m_extraNode->SetMesh(quimbel->StaffEmitter());
    }
}

C_LEVEL_SESSION::~C_LEVEL_SESSION() {
    // What the level lent the run goes first: the draw list's pairs point into the level, the
    // videos on its meshes play on meshes it owns, the characters hang under its scene.
    if (m_run.view != nullptr) {
        m_run.view->RemoveAllPairs();
    }
    m_run.videos.LeaveLevel();
    if (m_extraNode) {
        m_extraNode->SetMesh(nullptr);
        m_extraNode.reset();
    }
    m_run.gameRoot.Detach();
    for (int32_t i = 0; i < kCharacterCount; ++i) {
        if (m_entered[static_cast<size_t>(i)]) {
            m_run.game.Character(i)->LeaveLevel();
        }
    }
}

void C_LEVEL_SESSION::OpenStreamOrTell(bool opened, const std::string& file) const {
    // A missing stream is no fault (the level has none); one that is there and will not open is.
    if (!opened && m_folderFound && PathExists(file)) {
        WarnAtLine(file, 0, "cannot be opened as a sound stream; the level goes on without it");
    }
}

void C_LEVEL_SESSION::ReadAbsents() {
    const std::string path = m_folder + "Absents.ini";
    const std::unique_ptr<C_MEMORY_BLOCK> file = LoadWholeFile(path.c_str());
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

void C_LEVEL_SESSION::LoadScenario(const std::string& file) {
    if (!m_actions->LoadFromFile(file.c_str()) && m_folderFound && PathExists(file)) {
        WarnAtLine(file, 0, "cannot be read; the level has no scenario");
    }
    m_scenarioFile = file;
    m_play.clickGreyAsWhite = false;
}

void C_LEVEL_SESSION::Enter() {
    m_runtime->EnterLevel();
    const std::string ambience = m_folder + "Sounds\\Ambience\\Ambience.wma";
    OpenStreamOrTell(m_music.OpenAmbience(ambience.c_str()), ambience);
    m_music.StartAmbience();
}

void C_LEVEL_SESSION::AddToDrawList(C_CAMERA* overlay, C_CAMERA* mainCamera) const {
    C_VIEW* view = m_run.view;
    if (view == nullptr || m_level.ScreenPicture() == nullptr) {
        return;
    }
    C_CAMERA* levelCamera = m_level.Camera();
    if (levelCamera != nullptr && m_level.SceneLevel() != nullptr) {
        view->AddPair(levelCamera, m_level.SceneLevel());
    }
    view->AddPair(overlay, m_level.ScreenPicture());
    // The scene's depth and the picture change only with the level's own animations: the
    // device keeps them and copies them back while they stand still.
    view->SetBackgroundPairs(view->PairCount());
    C_CAMERA* camera = levelCamera != nullptr ? levelCamera : mainCamera;
    if (m_level.SceneGame() != nullptr) {
        view->AddPair(camera, m_level.SceneGame());
    } else {
        view->AddPair(camera, &m_run.gameRoot);
    }
    if (m_extraNode) {
        view->AddPair(nullptr, m_extraNode.get());
    }
}

bool C_LEVEL_SESSION::IsAbsent(int32_t index) const {
    return index < 0 || index >= kCharacterCount || m_absent[static_cast<size_t>(index)];
}
