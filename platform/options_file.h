#pragma once
// Where Options.ini (the two volume levels) lives. An installed program folder may be
// read-only, so both the game and the setup program resolve the file here: in the program
// folder when that folder is writable, else in the folder of the registry store.

#include <string>

namespace platform {

// A native path. "Options.ini" (relative to the working directory, which the game makes its
// program folder) when that folder is writable or nothing better is known.
std::string OptionsFilePath();

}  // namespace platform
