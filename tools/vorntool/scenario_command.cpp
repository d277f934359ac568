// vorntool scenario: a level's scenario as the game reads it, as JSON; and the scenario lint
// that vorntool check runs.

#include "tools/vorntool/scenario_command.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_context.h"
#include "engine/scene/node.h"
#include "io/text_table.h"
#include "io/warnings.h"
#include "io/word_list.h"
#include "level/vorn_level.h"
#include "platform/ascii.h"
#include "scenario/inventory.h"
#include "scenario/level_actions.h"
#include "scenario/level_binding.h"
#include "text/language_files.h"
#include "io/json_writer.h"
#include "tools/vorntool/tool_command.h"
#include "tools/vorntool/tool_support.h"

namespace {

namespace fs = std::filesystem;

// The level number of a folder named "LevelNN", or 0.
int32_t LevelNumberOf(const std::string& folder) {
    std::string name = fs::path(folder).parent_path().filename().string();
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? 0 : std::atoi(name.c_str() + digits);
}

// What a scenario is read with: the object list of the data tree the level lies in, the texts
// of every language of the level, the binding and the container.
struct C_SCENARIO_READ {
    C_WORD_LIST objects;
    std::vector<std::unique_ptr<C_TEXT_TABLE>> texts;
    C_INVENTORY inventory;
    std::unique_ptr<C_LEVEL_SCENARIO_BINDING> binding;
    std::unique_ptr<C_VORN_LEVELACTIONS> actions;
    bool found = false;

    explicit C_SCENARIO_READ(C_VORN_LEVEL& level) {
        const std::string& folder = level.Folder();
        objects.LoadFromFile(ObjectListFile(folder + "../../Base/").c_str());
        // Main level 0, the front end: the advance back to it.
        binding =
            std::make_unique<C_LEVEL_SCENARIO_BINDING>(level, &objects, -LevelNumberOf(folder));
        std::error_code error;
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder + "lang", error)) {
            const std::string stem = entry.path().stem().string();
            if (platform::AsciiEqualNoCase(entry.path().extension().string(), ".vcs") &&
                !stem.empty() && stem.back() != '2') {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            auto table = std::make_unique<C_TEXT_TABLE>();
            if (table->LoadFromFile(file.string().c_str())) {
                binding->AddTextTable(table.get());
                texts.push_back(std::move(table));
            }
        }
        actions = std::make_unique<C_VORN_LEVELACTIONS>(*binding, inventory);
        found = actions->LoadFromFile((folder + "rscenar.vra").c_str());
    }
};

void WriteName(C_JSON_WRITER& json, const std::string& name, bool resolved) {
    if (!resolved) {
        json.Null();
        return;
    }
    json.BeginObject();
    json.Key("name");
    json.String(name);
    json.EndObject();
}

template <class REF>
void WriteRef(C_JSON_WRITER& json, const char* key, const REF& ref) {
    json.Key(key);
    WriteName(json, ref.name, static_cast<bool>(ref));
}

void WriteAnimationRef(C_JSON_WRITER& json, const char* key, const C_ANIMATION_REF& ref) {
    json.Key(key);
    if (ref.IsSlot()) {
        json.BeginObject();
        json.Key("slot");
        json.Int(ref.slot);
        json.EndObject();
    } else {
        WriteName(json, ref.name, ref.animation != nullptr);
    }
}

void WriteInt(C_JSON_WRITER& json, const char* key, int64_t value) {
    json.Key(key);
    json.Int(value);
}

void WriteBool(C_JSON_WRITER& json, const char* key, bool value) {
    json.Key(key);
    json.Bool(value);
}

void WriteString(C_JSON_WRITER& json, const char* key, const std::string& value) {
    json.Key(key);
    json.String(value);
}

template <class T, size_t N>
void WriteInts(C_JSON_WRITER& json, const char* key, const std::array<T, N>& values,
               int32_t count) {
    json.Key(key);
    json.BeginArray();
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(N); ++i) {
        json.Int(values[static_cast<size_t>(i)]);
    }
    json.EndArray();
}

