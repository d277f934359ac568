/*
 * Assembles a level from the files of one folder, then answers queries about screen rays, ground
 * points and sounds. Load runs in a fixed order because later steps use earlier results: the scene
 * roots precede the resource script, the script precedes the landmark moves, and those precede the
 * graph that the passages link to. An observer, when set, is told after each step. The scene mesh,
 * camera and ground are used through plain pointers into trees owned elsewhere, so they must not
 * outlive those trees.
 */
#include "level/vorn_level.h"

#include <algorithm>
#include <cstring>

#include "engine/animation/animation.h"
#include "engine/formats/model_loader.h"
#include "engine/render/mesh.h"
#include "engine/render/state_words.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "engine/scene/tiled_picture.h"
#include "io/file_stream.h"
#include "io/stdio_file.h"
#include "io/vz_codec.h"
#include "io/warnings.h"
#include "level/click_target.h"
#include "level/recalage.h"
#include "platform/ascii.h"

namespace {

// The screen picture covers the scene mesh's colours but must leave its depth, against which
// the game scene is drawn: its tiles neither test nor write depth. They are drawn unchanged
// every frame, so their buffers stay.
void DrawAsBackdrop(C_NODE& picture) {
    // A node without a mesh is passed over, but its children are still visited, so the tiles are
    // reached at whatever depth they hang.
    if (C_GRO3D* node = picture.AsGRO3D(); node != nullptr && node->Mesh() != nullptr) {
        node->Mesh()->States().depth = state_word::MakeDepth(0, d3d::CMP_ALWAYS);
        node->Mesh()->SetKeepBuffers(true);
    }
    for (C_OBJECT* child : picture.Children()) {
        if (C_NODE* tile = child->AsNode()) {
            DrawAsBackdrop(*tile);
        }
    }
}

// Where the screen picture gives the colours, the scene mesh is drawn for its depth alone:
// shading it would cost a second fill of the screen that the picture then covers.
void DrawForDepthOnly(C_GRO3D& scene) {
    // The bit is added with OR so that the other fill settings of each mesh survive.
    ForEachMesh(&scene, [](C_MESH* mesh) { mesh->States().fill |= state_word::kFillDepthOnly; });
}

constexpr uint32_t kWideViewWidth = 1024;
constexpr float kDefaultViewWidth = 1024.0f;
constexpr float kDefaultViewHeight = 768.0f;
constexpr size_t kMaxSoundLine = 1023;
constexpr size_t kMaxSoundWord = 255;

// NAME with the text from its last '.' replaced by ".vz" (added when there is no '.').
std::string CompressedName(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.find_last_of("\\/");
    // A dot before the last separator belongs to a folder, not to an extension: "..\Data\Cam"
    // becomes "..\Data\Cam.vz", while "..\Data\Cam.ASE" becomes "..\Data\Cam.vz" by replacement.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + ".vz";
    }
    return name.substr(0, dot) + ".vz";
}

// The decompressed bytes of the ".vz" form of NAME, or null.
std::unique_ptr<C_MEMORY_BLOCK> ReadCompressed(const std::string& name) {
    const std::string packedName = CompressedName(name);
    const std::unique_ptr<C_MEMORY_BLOCK> packed = LoadWholeFile(packedName.c_str());
    if (!packed) {
        return nullptr;
    }
    return DecompressFile(packed->Data(), packed->Size(), packedName);
}

bool IsSoundSeparator(char c) {
    // strchr also matches the terminating zero of its string, so a zero byte must be excluded
    // explicitly; it counts as part of a word.
    return std::strchr(" \t(,);=\"\r\n", c) != nullptr && c != '\0';
}

}  // namespace

