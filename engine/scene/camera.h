#pragma once
// C_CAMERA: a point of view, the view and projection matrices a view sends for the pairs drawn
// with it. It is a C_OBJECT answering AsCamera so that a loader can attach it to the scene it
// belongs to (that node's owned resources delete it with the scene) and FindCamera can find it
// there; a camera made in code, like the application's, is owned by whoever made it.

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/render/view_interfaces.h"

class C_CAMERA : public C_OBJECT, public C_VIEW_CAMERA {
public:
    // The application's camera: pi / 4 vertically, a 4:3 screen, depth from 1 to 10000.
    static constexpr float kDefaultFovY = 0.7853982f;
    static constexpr float kDefaultAspect = 1.3333334f;
    static constexpr float kDefaultNear = 1.0f;
    static constexpr float kDefaultFar = 10000.0f;
    // The depth range of the screen projection.
    static constexpr float kScreenFar = 10000.0f;

    // Identity view and projection; set a projection before drawing with it.
    C_CAMERA() = default;
    ~C_CAMERA() override = default;

    C_CAMERA* AsCamera() override { return this; }

    C_MATRIX ViewMatrix() const override { return m_view; }
    C_MATRIX ProjectionMatrix() const override { return m_projection; }
    const C_MATRIX& View() const { return m_view; }
    const C_MATRIX& Projection() const { return m_projection; }
    void SetView(const C_MATRIX& view) { m_view = view; }
    void SetProjection(const C_MATRIX& projection) { m_projection = projection; }

    // Left-handed perspective: vertical field of view in radians, aspect = width / height.
    void SetPerspective(float fovY, float aspect, float zNear, float zFar);
    // Orthographic projection in pixels for the interface: (0, 0) is the top-left corner, y
    // grows downwards, depth from 0 to kScreenFar.
    void SetScreenProjection(float width, float height);

    // The camera's placement in the world: the inverse of the view matrix (the identity when
    // the view is singular).
    C_MATRIX WorldMatrix() const;
    // The translation of WorldMatrix.
    C_VECTOR3 Position() const;
    // Turns the camera where it stands to look along DIRECTION with UP as up.
    void LookAlong(const C_VECTOR3& direction, const C_VECTOR3& up);

    // The world ray through pixel (X, Y) of a WIDTH x HEIGHT screen: ORIGIN is the camera
    // position, DIRECTION is not normalised (the forward axis plus the pixel's offset). False,
    // and nothing written, for an empty screen or a projection that maps nothing to it.
    bool ScreenRay(float x, float y, float width, float height, C_VECTOR3* origin,
                   C_VECTOR3* direction) const;

private:
    C_MATRIX m_view = C_MATRIX::Identity();
    C_MATRIX m_projection = C_MATRIX::Identity();
};

// The first camera in the tree of OBJECT: OBJECT itself when it is a camera; for a node, the
// objects attached to it (its owned resources), then its children depth-first in child order,
// each searched the same way. Null when there is none (or OBJECT is null).
C_CAMERA* FindCamera(C_OBJECT* object);
