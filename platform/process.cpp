/*
 * Starts a program with posix_spawn and blocks until it ends. The name is first turned into a
 * path, and an empty name or path fails before anything is started. The child's wait status is
 * then folded into one int.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "platform/ascii.h"
#include "platform/path_resolver.h"
#include "platform/program_folder.h"

extern char** environ;

namespace platform {
namespace {

// Empty when the program folder is unknown, which the caller takes as failure.
std::string ProgramPath(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        return std::string(name);
    }
    constexpr std::string_view kExe = ".exe";
    // Strictly longer, so a name that is just ".exe" is not cut to nothing.
    if (name.size() > kExe.size() &&
        AsciiEqualNoCase(name.substr(name.size() - kExe.size()), kExe)) {
        name.remove_suffix(kExe.size());
    }
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        return {};
    }
    // Windows finds "vornsetup.EXE" too; the resolver gives the same freedom here.
    return ResolvePath(folder + std::string(name));
}

}  // namespace

bool RunProgramAndWait(std::string_view name, std::span<const std::string> args, int* exitStatus) {
    if (name.empty()) {
        return false;
    }
    const std::string path = ProgramPath(name);
    if (path.empty()) {
        return false;
    }
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    // posix_spawn wants char* but leaves the strings alone; path and args outlive the call.
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    // glibc's posix_spawn reports a failed exec (missing file, not executable) as its result.
    pid_t child = 0;
    if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    pid_t waited = 0;
    // A signal can interrupt the wait while the child still runs.
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    if (waited != child) {
        return false;
    }
    if (exitStatus != nullptr) {
        // Exit code 3 gives 3; death by signal 9 gives 137.
        if (WIFEXITED(status)) {
            *exitStatus = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            *exitStatus = 128 + WTERMSIG(status);
        } else {
            *exitStatus = -1;
        }
    }
    return true;
}

}  // namespace platform
