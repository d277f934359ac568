#pragma once
// GLSL 3.30 sources that emulate the Direct3D 8 fixed-function pipeline. A program is built
// per C_FFP_KEY, the few switches that change the shape of the code (lighting, vertex
// blending, tweening, the number of active texture stages, alpha test); everything else
// (stage operations and arguments, light data, material, alpha function) is uniform data, so
// one program serves many state combinations.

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
// hardware offered).
constexpr int kFfpMaxActiveLights = 8;

struct C_FFP_KEY {
    bool lighting = false;
    bool pretransformed = false;  // FVF_XYZRHW: positions are already in pixels
    bool tween = false;
    uint8_t blendMatrices = 0;  // 0: plain world matrix; 1..4 matrices of the palette
    uint8_t stageCount = 0;     // stages before the first whose colour operation is disabled
    bool alphaTest = false;
    bool specular = false;  // specular colour added after the stages

    uint32_t Packed() const {
        return uint32_t(lighting) | uint32_t(pretransformed) << 1 | uint32_t(tween) << 2 |
               uint32_t(blendMatrices) << 3 | uint32_t(stageCount) << 6 | uint32_t(alphaTest) << 9 |
               uint32_t(specular) << 10;
    }
};

// paletteSize: the number of world matrices the vertex shader declares for blending.
std::string FfpVertexShaderSource(const C_FFP_KEY& key, int paletteSize);
std::string FfpFragmentShaderSource(const C_FFP_KEY& key);
