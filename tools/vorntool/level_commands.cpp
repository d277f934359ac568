// vorntool level, render, click and check: a level folder as the game loads it, drawn, picked
// and linted for its authors.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/morph_path.h"
#include "engine/pictures/picture.h"
#include "engine/pictures/picture_loader.h"
#include "engine/pictures/png_writer.h"
#include "engine/render/gl/gl_device.h"
#include "engine/render/recording_device.h"
#include "engine/render/render_context.h"
#include "engine/render/view.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "io/file_stream.h"
#include "io/json_writer.h"
#include "io/stdio_file.h"
#include "io/warnings.h"
#include "level/vorn_level.h"
#include "platform/ascii.h"
#include "platform/window.h"
#include "tools/vorntool/json_engine.h"
#include "tools/vorntool/scenario_command.h"
#include "tools/vorntool/scenario_coverage.h"
#include "tools/vorntool/theme_command.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

namespace fs = std::filesystem;

// One size serves the recording view, the render window, the canvas and the size checks, so that a
// pixel means the same place in all of them.
constexpr uint32_t kScreenWidth = 1024;
constexpr uint32_t kScreenHeight = 768;

// ---- loading ----------------------------------------------------------------------------------

// A view of the screen's size on the recording device, as CONTEXT's view.
void MakeRecordingView(C_RENDER_CONTEXT& context) {
    C_VIEW_SETTINGS settings;
    settings.width = kScreenWidth;
    settings.height = kScreenHeight;
    if (C_VIEW* view = context.CreateView(std::make_unique<C_RECORDING_DEVICE>(), settings)) {
        view->SetReady(true);
    }
}

// Gives the folder a closing separator, since file names are appended to it directly: "levels/7"
// becomes "levels/7/", while a name that already ends in a slash or backslash stays as it is. An
// empty name stays empty, because a lone slash would name the root.
std::string FolderOf(const char* dir) {
    std::string folder = dir;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') {
        folder += '/';
    }
    return folder;
}

// The language of the level texts: CODE when given, else the first code (in name order) of
// the folder's "lang/*.vcs" files; empty when there is none.
std::string LanguageOf(const std::string& folder, const char* code) {
    if (code != nullptr) {
        return code;
    }
    std::error_code error;
    std::vector<std::string> codes;
    // Given an error code, the iterator makes a missing lang folder an empty range instead of an
    // exception, so a level without texts ends in the empty result below.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder + "lang", error)) {
        const fs::path& path = entry.path();
        const std::string stem = path.stem().string();
        // Stems ending in 2 are passed over: of en.vcs and en2.vcs only en counts as a language.
        // The extension matches in either case.
        if (platform::AsciiEqualNoCase(path.extension().string(), ".vcs") && !stem.empty() &&
            stem.back() != '2') {
            codes.push_back(stem);
        }
    }
    // Directory order is unspecified, so without the sort the default language could change from
    // run to run.
    std::sort(codes.begin(), codes.end());
    return codes.empty() ? std::string() : codes.front();
}

// The level of DIR loaded in CONTEXT for its view, with the texts of LANGUAGE; null (with a
// message) when DIR is not a folder.
std::unique_ptr<C_VORN_LEVEL> LoadLevelFolder(const char* command, const char* dir,
                                              C_RENDER_CONTEXT& context,
                                              const std::string& language) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) {
        ToolFail("%s: %s: not a folder", command, dir);
        return nullptr;
    }
    // A level's morph of a character's face takes its targets from the character's folder, as
    // in the game.
    context.SetMorphTargetPathRule(&ResolveMorphTargetPath);
    auto level = std::make_unique<C_VORN_LEVEL>(context);
    const std::string folder = FolderOf(dir);
    // An empty language, as LanguageOf returns for a folder without fitting .vcs files, skips the
    // texts; the rest of the level loads the same.
    if (!language.empty()) {
        level->Texts().LoadForLanguage(folder, language, nullptr);
    }
    level->Load(context.View(), folder);
    return level;
}

// Counts NODE and its node descendants depth first. Null children and children that are not nodes
// add nothing, and the subtree of a child that is not a node is not entered. A null root gives 0,
// so the caller needs no test for a level without a scene mesh.
int32_t CountNodes(const C_NODE* node) {
    if (node == nullptr) {
        return 0;
    }
    int32_t count = 1;
    for (C_OBJECT* child : node->Children()) {
        if (C_NODE* n = child ? child->AsNode() : nullptr) {
            count += CountNodes(n);
        }
    }
    return count;
}

// The screen picture's size, or 0 x 0 without one.
void ScreenSize(const C_VORN_LEVEL& level, uint32_t* width, uint32_t* height) {
    *width = 0;
    *height = 0;
    // The picture the level holds is only a test here: the size comes from reading Screen.bmp a
    // second time, and stays 0 x 0 if that reading fails.
    if (level.ScreenPicture() == nullptr) {
        return;
    }
    if (const std::unique_ptr<C_PICTURE> picture =
            PictureFromFile((level.Folder() + "Screen.bmp").c_str())) {
        *width = picture->Width();
        *height = picture->Height();
    }
}

// The names of a registry map in name order.
template <class MAP>
void WriteNames(C_JSON_WRITER& json, const char* key, const MAP& names) {
    json.Key(key);
    json.BeginArray();
    for (const auto& entry : names) {
        json.String(entry.first);
    }
    json.EndArray();
}

// ---- vorntool level -------------------------------------------------------------------------

