#pragma once
// C_INVENTORY_VIEW: the game's inventory as the border's inventory window sees it, so that the
// HUD shows it without knowing the scenario's inventory.

#include <vector>

#include "hud/border.h"

class C_INVENTORY;

class C_INVENTORY_VIEW final : public C_BORDER_INVENTORY {
public:
    // INVENTORY outlives the view.
    explicit C_INVENTORY_VIEW(const C_INVENTORY& inventory) : m_inventory(inventory) {}

    std::vector<C_ENTRY> Entries() const override;

private:
    const C_INVENTORY& m_inventory;
};
