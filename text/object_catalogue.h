#pragma once
// C_OBJECT_CATALOGUE: every inventory object of the game: its number (its place in the object
// list), its name, its two texts in the current language and its icon texture. The process has
// one, g_objectCatalogue, loaded at start-up; a language change reloads only the texts.
// Object numbers run from 0 to Count() - 1; -1 means none.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/ref_counted.h"
#include "io/text_table.h"
#include "io/word_list.h"
#include "text/language_files.h"

class C_RENDER_CONTEXT;
class C_TEXTURE;

class C_OBJECT_CATALOGUE {
public:
    C_OBJECT_CATALOGUE();
    // Releases the icons; the process's instance must be cleared before the render context
    // its icons were made in goes.
    ~C_OBJECT_CATALOGUE();
    C_OBJECT_CATALOGUE(const C_OBJECT_CATALOGUE&) = delete;
    C_OBJECT_CATALOGUE& operator=(const C_OBJECT_CATALOGUE&) = delete;

    // Replaces everything, in this order: the object list, the two text tables of language
    // CODE, the icon name table and the icons (one per object, none where the file named for
    // it cannot be loaded as a texture in CONTEXT). Missing files leave their part empty; false
    // when the object list cannot be read.
    bool LoadObjectCatalogue(C_RENDER_CONTEXT& context, std::string_view code,
                             std::string_view base = kBaseFolder);
    // Replaces the two text tables by those of CODE (the secondary file falls back on the
    // primary one); names and icons stay.
    void LoadObjectTexts(std::string_view code, std::string_view base = kBaseFolder);
    // Empties both text tables.
    void ClearTexts();
    // Empties everything and releases the icons.
    void Clear();

    int32_t Count() const { return m_names.Count(); }
    // The number of the first object named NAME without regard to case, or -1.
    int32_t ObjectNumber(const char* name) const { return m_names.Find(name); }
    // The object list itself, for the scenario's object names.
    const C_WORD_LIST& Names() const { return m_names; }
    // The name of object NUMBER, or null when there is no such object.
    const char* ObjectName(int32_t number) const { return m_names.GetItem(number); }
    // The primary and secondary texts of object NUMBER; "<unknown CS>" when the table lacks
    // the object's name or there is no such object.
    const char* ObjectText(int32_t number) const { return TextOf(m_texts, number); }
    const char* ObjectText2(int32_t number) const { return TextOf(m_texts2, number); }
    // The icon of object NUMBER (the catalogue keeps the reference), or null.
    C_TEXTURE* ObjectIcon(int32_t number) const;

private:
    const char* TextOf(const C_TEXT_TABLE& table, int32_t number) const;
    void ReleaseIcons();

    C_WORD_LIST m_names;
    C_TEXT_TABLE m_texts;
    C_TEXT_TABLE m_texts2;
    C_TEXT_TABLE m_iconNames;
    // By object number; null where the icon could not be loaded.
    std::vector<TM_REF<C_TEXTURE>> m_icons;
};

// The one instance.
extern C_OBJECT_CATALOGUE g_objectCatalogue;
