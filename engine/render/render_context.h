#pragma once
// C_RENDER_CONTEXT: what textures, lights and particle systems are made in. The application
// owns one and hands it to whatever creates them (the model readers, the level, the fonts,
// the tools). It holds:
// - the view, and through it the device, once CreateView succeeded. Without a view every
//   creation of a texture fails and lights are registered but not sent;
// - the texture list: every live texture made in the context, which is also the cache of
//   textures loaded from files (C_TEXTURE::Get, C_TEXTURE::Find);
// - the table of the 32 light slots (a light's device index is its slot). The view asks the
//   context about it (C_VIEW_LIGHTS) to switch lights and to send them again to a new or reset
//   device;
// - the rule by which the morph reader finds the target models a morph file names, which the
//   application installs.
//
// Particle systems only take their vertex buffer from the context's device when made. Textures
// and lights reach back into their context when they are destroyed: all of them must be gone
// before the context is (the view may go first).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render_device.h"
#include "engine/render/view.h"

class C_LIGHT;
class C_TEXTURE;

// Where the model file NAME named by a morph file lies, given the morph file's folder (with its
// trailing separator) and path.
using F_MORPH_TARGET_PATH = std::string (*)(std::string_view name, std::string_view folder,
                                            std::string_view morphPath);

class C_RENDER_CONTEXT final : public C_VIEW_LIGHTS {
public:
    C_RENDER_CONTEXT() = default;
    ~C_RENDER_CONTEXT() override;
    C_RENDER_CONTEXT(const C_RENDER_CONTEXT&) = delete;
    C_RENDER_CONTEXT& operator=(const C_RENDER_CONTEXT&) = delete;

    // ---- the view ----
    // Makes the context's view on DEVICE (taken over) for SETTINGS (C_VIEW::Create); the
    // lights already registered are sent to the device. Null when the device is null or
    // refuses, or when the context has a view already: the program decides what to do then.
    C_VIEW* CreateView(std::unique_ptr<C_RENDER_DEVICE> device, const C_VIEW_SETTINGS& settings);
    // Destroys the view and its device; creations fail from then on, and the textures and
    // lights still alive no longer reach a device.
    void DestroyView();
    // The view, or null.
    C_VIEW* View() const { return m_view.get(); }

    // ---- the texture list (kept by C_TEXTURE) ----
    const std::vector<C_TEXTURE*>& Textures() const { return m_textures; }
    size_t TextureCount() const { return m_textures.size(); }
    void ListTexture(C_TEXTURE* texture);
    void UnlistTexture(const C_TEXTURE* texture);

    // ---- the light slots (kept by C_LIGHT) ----
    // Registers LIGHT in the first free slot, with DATA, the device light it keeps (sent again
    // whenever the device is new or reset, so it must live as long as the registration). The
    // slot, or -1 when every slot is taken.
    int32_t TakeLightSlot(C_LIGHT* light, const C_DEVICE_LIGHT* data);
    // Frees SLOT (out of range: nothing).
    void FreeLightSlot(uint32_t slot);
    // The light in SLOT, or null.
    C_LIGHT* LightAt(uint32_t slot) const;
    // One past the highest slot in use: the slots a light mask can switch.
    uint32_t LightSlotsInUse() const override;
    // Sends every registered light to DEVICE.
    void SendLights(C_RENDER_DEVICE& device) const override;

    // ---- the morph target rule ----
    // Null (the default): a target lies in the morph file's folder.
    void SetMorphTargetPathRule(F_MORPH_TARGET_PATH rule) { m_morphTargetPathRule = rule; }
    F_MORPH_TARGET_PATH MorphTargetPathRule() const { return m_morphTargetPathRule; }

private:
    struct C_LIGHT_SLOT {
        C_LIGHT* light = nullptr;
        const C_DEVICE_LIGHT* data = nullptr;
    };

    std::unique_ptr<C_VIEW> m_view;
    std::vector<C_TEXTURE*> m_textures;
    C_LIGHT_SLOT m_lightSlots[d3d::kMaxLights] = {};
    F_MORPH_TARGET_PATH m_morphTargetPathRule = nullptr;
};
