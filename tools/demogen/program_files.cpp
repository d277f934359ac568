// The program folder's own files: the edition, the games list, the languages offered and the
// debug chooser switch. Options.ini is not among them: the setup program writes it.

#include "tools/demogen/demo_output.h"

bool GenerateProgramFiles(C_DEMO_OUTPUT& out) {
    // Edition 1: the language comes from the registry and the menu offers the choice.
    const char* const kVersion = "1\r\n";
    // Level 0 is the title scene and menu; the game runs from level 1 to level 3.
    const char* const kGames =
        "[GAMES]\r\n"
        "LIST=1\r\n"
        "\r\n"
        "[1]\r\n"
        "BGN=1\r\n"
        "END=3\r\n"
        "MAIN=0\r\n";
    // Display name, language code, and a third word the game keeps without using. The names
    // are in the game's own single-byte code page, which the font strips cover.
    const char* const kLanguages =
        "English ee 1\r\n"
        "Fran\xE7"
        "ais ff 1\r\n";
    const char* const kSetup =
        "[Config]\r\n"
        "Choice=0\r\n";
    return out.Write("Program/version.txt", kVersion) && out.Write("Program/Games.ini", kGames) &&
           out.Write("Program/Lang.txt", kLanguages) && out.Write("Program/Setup.ini", kSetup);
}
