#pragma once
// What the demo levels are made of: the description of a level (its scene, camera, lights,
// walking network, zones, scripts, texts and media), from which levels.cpp writes every file of
// its folder, and the pieces the levels share: the scene builder, sounds and tunes, and the
// title scene that the study's videos film. Each level is one function in a file of its own.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/math.h"
#include "tools/demogen/ase_writer.h"
#include "tools/demogen/audio_writers.h"
#include "tools/demogen/model_kit.h"
#include "tools/demogen/video_writers.h"
#include "tools/demogen/x_writer.h"

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// A text of a level's tables: its key and its text in each language of the demo game, in the
// order ee, ff.
struct C_DEMO_TEXT {
    const char* key;
    const char* texts[2];
};

// A level's script "rscenar.vra" and the texts its actions show, which join the level's own
// text tables.
struct C_DEMO_SCENARIO {
    std::string script;
    std::vector<C_DEMO_TEXT> texts;
};

// ---- the scene ----

// A material of NAME in RGB that lights itself by GLOW of its colour, shiny by SHINE (0: matt).
C_X_MATERIAL KitMaterial(const std::string& name, C_VECTOR3 rgb, float glow = 0.12f,
                         float shine = 0.0f);

// A scene under construction: named frames, each with its own mesh, and the materials.
class C_SCENE_BUILDER {
public:
    uint32_t Material(const std::string& name, C_VECTOR3 rgb, float glow = 0.12f,
                      float shine = 0.0f) {
        m_materialNames.push_back(name);
        m_writer.AddMaterial(KitMaterial(name, rgb, glow, shine));
        return static_cast<uint32_t>(m_materialNames.size() - 1);
    }

    // The mesh of the frame NAME (made under the scene root on first use).
    C_X_MESH* Part(const std::string& name) {
        for (C_PART& part : m_parts) {
            if (part.name == name) {
                return &part.mesh;
            }
        }
        m_parts.push_back({name, {}});
        return &m_parts.back().mesh;
    }

    // The whole .x text; false when the writer refuses it.
    bool Text(std::string* out) {
        const int32_t root = m_writer.AddFrame(C_X_WRITER::kRoot, "Scene");
        for (C_PART& part : m_parts) {
            const int32_t frame = m_writer.AddFrame(root, part.name);
            UseMaterials(&part.mesh);
            m_writer.SetMesh(frame, std::move(part.mesh));
        }
        m_parts.clear();
        return m_writer.Text(out);
    }

    // Gives MESH the material names its face indices refer to.
    void UseMaterials(C_X_MESH* mesh) const { mesh->materials = m_materialNames; }

private:
    struct C_PART {
        std::string name;
        C_X_MESH mesh;
    };
    C_X_WRITER m_writer;
    std::vector<std::string> m_materialNames;
    std::deque<C_PART> m_parts;  // grows without moving the meshes handed out
};

C_KIT_SURFACE Surface(uint32_t material);
C_MATRIX At(float x, float y, float z);
// A box given by its two opposite corners.
void Box(C_X_MESH* mesh, uint32_t material, C_VECTOR3 a, C_VECTOR3 b);

// ---- the walking network, zones and scripts ----

struct C_LANDMARK_DESC {
    int32_t id;
    const char* name;  // empty for a wall corner
    C_VECTOR3 position;
    int32_t userType;
};

struct C_ROAD_DESC {
    int32_t a;
    int32_t b;
    int32_t userType;
};

// A zone: the screen rectangle over which the scene's box LO..HI is seen.
struct C_ZONE_DESC {
    const char* name;
    C_VECTOR3 lo;
    C_VECTOR3 hi;
};

// A sound effect of the level's list: its file in the sound folder and its scenario name.
struct C_SOUND_DESC {
    std::string file;
    std::string name;
    C_PCM_SOUND sound;
};

// A video of the level's "Videos" folder: frames of a scene drawn by our engine through a
// camera that moves, one camera per frame.
struct C_VIDEO_DESC {
    std::string file;
    E_VIDEO_FILE kind = E_VIDEO_FILE::kWmv;
    uint32_t width = 256;
    uint32_t height = 192;
    uint32_t framesPerSecond = 10;
    std::string sceneText;
    std::vector<C_ASE_LIGHT_DESC> lights;
    std::vector<C_ASE_CAMERA_DESC> cameras;
    uint32_t clearColor = 0xFF000000u;
};

