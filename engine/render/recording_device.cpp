/*
 * Stands in for a graphics device without drawing anything: it stores the states, bindings and
 * resource bytes it is given, counts calls and, while logging is on, appends a line of text per
 * call. Resources point back to the device and are listed in its sets, so whichever side is
 * destroyed first unhooks the other. Draws need an open scene and a bound stream 0, and are
 * checked against the bound buffers before they are accepted. Counters can be set to make coming
 * calls fail; a lost device stays lost until a Reset succeeds.
 */
#include "engine/render/recording_device.h"

#include <cstdio>

namespace {

// One past the last world matrix, because the transform number itself is the index into the table.
// The view, projection and texture transforms lie below the world matrices.
constexpr uint32_t kTransformSlots = d3d::TS_WORLDMATRIX(d3d::kWorldMatrixCount);
// Nothing the engine makes comes near; a larger request is a fault, refused like a device
// that is out of memory.
constexpr uint32_t kMaxResourceBytes = 256u << 20;

// One row of a lookup table. The tables are searched from the front, so their rows need no
// particular order.
struct C_NAME {
    uint32_t value;
    const char* name;
};

constexpr C_NAME kRenderStateNames[] = {
    {d3d::RS_ZENABLE, "ZENABLE"},
    {d3d::RS_FILLMODE, "FILLMODE"},
    {d3d::RS_SHADEMODE, "SHADEMODE"},
    {d3d::RS_ZWRITEENABLE, "ZWRITEENABLE"},
    {d3d::RS_ALPHATESTENABLE, "ALPHATESTENABLE"},
    {d3d::RS_SRCBLEND, "SRCBLEND"},
    {d3d::RS_DESTBLEND, "DESTBLEND"},
    {d3d::RS_CULLMODE, "CULLMODE"},
    {d3d::RS_ZFUNC, "ZFUNC"},
    {d3d::RS_ALPHAREF, "ALPHAREF"},
    {d3d::RS_ALPHAFUNC, "ALPHAFUNC"},
    {d3d::RS_DITHERENABLE, "DITHERENABLE"},
    {d3d::RS_ALPHABLENDENABLE, "ALPHABLENDENABLE"},
    {d3d::RS_FOGENABLE, "FOGENABLE"},
    {d3d::RS_SPECULARENABLE, "SPECULARENABLE"},
    {d3d::RS_STENCILENABLE, "STENCILENABLE"},
    {d3d::RS_STENCILFAIL, "STENCILFAIL"},
    {d3d::RS_STENCILZFAIL, "STENCILZFAIL"},
    {d3d::RS_STENCILPASS, "STENCILPASS"},
    {d3d::RS_STENCILFUNC, "STENCILFUNC"},
    {d3d::RS_STENCILREF, "STENCILREF"},
    {d3d::RS_STENCILMASK, "STENCILMASK"},
    {d3d::RS_STENCILWRITEMASK, "STENCILWRITEMASK"},
    {d3d::RS_TEXTUREFACTOR, "TEXTUREFACTOR"},
    {d3d::RS_LIGHTING, "LIGHTING"},
    {d3d::RS_AMBIENT, "AMBIENT"},
    {d3d::RS_COLORVERTEX, "COLORVERTEX"},
    {d3d::RS_LOCALVIEWER, "LOCALVIEWER"},
    {d3d::RS_NORMALIZENORMALS, "NORMALIZENORMALS"},
    {d3d::RS_DIFFUSEMATERIALSOURCE, "DIFFUSEMATERIALSOURCE"},
    {d3d::RS_SPECULARMATERIALSOURCE, "SPECULARMATERIALSOURCE"},
    {d3d::RS_AMBIENTMATERIALSOURCE, "AMBIENTMATERIALSOURCE"},
    {d3d::RS_EMISSIVEMATERIALSOURCE, "EMISSIVEMATERIALSOURCE"},
    {d3d::RS_VERTEXBLEND, "VERTEXBLEND"},
    {d3d::RS_INDEXEDVERTEXBLENDENABLE, "INDEXEDVERTEXBLENDENABLE"},
    {d3d::RS_COLORWRITEENABLE, "COLORWRITEENABLE"},
    {d3d::RS_TWEENFACTOR, "TWEENFACTOR"},
    {d3d::RS_BLENDOP, "BLENDOP"},
};

constexpr C_NAME kStageStateNames[] = {
    {d3d::TSS_COLOROP, "COLOROP"},
    {d3d::TSS_COLORARG1, "COLORARG1"},
    {d3d::TSS_COLORARG2, "COLORARG2"},
    {d3d::TSS_ALPHAOP, "ALPHAOP"},
    {d3d::TSS_ALPHAARG1, "ALPHAARG1"},
    {d3d::TSS_ALPHAARG2, "ALPHAARG2"},
    {d3d::TSS_BUMPENVMAT00, "BUMPENVMAT00"},
    {d3d::TSS_BUMPENVMAT01, "BUMPENVMAT01"},
    {d3d::TSS_BUMPENVMAT10, "BUMPENVMAT10"},
    {d3d::TSS_BUMPENVMAT11, "BUMPENVMAT11"},
    {d3d::TSS_TEXCOORDINDEX, "TEXCOORDINDEX"},
    {d3d::TSS_ADDRESSU, "ADDRESSU"},
    {d3d::TSS_ADDRESSV, "ADDRESSV"},
    {d3d::TSS_BORDERCOLOR, "BORDERCOLOR"},
    {d3d::TSS_MAGFILTER, "MAGFILTER"},
    {d3d::TSS_MINFILTER, "MINFILTER"},
    {d3d::TSS_MIPFILTER, "MIPFILTER"},
    {d3d::TSS_TEXTURETRANSFORMFLAGS, "TEXTURETRANSFORMFLAGS"},
    {d3d::TSS_ADDRESSW, "ADDRESSW"},
    {d3d::TSS_RESULTARG, "RESULTARG"},
};

// A value without a row comes back as its decimal number, so an unknown state still leaves a
// readable log line.
template <size_t N>
std::string NameOf(const C_NAME (&table)[N], uint32_t value) {
    for (const C_NAME& entry : table) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::to_string(value);
}

// The first world matrix is plain "WORLD" and later ones carry their offset: TS_WORLD + 3 gives
// "WORLDMATRIX3", TS_TEXTURE0 + 2 gives "TEXTURE2". Numbers outside the known ranges are printed
// as they are.
std::string TransformName(uint32_t transform) {
    if (transform == d3d::TS_VIEW) {
        return "VIEW";
    }
    if (transform == d3d::TS_PROJECTION) {
        return "PROJECTION";
    }
    if (transform >= d3d::TS_TEXTURE0 && transform < d3d::TS_TEXTURE0 + 8) {
        return "TEXTURE" + std::to_string(transform - d3d::TS_TEXTURE0);
    }
    if (transform == d3d::TS_WORLD) {
        return "WORLD";
    }
    if (transform > d3d::TS_WORLD && transform < kTransformSlots) {
        return "WORLDMATRIX" + std::to_string(transform - d3d::TS_WORLD);
    }
    return std::to_string(transform);
}

// Id 0 stands for no resource, matching what Id returns for a null pointer; id 7 prints as "#7".
std::string Ref(uint32_t id) {
    return id ? "#" + std::to_string(id) : std::string("null");
}

std::string Hex(uint32_t value) {
    // The longest result, "0xFFFFFFFF", needs 11 bytes with its terminator.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

}  // namespace

// ---- resources -----------------------------------------------------------------------------

class C_RECORDING_DEVICE::C_BUFFER : public C_DEVICE_BUFFER {
public:
    // Joining the device's set lets the device clear m_device here if it is destroyed first.
    C_BUFFER(C_RECORDING_DEVICE* device, uint32_t id, uint32_t size)
        : m_device(device), m_id(id), m_bytes(size) {
        ++m_device->m_liveBuffers;
        m_device->m_buffers.insert(this);
    }
    ~C_BUFFER() override {
        // After the device is gone there is nothing to unhook. Otherwise Forget must run, or the
        // device would keep a dangling pointer in its streams or indices.
        if (m_device) {
            m_device->Forget(this);
            m_device->m_buffers.erase(this);
            --m_device->m_liveBuffers;
        }
    }
    uint8_t* Lock() override {
        // A second lock without an unlock between gives null, so callers have to test the pointer.
        if (m_locked) {
            return nullptr;
        }
        m_locked = true;
        return m_bytes.data();
    }
    void Unlock() override {
        m_locked = false;
        // Taking another number at unlock marks the contents as possibly changed. A buffer that
        // has outlived its device reports 0.
        m_generation = m_device ? m_device->NextGeneration() : 0;
    }
    uint32_t SizeBytes() const override { return static_cast<uint32_t>(m_bytes.size()); }
    uint64_t Generation() const override { return m_generation; }

