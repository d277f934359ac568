// vorntool scenario: a level's scenario as the game reads it, as JSON; and the scenario lint
// that vorntool check runs.

#include "tools/vorntool/scenario_command.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/morph_path.h"
#include "engine/render/render_context.h"
#include "engine/scene/node.h"
#include "io/stdio_file.h"
#include "io/text_table.h"
#include "io/warnings.h"
#include "io/word_list.h"
#include "level/vorn_level.h"
#include "platform/ascii.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"
#include "scenario/level_binding.h"
#include "scenario/scenario_json.h"
#include "text/language_files.h"
#include "tools/vorntool/scenario_coverage.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"
#include "video/video_source.h"

namespace {

namespace fs = std::filesystem;

// The level number of a folder named "LevelNN", or 0.
int32_t LevelNumberOf(const std::string& folder) {
    // The folder must end in a slash: parent_path() then only drops the slash, so "Data/Level07/"
    // gives "Level07". Without it the name of the folder above would be taken.
    std::string name = fs::path(folder).parent_path().filename().string();
    const size_t digits = name.find_first_of("0123456789");
    // atoi stops at the first character that is no digit and ignores leading zeros, so "Level07"
    // gives 7.
    return digits == std::string::npos ? 0 : std::atoi(name.c_str() + digits);
}

// What a scenario is read with: the object list of the data tree the level lies in, the texts
// of every language of the level, the binding and the container.
struct C_SCENARIO_READ {
    // The order of the members matters, for they are destroyed from last to first: the actions go
    // before the inventory and binding they were built on, and the binding before the texts and
    // object list it was given pointers to.
    C_WORD_LIST objects;
    std::vector<std::unique_ptr<C_TEXT_TABLE>> texts;
    C_INVENTORY inventory;
    std::unique_ptr<C_LEVEL_SCENARIO_BINDING> binding;
    std::unique_ptr<C_VORN_LEVELACTIONS> actions;
    bool found = false;

    // Reads everything in the order the script needs: object list, binding, text tables, then the
    // script itself. The level must already be loaded and must outlive this object. The binding
    // gets the level number negated, since going from level 7 to main level 0 is an advance of -7.
    explicit C_SCENARIO_READ(C_VORN_LEVEL& level) {
        const std::string& folder = level.Folder();
        objects.LoadFromFile(ObjectListFile(folder + "../../Base/").c_str());
        // Main level 0, the front end: the advance back to it.
        binding =
            std::make_unique<C_LEVEL_SCENARIO_BINDING>(level, &objects, -LevelNumberOf(folder));
        // With an error code the iterator does not throw when "lang" is missing; the loop just
        // finds nothing and the script is read without texts.
        std::error_code error;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder + "lang", error)) {
            const std::string stem = entry.path().stem().string();
            // Takes .vcs files in any letter case, but not those whose stem ends in 2: "Texts.VCS"
            // is kept and "Texts2.vcs" passed over. The test for an empty stem must come first, as
            // back() on an empty string is undefined.
            if (platform::AsciiEqualNoCase(entry.path().extension().string(), ".vcs") &&
                !stem.empty() && stem.back() != '2') {
                files.push_back(entry.path());
            }
        }
        // Directory order is unspecified, so sorting makes the tables reach the binding in the
        // same order on every run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            auto table = std::make_unique<C_TEXT_TABLE>();
            if (table->LoadFromFile(file.string().c_str())) {
                // The binding gets the plain pointer before the table moves into texts. The move
                // hands over ownership only, so the address stays good; a table that fails to load
                // is dropped and never bound.
                binding->AddTextTable(table.get());
                texts.push_back(std::move(table));
            }
        }
        actions = std::make_unique<C_VORN_LEVELACTIONS>(*binding, inventory);
        // Only this result decides found; a missing object list or text table does not.
        found = actions->LoadFromFile((folder + "rscenar.vra").c_str());
    }
};

// Loads the level, reads its script over it and prints the JSON. The exit status is 0 only when
// rscenar.vra was read.
int RunScenario(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("scenario", "one level folder is needed");
    }
    std::error_code error;
    if (!fs::is_directory(argv[1], error)) {
        return ToolFail("scenario: %s: not a folder", argv[1]);
    }
    std::string folder = argv[1];
    // File names are made by appending to the folder, and LevelNumberOf relies on the slash too.
    // back() is defined here because an empty path has already failed the folder test.
    if (folder.back() != '/') {
        folder += '/';
    }
    C_RENDER_CONTEXT context;
    // The rule must be in place before Load, which may resolve morph target paths while it reads
    // the level.
    context.SetMorphTargetPathRule(&ResolveMorphTargetPath);
    C_VORN_LEVEL level(context);
    level.Load(nullptr, folder);
    const C_SCENARIO_READ read(level);
    if (!read.found) {
        return ToolFailReading((folder + "rscenar.vra").c_str(), "a scenario");
    }
    PrintLine(ScenarioJson(*read.actions, read.inventory, read.objects));
    return 0;
}

