/*
 * Refills the process-wide interface table, cleared first so no old language survives.
 */
#include "text/interface_texts.h"

C_INTERFACE_TEXTS g_interfaceTexts;

bool C_INTERFACE_TEXTS::Load(std::string_view code, std::string_view base) {
    m_table.Clear();
    return m_table.LoadFromFile(InterfaceTextFile(code, base).c_str());
}