    C_RECORDING_DEVICE* m_device;
    uint32_t m_id;
    std::vector<uint8_t> m_bytes;
    bool m_locked = false;
    // Must stay declared after m_device: members are initialised in declaration order, and this
    // initialiser calls through that pointer.
    uint64_t m_generation = m_device->NextGeneration();
};

class C_RECORDING_DEVICE::C_TEXTURE_IMAGE : public C_DEVICE_TEXTURE {
public:
    // Storage covers a single level, with the product worked out in size_t. A 64 x 32 image at 4
    // bytes per pixel takes 8192 bytes.
    C_TEXTURE_IMAGE(C_RECORDING_DEVICE* device, uint32_t id, uint32_t width, uint32_t height,
                    uint32_t format)
        : m_device(device),
          m_id(id),
          m_width(width),
          m_height(height),
          m_format(format),
          m_bytes(size_t{width} * height * d3d::FormatBytesPerPixel(format)) {
        ++m_device->m_liveTextures;
        m_device->m_textureImages.insert(this);
    }
    ~C_TEXTURE_IMAGE() override {
        if (m_device) {
            // Clears the stages that still show this texture before its memory goes away.
            m_device->Forget(this);
            m_device->m_textureImages.erase(this);
            --m_device->m_liveTextures;
        }
    }
    // Rows are packed without padding, so 64 pixels of 4 bytes give a pitch of 256. The pitch
    // pointer may be null, and a refused second lock leaves its target unwritten.
    uint8_t* LockRect(uint32_t* pitch) override {
        if (m_locked) {
            return nullptr;
        }
        m_locked = true;
        if (pitch) {
            *pitch = m_width * d3d::FormatBytesPerPixel(m_format);
        }
        return m_bytes.data();
    }
    void UnlockRect() override {
        m_locked = false;
        m_generation = m_device ? m_device->NextGeneration() : 0;
    }
    uint32_t Width() const override { return m_width; }
    uint32_t Height() const override { return m_height; }
    uint32_t Format() const override { return m_format; }
    uint64_t Generation() const override { return m_generation; }

