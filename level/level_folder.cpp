/*
 * Builds the game paths of a level's folder and files from its number, and checks through the path
 * resolver that the folder exists.
 */
#include "level/level_folder.h"

#include <sys/stat.h>

#include "platform/path_resolver.h"

std::string LevelFolder(int32_t number) {
    return "..\\Data\\Levels\\" + LevelFolderName(number) + "\\";
}

std::string LevelFile(int32_t number, std::string_view file) {
    return LevelFolder(number).append(file);
}

bool LevelFolderExists(int32_t number) {
    struct stat status {};
    return ::stat(platform::ResolvePath(LevelFolder(number)).c_str(), &status) == 0 &&
           S_ISDIR(status.st_mode);
}
