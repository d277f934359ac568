/*
 * Keeps one entry per object, found by a linear search that the other methods share, so a count is
 * at least 1 for as long as its entry exists.
 */
#include "scenario/inventory.h"

#include <cstddef>

int32_t C_INVENTORY::Find(int32_t object) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].object == object) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t C_INVENTORY::CountOf(int32_t object) const {
    const int32_t i = Find(object);
    return i < 0 ? 0 : m_entries[static_cast<size_t>(i)].count;
}

void C_INVENTORY::Add(int32_t object) {
    if (object < 0) {
        return;
    }
    const int32_t i = Find(object);
    if (i >= 0) {
        ++m_entries[static_cast<size_t>(i)].count;
        return;
    }
    m_entries.push_back({object, 1});
}

void C_INVENTORY::Remove(int32_t object) {
    const int32_t i = Find(object);
    if (i < 0) {
        return;
    }
    C_ENTRY& entry = m_entries[static_cast<size_t>(i)];
    if (entry.count > 1) {
        --entry.count;
        return;
    }
    // The entry may itself be the last one; copying it onto itself changes nothing, and the pop
    // still removes it.
    entry = m_entries.back();
    m_entries.pop_back();
}