int RunLevel(int argc, char** argv) {
    const char* dir = nullptr;
    const char* code = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            code = argv[++i];
        } else if (dir == nullptr) {
            dir = argv[i];
        } else {
            return ToolUsage("level", "one folder only");
        }
    }
    if (dir == nullptr) {
        return ToolUsage("level", "a level folder is needed");
    }
    C_RENDER_CONTEXT context;
    MakeRecordingView(context);
    // Chosen before the load and kept, because the same string picks the texts and is printed as
    // "language" below. Without --lang, a name that is not a folder just gives an empty language,
    // and LoadLevelFolder then tells the user.
    const std::string language = LanguageOf(FolderOf(dir), code);
    const std::unique_ptr<C_VORN_LEVEL> level = LoadLevelFolder("level", dir, context, language);
    if (!level) {
        return 1;
    }
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("screen");
    uint32_t width = 0;
    uint32_t height = 0;
    ScreenSize(*level, &width, &height);
    if (level->ScreenPicture() != nullptr) {
        json.BeginObject();
        json.Key("width");
        json.Int(width);
        json.Key("height");
        json.Int(height);
        json.Key("tile");
        json.Int(level->ScreenTileSize());
        json.EndObject();
    } else {
        json.Null();
    }
    json.Key("sceneNodes");
    json.Int(CountNodes(level->SceneMesh()));
    json.Key("camera");
    json.Bool(level->Camera() != nullptr);
    json.Key("lights");
    json.Int(level->Lights().Count());

    json.Key("zones");
    json.BeginArray();
    for (int32_t i = 0; i < level->Zones().ZoneCount(); ++i) {
        json.String(level->Zones().ZoneName(i));
    }
    json.EndArray();

    json.Key("passages");
    json.BeginArray();
    for (int32_t i = 0; i < level->Passages().PassageCount(); ++i) {
        const C_PASSAGE& p = *level->Passages().PassageAt(i);
        json.BeginObject();
        json.Key("name");
        json.String(p.name);
        json.Key("landmarks");
        json.BeginArray();
        json.String(p.landmark1);
        json.String(p.landmark2);
        json.EndArray();
        json.Key("open");
        json.Bool(p.open);
        json.EndObject();
    }
    json.EndArray();

    json.Key("ground");
    // null stands for no ground at all, an empty array for a ground that holds no nodes. A node
    // without a name is written as an empty string, so the array keeps one entry per node.
    if (const C_GRO3D* ground = level->Grounds().Ground()) {
        json.BeginArray();
        for (C_OBJECT* child : ground->Children()) {
            if (const C_NODE* node = child ? child->AsNode() : nullptr) {
                json.String(node->Name() ? node->Name() : "");
            }
        }
        json.EndArray();
    } else {
        json.Null();
    }
    json.Key("clickGrounds");
    json.Int(static_cast<int64_t>(level->Grounds().ClickGrounds().size()));

    json.Key("landmarks");
    json.BeginArray();
    for (const auto& landmark : level->Roads().Landmarks()) {
        json.BeginObject();
        json.Key("id");
        json.Int(landmark->uniqueId);
        json.Key("name");
        json.String(landmark->properties);
        json.Key("position");
        WriteVector(json, landmark->position);
        json.EndObject();
    }
    json.EndArray();
    json.Key("roads");
    json.Int(static_cast<int64_t>(level->Roads().Roads().size()));
    json.Key("graphLandmarks");
    json.Int(level->Graph() ? static_cast<int64_t>(level->Graph()->Landmarks().size()) : 0);

    WriteNames(json, "resources", level->Resources().GRs());
    WriteNames(json, "animations", level->Resources().Animations());
    WriteNames(json, "morphs", level->Resources().Morphs());

    json.Key("sounds");
    json.BeginArray();
    for (const C_LEVEL_SOUND& sound : level->Sounds()) {
        json.String(sound.name);
    }
    json.EndArray();

    json.Key("clickMap");
    if (const C_CLICK_MAP* map = level->ClickMap()) {
        json.BeginArray();
        json.Int(map->Width());
        json.Int(map->Height());
        json.EndArray();
    } else {
        json.Null();
    }

    json.Key("language");
    json.String(language);
    json.Key("texts");
    json.BeginArray();
    const C_TEXT_TABLE& texts = level->Texts().Primary();
    for (uint32_t i = 0; i < texts.Count(); ++i) {
        json.String(texts.KeyAt(i));
    }
    json.EndArray();
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

// ---- vorntool click -------------------------------------------------------------------------

bool ParseInt(const char* text, int32_t* value) {
    // Takes a whole decimal number from -100000 to 100000, with a sign or leading blanks allowed.
    // end == text means that no digit was read, and a character left at end that something
    // follows, so "12px" fails. A number too large for long comes back from strtol as LONG_MAX or
    // LONG_MIN and falls to the range test, so errno need not be read. VALUE is untouched on
    // failure.
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -100000 || v > 100000) {
        return false;
    }
    *value = static_cast<int32_t>(v);
    return true;
}

int RunClick(int argc, char** argv) {
    int32_t x = 0;
    int32_t y = 0;
    if (argc != 4 || !ParseInt(argv[2], &x) || !ParseInt(argv[3], &y)) {
        return ToolUsage("click", "a level folder and a pixel X Y are needed");
    }
    C_RENDER_CONTEXT context;
    MakeRecordingView(context);
    const std::unique_ptr<C_VORN_LEVEL> level = LoadLevelFolder("click", argv[1], context, "");
    if (!level) {
        return 1;
    }
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("zone");
    if (const char* zone = level->ZoneNameAt(x, y)) {
        json.String(zone);
    } else {
        json.Null();
    }
    json.Key("ground");
    C_VECTOR3 point;
    if (level->GroundPointAt(x, y, false, &point)) {
        WriteVector(json, point);
    } else {
        json.Null();
    }
    json.EndObject();
    PrintLine(json.Text());
    return 0;
}

// ---- vorntool check -------------------------------------------------------------------------

