/*
 * Both public loaders settle on a pair of files and hand it to Load, which fills the two tables
 * and then wraps the primary values in place.
 */
#include "text/level_texts.h"

#include "io/stdio_file.h"
#include "text/text_wrap.h"

void C_LEVEL_TEXTS::LoadLevelTexts(const char* primary, const char* secondary,
                                   const C_BITMAP_FONT* font) {
    C_TEXT_FILE_PAIR files;
    files.primary = primary ? primary : "";
    // The null test comes first, so FileExists is never asked about a null name.
    files.secondary = secondary && FileExists(secondary) ? secondary : files.primary;
    Load(files, font);
}

void C_LEVEL_TEXTS::LoadForLanguage(std::string_view levelFolder, std::string_view code,
                                    const C_BITMAP_FONT* font) {
    Load(LevelTextFiles(levelFolder, code), font);
}

void C_LEVEL_TEXTS::Load(const C_TEXT_FILE_PAIR& files, const C_BITMAP_FONT* font) {
    LoadTablePair(files, m_primary, m_secondary);
    if (!font) {
        return;
    }
    for (uint32_t i = 0; i < m_primary.Count(); ++i) {
        const std::string& value = m_primary.ValueAt(i);
        if (value.find('\n') == std::string::npos) {
            // WrapText returns a new string before Set replaces the entry that value refers to.
            m_primary.Set(m_primary.KeyAt(i), WrapText(value, *font));
        }
    }
}

void C_LEVEL_TEXTS::Clear() {
    m_primary.Clear();
    m_secondary.Clear();
}

const char* C_LEVEL_TEXTS::LevelConstantText() const {
    // A key that is set but not in the table gives "<unknown CS>", not null.
    return m_constantKey.empty() ? nullptr : m_primary.Get(m_constantKey.c_str());
}
