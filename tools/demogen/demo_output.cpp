/*
 * Compares new bytes with what is on disk and replaces the file when they differ; both Write
 * overloads meet in the string_view one, which gets its location from NativePath.
 */
#include "tools/demogen/demo_output.h"

#include <cstdio>

#include "platform/file_io.h"

bool C_DEMO_OUTPUT::Write(std::string_view path, std::string_view bytes) {
    const std::string native = NativePath(path);
    std::string existing;
    if (platform::ReadWholeFile(native, existing) && existing == bytes) {
        return true;
    }
    const size_t slash = native.find_last_of('/');
    // Folders come first, and the short-circuit skips the write when they cannot be made.
    if ((slash != std::string::npos && !platform::CreateFolders(native.substr(0, slash))) ||
        !platform::WriteFileAtomically(native, bytes)) {
        std::fprintf(stderr, "demogen: %s: cannot be written\n", native.c_str());
        return false;
    }
    return true;
}

bool C_DEMO_OUTPUT::Write(std::string_view path, const std::vector<uint8_t>& bytes) {
    return Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string C_DEMO_OUTPUT::NativePath(std::string_view path) const {
    return m_root + "/" + std::string(path);
}
