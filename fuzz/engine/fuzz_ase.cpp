// The ASE camera and lights readers over arbitrary bytes, and the light group that registers
// what they read in the light slots.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/formats/ase_reader.h"
#include "engine/render/light.h"
#include "engine/render/render_context.h"
#include "engine/scene/camera.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    const auto* text = reinterpret_cast<const char*>(data);
    const auto length = static_cast<uint32_t>(size);

    C_ASE_CAMERA_READER cameraReader;
    const std::unique_ptr<C_CAMERA> camera = cameraReader.LoadFromMemory(text, length);
    if ((camera != nullptr) != (cameraReader.Kind() != E_ASE_CAMERA_KIND::kNone)) {
        std::abort();
    }
    if (camera) {
        C_VECTOR3 origin;
        C_VECTOR3 direction;
        camera->ScreenRay(17.0f, 400.0f, 1024.0f, 768.0f, &origin, &direction);
    }

    C_ASE_LIGHTS_READER lightsReader;
    lightsReader.LoadFromMemory(text, length);
    C_RENDER_CONTEXT context;
    {
        C_LIGHT_GROUP group(context);
        group.AddLights(lightsReader.Lights());
        if (static_cast<size_t>(group.Count()) != lightsReader.Lights().size()) {
            std::abort();
        }
    }
    // The group gave every slot back.
    if (context.LightSlotsInUse() != 0) {
        std::abort();
    }
    return 0;
}
