#pragma once
// C_MATERIAL: the device material of a mesh plus whether it has a specular colour (which
// decides the mesh's specular switch). Materials are shared by meshes and kept alive by
// reference counting (TM_REF_COUNTED): a new material has one reference, its creator's; the
// last Release deletes it. Never delete a material directly.

#include <cstdint>

#include "engine/core/ref_counted.h"
#include "engine/render/render_device.h"

class C_MATERIAL : public TM_REF_COUNTED<C_MATERIAL> {
public:
    // Diffuse and ambient (1, 1, 1, 1), specular and emissive (0, 0, 0, 1), power 1.
    C_MATERIAL();

    const C_DEVICE_MATERIAL& Data() const { return m_data; }
    // What a new material holds.
    static const C_DEVICE_MATERIAL& DefaultData();
    void SetDiffuse(const C_COLOR_VALUE& c) { m_data.diffuse = c; }
    void SetAmbient(const C_COLOR_VALUE& c) { m_data.ambient = c; }
    void SetEmissive(const C_COLOR_VALUE& c) { m_data.emissive = c; }
    void SetPower(float power) { m_data.power = power; }
    // Also marks the material as specular when any of r, g, b exceeds 0.0001.
    void SetSpecular(const C_COLOR_VALUE& c);
    bool HasSpecular() const { return m_hasSpecular != 0; }

private:
    friend class TM_REF_COUNTED<C_MATERIAL>;  // deletes it at the last Release
    ~C_MATERIAL() = default;

    C_DEVICE_MATERIAL m_data;
    uint8_t m_hasSpecular = 0;
};