class C_FINDINGS {
public:
    // Control characters of names read from broken files show as '?', and lines stop at 160
    // characters, so that one finding stays one readable line; the prefix (the level folder,
    // when several are checked) comes before.
    void Add(std::string line) {
        // The cast to unsigned keeps bytes from 128 up, which a signed char would hold as
        // negative, from being taken for control characters.
        for (char& c : line) {
            if (static_cast<unsigned char>(c) < 32 || c == 127) {
                c = '?';
            }
        }
        // A longer line is cut to 157 characters plus the three dots, 160 in all. The prefix is
        // added afterwards and not counted, so a long folder path takes no room from the finding.
        if (line.size() > kMaxLine) {
            line.resize(kMaxLine - 3);
            line += "...";
        }
        m_lines.push_back(m_prefix + line);
    }
    // Holds for the lines added from now on; those already in m_lines keep the prefix they got.
    void SetPrefix(std::string prefix) { m_prefix = std::move(prefix); }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    static constexpr size_t kMaxLine = 160;
    std::string m_prefix;
    std::vector<std::string> m_lines;
};

bool Exists(const C_VORN_LEVEL& level, const char* name) {
    return FileExists((level.Folder() + name).c_str());
}

// Whether a reader refused the file NAME of the level as a whole: its warning, a finding of
// its own, already says why.
bool Refused(const C_VORN_LEVEL& level, const C_WARNING_LIST& warnings, const char* name) {
    // A refusal is known by its shape: a warning on exactly this path with neither a line nor an
    // offset, unlike one about a place inside the file. The paths are compared as plain text, so
    // NAME must be spelled as it is in the warning.
    const std::string file = level.Folder() + name;
    return std::any_of(warnings.Warnings().begin(), warnings.Warnings().end(),
                       [&](const C_WARNING& warning) {
                           return warning.line == 0 && !warning.hasOffset && warning.file == file;
                       });
}

void CheckFileSet(const C_VORN_LEVEL& level, const C_WARNING_LIST& warnings, C_FINDINGS& findings) {
    // Each entry: the files of which one at least should be there.
    const std::vector<std::vector<const char*>> set = {
        {"Screen.bmp"},  {"Roads.VRD"},    {"Level.x", "zLevel.x"},
        {"Cam.vz"},      {"Lights.vz"},    {"Grounds.vni", "gLevel.x"},
        {"AAE.grL"},     {"recalage.vni"}, {"passages.vni"},
        {"zones&p.gtm"}, {"Click.vz"},     {"Sounds.arL"},
    };
    for (const auto& choice : set) {
        const bool present = std::any_of(choice.begin(), choice.end(),
                                         [&](const char* name) { return Exists(level, name); });
        if (!present) {
            std::string names = choice[0];
            for (size_t i = 1; i < choice.size(); ++i) {
                names += std::string(" or ") + choice[i];
            }
            findings.Add("missing: " + names);
        }
    }
    // With both files present Level.x is the one judged. With neither this is zLevel.x, which the
    // Exists test then drops, as the loop above has already told of it.
    const char* const mesh = Exists(level, "Level.x") ? "Level.x" : "zLevel.x";
    if (Exists(level, mesh) && level.SceneMesh() == nullptr && !Refused(level, warnings, mesh)) {
        findings.Add("scene mesh: cannot be read");
    }
    // What the files promise and the loaded level lacks, unless the file was refused whole.
    const auto lacks = [&](const char* name, bool lacking, const char* what) {
        // A gap is told only when the file is there and was not refused: missing files are the
        // concern of the loop above, and a refusal is a warning that CheckWarnings adds. One cause
        // so does not show up as two findings.
        if (lacking && Exists(level, name) && !Refused(level, warnings, name)) {
            findings.Add(std::string(name) + ": " + what);
        }
    };
    // Camera and lights are judged only when a scene mesh was read, so a level whose mesh is
    // missing or broken gets no further findings about them.
    lacks("Cam.vz", level.SceneMesh() != nullptr && level.Camera() == nullptr, "no camera read");
    lacks("Lights.vz", level.SceneMesh() != nullptr && level.Lights().Count() == 0,
          "no light read");
    lacks("Screen.bmp", level.ScreenPicture() == nullptr, "cannot be read");
    lacks("Click.vz", level.ClickMap() == nullptr, "not a 24-bit bitmap in the .vz form");
    lacks("zones&p.gtm", level.Zones().ZoneCount() == 0, "a drawing with no zones");
    lacks("Roads.VRD", level.Roads().Landmarks().empty(), "a road network with no landmarks");
    // The ground is made of the scene nodes the ground list names; none found leaves it empty.
    const C_GRO3D* ground = level.Grounds().Ground();
    lacks("Grounds.vni",
          level.SceneMesh() != nullptr && ground != nullptr && ground->Children().Empty(),
          "a scene with no nodes the ground list names: the ground is empty");
}

// What the readers told while the level loaded, one finding each, with the files named from
// the level folder.
void CheckWarnings(const C_VORN_LEVEL& level, const C_WARNING_LIST& warnings,
                   C_FINDINGS& findings) {
    const std::string& folder = level.Folder();
    // Taken by value, because the file name is shortened for the finding while the list keeps its
    // own. With the folder "L7/", "L7/Roads.VRD" becomes "Roads.VRD"; a file outside the folder
    // keeps its full name.
    for (C_WARNING warning : warnings.Warnings()) {
        if (!folder.empty() && warning.file.compare(0, folder.size(), folder) == 0) {
            warning.file.erase(0, folder.size());
        }
        findings.Add(warning.Text());
    }
}

// Names the loader keeps without telling: the landmarks of the passages.
void CheckNames(const C_VORN_LEVEL& level, C_FINDINGS& findings) {
    for (int32_t i = 0; i < level.Passages().PassageCount(); ++i) {
        const C_PASSAGE& p = *level.Passages().PassageAt(i);
        for (const std::string* name : {&p.landmark1, &p.landmark2}) {
            if (level.Roads().FindLandmarkByName(name->c_str()) == nullptr) {
                findings.Add("passages.vni: " + p.name + ": no landmark " + *name);
            }
        }
    }
}