    C_RECORDING_DEVICE* m_device;
    uint32_t m_id;
    uint32_t m_width;
    uint32_t m_height;
    uint32_t m_format;
    std::vector<uint8_t> m_bytes;
    bool m_locked = false;
    // Needs m_device to be set already, so it has to follow it in the declaration order.
    uint64_t m_generation = m_device->NextGeneration();
};

// ---- the device ----------------------------------------------------------------------------

C_RECORDING_DEVICE::C_RECORDING_DEVICE(const C_DISPLAY_MODE& desktop)
    : m_desktop(desktop), m_transforms(kTransformSlots, C_MATRIX::Identity()) {}

C_RECORDING_DEVICE::~C_RECORDING_DEVICE() {
    // Resources that outlive the device keep their bytes but no longer reach it.
    for (C_BUFFER* buffer : m_buffers) {
        // With the pointer cleared, the buffer's destructor and Unlock skip their calls into the
        // device.
        buffer->m_device = nullptr;
    }
    for (C_TEXTURE_IMAGE* texture : m_textureImages) {
        texture->m_device = nullptr;
    }
}

// Drops the line when logging is off. Callers that have to build their text test m_logging
// themselves first, which saves the string work.
void C_RECORDING_DEVICE::Record(std::string line) {
    if (m_logging) {
        m_log.push_back(std::move(line));
    }
}

// Matches by prefix, so "SetTexture" also counts the "SetTextureStageState" lines; a trailing
// space in the prefix tells them apart. An empty prefix counts all lines, and a line shorter than
// the prefix simply does not match.
size_t C_RECORDING_DEVICE::CountLines(std::string_view prefix) const {
    size_t count = 0;
    for (const std::string& line : m_log) {
        if (std::string_view(line).substr(0, prefix.size()) == prefix) {
            ++count;
        }
    }
    return count;
}

std::string C_RECORDING_DEVICE::RenderStateName(uint32_t state) {
    return NameOf(kRenderStateNames, state);
}

std::string C_RECORDING_DEVICE::StageStateName(uint32_t state) {
    return NameOf(kStageStateNames, state);
}

// Reads back the last value stored. Numbers beyond the table give 0, in line with the setter,
// which does not store them.
uint32_t C_RECORDING_DEVICE::RenderState(d3d::E_RENDER_STATE state) const {
    return state < d3d::kRenderStateCount ? m_renderStates[state] : 0;
}

uint32_t C_RECORDING_DEVICE::StageState(uint32_t stage, d3d::E_STAGE_STATE state) const {
    return (stage < d3d::kMaxTextureStages && state < d3d::kStageStateCount)
               ? m_stageStates[stage][state]
               : 0;
}

// A reference has to name something, so an out-of-range number falls back to slot 0 rather than
// reporting an error.
const C_MATRIX& C_RECORDING_DEVICE::Transform(uint32_t transform) const {
    return m_transforms[transform < kTransformSlots ? transform : 0];
}

bool C_RECORDING_DEVICE::LightEnabled(uint32_t index) const {
    return index < d3d::kMaxLights && m_lightEnabled[index];
}

// Falls back to light 0 for an index out of range; LightEnabled reports false for the same index.
const C_DEVICE_LIGHT& C_RECORDING_DEVICE::Light(uint32_t index) const {
    return m_lights[index < d3d::kMaxLights ? index : 0];
}

const C_DEVICE_TEXTURE* C_RECORDING_DEVICE::Texture(uint32_t stage) const {
    return stage < d3d::kMaxTextureStages ? m_textures[stage] : nullptr;
}

const C_DEVICE_BUFFER* C_RECORDING_DEVICE::StreamSource(uint32_t stream) const {
    return stream < 4 ? m_streams[stream] : nullptr;
}

uint32_t C_RECORDING_DEVICE::StreamStride(uint32_t stream) const {
    return stream < 4 ? m_strides[stream] : 0;
}

// The cast is unchecked: the buffer must have been created by a device of this class. The
// reference lives as long as the buffer does.
const std::vector<uint8_t>& C_RECORDING_DEVICE::Bytes(const C_DEVICE_BUFFER& buffer) {
    return static_cast<const C_BUFFER&>(buffer).m_bytes;
}

const std::vector<uint8_t>& C_RECORDING_DEVICE::Bytes(const C_DEVICE_TEXTURE& texture) {
    return static_cast<const C_TEXTURE_IMAGE&>(texture).m_bytes;
}

// Null gives 0, which Ref turns into "null" in the log.
uint32_t C_RECORDING_DEVICE::Id(const C_DEVICE_BUFFER* buffer) {
    return buffer ? static_cast<const C_BUFFER*>(buffer)->m_id : 0;
}

uint32_t C_RECORDING_DEVICE::Id(const C_DEVICE_TEXTURE* texture) {
    return texture ? static_cast<const C_TEXTURE_IMAGE*>(texture)->m_id : 0;
}

// One buffer can be bound to several streams, so the loop runs through all four. The stride is
// cleared too, keeping the rule that an empty stream has stride 0.
void C_RECORDING_DEVICE::Forget(const C_DEVICE_BUFFER* buffer) {
    for (uint32_t i = 0; i < 4; ++i) {
        if (m_streams[i] == buffer) {
            m_streams[i] = nullptr;
            m_strides[i] = 0;
        }
    }
    if (m_indices == buffer) {
        m_indices = nullptr;
    }
}

void C_RECORDING_DEVICE::Forget(const C_DEVICE_TEXTURE* texture) {
    // The loop variable refers to the slot itself, so the assignment clears the binding and not a
    // copy.
    for (const C_DEVICE_TEXTURE*& slot : m_textures) {
        if (slot == texture) {
            slot = nullptr;
        }
    }
}

// A zero dimension takes the desktop's: 0 x 600 on a 1024 x 768 desktop stores 1024 x 600. The log
// shows the size as requested, and the stored size is updated even when the call is set to fail.
d3d::E_RESULT C_RECORDING_DEVICE::Initialize(const C_PRESENT_PARAMETERS& parameters) {
    ++m_calls;
    const bool windowed = parameters.windowed != 0;
    m_width = parameters.backBufferWidth ? parameters.backBufferWidth : m_desktop.width;
    m_height = parameters.backBufferHeight ? parameters.backBufferHeight : m_desktop.height;
    if (m_logging) {
        Record("Initialize " + std::to_string(parameters.backBufferWidth) + "x" +
               std::to_string(parameters.backBufferHeight) + (windowed ? " windowed" : " full") +
               " format " + std::to_string(parameters.backBufferFormat) + " refresh " +
               std::to_string(parameters.fullScreenRefreshRate));
    }
    return m_failInitialize ? d3d::ERR_NOTAVAILABLE : d3d::OK;
}

d3d::E_RESULT C_RECORDING_DEVICE::Reset(const C_PRESENT_PARAMETERS& parameters) {
    ++m_calls;
    // Counts down one failure per call: with 2, two resets fail and the third succeeds. A failed
    // reset leaves the lost flag as it was.
    if (m_failResets > 0) {
        --m_failResets;
        Record("Reset failed");
        return d3d::ERR_DEVICELOST;
    }
    Record("Reset");
    m_lost = false;
    // A saved back buffer does not survive a reset, so RestoreBackBuffer fails until the next
    // save.
    m_backBufferSaved = false;
    (void)parameters;
    return d3d::OK;
}

// A lost device still logs the clear but answers with the lost error.
d3d::E_RESULT C_RECORDING_DEVICE::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    ++m_calls;
    if (m_logging) {
        char line[96];
        std::snprintf(line, sizeof line, "Clear %u %08X %g %u", flags, argb, z, stencil);
        Record(line);
    }
    return m_lost ? d3d::ERR_DEVICELOST : d3d::OK;
}

