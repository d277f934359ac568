#pragma once
// The render device: the narrow set of Direct3D-8-like operations the engine draws with. Two
// back ends implement it: OpenGL 3.3 core (engine/gl/) and the recording device that logs every
// call for tests. Every numeric state, value and code below is the Direct3D 8 number, so state
// words, vertex formats and texture formats read the same as the engine's data describes them.
//
// Ownership: the caller owns every buffer and texture it creates and destroys it with
// `delete` (std::unique_ptr). A resource must not outlive its device. Destroying a buffer or
// texture that is still set on the device unsets it (the back end takes care of that), so no
// call ever reaches a dead resource. All calls come from the main thread.

#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/math/math.h"

namespace d3d {

// ---- results ---------------------------------------------------------------------------------
enum E_RESULT : uint32_t {
    OK = 0,
    ERR_DEVICELOST = 0x88760868u,
    ERR_DEVICENOTRESET = 0x88760869u,
    ERR_INVALIDCALL = 0x8876086Cu,
    ERR_OUTOFVIDEOMEMORY = 0x8876017Cu,
    ERR_NOTAVAILABLE = 0x8876086Au,
};
inline bool Succeeded(E_RESULT r) {
    return r == OK;
}

// ---- render states (SetRenderState) ---------------------------------------------------------
enum E_RENDER_STATE : uint32_t {
    RS_ZENABLE = 7,
    RS_FILLMODE = 8,
    RS_SHADEMODE = 9,
    RS_ZWRITEENABLE = 14,
    RS_ALPHATESTENABLE = 15,
    RS_SRCBLEND = 19,
    RS_DESTBLEND = 20,
    RS_CULLMODE = 22,
    RS_ZFUNC = 23,
    RS_ALPHAREF = 24,
    RS_ALPHAFUNC = 25,
    RS_DITHERENABLE = 26,
    RS_ALPHABLENDENABLE = 27,
    RS_FOGENABLE = 28,
    RS_SPECULARENABLE = 29,
    RS_STENCILENABLE = 52,
    RS_STENCILFAIL = 53,
    RS_STENCILZFAIL = 54,
    RS_STENCILPASS = 55,
    RS_STENCILFUNC = 56,
    RS_STENCILREF = 57,
    RS_STENCILMASK = 58,
    RS_STENCILWRITEMASK = 59,
    RS_TEXTUREFACTOR = 60,
    RS_LIGHTING = 137,
    RS_AMBIENT = 139,
    RS_COLORVERTEX = 141,
    RS_LOCALVIEWER = 142,
    RS_NORMALIZENORMALS = 143,
    RS_DIFFUSEMATERIALSOURCE = 145,
    RS_SPECULARMATERIALSOURCE = 146,
    RS_AMBIENTMATERIALSOURCE = 147,
    RS_EMISSIVEMATERIALSOURCE = 148,
    RS_VERTEXBLEND = 151,
    RS_INDEXEDVERTEXBLENDENABLE = 167,
    RS_COLORWRITEENABLE = 168,
    RS_TWEENFACTOR = 170,  // a float passed as its bits, see FloatBits
    RS_BLENDOP = 171,
};
// Render states are below this number; back ends may keep them in a flat table.
constexpr uint32_t kRenderStateCount = 256;

// ---- texture stage states (SetTextureStageState) --------------------------------------------
enum E_STAGE_STATE : uint32_t {
    TSS_COLOROP = 1,
    TSS_COLORARG1 = 2,
    TSS_COLORARG2 = 3,
    TSS_ALPHAOP = 4,
    TSS_ALPHAARG1 = 5,
    TSS_ALPHAARG2 = 6,
    TSS_BUMPENVMAT00 = 7,  // the four bump-matrix entries are floats passed as their bits
    TSS_BUMPENVMAT01 = 8,
    TSS_BUMPENVMAT10 = 9,
    TSS_BUMPENVMAT11 = 10,
    TSS_TEXCOORDINDEX = 11,
    TSS_ADDRESSU = 13,
    TSS_ADDRESSV = 14,
    TSS_BORDERCOLOR = 15,
    TSS_MAGFILTER = 16,
    TSS_MINFILTER = 17,
    TSS_MIPFILTER = 18,
    TSS_TEXTURETRANSFORMFLAGS = 24,
    TSS_ADDRESSW = 25,
    TSS_RESULTARG = 28,
};
constexpr uint32_t kStageStateCount = 32;
// The engine uses stages 0..3; back ends accept that many.
constexpr uint32_t kMaxTextureStages = 4;

// ---- values of the states --------------------------------------------------------------------
enum E_FILL_MODE : uint32_t { FILL_POINT = 1, FILL_WIREFRAME = 2, FILL_SOLID = 3 };
enum E_SHADE_MODE : uint32_t { SHADE_FLAT = 1, SHADE_GOURAUD = 2 };
// Culling is in the left-handed convention: CCW culls triangles whose corners appear
// counter-clockwise on screen, so clockwise triangles are the front faces.
enum E_CULL : uint32_t { CULL_NONE = 1, CULL_CW = 2, CULL_CCW = 3 };
enum E_CMP_FUNC : uint32_t {
    CMP_NEVER = 1,
    CMP_LESS = 2,
    CMP_EQUAL = 3,
    CMP_LESSEQUAL = 4,
    CMP_GREATER = 5,
    CMP_NOTEQUAL = 6,
    CMP_GREATEREQUAL = 7,
    CMP_ALWAYS = 8,
};
enum E_BLEND : uint32_t {
    BLEND_ZERO = 1,
    BLEND_ONE = 2,
    BLEND_SRCCOLOR = 3,
    BLEND_INVSRCCOLOR = 4,
    BLEND_SRCALPHA = 5,
    BLEND_INVSRCALPHA = 6,
    BLEND_DESTALPHA = 7,
    BLEND_INVDESTALPHA = 8,
    BLEND_DESTCOLOR = 9,
    BLEND_INVDESTCOLOR = 10,
    BLEND_SRCALPHASAT = 11,
};
enum E_BLEND_OP : uint32_t {
    BLENDOP_ADD = 1,
    BLENDOP_SUBTRACT = 2,
    BLENDOP_REVSUBTRACT = 3,
    BLENDOP_MIN = 4,
    BLENDOP_MAX = 5,
};
enum E_STENCIL_OP : uint32_t {
    STENCILOP_KEEP = 1,
    STENCILOP_ZERO = 2,
    STENCILOP_REPLACE = 3,
    STENCILOP_INCRSAT = 4,
    STENCILOP_DECRSAT = 5,
    STENCILOP_INVERT = 6,
    STENCILOP_INCR = 7,
    STENCILOP_DECR = 8,
};
// RS_VERTEXBLEND: the number of blend weights per vertex, or tweening between two streams.
enum E_VERTEX_BLEND : uint32_t {
    VBF_DISABLE = 0,
    VBF_1WEIGHTS = 1,
    VBF_2WEIGHTS = 2,
    VBF_3WEIGHTS = 3,
    VBF_TWEENING = 255,
    VBF_0WEIGHTS = 256,
};
enum E_MATERIAL_COLOR_SOURCE : uint32_t { MCS_MATERIAL = 0, MCS_COLOR1 = 1, MCS_COLOR2 = 2 };

enum E_TEXTURE_OP : uint32_t {
    TOP_DISABLE = 1,
    TOP_SELECTARG1 = 2,
    TOP_SELECTARG2 = 3,
    TOP_MODULATE = 4,
    TOP_MODULATE2X = 5,
    TOP_MODULATE4X = 6,
    TOP_ADD = 7,
    TOP_ADDSIGNED = 8,
    TOP_SUBTRACT = 10,
    TOP_BLENDDIFFUSEALPHA = 12,
    TOP_BLENDTEXTUREALPHA = 13,
    TOP_BLENDCURRENTALPHA = 16,
};
// Texture arguments: a source in the low bits, optionally with modifiers.
enum E_TEXTURE_ARG : uint32_t {
    TA_DIFFUSE = 0,
    TA_CURRENT = 1,
    TA_TEXTURE = 2,
    TA_TFACTOR = 3,
    TA_SPECULAR = 4,
    TA_TEMP = 5,
    TA_SELECTMASK = 0x0F,
    TA_COMPLEMENT = 0x10,
    TA_ALPHAREPLICATE = 0x20,
};
enum E_TEXTURE_FILTER : uint32_t {
    TEXF_NONE = 0,
    TEXF_POINT = 1,
    TEXF_LINEAR = 2,
    TEXF_ANISOTROPIC = 3,
};
enum E_TEXTURE_ADDRESS : uint32_t {
    TADDRESS_WRAP = 1,
    TADDRESS_MIRROR = 2,
    TADDRESS_CLAMP = 3,
    TADDRESS_BORDER = 4,
    TADDRESS_MIRRORONCE = 5,
};
// TSS_TEXCOORDINDEX: the coordinate set in the low bits, a generation mode in bits 16..17.
enum E_TEXCOORD_INDEX : uint32_t {
    TSS_TCI_PASSTHRU = 0x00000,
    TSS_TCI_CAMERASPACENORMAL = 0x10000,
    TSS_TCI_CAMERASPACEPOSITION = 0x20000,
    TSS_TCI_CAMERASPACEREFLECTIONVECTOR = 0x30000,
};
// TSS_TEXTURETRANSFORMFLAGS: how many transformed coordinates the stage uses.
enum E_TEXTURE_TRANSFORM_FLAGS : uint32_t {
    TTFF_DISABLE = 0,
    TTFF_COUNT1 = 1,
    TTFF_COUNT2 = 2,
    TTFF_COUNT3 = 3,
    TTFF_COUNT4 = 4,
    TTFF_PROJECTED = 256,
};

// ---- transforms (SetTransform) ---------------------------------------------------------------
enum E_TRANSFORM : uint32_t {
    TS_VIEW = 2,
    TS_PROJECTION = 3,
    TS_TEXTURE0 = 16,  // TS_TEXTURE0 + stage
    TS_WORLD = 256,    // the same slot as TS_WORLDMATRIX(0)
};
// Slot i of the world-matrix palette used by indexed vertex blending.
constexpr uint32_t TS_WORLDMATRIX(uint32_t index) {
    return 256 + index;
}
constexpr uint32_t kWorldMatrixCount = 256;

// ---- clearing, drawing -----------------------------------------------------------------------
enum E_CLEAR_FLAGS : uint32_t { CLEAR_TARGET = 1, CLEAR_ZBUFFER = 2, CLEAR_STENCIL = 4 };
// Only triangle lists are drawn.
enum E_PRIMITIVE_TYPE : uint32_t { PT_TRIANGLELIST = 4 };

// ---- flexible vertex formats -----------------------------------------------------------------
// Components appear in a vertex in this order: position (with blend weights and, with
// FVF_LASTBETA_UBYTE4, four packed palette indices as the last "weight"), normal, diffuse
// colour (ARGB in a 32-bit word), specular colour, then each texture-coordinate set (two
// floats each).
enum E_FVF : uint32_t {
    FVF_XYZ = 0x002,
    FVF_XYZRHW = 0x004,
    FVF_XYZB1 = 0x006,
    FVF_XYZB2 = 0x008,
    FVF_XYZB3 = 0x00A,
    FVF_XYZB4 = 0x00C,
    FVF_XYZB5 = 0x00E,
    FVF_POSITION_MASK = 0x00E,
    FVF_NORMAL = 0x010,
    FVF_PSIZE = 0x020,
    FVF_DIFFUSE = 0x040,
    FVF_SPECULAR = 0x080,
    FVF_TEXCOUNT_MASK = 0xF00,
    FVF_TEXCOUNT_SHIFT = 8,
    FVF_TEX0 = 0x000,
    FVF_TEX1 = 0x100,
    FVF_TEX2 = 0x200,
    FVF_TEX3 = 0x300,
    FVF_TEX4 = 0x400,
    FVF_LASTBETA_UBYTE4 = 0x1000,
};
// The byte size of one vertex of the format (two floats per texture set); 0 for a format with
// no position.
uint32_t FvfVertexSize(uint32_t fvf);
// Number of floats after the position that are blend weights or, with FVF_LASTBETA_UBYTE4,
// weights plus the packed index word (XYZB4 | LASTBETA_UBYTE4 = 3 weights and 4 indices).
uint32_t FvfBetaCount(uint32_t fvf);

// ---- resources -------------------------------------------------------------------------------
enum E_POOL : uint32_t { POOL_DEFAULT = 0, POOL_MANAGED = 1, POOL_SYSTEMMEM = 2 };
enum E_USAGE : uint32_t {
    USAGE_WRITEONLY = 0x008,
    USAGE_SOFTWAREPROCESSING = 0x010,
    USAGE_DYNAMIC = 0x200,
};
enum E_FORMAT : uint32_t {
    FMT_UNKNOWN = 0,
    FMT_R8G8B8 = 20,
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_X1R5G5B5 = 24,
    FMT_A1R5G5B5 = 25,
    FMT_A4R4G4B4 = 26,
    FMT_A8 = 28,
    FMT_X4R4G4B4 = 30,
    FMT_V8U8 = 60,
    FMT_D24S8 = 75,
    FMT_D16 = 80,
    FMT_INDEX16 = 101,
};
// Bytes per pixel of a texture format; 0 for formats a texture cannot have.
uint32_t FormatBytesPerPixel(uint32_t format);

enum E_SWAP_EFFECT : uint32_t { SWAPEFFECT_DISCARD = 1, SWAPEFFECT_FLIP = 2, SWAPEFFECT_COPY = 3 };
enum E_PRESENT_INTERVAL : uint32_t {
    PRESENT_INTERVAL_DEFAULT = 0,
    PRESENT_INTERVAL_ONE = 1,
    PRESENT_INTERVAL_IMMEDIATE = 0x80000000u,
};

// ---- lights ----------------------------------------------------------------------------------
enum E_LIGHT_TYPE : uint32_t { LIGHT_POINT = 1, LIGHT_SPOT = 2, LIGHT_DIRECTIONAL = 3 };
// Light slots the engine uses (the device may offer more).
constexpr uint32_t kMaxLights = 32;

// Render states and stage states that carry a float do so as its bit pattern.
inline uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
inline float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace d3d

// A colour with float channels (lights and materials).
struct C_COLOR_VALUE {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};
inline bool operator==(const C_COLOR_VALUE& x, const C_COLOR_VALUE& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

// The device's light: directional lights use `direction`, point lights `position`, `range` and
// the attenuation 1 / (a0 + a1 d + a2 d^2); spot lights add falloff, theta and phi.
struct C_DEVICE_LIGHT {
    uint32_t type = d3d::LIGHT_DIRECTIONAL;
    C_COLOR_VALUE diffuse;
    C_COLOR_VALUE specular;
    C_COLOR_VALUE ambient;
    C_VECTOR3 position;
    C_VECTOR3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};

// The device's material (the lit colour = emissive + ambient x scene ambient + sum over lights
// of diffuse x light diffuse x N.L + specular x light specular x (N.H)^power).
struct C_DEVICE_MATERIAL {
    C_COLOR_VALUE diffuse;
    C_COLOR_VALUE ambient;
    C_COLOR_VALUE specular;
    C_COLOR_VALUE emissive;
    float power = 0.0f;
};
inline bool operator==(const C_DEVICE_MATERIAL& x, const C_DEVICE_MATERIAL& y) {
    return x.diffuse == y.diffuse && x.ambient == y.ambient && x.specular == y.specular &&
           x.emissive == y.emissive && x.power == y.power;
}

// How the back buffer is set up: full screen in a mode (width, height, format, refresh) or in
// a window whose client area gets the size (0 keeps the window's current size).
struct C_PRESENT_PARAMETERS {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    uint32_t backBufferFormat = d3d::FMT_UNKNOWN;
    uint32_t backBufferCount = 0;
    uint32_t multiSampleType = 0;
    uint32_t swapEffect = d3d::SWAPEFFECT_DISCARD;
    uint8_t windowed = 1;
    uint8_t enableAutoDepthStencil = 0;
    uint32_t autoDepthStencilFormat = d3d::FMT_UNKNOWN;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = d3d::PRESENT_INTERVAL_DEFAULT;
};

struct C_DISPLAY_MODE {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    uint32_t format = d3d::FMT_UNKNOWN;
};

// One element of a vertex declaration: `stream` and the float count of the element, which
// follows the previous element of the same stream. Usage tells the pipeline what it is.
enum class E_VERTEX_USAGE : uint8_t { Position, Normal, TexCoord0, Position2, Normal2 };
struct C_VERTEX_ELEMENT {
    uint8_t stream = 0;
    uint8_t floatCount = 3;
    E_VERTEX_USAGE usage = E_VERTEX_USAGE::Position;
};

// A vertex or index buffer. Lock gives the whole buffer for writing (null when the buffer is
// already locked); Unlock hands the bytes to the device.
class C_DEVICE_BUFFER {
public:
    virtual ~C_DEVICE_BUFFER() = default;
    virtual uint8_t* Lock() = 0;
    virtual void Unlock() = 0;
    virtual uint32_t SizeBytes() const = 0;
    // A number that changes with every Unlock and that no other buffer or texture of the
    // device has had: equal generations mean the same bytes. 0: not known (never the same).
    virtual uint64_t Generation() const { return 0; }
};

// A texture with its top level lockable. A texture created with a full mip chain rebuilds its
// smaller levels from the top one on Unlock.
class C_DEVICE_TEXTURE {
public:
    virtual ~C_DEVICE_TEXTURE() = default;
    // Rows of `pitch` bytes, top row first, pixels in the format's byte order (little-endian
    // words: X8R8G8B8 is blue, green, red, x in memory). Null when already locked.
    virtual uint8_t* LockRect(uint32_t* pitch) = 0;
    virtual void UnlockRect() = 0;
    virtual uint32_t Width() const = 0;
    virtual uint32_t Height() const = 0;
    virtual uint32_t Format() const = 0;
    // As a buffer's: changes with every UnlockRect, unique among the device's resources; 0
    // not known.
    virtual uint64_t Generation() const { return 0; }
};

// What a device has been sent and has waited for since it was made, for frame measurements
// (tools take the difference between two readings): the draws that reached the driver, the
// state calls (render and stage states, textures, materials, vertex shaders, light switches)
// and the time spent waiting for the driver to finish the frames it was given.
struct C_DEVICE_COUNTERS {
    uint64_t draws = 0;
    uint64_t stateChanges = 0;
    uint64_t finishWaitNs = 0;
};

// The device. Calls that can fail return a d3d::E_RESULT (or null for creation); state calls
// cannot fail and take effect for the draws that follow. Nothing here filters redundant
// calls: that is the view's state cache.
class C_RENDER_DEVICE {
public:
    virtual ~C_RENDER_DEVICE() = default;

    // ---- set-up and frame ----
    // The desktop's display mode (width, height, refresh, format).
    virtual C_DISPLAY_MODE GetDisplayMode() const = 0;
    // Sets up the back buffer and depth-stencil buffer once, after construction. A failure
    // means the device is unusable (the view reports it and the program ends).
    virtual d3d::E_RESULT Initialize(const C_PRESENT_PARAMETERS& parameters) = 0;
    // Rebuilds the back buffer after a lost device. Every state, light, transform and
    // set resource is then undefined (the view sets its defaults again); buffers and
    // textures survive.
    virtual d3d::E_RESULT Reset(const C_PRESENT_PARAMETERS& parameters) = 0;
    // The back buffer's size in pixels.
    virtual uint32_t BackBufferWidth() const = 0;
    virtual uint32_t BackBufferHeight() const = 0;

    virtual d3d::E_RESULT Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;
    virtual d3d::E_RESULT BeginScene() = 0;
    virtual d3d::E_RESULT EndScene() = 0;
    // ERR_DEVICELOST means nothing more can be drawn until Reset succeeds.
    virtual d3d::E_RESULT Present() = 0;
    // Waits until every draw sent so far is done (a frame drawn and not presented), counted
    // in the finish wait.
    virtual void Finish() = 0;
    // Within a scene: keeps a copy of the back buffer's colour, depth and stencil as they are
    // now, and puts that copy back, so that a frame that begins with the same pixels as the
    // one before copies them instead of drawing them again. False when the device keeps no
    // copy (restoring: none was kept since the back buffer was made), as a device without
    // the copy does.
    virtual bool SaveBackBuffer() { return false; }
    virtual bool RestoreBackBuffer() { return false; }

    // ---- states ----
    virtual void SetRenderState(d3d::E_RENDER_STATE state, uint32_t value) = 0;
    virtual void SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value) = 0;
    // transform: d3d::TS_VIEW, TS_PROJECTION, TS_TEXTURE0 + stage, TS_WORLD or
    // TS_WORLDMATRIX(i). Matrices are row-major with row vectors, as C_MATRIX is.
    virtual void SetTransform(uint32_t transform, const C_MATRIX& matrix) = 0;
    virtual void SetMaterial(const C_DEVICE_MATERIAL& material) = 0;
    // index below d3d::kMaxLights.
    virtual void SetLight(uint32_t index, const C_DEVICE_LIGHT& light) = 0;
    virtual void LightEnable(uint32_t index, bool enable) = 0;
    // Null texture: the stage samples nothing (opaque white). Not owned.
    virtual void SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) = 0;

