// Level 2 of the demo game.

#include "tools/demogen/level_kit.h"

C_LEVEL_DESC Level2() {
    C_LEVEL_DESC level;
    level.number = 2;
    return level;
}
