#pragma once
// What a model reader keeps of a file. Graphic resources are read for their geometry,
// animation files for their key tracks, a level's scene for both.

struct C_MODEL_PARTS {
    // Materials, meshes and everything inside meshes.
    bool geometry = false;
    // The key tracks of the animation blocks.
    bool animations = false;
};
