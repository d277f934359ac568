#pragma once
// The names of the language files: interface, object and level text tables for a language
// code, the object list and the icon files. Paths are game paths (backslashes, relative to the
// program folder); BASE_FOLDER is the shared data folder and ends with a separator.

#include <string>
#include <string_view>

class C_TEXT_TABLE;

// The shared data folder as the game sees it from its program folder.
inline constexpr std::string_view kBaseFolder = "..\\DATA\\Base\\";

// A language's primary table file and the file its secondary table is read from.
struct C_TEXT_FILE_PAIR {
    std::string primary;
    // The file with "2" added to the code, or the primary file again when that does not exist.
    std::string secondary;
};

// BASE + "Lang\" + CODE + ".vcs".
std::string InterfaceTextFile(std::string_view code, std::string_view base = kBaseFolder);
// BASE + "Objects\Lang\" + CODE + ".vcs", and the same with "2" after the code.
C_TEXT_FILE_PAIR ObjectTextFiles(std::string_view code, std::string_view base = kBaseFolder);
// LEVEL_FOLDER + "lang\" + CODE + ".vcs", and the same with "2"; a separator is put after
// LEVEL_FOLDER when it has none.
C_TEXT_FILE_PAIR LevelTextFiles(std::string_view levelFolder, std::string_view code);
// BASE + "Objects\Objects.vni": the object names, one object number each.
std::string ObjectListFile(std::string_view base = kBaseFolder);
// BASE + "Objects\Icons\Icons.vni": object name -> icon file name.
std::string IconNameFile(std::string_view base = kBaseFolder);
// BASE + "Objects\Icons\" + FILE_NAME.
std::string IconFile(std::string_view fileName, std::string_view base = kBaseFolder);

// Empties both tables and loads FILES into them. A missing file leaves its table empty.
void LoadTablePair(const C_TEXT_FILE_PAIR& files, C_TEXT_TABLE& primary, C_TEXT_TABLE& secondary);
