#pragma once
// C_VORN_LEVEL: one level of the game, the folder of files that together make a playable scene
// (background picture, scene mesh, camera and lights, ground, roads and landmark graph,
// passages, zones, click map, graphic resources, sound names and texts). The running game
// creates it, loads its texts, calls Load and deletes it when the level changes; the level
// owns everything it reads. Every file is optional: a missing one leaves its part empty.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/ase_reader.h"
#include "engine/formats/resource_script.h"
#include "engine/math/math.h"
#include "level/click_map.h"
#include "level/grounds.h"
#include "level/passages.h"
#include "level/zone_table.h"
#include "navigation/landmark_graph.h"
#include "navigation/road_network.h"
#include "text/level_texts.h"

class C_ANIMATION;
class C_CAMERA;
class C_GRO3D;
class C_NODE;
class C_RENDER_CONTEXT;
class C_VIEW;

// One entry of the level's sound list: the file (sound folder + the name the list gives) and
// the name the scenario plays it by.
struct C_LEVEL_SOUND {
    std::string file;
    std::string name;
};

// Reads the entries of a sound-list text ("ARFROMFILE file name" lines, "//" comments) of
// SIZE bytes, prefixing each file with SOUND_FOLDER. Lines past 1023 characters and words past
// 255 are cut there, and told. Lines of other commands are skipped; an ARFROMFILE line without
// its file and name is skipped and told (as the file's end when it is the last line without a
// line end) on the warning channel under FILE_NAME.
std::vector<C_LEVEL_SOUND> ReadSoundList(const char* text, uint32_t size,
                                         std::string_view soundFolder,
                                         std::string_view fileName = {});

class C_VORN_LEVEL {
public:
    // The tile side of the screen picture on a view 1024 pixels wide, and on any other.
    static constexpr uint32_t kWideViewTile = 256;
    static constexpr uint32_t kNarrowViewTile = 64;
    // The delay before an idle node restarts its background animation.
    static constexpr uint32_t kBackgroundDelay = 250;

    // Called after each loading step with the file that step read (for measuring).
    using F_STEP_OBSERVER = std::function<void(const char* file)>;

    // Textures and lights are made in CONTEXT, which outlives the level.
    explicit C_VORN_LEVEL(C_RENDER_CONTEXT& context);
    ~C_VORN_LEVEL();
    C_VORN_LEVEL(const C_VORN_LEVEL&) = delete;
    C_VORN_LEVEL& operator=(const C_VORN_LEVEL&) = delete;

    // Reads the file set of FOLDER (a game path; a separator is added when it lacks one) for
    // VIEW (may be null: then the screen picture uses the narrow tiles). Always true: each
    // part reads its own file and stays empty without it. Call once, on an empty level.
    bool Load(C_VIEW* view, std::string_view folder);
    // Makes the two roots, loads MESH_FILE as the scene mesh and the camera and lights from
    // the ".vz" forms of CAMERA_FILE and LIGHTS_FILE (the plain files are never read). False
    // only when the scene mesh cannot be loaded (the roots stay).
    bool LoadScene(const char* meshFile, const char* cameraFile, const char* lightsFile);
    // Replaces the zones with those of the drawing file FILE; false when it cannot be read.
    bool LoadZones(const char* file);

    void SetStepObserver(F_STEP_OBSERVER observer) { m_observer = std::move(observer); }

