/*
 * Probes the working directory for write access and falls back to the folder part of the registry
 * store's path.
 */
#include "platform/options_file.h"

#include <unistd.h>

#include "platform/registry.h"

namespace platform {

std::string OptionsFilePath() {
    const std::string local = "Options.ini";
    if (access(".", W_OK) == 0) {
        return local;
    }
    const std::string store = C_REGISTRY_KEY::DefaultStoreFile();
    const size_t slash = store.rfind('/');
    if (slash == std::string::npos) {
        return local;
    }
    // The slash is kept: "/a/registry.ini" gives "/a/Options.ini".
    return store.substr(0, slash + 1) + local;
}

}  // namespace platform
