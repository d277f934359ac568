#pragma once
// A fresh folder under the system's temporary folder for one test, removed with its contents
// when the test ends.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/path_resolver.h"

class C_TEMP_FOLDER {
public:
    C_TEMP_FOLDER() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn_io_XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            m_path = pattern;
        }
    }
    ~C_TEMP_FOLDER() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        platform::ForgetResolvedFolders();
    }
    C_TEMP_FOLDER(const C_TEMP_FOLDER&) = delete;
    C_TEMP_FOLDER& operator=(const C_TEMP_FOLDER&) = delete;

    // The path of NAME inside the folder.
    std::string Path(std::string_view name) const { return m_path + "/" + std::string(name); }

    // Writes BYTES as the file NAME and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        platform::ForgetResolvedFolders();
        return path;
    }

private:
    std::string m_path;
};
