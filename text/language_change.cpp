/*
 * Reloads level, object and interface texts in turn, ignoring their results, then stores the code.
 */
#include "text/language_change.h"

#include "platform/registry.h"
#include "text/interface_texts.h"
#include "text/level_texts.h"
#include "text/object_catalogue.h"

bool ChangeLanguage(std::string_view code, const C_CURRENT_LEVEL_TEXTS& level,
                    std::string_view base) {
    if (level.texts) {
        level.texts->LoadForLanguage(level.folder, code, level.font);
    }
    // Both loads replace what their tables held.
    g_objectCatalogue.LoadObjectTexts(code, base);
    g_interfaceTexts.Load(code, base);

    platform::C_REGISTRY_KEY key;
    // The && skips the write when the key did not open; either failure returns false.
    return key.Open(kLanguageKey, true) && key.WriteString(kLanguageValue, code);
}