d3d::E_RESULT C_RECORDING_DEVICE::BeginScene() {
    ++m_calls;
    // Fails on a scripted failure, a lost device or a scene that is already open; in the last case
    // the open scene stays open. A scripted failure is used up even when another reason would have
    // refused the call.
    if (m_failBeginScenes > 0 || m_lost || m_inScene) {
        if (m_failBeginScenes > 0) {
            --m_failBeginScenes;
        }
        Record("BeginScene failed");
        return d3d::ERR_INVALIDCALL;
    }
    m_inScene = true;
    Record("BeginScene");
    return d3d::OK;
}

d3d::E_RESULT C_RECORDING_DEVICE::EndScene() {
    ++m_calls;
    // Needs an open scene but does not ask whether the device is lost, so a scene can still be
    // closed after a loss.
    if (!m_inScene) {
        Record("EndScene failed");
        return d3d::ERR_INVALIDCALL;
    }
    m_inScene = false;
    Record("EndScene");
    return d3d::OK;
}

void C_RECORDING_DEVICE::Finish() {
    ++m_calls;
    Record("Finish");
}

// Notes that a save took place without copying pixels. It is accepted only between BeginScene and
// EndScene.
bool C_RECORDING_DEVICE::SaveBackBuffer() {
    ++m_calls;
    if (!m_inScene) {
        Record("SaveBackBuffer failed");
        return false;
    }
    m_backBufferSaved = true;
    Record("SaveBackBuffer");
    return true;
}

