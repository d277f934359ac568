#pragma once
// C_LEVEL_SESSION: everything of the running game that lives for one level, built whole by its
// constructor and taken down whole by its destructor; a level change replaces it. It holds the
// level with its texts, sounds and scenes, the level music and ambience, which characters are
// absent, the pathfinder, the scenario (its binding to the level, the level actions, the world
// it acts on, the runtime), the characters' stay in the level, the node of Quimbel's staff, the
// level's part of the draw list, the videos on the level's meshes, and the state of play that
// a new level starts afresh (the hover, the click-grey-as-white flag). The pending level advance
// is the run's: it is set in one level and carries the game into the next.
//
// The members are declared in the order the level is built; they go in the reverse order, which
// is the order in which the running game takes a level down.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/level_music.h"
#include "audio/sound_list.h"
#include "characters/character_facts.h"
#include "game/rlgame_world.h"
#include "level/vorn_level.h"

class C_AUDIO;
class C_CAMERA;
class C_GRO3D;
class C_INVENTORY;
class C_LANDMARK;
class C_LEVEL_SCENARIO_BINDING;
class C_RANDOM15;
class C_RENDER_CONTEXT;
class C_SCENARIO_RUNTIME;
class C_VIDEO_PLAYER;
class C_VIEW;
class C_VORN_LEVELACTIONS;
template <class T>
class TM_PATHFINDER_ASTAR;

// What a level needs of the running game beside what its scenario acts on.
class C_LEVEL_SESSION_HOST : public C_RLGAME_WORLD_HOST {
public:
    // Shows the loading screen of LEVEL, whose texts are read and nothing else yet; it draws
    // frames until it has faded in.
    virtual void ShowLoadingScreen(const C_VORN_LEVEL& level) = 0;
};

// What the run lends each level. All of it outlives the session.
struct C_LEVEL_RUN {
    C_RENDER_CONTEXT& context;
    // Null: no view (the level then uses narrow tiles, and nothing is drawn).
    C_VIEW* view;
    C_LEVEL_SESSION_HOST& game;
    // The node the characters hang under; the session hangs it under the level's game scene.
    C_GRO3D& gameRoot;
    C_INVENTORY& inventory;
    C_RANDOM15& random;
    C_AUDIO& audio;
    C_VIDEO_PLAYER& videos;
};

// The state of play a level starts afresh.
struct C_LEVEL_PLAY {
    // The character and the zone under the pointer (-1 and empty: none).
    int32_t hovered = -1;
    std::string hoveredZone;
    bool clickGreyAsWhite = false;
};

class C_LEVEL_SESSION {
public:
    // What the level's scenario file is called in its folder.
    static constexpr const char* kScenarioFile = "rscenar.vra";

    // Loads level NUMBER for the characters of RUN.game, with its loading screen once the texts
    // are read. A level whose folder does not exist is told once and loads empty.
    C_LEVEL_SESSION(const C_LEVEL_RUN& run, int32_t number);
    ~C_LEVEL_SESSION();
    C_LEVEL_SESSION(const C_LEVEL_SESSION&) = delete;
    C_LEVEL_SESSION& operator=(const C_LEVEL_SESSION&) = delete;

    // The level is entered: its "ENTERING" actions run and its ambience starts.
    void Enter();
    // Reads FILE as the level's scenario, remembers it and clears the click-grey-as-white flag.
    void LoadScenario(const std::string& file);
    // Adds the level's pairs to the view's draw list: the scene mesh with the level camera, the
    // screen picture with OVERLAY, the game scene with the level camera (MAIN_CAMERA without one)
    // and the staff's node. Nothing for a level without a screen picture.
    void AddToDrawList(C_CAMERA* overlay, C_CAMERA* mainCamera) const;

    int32_t Number() const { return m_number; }
    const std::string& Folder() const { return m_folder; }
    C_VORN_LEVEL& Level() { return m_level; }
    const C_VORN_LEVEL& Level() const { return m_level; }
    // Null when the level has none.
    C_CAMERA* Camera() const { return m_level.Camera(); }
    // The level's effects, loaded whole when the level loads, by their names.
    const C_SOUND_LIST& Sounds() const { return m_sounds; }
    C_LEVEL_MUSIC& Music() { return m_music; }
    const C_LEVEL_MUSIC& Music() const { return m_music; }
    bool IsAbsent(int32_t index) const;
    C_VORN_LEVELACTIONS& Actions() const { return *m_actions; }
    C_SCENARIO_RUNTIME& Runtime() const { return *m_runtime; }
    const C_RLGAME_WORLD& World() const { return *m_world; }
    const std::string& ScenarioFile() const { return m_scenarioFile; }

    C_LEVEL_PLAY& Play() { return m_play; }
    const C_LEVEL_PLAY& Play() const { return m_play; }

private:
    using C_PATHFINDER = TM_PATHFINDER_ASTAR<C_LANDMARK*>;

    void OpenStreamOrTell(bool opened, const std::string& file) const;
    void ReadAbsents();

    const C_LEVEL_RUN m_run;
    const int32_t m_number;
    const std::string m_folder;
    // Whether the folder exists: the files of a missing one are not told one by one.
    const bool m_folderFound;
    C_VORN_LEVEL m_level;
    C_LEVEL_MUSIC m_music;
    C_SOUND_LIST m_sounds;
    std::array<bool, kCharacterCount> m_absent{};
    std::unique_ptr<C_PATHFINDER> m_pathfinder;
    std::unique_ptr<C_LEVEL_SCENARIO_BINDING> m_binding;
    std::unique_ptr<C_VORN_LEVELACTIONS> m_actions;
    std::unique_ptr<C_RLGAME_WORLD> m_world;
    std::unique_ptr<C_SCENARIO_RUNTIME> m_runtime;
    std::string m_scenarioFile;
    // The characters that entered the level (the present ones); they leave it first thing.
    std::array<bool, kCharacterCount> m_entered{};
    // The node Quimbel's staff emitter is drawn from, while he carries it in the level.
    std::unique_ptr<C_GRO3D> m_extraNode;
    C_LEVEL_PLAY m_play;
};