// The game's screen, whatever the size of the level's picture.
void CheckSizes(const C_VORN_LEVEL& level, C_FINDINGS& findings) {
    const int32_t width = static_cast<int32_t>(kScreenWidth);
    const int32_t height = static_cast<int32_t>(kScreenHeight);
    if (const C_CLICK_MAP* map = level.ClickMap()) {
        if (map->Width() != width || map->Height() != height) {
            findings.Add("Click.vz: " + std::to_string(map->Width()) + " x " +
                         std::to_string(map->Height()) + ", the screen is " +
                         std::to_string(width) + " x " + std::to_string(height));
        }
    }
    const C_ZONE_TABLE& zones = level.Zones();
    for (int32_t i = 0; i < zones.ZoneCount(); ++i) {
        const C_DRAWING_SHAPE& shape = *zones.Zone(i);
        if (shape.type != kShapeRectangle) {
            continue;
        }
        // The corners may be stored in either order, so they are sorted first. Both count as
        // pixels of the zone, which makes 1023 the last x that fits: a rectangle from 1000 to 1024
        // is reported, one from 1000 to 1023 is not.
        const int32_t x0 = std::min(shape.ints[0], shape.ints[2]);
        const int32_t x1 = std::max(shape.ints[0], shape.ints[2]);
        const int32_t y0 = std::min(shape.ints[1], shape.ints[3]);
        const int32_t y1 = std::max(shape.ints[1], shape.ints[3]);
        if (x0 < 0 || y0 < 0 || x1 >= width || y1 >= height) {
            findings.Add(std::string("zones&p.gtm: zone ") + std::to_string(i) + " " +
                         zones.ZoneName(i) + " lies outside the screen");
        }
    }
}

void CheckGraph(const C_VORN_LEVEL& level, C_FINDINGS& findings) {
    // Walks the graph depth first from its first landmark and reports each landmark the walk did
    // not meet. An edge is followed only from the landmark that lists it to its target, so the
    // choice of the first landmark matters where a road has no edge back.
    const C_LANDMARK_GRAPH* graph = level.Graph();
    if (graph == nullptr || graph->Landmarks().empty()) {
        return;
    }
    // Reached over every edge, closed ones too: a passage may open later.
    std::set<const C_LANDMARK*> reached;
    std::vector<const C_LANDMARK*> stack = {graph->Landmarks().front().get()};
    while (!stack.empty()) {
        const C_LANDMARK* at = stack.back();
        stack.pop_back();
        // A landmark can be on the stack several times, once for each edge that leads to it.
        // insert tells whether it is new, so its edges are pushed only once and the walk ends even
        // when roads form a ring.
        if (!reached.insert(at).second) {
            continue;
        }
        for (const C_LANDMARK_EDGE& edge : at->edges) {
            stack.push_back(edge.target);
        }
    }
    for (const auto& landmark : graph->Landmarks()) {
        if (reached.count(landmark.get()) == 0) {
            const C_ROAD_LANDMARK* source = landmark->source;
            findings.Add("Roads.VRD: landmark " +
                         (source ? std::to_string(source->uniqueId) + " " + source->properties
                                 : std::string("?")) +
                         " cannot be reached from the first one");
        }
    }
}

// The findings of the level DIR, with what its scenario uses added to COVERAGE when given;
// false (with a message) when DIR is not a folder.
bool CheckLevel(const char* dir, C_FINDINGS& findings, C_SCENARIO_COVERAGE* coverage) {
    C_RENDER_CONTEXT context;
    MakeRecordingView(context);
    // Every warning of the load is a finding.
    C_WARNING_LIST warnings;
    std::unique_ptr<C_VORN_LEVEL> level;
    {
        // Warnings are collected during the load alone: the scope ends with this block, before
        // CheckFileSet and CheckWarnings read the list.
        const C_WARNING_SCOPE scope(&warnings);
        level = LoadLevelFolder("check", dir, context, "");
    }
    if (!level) {
        return false;
    }
    CheckFileSet(*level, warnings, findings);
    CheckWarnings(*level, warnings, findings);
    CheckNames(*level, findings);
    CheckSizes(*level, findings);
    CheckGraph(*level, findings);
    for (std::string& line : ScenarioFindings(*level, coverage)) {
        findings.Add(std::move(line));
    }
    return true;
}

int RunCheck(int argc, char** argv) {
    bool coverage = false;
    bool json = false;
    std::vector<const char*> dirs;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--coverage") {
            coverage = true;
        } else if (arg == "--json") {
            json = true;
        } else if (arg.starts_with("--")) {
            return ToolUsage("check", ("unknown option " + std::string(arg)).c_str());
        } else {
            dirs.push_back(argv[i]);
        }
    }
    if (json && !coverage) {
        return ToolUsage("check", "--json goes with --coverage");
    }
    if (dirs.empty() || (!coverage && dirs.size() != 1)) {
        return ToolUsage("check", coverage ? "one level folder at least is needed"
                                           : "one level folder is needed");
    }
    // A folder that is not there ends the run before anything is told of the others.
    for (const char* dir : dirs) {
        std::error_code error;
        if (!fs::is_directory(dir, error)) {
            return ToolFail("check: %s: not a folder", dir);
        }
    }
    C_SCENARIO_COVERAGE used;
    C_FINDINGS findings;
    // Levels of one data tree share its themes: each themes folder is checked once.
    std::set<fs::path> themes;
    for (const char* dir : dirs) {
        if (dirs.size() > 1) {
            findings.SetPrefix(std::string(dir) + ": ");
        }
        if (!CheckLevel(dir, findings, coverage ? &used : nullptr)) {
            return 1;
        }
        const std::string folder = ThemesBesideLevel(dir);
        std::error_code error;
        // The path is normalised so that different spellings of one folder, such as "a/../Themes"
        // and "Themes", meet in the set. The insertion succeeds only the first time, so the
        // findings of a shared themes folder carry the prefix of the first level that led to it.
        if (themes.insert(fs::weakly_canonical(folder, error)).second) {
            for (std::string& line : ThemeFolderFindings(folder)) {
                findings.Add(std::move(line));
            }
        }
    }
    // Unused entries count against the result only under --coverage. The same verdict sets the
    // exit status of both output forms, so --json does not change it.
    const bool clean = findings.Lines().empty() && (!coverage || used.AllUsed());
    if (json) {
        C_JSON_WRITER out;
        out.BeginObject();
        out.Key("findings");
        out.BeginArray();
        for (const std::string& line : findings.Lines()) {
            out.String(line);
        }
        out.EndArray();
        used.WriteJson(out);
        out.EndObject();
        PrintLine(out.Text());
        return clean ? 0 : 1;
    }
    for (const std::string& line : findings.Lines()) {
        PrintLine(line);
    }
    if (coverage) {
        for (const std::string& line : used.ReportLines()) {
            PrintLine(line);
        }
    }
    return clean ? 0 : 1;
}

