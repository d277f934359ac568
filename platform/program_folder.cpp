#include "platform/program_folder.h"

#include <unistd.h>

#include <vector>

#include "platform/path_resolver.h"

namespace platform {

std::string ProgramFolder() {
    // readlink does not say when it truncated, so grow the buffer until the name fits.
    std::vector<char> buffer(1024);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<size_t>(length) < buffer.size()) {
            const std::string path(buffer.data(), static_cast<size_t>(length));
            const size_t slash = path.find_last_of('/');
            return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        }
        buffer.resize(buffer.size() * 4);
    }
    return {};
}

bool SetWorkingDirectory(std::string_view folder) {
    if (folder.empty()) {
        return false;
    }
    if (::chdir(ResolvePath(folder).c_str()) != 0) {
        return false;
    }
    // Cached listings are keyed by relative folder names, which now mean other folders.
    ForgetResolvedFolders();
    return true;
}

}  // namespace platform
