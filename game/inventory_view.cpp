/*
 * Turns the scenario's inventory into the border's own entry type, as a new list in the same
 * order.
 */
#include "game/inventory_view.h"

#include "scenario/inventory.h"

std::vector<C_BORDER_INVENTORY::C_ENTRY> C_INVENTORY_VIEW::Entries() const {
    std::vector<C_ENTRY> entries;
    entries.reserve(m_inventory.Entries().size());
    for (const C_INVENTORY::C_ENTRY& entry : m_inventory.Entries()) {
        entries.push_back({entry.object, entry.count});
    }
    return entries;
}
