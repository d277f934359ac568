/*
 * Owns the single view and keeps two tables of borrowed pointers, the listed textures and the
 * registered lights. A light's slot number is also its device index, so entries stay put: freeing
 * one leaves a gap that a later registration fills. SendLights replays the occupied slots to a
 * device.
 */
#include "engine/render/render_context.h"

#include <algorithm>

C_RENDER_CONTEXT::~C_RENDER_CONTEXT() = default;

C_VIEW* C_RENDER_CONTEXT::CreateView(std::unique_ptr<C_RENDER_DEVICE> device,
                                     const C_VIEW_SETTINGS& settings) {
    // DEVICE was taken by value, so a refused call destroys it while the existing view stays.
    if (m_view) {
        return nullptr;
    }
    m_view = C_VIEW::Create(std::move(device), settings, this);
    return m_view.get();
}

void C_RENDER_CONTEXT::DestroyView() {
    m_view.reset();
}

void C_RENDER_CONTEXT::ListTexture(C_TEXTURE* texture) {
    m_textures.push_back(texture);
}

void C_RENDER_CONTEXT::UnlistTexture(const C_TEXTURE* texture) {
    // Unlisting a texture that isn't in the list changes nothing.
    m_textures.erase(std::remove(m_textures.begin(), m_textures.end(), texture), m_textures.end());
}

int32_t C_RENDER_CONTEXT::TakeLightSlot(C_LIGHT* light, const C_DEVICE_LIGHT* data) {
    for (uint32_t slot = 0; slot < d3d::kMaxLights; ++slot) {
        if (!m_lightSlots[slot].light) {
            m_lightSlots[slot] = {light, data};
            return static_cast<int32_t>(slot);
        }
    }
    return -1;
}

void C_RENDER_CONTEXT::FreeLightSlot(uint32_t slot) {
    if (slot < d3d::kMaxLights) {
        m_lightSlots[slot] = {};
    }
}

C_LIGHT* C_RENDER_CONTEXT::LightAt(uint32_t slot) const {
    return slot < d3d::kMaxLights ? m_lightSlots[slot].light : nullptr;
}

uint32_t C_RENDER_CONTEXT::LightSlotsInUse() const {
    uint32_t count = 0;
    for (uint32_t slot = 0; slot < d3d::kMaxLights; ++slot) {
        if (m_lightSlots[slot].light) {
            // Gaps count too: with only slots 0 and 5 taken the result is 6, not 2.
            count = slot + 1;
        }
    }
    return count;
}

void C_RENDER_CONTEXT::SendLights(C_RENDER_DEVICE& device) const {
    for (uint32_t slot = 0; slot < d3d::kMaxLights; ++slot) {
        if (m_lightSlots[slot].light) {
            device.SetLight(slot, *m_lightSlots[slot].data);
        }
    }
}
