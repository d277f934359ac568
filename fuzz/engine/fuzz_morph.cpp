// The morph file reader over arbitrary bytes (targets are looked for beside the fixtures, so
// named models load), then played on a mesh of its own.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/animation/morph.h"
#include "engine/formats/morph_file.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    C_RENDER_CONTEXT context;  // without a view: no textures
    std::unique_ptr<C_MORPH> morph =
        ReadMorphText(context, VORN_FUZZ_FIXTURES "/face.vmh", reinterpret_cast<const char*>(data),
                      static_cast<uint32_t>(size));
    if (morph) {
        const TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
        morph->Attach(mesh.Get());
        for (int i = 0; i < 8; ++i) {
            morph->Advance(0.3f);
        }
        morph->SetRepeat(true);
        morph->Attach(mesh.Get());
        for (int i = 0; i < 8; ++i) {
            morph->Advance(0.7f);
        }
        morph.reset();  // before the mesh it is attached to
    }
    return 0;
}
