/*
 * Holds a mesh's device material; setting the specular colour also refreshes a flag that a mesh
 * reads only when it computes its lighting word.
 */
#include "engine/render/material.h"

const C_DEVICE_MATERIAL& C_MATERIAL::DefaultData() {
    static const C_DEVICE_MATERIAL kDefault = {
        {1.0f, 1.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 1.0f},
        1.0f,
    };
    return kDefault;
}

C_MATERIAL::C_MATERIAL() : TM_REF_COUNTED<C_MATERIAL>(1), m_data(DefaultData()) {}

void C_MATERIAL::SetSpecular(const C_COLOR_VALUE& c) {
    m_data.specular = c;
    constexpr float kThreshold = 0.0001f;
    m_hasSpecular = (c.r > kThreshold || c.g > kThreshold || c.b > kThreshold) ? 1 : 0;
}
