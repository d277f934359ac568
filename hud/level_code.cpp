#include "hud/level_code.h"

#include <algorithm>
#include <array>

C_LEVEL_CODE_STATE g_levelCodeState;

namespace {

using namespace level_code;

constexpr int32_t kSyllableValues = 56;
constexpr int32_t kGameOffset = 11;
// The level is folded with the salt by a shift of kLevelSaltStep per salt step, round the 56
// syllable values.
constexpr int32_t kLevelBase = 7;
constexpr int32_t kLevelSaltStep = 5;
constexpr int32_t kCheckModulus = 53;
// The salt syllable's letters go in at this letter position of the eight data letters.
constexpr size_t kSaltPosition = 3;
// The two letter exchanges, made last and undone first.
constexpr std::array<std::array<size_t, 2>, 2> kExchanges = {{{0, 7}, {2, 9}}};
// The data syllables, in their cyclic order before the salt's rotation.
enum E_FIELD : size_t { kCounter, kCheck, kGameField, kLevel, kFieldCount };

// The largest values a field may be made from: past them the syllable would not hold the value.
constexpr int32_t kMaxLevel = kSyllableValues - 1;
constexpr int32_t kMaxCounter = kSyllableValues - 1 - static_cast<int32_t>(kSaltCount - 1);

static_assert(kConsonants.size() * kVowels.size() == kSyllableValues);
static_assert(kSaltCount <= kSyllableValues && kGame + kGameOffset < kSyllableValues);
static_assert(kCheckModulus <= kSyllableValues);
static_assert(kMaxCounter >= kCounterLimit && kMaxLevel >= kLevelLimit);

int32_t Wrap(int32_t value) {
    return ((value % kSyllableValues) + kSyllableValues) % kSyllableValues;
}

int32_t CheckOf(int32_t salt, int32_t level, int32_t counter) {
    return (salt * 7 + level * 3 + counter * 5 + 13) % kCheckModulus;
}

void PutSyllable(std::string& out, int32_t value) {
    out += kConsonants[static_cast<size_t>(value / 4)];
    out += kVowels[static_cast<size_t>(value % 4)];
}

// The syllable value of two letters, or -1 when one is outside its alphabet.
int32_t SyllableOf(char consonant, char vowel) {
    const size_t c = kConsonants.find(consonant);
    const size_t v = kVowels.find(vowel);
    if (c == std::string_view::npos || v == std::string_view::npos) {
        return -1;
    }
    return static_cast<int32_t>(c * kVowels.size() + v);
}

size_t RotationOf(int32_t salt) {
    return static_cast<size_t>(salt) % kFieldCount;
}

}  // namespace

std::string MakeLevelCode(int32_t game, int32_t level, int32_t counter, uint32_t random15) {
    const int32_t salt = static_cast<int32_t>(SaltOf(random15));
    level = std::clamp(level, 0, kMaxLevel);
    counter = std::clamp(counter, 0, kMaxCounter);
    std::array<int32_t, kFieldCount> fields = {};
    fields[kCounter] = counter + salt;
    fields[kCheck] = CheckOf(salt, level, counter);
    // A game that would not fit reads back as another game, which the limits refuse.
    fields[kGameField] = Wrap(game + kGameOffset);
    fields[kLevel] = Wrap(level + kLevelBase + kLevelSaltStep * salt);

    std::string letters;
    const size_t rotation = RotationOf(salt);
    for (size_t i = 0; i < kFieldCount; ++i) {
        PutSyllable(letters, fields[(i + rotation) % kFieldCount]);
    }
    std::string saltLetters;
    PutSyllable(saltLetters, salt);
    letters.insert(kSaltPosition, saltLetters);
    for (const auto& exchange : kExchanges) {
        std::swap(letters[exchange[0]], letters[exchange[1]]);
    }
    return letters;
}

C_LEVEL_CODE CheckLevelCode(std::string_view text) {
    C_LEVEL_CODE code;
    if (text.size() != kLength) {
        return code;
    }
    std::string letters(text);
    for (auto exchange = kExchanges.rbegin(); exchange != kExchanges.rend(); ++exchange) {
        std::swap(letters[(*exchange)[0]], letters[(*exchange)[1]]);
    }
    const int32_t salt = SyllableOf(letters[kSaltPosition], letters[kSaltPosition + 1]);
    if (salt < 0 || salt >= static_cast<int32_t>(kSaltCount)) {
        return code;
    }
    letters.erase(kSaltPosition, 2);
    std::array<int32_t, kFieldCount> fields = {};
    const size_t rotation = RotationOf(salt);
    for (size_t i = 0; i < kFieldCount; ++i) {
        const int32_t value = SyllableOf(letters[2 * i], letters[2 * i + 1]);
        if (value < 0) {
            return code;
        }
        fields[(i + rotation) % kFieldCount] = value;
    }
    code.game = fields[kGameField] - kGameOffset;
    code.level = Wrap(fields[kLevel] - kLevelBase - kLevelSaltStep * salt);
    code.counter = fields[kCounter] - salt;
    code.valid = code.counter >= 0 && fields[kCheck] == CheckOf(salt, code.level, code.counter) &&
                 code.game == kGame && code.level < kLevelLimit && code.counter < kCounterLimit;
    return code;
}
