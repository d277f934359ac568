// Level 3 of the demo game.

#include "tools/demogen/level_kit.h"

C_LEVEL_DESC Level3() {
    C_LEVEL_DESC level;
    level.number = 3;
    return level;
}
