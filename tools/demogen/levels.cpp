// The levels of the demo game: level 0, the title scene behind the front end, and level 1, a
// first small room to play in. Each level is described once in code (its scene, camera,
// lights, walking network, zones and scripts) and every file of its folder is made from that
// description, the pictures by drawing the scene through our own engine.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/ase_reader.h"
#include "engine/formats/model_loader.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "level/drawing_file.h"
#include "level/level_folder.h"
#include "tools/demogen/ase_writer.h"
#include "tools/demogen/audio_writers.h"
#include "tools/demogen/demo_output.h"
#include "tools/demogen/level_render.h"
#include "tools/demogen/model_kit.h"
#include "tools/demogen/scenarios.h"
#include "tools/demogen/video_writers.h"
#include "tools/demogen/x_writer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

// The two languages of the demo game, as the level text files are named.
constexpr const char* kLanguages[] = {"ee", "ff"};

// ---- the scene ----

// A scene under construction: named frames, each with its own mesh, and the materials.
class C_SCENE_BUILDER {
public:
    uint32_t Material(const std::string& name, C_VECTOR3 rgb, float glow = 0.12f,
                      float shine = 0.0f) {
        C_X_MATERIAL m;
        m.name = name;
        m.diffuse = {rgb.x, rgb.y, rgb.z, 1.0f};
        // No ambient light reaches the scene: a little self-light keeps shadowed sides from
        // going black.
        m.emissive = rgb * glow;
        if (shine > 0.0f) {
            m.power = shine;
            m.specular = {0.5f, 0.5f, 0.5f};
        }
        m_materialNames.push_back(name);
        m_writer.AddMaterial(std::move(m));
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

C_KIT_SURFACE Surface(uint32_t material) {
    C_KIT_SURFACE s;
    s.material = material;
    return s;
}

C_MATRIX At(float x, float y, float z) {
    return MatrixTranslation(x, y, z);
}

// A box given by its two opposite corners.
void Box(C_X_MESH* mesh, uint32_t material, C_VECTOR3 a, C_VECTOR3 b) {
    const C_VECTOR3 lo{std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    const C_VECTOR3 hi{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    AddBox(mesh, At((lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2), hi - lo,
           Surface(material));
}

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
};

// The level's scenario, with the texts it shows added to the level's tables.
void AddScenario(C_LEVEL_DESC* level, C_DEMO_SCENARIO scenario) {
    level->scenario = std::move(scenario.script);
    level->texts.insert(level->texts.end(), scenario.texts.begin(), scenario.texts.end());
}

std::string Number(float v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    std::string text(buffer);
    return text == "-0.00" ? "0.00" : text;
}

std::string RoadsText(const C_LEVEL_DESC& level) {
    std::string out;
    out += "USERTYPE\nNAME Normal\nCOLOR 65280\n\n";
    out += "USERTYPE\nNAME Wall\nCOLOR 16711680\n\n";
    out += "USERTYPE\nNAME Rail\nCOLOR 255\n\n";
    for (const C_LANDMARK_DESC& l : level.landmarks) {
        out += "LANDMARK\nPOSITION " + Number(l.position.x) + " " + Number(l.position.y) + " " +
               Number(l.position.z) + "\nUNIQUEID " + std::to_string(l.id) + "\n";
        if (l.name[0] != '\0') {
            out += std::string("PROPERTIES \"") + l.name + "\"\n";
        }
        out += "USERTYPE " + std::to_string(l.userType) + "\n\n";
    }
    for (const C_ROAD_DESC& r : level.roads) {
        out += "ROAD\nLANDMARK1 " + std::to_string(r.a) + "\nLANDMARK2 " + std::to_string(r.b) +
               "\nUSERTYPE " + std::to_string(r.userType) + "\n\n";
    }
    return out;
}

std::string GroundsText(const C_LEVEL_DESC& level) {
    std::string out = "// the parts of the scene the characters walk on\n";
    for (const std::string& part : level.groundParts) {
        out += part + "\n";
    }
    return out;
}

// The screen rectangle over which the box LO..HI is seen through CAMERA.
bool ProjectBox(const C_CAMERA& camera, const C_VECTOR3& lo, const C_VECTOR3& hi, int32_t rect[4]) {
    const C_MATRIX viewProjection = camera.View() * camera.Projection();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const C_VECTOR3 p{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                          (corner & 4) ? hi.z : lo.z};
        const C_VECTOR3 s = Vec3TransformCoord(p, viewProjection);
        const float sx = (s.x + 1.0f) * 0.5f * kScreenWidth;
        const float sy = (1.0f - s.y) * 0.5f * kScreenHeight;
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    rect[0] = std::clamp(static_cast<int32_t>(std::floor(x0)), 0, kScreenWidth - 1);
    rect[1] = std::clamp(static_cast<int32_t>(std::floor(y0)), 0, kScreenHeight - 1);
    rect[2] = std::clamp(static_cast<int32_t>(std::ceil(x1)), 0, kScreenWidth - 1);
    rect[3] = std::clamp(static_cast<int32_t>(std::ceil(y1)), 0, kScreenHeight - 1);
    return rect[0] < rect[2] && rect[1] < rect[3];
}

std::vector<uint8_t> ZonesFile(const C_LEVEL_DESC& level, const C_CAMERA& camera) {
    C_DRAWING drawing;
    drawing.background = "Screen.bmp";
    C_DRAWING_LAYER layer;
    layer.id = 0;
    layer.caption = "Zones";
    drawing.layers.push_back(layer);
    for (const C_ZONE_DESC& zone : level.zones) {
        C_DRAWING_SHAPE shape;
        shape.type = kShapeRectangle;
        shape.number = static_cast<int32_t>(drawing.shapes.size());
        if (!ProjectBox(camera, zone.lo, zone.hi, shape.ints)) {
            continue;
        }
        shape.caption = zone.name;
        drawing.shapes.push_back(shape);
    }
    std::vector<uint8_t> bytes;
    WriteCodedDrawing(drawing, &bytes);
    return bytes;
}

std::string TextTable(const std::vector<C_DEMO_TEXT>& texts, size_t language) {
    std::string out;
    for (const C_DEMO_TEXT& text : texts) {
        out += std::string(text.key) + " \"" + text.texts[language] + "\"\n";
    }
    return out;
}

// ---- sounds ----

C_NOTE Note(E_WAVEFORM wave, float start, float duration, float frequency, float volume) {
    C_NOTE n;
    n.wave = wave;
    n.start = start;
    n.duration = duration;
    n.frequency = frequency;
    n.volume = volume;
    return n;
}

// A wooden knock: a few low thuds of filtered noise over a short tone.
C_PCM_SOUND KnockSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(0.9f);
    for (int i = 0; i < 3; ++i) {
        const float t = 0.05f + 0.22f * static_cast<float>(i);
        C_NOTE thud = Note(E_WAVEFORM::kNoise, t, 0.12f, 0.0f, 0.8f);
        thud.lowPass = 0.85f;
        thud.seed = 7u + static_cast<uint32_t>(i);
        thud.envelope = {0.002f, 0.05f, 0.2f, 0.05f};
        AddNote(&s, thud);
        C_NOTE body = Note(E_WAVEFORM::kSine, t, 0.15f, 120.0f, 0.5f);
        body.endFrequency = 80.0f;
        body.envelope = {0.002f, 0.06f, 0.1f, 0.06f};
        AddNote(&s, body);
    }
    Normalize(&s);
    return s;
}

// A bright little chime rising over three notes.
C_PCM_SOUND ChimeSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.2f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    for (int i = 0; i < 3; ++i) {
        C_NOTE n = Note(E_WAVEFORM::kTriangle, 0.08f * static_cast<float>(i), 0.9f, notes[i], 0.4f);
        n.envelope = {0.005f, 0.2f, 0.3f, 0.5f};
        AddNote(&s, n);
    }
    Normalize(&s, 0.8f);
    return s;
}

// A creaking hinge from START for DURATION seconds: a saw tone that glides from FROM to TO Hz
// and wavers through a filter.
C_NOTE Hinge(float start, float duration, float from, float to) {
    C_NOTE n = Note(E_WAVEFORM::kSaw, start, duration, from, 0.5f);
    n.endFrequency = to;
    n.vibrato = 0.08f;
    n.lowPass = 0.6f;
    n.envelope = {0.05f, 0.2f, 0.6f, 0.3f};
    return n;
}

C_PCM_SOUND CreakSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.0f);
    AddNote(&s, Hinge(0.0f, 0.95f, 180.0f, 260.0f));
    Normalize(&s, 0.7f);
    return s;
}