void WriteAction(C_JSON_WRITER& json, const C_ACTION_ACTOR_USE& a) {
    json.BeginObject();
    WriteInt(json, "line", a.line);
    WriteInt(json, "actors", a.actors);
    WriteString(json, "name", a.name);
    WriteInt(json, "zone", a.zone);
    WriteInt(json, "requiredObject", a.requiredObject);
    json.Key("conditions");
    json.BeginArray();
    for (int32_t i = 0; i < a.conditionCount; ++i) {
        json.BeginObject();
        WriteInt(json, "var", a.conditionVar[i]);
        WriteInt(json, "value", a.conditionValue[i]);
        json.EndObject();
    }
    json.EndArray();
    WriteRef(json, "nearDummy", a.nearDummy);
    WriteRef(json, "farDummy", a.farDummy);
    WriteRef(json, "actorDummy", a.actorDummy);
    WriteRef(json, "actorPlaceDummy", a.actorPlaceDummy);
    WriteAnimationRef(json, "actorAnimation", a.actorAnimation);
    WriteRef(json, "facialMorph", a.facialMorph);
    WriteRef(json, "endDummy", a.endDummy);
    WriteInt(json, "objectEffect", a.objectEffect);
    WriteRef(json, "object", a.object);
    WriteRef(json, "objectAnimation", a.objectAnimation);
    WriteBool(json, "objectLinked", a.objectLinked);
    WriteRef(json, "linkNode", a.linkNode);
    WriteInt(json, "objectDelay", a.objectDelay);
    WriteRef(json, "letAtEndNode", a.letAtEndNode);
    json.Key("extras");
    json.BeginArray();
    for (int32_t i = 0; i < a.extraCount; ++i) {
        json.BeginObject();
        WriteRef(json, "node", a.extraNode[i]);
        WriteRef(json, "animation", a.extraAnimation[i]);
        json.EndObject();
    }
    json.EndArray();
    json.Key("instructions");
    json.BeginArray();
    for (int32_t i = 0; i < a.instructionCount; ++i) {
        json.BeginObject();
        WriteInt(json, "var", a.instructionVar[i]);
        WriteInt(json, "value", a.instructionValue[i]);
        WriteInt(json, "op", a.instructionOp[i]);
        WriteInt(json, "valueVar", a.instructionValueVar[i]);
        json.EndObject();
    }
    json.EndArray();
    WriteString(json, "textKey", a.textKey);
    WriteInt(json, "textDelay", a.textDelay);
    WriteInt(json, "usedObject", a.usedObject);
    WriteInt(json, "resultObject", a.resultObject);
    WriteInt(json, "passageToOpen", a.passageToOpen);
    WriteInt(json, "passageToClose", a.passageToClose);
    WriteRef(json, "unhideMeshNode", a.unhideMeshNode);
    WriteRef(json, "unhideNode", a.unhideNode);
    WriteRef(json, "hideNode", a.hideNode);
    WriteBool(json, "annihilation", a.annihilation);
    WriteString(json, "beginLaunchName", a.beginLaunchName);
    WriteString(json, "endLaunchName", a.endLaunchName);
    WriteInt(json, "beginLaunchActors", a.beginLaunchActors);
    WriteInt(json, "endLaunchActors", a.endLaunchActors);
    WriteString(json, "cancelName", a.cancelName);
    WriteInt(json, "cancelActors", a.cancelActors);
    WriteInts(json, "enableZone", a.enableZone, a.enableCount);
    WriteInts(json, "disableZone", a.disableZone, a.disableCount);
    WriteBool(json, "blend", a.blend);
    WriteString(json, "videoPath", a.videoPath);
    WriteInt(json, "videoDelay", a.videoDelay);
    WriteBool(json, "videoFlag", a.videoFlag);
    WriteRef(json, "videoMesh", a.videoMesh);
    WriteBool(json, "videoFullScreen", a.videoFullScreen);
    WriteInt(json, "actorState", a.actorState);
    WriteRef(json, "sound", a.sound);
    WriteBool(json, "musicAtEnd", a.musicAtEnd);
    WriteBool(json, "noHoldAnimation", a.noHoldAnimation);
    WriteBool(json, "canAlwaysAct", a.canAlwaysAct);
    json.Key("fakeDistance");
    json.Float(a.fakeDistance);
    WriteRef(json, "defaultAnimationNode", a.defaultAnimationNode);
    WriteRef(json, "defaultAnimation", a.defaultAnimation);
    WriteRef(json, "morph", a.morph);
    WriteRef(json, "morphMesh", a.morphMesh);
    WriteInt(json, "levelAdvance", a.levelAdvance);
    WriteBool(json, "clickGreyAsWhite", a.clickGreyAsWhite);
    WriteString(json, "waitForAction", a.waitForAction);
    WriteInt(json, "reserveZone", a.reserveZone);
    json.EndObject();
}

