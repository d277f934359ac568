#pragma once
// Where a level's files are: the one place that spells the data tree's level folders.

#include <cstdint>
#include <string>
#include <string_view>

// The game path of level NUMBER's folder, with its closing separator: "..\Data\Levels\Level07\"
// for 7. The number is written as the unsigned value it stands for, in two digits at least.
std::string LevelFolder(int32_t number);
// The game path of FILE (a game path inside the folder) of level NUMBER.
std::string LevelFile(int32_t number, std::string_view file);
// Whether level NUMBER's folder exists as a folder.
bool LevelFolderExists(int32_t number);