bool C_RECORDING_DEVICE::RestoreBackBuffer() {
    ++m_calls;
    // The flag is not cleared by a restore, so one save serves any number of restores until a
    // reset.
    if (!m_inScene || !m_backBufferSaved) {
        Record("RestoreBackBuffer failed");
        return false;
    }
    Record("RestoreBackBuffer");
    return true;
}

d3d::E_RESULT C_RECORDING_DEVICE::Present() {
    ++m_calls;
    // Each pending loss is used up by one call, but the lost flag it sets stays. Later presents
    // therefore fail too, even with the counter at 0, until Reset succeeds.
    if (m_losePresents > 0) {
        --m_losePresents;
        m_lost = true;
    }
    if (m_lost) {
        Record("Present lost");
        return d3d::ERR_DEVICELOST;
    }
    Record("Present");
    return d3d::OK;
}

// A number beyond the table is not stored, yet the call is still counted and logged. The log text
// is built only when it will be kept.
void C_RECORDING_DEVICE::SetRenderState(d3d::E_RENDER_STATE state, uint32_t value) {
    ++m_calls;
    ++m_stateCalls;
    if (state < d3d::kRenderStateCount) {
        m_renderStates[state] = value;
    }
    if (m_logging) {
        Record("SetRenderState " + RenderStateName(state) + " " + std::to_string(value));
    }
}