    const std::string& Folder() const { return m_folder; }
    C_VIEW* View() const { return m_view; }
    // Null when the level has no such part.
    C_GRO3D* ScreenPicture() const { return m_screen.get(); }
    uint32_t ScreenTileSize() const { return m_screenTile; }
    C_GRO3D* SceneMesh() const { return m_sceneMesh; }
    C_GRO3D* SceneLevel() const { return m_sceneLevel.get(); }
    C_GRO3D* SceneGame() const { return m_sceneGame.get(); }
    C_CAMERA* Camera() const { return m_camera; }
    // Makes CAMERA (not owned; it must outlive its use here) the level camera, for levels put
    // together in code (tests, tools); Load takes the one of the camera file.
    void SetCamera(C_CAMERA* camera) { m_camera = camera; }
    const C_LIGHT_GROUP& Lights() const { return m_lights; }
    C_LEVEL_GROUNDS& Grounds() { return m_grounds; }
    const C_LEVEL_GROUNDS& Grounds() const { return m_grounds; }
    C_ROAD_NETWORK& Roads() { return m_roads; }
    const C_ROAD_NETWORK& Roads() const { return m_roads; }
    C_LANDMARK_GRAPH* Graph() const { return m_graph.get(); }
    C_PASSAGE_TABLE& Passages() { return m_passages; }
    const C_PASSAGE_TABLE& Passages() const { return m_passages; }
    C_ZONE_TABLE& Zones() { return m_zones; }
    const C_ZONE_TABLE& Zones() const { return m_zones; }
    const C_CLICK_MAP* ClickMap() const { return m_clickMap.get(); }
    C_RESOURCE_REGISTRY& Resources() { return m_resources; }
    const C_RESOURCE_REGISTRY& Resources() const { return m_resources; }
    const std::vector<C_LEVEL_SOUND>& Sounds() const { return m_sounds; }
    C_LEVEL_TEXTS& Texts() { return m_texts; }
    const C_LEVEL_TEXTS& Texts() const { return m_texts; }

    // ---- look-ups ----
    // The zone name under view pixel (X, Y), or null.
    const char* ZoneNameAt(int32_t x, int32_t y) const { return m_zones.ZoneNameAt(x, y); }
    // The world ray through pixel (X, Y) of the view (1024 x 768 without one) seen by the
    // level camera; false without a camera.
    bool ScreenRay(int32_t x, int32_t y, C_VECTOR3* origin, C_VECTOR3* direction) const;
    // The ground point a click on view pixel (X, Y) walks to; false when there is none.
    bool GroundPointAt(int32_t x, int32_t y, bool greyAsWhite, C_VECTOR3* point) const;
    // The first landmark whose properties hold NAME, or null.
    C_ROAD_LANDMARK* FindLandmark(const char* name) const {
        return m_roads.FindLandmarkByName(name);
    }
    // The sound the scenario names NAME (letter case ignored), or null.
    const C_LEVEL_SOUND* FindSound(std::string_view name) const;

    // ---- background animations (the resource registry's table of default animations) ----
    // NODE returns to ANIMATION kBackgroundDelay ms after it was first seen idle; START_NOW
    // switches it on at once. Null arguments do nothing.
    void SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow);
    // Once per frame with the game clock T (ms).
    void ManageBackground(uint32_t t);

private:
    void Step(const char* file);
    void LoadGround();
    void ReadSounds();

    C_RENDER_CONTEXT& m_context;
    std::string m_folder;
    C_VIEW* m_view = nullptr;
    F_STEP_OBSERVER m_observer;

    // Declared first so that they go last: the resources hang under the game scene, the
    // ground lists point into the scene.
    std::unique_ptr<C_GRO3D> m_sceneLevel;
    std::unique_ptr<C_GRO3D> m_sceneGame;
    std::unique_ptr<C_GRO3D> m_screen;
    // Owned by m_sceneLevel.
    C_GRO3D* m_sceneMesh = nullptr;
    // Owned by the scene mesh (one of its attached objects).
    C_CAMERA* m_camera = nullptr;
    uint32_t m_screenTile = 0;
    C_LIGHT_GROUP m_lights;
    std::unique_ptr<C_GRO3D> m_groundTree;       // "gLevel.x"
    std::unique_ptr<C_GRO3D> m_clickGroundTree;  // "cLevel.x"
    C_LEVEL_GROUNDS m_grounds;
    C_ROAD_NETWORK m_roads;
    std::unique_ptr<C_LANDMARK_GRAPH> m_graph;
    C_PASSAGE_TABLE m_passages;
    C_ZONE_TABLE m_zones;
    std::unique_ptr<C_CLICK_MAP> m_clickMap;
    std::vector<C_LEVEL_SOUND> m_sounds;
    C_LEVEL_TEXTS m_texts;
    C_RESOURCE_REGISTRY m_resources;
};