void WritePeriodic(C_JSON_WRITER& json, const C_PERIODIC_ACTION& p) {
    json.BeginObject();
    WriteInt(json, "line", p.line);
    WriteRef(json, "node", p.node);
    json.Key("animations");
    json.BeginArray();
    for (int32_t i = 0; i < p.animationCount; ++i) {
        json.BeginObject();
        WriteRef(json, "animation", p.animations[static_cast<size_t>(i)]);
        WriteRef(json, "sound", p.sounds[static_cast<size_t>(i)]);
        json.EndObject();
    }
    json.EndArray();
    WriteInt(json, "period", p.period);
    WriteInt(json, "periodRange", p.periodRange);
    WriteInts(json, "connectedZones", p.connectedZones, p.connectedCount);
    json.Key("actionNames");
    json.BeginArray();
    for (int32_t i = 0; i < p.actionCount; ++i) {
        json.String(p.actionNames[static_cast<size_t>(i)]);
    }
    json.EndArray();
    json.EndObject();
}

std::string ScenarioJson(const C_SCENARIO_READ& read) {
    const C_VORN_LEVELACTIONS& a = *read.actions;
    C_JSON_WRITER json;
    json.BeginObject();
    json.Key("variables");
    json.BeginArray();
    for (const C_VORN_LEVELACTIONS::C_VARIABLE& v : a.Variables()) {
        json.BeginObject();
        WriteString(json, "name", v.name);
        WriteInt(json, "value", v.value);
        json.EndObject();
    }
    json.EndArray();
    json.Key("actions");
    json.BeginArray();
    for (const auto& action : a.Actions()) {
        WriteAction(json, *action);
    }
    json.EndArray();
    json.Key("periodics");
    json.BeginArray();
    for (const C_PERIODIC_ACTION& p : a.Periodics()) {
        WritePeriodic(json, p);
    }
    json.EndArray();
    json.Key("inventory");
    json.BeginArray();
    for (const C_INVENTORY::C_ENTRY& entry : read.inventory.Entries()) {
        json.BeginObject();
        WriteString(json, "object", read.objects.GetItem(entry.object));
        WriteInt(json, "count", entry.count);
        json.EndObject();
    }
    json.EndArray();
    json.Key("reactions");
    json.BeginArray();
    for (const C_VORN_LEVELACTIONS::C_REACTION& r : a.Reactions()) {
        json.BeginObject();
        WriteString(json, "name", r.name);
        WriteInt(json, "mode", r.mode);
        json.EndObject();
    }
    json.EndArray();
    json.Key("zoneLinks");
    json.BeginArray();
    for (int32_t row = 0; row < a.ZoneCount(); ++row) {
        for (int32_t column = 0; column < a.ZoneCount(); ++column) {
            if (a.ZoneLink(row, column)) {
                json.BeginArray();
                json.Int(row);
                json.Int(column);
                json.EndArray();
            }
        }
    }
    json.EndArray();
    json.Key("disabledZones");
    json.BeginArray();
    for (int32_t zone : a.DisabledZones()) {
        json.Int(zone);
    }
    json.EndArray();
    WriteString(json, "constantText", a.ConstantText());
    json.EndObject();
    return json.Text();
}

int RunScenario(int argc, char** argv) {
    if (argc != 2) {
        return ToolUsage("scenario", "one level folder is needed");
    }
    std::error_code error;
    if (!fs::is_directory(argv[1], error)) {
        return ToolFail("scenario: %s: not a folder", argv[1]);
    }
    std::string folder = argv[1];
    if (folder.back() != '/') {
        folder += '/';
    }
    C_RENDER_CONTEXT context;
    C_VORN_LEVEL level(context);
    level.Load(nullptr, folder);
    const C_SCENARIO_READ read(level);
    if (!read.found) {
        return ToolFailReading((folder + "rscenar.vra").c_str(), "a scenario");
    }
    PrintLine(ScenarioJson(read));
    return 0;
}

}  // namespace

std::vector<std::string> ScenarioFindings(C_VORN_LEVEL& level) {
    C_WARNING_LIST warnings;
    {
        const C_WARNING_SCOPE scope(&warnings);
        const C_SCENARIO_READ read(level);
    }
    std::vector<std::string> lines;
    for (const C_WARNING& warning : warnings.Warnings()) {
        lines.push_back(warning.Text());
    }
    return lines;
}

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
    "[{name,mode}]; zoneLinks, the set cells as [row,column]; disabledZones; constantText.\n"
    "vorntool check DIR tells what the script gets wrong, one line per finding.\n",
    RunScenario,
};