void C_RECORDING_DEVICE::SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state,
                                              uint32_t value) {
    ++m_calls;
    ++m_stateCalls;
    // Both indices are checked, as either one could reach outside the two-dimensional table.
    if (stage < d3d::kMaxTextureStages && state < d3d::kStageStateCount) {
        m_stageStates[stage][state] = value;
    }
    if (m_logging) {
        Record("SetTextureStageState " + std::to_string(stage) + " " + StageStateName(state) + " " +
               std::to_string(value));
    }
}

// Counts as a call but not as a state call; SetLight, SetStreamSource and SetIndices do the same.
void C_RECORDING_DEVICE::SetTransform(uint32_t transform, const C_MATRIX& matrix) {
    ++m_calls;
    if (transform < kTransformSlots) {
        m_transforms[transform] = matrix;
    }
    if (m_logging) {
        Record("SetTransform " + TransformName(transform));
    }
}

void C_RECORDING_DEVICE::SetMaterial(const C_DEVICE_MATERIAL& material) {
    ++m_calls;
    ++m_stateCalls;
    m_material = material;
    if (m_logging) {
        char line[128];
        std::snprintf(line, sizeof line, "SetMaterial diffuse %g %g %g %g power %g",
                      material.diffuse.r, material.diffuse.g, material.diffuse.b,
                      material.diffuse.a, material.power);
        Record(line);
    }
}

void C_RECORDING_DEVICE::SetLight(uint32_t index, const C_DEVICE_LIGHT& light) {
    ++m_calls;
    if (index < d3d::kMaxLights) {
        m_lights[index] = light;
    }
    if (m_logging) {
        Record("SetLight " + std::to_string(index) + " type " + std::to_string(light.type));
    }
}

void C_RECORDING_DEVICE::LightEnable(uint32_t index, bool enable) {
    ++m_calls;
    ++m_stateCalls;
    if (index < d3d::kMaxLights) {
        m_lightEnabled[index] = enable;
    }
    if (m_logging) {
        Record("LightEnable " + std::to_string(index) + (enable ? " 1" : " 0"));
    }
}

void C_RECORDING_DEVICE::SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) {
    ++m_calls;
    ++m_stateCalls;
    if (stage < d3d::kMaxTextureStages) {
        // The pointer is borrowed, not owned; Forget clears it when the texture is destroyed.
        m_textures[stage] = texture;
    }
    if (m_logging) {
        Record("SetTexture " + std::to_string(stage) + " " + Ref(Id(texture)));
    }
}

// The elements are not kept, just their count is logged, which is why CheckDraw cannot work out
// vertex sizes for such a shader. A refused creation returns 0 and uses up no handle.
uint32_t C_RECORDING_DEVICE::CreateVertexShader(const C_VERTEX_ELEMENT* elements, uint32_t count) {
    ++m_calls;
    if (m_failCreation || !elements || count == 0) {
        Record("CreateVertexShader failed");
        return 0;
    }
    // Odd handles, as the interface promises, so they never equal a vertex format.
    const uint32_t handle = m_nextShader;
    m_nextShader += 2;
    m_shaders.push_back(handle);
    if (m_logging) {
        Record("CreateVertexShader " + Hex(handle) + " elements " + std::to_string(count));
    }
    return handle;
}

