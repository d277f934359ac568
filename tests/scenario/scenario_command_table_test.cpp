// The scenario's command table, row by row: each command, written with the arguments its shape
// gives, is read, changes what the dump (or the level) shows, and is told by the lint when it
// names what the level lacks. A command the reader takes but the dump or the lint misses fails
// here.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "io/json_writer.h"
#include "io/warnings.h"
#include "io/word_list.h"
#include "platform/ascii.h"
#include "scenario/scenario_commands.h"
#include "scenario/scenario_json.h"
#include "tests/scenario/scenario_test_world.h"

namespace {

// What a script shows once read: the dump, what it did to the level, and the lint.
struct C_SHOWN {
    std::string dump;
    std::string level;
    std::string warnings;
    std::string firstAction;

    explicit C_SHOWN(const std::string& script, const char* field = nullptr) {
        C_TEST_LEVEL testLevel;
        C_INVENTORY inventory;
        C_VORN_LEVELACTIONS actions(testLevel, inventory);
        C_WARNING_LIST list;
        {
            const C_WARNING_SCOPE scope(&list);
            actions.LoadFromMemory(script.data(), static_cast<uint32_t>(script.size()));
        }
        C_WORD_LIST objects;
        for (const char* object : {"KEY", "COIN", "SCROLL"}) {
            objects.Add(object);
        }
        dump = ScenarioJson(actions, inventory, objects);
        for (const std::string& line : testLevel.log) {
            level += line + "\n";
        }
        warnings = list.Text();
        const C_ACTION_FIELD* shown = field != nullptr ? FindActionField(field) : nullptr;
        if (shown != nullptr && !actions.Actions().empty()) {
            C_JSON_WRITER json;
            shown->write(json, *actions.Actions()[0]);
            firstAction = json.Text();
        }
    }
};

// A word for an argument of TYPE that names something of the test level.
std::string Sample(const C_ARGUMENT& argument) {
    static const std::map<C_ARGUMENT_TYPE, const char*> kWords = {
        {kTypeText, "x"},
        {kTypeActionName, "X"},
        {kTypeZone, "KEY"},
        {kTypePassage, "P_HALL"},
        {kTypeNode, "LAMPOBJ"},
        {kTypeAnimation, "OPEN"},
        {kTypeMorph, "SMILE"},
        {kTypeActorAnimation, "ANM_GLAD"},
        {kTypeSound, "CREAK"},
        {kTypeObject, "COIN"},
        {kTypeVariable, "W"},
        {kTypeTextKey, "T_KEY"},
        {kTypeMask, "ACTOR_RAVOSH"},
        {kTypeEffect, "E_MUTE"},
        {kTypeValue, "3"},
        {kTypeOperator, "ADD"},
        {kTypeReaction, "DONTMANIFEST"},
    };
    switch (argument.form) {
        case kFormFloat:
            return "2.5";
        case kFormFlag:
            return "false";
        case kFormInteger:
            return "7";
        default:
            break;
    }
    const std::string word = argument.type == kTypeNumber ? "7" : kWords.at(argument.type);
    return argument.form == kFormQuoted ? "\"" + word + "\"" : word;
}

// The arguments that name something in the level, which the lint tells when they name nothing.
bool IsTold(C_ARGUMENT_TYPE type) {
    switch (type) {
        case kTypeZone:
        case kTypePassage:
        case kTypeNode:
        case kTypeAnimation:
        case kTypeActorAnimation:
        case kTypeMorph:
        case kTypeSound:
        case kTypeObject:
        case kTypeVariable:
        case kTypeTextKey:
        case kTypeMask:
        case kTypeEffect:
            return true;
        default:
            return false;
    }
}

// The line of COMMAND with its sample arguments, argument WRONG (when given) naming nothing.
std::string Line(const C_SCENARIO_COMMAND& command, size_t wrong = SIZE_MAX) {
    std::string line = command.name;
    for (size_t i = 0; i < command.ArgumentCount(); ++i) {
        const C_ARGUMENT& argument = command.arguments[i];
        std::string word = Sample(argument);
        if (i == wrong) {
            word = argument.form == kFormQuoted ? "\"NOSUCH\"" : "NOSUCH";
        }
        line += (i == 0 ? "(" : ", ") + word;
    }
    return line + (command.ArgumentCount() > 0 ? ")" : "");
}

// What must come before a command for it to show (what it needs, or what it undoes).
const std::map<std::string, std::string> kBefore = {
    {"}", "ACTION"},
    {"InventorySub", "InventoryAdd(COIN)"},
    {"AddAnimation", "SetGR(\"LAMPOBJ\")"},
    {"SetObjectMorphAnimation", "SetObjectAnimation(LAMPOBJ)"},
    {"DontReserve", "SetAction(KEY, ACTOR_ZIMPET)"},
};

// The script around LINE, the line of COMMAND.
std::string Script(const C_SCENARIO_COMMAND& command, const std::string& line) {
    const auto before = kBefore.find(command.name);
    const std::string body = (before == kBefore.end() ? "" : before->second + "\n") + line + "\n";
    switch (command.block) {
        case kBlockAction:
            return "VAR V 0\nVAR W 5\nACTION\n" + body + "}\n";
        case kBlockPeriodic:
            return "VAR V 0\nVAR W 5\nPERIODIC\n" + body + "}\n";
        case kBlockGlobal:
            break;
    }
    return "VAR V 0\nVAR W 5\n" + body;
}

TEST(ScenarioCommandTable, RowsAreWellFormed) {
    std::set<std::string> names;
    std::set<C_COMMAND_BLOCK> closed;
    C_COMMAND_BLOCK block = kBlockGlobal;
    for (const C_SCENARIO_COMMAND& command : C_VORN_LEVELACTIONS::Commands()) {
        SCOPED_TRACE(command.name);
        std::string upper = command.name;
        for (char& c : upper) {
            c = platform::AsciiUpper(c);
        }
        EXPECT_TRUE(names.insert(upper).second) << "two commands of that name";
        // The rows of a block stand together: the reader compares each block's rows alone.
        if (command.block != block) {
            closed.insert(block);
            block = command.block;
        }
        EXPECT_EQ(closed.count(command.block), 0u) << "a block's rows are split";
        EXPECT_EQ(C_VORN_LEVELACTIONS::FindCommand(command.block, upper), &command);
        for (size_t i = command.ArgumentCount(); i < C_SCENARIO_COMMAND::kMaxArguments; ++i) {
            EXPECT_EQ(command.arguments[i].form, kFormNone) << "a hole in the arguments";
        }
        if (command.field != nullptr) {
            EXPECT_EQ(command.block, kBlockAction);
            EXPECT_NE(FindActionField(command.field), nullptr) << "the dump lacks the field";
        }
    }
    for (C_COMMAND_BLOCK b : {kBlockGlobal, kBlockPeriodic, kBlockAction}) {
        EXPECT_FALSE(C_VORN_LEVELACTIONS::Commands(b).empty());
    }
}

// Every command shows in the dump, the level or (for the block words) the lint; a field row
// changes the very field it names. Written soundly, it is told nothing.
TEST(ScenarioCommandTable, EveryCommandShows) {
    const std::set<std::string> kNoEffect = {"{", "//", "AddOldCheat"};
    const std::set<std::string> kLeftOpen = {"ACTION", "PERIODIC"};
    for (const C_SCENARIO_COMMAND& command : C_VORN_LEVELACTIONS::Commands()) {
        const std::string line = Line(command);
        SCOPED_TRACE(line);
        const C_SHOWN with(Script(command, line), command.field);
        const C_SHOWN without(Script(command, ""), command.field);
        if (kLeftOpen.count(command.name) == 0) {
            EXPECT_EQ(with.warnings, "");
        }
        const bool changed = with.dump != without.dump || with.level != without.level ||
                             with.warnings != without.warnings;
        EXPECT_EQ(changed, kNoEffect.count(command.name) == 0) << with.dump;
        if (command.field != nullptr) {
            EXPECT_NE(with.firstAction, without.firstAction) << command.field;
        }
    }
}

// Every argument that names something of the level is told, by its command, when it names
// nothing.
TEST(ScenarioCommandTable, TheLintTellsEveryWrongName) {
    for (const C_SCENARIO_COMMAND& command : C_VORN_LEVELACTIONS::Commands()) {
        for (size_t i = 0; i < command.ArgumentCount(); ++i) {
            if (!IsTold(command.arguments[i].type)) {
                continue;
            }
            const std::string line = Line(command, i);
            SCOPED_TRACE(line);
            const C_SHOWN shown(Script(command, line));
            EXPECT_NE(shown.warnings.find(std::string(": ") + command.name + ": "),
                      std::string::npos)
                << shown.warnings;
            EXPECT_NE(shown.warnings.find("NOSUCH"), std::string::npos) << shown.warnings;
        }
    }
}

}  // namespace
