#pragma once
// C_LEVEL_TEXTS: the two text tables of the current level (owned by the level) and the level's
// constant text key. The primary table's values are word-wrapped for the text window when they
// are loaded; the secondary table is kept as written.

#include <string>
#include <string_view>

#include "io/text_table.h"
#include "text/language_files.h"

class C_BITMAP_FONT;

class C_LEVEL_TEXTS {
public:
    // Replaces both tables by the files PRIMARY and SECONDARY (the primary file again when
    // SECONDARY does not exist), then wraps every primary value that holds no line feed to
    // 799 pixels measured with FONT (null: no wrapping). A missing file leaves its table empty.
    void LoadLevelTexts(const char* primary, const char* secondary, const C_BITMAP_FONT* font);
    // The same for the files of language CODE in LEVEL_FOLDER ("lang\" + CODE + ".vcs" and
    // CODE + "2.vcs").
    void LoadForLanguage(std::string_view levelFolder, std::string_view code,
                         const C_BITMAP_FONT* font);
    // Empties both tables; the constant text key stays.
    void Clear();

    // The primary table's value of KEY ("<unknown CS>" when it has none).
    const char* LevelText(const char* key) const { return m_primary.Get(key); }
    // The secondary table's value of KEY ("<unknown CS>" when it has none).
    const char* LevelText2(const char* key) const { return m_secondary.Get(key); }
    bool HasLevelText(const char* key) const { return m_primary.Has(key); }

    // The key the scenario named for the level's constant text; empty for none.
    void SetConstantTextKey(std::string_view key) { m_constantKey = key; }
    const std::string& ConstantTextKey() const { return m_constantKey; }
    // The text of the constant text key, or null when the level has none.
    const char* LevelConstantText() const;

    const C_TEXT_TABLE& Primary() const { return m_primary; }
    const C_TEXT_TABLE& Secondary() const { return m_secondary; }

private:
    void Load(const C_TEXT_FILE_PAIR& files, const C_BITMAP_FONT* font);

    C_TEXT_TABLE m_primary;
    C_TEXT_TABLE m_secondary;
    std::string m_constantKey;
};
