#pragma once
// Readers of the two subsets of the ASCII scene export (ASE) that give a level its point of view
// and its lights. Both take the text in memory (LoadFromMemory; LoadFromFile opens a file plain
// or in its .vz form first) and read as far as the text is sound: a value cut off by the end or
// by another keyword drops that value and reading goes on from the keyword. Each object block is
// read on its own, so the transforms of other objects never leak into a camera or a light.
// ASE coordinates have z up: a point (x, y, z) of the file becomes (x, z, y). What they drop or
// stop at is told on the warning channel (io/warnings.h) under the file name they were given.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref_counted.h"
#include "engine/render/render_device.h"

class C_CAMERA;
class C_GRO3D;
class C_LIGHT;
class C_RENDER_CONTEXT;

// How the camera object of a file places its camera.
enum class E_ASE_CAMERA_KIND : uint8_t {
    kNone,    // no camera was read
    kTarget,  // position and target, looking at the target with y up
    kFree,    // a full node transform
};

// Reads the first camera object of an ASE text (reading state lives in the reader; one reader
// may read several texts, one after the other).
class C_ASE_CAMERA_READER {
public:
    // The ASE aspect the horizontal field of view of a file is converted with.
    static constexpr float kAspect = 1.3333334f;

    // FILE_NAME names the texts read from memory in warnings.
    explicit C_ASE_CAMERA_READER(std::string_view fileName = {}) : m_fileName(fileName) {}

    // A new camera owned by the caller, or null when the text has no camera object or no
    // camera type. The projection is set from the file's field of view, near and far.
    std::unique_ptr<C_CAMERA> LoadFromMemory(const char* text, uint32_t length);
    // The same for the file NAME (a game path) or, when it is missing, its .vz form; NAME then
    // names the texts in warnings.
    std::unique_ptr<C_CAMERA> LoadFromFile(const char* name);
    // The kind of the camera last read (kNone after a text without one).
    E_ASE_CAMERA_KIND Kind() const { return m_kind; }

    // The vertical field of view of a horizontal one on a kAspect screen.
    static float VerticalFov(float horizontalFov);

private:
    class C_STATE;
    std::string m_fileName;
    E_ASE_CAMERA_KIND m_kind = E_ASE_CAMERA_KIND::kNone;
};

// One light of an ASE lights file, as read: the device light, its intensity (already applied
// to the diffuse colour) and its shadow flag.
struct C_ASE_LIGHT {
    C_DEVICE_LIGHT data;
    float intensity = 1.0f;
    uint8_t shadows = 0;
};

// Reads the light objects of an ASE text into records, without touching the device or the
// light slots (what the group below turns into lights).
class C_ASE_LIGHTS_READER {
public:
    // FILE_NAME names the texts read in warnings.
    explicit C_ASE_LIGHTS_READER(std::string_view fileName = {}) : m_fileName(fileName) {}

    // Replaces Lights() by the point and directional lights of TEXT, in file order. A light
    // type other than those ends the reading; the lights before it stay.
    void LoadFromMemory(const char* text, uint32_t length);
    const std::vector<C_ASE_LIGHT>& Lights() const { return m_lights; }

private:
    class C_STATE;
    std::string m_fileName;
    std::vector<C_ASE_LIGHT> m_lights;
};

// The lights read from one file, made in one render context. Each is registered in the first
// free of the context's 32 light slots when it is made (and sent to the device of the
// context's view); the group holds one reference to each and releases them with itself, which
// frees their slots.
class C_LIGHT_GROUP {
public:
    // The lights are made in CONTEXT, which outlives the group.
    explicit C_LIGHT_GROUP(C_RENDER_CONTEXT& context);
    ~C_LIGHT_GROUP();
    C_LIGHT_GROUP(const C_LIGHT_GROUP&) = delete;
    C_LIGHT_GROUP& operator=(const C_LIGHT_GROUP&) = delete;

    // Makes a light of each record (its data, shadow flag and intensity) and appends it. Lights
    // made when every slot is taken stay without a slot (device index -1).
    void AddLights(const std::vector<C_ASE_LIGHT>& records);
    // Reads TEXT (C_ASE_LIGHTS_READER) and adds its lights; the number of lights added.
    // FILE_NAME names the text in warnings.
    int32_t LoadFromMemory(const char* text, uint32_t length, std::string_view fileName = {});
    // The same for the file NAME (a game path) or, when it is missing, its .vz form; 0 when
    // neither can be read.
    int32_t LoadFromFile(const char* name);
    // Releases every light.
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(m_lights.size()); }
    // Null for an index out of range.
    C_LIGHT* At(int32_t index) const {
        return index >= 0 && index < Count() ? m_lights[static_cast<size_t>(index)].Get() : nullptr;
    }

    // Lets every light of the group shine on what is drawn under NODE (its light bits).
    void ShineOn(C_GRO3D* node) const;

private:
    C_RENDER_CONTEXT& m_context;
    std::vector<TM_REF<C_LIGHT>> m_lights;
};