// The lock clicks, then the door swings open on a creaking hinge.
C_PCM_SOUND DoorOpenSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(1.4f);
    C_NOTE click = Note(E_WAVEFORM::kSquare, 0.02f, 0.04f, 900.0f, 0.6f);
    click.lowPass = 0.3f;
    click.envelope = {0.001f, 0.02f, 0.2f, 0.01f};
    AddNote(&s, click);
    C_NOTE bolt = Note(E_WAVEFORM::kNoise, 0.1f, 0.08f, 0.0f, 0.7f);
    bolt.lowPass = 0.7f;
    bolt.seed = 21;
    bolt.envelope = {0.002f, 0.03f, 0.2f, 0.03f};
    AddNote(&s, bolt);
    AddNote(&s, Hinge(0.3f, 1.05f, 140.0f, 310.0f));
    Normalize(&s, 0.8f);
    return s;
}

// Footsteps on wooden boards walking away: soft thuds that grow fainter.
C_PCM_SOUND StepsSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(2.2f);
    for (int i = 0; i < 6; ++i) {
        const float t = 0.05f + 0.34f * static_cast<float>(i);
        const float fade = 1.0f - 0.12f * static_cast<float>(i);
        C_NOTE heel = Note(E_WAVEFORM::kNoise, t, 0.09f, 0.0f, 0.8f * fade);
        heel.lowPass = 0.9f;
        heel.seed = 40u + static_cast<uint32_t>(i);
        heel.envelope = {0.002f, 0.04f, 0.15f, 0.04f};
        AddNote(&s, heel);
        C_NOTE board = Note(E_WAVEFORM::kSine, t, 0.1f, 95.0f, 0.4f * fade);
        board.endFrequency = 70.0f;
        board.envelope = {0.002f, 0.05f, 0.1f, 0.04f};
        AddNote(&s, board);
    }
    Normalize(&s, 0.8f);
    return s;
}

// The magic lantern wakes: a soft shimmering chord that swells and fades.
C_PCM_SOUND LanternSound() {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(2.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    for (int i = 0; i < 4; ++i) {
        C_NOTE n = Note(E_WAVEFORM::kSine, 0.06f * static_cast<float>(i), 1.8f, notes[i], 0.3f);
        n.vibrato = 0.01f;
        n.envelope = {0.3f, 0.4f, 0.6f, 0.8f};
        AddNote(&s, n);
    }
    Normalize(&s, 0.7f);
    return s;
}

// A quiet room: soft wind at the window and a clock ticking, made to loop.
C_PCM_SOUND RoomAmbience(float seconds) {
    C_PCM_SOUND s = C_PCM_SOUND::Silence(seconds, 22050, 2);
    C_NOTE wind = Note(E_WAVEFORM::kNoise, 0.0f, seconds, 0.0f, 0.25f);
    wind.lowPass = 0.97f;
    wind.seed = 3;
    wind.envelope = {1.0f, 0.5f, 0.8f, 1.0f};
    AddNote(&s, wind);
    for (float t = 0.25f; t < seconds - 0.2f; t += 1.0f) {
        C_NOTE tick = Note(E_WAVEFORM::kSquare, t, 0.03f, 2200.0f, 0.08f);
        tick.pan = 0.6f;
        tick.lowPass = 0.5f;
        tick.envelope = {0.001f, 0.01f, 0.2f, 0.01f};
        AddNote(&s, tick);
    }
    FadeEnds(&s, 0.3f);
    // Well under the effects and the voices, so that they stand out from it.
    Normalize(&s, 0.15f);
    return s;
}

// A short tune: MELODY notes (semitones above A3, -1 a rest) of BEAT seconds over a bass line
// of the first note of each bar, in a stereo spread.
C_PCM_SOUND Tune(const std::vector<int>& melody, float beat, E_WAVEFORM lead) {
    const float seconds = beat * static_cast<float>(melody.size()) + 1.0f;
    C_PCM_SOUND s = C_PCM_SOUND::Silence(seconds, 22050, 2);
    auto frequency = [](int semitone) {
        return 220.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f);
    };
    for (size_t i = 0; i < melody.size(); ++i) {
        const float t = beat * static_cast<float>(i);
        if (melody[i] >= 0) {
            C_NOTE n = Note(lead, t, beat * 0.95f, frequency(melody[i]), 0.35f);
            n.pan = -0.3f;
            n.vibrato = 0.004f;
            n.envelope = {0.01f, 0.1f, 0.6f, 0.08f};
            AddNote(&s, n);
        }
        if (i % 4 == 0 && melody[i] >= 0) {
            C_NOTE bass = Note(E_WAVEFORM::kSine, t, beat * 3.8f, frequency(melody[i] - 24), 0.3f);
            bass.pan = 0.3f;
            bass.envelope = {0.02f, 0.3f, 0.5f, 0.4f};
            AddNote(&s, bass);
        }
    }
    FadeEnds(&s, 0.2f);
    Normalize(&s, 0.7f);
    return s;
}

// ---- level 1: the first room ----

std::vector<C_VIDEO_DESC> StudyVideos();

// The room, 800 wide (x) and 600 deep (z, away from the camera), in centimetres: a lower floor
// at the front, a platform 60 high at the back reached by a ramp, the door out in the back
// wall on the platform.
constexpr float kRoomLeft = -400.0f;
constexpr float kRoomRight = 400.0f;
constexpr float kRoomFront = -150.0f;
constexpr float kRoomBack = 500.0f;
constexpr float kWallHeight = 300.0f;
constexpr float kPlatformFront = 330.0f;
constexpr float kPlatformHeight = 60.0f;
constexpr float kRampLeft = 120.0f;
constexpr float kRampRight = 320.0f;
constexpr float kRampFoot = 250.0f;
constexpr float kDoorCentre = -250.0f;
constexpr float kDoorWidth = 100.0f;
constexpr float kDoorHeight = 210.0f;
constexpr C_VECTOR3 kTablePos{-200.0f, 0.0f, 120.0f};

