/*
 * Turns the value words of a script into numbers, masks and animation references. Each kind of
 * word has one keyword table, which serves both its parser and ScenarioKeywords, so a new row
 * reaches both. Actor masks match a keyword at the start of an item; the other kinds need the
 * whole word. A word that is not a keyword is no error here: it falls back to a default, a number
 * or a level animation.
 */
#include "scenario/lexicon.h"

#include <cstdlib>

#include "platform/ascii.h"
#include "scenario/scenario_level.h"

namespace {

using C_KEYWORD = C_SCENARIO_KEYWORD;

// The values are bit sets that overlap: ACTOR_ANYONE (0x0700) is 0x0100, 0x0200 and 0x0400
// together, and ACTOR_ALL adds 0x1000 to it. As the first row that begins an item wins, a longer
// keyword that starts with an existing one must stand above it.
constexpr C_KEYWORD kActorWords[] = {
    {"ACTOR_NONE", 0x1000},    {"ACTOR_ALL", 0x1700},     {"ACTOR_ZIMPET", 0x0100},
    {"ACTOR_RAVOSH", 0x0200},  {"ACTOR_QUIMBEL", 0x0400}, {"ACTOR_ANYONE", 0x0700},
    {"ACTOR_CURRENT", 0x2000}, {"ACTOR_OTHERS", 0x4000},  {"ACTOR_LOT", 0x9000},
};

constexpr C_KEYWORD kEffectWords[] = {
    {"E_NONE", 0},         {"E_TAKE", 1},          {"E_USE_AND_LET", 2},
    {"E_USE_AND_HIDE", 3}, {"E_KEEP_AND_HIDE", 4}, {"E_MUTE", 5},
};

constexpr C_KEYWORD kOperatorWords[] = {
    {"NOP", 0}, {"SET", 1}, {"INC", 2}, {"ADD", 3}, {"MOD", 4}, {"DEC", 5},
};

constexpr C_KEYWORD kReactionWords[] = {
    {"DONTMANIFEST", kReactionDontManifest},
    {"MANIFESTBUTDONTMOVE", kReactionManifestButDontMove},
};

constexpr C_KEYWORD kLiteralWords[] = {{"FALSE", 0}, {"TRUE", 1}};

// ANM_TALK and ANM_TALK01 both mean slot 11. Whole words are compared here, so their order does
// not matter.
constexpr C_KEYWORD kSlotWords[] = {
    {"ANM_ACTION", 9},   {"ANM_CANTDO", 10},  {"ANM_TALK01", 11}, {"ANM_TALK", 11},
    {"ANM_TALK02", 12},  {"ANM_LAUGH", 13},   {"ANM_ANGRY", 14},  {"ANM_GLAD", 15},
    {"ANM_TALKO01", 16}, {"ANM_TALKO02", 17},
};

template <size_t N>
const C_KEYWORD* FindKeyword(const C_KEYWORD (&table)[N], std::string_view word) {
    for (const C_KEYWORD& keyword : table) {
        if (platform::AsciiEqualNoCase(word, keyword.word)) {
            return &keyword;
        }
    }
    return nullptr;
}

bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           platform::AsciiEqualNoCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

uint32_t ParseActorMask(std::string_view word, std::vector<std::string>* unmatched) {
    uint32_t mask = 0;
    // "ACTOR_ZIMPET|ACTOR_RAVOSH" takes two turns and gives 0x0100 | 0x0200 = 0x0300. An empty
    // word, or a '|' at the end, still yields an empty item, which matches nothing and is reported
    // as such.
    while (true) {
        const size_t bar = word.find('|');
        const std::string_view item = word.substr(0, bar);
        bool matched = false;
        for (const C_KEYWORD& keyword : kActorWords) {
            if (BeginsWithNoCase(item, keyword.word)) {
                mask |= static_cast<uint32_t>(keyword.value);
                matched = true;
                break;
            }
        }
        if (!matched && unmatched != nullptr) {
            unmatched->emplace_back(item);
        }
        if (bar == std::string_view::npos) {
            return mask;
        }
        word.remove_prefix(bar + 1);
    }
}

int32_t ParseEffect(std::string_view word) {
    const C_KEYWORD* keyword = FindKeyword(kEffectWords, word);
    return keyword ? keyword->value : kEffectNone;
}

int32_t ParseOperator(std::string_view word) {
    const C_KEYWORD* keyword = FindKeyword(kOperatorWords, word);
    return keyword ? keyword->value : kOpSet;
}

int32_t ParseReactionMode(std::string_view word) {
    const C_KEYWORD* keyword = FindKeyword(kReactionWords, word);
    return keyword ? keyword->value : kReactionManifest;
}

C_ANIMATION_REF ParseAnimationRef(std::string_view word, const C_SCENARIO_LEVEL& level) {
    C_ANIMATION_REF ref;
    if (word.empty()) {
        return ref;
    }
    ref.name = word;
    // Keywords are tried first, so a level animation named like one of them cannot be reached from
    // a script. The name is kept even when the level has no such animation.
    if (const C_KEYWORD* keyword = FindKeyword(kSlotWords, word)) {
        ref.slot = keyword->value;
    } else {
        ref.animation = level.FindAnimation(word);
    }
    return ref;
}

int32_t ParseLiteral(std::string_view word) {
    const C_KEYWORD* keyword = FindKeyword(kLiteralWords, word);
    // A word that does not begin with a number gives 0, the same as FALSE.
    return keyword ? keyword->value : AtoI(word);
}

std::span<const C_SCENARIO_KEYWORD> ScenarioKeywords(C_ARGUMENT_TYPE type) {
    switch (type) {
        case kTypeMask:
            return kActorWords;
        case kTypeEffect:
            return kEffectWords;
        case kTypeActorAnimation:
            return kSlotWords;
        case kTypeValue:
            return kLiteralWords;
        case kTypeOperator:
            return kOperatorWords;
        case kTypeReaction:
            return kReactionWords;
        default:
            return {};
    }
}

int32_t AtoI(std::string_view word) {
    size_t i = 0;
    while (i < word.size() && (word[i] == ' ' || (word[i] >= '\t' && word[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        // Capping at every digit keeps the 64-bit value from overflowing however long the number
        // is. The cap is one above INT32_MAX so that -2147483648 survives the negation below; a
        // positive 2147483648 is then lowered to INT32_MAX.
        if (value > 0x80000000LL) {
            value = 0x80000000LL;
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX) {
        value = INT32_MAX;
    }
    return static_cast<int32_t>(value);
}
