#pragma once
// What the setup dialog shows and stores: the display modes offered, the window mode, the two
// level sliders, and reading and writing them (registry store and Options.ini) with the rules
// of the setup tool.

#include <string>
#include <vector>

namespace setup {

// The registry key the setup programs write (key names compare without regard to case).
constexpr const char* kSetupRegistryKey = "Software\\Talmeck\\Vorn4";

struct S_DISPLAY_MODE {
    int bitsPerPixel = 0;
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const S_DISPLAY_MODE&) const = default;
};

// The display modes of the primary display, in the display's order. Tests supply their own.
class C_DISPLAY_MODE_SOURCE {
public:
    virtual ~C_DISPLAY_MODE_SOURCE() = default;
    virtual std::vector<S_DISPLAY_MODE> Modes() const = 0;
};

// The modes the dialog offers: 1024 x 768 with at least 16 bits, each once, in the given order.
std::vector<S_DISPLAY_MODE> OfferedModes(const std::vector<S_DISPLAY_MODE>& modes);
// "1024 x 768, 32 bits 60 Hz".
std::string ModeText(const S_DISPLAY_MODE& mode);

constexpr int kLevelMin = 0;
constexpr int kLevelMax = 5;
// A slider position for an Options.ini VOLUME (hundredths of a decibel), clamped to 0 ... 5.
int LevelOfVolume(int volume);
// The VOLUME written for a slider position: -10000 below 1, else 1000 x (p - 1) - 4000.
int VolumeOfLevel(int level);
// The slider's tool tip: "Maximum" at the top, "Disabled" at the bottom, else nothing.
std::string LevelTip(int level);

// The Direct3D back-buffer format code the game reads as "D3DF" for a colour depth:
// R5G6B5 (23) for 16 bits, R8G8B8 (20) for 24, X8R8G8B8 (22) otherwise.
int BackBufferFormatOf(int bitsPerPixel);

struct S_SETUP_CHOICES {
    bool fullScreen = true;
    int voiceLevel = kLevelMax;
    int musicLevel = kLevelMax;
    std::vector<S_DISPLAY_MODE> modes;  // offered
    int selected = -1;                  // into modes; -1: none
    S_DISPLAY_MODE stored;              // BPP, X, Y and FPS as read
};

// Where the setup tool reads and writes: the registry store file and Options.ini.
struct S_SETUP_FILES {
    std::string store;
    std::string options;
    // The store named by the environment and Options.ini resolved against it.
    static S_SETUP_FILES Default();
};

// Reads the store's display values (missing ones are 0; an unreadable store is all 0) and
// Options.ini's levels (a missing file, section or key is the top position). Writes nothing.
S_SETUP_CHOICES LoadSetupChoices(const S_SETUP_FILES& files,
                                 const std::vector<S_DISPLAY_MODE>& displayModes);

// After "OK": Options.ini's [Music] and [Sound] VOLUME, then BPP, FPS, X, Y, FULLSCREEN and
// D3DF in the store. An Options.ini that cannot be read as the tool reads it is left as it is, and
// so is a store that exists but cannot be read. False, with one line in *error, when anything
// could not be written.
bool SaveSetupChoices(const S_SETUP_CHOICES& choices, const S_SETUP_FILES& files,
                      std::string* error);

// The language program's store: "Lang" as a string value. False when it could not be written.
bool SaveLanguage(const std::string& storeFile, const std::string& code);
// The stored "Lang", empty when there is none.
std::string StoredLanguage(const std::string& storeFile);

}  // namespace setup