std::string Level1Scene() {
    C_SCENE_BUILDER s;
    const uint32_t wood = s.Material("FloorWood", {0.56f, 0.38f, 0.23f});
    const uint32_t woodDark = s.Material("WoodDark", {0.30f, 0.18f, 0.10f});
    const uint32_t plaster = s.Material("Plaster", {0.86f, 0.79f, 0.64f});
    const uint32_t plinth = s.Material("Plinth", {0.16f, 0.14f, 0.17f}, 0.3f);
    const uint32_t stone = s.Material("Stone", {0.62f, 0.60f, 0.56f});
    const uint32_t rugRed = s.Material("RugRed", {0.62f, 0.14f, 0.15f});
    const uint32_t rugGold = s.Material("RugGold", {0.85f, 0.64f, 0.25f});
    const uint32_t door = s.Material("DoorWood", {0.47f, 0.27f, 0.13f});
    const uint32_t brass = s.Material("Brass", {0.90f, 0.72f, 0.30f}, 0.2f, 30.0f);
    const uint32_t table = s.Material("TableWood", {0.64f, 0.42f, 0.22f}, 0.12f, 12.0f);
    const uint32_t metal = s.Material("Metal", {0.24f, 0.25f, 0.28f}, 0.15f, 40.0f);
    const uint32_t glass = s.Material("WindowGlass", {0.55f, 0.75f, 0.95f}, 0.9f);
    const uint32_t shade = s.Material("LampShade", {1.00f, 0.85f, 0.55f}, 0.8f);
    const uint32_t vase = s.Material("VaseBlue", {0.18f, 0.36f, 0.62f}, 0.12f, 50.0f);
    const uint32_t leaf = s.Material("Leaf", {0.22f, 0.52f, 0.22f});
    const uint32_t bookA = s.Material("BookRed", {0.60f, 0.12f, 0.10f});
    const uint32_t bookB = s.Material("BookGreen", {0.14f, 0.40f, 0.22f});
    const uint32_t bookC = s.Material("BookBlue", {0.16f, 0.22f, 0.50f});
    const uint32_t planks = s.Material("RampPlanks", {0.46f, 0.30f, 0.18f});
    const uint32_t canvasSky = s.Material("CanvasSky", {0.40f, 0.62f, 0.82f}, 0.3f);
    const uint32_t canvasHill = s.Material("CanvasHill", {0.30f, 0.55f, 0.28f}, 0.3f);
    const uint32_t canvasSun = s.Material("CanvasSun", {1.0f, 0.85f, 0.4f}, 0.6f);

    // The walkable parts, each a frame of its own so that "Grounds.vni" can name them.
    AddQuad(s.Part("Floor"), At(0.0f, 0.0f, (kRoomFront + kPlatformFront) / 2),
            {kRoomRight - kRoomLeft, kPlatformFront - kRoomFront}, Surface(wood));
    AddQuad(s.Part("Rug"), At(60.0f, 0.4f, 90.0f), {270.0f, 180.0f}, Surface(rugGold));
    AddQuad(s.Part("Rug"), At(60.0f, 0.6f, 90.0f), {240.0f, 150.0f}, Surface(rugRed));
    AddQuad(s.Part("Upper"), At(0.0f, kPlatformHeight, (kPlatformFront + kRoomBack) / 2),
            {kRoomRight - kRoomLeft, kRoomBack - kPlatformFront}, Surface(stone));
    const float rampRun = kPlatformFront - kRampFoot;
    const float rampLength = std::sqrt(rampRun * rampRun + kPlatformHeight * kPlatformHeight);
    AddQuad(s.Part("Ramp"),
            MatrixRotationX(-std::atan2(kPlatformHeight, rampRun)) *
                At((kRampLeft + kRampRight) / 2, kPlatformHeight / 2 + 0.3f,
                   (kRampFoot + kPlatformFront) / 2),
            {kRampRight - kRampLeft, rampLength + 2.0f}, Surface(planks));

    // The room's shell: plinth, platform block, walls with the door opening.
    C_X_MESH* shell = s.Part("Walls");
    Box(shell, plinth, {kRoomLeft - 40, -40, kRoomFront - 20},
        {kRoomRight + 40, -0.5f, kRoomBack + 40});
    Box(s.Part("Platform"), stone, {kRoomLeft, 0, kPlatformFront},
        {kRoomRight, kPlatformHeight - 0.5f, kRoomBack});
    AddExtrusion(s.Part("Platform"), MatrixRotationY(-kPi / 2) * At(kRampRight, 0.0f, kRampFoot),
                 {{0.0f, 0.0f}, {rampRun, 0.0f}, {rampRun, kPlatformHeight - 0.5f}},
                 kRampRight - kRampLeft, Surface(stone));
    const float t = 20.0f;  // wall thickness, outside the room
    Box(shell, plaster, {kRoomLeft - t, 0, kRoomFront}, {kRoomLeft, kWallHeight, kRoomBack + t});
    Box(shell, plaster, {kRoomRight, 0, kRoomFront}, {kRoomRight + t, kWallHeight, kRoomBack + t});
    const float doorL = kDoorCentre - kDoorWidth / 2, doorR = kDoorCentre + kDoorWidth / 2;
    const float doorTop = kPlatformHeight + kDoorHeight;
    Box(shell, plaster, {kRoomLeft, 0, kRoomBack}, {doorL, kWallHeight, kRoomBack + t});
    Box(shell, plaster, {doorR, 0, kRoomBack}, {kRoomRight, kWallHeight, kRoomBack + t});
    Box(shell, plaster, {doorL, doorTop, kRoomBack}, {doorR, kWallHeight, kRoomBack + t});
    // Dark caps on the walls and skirting boards.
    Box(shell, woodDark, {kRoomLeft - t - 2, kWallHeight, kRoomFront - 2},
        {kRoomLeft + 2, kWallHeight + 8, kRoomBack + t + 2});
    Box(shell, woodDark, {kRoomRight - 2, kWallHeight, kRoomFront - 2},
        {kRoomRight + t + 2, kWallHeight + 8, kRoomBack + t + 2});
    Box(shell, woodDark, {kRoomLeft - 2, kWallHeight, kRoomBack - 2},
        {kRoomRight + 2, kWallHeight + 8, kRoomBack + t + 2});
    Box(shell, woodDark, {kRoomLeft, 0, kRoomFront}, {kRoomLeft + 3, 14, kPlatformFront});
    Box(shell, woodDark, {kRoomRight - 3, 0, kRoomFront}, {kRoomRight, 14, kPlatformFront});
    Box(shell, woodDark, {kRoomLeft, kPlatformHeight, kRoomBack - 3},
        {doorL, kPlatformHeight + 14, kRoomBack});
    Box(shell, woodDark, {doorR, kPlatformHeight, kRoomBack - 3},
        {kRoomRight, kPlatformHeight + 14, kRoomBack});

    // The door, shut, in its frame, with a brass handle.
    C_X_MESH* doorMesh = s.Part("Door");
    Box(doorMesh, woodDark, {doorL - 12, kPlatformHeight, kRoomBack - 6},
        {doorL, doorTop + 12, kRoomBack + 2});
    Box(doorMesh, woodDark, {doorR, kPlatformHeight, kRoomBack - 6},
        {doorR + 12, doorTop + 12, kRoomBack + 2});
    Box(doorMesh, woodDark, {doorL - 12, doorTop, kRoomBack - 6},
        {doorR + 12, doorTop + 12, kRoomBack + 2});
    Box(doorMesh, door, {doorL, kPlatformHeight, kRoomBack + 2}, {doorR, doorTop, kRoomBack + 8});
    for (int panel = 0; panel < 2; ++panel) {
        const float y0 = kPlatformHeight + 20 + panel * 100.0f;
        Box(doorMesh, woodDark, {doorL + 14, y0, kRoomBack}, {doorR - 14, y0 + 80, kRoomBack + 2});
    }
    AddSphere(doorMesh, At(doorR - 16, kPlatformHeight + 100, kRoomBack - 3), {5, 5, 5}, 6, 10,
              Surface(brass));

    // A landscape on the back wall, right of the door.
    C_X_MESH* painting = s.Part("Painting");
    const float pz = kRoomBack - 1.0f;
    Box(painting, woodDark, {40, 150, pz - 4}, {200, 250, pz});
    Box(painting, canvasSky, {48, 158, pz - 5}, {192, 242, pz - 4});
    AddExtrusion(painting, At(0, 0, pz - 5.5f), {{48, 158}, {170, 158}, {108, 212}}, 1.0f,
                 Surface(canvasHill));
    AddExtrusion(painting, At(0, 0, pz - 5.8f), {{120, 158}, {192, 158}, {192, 178}, {160, 194}},
                 1.0f, Surface(canvasHill));
    AddSphere(painting, At(160, 222, pz - 5.5f), {10, 10, 1}, 4, 12, Surface(canvasSun));
    Box(painting, woodDark, {40, 150, pz - 6}, {200, 158, pz - 4});

    // The window in the right wall, with the sky behind it.
    C_X_MESH* window = s.Part("Window");
    Box(window, glass, {kRoomRight - 1, 110, 60}, {kRoomRight + 2, 240, 230});
    Box(window, woodDark, {kRoomRight - 6, 104, 56}, {kRoomRight, 110, 234});
    Box(window, woodDark, {kRoomRight - 6, 240, 56}, {kRoomRight, 246, 234});
    Box(window, woodDark, {kRoomRight - 6, 104, 56}, {kRoomRight, 246, 62});
    Box(window, woodDark, {kRoomRight - 6, 104, 228}, {kRoomRight, 246, 234});
    Box(window, woodDark, {kRoomRight - 5, 104, 142}, {kRoomRight, 246, 148});

    // The table with a vase, and a chair.

    const C_VECTOR3 tp = kTablePos;
    Box(s.Part("Table"), table, {tp.x - 70, 72, tp.z - 40}, {tp.x + 70, 78, tp.z + 40});
    for (int leg = 0; leg < 4; ++leg) {
        const float lx = tp.x + ((leg & 1) ? 60.0f : -60.0f);
        const float lz = tp.z + ((leg & 2) ? 30.0f : -30.0f);
        Box(s.Part("Table"), woodDark, {lx - 4, 0, lz - 4}, {lx + 4, 72, lz + 4});
    }
    AddCylinder(s.Part("Table"), At(tp.x - 35, 78, tp.z + 15), 7, 5, 22, 16, Surface(vase));
    AddSphere(s.Part("Table"), At(tp.x - 35, 108, tp.z + 15), {14, 12, 14}, 6, 12, Surface(leaf));
    const C_VECTOR3 chair{-100.0f, 0.0f, 150.0f};
    Box(s.Part("Chair"), table, {chair.x - 22, 44, chair.z - 22}, {chair.x + 22, 49, chair.z + 22});
    Box(s.Part("Chair"), table, {chair.x + 17, 49, chair.z - 22},
        {chair.x + 22, 100, chair.z + 22});
    for (int leg = 0; leg < 4; ++leg) {
        const float lx = chair.x + ((leg & 1) ? 18.0f : -18.0f);
        const float lz = chair.z + ((leg & 2) ? 18.0f : -18.0f);
        Box(s.Part("Chair"), woodDark, {lx - 2.5f, 0, lz - 2.5f}, {lx + 2.5f, 44, lz + 2.5f});
    }

    // The bookshelf against the left wall.
    const float shelfZ0 = 130.0f, shelfZ1 = 250.0f, shelfX = kRoomLeft + 34.0f;
    Box(s.Part("Shelf"), woodDark, {kRoomLeft, 0, shelfZ0}, {shelfX, 200, shelfZ0 + 4});
    Box(s.Part("Shelf"), woodDark, {kRoomLeft, 0, shelfZ1 - 4}, {shelfX, 200, shelfZ1});
    Box(s.Part("Shelf"), woodDark, {kRoomLeft, 0, shelfZ0}, {kRoomLeft + 3, 200, shelfZ1});
    const uint32_t books[] = {bookA, bookB, bookC};
    for (int shelf = 0; shelf < 4; ++shelf) {
        const float y = 4.0f + shelf * 50.0f;
        Box(s.Part("Shelf"), woodDark, {kRoomLeft, y - 4, shelfZ0}, {shelfX, y, shelfZ1});
        if (shelf == 3) {
            Box(s.Part("Shelf"), woodDark, {kRoomLeft, y + 46, shelfZ0}, {shelfX, y + 50, shelfZ1});
        }
        float z = shelfZ0 + 6;
        for (int book = 0; z < shelfZ1 - 14; ++book) {
            const float w = 5.0f + static_cast<float>((book * 7 + shelf * 3) % 5);
            const float h = 28.0f + static_cast<float>((book * 11 + shelf * 5) % 12);
            Box(s.Part("Shelf"), books[(book + shelf) % 3], {kRoomLeft + 4, y, z},
                {shelfX - 4, y + h, z + w});
            z += w + 1.0f;
        }
    }

    // The floor lamp in the front right corner.
    const C_VECTOR3 lamp{320.0f, 0.0f, 0.0f};
    AddCylinder(s.Part("Lamp"), At(lamp.x, 0, lamp.z), 22, 18, 4, 20, Surface(metal));
    AddCylinder(s.Part("Lamp"), At(lamp.x, 4, lamp.z), 2.5f, 2.5f, 150, 8, Surface(metal));
    AddCylinder(s.Part("Lamp"), At(lamp.x, 135, lamp.z), 30, 16, 35, 20, Surface(shade));

    // On the platform: a chest and a potted plant.
    Box(s.Part("Chest"), door, {200, kPlatformHeight, 420}, {300, kPlatformHeight + 50, 470});
    Box(s.Part("Chest"), brass, {198, kPlatformHeight + 40, 418}, {302, kPlatformHeight + 44, 472});
    AddCylinder(s.Part("Plant"), At(40, kPlatformHeight, 450), 16, 20, 36, 16, Surface(plinth));
    AddSphere(s.Part("Plant"), At(40, kPlatformHeight + 62, 450), {30, 34, 30}, 8, 14,
              Surface(leaf));

    // The rail along the platform's edge, both sides of the ramp.
    const float railZ = kPlatformFront + 5.0f;
    const float spans[2][2] = {{kRoomLeft, kRampLeft}, {kRampRight, kRoomRight}};
    for (const auto& span : spans) {
        C_X_MESH* rail = s.Part(span[0] < 0.0f ? "RailLeft" : "RailRight");
        Box(rail, metal, {span[0], kPlatformHeight + 86, railZ - 3},
            {span[1], kPlatformHeight + 92, railZ + 3});
        for (float x = span[0] + 10; x <= span[1] - 5; x += 40) {
            AddCylinder(rail, At(x, kPlatformHeight, railZ), 2, 2, 88, 8, Surface(metal));
        }
        AddCylinder(rail, At(span[1] - 3, kPlatformHeight, railZ), 3, 3, 90, 8, Surface(metal));
    }

    std::string text;
    if (!s.Text(&text)) {
        return {};
    }
    return text;
}

