// The resource script over arbitrary bytes, run over the resource fixture folder so that the
// files a script names are really loaded, bound, moved and released.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/animation/animation.h"
#include "engine/formats/resource_script.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    C_RENDER_CONTEXT context;  // without a view: no textures
    C_GRO3D root;
    // A node from outside, as the level registers its characters; it outlives the registry.
    C_GRO3D outside;
    outside.SetName("Lid");
    {
        C_RESOURCE_REGISTRY registry(context);
        registry.SetLevelFolder(VORN_FIXTURES_DIR "/engine/resources/");
        registry.SetResourceRoot(&root);
        registry.RegisterGR("GR_ZIMPET", &outside);
        registry.RunResourceScriptText(reinterpret_cast<const char*>(data),
                                       static_cast<uint32_t>(size));
        if (registry.Replacements().size() > C_RESOURCE_REGISTRY::kMaxReplacements) {
            std::abort();
        }
        for (const C_RESOURCE_REGISTRY::C_LISTED& listed : registry.ObjectList()) {
            if ((listed.node == nullptr) == (listed.animation == nullptr)) {
                std::abort();
            }
        }
        // The names the fixture script uses, played as the scenario would.
        registry.PlayAnimationOnGR("CRATE", "CRATE_LIFT");
        registry.PlayAnimationOnGR("GR_ZIMPET", "LIFT");
        UpdateAnimation(&root, 100);
        UpdateAnimation(&outside, 100);
        registry.DefaultAnimations().Manage(200);
    }
    if (root.Children().Count() != 0) {
        std::abort();
    }
    return 0;
}
