#pragma once
// C_LIGHT: a device light and its slot. Every light is made in a render context
// (render_context.h): creating it registers it in the first free of the context's 32 light
// slots (its device index) and sends it to the device of the context's view, if there is one
// (the context sends it when its view is made, and again after every device reset); a light
// created when every slot is taken keeps index -1 and is never switched on. Nodes switch lights
// on for their subtree through their light masks (bit i = device index i). The context answers
// which light holds a slot (C_RENDER_CONTEXT::LightAt) and how many slots are in use.
//
// Lights are reference-counted (TM_REF_COUNTED): a new light has one reference, its creator's;
// the last Release switches it off, frees its slot and deletes it. Never delete a light
// directly.

#include <cstdint>

#include "engine/core/ref_counted.h"
#include "engine/render/render_device.h"

class C_RENDER_CONTEXT;

class C_LIGHT : public TM_REF_COUNTED<C_LIGHT> {
public:
    static constexpr uint32_t kSlots = d3d::kMaxLights;

    // A white directional light pointing down +z, registered in CONTEXT when a slot is free.
    static C_LIGHT* New(C_RENDER_CONTEXT& context);

    const C_DEVICE_LIGHT& Data() const { return m_data; }
    // Stores DATA and, when registered, sends it to the device again.
    void SetData(const C_DEVICE_LIGHT& data);
    // The slot, or -1 when none was free.
    int32_t DeviceIndex() const { return m_deviceIndex; }
    bool Enabled() const { return m_enabled != 0; }
    void SetEnabled(bool enabled) { m_enabled = enabled ? 1 : 0; }
    // Scene-export data the device does not use: whether the light casts shadows, and its
    // intensity (already applied to the colours by whoever fills the data).
    bool Shadows() const { return m_shadows != 0; }
    void SetShadows(bool shadows) { m_shadows = shadows ? 1 : 0; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }

private:
    friend class TM_REF_COUNTED<C_LIGHT>;  // deletes it at the last Release

    explicit C_LIGHT(C_RENDER_CONTEXT& context);
    ~C_LIGHT();

    // The context whose slot table holds the light.
    C_RENDER_CONTEXT& m_context;
    C_DEVICE_LIGHT m_data;
    int32_t m_deviceIndex = -1;
    uint8_t m_enabled = 1;
    uint8_t m_shadows = 0;
    float m_intensity = 1.0f;
};