// One slow turn of the frame FRAME standing at AT about the vertical, bobbing up by BOB and
// back twice, over a second and a half.
C_X_ANIMATION TurnAnimation(const char* frame, C_VECTOR3 at, float bob) {
    C_X_ANIMATION turn;
    turn.frame = frame;
    for (int32_t key = 0; key <= 4; ++key) {
        const float a = static_cast<float>(key) * kPi / 2;
        turn.rotations.push_back({key * 12, QuaternionRotationAxis({0, 1, 0}, a)});
        const float up = (key % 2) ? bob : 0.0f;
        turn.positions.push_back({key * 12, at + C_VECTOR3{0.0f, up, 0.0f}});
    }
    return turn;
}

// The key on the table, a resource of its own so that it can be taken away.
std::string KeyText(bool withAnimation) {
    C_X_WRITER writer;
    C_X_MATERIAL brass;
    brass.name = "KeyBrass";
    brass.diffuse = {0.95f, 0.78f, 0.30f, 1.0f};
    brass.emissive = {0.25f, 0.2f, 0.08f};
    brass.power = 40.0f;
    brass.specular = {0.8f, 0.8f, 0.6f};
    writer.AddMaterial(brass);
    const C_VECTOR3 at = kTablePos + C_VECTOR3{20.0f, 80.0f, -10.0f};
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Key", At(at.x, at.y, at.z));
    C_X_MESH mesh;
    mesh.materials = {"KeyBrass"};
    const C_KIT_SURFACE surface = Surface(0);
    AddCylinder(&mesh, MatrixRotationZ(kPi / 2) * At(-6, 0, 0), 6, 6, 2.5f, 14, surface);
    AddBox(&mesh, At(8, 0, 0), {16, 2, 2.5f}, surface);
    AddBox(&mesh, At(13, -3, 0), {2.5f, 5, 2.5f}, surface);
    AddBox(&mesh, At(9, -2.5f, 0), {2, 4, 2.5f}, surface);
    writer.SetMesh(frame, std::move(mesh));
    if (withAnimation) {
        writer.AddAnimation(TurnAnimation("Key", at, 4.0f));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The curtain beside the window: a hanging cloth whose folds sway with PHASE (0: at rest). The
// three phases share their vertices one to one, as the morph between them needs.
std::string CurtainText(float phase) {
    constexpr int32_t kColumns = 8, kRows = 10;
    constexpr float kZ0 = 238.0f, kZ1 = 290.0f, kTop = 252.0f, kBottom = 96.0f;
    C_X_WRITER writer;
    C_X_MATERIAL cloth;
    cloth.name = "CurtainCloth";
    cloth.diffuse = {0.55f, 0.16f, 0.22f, 1.0f};
    cloth.emissive = {0.1f, 0.03f, 0.04f};
    writer.AddMaterial(cloth);
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Curtain");
    C_X_MESH mesh;
    mesh.materials = {"CurtainCloth"};
    for (int32_t row = 0; row <= kRows; ++row) {
        const float v = static_cast<float>(row) / kRows;
        for (int32_t column = 0; column <= kColumns; ++column) {
            const float u = static_cast<float>(column) / kColumns;
            // Folds deepen towards the hem, where the cloth swings most.
            const float angle = u * 4.0f * kPi + phase * (0.5f + v);
            const float depth = 3.0f + 3.0f * v * (phase == 0.0f ? 0.0f : 1.0f);
            const float slope = depth * 4.0f * kPi / (kZ1 - kZ0) * std::cos(angle);
            mesh.positions.push_back({kRoomRight - 8.0f - depth * std::sin(angle),
                                      kTop + (kBottom - kTop) * v, kZ0 + (kZ1 - kZ0) * u});
            mesh.normals.push_back(Vec3Normalize({-1.0f, 0.0f, slope}));
            mesh.texCoords.push_back({u, v});
        }
    }
    for (int32_t row = 0; row < kRows; ++row) {
        for (int32_t column = 0; column < kColumns; ++column) {
            const auto at = [&](int32_t r, int32_t c) {
                return static_cast<uint16_t>(r * (kColumns + 1) + c);
            };
            // Clockwise seen from the room (-x).
            mesh.faces.push_back({{at(row, column), at(row + 1, column), at(row, column + 1)}});
            mesh.faces.push_back(
                {{at(row, column + 1), at(row + 1, column), at(row + 1, column + 1)}});
        }
    }
    writer.SetMesh(frame, std::move(mesh));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// Places that resources and recalage refer to, as hidden dummy frames.
std::string DummiesText() {
    C_X_WRITER writer;
    const int32_t root = writer.AddFrame(C_X_WRITER::kRoot, "Dummies");
    writer.AddFrame(root, "DummyTable", At(kTablePos.x + 40, 0.0f, kTablePos.z - 70));
    // Where the characters stand to try the door, beyond it once it is open, and at the chest.
    writer.AddFrame(root, "DummyDoor", At(kDoorCentre, kPlatformHeight, 440.0f));
    writer.AddFrame(root, "DummyBeyond", At(kDoorCentre, kPlatformHeight, 580.0f));
    writer.AddFrame(root, "DummyChest", At(250.0f, kPlatformHeight, 390.0f));
    // Where the characters stand when the level starts, near the front, turned a little
    // towards each other (they face -z, the camera's side).
    writer.AddFrame(root, "DummyZimpetArrivee", MatrixRotationY(0.35f) * At(-70.0f, 0.0f, -40.0f));
    writer.AddFrame(root, "DummyRavoshArrivee", MatrixRotationY(-0.1f) * At(30.0f, 0.0f, -75.0f));
    writer.AddFrame(root, "DummyQuimbelArrivee",
                    MatrixRotationY(-0.45f) * At(130.0f, 0.0f, -30.0f));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

// The magic lantern's screen on the back wall, left of the painting: a pale sheet whose meshes
// stay hidden until the lantern lights it, and which then shows its video. The texture
// coordinates take the 256 x 192 picture in the top-left corner of the video's 256 x 256
// texture.
std::string ScreenText() {
    C_X_WRITER writer;
    C_X_MATERIAL sheet;
    sheet.name = "LanternScreen";
    sheet.diffuse = {0.3f, 0.3f, 0.3f, 1.0f};
    sheet.emissive = {0.6f, 0.6f, 0.58f};
    writer.AddMaterial(sheet);
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Screen");
    C_X_MESH mesh;
    mesh.materials = {"LanternScreen"};
    // Low enough on the wall to stay clear of the text window at the top of the screen.
    constexpr float kLeft = -168.0f, kRight = -12.0f, kBottom = 62.0f, kTop = 179.0f;
    constexpr float kZ = kRoomBack - 3.0f;
    mesh.positions = {
        {kLeft, kTop, kZ}, {kRight, kTop, kZ}, {kLeft, kBottom, kZ}, {kRight, kBottom, kZ}};
    mesh.normals.assign(4, {0.0f, 0.0f, -1.0f});
    mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.75f}, {1.0f, 0.75f}};
    // Clockwise seen from the room (-z).
    mesh.faces = {{{0, 1, 3}}, {{0, 3, 2}}};
    writer.SetMesh(frame, std::move(mesh));
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

C_LEVEL_DESC Level1() {
    C_LEVEL_DESC level;
    level.number = 1;
    level.sceneText = Level1Scene();
    level.camera.position = {40.0f, 470.0f, -620.0f};
    level.camera.target = {0.0f, 40.0f, 190.0f};
    level.camera.horizontalFov = 1.0f;
    level.camera.nearPlane = 10.0f;
    level.camera.farPlane = 5000.0f;
    level.clearColor = 0xFF141018u;
    level.lights = {
        {"Sun",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.5f, -0.8f, 0.35f},
         {1.0f, 0.93f, 0.8f},
         0.75f,
         true},
        {"Fill",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.7f, -0.35f, 0.5f},
         {0.6f, 0.7f, 0.95f},
         0.5f,
         false},
        {"Lamp",
         E_ASE_LIGHT_KIND::kOmni,
         {320.0f, 150.0f, 0.0f},
         {},
         {1.0f, 0.75f, 0.45f},
         0.45f,
         false},
        {"Back",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.1f, -0.3f, -1.0f},
         {0.9f, 0.85f, 0.8f},
         0.25f,
         false},
    };
    level.groundParts = {"Floor", "Rug", "Ramp", "Upper"};
    const float h = kPlatformHeight;
    level.landmarks = {
        {1, "L_CENTRE", {20.0f, 0.0f, 40.0f}, 0},
        {2, "L_TABLE", {-150.0f, 0.0f, 40.0f}, 0},
        {3, "L_SHELF", {-300.0f, 0.0f, 200.0f}, 0},
        {4, "L_LAMP", {250.0f, 0.0f, 40.0f}, 0},
        {5, "L_RAMPLOW", {220.0f, 0.0f, 220.0f}, 0},
        {6, "L_RAMPHIGH", {220.0f, h, 360.0f}, 0},
        {7, "L_UPPER", {-60.0f, h, 400.0f}, 0},
        {8, "L_DOOR", {kDoorCentre, h, 450.0f}, 0},
        {9, "L_BEYOND", {kDoorCentre, h, 580.0f}, 0},
        {10, "L_CHEST", {250.0f, h, 390.0f}, 0},
        {11, "L_FRONT", {0.0f, 0.0f, -90.0f}, 0},
        // Wall corners: the platform's edge, and the table.
        {20, "", {kRoomLeft, 0.0f, kPlatformFront}, 1},
        {21, "", {kRampLeft, 0.0f, kPlatformFront}, 1},
        {22, "", {kRampRight, 0.0f, kPlatformFront}, 1},
        {23, "", {kRoomRight, 0.0f, kPlatformFront}, 1},
        {24, "", {kTablePos.x - 75, 0.0f, kTablePos.z - 45}, 1},
        {25, "", {kTablePos.x + 75, 0.0f, kTablePos.z - 45}, 1},
        {26, "", {kTablePos.x + 75, 0.0f, kTablePos.z + 45}, 1},
        {27, "", {kTablePos.x - 75, 0.0f, kTablePos.z + 45}, 1},
    };
    level.roads = {
        {11, 1, 0},  {1, 2, 0},   {2, 3, 0},   {1, 4, 0},   {1, 5, 0},
        {4, 5, 0},   {5, 6, 2},  // the ramp: a rail
        {6, 7, 0},   {7, 8, 0},   {8, 9, 0},   {6, 10, 0},  {7, 10, 0},
        {11, 2, 0},  {11, 4, 0},  {20, 21, 1}, {22, 23, 1}, {24, 25, 1},
        {25, 26, 1}, {26, 27, 1}, {27, 24, 1},
    };
    // In zone order: the first one that holds a pixel wins, so small things come first.
    level.zones = {
        {"KEY", kTablePos + C_VECTOR3{8, 76, -22}, kTablePos + C_VECTOR3{36, 90, 2}},
        {"DOOR",
         {kDoorCentre - 62, h, kRoomBack - 6},
         {kDoorCentre + 62, h + kDoorHeight + 12, kRoomBack + 8}},
        {"SHELF", {kRoomLeft, 0, 130}, {kRoomLeft + 34, 200, 250}},
        {"LAMP", {290, 0, -30}, {350, 170, 30}},
        {"CHEST", {200, h, 420}, {300, h + 50, 470}},
        {"WINDOW", {kRoomRight - 6, 104, 56}, {kRoomRight, 246, 234}},
    };
    // Both are crossed by walking while open (SIMPLEGO): a passage without it always asks for
    // its USE action, which must then carry the character across itself. The door opens with
    // the key (the DOOR action).
    level.passages =
        "NAME DoorPassage\nLANDMARK1 L_DOOR\nLANDMARK2 L_BEYOND\nBEGINNING BLOCKED\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n\n"
        "NAME RampPassage\nLANDMARK1 L_RAMPLOW\nLANDMARK2 L_RAMPHIGH\nBEGINNING OPEN\n"
        "ORIENTED FALSE\nSIMPLEGO TRUE\n";
    level.recalage = "[RECALAGE]\nL_TABLE = DUMMY_TABLE\n";
    level.resourceScript =
        "REM Level 1: the key on the table and the places the roads follow\n"
        "GRFROMFILE Key.x KEY\n"
        "ANIMATIONFROMFILE KeyTurn.x KEY_TURN_KEYS\n"
        "GRANIMABLEWITH KEY KEY_TURN_KEYS KEY_TURN\n"
        "GRFROMFILE Dummies.x DUMMIES\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyTable DUMMY_TABLE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyDoor DUMMY_DOOR\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyBeyond DUMMY_BEYOND\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyChest DUMMY_CHEST\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyZimpetArrivee DUMMY_ZIMPET_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyRavoshArrivee DUMMY_RAVOSH_ARRIVEE\n"
        "GRCHILDNAMEDFROMGR DUMMIES DummyQuimbelArrivee DUMMY_QUIMBEL_ARRIVEE\n"
        "REM the curtain sways between two folds\n"
        "GRFROMFILE Curtain.x CURTAIN\n"
        "MORPHFROMFILE Curtain.vmh CURTAIN_SWAY\n"
        "REM the magic lantern's screen, dark until the lamp lights it\n"
        "GRFROMFILE Screen.x SCREEN\n"
        "GRCHILDNAMEDFROMGR SCREEN Screen SCREEN_SHEET\n"
        "GRHIDEMESHES SCREEN_SHEET\n";
    level.resourceFiles = {
        {"Key.x", KeyText(false)},
        {"KeyTurn.x", KeyText(true)},
        {"Dummies.x", DummiesText()},
        {"Curtain.x", CurtainText(0.0f)},
        {"Screen.x", ScreenText()},
        {"CurtainSway1.x", CurtainText(1.0f)},
        {"CurtainSway2.x", CurtainText(-1.2f)},
        {"Curtain.vmh",
         "MorphO3DNumber 3\nMorphO3D 0 \"Curtain\"\nMorphO3D 1 \"CurtainSway1.x\"\n"
         "MorphO3D 2 \"CurtainSway2.x\"\nMorphKeyNumber 5\nMorphKey 0 0\nMorphKey 30 1\n"
         "MorphKey 60 0\nMorphKey 90 2\nMorphKey 120 0\nMorphEnd 120\n"}};
    level.texts = {
        {"LOADING", {"The study of old Master Ormund", "Le cabinet du vieux maitre Ormund"}},
        {"KEY", {"A small brass key", "Une petite cle de laiton"}},
        {"DOOR", {"The door is locked.", "La porte est fermee a cle."}},
        {"SHELF",
         {"A book of stars... the pages shine!", "Un livre d'etoiles... les pages brillent !"}},
        {"LAMP",
         {"The old lamp is a magic lantern!", "La vieille lampe est une lanterne magique !"}},
        {"CHEST", {"An old chest, shut tight.", "Un vieux coffre, bien ferme."}},
        {"WINDOW",
         {"Far over the roofs stands the hall of Vorn.",
          "Loin sur les toits se dresse la salle de Vorn."}},
    };
    level.zoneTexts = {
        {"KEY", {"Brass key", "Cle de laiton"}},
        {"KEY_SUR", {"the brass key", "la cle de laiton"}},
        {"DOOR", {"Door", "Porte"}},
        {"DOOR_SUR", {"the door", "la porte"}},
        {"SHELF", {"Bookshelf", "Bibliotheque"}},
        {"SHELF_SUR", {"the bookshelf", "la bibliotheque"}},
        {"LAMP", {"Lamp", "Lampe"}},
        {"LAMP_SUR", {"the lamp", "la lampe"}},
        {"CHEST", {"Chest", "Coffre"}},
        {"CHEST_SUR", {"the chest", "le coffre"}},
        {"WINDOW", {"Window", "Fenetre"}},
        {"WINDOW_SUR", {"the window", "la fenetre"}},
    };
    level.sounds.push_back({"DoorKnock.wav", "DOORKNOCK", KnockSound()});
    level.sounds.push_back({"KeyTaken.wav", "KEYTAKEN", ChimeSound()});
    level.sounds.push_back({"ChestCreak.wav", "CHESTCREAK", CreakSound()});
    level.sounds.push_back({"DoorOpen.wav", "DOOROPEN", DoorOpenSound()});
    level.sounds.push_back({"Steps.wav", "STEPS", StepsSound()});
    level.sounds.push_back({"Lantern.wav", "LANTERN", LanternSound()});
    level.ambience = RoomAmbience(6.0f);
    // Longer than the vision it times (StudyVideos).
    level.music = Tune({0, 4, 7, 12, 11, 7,  4,  7, 5, 9, 12, 9, 7, -1, 4,  -1,
                        0, 4, 7, 12, 14, 12, 11, 9, 7, 5, 4,  2, 0, -1, -1, -1},
                       0.35f, E_WAVEFORM::kTriangle);
    level.videos = StudyVideos();
    AddScenario(&level, Level1Scenario());
    return level;
}

