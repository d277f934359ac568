#pragma once
// C_INTERFACE_TEXTS: the texts of the running game, the front end and the HUD in the current
// language ("ZIMPET", "NOUVELLEPARTIE" ...). The process has one, g_interfaceTexts.

#include <string_view>

#include "io/text_table.h"
#include "text/language_files.h"

class C_INTERFACE_TEXTS {
public:
    // Replaces the table by BASE + "Lang\" + CODE + ".vcs"; false when that file cannot be
    // read (the table is then empty).
    bool Load(std::string_view code, std::string_view base = kBaseFolder);
    void Clear() { m_table.Clear(); }

    // The value of KEY, "<unknown CS>" when the table has none.
    const char* InterfaceText(const char* key) const { return m_table.Get(key); }
    bool HasInterfaceText(const char* key) const { return m_table.Has(key); }
    const C_TEXT_TABLE& Table() const { return m_table; }

private:
    C_TEXT_TABLE m_table;
};

// The one instance.
extern C_INTERFACE_TEXTS g_interfaceTexts;
