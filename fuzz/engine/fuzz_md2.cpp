// The Quake II model reader over arbitrary bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "engine/formats/model_md2.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "fuzz/engine/models_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    C_RENDER_CONTEXT context;  // without a view: no skin
    const std::unique_ptr<C_GRO3D> root(ReadMd2Model(context, data, static_cast<uint32_t>(size)));
    CheckModelTree(root.get());
    if (root) {
        // Every frame has the first frame's vertex count and faces.
        const std::vector<C_MESH*> frames = Md2FrameMeshes(*root);
        for (const C_MESH* frame : frames) {
            if (frame->Positions().size() != frames[0]->Positions().size() ||
                frame->Faces().size() != frames[0]->Faces().size()) {
                std::abort();
            }
        }
    }
    return 0;
}