// ---- vorntool render ------------------------------------------------------------------------

// Which author overlays are drawn over the picture.
struct C_OVERLAYS {
    bool zones = false;
    bool roads = false;
    bool clickMap = false;
};

bool ParseOverlays(std::string_view list, C_OVERLAYS* overlays) {
    // Takes one word off the front per turn: "zones,roads" gives "zones" and leaves "roads".
    // Without a comma find returns npos, and substr(0, npos) is the whole rest. An empty word
    // between two commas is refused like an unknown one, while a comma at the very end leaves an
    // empty list and passes. Flags are set and not cleared, so several --overlay options add up.
    while (!list.empty()) {
        const size_t comma = list.find(',');
        const std::string_view word = list.substr(0, comma);
        if (word == "zones") {
            overlays->zones = true;
        } else if (word == "roads") {
            overlays->roads = true;
        } else if (word == "clickmap") {
            overlays->clickMap = true;
        } else {
            return false;
        }
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return true;
}

// An RGBA picture, top row first, that overlays are drawn into.
class C_CANVAS {
public:
    // The canvas borrows RGBA, which must hold width x height x 4 bytes and outlive it; drawing
    // changes the caller's pixels in place.
    C_CANVAS(std::vector<uint8_t>* rgba, int32_t width, int32_t height)
        : m_rgba(rgba), m_width(width), m_height(height) {}

    // Mixes COLOUR (0xRRGGBB) into pixel (X, Y) with weight ALPHA of 256; off the picture
    // nothing happens.
    void Blend(int32_t x, int32_t y, uint32_t colour, uint32_t alpha = 256) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
            return;
        }
        uint8_t* p = m_rgba->data() + (static_cast<size_t>(y) * m_width + x) * 4;
        const uint32_t c[3] = {(colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF};
        for (int i = 0; i < 3; ++i) {
            // The weights add up to 256 and the shift divides by that: a byte of 100 mixed with
            // 255 at ALPHA 64 gives (100 * 192 + 255 * 64) >> 8 = 138. At 256 the old byte drops
            // out altogether. ALPHA must not exceed 256, or 256 - alpha wraps round.
            p[i] = static_cast<uint8_t>((p[i] * (256 - alpha) + c[i] * alpha) >> 8);
        }
        p[3] = 255;
    }
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
        // Bresenham's line with one error term for both axes; dx is never negative and dy never
        // positive. From (0, 0) to (4, 2) dx is 4, dy is -2 and error starts at 2, which lights
        // (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2). Both end points are drawn, and equal ones
        // give a single pixel.
        const int32_t dx = std::abs(x1 - x0);
        const int32_t dy = -std::abs(y1 - y0);
        const int32_t sx = x0 < x1 ? 1 : -1;
        const int32_t sy = y0 < y1 ? 1 : -1;
        // Each turn moves at least one pixel along one axis, so dx - dy moves, the sum of both
        // distances, are enough to reach the end.
        int32_t error = dx + dy;
        // Long lines are clipped by Blend; the step count bounds the loop.
        for (int32_t steps = 0; steps <= dx - dy; ++steps) {
            Blend(x0, y0, colour);
            if (x0 == x1 && y0 == y1) {
                break;
            }
            // Both tests use the error as it was before this turn's steps; taking it anew for the
            // second one would change the path of the line.
            const int32_t e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x0 += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }
    // The sides run round from corner to corner. Line takes either direction, so the corners need
    // no sorting. Corner pixels are drawn twice, which does not show, since Line draws at full
    // weight.
    void Rectangle(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
        Line(x0, y0, x1, y0, colour);
        Line(x1, y0, x1, y1, colour);
        Line(x1, y1, x0, y1, colour);
        Line(x0, y1, x0, y0, colour);
    }
    // Covers 2 * half + 1 pixels each way: half 2 is a 5 x 5 square, and half 0, as Text uses it,
    // a single pixel.
    void Box(int32_t x, int32_t y, int32_t half, uint32_t colour) {
        for (int32_t j = -half; j <= half; ++j) {
            for (int32_t i = -half; i <= half; ++i) {
                Blend(x + i, y + j, colour);
            }
        }
    }
    // TEXT in a 3 x 5 pixel font drawn twice as large, letters upper-cased, on a dark band.
    void Text(int32_t x, int32_t y, std::string_view text, uint32_t colour) {
        // A glyph is 3 x 5 cells of 2 x 2 pixels, thus 6 x 10, and each character moves on by 8,
        // which leaves a gap of 2. The band starts one pixel to the left and reaches one above and
        // one below: "A1" gets 17 columns and 12 rows.
        const int32_t width = static_cast<int32_t>(text.size()) * 8;
        for (int32_t j = -1; j < 11; ++j) {
            for (int32_t i = -1; i < width; ++i) {
                Blend(x + i, y + j, 0x000000, 160);
            }
        }
        for (const char c : text) {
            const char* glyph = Glyph(c);
            for (int32_t row = 0; row < 5; ++row) {
                for (int32_t col = 0; col < 3; ++col) {
                    if (glyph[row * 3 + col] == '#') {
                        Box(x + col * 2, y + row * 2, 0, colour);
                        Box(x + col * 2 + 1, y + row * 2, 0, colour);
                        Box(x + col * 2, y + row * 2 + 1, 0, colour);
                        Box(x + col * 2 + 1, y + row * 2 + 1, 0, colour);
                    }
                }
            }
            x += 8;
        }
    }

private:
    // Five rows of three pixels each, '#' lit.
    static const char* Glyph(char c) {
        // One string per letter from A on, row after row: ".#.#.#####.##.#" reads .#. #.# ### #.#
        // #.#, an A. A string needs 15 characters, because Text reads indexes 0 to 14 without a
        // length test.
        static const char* const kLetters[26] = {
            ".#.#.#####.##.#", "##.#.###.#.###.", ".###..#..#...##", "##.#.##.##.###.",
            "####..##.#..###", "####..##.#..#..", ".###..#.##.#.##", "#.##.#####.##.#",
            "###.#..#..#.###", "..#..#..##.#.#.", "#.##.###.#.##.#", "#..#..#..#..###",
            "#.########.##.#", "##.#.##.##.##.#", ".#.#.##.##.#.#.", "##.#.###.#..#..",
            ".#.#.##.###..##", "##.#.###.#.##.#", ".###...#...###.", "###.#..#..#..#.",
            "#.##.##.##.####", "#.##.##.##.#.#.", "#.##.########.#", "#.##.#.#.#.##.#",
            "#.##.#.#..#..#.", "###..#.#.#..###"};
        static const char* const kDigits[10] = {
            "####.##.##.####", ".#.##..#..#.###", "##...#.#.#..###", "##...#.#...###.",
            "#.##.####..#..#", "####..##...###.", ".###..####.####", "###..#.#..#..#.",
            "####.#####.####", "####.####..###."};
        // Upper-casing first lets one table serve both cases. A character without a glyph gets the
        // blank one of the default case and still takes its 8 pixels, as a space does.
        c = platform::AsciiUpper(c);
        if (c >= 'A' && c <= 'Z') {
            return kLetters[c - 'A'];
        }
        if (c >= '0' && c <= '9') {
            return kDigits[c - '0'];
        }
        switch (c) {
            case '_':
                return "............###";
            case '-':
                return "......###......";
            case '.':
                return ".............#.";
            default:
                return "...............";
        }
    }

    std::vector<uint8_t>* m_rgba;
    int32_t m_width;
    int32_t m_height;
};

