/*
 * Keeps a light's parameters in step with the device slot it holds, from construction through each
 * SetData until the destructor gives the slot back. Without a slot or a view the data is only
 * stored.
 */
#include "engine/render/light.h"

#include "engine/render/render_context.h"

C_LIGHT* C_LIGHT::New(C_RENDER_CONTEXT& context) {
    return new C_LIGHT(context);
}

C_LIGHT::C_LIGHT(C_RENDER_CONTEXT& context) : TM_REF_COUNTED<C_LIGHT>(1), m_context(context) {
    m_data.type = d3d::LIGHT_DIRECTIONAL;
    m_data.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_data.direction = {0.0f, 0.0f, 1.0f};
    m_data.range = 1000.0f;
    m_data.attenuation0 = 1.0f;
    // The context is given the address of m_data, so the fields are filled in before registration.
    m_deviceIndex = m_context.TakeLightSlot(this, &m_data);
    if (m_deviceIndex >= 0 && m_context.View()) {
        m_context.View()->Device().SetLight(static_cast<uint32_t>(m_deviceIndex), m_data);
    }
}

C_LIGHT::~C_LIGHT() {
    if (m_deviceIndex >= 0) {
        // A later light in this slot must not find it switched on.
        if (C_VIEW* view = m_context.View()) {
            view->SwitchLightOff(static_cast<uint32_t>(m_deviceIndex));
        }
        m_context.FreeLightSlot(static_cast<uint32_t>(m_deviceIndex));
    }
}

void C_LIGHT::SetData(const C_DEVICE_LIGHT& data) {
    m_data = data;
    if (m_deviceIndex >= 0 && m_context.View()) {
        m_context.View()->Device().SetLight(static_cast<uint32_t>(m_deviceIndex), m_data);
    }
}
