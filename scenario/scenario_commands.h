#pragma once
// The command table of the scenario script: one row per command of "rscenar.vra" with the
// block it is recognised in, the shape of its arguments and what it does: the field of the open
// action it sets, or its handler. The reader runs the rows, its warnings (the lint of vorntool
// check) name them, and the tools and the fuzzer's dictionary walk them, so a command is added
// in scenario_commands.cpp alone (a new record field also gets its row in record_fields.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class C_SCENARIO_LINE;
class C_VORN_LEVELACTIONS;

// Where a command is recognised: everywhere, or only while a block of its kind is open.
enum C_COMMAND_BLOCK : uint8_t {
    kBlockGlobal,
    kBlockPeriodic,
    kBlockAction,
};

// How an argument is read.
enum C_ARGUMENT_FORM : uint8_t {
    kFormNone,
    kFormWord,
    // A word, or NULL for none.
    kFormOptional,
    kFormQuoted,
    kFormInteger,
    kFormFloat,
    // true or false.
    kFormFlag,
};

// What an argument stands for: a name the reader looks up in the level (and tells when it
// names nothing), a keyword, a number or a text kept as written.
enum C_ARGUMENT_TYPE : uint8_t {
    // Kept as written: a new variable's name, a file name, an ignored text.
    kTypeText,
    // An action's name, looked up only when actions are launched.
    kTypeActionName,
    kTypeNumber,
    kTypeZone,
    kTypePassage,
    kTypeNode,
    // A level animation.
    kTypeAnimation,
    // An ANM_ keyword (a character slot) or a level animation.
    kTypeActorAnimation,
    kTypeMorph,
    kTypeSound,
    kTypeObject,
    kTypeVariable,
    kTypeTextKey,
    // ACTOR_ keywords joined by '|'.
    kTypeMask,
    kTypeEffect,
    // TRUE, FALSE, a variable or a number.
    kTypeValue,
    kTypeOperator,
    kTypeReaction,
};

struct C_ARGUMENT {
    C_ARGUMENT_FORM form = kFormNone;
    C_ARGUMENT_TYPE type = kTypeText;
};

// Runs one command on the reader for the line that holds it.
using F_SCENARIO_HANDLER = void (*)(C_VORN_LEVELACTIONS& reader, C_SCENARIO_LINE& line);

struct C_SCENARIO_COMMAND {
    static constexpr size_t kMaxArguments = 3;

    const char* name;
    C_COMMAND_BLOCK block;
    // In the order they are read; the unused ones have kFormNone.
    std::array<C_ARGUMENT, kMaxArguments> arguments;
    // The record field (its key in record_fields.h) that a field row sets from its argument or
    // to a constant; null for a row with a handler of its own.
    const char* field;
    F_SCENARIO_HANDLER run;

    size_t ArgumentCount() const;
};

// Every command, grouped by block (global, periodic, action), each block in the order its
// commands are compared with a line's first word.
std::span<const C_SCENARIO_COMMAND> ScenarioCommands();
std::span<const C_SCENARIO_COMMAND> ScenarioCommands(C_COMMAND_BLOCK block);
// The command of BLOCK called WORD, letter case ignored; null when there is none.
const C_SCENARIO_COMMAND* FindScenarioCommand(C_COMMAND_BLOCK block, std::string_view word);