    // ---- vertex input ----
    // A fixed-function vertex declaration (no shader code). The handle is odd, so it never
    // equals a flexible-vertex-format code (those are even); 0 on failure.
    virtual uint32_t CreateVertexShader(const C_VERTEX_ELEMENT* elements, uint32_t count) = 0;
    virtual void DeleteVertexShader(uint32_t handle) = 0;
    // A flexible-vertex-format code (stream 0 only) or a handle from CreateVertexShader.
    virtual void SetVertexShader(uint32_t handleOrFvf) = 0;
    // Null buffer clears the stream. Not owned.
    virtual void SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                                 uint32_t strideBytes) = 0;
    // 16-bit indices; base vertex index is added to every index. Not owned.
    virtual void SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) = 0;

    // ---- resources (owned by the caller; null on failure) ----
    virtual std::unique_ptr<C_DEVICE_BUFFER> CreateVertexBuffer(uint32_t lengthBytes,
                                                                uint32_t usage, uint32_t fvf,
                                                                uint32_t pool) = 0;
    // format d3d::FMT_INDEX16.
    virtual std::unique_ptr<C_DEVICE_BUFFER> CreateIndexBuffer(uint32_t lengthBytes, uint32_t usage,
                                                               uint32_t format, uint32_t pool) = 0;
    // levels: 1 for one level, 0 for the full mip chain. format: a texture format of
    // FormatBytesPerPixel (X8R8G8B8, A8R8G8B8, R8G8B8, R5G6B5, ...).
    virtual std::unique_ptr<C_DEVICE_TEXTURE> CreateTexture(uint32_t width, uint32_t height,
                                                            uint32_t levels, uint32_t usage,
                                                            uint32_t format, uint32_t pool) = 0;

    // ---- drawing (d3d::PT_TRIANGLELIST only) ----
    virtual d3d::E_RESULT DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                        uint32_t primitiveCount) = 0;
    virtual d3d::E_RESULT DrawIndexedPrimitive(uint32_t primitiveType, uint32_t minIndex,
                                               uint32_t vertexCount, uint32_t startIndex,
                                               uint32_t primitiveCount) = 0;

    virtual C_DEVICE_COUNTERS Counters() const = 0;
};
