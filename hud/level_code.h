#pragma once
// Level codes: ten capital letters that carry the level to resume at and the count of the first
// object, so that progress needs no save file. Five two-letter syllables (a consonant and a
// vowel, 0 to 55 each) hold a salt, the game, the level, the counter and a check value; the salt
// changes both the values and where their letters stand, so that two codes for the same place
// usually differ. The constants are the scheme itself, not secrets.

#include <cstdint>
#include <string>
#include <string_view>

struct C_LEVEL_CODE {
    bool valid = false;
    int32_t game = -1;
    int32_t level = -1;
    int32_t counter = -1;
};

namespace level_code {

inline constexpr std::string_view kConsonants = "BDFGKLMNPRSTVZ";
inline constexpr std::string_view kVowels = "AEIO";
inline constexpr size_t kLength = 10;
// Salts are 0 .. kSaltCount - 1.
inline constexpr uint32_t kSaltCount = 8;
// What a decoded code must hold to be accepted.
inline constexpr int32_t kGame = 0;
inline constexpr int32_t kLevelLimit = 18;
inline constexpr int32_t kCounterLimit = 14;

// The salt a 15-bit random number R (0 .. 32767) draws.
constexpr uint32_t SaltOf(uint32_t r) {
    return ((r & 0x7FFFu) * kSaltCount) >> 15;
}

}  // namespace level_code

// What a run knows of level codes: the code shown last (empty at the start and back on the main
// level) and whether the level just left was solved, which earns the next one its code.
struct C_LEVEL_CODE_STATE {
    std::string lastCode;
    bool levelSolved = false;
};
extern C_LEVEL_CODE_STATE g_levelCodeState;

// The code of (GAME, LEVEL, COUNTER) with the salt RANDOM15 draws. Values past what a code can
// hold are kept past the validity limits, so that such a code is made but refused.
std::string MakeLevelCode(int32_t game, int32_t level, int32_t counter, uint32_t random15);
// Reads TEXT (exactly ten letters of the two alphabets) back; valid only when its check holds and
// its game, level and counter are within the limits. The fields are filled whenever the letters
// could be read, valid or not.
C_LEVEL_CODE CheckLevelCode(std::string_view text);
