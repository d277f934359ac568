#pragma once
// ChangeLanguage: switches every text the player reads to another language once the front end
// has chosen it: the current level's texts, the interface texts, the object texts, and the
// language stored for the next start.

#include <string_view>

#include "text/language_files.h"

class C_BITMAP_FONT;
class C_LEVEL_TEXTS;

// The running level's texts, reloaded first; TEXTS null when no level is loaded.
struct C_CURRENT_LEVEL_TEXTS {
    C_LEVEL_TEXTS* texts = nullptr;
    std::string_view folder;
    const C_BITMAP_FONT* font = nullptr;
};

// Reloads LEVEL's texts (the caller then shows its constant text again), the object texts of
// g_objectCatalogue (names and icons stay) and g_interfaceTexts for CODE, and writes CODE as
// the registry value "Lang" of "SOFTWARE\Talmeck\Vorn4". False when the registry could not be
// written; the texts are switched all the same.
bool ChangeLanguage(std::string_view code, const C_CURRENT_LEVEL_TEXTS& level = {},
                    std::string_view base = kBaseFolder);

// The registry key and value that keep the language between runs.
inline constexpr std::string_view kLanguageKey = "SOFTWARE\\Talmeck\\Vorn4";
inline constexpr std::string_view kLanguageValue = "Lang";