void DrawClickMap(const C_CLICK_MAP& map, C_CANVAS& canvas) {
    // The map is laid on pixel for pixel from (0, 0), without scaling: Blend drops what reaches
    // beyond the canvas, and a smaller map covers only part of the picture.
    for (int32_t y = 0; y < map.Height(); ++y) {
        for (int32_t x = 0; x < map.Width(); ++x) {
            const uint32_t v = map.Value(x, y);
            // Values are blue, green, red from the highest byte down.
            const uint32_t rgb = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
            // A value of 0xFF8000 has blue FF, green 80 and red 00, and so becomes 0x0080FF. White
            // is mixed in at a quarter and other colours at a half, so the picture stays clearer
            // where the map is white.
            canvas.Blend(x, y, rgb, v == kClickWhite ? 64 : 128);
        }
    }
}

void DrawZones(const C_ZONE_TABLE& zones, C_CANVAS& canvas) {
    for (int32_t i = 0; i < zones.ZoneCount(); ++i) {
        const C_DRAWING_SHAPE& shape = *zones.Zone(i);
        if (shape.type != kShapeRectangle) {
            continue;
        }
        // Only the label needs the top left corner; Rectangle takes the corners as they are
        // stored. The offset of 3 keeps the label's band, which reaches one pixel outwards, off
        // the outline.
        const int32_t x0 = std::min(shape.ints[0], shape.ints[2]);
        const int32_t y0 = std::min(shape.ints[1], shape.ints[3]);
        const uint32_t colour = zones.IsZoneEnabled(i) ? 0xFFE040 : 0x808080;
        canvas.Rectangle(shape.ints[0], shape.ints[1], shape.ints[2], shape.ints[3], colour);
        canvas.Text(x0 + 3, y0 + 3, zones.ZoneName(i), colour);
    }
}

// Where the camera shows world point P on a WIDTH x HEIGHT screen; false behind it.
bool Project(const C_CAMERA& camera, const C_VECTOR3& p, float width, float height, int32_t* x,
             int32_t* y) {
    // The point is a row vector with a fourth component of 1, standing left of the matrix. View
    // therefore comes first in the product, and the translation is in row 3.
    const C_MATRIX m = camera.View() * camera.Projection();
    float out[4];
    for (int c = 0; c < 4; ++c) {
        out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
    }
    // Written as a negated comparison so that a NaN is refused too. out[3] is the divisor below,
    // so zero and negative values must not get past here.
    if (!(out[3] > 1e-6f)) {
        return false;
    }
    // Projected coordinates run from -1 to 1 with y upwards, the screen from 0 with y downwards,
    // hence the two different signs. With out[0] and out[1] at 2.5 and out[3] at 5, a screen of
    // 1024 x 768 gives (768, 192).
    const float sx = (out[0] / out[3] + 1.0f) * 0.5f * width;
    const float sy = (1.0f - out[1] / out[3]) * 0.5f * height;
    // The limit of a million keeps the rounded values inside int32_t and the sums in
    // C_CANVAS::Line from overflowing, and it bounds the length of the lines drawn from them.
    // Points beyond the screen edge but within the limit still count, so a road can run out of the
    // picture. X and Y are written on success only.
    if (!std::isfinite(sx) || !std::isfinite(sy) || std::fabs(sx) > 1e6f || std::fabs(sy) > 1e6f) {
        return false;
    }
    *x = static_cast<int32_t>(std::lround(sx));
    *y = static_cast<int32_t>(std::lround(sy));
    return true;
}