// Takes entries such as ARFROMFILE("door.wav", "Door"); and, with the folder "Sounds\", yields the
// file "Sounds\door.wav" under the name "Door". Quotes, brackets and commas are plain separators,
// so a name cannot contain a space.
std::vector<C_LEVEL_SOUND> ReadSoundList(const char* text, uint32_t size,
                                         std::string_view soundFolder, std::string_view fileName) {
    std::vector<C_LEVEL_SOUND> sounds;
    if (text == nullptr) {
        return sounds;
    }
    const std::string_view all(text, size);
    size_t start = 0;
    uint32_t lineNumber = 0;
    while (start < all.size()) {
        ++lineNumber;
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        // Only the parsed part is shortened; `end` still marks the real line end, so the cut-off
        // rest is not taken for a new line.
        std::string_view line = all.substr(start, std::min(end - start, kMaxSoundLine));
        if (end - start > kMaxSoundLine) {
            WarnAtLine(fileName, lineNumber, "a line of more than %zu characters: the rest is cut",
                       kMaxSoundLine);
        }
        start = end + 1;
        // Without a remark, find gives npos and substr keeps the whole line. The cut comes before
        // the splitting, so a "//" inside quotes ends the line too.
        line = line.substr(0, line.find("//"));
        std::string_view words[3];
        size_t count = 0;
        size_t i = 0;
        // Three words are enough for an entry; anything after them on the line is ignored.
        while (count < 3 && i < line.size()) {
            while (i < line.size() && IsSoundSeparator(line[i])) {
                ++i;
            }
            const size_t first = i;
            while (i < line.size() && !IsSoundSeparator(line[i])) {
                ++i;
            }
            if (i > first) {
                if (i - first > kMaxSoundWord) {
                    WarnAtLine(fileName, lineNumber,
                               "a word of more than %zu characters: the rest is cut",
                               kMaxSoundWord);
                }
                words[count++] = line.substr(first, std::min(i - first, kMaxSoundWord));
            }
        }
        // Lines of other commands are no entries; an entry without its two words is told.
        if (count != 0 && platform::AsciiEqualNoCase(words[0], "ARFROMFILE")) {
            if (count == 3) {
                sounds.push_back(
                    {std::string(soundFolder) + std::string(words[1]), std::string(words[2])});
            } else {
                // `start` passes the text size only when the last line had no newline: for 20
                // bytes without one, `end` is 20 and `start` 21.
                WarnAtLine(fileName, lineNumber, "ARFROMFILE without a file and a name%s: skipped",
                           start > all.size() ? " where the file ends" : "");
            }
        }
    }
    return sounds;
}

C_VORN_LEVEL::C_VORN_LEVEL(C_RENDER_CONTEXT& context)
    : m_context(context), m_lights(context), m_resources(context) {}

// Drops the borrowed ground pointers before the members that own the nodes are destroyed.
C_VORN_LEVEL::~C_VORN_LEVEL() {
    m_grounds.Clear();
}

void C_VORN_LEVEL::Step(const char* file) {
    if (m_observer) {
        m_observer(file);
    }
}

bool C_VORN_LEVEL::Load(C_VIEW* view, std::string_view folder) {
    m_view = view;
    m_folder = folder;
    // The file names below are appended directly, so the folder needs a closing separator. An
    // empty folder stays empty, as adding one would change what the path means.
    if (!m_folder.empty() && m_folder.back() != '\\' && m_folder.back() != '/') {
        m_folder += '\\';
    }
    const std::string& f = m_folder;

    const std::string screen = f + "Screen.bmp";
    if (FileExists(screen.c_str())) {
        // Only a back buffer exactly 1024 wide selects the wide tile; another width, or no view at
        // all, takes the narrow one.
        const bool wide = view != nullptr && view->Parameters().backBufferWidth == kWideViewWidth;
        m_screenTile = wide ? kWideViewTile : kNarrowViewTile;
        m_screen = PictureToNode(m_context, screen.c_str(), m_screenTile);
        if (m_screen) {
            DrawAsBackdrop(*m_screen);
        } else {
            m_screenTile = 0;
        }
    }
    Step("Screen.bmp");

    m_roads.LoadFromFile((f + "Roads.VRD").c_str());
    Step("Roads.VRD");

    const std::string level = f + "Level.x";
    // zLevel.x is the fallback whenever Level.x is absent; its own absence shows up as a failed
    // LoadScene.
    const std::string mesh = FileExists(level.c_str()) ? level : f + "zLevel.x";
    // Ground loading dereferences the scene mesh, so it runs only when LoadScene has produced one.
    // The remaining steps run either way.
    if (LoadScene(mesh.c_str(), (f + "Cam.ASE").c_str(), (f + "Lights.ASE").c_str())) {
        LoadGround();
        if (m_screen) {
            DrawForDepthOnly(*m_sceneMesh);
        }
    }

    m_resources.SetLevelFolder(f);
    // The game root exists even when the mesh failed to load, because LoadScene creates it first.
    m_resources.SetResourceRoot(m_sceneGame.get());
    m_resources.RunResourceScript();
    Step("AAE.grL");

    // Runs after the resource script, whose nodes the lookup finds, and before the graph is built
    // from the moved landmarks.
    LoadRecalage((f + "recalage.vni").c_str(), m_roads,
                 [this](const char* name) { return m_resources.FindGR(name); });
    Step("recalage.vni");

    m_graph = BuildLandmarkGraph(m_roads);
    Step("graph");

    m_passages.LoadPassages((f + "passages.vni").c_str());
    // Needs both the road names and the finished graph; closing the blocked passages on the next
    // line depends on these links.
    m_passages.LinkPassages(m_roads, *m_graph);
    m_passages.CloseBlockedPassages();
    Step("passages.vni");

    LoadZones((f + "zones&p.gtm").c_str());
    Step("zones&p.gtm");

    m_clickMap = C_CLICK_MAP::CreateFromFile((f + "Click.vz").c_str());
    Step("Click.vz");

    ReadSounds();
    Step("Sounds.arL");
    // Absent or unreadable files do not make the load fail; the level just lacks what they would
    // have given.
    return true;
}

