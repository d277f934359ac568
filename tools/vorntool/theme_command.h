#pragma once
// The theme lint of vorntool check and vorntool theme: what a theme folder gets wrong.

#include <string>
#include <vector>

// One line per finding, "FOLDER/FILE: message", for every theme folder under THEMES (a folder
// of theme folders, as "Data/Base/Themes"), in name order. None when THEMES does not exist.
std::vector<std::string> ThemeFolderFindings(const std::string& themes);
// The themes folder of the data tree a level folder LEVEL lies in: LEVEL/../../Base/Themes.
std::string ThemesBesideLevel(const std::string& level);
