#pragma once
// Starting one of the system's own programs and waiting for it to end (the game starts the
// setup programs this way and blocks until they exit).

#include <span>
#include <string>
#include <string_view>

namespace platform {

// Runs NAME with ARGS and waits until it has ended. A NAME without '/' is a program of the
// program folder, found without regard to case, and a ".exe" suffix (any case) is dropped:
// "VornSetup.exe" runs <program folder>/VornSetup. A NAME with '/' is a native path used as it is.
// The child inherits the environment and the working directory. False when the program could not be
// started (or waited for); otherwise EXIT_STATUS, when given, receives its exit code, or 128 +
// the signal number when a signal ended it.
bool RunProgramAndWait(std::string_view name, std::span<const std::string> args = {},
                       int* exitStatus = nullptr);

}  // namespace platform