// PATH as the level's authors know it, from the level folder.
std::string FromFolder(const std::string& path, const std::string& folder) {
    // A path that does not start with the folder is returned whole. With folder "L7/",
    // "L7/Sounds/a.wav" becomes "Sounds/a.wav".
    return path.compare(0, folder.size(), folder) == 0 ? path.substr(folder.size()) : path;
}

// What the script plays or shows from files the level folder lacks: a sound the list names
// without its file plays nothing, and a video without its file, or one the player cannot open,
// is skipped. Each is told at the line of its record.
void AddMediaFindings(const C_VORN_LEVELACTIONS& actions, const std::string& folder,
                      std::vector<std::string>* lines) {
    const auto add = [&](uint32_t line, const std::string& what, const std::string& text) {
        lines->push_back("rscenar.vra:" + std::to_string(line) + ": " + what + ": " + text);
    };
    // An empty reference means the record names no sound, which is no finding.
    const auto sound = [&](uint32_t line, const std::string& what, const C_SOUND_REF& ref) {
        if (ref && !FileExists(ref.target->file.c_str())) {
            add(line, what,
                "sound " + ref.target->name + " has no file " +
                    FromFolder(ref.target->file, folder));
        }
    };
    for (const auto& action : actions.Actions()) {
        const std::string what = "action " + action->name;
        sound(action->line, what, action->sound);
        const std::string& video = action->videoPath;
        if (video.empty()) {
            continue;
        }
        // A missing file is told apart from one that will not open, so each video gives at most
        // one finding; the opened source is dropped at once, as only success matters.
        std::string error;
        if (!FileExists(video.c_str())) {
            add(action->line, what, "no video file " + FromFolder(video, folder));
        } else if (!C_VIDEO_SOURCE::Open(video, &error)) {
            add(action->line, what,
                "video " + FromFolder(video, folder) + " cannot be played: " + error);
        }
    }
    for (const C_PERIODIC_ACTION& periodic : actions.Periodics()) {
        // Only the first animationCount entries of sounds are looked at; the rest of the array is
        // not in use by the record.
        for (int32_t i = 0; i < periodic.animationCount; ++i) {
            sound(periodic.line, "periodic", periodic.sounds[static_cast<size_t>(i)]);
        }
    }
}

}  // namespace

// Gathers two kinds of finding: the warnings raised while the script is read, and the media files
// found missing afterwards. The level must be loaded already.
std::vector<std::string> ScenarioFindings(C_VORN_LEVEL& level, C_SCENARIO_COVERAGE* coverage) {
    C_WARNING_LIST warnings;
    std::vector<std::string> media;
    {
        // The scope must open before the read, because C_SCENARIO_READ does all its reading in its
        // constructor. The block closes it again before the warnings are turned into lines, and
        // media is declared outside so that it outlives the read.
        const C_WARNING_SCOPE scope(&warnings);
        const C_SCENARIO_READ read(level);
        // The actions object exists even when rscenar.vra could not be read, so it can be used
        // here without asking found.
        AddMediaFindings(*read.actions, level.Folder(), &media);
        if (coverage != nullptr) {
            coverage->Add(*read.actions);
        }
    }
    std::vector<std::string> lines;
    for (const C_WARNING& warning : warnings.Warnings()) {
        lines.push_back(warning.Text());
    }
    lines.insert(lines.end(), media.begin(), media.end());
    return lines;
}

// A const at namespace scope is private to its source file by default; extern lets other files of
// the tool refer to the command.
extern const C_TOOL_COMMAND kScenarioCommand = {
    "scenario",
    "print a level's scenario (rscenar.vra) as the game reads it, as JSON",
    "usage: vorntool scenario DIR\n"
    "\n"
    "DIR is a level folder. Its \"rscenar.vra\" is read over the level's own data (zones,\n"
    "passages, graphic resources, animations, morphs, sounds) and the object list of the data\n"
    "tree it lies in (DIR/../../Base/Objects/Objects.vni), as the game reads it, and printed as\n"
    "one JSON object: variables [{name,value}] in declaration order; actions and periodics in\n"
    "list order, one key per field of their records (zones, passages and objects as numbers,\n"
    "-1 for none; nodes, animations, morphs, meshes and sounds as {\"name\":...} or null;\n"
    "character animation slots as {\"slot\":N}); inventory [{object,count}]; reactions\n"
    "[{name,mode}]; zoneLinks, the set cells as [row,column]; disabledZones; constantText;\n"
    "disableOnGo [{var,actors}] when the script has any.\n"
    "vorntool check DIR tells what the script gets wrong, one line per finding.\n",
    RunScenario,
};
