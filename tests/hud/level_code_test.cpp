// Level codes: what MakeLevelCode writes, CheckLevelCode reads back for every level, counter
// and salt, and refuses when a letter is wrong, missing or of the wrong case.

#include "hud/level_code.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace level_code;

// A 15-bit number that draws SALT.
uint32_t RandomFor(uint32_t salt) {
    return (salt << 15) / kSaltCount;
}

TEST(LevelCode, EveryLevelCounterAndSaltReadsBack) {
    for (uint32_t salt = 0; salt < kSaltCount; ++salt) {
        ASSERT_EQ(SaltOf(RandomFor(salt)), salt);
        for (int32_t level = 0; level < kLevelLimit; ++level) {
            for (int32_t counter = 0; counter < kCounterLimit; ++counter) {
                const std::string code = MakeLevelCode(kGame, level, counter, RandomFor(salt));
                ASSERT_EQ(code.size(), kLength);
                for (const char c : code) {
                    ASSERT_TRUE(kConsonants.find(c) != std::string_view::npos ||
                                kVowels.find(c) != std::string_view::npos)
                        << code;
                }
                const C_LEVEL_CODE read = CheckLevelCode(code);
                ASSERT_TRUE(read.valid) << code << " salt " << salt;
                EXPECT_EQ(read.game, kGame);
                EXPECT_EQ(read.level, level);
                EXPECT_EQ(read.counter, counter);
            }
        }
    }
}

TEST(LevelCode, TheSaltChangesTheLettersOfOnePlace) {
    std::set<std::string> codes;
    for (uint32_t salt = 0; salt < kSaltCount; ++salt) {
        codes.insert(MakeLevelCode(kGame, 5, 2, RandomFor(salt)));
    }
    EXPECT_EQ(codes.size(), kSaltCount);
    // The extreme 15-bit numbers draw the first and the last salt.
    EXPECT_EQ(SaltOf(0), 0u);
    EXPECT_EQ(SaltOf(32767), kSaltCount - 1);
}

TEST(LevelCode, PlacesPastTheLimitsAreMadeButRefused) {
    struct C_CASE {
        int32_t game, level, counter;
    };
    for (const C_CASE c : {C_CASE{0, kLevelLimit, 0}, C_CASE{0, 0, kCounterLimit},
                           C_CASE{0, 0, 1000}, C_CASE{1, 3, 0}, C_CASE{0, 500, 0}}) {
        for (uint32_t salt = 0; salt < kSaltCount; ++salt) {
            const std::string code = MakeLevelCode(c.game, c.level, c.counter, RandomFor(salt));
            EXPECT_EQ(code.size(), kLength);
            EXPECT_FALSE(CheckLevelCode(code).valid) << code;
        }
    }
}

TEST(LevelCode, TextsThatAreNoCodeAreRefused) {
    const std::string good = MakeLevelCode(kGame, 7, 3, RandomFor(5));
    ASSERT_TRUE(CheckLevelCode(good).valid);
    std::string lower = good;
    for (char& c : lower) {
        c = static_cast<char>(c - 'A' + 'a');
    }
    const std::string cases[] = {
        "",           good.substr(0, 9),     good + "A",   lower, "ZZZZZZZZZZ",
        "BABABABABA", std::string(10, '\0'), "1234567890",
    };
    for (const std::string& text : cases) {
        EXPECT_FALSE(CheckLevelCode(text).valid) << text;
    }
}

// The check is computed over the letters the code shows: any other letter of the alphabet in
// place of one of the check syllable's letters is refused, wherever the salt put them.
TEST(LevelCode, AnAlteredCheckSyllableIsRefused) {
    for (uint32_t salt = 0; salt < kSaltCount; ++salt) {
        const std::string code = MakeLevelCode(kGame, 4, 6, RandomFor(salt));
        int32_t refused = 0;
        int32_t altered = 0;
        for (size_t at = 0; at < kLength; ++at) {
            const std::string_view alphabet =
                kConsonants.find(code[at]) != std::string_view::npos ? kConsonants : kVowels;
            for (const char letter : alphabet) {
                if (letter == code[at]) {
                    continue;
                }
                std::string changed = code;
                changed[at] = letter;
                ++altered;
                const C_LEVEL_CODE read = CheckLevelCode(changed);
                // A change that keeps the code valid must at least read another place.
                if (!read.valid) {
                    ++refused;
                } else {
                    EXPECT_TRUE(read.level != 4 || read.counter != 6) << changed;
                }
            }
        }
        // Most single-letter changes are caught by the check or the limits.
        EXPECT_GT(refused * 10, altered * 9) << code;
    }
}

}  // namespace
