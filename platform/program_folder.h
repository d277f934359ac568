#pragma once
// Where the running program lives and the working directory. The game makes its program
// folder the working directory at start, so every data path ("..\Data\Base\...") resolves
// against it.

#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable (from /proc/self/exe), with a trailing '/', as the
// module file name cut after its last separator. Empty when it cannot be determined.
std::string ProgramFolder();

// Makes FOLDER (a game path, resolved like a file name) the working directory. False when it
// does not exist or cannot be entered; the working directory is then unchanged.
bool SetWorkingDirectory(std::string_view folder);

}  // namespace platform
