// The levels of the demo game written out: each level is described once in code (level_kit.h,
// one file per level) and every file of its folder is made from that description, the pictures
// by drawing the scene through our own engine.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/formats/ase_reader.h"
#include "engine/formats/model_loader.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "level/drawing_file.h"
#include "level/level_folder.h"
#include "tools/demogen/demo_output.h"
#include "tools/demogen/level_kit.h"
#include "tools/demogen/level_render.h"

namespace {

// The two languages of the demo game, as the level text files are named.
constexpr const char* kLanguages[] = {"ee", "ff"};

// Writes two decimals. A small negative such as -0.004 prints as "-0.00" and is turned into
// "0.00", so zero has one spelling in the files. The buffer holds even the largest float, whose 39
// digits, sign, point and two decimals need 44 bytes with the terminator.
std::string Number(float v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(v));
    std::string text(buffer);
    return text == "-0.00" ? "0.00" : text;
}

// The user types come first, then the landmarks, then the roads, which name their two ends by
// number. Blocks are closed by a blank line.
std::string RoadsText(const C_LEVEL_DESC& level) {
    std::string out;
    out += "USERTYPE\nNAME Normal\nCOLOR 65280\n\n";
    out += "USERTYPE\nNAME Wall\nCOLOR 16711680\n\n";
    out += "USERTYPE\nNAME Rail\nCOLOR 255\n\n";
    for (const C_LANDMARK_DESC& l : level.landmarks) {
        out += "LANDMARK\nPOSITION " + Number(l.position.x) + " " + Number(l.position.y) + " " +
               Number(l.position.z) + "\nUNIQUEID " + std::to_string(l.id) + "\n";
        // The name must be a valid C string, since its first character is read. An empty one
        // leaves the PROPERTIES line out.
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

// Plain and grey parts go into the same list, one name a line, so the file does not tell them
// apart. Only the render request keeps the two lists separate.
std::string GroundsText(const C_LEVEL_DESC& level) {
    std::string out = "// the parts of the scene the characters walk on\n";
    for (const std::string& part : level.groundParts) {
        out += part + "\n";
    }
    for (const std::string& part : level.greyGroundParts) {
        out += part + "\n";
    }
    return out;
}

// The screen rectangle over which the box LO..HI is seen through CAMERA.
bool ProjectBox(const C_CAMERA& camera, const C_VECTOR3& lo, const C_VECTOR3& hi, int32_t rect[4]) {
    const C_MATRIX viewProjection = camera.View() * camera.Projection();
    // The bounds start inside out, so the first corner projected replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // The three bits of the corner number choose between LO and HI on x, y and z: corner 5 (binary
    // 101) is hi.x, lo.y, hi.z.
    for (int corner = 0; corner < 8; ++corner) {
        const C_VECTOR3 p{(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                          (corner & 4) ? hi.z : lo.z};
        const C_VECTOR3 s = Vec3TransformCoord(p, viewProjection);
        // Projected coordinates run from -1 to 1 over the screen. An x of 0 lands at half the
        // width; y is turned over because it grows upwards while pixel rows grow downwards, so y =
        // 1 gives row 0.
        const float sx = (s.x + 1.0f) * 0.5f * kScreenWidth;
        const float sy = (1.0f - s.y) * 0.5f * kScreenHeight;
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    // Rounding outwards keeps partly covered pixels: 10.2 to 20.1 becomes 10 to 21. The clamp then
    // holds the corners on the screen.
    rect[0] = std::clamp(static_cast<int32_t>(std::floor(x0)), 0, kScreenWidth - 1);
    rect[1] = std::clamp(static_cast<int32_t>(std::floor(y0)), 0, kScreenHeight - 1);
    rect[2] = std::clamp(static_cast<int32_t>(std::ceil(x1)), 0, kScreenWidth - 1);
    rect[3] = std::clamp(static_cast<int32_t>(std::ceil(y1)), 0, kScreenHeight - 1);
    // A box wholly past one edge has both its sides clamped to the same pixel (-50 and -10 both
    // become 0), so the strict comparison reports it as not visible.
    return rect[0] < rect[2] && rect[1] < rect[3];
}

// Builds a one-layer drawing over the level's Screen.bmp with a captioned rectangle for each zone
// that CAMERA sees. CAMERA has to match the one the picture is drawn with, or the rectangles would
// miss the things they name.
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
        // The number is the place the shape will take in the list. A zone skipped below does not
        // use it up: if the second of three zones is out of view, the third gets number 1.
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

// LANGUAGE indexes the texts of each entry in the same order as kLanguages.
std::string TextTable(const std::vector<C_DEMO_TEXT>& texts, size_t language) {
    std::string out;
    for (const C_DEMO_TEXT& text : texts) {
        out += std::string(text.key) + " \"" + text.texts[language] + "\"\n";
    }
    return out;
}

// ---- writing a level ----

// The sound list with its wave files, and the ambience and music streams.
bool WriteSounds(C_DEMO_OUTPUT& out, const std::string& folder, const C_LEVEL_DESC& level) {
    // A level without sounds gets no list at all. Otherwise the waves are written first and the
    // list last, so a failed wave leaves no list written by this call.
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
    // A stream without samples counts as done, not as a failure. Encoding comes before writing in
    // the condition, so nothing is written when the encoder refuses.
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
        // The request keeps only a pointer to this text, so it has to live until RenderFrames
        // returns.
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
        // The full height is kept and the width follows the video's shape. On a 1024 by 768 screen
        // a square video gets 768 * 1 = 768 columns, starting at (1024 - 768) / 2 = 128. The
        // minimum stops a wider shape from reaching past the screen.
        const uint32_t width = std::min(screenWidth, screenHeight * video.width / video.height);
        const C_PIXEL_RECT area{(screenWidth - width) / 2, 0, width, screenHeight};
        const bool drawn = renderer.RenderFrames(request, [&](const std::vector<uint8_t>& rgba) {
            // Each frame is cut out and shrunk as it arrives, so the clip holds frames of the
            // video's size, not whole screens.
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

// Writes one level folder and stops at the first failure, leaving the files already written. The
// camera and light texts made at the start feed the files, the renderer and the zones alike, which
// keeps them in agreement.
bool WriteLevel(C_DEMO_OUTPUT& out, C_LEVEL_RENDERER& renderer, const C_LEVEL_DESC& level) {
    const std::string folder =
        "Data/Levels/" + LevelFolderName(static_cast<int32_t>(level.number)) + "/";
    // Tested before the first write, so a level without a scene leaves no files of its own.
    if (level.sceneText.empty()) {
        std::fprintf(stderr, "demogen: the scene of level %u cannot be written\n", level.number);
        return false;
    }
    const std::string camText = AseCameraText(level.camera);
    const std::string lightsText = AseLightsText(level.lights);
    std::vector<uint8_t> cam, lights;
    // Only the files take the compressed copies; the plain texts are still needed below by the
    // camera reader and the renderer.
    if (!CompressAseText(camText, &cam) || !CompressAseText(lightsText, &lights) ||
        !out.Write(folder + "Level.x", level.sceneText) || !out.Write(folder + "Cam.vz", cam) ||
        !out.Write(folder + "Lights.vz", lights)) {
        return false;
    }
    // The camera as the game reads it, so that zones and pictures match what it shows.
    C_ASE_CAMERA_READER cameraReader;
    const std::unique_ptr<C_CAMERA> camera =
        cameraReader.LoadFromMemory(camText.data(), static_cast<uint32_t>(camText.size()));
    // ZonesFile dereferences the camera at the very end, so a failed read has to stop the level
    // here.
    if (!camera) {
        return false;
    }
    // The index picks both the file name and the column of the text table, so a new language needs
    // a text at the same place in each entry. The second file is written only for levels that have
    // zone texts.
    for (size_t i = 0; i < std::size(kLanguages); ++i) {
        if (!out.Write(folder + "lang/" + kLanguages[i] + ".vcs", TextTable(level.texts, i)) ||
            (!level.zoneTexts.empty() && !out.Write(folder + "lang/" + kLanguages[i] + "2.vcs",
                                                    TextTable(level.zoneTexts, i)))) {
            return false;
        }
    }

    C_LEVEL_PICTURES pictures;
    // The request points at strings of LEVEL and of this function; they must stay unchanged until
    // Render returns.
    C_LEVEL_RENDER_REQUEST request;
    request.sceneText = &level.sceneText;
    if (!level.loadingSceneText.empty()) {
        request.loadingSceneText = &level.loadingSceneText;
    }
    request.cameraText = &camText;
    request.lightsText = &lightsText;
    request.groundParts = level.groundParts;
    request.greyParts = level.greyGroundParts;
    request.clearColor = level.clearColor;
    // One call makes all the pictures. The click picture waits in PICTURES until the walking data
    // is written at the end.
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
    // Such a level is complete without click picture, roads, scenario or zones. Only the plain
    // ground parts decide this; grey parts alone do not make a level walkable.
    if (level.groundParts.empty()) {
        return true;  // a scene to look at, not to walk in
    }
    // An empty text is taken as a file that could not be made and fails the level.
    for (const auto& [name, text] : level.resourceFiles) {
        if (text.empty() || !out.Write(folder + "AAE/" + name, text)) {
            return false;
        }
    }
    std::string absents;
    for (const std::string& name : level.absents) {
        absents += name + "\n";
    }
    // The file exists only when the level lists at least one name.
    if (!absents.empty() && !out.Write(folder + "Absents.ini", absents)) {
        return false;
    }
    // The writes run in this order and the first that fails skips the rest.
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

// One renderer is created up front and shared by all the levels; without it no level is written.
bool GenerateLevels(C_DEMO_OUTPUT& out) {
    const std::unique_ptr<C_LEVEL_RENDERER> renderer = C_LEVEL_RENDERER::Create();
    if (!renderer) {
        return false;
    }
    // The table holds functions, so a description is built only when its turn comes. The temporary
    // lives until WriteLevel returns, which keeps the references and pointers taken into it valid,
    // and is freed before the next level.
    for (C_LEVEL_DESC (*level)() : {Level0, Level1, Level2, Level3}) {
        if (!WriteLevel(out, *renderer, level())) {
            return false;
        }
    }
    return true;
}
