#pragma once
// The border's host in the HUD's tests: an inventory the test fills, shown through the running
// game's own view of it.

#include "game/inventory_view.h"
#include "hud/border.h"
#include "scenario/inventory.h"

class C_TEST_BORDER_HOST final : public C_BORDER_HOST {
public:
    const C_BORDER_INVENTORY& BorderInventory() const override { return view; }

    C_INVENTORY inventory;
    C_INVENTORY_VIEW view{inventory};
};
