#pragma once
// The scenarios of the demo levels: each level's script "rscenar.vra" and the texts its
// actions show, which join the level's own text tables.

#include <string>
#include <vector>

// A text of a level's tables: its key and its text in each language of the demo game, in the
// order ee, ff.
struct C_DEMO_TEXT {
    const char* key;
    const char* texts[2];
};

struct C_DEMO_SCENARIO {
    std::string script;
    std::vector<C_DEMO_TEXT> texts;
};

// Level 0, the title scene: the chime and the music on entering, the crystal turning now and
// then.
C_DEMO_SCENARIO Level0Scenario();
// Level 1, the study: the characters talk, Zimpet takes the key, the key opens the door and
// going through it ends the game's only room; the lamp, the window and the books show videos
// (on the wall's screen, framed, and full screen with the music).
C_DEMO_SCENARIO Level1Scenario();
