/*
 * Gathers what the game needs to know before and while its view is set up, from a text file, the
 * registry and the options file, with a default for what is missing. The two registry readers work
 * as a loop: look for the value, have AskSetupProgram run the matching setup program, then look
 * again. AskSetupProgram ends that loop by returning false, and the reader then gives its
 * defaults.
 */
#include "app/startup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/message_box.h"
#include "platform/options_file.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"

namespace {

// A missing key and a missing value both come back as nullopt, so callers treat them alike.
std::optional<std::string> ReadRegistryString(const char* name, size_t maxChars) {
    platform::C_REGISTRY_KEY key;
    if (!key.Open(kVornRegistryKey, false)) {
        return std::nullopt;
    }
    return key.ReadString(name, maxChars);
}

// Starts PROGRAM once more for a missing value. False, after one stderr line saying WHAT the
// game goes on with, when it should not be tried again.
bool AskSetupProgram(const char* program, int attempt, const char* what) {
    // Attempts count from 0: with a limit of 3, attempts 0, 1 and 2 start the program and attempt
    // 3 gives up, after a fourth look at the registry.
    if (attempt >= kSetupAttempts) {
        std::fprintf(stderr, "VornGame: %s wrote no value after %d runs; %s\n", program,
                     kSetupAttempts, what);
        return false;
    }
    int status = 0;
    if (!platform::RunProgramAndWait(program, {}, &status)) {
        std::fprintf(stderr, "VornGame: %s cannot be started; %s\n", program, what);
        return false;
    }
    // A failing program is not given its remaining attempts.
    if (status != 0) {
        std::fprintf(stderr, "VornGame: %s failed (exit status %d); %s\n", program, status, what);
        return false;
    }
    return true;
}

}  // namespace

int ReadEdition() {
    unsigned edition = 0;
    if (std::FILE* file = std::fopen("version.txt", "r")) {
        // Reading stops at the first character that is not a digit, so "5b" gives 5. A missing
        // file leaves 0, which takes the same warning path as an unknown number.
        if (std::fscanf(file, "%u", &edition) != 1) {
            edition = 0;
        }
        std::fclose(file);
    }
    if (edition == 1 || edition == 2 || edition == 5) {
        return int(edition);
    }
    platform::ShowMessageBox("Unknown version - Switch to version 1", "Warning",
                             platform::E_MESSAGE_BOX_KIND::Warning);
    return 1;
}

std::string ReadLanguageCode(int edition, bool askSetup) {
    if (edition == 2) {
        return "ee";
    }
    if (edition == 5) {
        return "ru";
    }
    for (int attempt = 0;; ++attempt) {
        // A stored value is returned as it stands, without a check against known codes.
        if (std::optional<std::string> lang = ReadRegistryString("Lang", 8)) {
            return *lang;
        }
        // The order matters: without askSetup the second test is not reached, so no program starts
        // and no line is printed.
        if (!askSetup || !AskSetupProgram("VornSetupLang.exe", attempt,
                                          "playing in the default language \"ee\"")) {
            return kDefaultLanguage;
        }
    }
}

C_DISPLAY_SETTINGS ReadDisplaySettings(bool askSetup) {
    C_DISPLAY_SETTINGS settings;
    for (int attempt = 0;; ++attempt) {
        platform::C_REGISTRY_KEY key;
        // The key is opened anew on each pass, so values the setup program has just written are
        // seen.
        if (key.Open(kVornRegistryKey, false) &&
            (key.ReadString("D3DF", 32) || key.ReadString("FULLSCREEN", 32) ||
             key.ReadString("X", 32) || key.ReadString("Y", 32))) {
            break;
        }
        if (!askSetup ||
            !AskSetupProgram("VornSetup.exe", attempt, "playing in a 1024 x 768 window")) {
            return settings;
        }
    }
    // A missing value and text that does not start with a number both give 0.
    const auto number = [](const char* name) {
        const std::optional<std::string> text = ReadRegistryString(name, 32);
        return text ? std::atoi(text->c_str()) : 0;
    };
    settings.format = uint32_t(number("D3DF"));
    settings.fullScreen = number("FULLSCREEN") != 0;
    // A negative size would ask the display for nonsense; the desktop's is meant.
    settings.width = std::max(number("X"), 0);
    // "-600" becomes 0, the desktop's height.
    settings.height = std::max(number("Y"), 0);
    settings.bitsPerPixel = number("BPP");
    settings.refreshRate = std::max(number("FPS"), 0);
    return settings;
}

C_VOLUMES ReadVolumes() {
    return ReadVolumes(platform::OptionsFilePath());
}

C_VOLUMES ReadVolumes(const std::string& file) {
    C_VOLUMES volumes;
    if (file.empty()) {
        return volumes;
    }
    // The default is passed as text, so it goes through the same conversion as a stored value.
    volumes.music =
        std::atoi(platform::ReadProfileString(file, "Music", "VOLUME", "-1500", 32).c_str());
    volumes.sound =
        std::atoi(platform::ReadProfileString(file, "Sound", "VOLUME", "0", 32).c_str());
    return volumes;
}
