/*
 * Poses a skeleton during the tree walk, composing matrices on the view's stack and loading device
 * palette slots.
 */
#include "engine/animation/bone.h"

#include "engine/render/mesh.h"
#include "engine/render/render_device.h"
#include "engine/render/view.h"

C_MATRIX C_BONE::PaletteMatrix(const C_MATRIX& world) const {
    return m_hasOffset ? m_offset * world : world;
}

void C_BONE::Render(C_VIEW& view) {
    C_MATRIX_STACK& stack = view.MatrixStack();
    stack.Push();
    stack.MultiplyLocal(LocalMatrix());
    RenderChildren(view);
    // Reads this bone's matrix, so children must pop what they push.
    m_world = stack.Top();
    view.Device().SetTransform(d3d::TS_WORLDMATRIX(m_boneIndex + C_MESH::kBoneIndexBias),
                               PaletteMatrix(m_world));
    stack.Pop();
}
