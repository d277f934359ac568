#pragma once
// C_BONE: a skeleton node of a skinned model. It carries no meshes; its render step loads the
// device's skinning palette slot of its bone index with offset x world, so the skinned meshes
// drawn after the skeleton follow it. Created by the .x reader in place of a frame whose name
// a SkinWeights block named; owned like any other node of the tree.

#include <cstdint>

#include "engine/scene/node.h"

class C_BONE : public C_NODE {
public:
    C_BONE* AsBone() override { return this; }

    uint32_t BoneIndex() const { return m_boneIndex; }
    void SetBoneIndex(uint32_t index) { m_boneIndex = index; }
    bool HasOffsetMatrix() const { return m_hasOffset != 0; }
    const C_MATRIX& OffsetMatrix() const { return m_offset; }
    void SetOffsetMatrix(const C_MATRIX& m) {
        m_offset = m;
        m_hasOffset = 1;
    }
    // The world matrix of the last render step.
    const C_MATRIX& WorldMatrix() const { return m_world; }
    // The palette matrix the render step sends: offset x world, or world without an offset.
    C_MATRIX PaletteMatrix(const C_MATRIX& world) const;

    // Renders the children (hidden or not: a hidden bone still poses its skin), then sends the
    // palette matrix to device slot bone index + C_MESH::kBoneIndexBias.
    void Render(C_VIEW& view) override;

private:
    uint32_t m_boneIndex = 0;
    C_MATRIX m_offset = C_MATRIX::Identity();
    C_MATRIX m_world = C_MATRIX::Identity();
    uint8_t m_hasOffset = 0;
};
