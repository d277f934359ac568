#pragma once
// What the game settles before its window exists, and the display settings it reads when it
// sets up its view: the edition (version.txt), the language (registry "Lang", asking the
// language-choice program while it is missing), the debug level chooser switch (Setup.ini), the
// display values (registry, asking the setup program while they are missing) and the volumes
// (Options.ini). Files are read relative to the working directory, the program folder.
//
// The two setup programs are asked a bounded number of times: when one cannot be started,
// fails, or exits without writing what the game waits for, the game goes on with its defaults
// and says so in one line on stderr.

#include <cstdint>
#include <string>

// The registry key the game and the setup programs share.
constexpr const char* kVornRegistryKey = "SOFTWARE\\Talmeck\\Vorn4";
// The language when none is stored and none could be had.
constexpr const char* kDefaultLanguage = "ee";
// How often a setup program is started for a missing value before the game goes on.
constexpr int kSetupAttempts = 3;

// version.txt's edition: 1, 2 or 5. Any other value, or no file, shows the warning "Unknown
// version - Switch to version 1" and gives 1.
int ReadEdition();

// The language code of EDITION: "ee" for 2, "ru" for 5 (the registry is not touched), else the
// registry's "Lang" (at most 7 characters). Without ASK_SETUP (headless runs) the language
// program is never started and a missing "Lang" is the default, silently.
std::string ReadLanguageCode(int edition, bool askSetup = true);

struct C_DISPLAY_SETTINGS {
    bool fullScreen = false;
    int width = 0;  // full screen; 0 is the desktop's
    int height = 0;
    int bitsPerPixel = 0;  // read, not used
    int refreshRate = 0;
    uint32_t format = 0;  // "D3DF"; 0 when missing: the desktop's format
};

// The registry's display values. While "D3DF" is missing the setup program is started and
// waited for; any of "FULLSCREEN", "X" or "Y" being present is taken as the setup having been
// done too (a store written before the setup program wrote "D3DF"). Without ASK_SETUP the setup
// program is never started and missing values are the defaults, silently.
C_DISPLAY_SETTINGS ReadDisplaySettings(bool askSetup = true);

struct C_VOLUMES {
    int music = -1500;
    int sound = 0;
};

// Options.ini's volumes ([Music] VOLUME, default -1500; [Sound] VOLUME, default 0).
C_VOLUMES ReadVolumes();
// The same from the profile file FILE; an empty name reads nothing and gives the defaults.
C_VOLUMES ReadVolumes(const std::string& file);