// ---- level 0: the title scene behind the front end ----

// Where the crystal floats over the dais.
constexpr C_VECTOR3 kCrystalAt{0.0f, 60.0f, -40.0f};

// A letter drawn with strokes between points of a 60 x 100 box, as blocks of DEPTH.
void Letter(C_X_MESH* mesh, uint32_t material, char letter, float x0, float y0) {
    struct C_STROKE {
        float ax, ay, bx, by;
    };
    std::vector<C_STROKE> strokes;
    switch (letter) {
        case 'V':
            strokes = {{0, 100, 30, 0}, {60, 100, 30, 0}};
            break;
        case 'O':
            strokes = {{0, 0, 60, 0}, {60, 0, 60, 100}, {60, 100, 0, 100}, {0, 100, 0, 0}};
            break;
        case 'R':
            strokes = {{0, 0, 0, 100},   {0, 100, 55, 100}, {55, 100, 60, 75},
                       {60, 75, 55, 50}, {55, 50, 0, 50},   {20, 50, 60, 0}};
            break;
        case 'N':
            strokes = {{0, 0, 0, 100}, {0, 100, 60, 0}, {60, 0, 60, 100}};
            break;
        default:
            break;
    }
    const float width = 14.0f, depth = 24.0f;
    for (const C_STROKE& st : strokes) {
        const float dx = st.bx - st.ax, dy = st.by - st.ay;
        const float length = std::sqrt(dx * dx + dy * dy) + width;
        const float angle = std::atan2(dy, dx);
        AddBox(
            mesh,
            MatrixRotationZ(angle) * At(x0 + (st.ax + st.bx) / 2, y0 + (st.ay + st.by) / 2, 0.0f),
            {length, width, depth}, Surface(material));
    }
}

