#pragma once
// The rows of the scenario script's command table: one per command of "rscenar.vra", with the
// block it is recognised in, the shape of its arguments and what it does: the field of the open
// action it sets, or its handler. The table itself is the reader's (C_VORN_LEVELACTIONS::
// Commands(), in level_actions.cpp beside the handlers); its warnings (the lint of vorntool
// check) name the rows, and the tools, the tests and the fuzzer's dictionary walk them, so a
// command is one row there and, where it acts, one handler (a new record field also gets its
// row in scenario_json.cpp).

#include <array>
#include <cstddef>
#include <cstdint>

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

    size_t ArgumentCount() const {
        size_t count = 0;
        while (count < kMaxArguments && arguments[count].form != kFormNone) {
            ++count;
        }
        return count;
    }
};