void DrawRoads(const C_ROAD_NETWORK& roads, const C_CAMERA& camera, C_CANVAS& canvas) {
    const float w = static_cast<float>(kScreenWidth);
    const float h = static_cast<float>(kScreenHeight);
    for (const auto& road : roads.Roads()) {
        int32_t x0, y0, x1, y1;
        // A road is drawn whole or not at all: it is not cut where it passes behind the camera, so
        // one end without a screen position drops it. The coordinates are safe to read only after
        // both calls succeed.
        if (Project(camera, road->a->position, w, h, &x0, &y0) &&
            Project(camera, road->b->position, w, h, &x1, &y1)) {
            const uint32_t colour = road->userType == kRoadUserTypeWall   ? 0xFF3030
                                    : road->userType == kRoadUserTypeRail ? 0x30E0FF
                                                                          : 0x40FF40;
            canvas.Line(x0, y0, x1, y1, colour);
        }
    }
    for (const auto& landmark : roads.Landmarks()) {
        int32_t x, y;
        if (Project(camera, landmark->position, w, h, &x, &y)) {
            canvas.Box(x, y, 2, landmark->userType == kRoadUserTypeWall ? 0xFF3030 : 0xFF40FF);
            if (!landmark->properties.empty()) {
                // At most 24 characters are shown, 192 pixels of text. The offsets set the label
                // to the upper right, clear of the landmark's box, which ends at x + 2 while the
                // label's band starts at x + 4.
                canvas.Text(x + 5, y - 12, landmark->properties.substr(0, 24), 0xFFFFFF);
            }
        }
    }
}

int RunRender(int argc, char** argv) {
    const char* dir = nullptr;
    const char* out = nullptr;
    C_OVERLAYS overlays;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--overlay") == 0 && i + 1 < argc) {
            if (!ParseOverlays(argv[++i], &overlays)) {
                return ToolUsage("render", "overlays are zones, roads and clickmap");
            }
        } else if (dir == nullptr) {
            dir = argv[i];
        } else if (out == nullptr) {
            out = argv[i];
        } else {
            return ToolUsage("render", "a level folder and one picture file are needed");
        }
    }
    if (dir == nullptr || out == nullptr) {
        return ToolUsage("render", "a level folder and a picture file are needed");
    }
    std::string error;
    platform::C_WINDOW_SETTINGS settings;
    settings.title = "vorntool render";
    settings.width = static_cast<int>(kScreenWidth);
    settings.height = static_cast<int>(kScreenHeight);
    settings.hidden = true;
    // The device is created on the window and then moves into a view of the context. Locals are
    // destroyed in reverse order, so the context, declared last, goes before the window that its
    // device draws to.
    const std::unique_ptr<platform::C_GL_WINDOW> window =
        platform::C_GL_WINDOW::Create(settings, &error);
    if (!window) {
        return ToolFail("render: %s", error.c_str());
    }
    std::unique_ptr<C_GL_DEVICE> device = C_GL_DEVICE::Create(window.get(), true, &error);
    if (!device) {
        return ToolFail("render: %s", error.c_str());
    }
    // Kept because device is empty after the move into CreateView, and ReadBackBuffer is called on
    // the C_GL_DEVICE itself. The pointer is good only while the view owns the device.
    C_GL_DEVICE* gl = device.get();
    C_VIEW_SETTINGS viewSettings;
    viewSettings.width = kScreenWidth;
    viewSettings.height = kScreenHeight;
    C_RENDER_CONTEXT context;
    C_VIEW* view = context.CreateView(std::move(device), viewSettings);
    if (!view) {
        return ToolFail("render: the OpenGL device cannot be initialised");
    }
    view->SetReady(true);
    view->SetClearColor(0xFF000000u);

    std::vector<uint8_t> rgba;
    {
        const std::unique_ptr<C_VORN_LEVEL> level = LoadLevelFolder("render", dir, context, "");
        if (!level) {
            return 1;
        }
        C_CAMERA overlay;
        overlay.SetScreenProjection(static_cast<float>(kScreenWidth),
                                    static_cast<float>(kScreenHeight));
        // Without a level camera the game draws with its main camera.
        C_CAMERA mainCamera;
        mainCamera.SetPerspective(C_CAMERA::kDefaultFovY, C_CAMERA::kDefaultAspect,
                                  C_CAMERA::kDefaultNear, C_CAMERA::kDefaultFar);
        C_CAMERA* camera = level->Camera() ? level->Camera() : &mainCamera;
        if (level->ScreenPicture() != nullptr) {
            // The order of the pairs is the order of drawing: the scene mesh, the screen picture
            // over it, then the game scene. Changing it changes what covers what.
            view->AddPair(camera, level->SceneLevel());
            view->AddPair(&overlay, level->ScreenPicture());
            view->AddPair(camera, level->SceneGame());
        } else if (level->SceneLevel() != nullptr) {
            // The game would draw nothing of a level without its picture; authors see the
            // scene lit by the level's lights instead.
            level->Lights().ShineOn(level->SceneLevel());
            view->AddPair(camera, level->SceneLevel());
            view->AddPair(camera, level->SceneGame());
        }
        // With neither a screen picture nor a scene no pair has been added, and the frame shows
        // the clear colour alone.
        view->DrawFrame();
        const bool read = gl->ReadBackBuffer(&rgba);
        // Done before the result is tested, so that the pairs are gone on the error return too.
        // They refer to the level and to cameras local to this block, which end before the view
        // does.
        view->RemoveAllPairs();
        // C_CANVAS and the encoder count on a buffer of 1024 * 768 * 4 = 3145728 bytes, so any
        // other size ends the run here.
        if (!read || rgba.size() != size_t{kScreenWidth} * kScreenHeight * 4) {
            return ToolFail("render: the frame cannot be read back");
        }
        C_CANVAS canvas(&rgba, kScreenWidth, kScreenHeight);
        // The click map tints whole areas and so goes on first; the outlines and labels of zones
        // and roads then stay at full strength above it.
        if (overlays.clickMap && level->ClickMap() != nullptr) {
            DrawClickMap(*level->ClickMap(), canvas);
        }
        if (overlays.zones) {
            DrawZones(level->Zones(), canvas);
        }
        if (overlays.roads && level->Camera() != nullptr) {
            DrawRoads(level->Roads(), *level->Camera(), canvas);
        }
    }
    std::vector<uint8_t> png;
    if (!EncodePngRgba(kScreenWidth, kScreenHeight, rgba.data(), 0, png)) {
        return ToolFail("render: the picture cannot be encoded");
    }
    if (!WriteOutputFile(out,
                         std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        return ToolFail("render: %s: cannot be written", out);
    }
    return 0;
}

}  // namespace

