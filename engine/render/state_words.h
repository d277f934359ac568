#pragma once
// The packed render-state words a mesh carries and the view caches: each word stands for a few
// device states, so the view can tell with one comparison whether anything of that group must
// be sent. The layouts below are the ones the engine's data and node overrides use.

#include <cstdint>

#include "engine/render/render_device.h"

namespace state_word {

// fill: bit 0 set = wireframe, clear = solid; bit 1 set = depth only: no colour is written
// (RS_COLORWRITEENABLE 0), for a scene whose colours a pre-rendered picture gives but whose
// depth hides what is drawn after it. A node override cannot take the depth-only bit away.
constexpr uint32_t kFillWireframe = 1u << 0;
constexpr uint32_t kFillDepthOnly = 1u << 1;

// depth: bit 0 test, bit 1 write, bit 2 "function given" with the function in bits 3..5
// (without it the function is CMP_ALWAYS).
constexpr uint32_t kDepthTest = 1u << 0;
constexpr uint32_t kDepthWrite = 1u << 1;
constexpr uint32_t kDepthHasFunc = 1u << 2;
constexpr uint32_t kDepthFuncShift = 3;
constexpr uint32_t kDepthFuncMask = 7u << kDepthFuncShift;
// SWITCHES: kDepthTest, kDepthWrite, both or none (0).
constexpr uint32_t MakeDepth(uint32_t switches, uint32_t func) {
    return (switches & (kDepthTest | kDepthWrite)) | kDepthHasFunc |
           ((func << kDepthFuncShift) & kDepthFuncMask);
}
// Test and write on, less-equal: the default.
constexpr uint32_t kDepthDefault = MakeDepth(kDepthTest | kDepthWrite, d3d::CMP_LESSEQUAL);  // 39
// Test on, write off, less-equal: what the depth override of the special word puts in place.
constexpr uint32_t kDepthOverride = MakeDepth(kDepthTest, d3d::CMP_LESSEQUAL);  // 37
constexpr uint32_t DepthFunc(uint32_t depth) {
    return (depth & kDepthHasFunc) ? (depth & kDepthFuncMask) >> kDepthFuncShift : d3d::CMP_ALWAYS;
}

// stencil: bit 0 on (greater-equal against the reference, replace on pass), reference in
// bits 8..15.
constexpr uint32_t kStencilOn = 1u << 0;
constexpr uint32_t kStencilRefShift = 8;
constexpr uint32_t MakeStencil(bool on, uint32_t reference) {
    return (on ? kStencilOn : 0) | ((reference & 0xFF) << kStencilRefShift);
}
constexpr uint32_t StencilRef(uint32_t stencil) {
    return (stencil >> kStencilRefShift) & 0xFF;
}

// blend: bit 0 alpha test, bit 1 alpha blending with the source factor in bits 2..5 and the
// destination factor in bits 6..9 (kept while blending is off).
constexpr uint32_t kBlendAlphaTest = 1u << 0;
constexpr uint32_t kBlendAlphaBlend = 1u << 1;
constexpr uint32_t kBlendSrcShift = 2;
constexpr uint32_t kBlendDestShift = 6;
constexpr uint32_t kBlendFactorsMask = 0xFFu << kBlendSrcShift;
// SWITCHES: kBlendAlphaTest, kBlendAlphaBlend, both or none (0).
constexpr uint32_t MakeBlend(uint32_t switches, uint32_t src, uint32_t dest) {
    return (switches & (kBlendAlphaTest | kBlendAlphaBlend)) | ((src & 0xF) << kBlendSrcShift) |
           ((dest & 0xF) << kBlendDestShift);
}
constexpr uint32_t BlendSrc(uint32_t blend) {
    return (blend >> kBlendSrcShift) & 0xF;
}
constexpr uint32_t BlendDest(uint32_t blend) {
    return (blend >> kBlendDestShift) & 0xF;
}
// Both off, source alpha and inverse source alpha stored.
constexpr uint32_t kBlendDefault = MakeBlend(0, d3d::BLEND_SRCALPHA, d3d::BLEND_INVSRCALPHA);

// lighting: bit 0 lighting, bit 1 specular.
constexpr uint32_t kLighting = 1u << 0;
constexpr uint32_t kSpecular = 1u << 1;

// vertex blend: bits 0..2 the number of blend weights, bit 3 indexed blending.
constexpr uint32_t kVertexBlendCountMask = 7;
constexpr uint32_t kVertexBlendIndexed = 1u << 3;

// special: bit 0 depth override (depth word replaced by kDepthOverride), bit 1 tweening.
constexpr uint32_t kSpecialDepthOverride = 1u << 0;
constexpr uint32_t kSpecialTweening = 1u << 1;

// stage colour and stage alpha: operation in bits 0..4, argument 1 in bits 5..10, argument 2
// in bits 11..16.
constexpr uint32_t MakeStageOp(uint32_t op, uint32_t arg1, uint32_t arg2) {
    return (op & 0x1F) | ((arg1 & 0x3F) << 5) | ((arg2 & 0x3F) << 11);
}
constexpr uint32_t StageOp(uint32_t word) {
    return word & 0x1F;
}
constexpr uint32_t StageArg1(uint32_t word) {
    return (word >> 5) & 0x3F;
}
constexpr uint32_t StageArg2(uint32_t word) {
    return (word >> 11) & 0x3F;
}
constexpr uint32_t kStageDisabled = MakeStageOp(d3d::TOP_DISABLE, d3d::TA_CURRENT, d3d::TA_CURRENT);
constexpr uint32_t kStageModulateTexture =
    MakeStageOp(d3d::TOP_MODULATE, d3d::TA_TEXTURE, d3d::TA_CURRENT);

// stage sampler: minification filter bits 0..2, magnification bits 3..5, addressing (u and v)
// bits 6..8, texture-coordinate index bits 9..11 with its generation mode in bits 12..13 (sent
// as bits 16..17), texture-transform flags bits 14..21.
constexpr uint32_t kSamplerMinShift = 0;
constexpr uint32_t kSamplerMagShift = 3;
constexpr uint32_t kSamplerAddressShift = 6;
constexpr uint32_t kSamplerTexCoordShift = 9;
constexpr uint32_t kSamplerTexGenShift = 12;
constexpr uint32_t kSamplerTransformShift = 14;
constexpr uint32_t kSamplerFilterMask = (7u << kSamplerMinShift) | (7u << kSamplerMagShift);
constexpr uint32_t MakeSampler(uint32_t minFilter, uint32_t magFilter, uint32_t address,
                               uint32_t texCoordIndex, uint32_t texGen = 0,
                               uint32_t transformFlags = 0) {
    return ((minFilter & 7) << kSamplerMinShift) | ((magFilter & 7) << kSamplerMagShift) |
           ((address & 7) << kSamplerAddressShift) |
           ((texCoordIndex & 7) << kSamplerTexCoordShift) | ((texGen & 3) << kSamplerTexGenShift) |
           ((transformFlags & 0xFF) << kSamplerTransformShift);
}
constexpr uint32_t SamplerMin(uint32_t w) {
    return (w >> kSamplerMinShift) & 7;
}
constexpr uint32_t SamplerMag(uint32_t w) {
    return (w >> kSamplerMagShift) & 7;
}
constexpr uint32_t SamplerAddress(uint32_t w) {
    return (w >> kSamplerAddressShift) & 7;
}
// The D3DTSS_TEXCOORDINDEX value: index OR generation mode in bits 16..17.
constexpr uint32_t SamplerTexCoordIndex(uint32_t w) {
    return ((w >> kSamplerTexCoordShift) & 7) | (((w >> kSamplerTexGenShift) & 3) << 16);
}
constexpr uint32_t SamplerTransformFlags(uint32_t w) {
    return (w >> kSamplerTransformShift) & 0xFF;
}
// The same sampler with both filters replaced.
constexpr uint32_t WithFilters(uint32_t w, uint32_t filter) {
    return (w & ~kSamplerFilterMask) | ((filter & 7) << kSamplerMinShift) |
           ((filter & 7) << kSamplerMagShift);
}
constexpr uint32_t DefaultSampler(uint32_t stage) {
    return MakeSampler(d3d::TEXF_LINEAR, d3d::TEXF_LINEAR, d3d::TADDRESS_WRAP, stage);
}

}  // namespace state_word

// The words of one mesh or of the view's cache. Defaults are the device's default states.
struct C_STATE_WORDS {
    static constexpr uint32_t kStages = d3d::kMaxTextureStages;

    uint32_t fill = 0;
    uint32_t depth = state_word::kDepthDefault;
    uint32_t stencil = 0;
    uint32_t blend = state_word::kBlendDefault;
    uint32_t lighting = 0;
    uint32_t vertexBlend = 0;
    uint32_t special = 0;
    uint32_t stageColor[kStages] = {state_word::kStageDisabled, state_word::kStageDisabled,
                                    state_word::kStageDisabled, state_word::kStageDisabled};
    uint32_t stageAlpha[kStages] = {state_word::kStageDisabled, state_word::kStageDisabled,
                                    state_word::kStageDisabled, state_word::kStageDisabled};
    uint32_t stageSampler[kStages] = {state_word::DefaultSampler(0), state_word::DefaultSampler(1),
                                      state_word::DefaultSampler(2), state_word::DefaultSampler(3)};
};
