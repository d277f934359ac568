#pragma once
// The value words of the scenario script: actor masks, effects, operators, animation
// references and the reaction modes. Keywords are compared without regard to letter case.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/scenario_commands.h"
#include "scenario/scenario_records.h"

class C_SCENARIO_LEVEL;

// The reaction modes of impossible clicks.
enum : int32_t {
    kReactionManifest = 0,
    kReactionDontManifest = 1,
    kReactionManifestButDontMove = 2,
};

struct C_SCENARIO_KEYWORD {
    const char* word;
    int32_t value;
};

// The keywords an argument of TYPE is written with; none for names, numbers and texts.
std::span<const C_SCENARIO_KEYWORD> ScenarioKeywords(C_ARGUMENT_TYPE type);

// The OR of the items of WORD cut at each '|': each item adds the bits of the first actor
// keyword (table order) that begins it. Items that match nothing are appended to UNMATCHED
// when it is given.
uint32_t ParseActorMask(std::string_view word, std::vector<std::string>* unmatched = nullptr);
// E_NONE .. E_MUTE as 0 .. 5; any other word gives 0.
int32_t ParseEffect(std::string_view word);
// NOP .. DEC as 0 .. 5; any other word gives SET.
int32_t ParseOperator(std::string_view word);
// DONTMANIFEST 1, MANIFESTBUTDONTMOVE 2, anything else 0.
int32_t ParseReactionMode(std::string_view word);
// An ANM_ keyword gives its character slot, any other word the level animation of that name
// (none when the level has none). An empty word gives none.
C_ANIMATION_REF ParseAnimationRef(std::string_view word, const C_SCENARIO_LEVEL& level);
// TRUE 1, FALSE 0, else atoi of the word.
int32_t ParseLiteral(std::string_view word);
// atoi of WORD (digits after optional blanks and a sign), clamped to the 32-bit range.
int32_t AtoI(std::string_view word);
