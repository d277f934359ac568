#include "engine/render/light.h"

#include "engine/render/view.h"

namespace {

// The program's light slots (a light's device index is its slot).
C_LIGHT* g_slots[C_LIGHT::kSlots] = {};

}  // namespace

C_LIGHT* C_LIGHT::New() {
    return new C_LIGHT();
}

C_LIGHT::C_LIGHT() : TM_REF_COUNTED<C_LIGHT>(1) {
    m_data.type = d3d::LIGHT_DIRECTIONAL;
    m_data.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m_data.direction = {0.0f, 0.0f, 1.0f};
    m_data.range = 1000.0f;
    m_data.attenuation0 = 1.0f;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (!g_slots[slot]) {
            g_slots[slot] = this;
            m_deviceIndex = static_cast<int32_t>(slot);
            break;
        }
    }
    if (m_deviceIndex >= 0 && C_VIEW::Main()) {
        C_VIEW::Main()->Device().SetLight(static_cast<uint32_t>(m_deviceIndex), m_data);
    }
}

C_LIGHT::~C_LIGHT() {
    if (m_deviceIndex >= 0) {
        // A later light in this slot must not find it switched on.
        if (C_VIEW::Main()) {
            C_VIEW::Main()->SwitchLightOff(static_cast<uint32_t>(m_deviceIndex));
        }
        g_slots[m_deviceIndex] = nullptr;
    }
}

void C_LIGHT::SetData(const C_DEVICE_LIGHT& data) {
    m_data = data;
    if (m_deviceIndex >= 0 && C_VIEW::Main()) {
        C_VIEW::Main()->Device().SetLight(static_cast<uint32_t>(m_deviceIndex), m_data);
    }
}

C_LIGHT* C_LIGHT::AtSlot(uint32_t slot) {
    return slot < kSlots ? g_slots[slot] : nullptr;
}

uint32_t C_LIGHT::SlotsInUse() {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (g_slots[slot]) {
            count = slot + 1;
        }
    }
    return count;
}

void C_LIGHT::SendAll(C_RENDER_DEVICE& device) {
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        if (g_slots[slot]) {
            device.SetLight(slot, g_slots[slot]->m_data);
        }
    }
}
