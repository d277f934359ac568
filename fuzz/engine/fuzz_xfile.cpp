// The text .x reader over arbitrary bytes, read once as a model and once as an animation that
// is then bound to the model and played, so that sampling sees whatever keys were read.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/animation/animation.h"
#include "engine/formats/model_loader.h"
#include "engine/render/render_context.h"
#include "engine/scene/gro3d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    const auto* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<uint32_t>(size);
    C_RENDER_CONTEXT context;  // without a view: no textures
    const std::unique_ptr<C_GRO3D> model(
        ParseXText(context, "fuzz\\model.x", text, length, {.geometry = true}));
    const TM_REF<C_ANIMATION> source = TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::FromTree(
        ParseXText(context, "fuzz\\anim.x", text, length, {.animations = true})));
    TM_REF<C_ANIMATION> bound =
        TM_REF<C_ANIMATION>::Adopt(C_ANIMATION::Bind(model.get(), source.Get(), nullptr));
    if (bound) {
        SetAnimation(model.get(), bound.Get());
        for (uint32_t t = 1; t < 2000; t += 333) {
            UpdateAnimation(model.get(), t);
        }
        bound->SetRepeat(false);
        SetAnimation(model.get(), bound.Get());
        UpdateAnimation(model.get(), 1);
        UpdateAnimation(model.get(), 100000);
        bound->Finished();
        SetAnimation(model.get(), nullptr);
        bound.Reset();
    }
    return 0;
}