// WITH_CRYSTAL adds the floating crystal, which the level itself has as a resource of its own.
std::string Level0Scene(bool withCrystal = false) {
    C_SCENE_BUILDER s;
    const uint32_t gold = s.Material("TitleGold", {0.95f, 0.72f, 0.28f}, 0.25f, 40.0f);
    const uint32_t stone = s.Material("StageStone", {0.42f, 0.40f, 0.46f});
    const uint32_t dark = s.Material("StageDark", {0.14f, 0.12f, 0.18f}, 0.3f);
    const uint32_t crystal = s.Material("Crystal", {0.35f, 0.75f, 0.95f}, 0.6f, 60.0f);
    const uint32_t moon = s.Material("Moon", {0.95f, 0.93f, 0.85f}, 0.9f);

    C_X_MESH* title = s.Part("Title");
    const char word[] = "VORN";
    for (int i = 0; i < 4; ++i) {
        Letter(title, gold, word[i], -170.0f + i * 90.0f, 120.0f);
    }
    // The stage's top is where the characters may stand in front of the title.
    AddCylinder(s.Part("StageTop"), At(0, -30, 60), 420, 400, 30, 48, Surface(stone));
    AddCylinder(s.Part("StageBase"), At(0, -60, 60), 440, 430, 30, 48, Surface(dark));
    AddCylinder(s.Part("Dais"), At(0, 0, 60), 200, 190, 20, 40, Surface(dark));
    for (int i = 0; i < 7; ++i) {
        const float a = kPi * (0.15f + 0.7f * static_cast<float>(i) / 6.0f);
        const float x = 330.0f * std::cos(a), z = 60.0f + 330.0f * std::sin(a);
        const float hgt = 160.0f + 50.0f * static_cast<float>((i * 3) % 4);
        // Each pillar a part of its own, so that a pick only tests the pillars its ray meets.
        C_X_MESH* pillar = s.Part("Pillar" + std::to_string(i + 1));
        AddCylinder(pillar, At(x, 0, z), 22, 18, hgt, 16, Surface(stone));
        AddCylinder(pillar, At(x, hgt, z), 30, 30, 10, 16, Surface(dark));
        AddSphere(pillar, At(x, hgt + 34, z), {14, 24, 14}, 4, 6, Surface(crystal));
    }
    AddSphere(s.Part("Sky"), At(260, 420, 900), {120, 120, 40}, 12, 24, Surface(moon));
    if (withCrystal) {
        AddSphere(s.Part("Crystal"), At(kCrystalAt.x, kCrystalAt.y, kCrystalAt.z), {18, 30, 18}, 4,
                  6, Surface(crystal));
    }
    std::string text;
    return s.Text(&text) ? text : std::string();
}

