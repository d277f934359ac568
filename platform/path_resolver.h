#pragma once
// Turns the game's own file names (Windows style: backslashes, relative to the program
// folder, any letter case) into paths of this file system. Every file open of the game goes
// through ResolvePath, so data trees authored on a case-insensitive system work unchanged.

#include <string>
#include <string_view>

namespace platform {

// The real path for a game path: '\' and '/' both separate components, and each component is
// matched against the entries of its folder without regard to ASCII letter case (an exact
// match wins). Components that exist nowhere are kept as written, so the result is also the
// right name for creating a new file. Relative paths stay relative to the working directory;
// "." and ".." are taken textually, as Windows does ("a\missing\..\b" is "a/b"). A trailing
// separator is kept. Folder listings are cached and refreshed when a folder changes.
std::string ResolvePath(std::string_view gamePath);

// Forgets what the resolver has learned of folder contents; call after creating or removing
// files behind its back (tests, tools).
void ForgetResolvedFolders();

}  // namespace platform
