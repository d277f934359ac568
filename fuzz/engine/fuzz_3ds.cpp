// The 3D Studio reader over arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/formats/model_3ds.h"
#include "engine/render/render_context.h"
#include "fuzz/engine/models_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    C_RENDER_CONTEXT context;  // without a view: no textures
    const std::unique_ptr<C_GRO3D> root(
        Read3dsModel(context, data, static_cast<uint32_t>(size), "fuzz\\models\\input.3ds"));
    CheckModelTree(root.get());
    return 0;
}