// The crystal floating over the dais, a resource of its own so that the scenario can turn it.
std::string CrystalText(bool withAnimation) {
    C_X_WRITER writer;
    C_X_MATERIAL crystal;
    crystal.name = "FloatingCrystal";
    crystal.diffuse = {0.45f, 0.85f, 1.0f, 1.0f};
    crystal.emissive = {0.25f, 0.45f, 0.55f};
    crystal.power = 60.0f;
    crystal.specular = {0.8f, 0.9f, 1.0f};
    writer.AddMaterial(crystal);
    const C_VECTOR3 at = kCrystalAt;
    const int32_t frame = writer.AddFrame(C_X_WRITER::kRoot, "Crystal", At(at.x, at.y, at.z));
    C_X_MESH mesh;
    mesh.materials = {"FloatingCrystal"};
    AddSphere(&mesh, At(0, 0, 0), {18, 30, 18}, 4, 6, Surface(0));
    writer.SetMesh(frame, std::move(mesh));
    if (withAnimation) {
        writer.AddAnimation(TurnAnimation("Crystal", at, 10.0f));
    }
    std::string text;
    return writer.Text(&text) ? text : std::string();
}

constexpr uint32_t kTitleClearColor = 0xFF0C0A1Eu;

// A warm key light, a cold rim and a glow in front of the dais.
std::vector<C_ASE_LIGHT_DESC> TitleLights() {
    return {
        {"Key",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {-0.4f, -0.5f, 0.75f},
         {1.0f, 0.9f, 0.75f},
         0.8f,
         true},
        {"Rim",
         E_ASE_LIGHT_KIND::kDirectional,
         {},
         {0.7f, -0.2f, -0.5f},
         {0.45f, 0.5f, 1.0f},
         0.5f,
         false},
        {"Glow",
         E_ASE_LIGHT_KIND::kOmni,
         {0.0f, 120.0f, -150.0f},
         {},
         {1.0f, 0.6f, 0.3f},
         0.5f,
         false},
    };
}

C_LEVEL_DESC Level0() {
    C_LEVEL_DESC level;
    level.number = 0;
    level.sceneText = Level0Scene();
    level.camera.position = {0.0f, 260.0f, -720.0f};
    level.camera.target = {0.0f, 120.0f, 80.0f};
    level.camera.horizontalFov = 0.9f;
    level.camera.nearPlane = 10.0f;
    level.camera.farPlane = 5000.0f;
    level.clearColor = kTitleClearColor;
    level.lights = TitleLights();
    level.texts = {
        {"LOADING", {"Vorn", "Vorn"}},
        {"TITLE", {"The Three of Vorn", "Les Trois de Vorn"}},
    };
    // A little walking room on the stage, for the characters the front end shows.
    level.groundParts = {"StageTop"};
    level.landmarks = {
        {1, "L_LEFT", {-160.0f, 0.0f, -200.0f}, 0},
        {2, "L_MIDDLE", {0.0f, 0.0f, -240.0f}, 0},
        {3, "L_RIGHT", {160.0f, 0.0f, -200.0f}, 0},
    };
    level.roads = {{1, 2, 0}, {2, 3, 0}};
    level.zones = {{"TITLE", {-180.0f, 110.0f, -12.0f}, {180.0f, 230.0f, 12.0f}}};
    level.passages = "NAME StagePassage\nLANDMARK1 L_LEFT\nLANDMARK2 L_MIDDLE\n";
    level.recalage = "[RECALAGE]\n";
    level.resourceScript =
        "REM the title scene: everything in its scene mesh but the crystal over the dais\n"
        "GRFROMFILE Crystal.x CRYSTAL\n"
        "ANIMATIONFROMFILE CrystalTurn.x CRYSTAL_TURN_KEYS\n"
        "GRANIMABLEWITH CRYSTAL CRYSTAL_TURN_KEYS CRYSTAL_TURN\n";
    level.resourceFiles = {{"Crystal.x", CrystalText(false)}, {"CrystalTurn.x", CrystalText(true)}};
    level.sounds.push_back({"TitleChime.wav", "TITLECHIME", ChimeSound()});
    level.ambience = RoomAmbience(4.0f);
    level.music =
        Tune({0, 7, 12, 15, 14, 12, 7, 10, 8, 12, 15, 12, 10, 7, 3, -1}, 0.4f, E_WAVEFORM::kSine);
    AddScenario(&level, Level0Scenario());
    return level;
}

// ---- the videos of the study: the title scene filmed by a moving camera ----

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
C_VECTOR3 OnCircle(C_VECTOR3 centre, float radius, float height, float angle) {
    return centre + C_VECTOR3{radius * std::sin(angle), height, -radius * std::cos(angle)};
}

C_VIDEO_DESC TitleVideo(std::string file, E_VIDEO_FILE kind, uint32_t width, uint32_t height) {
    C_VIDEO_DESC video;
    video.file = std::move(file);
    video.kind = kind;
    video.width = width;
    video.height = height;
    video.sceneText = Level0Scene(true);
    video.lights = TitleLights();
    video.clearColor = kTitleClearColor;
    return video;
}