bool C_VORN_LEVEL::LoadScene(const char* meshFile, const char* cameraFile, const char* lightsFile) {
    // Both roots are replaced before the mesh is read, so a failed load leaves two empty scenes.
    // The mesh and camera pointers are reset with them, since they may point into the previous
    // level tree.
    m_sceneLevel = std::make_unique<C_GRO3D>();
    m_sceneLevel->SetName("Scene Level");
    m_sceneGame = std::make_unique<C_GRO3D>();
    m_sceneGame->SetName("Scene Game");
    m_sceneMesh = nullptr;
    m_camera = nullptr;

    std::unique_ptr<C_GRO3D> loaded =
        LoadModel(m_context, meshFile, {.geometry = true, .animations = true});
    Step("Level.x");
    if (loaded == nullptr) {
        return false;
    }
    // The plain pointer is taken before release hands ownership to the level root, which keeps the
    // mesh alive from then on.
    m_sceneMesh = loaded.get();
    m_sceneMesh->Attach(m_sceneLevel.get());
    m_sceneLevel->AddOwnedChild(loaded.release());

    // The name given is that of the plain text, but the packed form is what gets read: "Cam.ASE"
    // leads to "Cam.vz". If it is missing or cannot be parsed, the camera stays null and ScreenRay
    // returns false.
    if (const std::unique_ptr<C_MEMORY_BLOCK> text = ReadCompressed(cameraFile)) {
        std::unique_ptr<C_CAMERA> camera =
            C_ASE_CAMERA_READER(CompressedName(cameraFile))
                .LoadFromMemory(reinterpret_cast<const char*>(text->Data()), text->Size());
        if (camera) {
            m_camera = camera.get();
            // The scene mesh owns the camera, so m_camera is valid only as long as that mesh.
            m_sceneMesh->AddOwnedResource(camera.release());
        }
    }
    Step("Cam.vz");

    m_lights.Clear();
    if (const std::unique_ptr<C_MEMORY_BLOCK> text = ReadCompressed(lightsFile)) {
        m_lights.LoadFromMemory(reinterpret_cast<const char*>(text->Data()), text->Size(),
                                CompressedName(lightsFile));
        // The lights are applied to the game scene root, not to the level root that holds the
        // scene mesh.
        m_lights.ShineOn(m_sceneGame.get());
    }
    Step("Lights.vz");
    return true;
}

