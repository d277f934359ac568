#pragma once
// The interfaces through which the view reaches what it draws and what it switches: the
// cameras and scene trees of its draw list, and the light slots of its render context. The
// rooms above implement them (cameras and nodes in the scene room), so a header of theirs
// needs this one and not the whole view.

#include <cstdint>

struct C_MATRIX;
class C_RENDER_DEVICE;
class C_VIEW;

// What a pair's camera gives the view: its view and projection matrices (the camera classes
// implement it).
class C_VIEW_CAMERA {
public:
    virtual ~C_VIEW_CAMERA() = default;
    virtual C_MATRIX ViewMatrix() const = 0;
    virtual C_MATRIX ProjectionMatrix() const = 0;
};

// What a pair's scene gives the view: a tree that draws itself through the view (the scene
// graph's nodes implement it).
class C_VIEW_SCENE {
public:
    virtual ~C_VIEW_SCENE() = default;
    virtual void Render(C_VIEW& view) = 0;
};

// What the view asks of the light slots its light masks switch (the render context answers for
// its slot table).
class C_VIEW_LIGHTS {
public:
    virtual ~C_VIEW_LIGHTS() = default;
    // One past the highest slot in use: the slots a light mask can switch.
    virtual uint32_t LightSlotsInUse() const = 0;
    // Sends every registered light to DEVICE (a new device, or one just reset).
    virtual void SendLights(C_RENDER_DEVICE& device) const = 0;
};
