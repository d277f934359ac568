#include "platform/profile.h"

#include <sys/stat.h>

#include "platform/file_io.h"
#include "platform/path_resolver.h"
#include "platform/profile_file.h"

namespace platform {
namespace {

// The file of a game path; a missing or unreadable file reads as an empty one.
C_PROFILE_FILE LoadProfile(std::string_view file) {
    C_PROFILE_FILE profile;
    std::string bytes;
    if (ReadWholeFile(ResolvePath(file), bytes)) {
        profile.Parse(bytes);
    }
    return profile;
}

std::string CutToBuffer(std::string_view text, size_t maxChars) {
    if (maxChars == 0) {
        return {};
    }
    return std::string(text.substr(0, maxChars - 1));
}

}  // namespace

std::string ReadProfileString(std::string_view file, std::string_view section, std::string_view key,
                              std::string_view defaultValue, size_t maxChars) {
    const C_PROFILE_FILE profile = LoadProfile(file);
    const std::optional<std::string_view> value = profile.Find(section, key);
    return CutToBuffer(value ? *value : defaultValue, maxChars);
}

int ReadProfileInt(std::string_view file, std::string_view section, std::string_view key,
                   int defaultValue) {
    // The profile API reads the text into a buffer of 30 characters before parsing it.
    const std::string text = ReadProfileString(file, section, key, "", 30);
    return text.empty() ? defaultValue : ParseProfileInt(text);
}

bool WriteProfileString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value) {
    const std::string path = ResolvePath(file);
    C_PROFILE_FILE profile;
    std::string bytes;
    if (ReadWholeFile(path, bytes)) {
        profile.Parse(bytes);
    } else {
        // Only a file that is really absent may be created; one that exists but cannot be
        // read must not be replaced by a file holding just this key.
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0) {
            return false;
        }
    }
    if (!profile.Set(section, key, value)) {
        return false;
    }
    return WriteFileAtomically(path, profile.Serialize());
}

}  // namespace platform
