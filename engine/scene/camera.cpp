/*
 * Builds the view and projection matrices a view reads, and turns screen pixels back into world
 * rays. Those two matrices are the only state: position and axes are recovered by inverting the
 * view matrix on each call. The search at the end walks a scene tree for a camera attached to it.
 */
#include "engine/scene/camera.h"

#include <cmath>

#include "engine/scene/node.h"

void C_CAMERA::SetPerspective(float fovY, float aspect, float zNear, float zFar) {
    m_projection = MatrixPerspectiveFovLH(fovY, aspect, zNear, zFar);
}

void C_CAMERA::SetScreenProjection(float width, float height) {
    m_projection = MatrixOrthoOffCenterLH(0.0f, width, height, 0.0f, 0.0f, kScreenFar);
}

C_MATRIX C_CAMERA::WorldMatrix() const {
    return MatrixInverse(m_view);
}

C_VECTOR3 C_CAMERA::Position() const {
    return WorldMatrix().Translation();
}

void C_CAMERA::LookAlong(const C_VECTOR3& direction, const C_VECTOR3& up) {
    // Taken before m_view is overwritten, because the position exists only inside the view matrix.
    const C_VECTOR3 position = Position();
    m_view = MatrixLookAtLH(position, position + direction, up);
}

bool C_CAMERA::ScreenRay(float x, float y, float width, float height, C_VECTOR3* origin,
                         C_VECTOR3* direction) const {
    const float xScale = m_projection.m[0][0];
    const float yScale = m_projection.m[1][1];
    // The negated comparisons refuse a NaN size as well as zero and negative ones; a zero scale
    // would be divided by below.
    if (!(width > 0.0f) || !(height > 0.0f) || xScale == 0.0f || yScale == 0.0f) {
        return false;
    }
    // With width 800, x = 400 gives 0 and x = 800 gives 1 / xScale, the sideways offset at depth
    // 1. The next line flips the sign because pixel y grows downwards: y = 0 gives +1 / yScale.
    const float px = (2.0f * x / width - 1.0f) / xScale;
    const float py = -(2.0f * y / height - 1.0f) / yScale;
    const C_MATRIX world = WorldMatrix();
    const C_VECTOR3 right{world.m[0][0], world.m[0][1], world.m[0][2]};
    const C_VECTOR3 up{world.m[1][0], world.m[1][1], world.m[1][2]};
    const C_VECTOR3 forward{world.m[2][0], world.m[2][1], world.m[2][2]};
    if (origin) {
        *origin = world.Translation();
    }
    if (direction) {
        *direction = px * right + py * up + forward;
    }
    return true;
}

C_CAMERA* FindCamera(C_OBJECT* object) {
    if (!object) {
        return nullptr;
    }
    if (C_CAMERA* camera = object->AsCamera()) {
        return camera;
    }
    C_NODE* node = object->AsNode();
    if (!node) {
        return nullptr;
    }
    if (const auto* attached = node->OwnedResources()) {
        for (C_OBJECT* resource : *attached) {
            if (C_CAMERA* camera = resource->AsCamera()) {
                return camera;
            }
        }
    }
    for (C_OBJECT* child : node->Children()) {
        if (C_CAMERA* camera = FindCamera(child)) {
            return camera;
        }
    }
    return nullptr;
}
