/*
 * Ties names, texts and icons together through the object number. The number picks a name from the
 * list, and that name is the key into the text tables and the icon name table; icons are then kept
 * by number. The list must therefore be loaded before the icons.
 */
#include "text/object_catalogue.h"

#include "engine/render/texture.h"

C_OBJECT_CATALOGUE g_objectCatalogue;

C_OBJECT_CATALOGUE::C_OBJECT_CATALOGUE() = default;

C_OBJECT_CATALOGUE::~C_OBJECT_CATALOGUE() {
    ReleaseIcons();
}

bool C_OBJECT_CATALOGUE::LoadObjectCatalogue(C_RENDER_CONTEXT& context, std::string_view code,
                                             std::string_view base) {
    Clear();
    // One object per line of the list; names up to 1023 characters.
    const bool listed = m_names.LoadFromFile(ObjectListFile(base).c_str(), 0);
    LoadObjectTexts(code, base);
    m_iconNames.LoadFromFile(IconNameFile(base).c_str());
    m_icons.reserve(static_cast<size_t>(m_names.Count()));
    // Every object pushes one entry, even a null one, so that an index in m_icons stays equal to
    // the object number.
    for (int32_t i = 0; i < m_names.Count(); ++i) {
        // An object without an icon entry asks for "<unknown CS>", which no folder holds.
        const char* file = m_iconNames.Get(m_names.GetItem(i));
        m_icons.push_back(TM_REF<C_TEXTURE>::Adopt(C_TEXTURE::Get(context, IconFile(file, base))));
    }
    return listed;
}

void C_OBJECT_CATALOGUE::LoadObjectTexts(std::string_view code, std::string_view base) {
    LoadTablePair(ObjectTextFiles(code, base), m_texts, m_texts2);
}

void C_OBJECT_CATALOGUE::ClearTexts() {
    m_texts.Clear();
    m_texts2.Clear();
}

void C_OBJECT_CATALOGUE::Clear() {
    ReleaseIcons();
    m_names.Clear();
    ClearTexts();
    m_iconNames.Clear();
}

void C_OBJECT_CATALOGUE::ReleaseIcons() {
    for (TM_REF<C_TEXTURE>& icon : m_icons) {
        // Reset one by one, since vector::clear promises no order of destruction.
        icon.Reset();  // in object order
    }
    m_icons.clear();
}

C_TEXTURE* C_OBJECT_CATALOGUE::ObjectIcon(int32_t number) const {
    // Covers -1, the number for none, as well as numbers past the last icon.
    if (number < 0 || static_cast<size_t>(number) >= m_icons.size()) {
        return nullptr;
    }
    return m_icons[static_cast<size_t>(number)].Get();
}

const char* C_OBJECT_CATALOGUE::TextOf(const C_TEXT_TABLE& table, int32_t number) const {
    const char* name = m_names.GetItem(number);
    // A number outside the list has no name, so the table is not asked with a null key.
    return name ? table.Get(name) : C_TEXT_TABLE::kUnknown;
}