// A const at namespace scope has internal linkage by default. These declarations, standing ahead
// of the definitions, give the four commands external linkage, so that other sources can refer to
// them.
extern const C_TOOL_COMMAND kLevelCommand;
extern const C_TOOL_COMMAND kRenderCommand;
extern const C_TOOL_COMMAND kClickCommand;
extern const C_TOOL_COMMAND kCheckCommand;

const C_TOOL_COMMAND kLevelCommand = {
    "level",
    "a level folder as the game loads it, as JSON",
    "usage: vorntool level DIR [--lang CODE]\n"
    "\n"
    "Loads DIR as a level and prints one JSON object: the screen picture's size and tile,\n"
    "the scene node count, \"camera\", \"lights\", \"zones\" (names), \"passages\", the\n"
    "ground parts, \"landmarks\" and roads, the resource, animation and morph names,\n"
    "\"sounds\",\n"
    "the click map's size and the keys of the level texts of CODE (default: the first of\n"
    "DIR/lang/*.vcs). Exit status 1 when DIR is not a folder.\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunLevel); },
};

const C_TOOL_COMMAND kRenderCommand = {
    "render",
    "a level drawn as the game draws it, to a PNG",
    "usage: vorntool render DIR OUT.png [--overlay zones,roads,clickmap]\n"
    "\n"
    "Draws the level DIR at 1024 x 768 through the OpenGL back end (headless) as the game's\n"
    "draw list does: the scene mesh, the screen picture over it, the game scene. A level\n"
    "without a screen picture shows its scene lit by its lights. Overlays: zones (enabled\n"
    "rectangles yellow, others grey, with their names), roads (projected through the level\n"
    "camera: roads green, rails cyan, walls red, landmarks with their names) and clickmap\n"
    "(the click map's colours mixed in, walkable white faint).\n"
    "With --strict, any warning of the readers makes the exit status 1.\n",
    [](int argc, char** argv) { return RunReportingWarnings(argc, argv, RunRender); },
};

const C_TOOL_COMMAND kClickCommand = {
    "click",
    "the zone and ground point under a pixel of a level",
    "usage: vorntool click DIR X Y\n"
    "\n"
    "Prints {\"zone\":NAME or null,\"ground\":[x,y,z] or null} for pixel (X, Y) of a\n"
    "1024 x 768 view of the level DIR: the zone under it and where a click there walks to.\n",
    RunClick,
};

// RunCheck is set without the RunReportingWarnings wrapper that level and render have: CheckLevel
// collects the warnings of the load itself and turns them into findings, which decide the exit
// status.
const C_TOOL_COMMAND kCheckCommand = {
    "check",
    "lint a level folder; with --coverage, what levels use of the scenario language",
    "usage: vorntool check DIR\n"
    "       vorntool check --coverage [--json] DIR...\n"
    "\n"
    "Prints one line per problem of the level DIR: files of the set that are missing or\n"
    "unreadable, every warning of the readers while the level loads (FILE:LINE: what was\n"
    "skipped: names in the resource script, recalage and grounds that resolve to nothing,\n"
    "malformed blocks of the models, files refused as not of their kind), what the level\n"
    "lacks against its files (a drawing with no zones, a camera file with no camera, a\n"
    "lights file with no light, a road network with no landmarks, a ground list that names no\n"
    "node of the scene), passages that name no landmark, a click map whose size is not the\n"
    "screen's, zones outside the screen, landmarks the graph cannot reach, what the\n"
    "scenario gets wrong: names that match nothing (a sound the sound list lacks among them),\n"
    "sounds it plays whose files are missing, videos it shows that DIR/Videos lacks, and what\n"
    "the theme folders of DIR/../../Base/Themes get wrong (see vorntool theme). Exit status 1\n"
    "when something was found, 0 on a clean level.\n"
    "\n"
    "With --coverage every DIR is checked so (each finding after its folder when there are\n"
    "several), then one line per group tells what the scripts of all of them use together, and\n"
    "what not: the scenario commands some line runs; the action fields and the periodic fields\n"
    "some record holds with another value than a new record's; the effects some\n"
    "SetObjectAction names (E_NONE when written); the video kinds the actions show (mesh,\n"
    "fullscreen, framed) and their decoders (wmv, other). --json prints one object instead:\n"
    "\"findings\" and, per group, {\"used\":[...],\"unused\":[...]}. Exit status 1 when\n"
    "something was found or something is unused, 0 when all is used on clean levels.\n",
    RunCheck,
};
