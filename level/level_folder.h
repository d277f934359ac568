#pragma once
// Where a level's files are: the one place that spells the data tree's level folders.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// The name of level NUMBER's folder: "Level07" for 7. The number is written as the unsigned
// value it stands for, in two digits at least. (Inline, for the demo generator, which writes
// the folders and links nothing of the level.)
inline std::string LevelFolderName(int32_t number) {
    char name[24];
    std::snprintf(name, sizeof name, "Level%02u", static_cast<unsigned>(number));
    return name;
}

// The game path of level NUMBER's folder, with its closing separator: "..\Data\Levels\Level07\"
// for 7.
std::string LevelFolder(int32_t number);
// The game path of FILE (a game path inside the folder) of level NUMBER.
std::string LevelFile(int32_t number, std::string_view file);
// Whether level NUMBER's folder exists as a folder.
bool LevelFolderExists(int32_t number);
