/*
 * Loads and saves what the setup dialog edits, split over two files: the registry store holds the
 * display mode, window mode and language, the options ini the two volumes. LoadSetupChoices fills
 * an S_SETUP_CHOICES, and SaveSetupChoices writes it out after the player's changes. Volumes
 * become slider levels and back through LevelOfVolume and VolumeOfLevel. The store is loaded anew
 * before each save, so values not set here are written back with the rest.
 */
#include "setup/setup_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "setup/ini_file.h"
#include "setup/registry_store.h"

namespace setup {
namespace {

constexpr const char* kVolumeKey = "VOLUME";

// A missing volume means the top level, and so does text that is no number, since atoi gives 0 for
// it.
int ReadLevel(const C_INI_FILE& ini, const char* section) {
    const std::optional<std::string> volume = ini.Get(section, kVolumeKey);
    return volume ? LevelOfVolume(std::atoi(volume->c_str())) : kLevelMax;
}

}  // namespace

std::vector<S_DISPLAY_MODE> OfferedModes(const std::vector<S_DISPLAY_MODE>& modes) {
    std::vector<S_DISPLAY_MODE> offered;
    for (const S_DISPLAY_MODE& mode : modes) {
        if (mode.width == 1024 && mode.height == 768 && mode.bitsPerPixel >= 16 &&
            std::find(offered.begin(), offered.end(), mode) == offered.end()) {
            offered.push_back(mode);
        }
    }
    return offered;
}

std::string ModeText(const S_DISPLAY_MODE& mode) {
    char text[96];
    std::snprintf(text, sizeof text, "%d x %d, %d bits %d Hz", mode.width, mode.height,
                  mode.bitsPerPixel, mode.refreshRate);
    return text;
}

// Rounds down to whole levels: -4000 and -3001 both give 1, and -1 gives 3999 / 1000 + 1 = 4.
// Anything below -4000 is level 0.
int LevelOfVolume(int volume) {
    if (volume < -4000) {
        return 0;
    }
    // A v above 0 would give more than the top (and a huge one would overflow).
    return volume >= 0 ? kLevelMax : (volume + 4000) / 1000 + 1;
}

// Level 3 gives 1000 * 2 - 4000 = -2000, which LevelOfVolume turns back into 3. Volumes between
// the steps do not survive a save: -2500 is read as level 2 and written as -3000.
int VolumeOfLevel(int level) {
    return level < 1 ? -10000 : 1000 * (std::min(level, kLevelMax) - 1) - 4000;
}

std::string LevelTip(int level) {
    if (level == kLevelMax) {
        return "Maximum";
    }
    return level == kLevelMin ? "Disabled" : "";
}

// Depths other than 16 and 24, even the 0 of an empty store, get 22.
int BackBufferFormatOf(int bitsPerPixel) {
    if (bitsPerPixel == 16) {
        return 23;
    }
    return bitsPerPixel == 24 ? 20 : 22;
}

S_SETUP_FILES S_SETUP_FILES::Default() {
    S_SETUP_FILES files;
    files.store = C_REGISTRY_STORE_FILE::DefaultPath();
    // Derived from the store path, which therefore has to be set first.
    files.options = OptionsIniPath(files.store);
    return files;
}

S_SETUP_CHOICES LoadSetupChoices(const S_SETUP_FILES& files,
                                 const std::vector<S_DISPLAY_MODE>& displayModes) {
    S_SETUP_CHOICES choices;
    C_REGISTRY_STORE_FILE store;
    // The result can be ignored: a store that cannot be read is empty, so each ReadInt gives 0 and
    // the dialog starts windowed with no mode selected.
    store.Load(files.store);
    choices.stored.bitsPerPixel = store.ReadInt(kSetupRegistryKey, "BPP");
    choices.stored.refreshRate = store.ReadInt(kSetupRegistryKey, "FPS");
    choices.stored.width = store.ReadInt(kSetupRegistryKey, "X");
    choices.stored.height = store.ReadInt(kSetupRegistryKey, "Y");
    choices.fullScreen = store.ReadInt(kSetupRegistryKey, "FULLSCREEN") != 0;

    choices.modes = OfferedModes(displayModes);
    const auto stored = std::find(choices.modes.begin(), choices.modes.end(), choices.stored);
    choices.selected =
        stored == choices.modes.end() ? -1 : static_cast<int>(stored - choices.modes.begin());

    C_INI_FILE ini;
    std::string bytes;
    if (ReadFileBytes(files.options, bytes)) {
        ini.Parse(bytes);
    }
    choices.musicLevel = ReadLevel(ini, "Music");
    choices.voiceLevel = ReadLevel(ini, "Sound");
    return choices;
}

bool SaveSetupChoices(const S_SETUP_CHOICES& choices, const S_SETUP_FILES& files,
                      std::string* error) {
    const auto fail = [error](std::string what) {
        if (error != nullptr) {
            *error = std::move(what);
        }
        return false;
    };
    bool ok = true;
    C_INI_FILE ini;
    std::string bytes;
    // An options file that can be read but not parsed is left as it is. The failure stays in ok
    // while the display settings are still saved; if those fail too, their message replaces this
    // one.
    if (ReadFileBytes(files.options, bytes) && !ini.Parse(bytes)) {
        ok = fail(files.options + ": Key could not be created; the volumes were not written");
    } else {
        ini.Set("Music", kVolumeKey, std::to_string(VolumeOfLevel(choices.musicLevel)));
        ini.Set("Sound", kVolumeKey, std::to_string(VolumeOfLevel(choices.voiceLevel)));
        if (!ReplaceFileAtomically(files.options, ini.Serialize())) {
            ok = fail(files.options + ": cannot be written");
        }
    }

    // Without a valid selection the mode found at loading is written again, so pressing OK does
    // not lose it.
    S_DISPLAY_MODE mode = choices.stored;
    if (choices.selected >= 0 && choices.selected < static_cast<int>(choices.modes.size())) {
        mode = choices.modes[static_cast<size_t>(choices.selected)];
    }
    C_REGISTRY_STORE_FILE store;
    if (!store.Load(files.store)) {
        return fail(files.store + ": cannot be read; the display settings were not written");
    }
    // Stored as decimal text; to_string writes no leading zeros, so the base detection in ReadInt
    // takes it as decimal again.
    store.SetString(kSetupRegistryKey, "BPP", std::to_string(mode.bitsPerPixel));
    store.SetString(kSetupRegistryKey, "FPS", std::to_string(mode.refreshRate));
    store.SetString(kSetupRegistryKey, "X", std::to_string(mode.width));
    store.SetString(kSetupRegistryKey, "Y", std::to_string(mode.height));
    store.SetString(kSetupRegistryKey, "FULLSCREEN", choices.fullScreen ? "1" : "0");
    store.SetString(kSetupRegistryKey, "D3DF",
                    std::to_string(BackBufferFormatOf(mode.bitsPerPixel)));
    if (!store.Save()) {
        return fail(files.store + ": cannot be written");
    }
    return ok;
}

bool SaveLanguage(const std::string& storeFile, const std::string& code) {
    C_REGISTRY_STORE_FILE store;
    if (!store.Load(storeFile)) {
        return false;
    }
    store.SetString(kSetupRegistryKey, "Lang", code);
    return store.Save();
}

std::string StoredLanguage(const std::string& storeFile) {
    C_REGISTRY_STORE_FILE store;
    // A store that cannot be read is empty, so it gives the same empty string as a missing value.
    store.Load(storeFile);
    const S_STORE_VALUE* value = store.Find(kSetupRegistryKey, "Lang");
    if (value == nullptr || value->type != E_VALUE_TYPE::String) {
        return {};
    }
    return value->bytes.substr(0, value->bytes.find('\0'));
}

}  // namespace setup
