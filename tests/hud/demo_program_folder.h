#pragma once
// The demo game's program folder as the working folder, as the game runs, for as long as the
// object lives: the HUD's pictures, fonts and texts are read from there. The folder the test
// stood in comes back afterwards.

#include <filesystem>

#include "platform/path_resolver.h"

class C_DEMO_PROGRAM_FOLDER {
public:
    C_DEMO_PROGRAM_FOLDER() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(std::filesystem::path(VORN_BINARY_DIR) / "dist" / "Program");
        platform::ForgetResolvedFolders();
    }
    ~C_DEMO_PROGRAM_FOLDER() {
        std::filesystem::current_path(m_previous);
        platform::ForgetResolvedFolders();
    }
    C_DEMO_PROGRAM_FOLDER(const C_DEMO_PROGRAM_FOLDER&) = delete;
    C_DEMO_PROGRAM_FOLDER& operator=(const C_DEMO_PROGRAM_FOLDER&) = delete;

private:
    std::filesystem::path m_previous;
};