std::vector<C_VIDEO_DESC> StudyVideos() {
    // The magic lantern's show on the study's wall: the crystal turning, seen close (a full
    // turn of the camera about it in three seconds).
    C_VIDEO_DESC lantern = TitleVideo("Lantern.wmv", E_VIDEO_FILE::kWmv, 256, 192);
    lantern.cameras = CameraPath(30, kCrystalAt, 0.9f, [](float share) {
        return OnCircle(kCrystalAt, 170.0f, 40.0f, 2.0f * kPi * share);
    });
    // Far away through the window: the hall of Vorn, the camera swinging past its front. Square
    // as the framed window's texture is, so that the frame holds nothing but the picture.
    C_VIDEO_DESC towers = TitleVideo("Towers.avi", E_VIDEO_FILE::kAvi, 256, 256);
    const C_VECTOR3 hall{0.0f, 120.0f, 80.0f};
    towers.cameras = CameraPath(40, hall, 0.9f, [&](float share) {
        return OnCircle(hall, 800.0f, 160.0f, -0.6f + 1.2f * share);
    });
    // The vision of the book of stars, full screen and timed by the music (which lasts
    // longer): from high over the hall down to the crystal, turning half around it. Square
    // too, in the middle of the screen.
    C_VIDEO_DESC vision = TitleVideo("Vision.avi", E_VIDEO_FILE::kAvi, 512, 512);
    vision.cameras = CameraPath(100, kCrystalAt, 1.0f, [](float share) {
        const float ease = share * share * (3.0f - 2.0f * share);
        return OnCircle(kCrystalAt, 1100.0f - 880.0f * ease, 700.0f - 640.0f * ease,
                        -0.4f + kPi * 0.6f * share);
    });
    return {lantern, towers, vision};
}

// ---- writing a level ----

// The sound list with its wave files, and the ambience and music streams.
bool WriteSounds(C_DEMO_OUTPUT& out, const std::string& folder, const C_LEVEL_DESC& level) {
    if (!level.sounds.empty()) {
        std::string list = "// the sound effects of the level: file, then the scenario's name\n";
        for (const C_SOUND_DESC& sound : level.sounds) {
            list += "ARFROMFILE(\"" + sound.file + "\", " + sound.name + ");\n";
            if (!out.Write(folder + "Sounds/" + sound.file, EncodeWav(sound.sound))) {
                return false;
            }
        }
        if (!out.Write(folder + "Sounds.arL", list)) {
            return false;
        }
    }
    std::vector<uint8_t> wma;
    if (!level.ambience.samples.empty() &&
        (!EncodeWma(level.ambience, 48000, &wma) ||
         !out.Write(folder + "Sounds/Ambience/Ambience.wma", wma))) {
        return false;
    }
    return level.music.samples.empty() || (EncodeWma(level.music, 64000, &wma) &&
                                           out.Write(folder + "Sounds/Music/Music.wma", wma));
}

// The videos of the level's "Videos" folder, their frames drawn by RENDERER.
bool WriteVideos(C_DEMO_OUTPUT& out, C_LEVEL_RENDERER& renderer, const std::string& folder,
                 const C_LEVEL_DESC& level) {
    for (const C_VIDEO_DESC& video : level.videos) {
        C_VIDEO_CLIP clip;
        clip.width = video.width;
        clip.height = video.height;
        clip.framesPerSecond = video.framesPerSecond;
        const std::string lights = AseLightsText(video.lights);
        C_SCENE_FRAMES_REQUEST request;
        request.sceneText = &video.sceneText;
        request.lightsText = &lights;
        request.clearColor = video.clearColor;
        for (const C_ASE_CAMERA_DESC& camera : video.cameras) {
            request.cameraTexts.push_back(AseCameraText(camera));
        }
        std::vector<uint8_t> bytes;
        // A square video takes the middle of the 4:3 screen.
        const uint32_t screenWidth = kScreenWidth, screenHeight = kScreenHeight;
        const uint32_t width = std::min(screenWidth, screenHeight * video.width / video.height);
        const C_PIXEL_RECT area{(screenWidth - width) / 2, 0, width, screenHeight};
        const bool drawn = renderer.RenderFrames(request, [&](const std::vector<uint8_t>& rgba) {
            clip.frames.push_back(ShrinkRgba(rgba, screenWidth, area, video.width, video.height));
            return true;
        });
        if (!drawn || !EncodeVideo(clip, video.kind, &bytes) ||
            !out.Write(folder + "Videos/" + video.file, bytes)) {
            std::fprintf(stderr, "demogen: the video %s cannot be made\n", video.file.c_str());
            return false;
        }
    }
    return true;
}

bool WriteLevel(C_DEMO_OUTPUT& out, C_LEVEL_RENDERER& renderer, const C_LEVEL_DESC& level) {
    const std::string folder =
        "Data/Levels/" + LevelFolderName(static_cast<int32_t>(level.number)) + "/";
    if (level.sceneText.empty()) {
        std::fprintf(stderr, "demogen: the scene of level %u cannot be written\n", level.number);
        return false;
    }
    const std::string camText = AseCameraText(level.camera);
    const std::string lightsText = AseLightsText(level.lights);
    std::vector<uint8_t> cam, lights;
    if (!CompressAseText(camText, &cam) || !CompressAseText(lightsText, &lights) ||
        !out.Write(folder + "Level.x", level.sceneText) || !out.Write(folder + "Cam.vz", cam) ||
        !out.Write(folder + "Lights.vz", lights)) {
        return false;
    }
    // The camera as the game reads it, so that zones and pictures match what it shows.
    C_ASE_CAMERA_READER cameraReader;
    const std::unique_ptr<C_CAMERA> camera =
        cameraReader.LoadFromMemory(camText.data(), static_cast<uint32_t>(camText.size()));
    if (!camera) {
        return false;
    }
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        if (!out.Write(folder + "lang/" + kLanguages[i] + ".vcs", TextTable(level.texts, i)) ||
            (!level.zoneTexts.empty() && !out.Write(folder + "lang/" + kLanguages[i] + "2.vcs",
                                                    TextTable(level.zoneTexts, i)))) {
            return false;
        }
    }

    C_LEVEL_PICTURES pictures;
    C_LEVEL_RENDER_REQUEST request;
    request.sceneText = &level.sceneText;
    request.cameraText = &camText;
    request.lightsText = &lightsText;
    request.groundParts = level.groundParts;
    request.clearColor = level.clearColor;
    if (!renderer.Render(request, &pictures) ||
        !out.Write(folder + "Screen.bmp", pictures.screenBmp) ||
        !out.Write(folder + "Loading.tga", pictures.loadingTga)) {
        std::fprintf(stderr, "demogen: the pictures of level %u cannot be made\n", level.number);
        return false;
    }
    if (!WriteSounds(out, folder, level)) {
        std::fprintf(stderr, "demogen: the sounds of level %u cannot be made\n", level.number);
        return false;
    }
    if (!WriteVideos(out, renderer, folder, level) ||
        !out.Write(folder + "Loading.vni", "[TEXTWINDOW]\nX1=192\nY1=512\nX2=832\nY2=672\n")) {
        return false;
    }
    if (level.groundParts.empty()) {
        return true;  // a scene to look at, not to walk in
    }
    for (const auto& [name, text] : level.resourceFiles) {
        if (text.empty() || !out.Write(folder + "AAE/" + name, text)) {
            return false;
        }
    }
    return out.Write(folder + "Click.vz", pictures.clickVz) &&
           out.Write(folder + "Grounds.vni", GroundsText(level)) &&
           out.Write(folder + "Roads.VRD", RoadsText(level)) &&
           out.Write(folder + "passages.vni", level.passages) &&
           out.Write(folder + "recalage.vni", level.recalage) &&
           out.Write(folder + "AAE.grL", level.resourceScript) &&
           out.Write(folder + "rscenar.vra", level.scenario) &&
           out.Write(folder + "zones&p.gtm", ZonesFile(level, *camera));
}

}  // namespace

bool GenerateLevels(C_DEMO_OUTPUT& out) {
    const std::unique_ptr<C_LEVEL_RENDERER> renderer = C_LEVEL_RENDERER::Create();
    return renderer && WriteLevel(out, *renderer, Level0()) && WriteLevel(out, *renderer, Level1());
}