// Each handle is issued once, so the search can stop at the first match. A deleted shader that is
// still set is unset as well, and an unknown handle changes nothing in the list.
void C_RECORDING_DEVICE::DeleteVertexShader(uint32_t handle) {
    ++m_calls;
    for (size_t i = 0; i < m_shaders.size(); ++i) {
        if (m_shaders[i] == handle) {
            m_shaders.erase(m_shaders.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    if (m_vertexShader == handle) {
        m_vertexShader = 0;
    }
    if (m_logging) {
        Record("DeleteVertexShader " + Hex(handle));
    }
}

// Takes either a shader handle or a vertex format without checking it against the created shaders.
// CheckDraw later tells the two apart by the lowest bit.
void C_RECORDING_DEVICE::SetVertexShader(uint32_t handleOrFvf) {
    ++m_calls;
    ++m_stateCalls;
    m_vertexShader = handleOrFvf;
    if (m_logging) {
        Record("SetVertexShader " + Hex(handleOrFvf));
    }
}

void C_RECORDING_DEVICE::SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                                         uint32_t strideBytes) {
    ++m_calls;
    if (stream < 4) {
        m_streams[stream] = buffer;
        // A null buffer forces stride 0 whatever was passed: stream 1, null, 24 is logged as
        // "SetStreamSource 1 null 0".
        m_strides[stream] = buffer ? strideBytes : 0;
    }
    if (m_logging) {
        Record("SetStreamSource " + std::to_string(stream) + " " + Ref(Id(buffer)) + " " +
               std::to_string(buffer ? strideBytes : 0));
    }
}

void C_RECORDING_DEVICE::SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) {
    ++m_calls;
    m_indices = indices;
    if (m_logging) {
        Record("SetIndices " + Ref(Id(indices)) + " " + std::to_string(baseVertexIndex));
    }
}

// Usage, format and pool go into the log and have no effect on the buffer. Ids advance after the
// checks, so a refused request leaves no gap in the numbering.
std::unique_ptr<C_DEVICE_BUFFER> C_RECORDING_DEVICE::CreateVertexBuffer(uint32_t lengthBytes,
                                                                        uint32_t usage,
                                                                        uint32_t fvf,
                                                                        uint32_t pool) {
    ++m_calls;
    if (m_failCreation || lengthBytes == 0 || lengthBytes > kMaxResourceBytes) {
        Record("CreateVertexBuffer failed " + std::to_string(lengthBytes));
        return nullptr;
    }
    auto buffer = std::make_unique<C_BUFFER>(this, ++m_nextId, lengthBytes);
    if (m_logging) {
        Record("CreateVertexBuffer " + Ref(buffer->m_id) + " " + std::to_string(lengthBytes) +
               " usage " + Hex(usage) + " fvf " + Hex(fvf) + " pool " + std::to_string(pool));
    }
    return buffer;
}

std::unique_ptr<C_DEVICE_BUFFER> C_RECORDING_DEVICE::CreateIndexBuffer(uint32_t lengthBytes,
                                                                       uint32_t usage,
                                                                       uint32_t format,
                                                                       uint32_t pool) {
    ++m_calls;
    // Just 16-bit indices are accepted, because CheckDraw reads two bytes per index.
    if (m_failCreation || lengthBytes == 0 || lengthBytes > kMaxResourceBytes ||
        format != d3d::FMT_INDEX16) {
        Record("CreateIndexBuffer failed " + std::to_string(lengthBytes));
        return nullptr;
    }
    auto buffer = std::make_unique<C_BUFFER>(this, ++m_nextId, lengthBytes);
    if (m_logging) {
        Record("CreateIndexBuffer " + Ref(buffer->m_id) + " " + std::to_string(lengthBytes) +
               " usage " + Hex(usage) + " pool " + std::to_string(pool));
    }
    return buffer;
}

std::unique_ptr<C_DEVICE_TEXTURE> C_RECORDING_DEVICE::CreateTexture(uint32_t width, uint32_t height,
                                                                    uint32_t levels, uint32_t usage,
                                                                    uint32_t format,
                                                                    uint32_t pool) {
    ++m_calls;
    const uint32_t bytesPerPixel = d3d::FormatBytesPerPixel(format);
    // A format without a known pixel size is refused through its 0 bytes. The product is taken in
    // 64 bits so it cannot wrap: 8192 x 8192 at 4 bytes is exactly the limit and passes, while
    // 16384 x 16384 at 4 bytes is refused.
    if (m_failCreation || width == 0 || height == 0 || bytesPerPixel == 0 || width > 16384 ||
        height > 16384 || uint64_t{width} * height * bytesPerPixel > kMaxResourceBytes) {
        Record("CreateTexture failed " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    auto texture = std::make_unique<C_TEXTURE_IMAGE>(this, ++m_nextId, width, height, format);
    if (m_logging) {
        Record("CreateTexture " + Ref(texture->m_id) + " " + std::to_string(width) + "x" +
               std::to_string(height) + " levels " + std::to_string(levels) + " usage " +
               Hex(usage) + " format " + std::to_string(format) + " pool " + std::to_string(pool));
    }
    return texture;
}

// vertexEnd is one past the last vertex the draw may use. The tests run from cheap to costly, and
// the first one that fails decides the result.
d3d::E_RESULT C_RECORDING_DEVICE::CheckDraw(uint32_t primitiveType, uint32_t vertexEnd,
                                            bool indexed, uint32_t startIndex,
                                            uint32_t primitiveCount) {
    // A real device would read past the buffers: refuse, so tests see the fault.
    if (primitiveType != d3d::PT_TRIANGLELIST || !m_inScene || !m_streams[0]) {
        return d3d::ERR_INVALIDCALL;
    }
    // A non-zero even value is a vertex format, whose vertices come from stream 0: 40 vertices of
    // 24 bytes need 960 bytes there. Odd values are shader handles and skip this size test.
    if (m_vertexShader != 0 && (m_vertexShader & 1) == 0) {
        const uint32_t stride = m_strides[0];
        if (stride == 0 || uint64_t{vertexEnd} * stride > m_streams[0]->SizeBytes()) {
            return d3d::ERR_INVALIDCALL;
        }
    }
    if (indexed) {
        // Three indices of two bytes per triangle: 20 triangles from index 0 need 120 bytes.
        // Widening to 64 bits keeps large counts from wrapping to a small, passing size.
        if (!m_indices ||
            (uint64_t{startIndex} + uint64_t{primitiveCount} * 3) * 2 > m_indices->SizeBytes()) {
            return d3d::ERR_INVALIDCALL;
        }
        if (!m_logging) {
            return d3d::OK;  // benchmarks time the engine, not this check
        }
        // Every index must name a vertex of the range the draw declared.
        const std::vector<uint8_t>& bytes = Bytes(*m_indices);
        for (uint64_t i = startIndex; i < uint64_t{startIndex} + uint64_t{primitiveCount} * 3;
             ++i) {
            // Joins the two bytes with the low one first: 0x34, 0x12 gives 0x1234.
            const uint32_t index = bytes[2 * i] | (uint32_t{bytes[2 * i + 1]} << 8);
            if (index >= vertexEnd) {
                return d3d::ERR_INVALIDCALL;
            }
        }
    }
    return d3d::OK;
}

d3d::E_RESULT C_RECORDING_DEVICE::DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                                uint32_t primitiveCount) {
    ++m_calls;
    ++m_drawCalls;
    // A triangle list uses three vertices per triangle, so starting at vertex 6 with 2 triangles
    // gives an end of 12.
    const d3d::E_RESULT result =
        CheckDraw(primitiveType, startVertex + primitiveCount * 3, false, 0, primitiveCount);
    if (m_logging) {
        Record("DrawPrimitive " + std::to_string(primitiveType) + " " +
               std::to_string(startVertex) + " " + std::to_string(primitiveCount) +
               (result == d3d::OK ? "" : " refused"));
    }
    return result;
}

d3d::E_RESULT C_RECORDING_DEVICE::DrawIndexedPrimitive(uint32_t primitiveType, uint32_t minIndex,
                                                       uint32_t vertexCount, uint32_t startIndex,
                                                       uint32_t primitiveCount) {
    ++m_calls;
    ++m_drawCalls;
    // The declared range ends at minIndex + vertexCount: 0 and 40 allow indices up to 39. A
    // refused draw still counts as a draw call, and its log line ends in "refused".
    const d3d::E_RESULT result =
        CheckDraw(primitiveType, minIndex + vertexCount, true, startIndex, primitiveCount);
    if (m_logging) {
        Record("DrawIndexedPrimitive " + std::to_string(primitiveType) + " " +
               std::to_string(minIndex) + " " + std::to_string(vertexCount) + " " +
               std::to_string(startIndex) + " " + std::to_string(primitiveCount) +
               (result == d3d::OK ? "" : " refused"));
    }
    return result;
}