// Requires a loaded scene mesh. Selects the ground, adds the optional click ground, and computes
// the bounds of each tree, the scene mesh last, after any parts have moved beneath its ground
// node.
void C_VORN_LEVEL::LoadGround() {
    const std::string& f = m_folder;
    const std::string grounds = f + "Grounds.vni";
    // The presence of Grounds.vni decides, not its contents: even a list that names no existing
    // part keeps gLevel.x from being tried.
    if (FileExists(grounds.c_str())) {
        m_grounds.LoadGrounds(grounds.c_str(), m_sceneMesh);
    } else {
        const std::string ground = f + "gLevel.x";
        if (FileExists(ground.c_str())) {
            // This tree stays owned by the level and outside the scene mesh; the ground table only
            // borrows it. A failed load sets a null ground.
            m_groundTree =
                LoadModel(m_context, ground.c_str(), {.geometry = true, .animations = true});
            m_grounds.SetGround(m_groundTree.get());
        }
    }
    if (C_GRO3D* ground = m_grounds.Ground()) {
        ground->ComputeBounds(false);
    }
    Step("Grounds.vni");

    const std::string click = f + "cLevel.x";
    if (FileExists(click.c_str())) {
        m_clickGroundTree = LoadModel(m_context, click.c_str(), {.geometry = true});
        if (m_clickGroundTree) {
            m_clickGroundTree->ComputeBounds(false);
            // Registered for clicks only, so GroundHeightBelow does not consult this mesh through
            // the height-ground list.
            m_grounds.AddGround(m_clickGroundTree.get(), /*clickable=*/true, /*height=*/false);
        }
    }
    Step("cLevel.x");

    // The scene does not change shape: its buffers stay, and picking needs its bounds.
    SetKeepBuffers(m_sceneMesh, true);
    m_sceneMesh->ComputeBounds(false);
}

bool C_VORN_LEVEL::LoadZones(const char* file) {
    return m_zones.LoadZones(file);
}

void C_VORN_LEVEL::ReadSounds() {
    // Emptied first, so that a missing file leaves no sounds from an earlier level.
    m_sounds.clear();
    const std::string name = m_folder + "Sounds.arL";
    ParseWholeFile(name.c_str(), "a sound list", [&](const char* data, uint32_t size) {
        m_sounds = ReadSoundList(data, size, m_folder + "Sounds\\", name);
    });
}

bool C_VORN_LEVEL::ScreenRay(int32_t x, int32_t y, C_VECTOR3* origin, C_VECTOR3* direction) const {
    if (m_camera == nullptr) {
        return false;
    }
    float width = kDefaultViewWidth;
    float height = kDefaultViewHeight;
    // A view with a zero width or height is treated like no view: the ray is computed for 1024 by
    // 768, which avoids passing a zero size to the camera.
    if (m_view != nullptr && m_view->Parameters().backBufferWidth != 0 &&
        m_view->Parameters().backBufferHeight != 0) {
        width = static_cast<float>(m_view->Parameters().backBufferWidth);
        height = static_cast<float>(m_view->Parameters().backBufferHeight);
    }
    return m_camera->ScreenRay(static_cast<float>(x), static_cast<float>(y), width, height, origin,
                               direction);
}

// Gathers the click map, the ground lists and two callbacks for FindClickTarget, which does the
// search. The callbacks capture this level, so ray and height queries use its current camera and
// grounds.
bool C_VORN_LEVEL::GroundPointAt(int32_t x, int32_t y, bool greyAsWhite, C_VECTOR3* point) const {
    C_CLICK_GROUNDS grounds;
    grounds.clickGrounds = m_grounds.ClickGrounds();
    grounds.heightGrounds = m_grounds.HeightGrounds();
    grounds.ground = m_grounds.Ground();
    grounds.heightBelow = [this](float gx, float gz, float start) {
        return m_grounds.GroundHeightBelow(gx, gz, start);
    };
    const F_SCREEN_RAY ray = [this](int32_t rx, int32_t ry, C_VECTOR3* origin,
                                    C_VECTOR3* direction) {
        return ScreenRay(rx, ry, origin, direction);
    };
    return FindClickTarget(m_clickMap.get(), x, y, greyAsWhite, ray, grounds, point);
}

const C_LEVEL_SOUND* C_VORN_LEVEL::FindSound(std::string_view name) const {
    for (const C_LEVEL_SOUND& sound : m_sounds) {
        // Letter case is ignored and the first match wins. The returned pointer goes stale when
        // the sound list is read again.
        if (platform::AsciiEqualNoCase(sound.name, name)) {
            return &sound;
        }
    }
    return nullptr;
}

void C_VORN_LEVEL::SetBackgroundAnimation(C_NODE* node, C_ANIMATION* animation, bool startNow) {
    if (node == nullptr || animation == nullptr) {
        return;
    }
    // Registers the animation as the node's default in the table that ManageBackground drives;
    // with `startNow` it is also set on the node at once.
    m_resources.DefaultAnimations().Set(node, animation, kBackgroundDelay);
    if (startNow) {
        SetAnimation(node, animation);
    }
}

void C_VORN_LEVEL::ManageBackground(uint32_t t) {
    m_resources.DefaultAnimations().Manage(t);
}