struct C_LEVEL_DESC {
    uint32_t number = 0;
    std::string sceneText;
    // The scene of the loading picture when it is not sceneText (empty: sceneText), as where a
    // resource stands in the room that the background leaves out.
    std::string loadingSceneText;
    C_ASE_CAMERA_DESC camera;
    std::vector<C_ASE_LIGHT_DESC> lights;
    uint32_t clearColor = 0xFF000000u;
    std::vector<std::string> groundParts;  // frames of the scene that are walkable
    std::vector<C_LANDMARK_DESC> landmarks;
    std::vector<C_ROAD_DESC> roads;
    std::vector<C_ZONE_DESC> zones;
    std::string passages;
    std::string recalage;
    std::string resourceScript;
    std::vector<std::pair<std::string, std::string>> resourceFiles;  // AAE\ file, contents
    std::vector<C_DEMO_TEXT> texts;
    // The secondary table: each zone's name on the status line under the zone's name, and the
    // phrase of "use ... on ..." under the name and "_SUR".
    std::vector<C_DEMO_TEXT> zoneTexts;
    std::vector<C_SOUND_DESC> sounds;
    C_PCM_SOUND ambience;  // looped while no music plays
    C_PCM_SOUND music;
    std::vector<C_VIDEO_DESC> videos;
    std::string scenario;  // "rscenar.vra"
    std::vector<std::string> absents;  // the characters "Absents.ini" keeps out of the level
    // Level 3: walkable frames that the click map shows grey, ground for a click only once an
    // action lets grey count as white (they are in "Grounds.vni" with the others).
    std::vector<std::string> greyGroundParts;
};

// The level's scenario, with the texts it shows added to the level's tables.
void AddScenario(C_LEVEL_DESC* level, C_DEMO_SCENARIO scenario);

// ---- sounds ----

C_NOTE Note(E_WAVEFORM wave, float start, float duration, float frequency, float volume);
// A wooden knock: a few low thuds of filtered noise over a short tone.
C_PCM_SOUND KnockSound();
// A bright little chime rising over three notes.
C_PCM_SOUND ChimeSound();
// A creaking hinge from START for DURATION seconds: a saw tone that glides from FROM to TO Hz
// and wavers through a filter.
C_NOTE Hinge(float start, float duration, float from, float to);
C_PCM_SOUND CreakSound();
// The lock clicks, then the door swings open on a creaking hinge.
C_PCM_SOUND DoorOpenSound();
// Footsteps on wooden boards walking away: soft thuds that grow fainter.
C_PCM_SOUND StepsSound();
// The magic lantern wakes: a soft shimmering chord that swells and fades.
C_PCM_SOUND LanternSound();
// A quiet room: soft wind at the window and a clock ticking, made to loop.
C_PCM_SOUND RoomAmbience(float seconds);
// A short tune: MELODY notes (semitones above A3, -1 a rest) of BEAT seconds over a bass line
// of the first note of each bar, in a stereo spread.
C_PCM_SOUND Tune(const std::vector<int>& melody, float beat, E_WAVEFORM lead);

// One slow turn of the frame FRAME standing at AT about the vertical, bobbing up by BOB and
// back twice, over a second and a half.
C_X_ANIMATION TurnAnimation(const char* frame, C_VECTOR3 at, float bob);

// ---- videos: a scene filmed by a moving camera ----

// FRAMES cameras looking at TARGET, each where PLACE puts it at its share 0..1 of the way.
template <typename TM_PLACE>
std::vector<C_ASE_CAMERA_DESC> CameraPath(uint32_t frames, C_VECTOR3 target, float fov,
                                          TM_PLACE place) {
    std::vector<C_ASE_CAMERA_DESC> cameras;
    for (uint32_t i = 0; i < frames; ++i) {
        C_ASE_CAMERA_DESC camera;
        camera.position = place(static_cast<float>(i) / static_cast<float>(frames));
        camera.target = target;
        camera.horizontalFov = fov;
        camera.nearPlane = 10.0f;
        camera.farPlane = 5000.0f;
        cameras.push_back(camera);
    }
    return cameras;
}

// A point on the circle of RADIUS about CENTRE, HEIGHT above it, at ANGLE (0: in front, -z).
// A point on the circle of RADIUS about CENTRE, HEIGHT above it, at ANGLE (0: in front, -z).
C_VECTOR3 OnCircle(C_VECTOR3 centre, float radius, float height, float angle);

// ---- the title scene (level 0), which the videos film ----

// Where the crystal floats over the dais.
constexpr C_VECTOR3 kCrystalAt{0.0f, 60.0f, -40.0f};
// WITH_CRYSTAL adds the floating crystal, which the level itself has as a resource of its own.
std::string Level0Scene(bool withCrystal = false);
// A video FILE of WIDTH x HEIGHT of the title scene under its lights; its cameras are the
// caller's.
C_VIDEO_DESC TitleVideo(std::string file, E_VIDEO_FILE kind, uint32_t width, uint32_t height);

// ---- the levels, in the games list's order ----

C_LEVEL_DESC Level0();
C_LEVEL_DESC Level1();
C_LEVEL_DESC Level2();
C_LEVEL_DESC Level3();
