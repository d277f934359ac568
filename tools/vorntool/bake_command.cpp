// vorntool bake: the pictures a level folder's scene gives, drawn by the renderer that makes the
// demo game's, so that an author's level is baked exactly as the demo's levels are.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/model_loader.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"
#include "io/json_writer.h"
#include "io/stream.h"
#include "io/vz_codec.h"
#include "level/grounds.h"
#include "tools/demogen/level_render.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kBakeHelp =
    "usage: vorntool bake LEVEL_DIR [--clear RRGGBB]\n"
    "\n"
    "Draws the level's scene (Level.x) through its camera (Cam.vz) in its lights (Lights.vz)\n"
    "with the engine's OpenGL back end, headless, and writes the level's pictures into\n"
    "LEVEL_DIR, each through a temporary file:\n"
    "  Screen.bmp   the background, 1024 x 768, 24-bit\n"
    "  Loading.tga  the loading screen: the background in a dusky half-light\n"
    "  Click.vz     the click map: white where the nearest thing along a pixel's camera ray\n"
    "               is one of the parts Grounds.vni names, elsewhere the way to the nearest\n"
    "               white pixel (black down, blue up, green right, red left); without\n"
    "               Grounds.vni no click map is made\n"
    "Prints what it wrote as JSON.\n"
    "\n"
    "  --clear RRGGBB  the colour behind the scene (default 000000)\n";

// Takes exactly six hex digits of either case, without a prefix. ARGB is written only on success,
// with alpha set to FF, so a refused text leaves the caller's default alone.
bool ParseColour(std::string_view text, uint32_t* argb) {
    if (text.size() != 6) {
        return false;
    }
    uint32_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return false;
        }
        // Each digit moves the earlier ones up by four bits: "1A" gives 1, then 1 * 16 + 10 = 26.
        // Six digits fill 24 bits, so the value cannot overflow or reach the alpha byte.
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    *argb = 0xFF000000u | value;
    return true;
}

// The scene-export text of the compressed file PATH; false (told) when it cannot be had.
bool ReadCompressedText(const std::string& path, std::string* text) {
    std::string bytes;
    const std::unique_ptr<C_MEMORY_BLOCK> block =
        ReadInputFile(path, bytes) ? DecompressFile(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    static_cast<uint32_t>(bytes.size()), path)
                                   : nullptr;
    // Null stands for both an unreadable file, where decompression is never tried, and one that
    // does not expand; both get the same message.
    if (!block) {
        ToolFailReading(path.c_str(), "a .vz file");
        return false;
    }
    // The text is copied because the block is freed on return.
    text->assign(reinterpret_cast<const char*>(block->Data()), block->Size());
    return true;
}

// The parts of SCENE that the folder's Grounds.vni makes the ground of, as the game reads the
// list (its comments, and its names matched against the scene's frames).
std::vector<std::string> GroundParts(const std::string& folder, C_GRO3D* scene) {
    // An empty list is a normal answer, given when the grounds do not load or define no ground.
    // RunBake goes on with it rather than failing.
    std::vector<std::string> names;
    C_LEVEL_GROUNDS grounds;
    if (!grounds.LoadGrounds((folder + "Grounds.vni").c_str(), scene) ||
        grounds.Ground() == nullptr) {
        return names;
    }
    for (C_OBJECT* child : grounds.Ground()->Children()) {
        // Null children and objects that are not nodes are passed over.
        if (const C_NODE* part = child ? child->AsNode() : nullptr) {
            // The names are copied as strings, so the list stays valid after GROUNDS is destroyed
            // at the end of this function.
            names.emplace_back(part->Name());
        }
    }
    return names;
}

