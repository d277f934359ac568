#pragma once
// GLSL 3.30 sources that emulate the Direct3D 8 fixed-function pipeline. A program is built
// per C_FFP_KEY: everything that changes the shape of the code (lighting, vertex blending,
// tweening, each active texture stage's operations, arguments and coordinates, the alpha
// test's function, colour writes) is in the key and compiled in as constants, so a draw runs
// only the code of what it uses (an unlit screen quad with one texture is a texture fetch and
// a multiply). Light data (the lights' count and types too), material, texture matrices, the
// texture factor and the alpha reference stay uniform data. There is no fog in the engine's states,
// so none in the code.

#include <cstddef>
#include <cstdint>
#include <string>

// Vertex attribute locations shared by the shaders and the device's input layout.
enum E_FFP_ATTRIBUTE : uint32_t {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrDiffuse = 2,
    kAttrSpecular = 3,
    kAttrBlendWeights = 4,
    kAttrBlendIndices = 5,
    kAttrPosition2 = 6,
    kAttrNormal2 = 7,
    kAttrTexCoord0 = 8,  // kAttrTexCoord0 + set, sets 0..3
    kAttrCount = 12,
};

// Lights evaluated per draw: the enabled ones, in index order, up to this many (what Direct3D 8
// hardware offered). Every lit program declares its light arrays this long.
constexpr int kFfpMaxActiveLights = 8;

// One active texture stage as its program computes it.
struct C_FFP_STAGE {
    // The stage's colour and alpha operations with their two arguments, in the layout of the
    // stage words (operation bits 0..4, argument 1 bits 5..10, argument 2 bits 11..16).
    uint32_t color = 0;
    uint32_t alpha = 0;
    bool resultTemp = false;     // the result goes to the temporary register, not current
    uint8_t texCoordSet = 0;     // 0..3
    uint8_t texCoordGen = 0;     // 0 pass-through, 1 normal, 2 position, 3 reflection
    uint8_t transformCount = 0;  // 0: no texture transform, else 1..4 coordinates
    bool projected = false;

    bool operator==(const C_FFP_STAGE&) const = default;
};

struct C_FFP_KEY {
    static constexpr int kStages = 4;

    bool lighting = false;
    bool pretransformed = false;  // FVF_XYZRHW: positions are already in pixels
    bool tween = false;
    uint8_t blendMatrices = 0;  // 0: plain world matrix; 1..4 matrices of the palette
    uint8_t stageCount = 0;     // stages before the first whose colour operation is disabled
    bool alphaTest = false;
    uint8_t alphaFunc = 0;  // the comparison of the alpha test (d3d::CMP_*)
    // The specular colour is added after the stages. Lit programs always have it, and a
    // uniform switches their specular lights, so that meshes with and without share them.
    bool specular = false;
    // Lit draws: where the material colours come from (diffuse, ambient, specular, emissive: 0
    // the material, 1 the vertex diffuse colour, 2 the vertex specular colour) and the viewer
    // model, and the kinds of light among the scene's (bit d3d::LIGHT_POINT, LIGHT_SPOT or
    // LIGHT_DIRECTIONAL; an unknown kind is a point light). How many lights there are is
    // uniform data: a program lights any number of them, so a scene with other lights of the
    // same kinds needs no new programs.
    uint8_t lightKinds = 0;
    uint8_t materialSource[4] = {};
    bool localViewer = false;
    bool normalizeNormals = false;
    // No colour is written: without an alpha test the program computes the position alone.
    bool depthOnly = false;
    C_FFP_STAGE stages[kStages];

    bool operator==(const C_FFP_KEY&) const = default;
    bool HasLightKind(uint32_t type) const { return (lightKinds >> type & 1u) != 0; }
    // The switches in one word, for logs.
    uint32_t Packed() const {
        return uint32_t(lighting) | uint32_t(pretransformed) << 1 | uint32_t(tween) << 2 |
               uint32_t(blendMatrices) << 3 | uint32_t(stageCount) << 6 | uint32_t(alphaTest) << 9 |
               uint32_t(specular) << 10 | uint32_t(depthOnly) << 11 | uint32_t(alphaFunc) << 12 |
               uint32_t(lightKinds) << 16 | uint32_t(materialSource[0]) << 20 |
               uint32_t(materialSource[1]) << 22 | uint32_t(materialSource[2]) << 24 |
               uint32_t(materialSource[3]) << 26 | uint32_t(localViewer) << 28 |
               uint32_t(normalizeNormals) << 29;
    }
};

// The program cache's hash of a key.
struct C_FFP_KEY_HASH {
    size_t operator()(const C_FFP_KEY& key) const;
};

// paletteSize: the number of world matrices the vertex shader declares for blending.
std::string FfpVertexShaderSource(const C_FFP_KEY& key, int paletteSize);
std::string FfpFragmentShaderSource(const C_FFP_KEY& key);
