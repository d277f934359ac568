// The XML mesh reader over arbitrary text.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/formats/model_xml.h"
#include "fuzz/engine/models_fuzz_check.h"

// Parses the input into a model tree, then aborts if its mesh indices or array counts disagree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A larger size would be truncated by the uint32_t cast below.
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    const std::unique_ptr<C_GRO3D> root(
        ReadXmlMesh(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)));
    // A null root passes, as the check returns at once.
    CheckModelTree(root.get());
    return 0;
}