// Works in a fixed order: arguments, input files, drawing, writing, report. No picture is written
// until every input has been read and the drawing has succeeded, so a failure before that leaves
// the level's old pictures as they were.
int RunBake(int argc, char** argv) {
    const char* dir = nullptr;
    uint32_t clearColour = 0xFF000000u;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clear") == 0) {
            // The index moves only when a further argument exists, since || stops at the first
            // true test. Moving it also uses up the colour, which would otherwise be taken for the
            // level folder on the next turn.
            if (i + 1 >= argc || !ParseColour(argv[++i], &clearColour)) {
                return ToolUsage("bake", "--clear needs a colour RRGGBB");
            }
        } else if (dir == nullptr) {
            dir = argv[i];
        } else {
            return ToolUsage("bake", "one level folder only");
        }
    }
    if (dir == nullptr) {
        return ToolUsage("bake", "a level folder is needed");
    }
    std::error_code error;
    // With an error code the test does not throw; a path that cannot be examined counts as not a
    // folder.
    if (!fs::is_directory(dir, error)) {
        return ToolFail("bake: %s: not a folder", dir);
    }
    // Joining an empty name adds a trailing separator where there is none: "levels/one" becomes
    // "levels/one/", and "levels/one/" stays. File names can then simply be appended.
    const std::string folder = (fs::path(dir) / "").string();

    // The scene is read as the game reads it first, so that a file it refuses is told before
    // anything is drawn or written.
    const std::string scenePath = folder + "Level.x";
    // Declared before the scene loaded through it, so that it is destroyed after that scene.
    C_RENDER_CONTEXT context;
    const std::unique_ptr<C_GRO3D> sceneMesh =
        LoadModel(context, scenePath.c_str(), {.geometry = true});
    std::string scene, camera, lights;
    // Level.x is used in two forms: the loaded model proves that the engine accepts it and serves
    // to match the ground names, while the renderer is given the plain text.
    if (!sceneMesh || !ReadInputFile(scenePath, scene)) {
        return ToolFailReading(scenePath.c_str(), "a scene the engine reads");
    }
    // The helper has already told which file failed, so only the exit status is left to give.
    // Lights.vz is not tried when Cam.vz fails.
    if (!ReadCompressedText(folder + "Cam.vz", &camera) ||
        !ReadCompressedText(folder + "Lights.vz", &lights)) {
        return 1;
    }
    // The request holds pointers to the three strings, not copies, so they must stay alive and
    // unchanged until Render returns.
    C_LEVEL_RENDER_REQUEST request;
    request.sceneText = &scene;
    request.cameraText = &camera;
    request.lightsText = &lights;
    request.groundParts = GroundParts(folder, sceneMesh.get());
    request.clearColor = clearColour;

    // The renderer tells its own failures in one line.
    const std::unique_ptr<C_LEVEL_RENDERER> renderer = C_LEVEL_RENDERER::Create("vorntool: bake");
    C_LEVEL_PICTURES pictures;
    if (!renderer || !renderer->Render(request, &pictures)) {
        return 1;
    }
    // Writes one picture into the folder and tells a failure itself. The status ToolFail returns
    // is dropped here, because the caller turns false into exit status 1.
    const auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        const std::string path = folder + name;
        if (!WriteOutputFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                    bytes.size()))) {
            ToolFail("bake: %s: cannot be written", path.c_str());
            return false;
        }
        return true;
    };
    // Empty bytes mean that the renderer made no click map. This one flag steers both the writing
    // and the report, so the two agree.
    const bool clickMap = !pictures.clickVz.empty();
    // Stops at the first picture that cannot be written. Those before it stay in the folder, and
    // no JSON is printed.
    if (!write("Screen.bmp", pictures.screenBmp) || !write("Loading.tga", pictures.loadingTga) ||
        (clickMap && !write("Click.vz", pictures.clickVz))) {
        return 1;
    }
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("written");
    json.BeginArray();
    json.String("Screen.bmp");
    json.String("Loading.tga");
    if (clickMap) {
        json.String("Click.vz");
    }
    json.EndArray();
    // Present even without a ground, as an empty array, so a reader of the JSON need not test for
    // the key.
    json.Key("ground");
    json.BeginArray();
    for (const std::string& part : request.groundParts) {
        json.String(part);
    }
    json.EndArray();
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

}  // namespace

// The extern declaration gives the constant external linkage; the definition below keeps it, where
// a const alone would be private to this file.
extern const C_TOOL_COMMAND kBakeCommand;
const C_TOOL_COMMAND kBakeCommand = {
    "bake", "draw a level's background, loading picture and click map from its scene", kBakeHelp,
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunBake); }};
