/*
 * Emulates a Direct3D 8 fixed-function device on OpenGL 3.3. The setters store the wanted state
 * and mark what changed: a uniform group, the vertex layout or the fixed states. A draw calls
 * PrepareDraw, which derives a key from states and layout, finds or builds its program, then sends
 * what differs from the last upload. Code that changes tracked OpenGL state outside that path, as
 * Clear does, must update m_shadow too, or later draws skip calls they need. Drawing needs a
 * successful Initialize or Reset, then BeginScene; EndScene comes before Present.
 */
#include "engine/render/gl/gl_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/render/gl/ffp_program.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/state_words.h"
#include "platform/letterbox.h"
#include "platform/window.h"

using namespace d3d;

// ---- programs and declarations -------------------------------------------------------------

struct C_GL_DEVICE::C_DECLARATION {
    // A copy of the caller's elements in their given order. BuildLayout derives the offsets from
    // that order, so it must not be changed.
    std::vector<C_VERTEX_ELEMENT> elements;
};

// A linked program and a record of the uniform values it last received. OpenGL keeps uniforms per
// program, so each one tracks for itself how far it is behind the device's states.
struct C_GL_DEVICE::C_PROGRAM {
    // The key the program was built from. ProgramFor compares it to reuse the current program
    // without a map lookup, and UploadUniforms reads it to skip what the program does not compute.
    C_FFP_KEY ffp;
    // Zero marks a key whose program failed to build; the entry stays in the map but is never
    // returned for drawing.
    GLuint id = 0;
    // For each uniform group, the device's generation at the last upload. A group is sent again
    // when the two numbers differ, which also covers a program that sat unused while the states
    // changed.
    uint64_t seen[kGroupCount] = {};
    // The value of the generation counter when the palette was last sent; only matrices with a
    // higher generation count as changed.
    uint64_t paletteSeen = 0;
    // Uniform locations.
    GLint worldView, normalMatrix, view, projection, palette, tweenFactor, viewportSize;
    GLint materialDiffuse, materialAmbient, materialSpecular, materialEmissive, materialPower,
        ambient, specularOn;
    // Apart from lightCount, these are arrays with one element per listed light, all filled in the
    // order that ListLights returns.
    GLint lightCount, lightOn, lightPosition, lightDirection, lightDiffuse, lightSpecular,
        lightAmbient, lightAttenuation, lightSpot;
    GLint texMatrix, textureFactor, alphaRef;
};

namespace {

// Splits a packed colour with alpha in the top byte into red, green, blue, alpha order, scaled to
// 0..1. For example 0x80FF0000 gives 1, 0, 0 and 128 / 255, about 0.502.
void ColorToFloats(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// CMP_ALWAYS has no case of its own: it and any unknown value take the default and pass
// everything.
GLenum CompareFunc(uint32_t func) {
    switch (func) {
        case CMP_NEVER:
            return GL_NEVER;
        case CMP_LESS:
            return GL_LESS;
        case CMP_EQUAL:
            return GL_EQUAL;
        case CMP_LESSEQUAL:
            return GL_LEQUAL;
        case CMP_GREATER:
            return GL_GREATER;
        case CMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case CMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

// The names cross over. Direct3D's saturating operations are OpenGL's plain GL_INCR and GL_DECR,
// which clamp, while its plain ones are the _WRAP forms. STENCILOP_KEEP and unknown values leave
// the stencil as it is.
GLenum StencilOp(uint32_t op) {
    switch (op) {
        case STENCILOP_ZERO:
            return GL_ZERO;
        case STENCILOP_REPLACE:
            return GL_REPLACE;
        case STENCILOP_INCRSAT:
            return GL_INCR;
        case STENCILOP_DECRSAT:
            return GL_DECR;
        case STENCILOP_INVERT:
            return GL_INVERT;
        case STENCILOP_INCR:
            return GL_INCR_WRAP;
        case STENCILOP_DECR:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

// BLEND_ONE and unlisted values give GL_ONE. ApplyFixedStates replaces the result for the two
// source values that also decide the destination.
GLenum BlendFactor(uint32_t blend) {
    switch (blend) {
        case BLEND_ZERO:
            return GL_ZERO;
        case BLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case BLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case BLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case BLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case BLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case BLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case BLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case BLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        default:
            return GL_ONE;
    }
}

// BLENDOP_ADD and unknown values both add, which is also OpenGL's initial equation.
GLenum BlendEquation(uint32_t op) {
    switch (op) {
        case BLENDOP_SUBTRACT:
            return GL_FUNC_SUBTRACT;
        case BLENDOP_REVSUBTRACT:
            return GL_FUNC_REVERSE_SUBTRACT;
        case BLENDOP_MIN:
            return GL_MIN;
        case BLENDOP_MAX:
            return GL_MAX;
        default:
            return GL_FUNC_ADD;
    }
}

// Both mirror modes become endless mirroring, as OpenGL 3.3 core has no mirror-once mode.
// TADDRESS_WRAP and unknown values repeat.
GLint AddressMode(uint32_t mode) {
    switch (mode) {
        case TADDRESS_MIRROR:
        case TADDRESS_MIRRORONCE:
            return GL_MIRRORED_REPEAT;
        case TADDRESS_CLAMP:
            return GL_CLAMP_TO_EDGE;
        case TADDRESS_BORDER:
            return GL_CLAMP_TO_BORDER;
        default:
            return GL_REPEAT;
    }
}

// Adapts the window's own lookup to the callback that C_GL_API::Load expects. The untyped pointer
// must be the window that was handed to Load, because it is cast back without a check.
void* GetProc(const char* name, void* window) {
    return static_cast<platform::C_GL_WINDOW*>(window)->GetProcAddress(name);
}

// The kind a light is lit as: the programs know three; any other is a point light.
uint32_t LightKind(uint32_t type) {
    // The program key and the light uniforms both go through this function, so the kind sent for a
    // light is one of those the key can name.
    return type == LIGHT_DIRECTIONAL || type == LIGHT_SPOT ? type : LIGHT_POINT;
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------------

C_GL_DEVICE::C_GL_DEVICE(platform::C_GL_WINDOW* window, bool offscreen)
    : m_window(window), m_offscreen(offscreen) {}

// The returned device has its function table and default states but no back buffer yet. Initialize
// has to follow before Clear, BeginScene or Present succeed. The error text is written only when
// error is not null.
std::unique_ptr<C_GL_DEVICE> C_GL_DEVICE::Create(platform::C_GL_WINDOW* window, bool offscreen,
                                                 std::string* error) {
    if (window == nullptr) {
        if (error != nullptr) {
            *error = "no window";
        }
        return nullptr;
    }
    std::unique_ptr<C_GL_DEVICE> device(new C_GL_DEVICE(window, offscreen));
    if (!device->Start(error)) {
        return nullptr;
    }
    return device;
}

// The order matters: the context has to be current before entry points are looked up, and the
// table has to be filled before the version and limits can be asked for.
bool C_GL_DEVICE::Start(std::string* error) {
    const char* missing = nullptr;
    // When MakeCurrent fails, Load is not called and missing stays null; the message below uses
    // that to tell the two failures apart.
    if (!m_window->MakeCurrent() || !m_gl.Load(GetProc, m_window, &missing)) {
        if (error != nullptr) {
            *error = std::string("OpenGL 3.3 entry point missing: ") +
                     (missing != nullptr ? missing : "no current context");
        }
        return false;
    }
    GLint major = 0;
    GLint minor = 0;
    m_gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    m_gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    // Compares the version as one number, 3.3 as 33 and 4.0 as 40, which holds as long as minor
    // versions have a single digit.
    if (major * 10 + minor < 33) {
        if (error != nullptr) {
            *error = "OpenGL 3.3 is not available";
        }
        return false;
    }
    // The palette gets what the uniform space leaves after the other uniforms (about 100
    // vectors); llvmpipe and current GPUs hold all 256 matrices.
    GLint components = 0;
    m_gl.GetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    // Four components make a vector and four vectors a matrix. With 4096 components there are 1024
    // vectors, less 128 set aside is 896, so 224 matrices fit; with 1024 components it is 32. The
    // clamp keeps at least one matrix and at most kWorldMatrixCount.
    m_paletteSize = std::clamp((components / 4 - 128) / 4, 1, int(kWorldMatrixCount));

    // The core profile draws only with a vertex array object bound. One is enough, because
    // ApplyLayout rewrites its attributes whenever the layout changes.
    m_gl.GenVertexArrays(1, &m_vertexArray);
    m_gl.BindVertexArray(m_vertexArray);
    m_gl.GenSamplers(GLsizei(kMaxTextureStages), m_samplers);
    // Each sampler object is tied to its texture unit once. While bound, its filters and address
    // modes override those of the texture, so the same texture can be sampled differently in two
    // stages.
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        m_gl.BindSampler(stage, m_samplers[stage]);
    }
    // One opaque white pixel, which BindStageTextures binds where a stage has no texture; it
    // leaves the other factor of a multiply unchanged.
    const uint32_t white = 0xFFFFFFFFu;
    m_gl.GenTextures(1, &m_whiteTexture);
    m_gl.ActiveTexture(GL_TEXTURE0);
    m_gl.BindTexture(GL_TEXTURE_2D, m_whiteTexture);
    m_gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    m_gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // Front faces are the ones that appear clockwise on screen, in both conventions (the
    // y flip between Direct3D's screen and OpenGL's window space changes coordinates, not the
    // picture).
    m_gl.FrontFace(GL_CW);

    for (C_MATRIX& m : m_palette) {
        m = C_MATRIX::Identity();
    }
    // Identity lets a draw made before any view or projection was set pass its positions through
    // unchanged.
    m_view = C_MATRIX::Identity();
    m_projection = C_MATRIX::Identity();
    for (C_MATRIX& m : m_textureMatrix) {
        m = C_MATRIX::Identity();
    }
    SetDefaultStates();
    return true;
}

// The states of a freshly created Direct3D 8 device.
void C_GL_DEVICE::SetDefaultStates() {
    // Writes the arrays directly instead of calling the setters, so nothing is marked on the way.
    // The touches and m_fixedDirty at the end mark everything at once.
    uint32_t* rs = m_renderStates;
    // States not named below stay zero, which for the switches means off: no blending, alpha test,
    // stencil test or specular.
    std::fill(rs, rs + kRenderStateCount, 0u);
    rs[RS_ZENABLE] = 1;
    rs[RS_FILLMODE] = FILL_SOLID;
    rs[RS_SHADEMODE] = SHADE_GOURAUD;
    rs[RS_ZWRITEENABLE] = 1;
    rs[RS_SRCBLEND] = BLEND_ONE;
    rs[RS_DESTBLEND] = BLEND_ZERO;
    rs[RS_CULLMODE] = CULL_CCW;
    rs[RS_ZFUNC] = CMP_LESSEQUAL;
    rs[RS_ALPHAFUNC] = CMP_ALWAYS;
    rs[RS_STENCILFAIL] = STENCILOP_KEEP;
    rs[RS_STENCILZFAIL] = STENCILOP_KEEP;
    rs[RS_STENCILPASS] = STENCILOP_KEEP;
    rs[RS_STENCILFUNC] = CMP_ALWAYS;
    rs[RS_STENCILMASK] = 0xFFFFFFFFu;
    rs[RS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    rs[RS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[RS_LIGHTING] = 1;
    rs[RS_COLORVERTEX] = 1;
    rs[RS_LOCALVIEWER] = 1;
    // Diffuse and specular are taken from the vertex colours by default, but PrepareDraw falls
    // back to the material where the vertices carry none.
    rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
    rs[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
    rs[RS_AMBIENTMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_EMISSIVEMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_COLORWRITEENABLE] = 0xF;
    rs[RS_BLENDOP] = BLENDOP_ADD;
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        uint32_t* ss = m_stageStates[stage];
        std::fill(ss, ss + kStageStateCount, 0u);
        // Only stage 0 is active at first. Its colour is the texture times the current colour,
        // which in the first stage is the vertex diffuse colour, while its alpha comes from the
        // texture alone.
        ss[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
        ss[TSS_COLORARG1] = TA_TEXTURE;
        ss[TSS_COLORARG2] = TA_CURRENT;
        ss[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        ss[TSS_ALPHAARG1] = TA_TEXTURE;
        ss[TSS_ALPHAARG2] = TA_CURRENT;
        // Each stage starts with the coordinate set of its own number, without generated
        // coordinates.
        ss[TSS_TEXCOORDINDEX] = stage;
        ss[TSS_ADDRESSU] = TADDRESS_WRAP;
        ss[TSS_ADDRESSV] = TADDRESS_WRAP;
        ss[TSS_ADDRESSW] = TADDRESS_WRAP;
        ss[TSS_MAGFILTER] = TEXF_POINT;
        ss[TSS_MINFILTER] = TEXF_POINT;
        ss[TSS_MIPFILTER] = TEXF_NONE;
        ss[TSS_RESULTARG] = TA_CURRENT;
        // Stage states are 32-bit words, so floats are stored by their bits. With the other two
        // entries at zero, these make the bump matrix identity.
        ss[TSS_BUMPENVMAT00] = FloatBits(1.0f);
        ss[TSS_BUMPENVMAT11] = FloatBits(1.0f);
    }
    m_material = C_DEVICE_MATERIAL{};
    // Marks every uniform group as changed, so the next draw sends the defaults whatever a program
    // received before.
    for (uint32_t group = 0; group < kGroupCount; ++group) {
        Touch(E_GROUP(group));
    }
    m_fixedDirty = true;
}

// OpenGL deletes objects of the context that is current, so this device's own context is selected
// first.
C_GL_DEVICE::~C_GL_DEVICE() {
    m_window->MakeCurrent();
    for (const auto& [key, program] : m_programs) {
        if (program->id != 0) {
            m_gl.DeleteProgram(program->id);
        }
    }
    ReleaseFramebuffer();
    m_gl.DeleteTextures(1, &m_whiteTexture);
    m_gl.DeleteSamplers(GLsizei(kMaxTextureStages), m_samplers);
    m_gl.DeleteVertexArrays(1, &m_vertexArray);
}

// Picks the light slots a draw uses and writes at most kFfpMaxActiveLights of them, in index
// order, to slots. Lights that were given but are disabled are listed too, so switching one on or
// off normally changes its flag and not the list. If an enabled light does not fit, the list is
// made again from the enabled ones alone.
int C_GL_DEVICE::ListLights(uint32_t* slots) const {
    const uint32_t given = m_givenLights | m_enabledLights;
    int count = 0;
    bool enabledListed = true;
    for (uint32_t i = 0; i < kMaxLights; ++i) {
        if ((given & (1u << i)) == 0) {
            continue;
        }
        if (count < kFfpMaxActiveLights) {
            slots[count++] = i;
        } else if (m_enabledLights & (1u << i)) {
            enabledListed = false;
        }
    }
    if (enabledListed) {
        return count;
    }
    // For example, with lights 0 to 9 given and only 9 enabled, the first pass takes 0 to 7 and
    // finds 9 left out. This pass then lists just 9, and the result is 1.
    count = 0;
    for (uint32_t i = 0; i < kMaxLights && count < kFfpMaxActiveLights; ++i) {
        if (m_enabledLights & (1u << i)) {
            slots[count++] = i;
        }
    }
    return count;
}

// Gives 0 as long as no draw has selected a program, a number OpenGL never uses for one.
uint32_t C_GL_DEVICE::CurrentProgramId() const {
    return m_currentProgram != nullptr ? m_currentProgram->id : 0;
}

void C_GL_DEVICE::MakeCurrent() const {
    m_window->MakeCurrent();
}

// When the desktop mode cannot be read, the size and refresh rate keep the defaults of
// C_DISPLAY_MODE; the format is reported the same way in both cases.
C_DISPLAY_MODE C_GL_DEVICE::GetDisplayMode() const {
    C_DISPLAY_MODE mode;
    platform::C_SCREEN_MODE desktop;
    if (platform::GetDesktopDisplayMode(&desktop)) {
        mode.width = uint32_t(desktop.width);
        mode.height = uint32_t(desktop.height);
        mode.refreshRate = uint32_t(desktop.refreshRate);
    }
    mode.format = FMT_X8R8G8B8;
    return mode;
}

// Releases the off-screen back buffer together with the saved copy, because the copy has to match
// the back buffer's size. The names are zeroed, so a second call does nothing and SaveBackBuffer
// makes the copy again on demand.
void C_GL_DEVICE::ReleaseFramebuffer() {
    for (uint32_t* framebuffer : {&m_framebuffer, &m_savedFramebuffer}) {
        if (*framebuffer != 0) {
            m_gl.DeleteFramebuffers(1, framebuffer);
            *framebuffer = 0;
        }
    }
    for (uint32_t* buffer : {&m_colorBuffer, &m_depthBuffer, &m_savedColor, &m_savedDepth}) {
        if (*buffer != 0) {
            m_gl.DeleteRenderbuffers(1, buffer);
            *buffer = 0;
        }
    }
    // Without this, RestoreBackBuffer would go on to blit from a framebuffer that no longer
    // exists.
    m_saved = false;
}

namespace {

// A framebuffer with colour and depth-stencil renderbuffers of the back buffer's size and
// formats; 0 when it is not complete.
uint32_t MakeFramebuffer(const C_GL_API& gl, uint32_t width, uint32_t height, uint32_t* color,
                         uint32_t* depth) {
    // On success the new framebuffer is left bound. On failure the bound framebuffer is deleted,
    // which returns the binding to 0, so callers have to bind what they need afterwards.
    uint32_t framebuffer = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.GenRenderbuffers(1, color);
    gl.GenRenderbuffers(1, depth);
    gl.BindRenderbuffer(GL_RENDERBUFFER, *color);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width), GLsizei(height));
    gl.BindRenderbuffer(GL_RENDERBUFFER, *depth);
    // Depth and stencil share one packed buffer with 8 stencil bits, which is why stencil values
    // are cut to 0xFF elsewhere.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, *color);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                               *depth);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl.DeleteFramebuffers(1, &framebuffer);
        gl.DeleteRenderbuffers(1, color);
        gl.DeleteRenderbuffers(1, depth);
        *color = *depth = 0;
        return 0;
    }
    return framebuffer;
}

}  // namespace

// On a window the back buffer is the window's own, so the request only sizes the window and the
// drawable size it really has is recorded. Off screen a framebuffer of the requested size is made
// instead. Initialize and Reset both come through here and take the result as the device's new
// condition.
E_RESULT C_GL_DEVICE::SetUpBackBuffer(const C_PRESENT_PARAMETERS& parameters) {
    m_window->MakeCurrent();
    uint32_t width = parameters.backBufferWidth;
    uint32_t height = parameters.backBufferHeight;
    if (!m_offscreen) {
        if (parameters.windowed) {
            m_window->SetClientSize(int(width), int(height));
        }
        // The default interval waits for the display, as Direct3D's does; "immediate" does not.
        m_window->SetVsync(parameters.presentationInterval != PRESENT_INTERVAL_IMMEDIATE);
        // At least one pixel, so a window that reports no drawable area still leaves a usable size
        // for the viewport.
        m_backBufferWidth = uint32_t(std::max(m_window->DrawableWidth(), 1));
        m_backBufferHeight = uint32_t(std::max(m_window->DrawableHeight(), 1));
        return OK;
    }
    // A zero dimension is taken from the window, each on its own: a request of 0 by 600 with a
    // drawable 1280 wide becomes 1280 by 600.
    if (width == 0) {
        width = uint32_t(std::max(m_window->DrawableWidth(), 1));
    }
    if (height == 0) {
        height = uint32_t(std::max(m_window->DrawableHeight(), 1));
    }
    GLint maxSize = 0;
    m_gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before anything is released, so an oversized request leaves the old framebuffer in
    // place. Reset still marks the device uninitialised.
    if (width > uint32_t(maxSize) || height > uint32_t(maxSize)) {
        return ERR_INVALIDCALL;
    }
    // The old buffers go first, so the two sets never take up memory together. If the new ones
    // cannot be made, no back buffer is left.
    ReleaseFramebuffer();
    m_framebuffer = MakeFramebuffer(m_gl, width, height, &m_colorBuffer, &m_depthBuffer);
    if (m_framebuffer == 0) {
        m_gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return ERR_OUTOFVIDEOMEMORY;
    }
    m_backBufferWidth = width;
    m_backBufferHeight = height;
    return OK;
}

// Succeeds once; after that only Reset may change the back buffer. A failed call leaves the device
// uninitialised and can be repeated.
E_RESULT C_GL_DEVICE::Initialize(const C_PRESENT_PARAMETERS& parameters) {
    if (m_initialized) {
        return ERR_INVALIDCALL;
    }
    const E_RESULT result = SetUpBackBuffer(parameters);
    m_initialized = result == OK;
    return result;
}

// Can be called on a working device or on one whose last attempt failed, but not inside a scene.
// Render states, transforms and textures are kept. After a failure Clear, BeginScene and Present
// are refused until a later call succeeds.
E_RESULT C_GL_DEVICE::Reset(const C_PRESENT_PARAMETERS& parameters) {
    if (m_inScene) {
        return ERR_INVALIDCALL;
    }
    const E_RESULT result = SetUpBackBuffer(parameters);
    m_initialized = result == OK;
    return result;
}

// ---- frame ---------------------------------------------------------------------------------

E_RESULT C_GL_DEVICE::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    m_window->MakeCurrent();
    if (!m_initialized) {
        return ERR_INVALIDCALL;
    }
    // Clearing is allowed outside a scene, so the target and viewport cannot be taken from
    // BeginScene.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_offscreen ? m_framebuffer : 0);
    m_gl.Viewport(0, 0, GLsizei(m_backBufferWidth), GLsizei(m_backBufferHeight));
    // Clearing ignores the write masks in Direct3D; OpenGL honours them, so they are opened
    // here and set again by the next draw.
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        float color[4];
        ColorToFloats(argb, color);
        m_gl.ClearColor(color[0], color[1], color[2], color[3]);
        m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The shadow has to record the opened mask. With the old value left there,
        // ApplyFixedStates would see no difference and the next draw would write channels that are
        // masked off.
        m_shadow.colorMask = 0xF;
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        m_gl.ClearDepth(std::clamp(z, 0.0f, 1.0f));
        m_gl.DepthMask(GL_TRUE);
        m_shadow.depthMask = 1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & CLEAR_STENCIL) {
        // Only the low 8 bits exist in the buffer, so a value of 0x1FF clears to 0xFF.
        m_gl.ClearStencil(GLint(stencil & 0xFF));
        m_gl.StencilMask(0xFF);
        m_shadow.stencilWriteMask = 0xFF;
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // ApplyFixedStates runs only when this is set; without it the masks opened above would stay
    // open for the next draw.
    m_fixedDirty = true;
    if (mask != 0) {
        m_gl.Clear(mask);
    }
    return OK;
}

// Scenes do not nest, and PrepareDraw refuses draws outside one. The draw count starts again here,
// while m_counters runs on across scenes.
E_RESULT C_GL_DEVICE::BeginScene() {
    m_window->MakeCurrent();
    if (!m_initialized || m_inScene) {
        return ERR_INVALIDCALL;
    }
    m_inScene = true;
    m_drawCalls = 0;
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_offscreen ? m_framebuffer : 0);
    m_gl.Viewport(0, 0, GLsizei(m_backBufferWidth), GLsizei(m_backBufferHeight));
    m_gl.BindVertexArray(m_vertexArray);
    // The viewport size is sent with the misc group, and a Reset since the last scene may have
    // changed it.
    Touch(kGroupMisc);
    return OK;
}

E_RESULT C_GL_DEVICE::EndScene() {
    if (!m_inScene) {
        return ERR_INVALIDCALL;
    }
    m_inScene = false;
    return OK;
}

// Ends a frame in one of three ways: the off-screen buffer is shown on the window, off-screen
// rendering is waited for, or the window's own buffers are swapped. The scene has to be closed
// first.
E_RESULT C_GL_DEVICE::Present() {
    m_window->MakeCurrent();
    if (!m_initialized || m_inScene) {
        return ERR_INVALIDCALL;
    }
    if (m_offscreen && m_showOnWindow) {
        ShowBackBuffer();
    } else if (m_offscreen) {
        // Off screen nothing paces the frames: a driver that rasterises on the processor would
        // queue frame after frame, each holding its binned scene (more than 100 MB over a few
        // frames of a level). Each frame is finished before the next begins.
        Finish();
    } else {
        // A swap can block until the display is ready, so its time is counted as waiting.
        const auto start = std::chrono::steady_clock::now();
        m_window->SwapBuffers();
        CountWait(start);
    }
    return OK;
}

// Blocks until OpenGL has completed every earlier command, and adds the time to the same counter
// as the swaps.
void C_GL_DEVICE::Finish() {
    m_window->MakeCurrent();
    const auto start = std::chrono::steady_clock::now();
    m_gl.Finish();
    CountWait(start);
}

// Copies the back buffer aside so that RestoreBackBuffer can bring it back. This works only off
// screen and inside a scene; the window's own buffer is never copied. A later save overwrites the
// earlier one.
bool C_GL_DEVICE::SaveBackBuffer() {
    m_window->MakeCurrent();
    if (!m_offscreen || !m_inScene || m_framebuffer == 0) {
        return false;
    }
    // The framebuffer for the copy is made at the first save and reused; ReleaseFramebuffer drops
    // it when the back buffer is made anew.
    if (m_savedFramebuffer == 0) {
        m_savedFramebuffer = MakeFramebuffer(m_gl, m_backBufferWidth, m_backBufferHeight,
                                             &m_savedColor, &m_savedDepth);
        if (m_savedFramebuffer == 0) {
            // MakeFramebuffer moved the binding, and the scene goes on drawing even though the
            // save failed.
            m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
            return false;
        }
    }
    CopyFramebuffer(m_framebuffer, m_savedFramebuffer);
    m_saved = true;
    return true;
}

// Brings back colour, depth and stencil, so drawing continues from the saved moment. The copy
// stays valid and can be restored again, also in a later scene, until the framebuffers are
// released.
bool C_GL_DEVICE::RestoreBackBuffer() {
    m_window->MakeCurrent();
    if (!m_inScene || !m_saved) {
        return false;
    }
    CopyFramebuffer(m_savedFramebuffer, m_framebuffer);
    return true;
}

void C_GL_DEVICE::CopyFramebuffer(uint32_t from, uint32_t to) {
    // Same size and formats, no scaling: a driver copies the bytes (write masks do not apply
    // to a blit).
    m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
    m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    const GLint w = GLint(m_backBufferWidth);
    const GLint h = GLint(m_backBufferHeight);
    // OpenGL accepts only GL_NEAREST when depth or stencil is among the copied buffers.
    m_gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h,
                         GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT,
                         GL_NEAREST);
    // GL_FRAMEBUFFER sets the read and the draw target together, so the draws that follow go to
    // the back buffer again whichever way the copy went.
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

// Adds the time since start to one counter that swaps and explicit finishes share. The steady
// clock keeps the difference from turning negative when the system time is set.
void C_GL_DEVICE::CountWait(std::chrono::steady_clock::time_point start) {
    m_counters.finishWaitNs += uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
}

// Scales the off-screen frame into the window and swaps. The whole window is cleared to black
// first, because the frame's rectangle may not cover it and the back buffer's content is undefined
// after an earlier swap.
void C_GL_DEVICE::ShowBackBuffer() {
    const int drawableWidth = m_window->DrawableWidth();
    const int drawableHeight = m_window->DrawableHeight();
    const platform::C_LETTERBOX box = platform::FitFrame(
        int(m_backBufferWidth), int(m_backBufferHeight), drawableWidth, drawableHeight);
    m_gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    m_gl.Viewport(0, 0, GLsizei(drawableWidth), GLsizei(drawableHeight));
    m_gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // OpenGL's clear obeys the colour mask, which the last draw may have narrowed.
    m_gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_shadow.colorMask = 0xF;
    m_fixedDirty = true;
    m_gl.Clear(GL_COLOR_BUFFER_BIT);
    if (box.width > 0) {
        m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_framebuffer);
        // The window's rows run bottom-up like the frame's, so the rectangle flips only in y.
        const GLint top = drawableHeight - box.y;
        // box.y counts from the top of the window and OpenGL from the bottom. In a window 1080
        // high, a box.y of 50 with a height of 900 gives a top edge of 1030 and a bottom edge of
        // 130.
        m_gl.BlitFramebuffer(0, 0, GLint(m_backBufferWidth), GLint(m_backBufferHeight), box.x,
                             top - box.height, box.x + box.width, top, GL_COLOR_BUFFER_BIT,
                             GL_LINEAR);
    }
    const auto start = std::chrono::steady_clock::now();
    m_window->SwapBuffers();
    CountWait(start);
    m_gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
}

// Replaces the vector's content with four bytes per pixel, in red, green, blue, alpha order and
// with the top row first. It needs a device that is set up but no open scene.
bool C_GL_DEVICE::ReadBackBuffer(std::vector<uint8_t>* rgba) {
    m_window->MakeCurrent();
    if (!m_initialized || rgba == nullptr) {
        return false;
    }
    const size_t rowBytes = size_t(m_backBufferWidth) * 4;
    rgba->assign(rowBytes * m_backBufferHeight, 0);
    m_gl.BindFramebuffer(GL_READ_FRAMEBUFFER, m_offscreen ? m_framebuffer : 0);
    m_gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    m_gl.ReadPixels(0, 0, GLsizei(m_backBufferWidth), GLsizei(m_backBufferHeight), GL_RGBA,
                    GL_UNSIGNED_BYTE, rgba->data());
    // OpenGL's rows run bottom-up.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from both ends towards the middle. With 5 rows it exchanges 0 with 4 and 1 with
    // 3, and row 2 stays where it is.
    for (uint32_t y = 0; y < m_backBufferHeight / 2; ++y) {
        uint8_t* top = rgba->data() + y * rowBytes;
        uint8_t* bottom = rgba->data() + (m_backBufferHeight - 1 - y) * rowBytes;
        std::copy(top, top + rowBytes, row.data());
        std::copy(bottom, bottom + rowBytes, top);
        std::copy(row.data(), row.data() + rowBytes, bottom);
    }
    return m_gl.GetError() == GL_NO_ERROR;
}

// ---- states --------------------------------------------------------------------------------

void C_GL_DEVICE::SetRenderState(E_RENDER_STATE state, uint32_t value) {
    // Counts every call, including those that change nothing or name a state out of range.
    ++m_counters.stateChanges;
    if (state >= kRenderStateCount || m_renderStates[state] == value) {
        return;
    }
    m_renderStates[state] = value;
    // Marks what has to be sent again. States that only shape the key, such as RS_LIGHTING, do not
    // depend on a mark, because PrepareDraw builds the key anew for each draw; they land in the
    // default and cost one pass of comparisons.
    switch (state) {
        case RS_AMBIENT:
        case RS_SPECULARENABLE:
        case RS_LOCALVIEWER:
        case RS_NORMALIZENORMALS:
        case RS_COLORVERTEX:
        case RS_DIFFUSEMATERIALSOURCE:
        case RS_SPECULARMATERIALSOURCE:
        case RS_AMBIENTMATERIALSOURCE:
        case RS_EMISSIVEMATERIALSOURCE:
            Touch(kGroupMaterial);
            break;
        case RS_TEXTUREFACTOR:
        case RS_ALPHAFUNC:
        case RS_ALPHAREF:
            Touch(kGroupStages);
            break;
        case RS_TWEENFACTOR:
            Touch(kGroupMisc);
            break;
        case RS_VERTEXBLEND:
        case RS_INDEXEDVERTEXBLENDENABLE:
            // PrepareDraw may take the blend indices out of the built layout depending on these
            // states, so the layout has to be built again when they change.
            m_layoutDirty = true;
            break;
        default:
            m_fixedDirty = true;
            break;
    }
}

void C_GL_DEVICE::SetTextureStageState(uint32_t stage, E_STAGE_STATE state, uint32_t value) {
    ++m_counters.stateChanges;
    if (stage >= kMaxTextureStages || state >= kStageStateCount ||
        m_stageStates[stage][state] == value) {
        return;
    }
    m_stageStates[stage][state] = value;
    // Coordinate sources, operations and arguments also reach the program through the key, which
    // is read from these words at every draw.
    switch (state) {
        case TSS_TEXCOORDINDEX:
        case TSS_TEXTURETRANSFORMFLAGS:
            Touch(kGroupTexCoords);
            break;
        case TSS_ADDRESSU:
        case TSS_ADDRESSV:
        case TSS_ADDRESSW:
        case TSS_BORDERCOLOR:
        case TSS_MAGFILTER:
        case TSS_MINFILTER:
        case TSS_MIPFILTER:
            // Filters, address modes and the border need no mark: BindStageTextures compares them
            // with the shadow at every draw.
            break;
        default:
            Touch(kGroupStages);
            break;
    }
}

void C_GL_DEVICE::SetTransform(uint32_t transform, const C_MATRIX& matrix) {
    if (transform == TS_VIEW) {
        m_view = matrix;
        Touch(kGroupTransform);
        // Lights are uploaded in camera space, so a new view moves them all even when no light was
        // changed.
        Touch(kGroupLights);
    } else if (transform == TS_PROJECTION) {
        m_projection = matrix;
        Touch(kGroupTransform);
    } else if (transform >= TS_TEXTURE0 && transform < TS_TEXTURE0 + kMaxTextureStages) {
        m_textureMatrix[transform - TS_TEXTURE0] = matrix;
        Touch(kGroupTexCoords);
    } else if (transform >= TS_WORLD && transform < TS_WORLDMATRIX(kWorldMatrixCount)) {
        const uint32_t index = transform - TS_WORLD;
        m_palette[index] = matrix;
        // Each matrix has its own generation, so a program can tell which ones changed since it
        // last received the palette.
        m_paletteGeneration[index] = ++m_generationCounter;
        // Matrix 0 is also the plain world matrix that goes into uWorldView and the normal matrix,
        // which belong to the transform group.
        if (index == 0) {
            Touch(kGroupTransform);
        }
    }
}

void C_GL_DEVICE::SetMaterial(const C_DEVICE_MATERIAL& material) {
    ++m_counters.stateChanges;
    m_material = material;
    Touch(kGroupMaterial);
}

void C_GL_DEVICE::SetLight(uint32_t index, const C_DEVICE_LIGHT& light) {
    if (index >= kMaxLights) {
        return;
    }
    m_lights[index] = light;
    // Remembers that the slot was filled even while the light is off. ListLights then lists it,
    // and PrepareDraw builds its kind into the program before it is switched on.
    m_givenLights |= 1u << index;
    // New values of a disabled light need no upload yet, since LightEnable marks the group when it
    // switches the light on.
    if (m_enabledLights & (1u << index)) {
        Touch(kGroupLights);
    }
}

void C_GL_DEVICE::LightEnable(uint32_t index, bool enable) {
    ++m_counters.stateChanges;
    if (index >= kMaxLights) {
        return;
    }
    const uint32_t bit = 1u << index;
    const uint32_t mask = enable ? (m_enabledLights | bit) : (m_enabledLights & ~bit);
    if (mask != m_enabledLights) {
        m_enabledLights = mask;
        Touch(kGroupLights);
    }
}

// Stores the pointer without marking anything, because BindStageTextures looks at m_textures on
// every draw. The device does not own the texture; ForgetTexture clears the pointer.
void C_GL_DEVICE::SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) {
    ++m_counters.stateChanges;
    if (stage >= kMaxTextureStages) {
        return;
    }
    // Every texture of this device is a C_GL_TEXTURE.
    m_textures[stage] = static_cast<const C_GL_TEXTURE*>(texture);
}

// ---- vertex input --------------------------------------------------------------------------

uint32_t C_GL_DEVICE::CreateVertexShader(const C_VERTEX_ELEMENT* elements, uint32_t count) {
    // Zero reports a failure and cannot be mistaken for a handle, because handles are odd.
    if (elements == nullptr || count == 0 || count > 16) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        // Four streams exist and an element holds one to four floats. Checking this here lets
        // BuildLayout index its array of offsets without a test.
        if (elements[i].stream >= 4 || elements[i].floatCount == 0 || elements[i].floatCount > 4) {
            return 0;
        }
    }
    auto declaration = std::make_unique<C_DECLARATION>();
    declaration->elements.assign(elements, elements + count);
    // A freed slot is taken again so that handles stay small.
    for (size_t i = 0; i < m_declarations.size(); ++i) {
        if (m_declarations[i] == nullptr) {
            m_declarations[i] = std::move(declaration);
            // Odd handles are told from flexible vertex format codes by bit 0, as both are passed
            // to SetVertexShader. Slot 3 gives handle 7, and 7 / 2 leads back to slot 3.
            return uint32_t(2 * i + 1);
        }
    }
    m_declarations.push_back(std::move(declaration));
    return uint32_t(2 * (m_declarations.size() - 1) + 1);
}

void C_GL_DEVICE::DeleteVertexShader(uint32_t handle) {
    if ((handle & 1) == 0 || handle / 2 >= m_declarations.size()) {
        return;
    }
    m_declarations[handle / 2].reset();
    // The slot can be given out again under the same handle. If the old value stayed here,
    // SetVertexShader would find no change and the layout of the deleted declaration would remain.
    if (m_vertexShader == handle) {
        m_vertexShader = 0;
        m_layoutDirty = true;
    }
}

void C_GL_DEVICE::SetVertexShader(uint32_t handleOrFvf) {
    ++m_counters.stateChanges;
    if (m_vertexShader != handleOrFvf) {
        m_vertexShader = handleOrFvf;
        m_layoutDirty = true;
    }
}

void C_GL_DEVICE::SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                                  uint32_t strideBytes) {
    if (stream >= 4) {
        return;
    }
    // A null buffer is accepted: its attributes then take default values, except that a draw
    // without a position buffer is refused.
    m_streams[stream].buffer = static_cast<const C_GL_BUFFER*>(buffer);
    m_streams[stream].stride = strideBytes;
    m_layoutDirty = true;
}

void C_GL_DEVICE::SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) {
    m_indices = static_cast<const C_GL_BUFFER*>(indices);
    m_baseVertexIndex = baseVertexIndex;
    // ApplyLayout binds the index buffer along with the attributes, so a new one needs the same
    // mark. The base vertex is passed with each draw call.
    m_layoutDirty = true;
}

// Clears each stream and the index slot that point to this buffer, so that no later draw reads
// through the pointer. The same buffer may be bound in several places, which is why the loop does
// not stop at the first.
void C_GL_DEVICE::ForgetBuffer(const C_GL_BUFFER* buffer) {
    for (C_STREAM& stream : m_streams) {
        if (stream.buffer == buffer) {
            stream.buffer = nullptr;
            m_layoutDirty = true;
        }
    }
    if (m_indices == buffer) {
        m_indices = nullptr;
        m_layoutDirty = true;
    }
}

void C_GL_DEVICE::ForgetTexture(const C_GL_TEXTURE* texture) {
    // Null: a texture upload borrowed unit 0, whose binding must be made again.
    if (texture == nullptr) {
        m_shadow.boundTexture[0] = 0;
        return;
    }
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        if (m_textures[stage] == texture) {
            m_textures[stage] = nullptr;
        }
        // OpenGL may give the id of a deleted texture to a new one. A stale id in the shadow would
        // then seem to match and the bind would be skipped; clearing it forces a new bind.
        if (m_shadow.boundTexture[stage] == texture->Id()) {
            m_shadow.boundTexture[stage] = 0;
        }
    }
}

// The attributes of the current vertex shader: a flexible vertex format on stream 0, or a
// declaration. False when there is no position to draw.
bool C_GL_DEVICE::BuildLayout(C_LAYOUT* layout) const {
    *layout = C_LAYOUT{};
    auto add = [layout](uint32_t attr, uint32_t stream, uint32_t offset, int size, GLenum type,
                        bool normalized, uint32_t bytes) {
        // Records one attribute. The size can be GL_BGRA instead of a count, so the length in
        // bytes is kept apart for AvailableVertices.
        C_ATTRIBUTE& a = layout->attributes[attr];
        a.stream = stream;
        a.offset = offset;
        a.size = size;
        a.type = type;
        a.normalized = normalized;
        a.bytes = bytes;
        layout->present[attr] = true;
    };
    // An odd value is the handle of a declaration, an even one a flexible vertex format.
    if (m_vertexShader & 1) {
        const uint32_t index = m_vertexShader / 2;
        if (index >= m_declarations.size() || m_declarations[index] == nullptr) {
            return false;
        }
        uint32_t offsets[4] = {};
        // Elements lie one after another within their stream, in declaration order. Two elements
        // of three floats on stream 0 start at 0 and 12, and the first one on stream 1 starts at 0
        // again.
        for (const C_VERTEX_ELEMENT& element : m_declarations[index]->elements) {
            const uint32_t bytes = element.floatCount * 4u;
            uint32_t attr = kAttrPosition;
            switch (element.usage) {
                case E_VERTEX_USAGE::Position:
                    attr = kAttrPosition;
                    break;
                case E_VERTEX_USAGE::Normal:
                    attr = kAttrNormal;
                    break;
                case E_VERTEX_USAGE::TexCoord0:
                    attr = kAttrTexCoord0;
                    break;
                case E_VERTEX_USAGE::Position2:
                    attr = kAttrPosition2;
                    break;
                case E_VERTEX_USAGE::Normal2:
                    attr = kAttrNormal2;
                    break;
            }
            add(attr, element.stream, offsets[element.stream], element.floatCount, GL_FLOAT, false,
                bytes);
            offsets[element.stream] += bytes;
        }
        // Declarations set neither colours nor the pretransformed flag, so their vertices go
        // through the transforms and take the default colours.
        return layout->present[kAttrPosition];
    }
    const uint32_t fvf = m_vertexShader;
    const uint32_t position = fvf & FVF_POSITION_MASK;
    if (position == 0) {
        return false;
    }
    // Walks the format's fields in their fixed order, with offset at the start of the next one. A
    // field that is present has to move it even if no attribute reads the field.
    uint32_t offset = 0;
    if (position == FVF_XYZRHW) {
        add(kAttrPosition, 0, 0, 4, GL_FLOAT, false, 16);
        layout->pretransformed = true;
        offset = 16;
    } else {
        add(kAttrPosition, 0, 0, 3, GL_FLOAT, false, 12);
        offset = 12;
        const uint32_t betas = FvfBetaCount(fvf);
        // With FVF_LASTBETA_UBYTE4 the last beta holds four index bytes instead of a weight. For 4
        // betas that is three weights at offset 12 and the indices at 24, so the next field starts
        // at 28.
        const bool packed = (fvf & FVF_LASTBETA_UBYTE4) != 0 && betas > 0;
        const uint32_t weights = packed ? betas - 1 : betas;
        if (weights > 0) {
            add(kAttrBlendWeights, 0, offset, int(std::min(weights, 4u)), GL_FLOAT, false,
                4 * std::min(weights, 4u));
        }
        // Steps over all the weights, even those beyond the four that fit into one attribute.
        offset += 4 * weights;
        if (packed) {
            add(kAttrBlendIndices, 0, offset, 4, GL_UNSIGNED_BYTE, false, 4);
            layout->indexedBlend = true;
            offset += 4;
        }
    }
    if (fvf & FVF_NORMAL) {
        add(kAttrNormal, 0, offset, 3, GL_FLOAT, false, 12);
        offset += 12;
    }
    // The point size feeds no attribute; its four bytes are only stepped over.
    if (fvf & FVF_PSIZE) {
        offset += 4;
    }
    if (fvf & FVF_DIFFUSE) {
        // The packed colour lies in memory as blue, green, red, alpha. GL_BGRA given as the size
        // puts the channels in order, and OpenGL accepts it only for normalised attributes.
        add(kAttrDiffuse, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, true, 4);
        offset += 4;
    }
    if (fvf & FVF_SPECULAR) {
        add(kAttrSpecular, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, true, 4);
        offset += 4;
    }
    // Attribute locations exist for sets 0 to 3, so further sets are not read.
    const uint32_t sets = std::min((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT, 4u);
    for (uint32_t set = 0; set < sets; ++set) {
        add(kAttrTexCoord0 + set, 0, offset, 2, GL_FLOAT, false, 8);
        offset += 8;
    }
    return true;
}

// The number of whole vertices every enabled stream holds; 0 without positions.
uint32_t C_GL_DEVICE::AvailableVertices(const C_LAYOUT& layout) const {
    // Without uploaded positions the result is 0, which makes both draw calls refuse. Another
    // stream without a buffer sets no limit, because its attributes take default values.
    const C_STREAM& positions = m_streams[layout.attributes[kAttrPosition].stream];
    if (positions.buffer == nullptr || !positions.buffer->Uploaded()) {
        return 0;
    }
    uint32_t available = UINT32_MAX;
    for (uint32_t attr = 0; attr < kAttrCount; ++attr) {
        if (!layout.present[attr]) {
            continue;
        }
        const C_ATTRIBUTE& a = layout.attributes[attr];
        const C_STREAM& stream = m_streams[a.stream];
        if (stream.buffer == nullptr) {
            continue;
        }
        const uint32_t size = stream.buffer->SizeBytes();
        const uint32_t end = a.offset + a.bytes;
        uint32_t count = 0;
        // Counts the vertices whose share of this attribute lies fully inside the buffer. With 60
        // bytes, a stride of 20 and an attribute that ends at 20, (60 - 20) / 20 + 1 gives 3; a
        // buffer too short for the first vertex gives 0.
        if (size >= end) {
            count = stream.stride == 0 ? UINT32_MAX : (size - end) / stream.stride + 1;
        }
        available = std::min(available, count);
    }
    return available;
}

void C_GL_DEVICE::ApplyLayout(const C_LAYOUT& layout) {
    // Values of attributes the vertices do not carry, as the fixed-function pipeline takes
    // them: white diffuse, no specular, palette matrices 0..3 for unindexed blending.
    static const float kDefaults[kAttrCount][4] = {
        {0, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 1, 2, 3},
        {0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
    };
    for (uint32_t attr = 0; attr < kAttrCount; ++attr) {
        const C_ATTRIBUTE& a = layout.attributes[attr];
        const C_STREAM& stream = m_streams[a.stream];
        if (layout.present[attr] && stream.buffer != nullptr && stream.buffer->Uploaded()) {
            // VertexAttribPointer remembers the buffer that is bound at this moment, so the bind
            // has to come first and can be undone after the loop.
            m_gl.BindBuffer(GL_ARRAY_BUFFER, stream.buffer->Id());
            m_gl.VertexAttribPointer(attr, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                                     GLsizei(stream.stride),
                                     reinterpret_cast<const void*>(uintptr_t(a.offset)));
            m_gl.EnableVertexAttribArray(attr);
        } else {
            // With the array disabled the shader reads the attribute's current value for every
            // vertex, and the next call sets that value.
            m_gl.DisableVertexAttribArray(attr);
            m_gl.VertexAttrib4f(attr, kDefaults[attr][0], kDefaults[attr][1], kDefaults[attr][2],
                                kDefaults[attr][3]);
        }
    }
    m_gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // This binding is stored in the vertex array object and serves the following indexed draws
    // until the layout is applied again.
    m_gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER,
                    m_indices != nullptr && m_indices->Uploaded() ? m_indices->Id() : 0);
}

// ---- programs ------------------------------------------------------------------------------

C_GL_DEVICE::C_PROGRAM* C_GL_DEVICE::ProgramFor(const C_FFP_KEY& key) {
    // Draws in a row that share a key stop here, without hashing it.
    if (m_currentProgram != nullptr && m_currentProgram->ffp == key) {
        return m_currentProgram;
    }
    if (const auto found = m_programs.find(key); found != m_programs.end()) {
        return found->second->id != 0 ? found->second.get() : nullptr;
    }
    // A program that failed is remembered with id 0, so it is not compiled again every draw.
    std::string log;
    const GLuint id = LinkFfpProgram(m_gl, key, m_paletteSize, &log);
    if (id == 0) {
        std::fprintf(stderr, "fixed-function program does not build: %s\n", log.c_str());
        m_programs.emplace(key, std::make_unique<C_PROGRAM>());
        return nullptr;
    }
    auto program = std::make_unique<C_PROGRAM>();
    program->ffp = key;
    program->id = id;
    // OpenGL returns -1 for a uniform the linked program does not have and ignores uploads to that
    // location. UploadUniforms can therefore send a group whole, whichever of its uniforms the
    // program uses.
    auto loc = [this, id](const char* name) { return m_gl.GetUniformLocation(id, name); };
    program->worldView = loc("uWorldView");
    program->normalMatrix = loc("uNormalMatrix");
    program->view = loc("uView");
    program->projection = loc("uProjection");
    program->palette = loc("uPalette");
    program->tweenFactor = loc("uTweenFactor");
    program->viewportSize = loc("uViewportSize");
    program->materialDiffuse = loc("uMaterialDiffuse");
    program->materialAmbient = loc("uMaterialAmbient");
    program->materialSpecular = loc("uMaterialSpecular");
    program->materialEmissive = loc("uMaterialEmissive");
    program->materialPower = loc("uMaterialPower");
    program->ambient = loc("uAmbient");
    program->specularOn = loc("uSpecularOn");
    program->lightCount = loc("uLightCount");
    program->lightOn = loc("uLightOn");
    program->lightPosition = loc("uLightPosition");
    program->lightDirection = loc("uLightDirection");
    program->lightDiffuse = loc("uLightDiffuse");
    program->lightSpecular = loc("uLightSpecular");
    program->lightAmbient = loc("uLightAmbient");
    program->lightAttenuation = loc("uLightAttenuation");
    program->lightSpot = loc("uLightSpot");
    program->texMatrix = loc("uTexMatrix");
    program->textureFactor = loc("uTextureFactor");
    program->alphaRef = loc("uAlphaRef");
    // Uniform calls act on the program in use, so the new one is selected to tie its samplers to
    // units 0 to 3 once. m_currentProgram no longer matches what OpenGL uses and is cleared;
    // PrepareDraw then sets it.
    m_gl.UseProgram(id);
    m_currentProgram = nullptr;
    const char* samplers[4] = {"uTexture0", "uTexture1", "uTexture2", "uTexture3"};
    for (GLint unit = 0; unit < 4; ++unit) {
        m_gl.Uniform1i(loc(samplers[unit]), unit);
    }
    // The pointer stays good after the move and while the map grows, because the map holds the
    // program through a unique_ptr.
    C_PROGRAM* const made = program.get();
    m_programs.emplace(key, std::move(program));
    return made;
}

// Sends p the uniform groups that changed since it last received them. p has to be the program in
// use, since OpenGL writes uniforms to that one.
void C_GL_DEVICE::UploadUniforms(C_PROGRAM* p) {
    if (p->seen[kGroupTransform] != m_generation[kGroupTransform]) {
        const C_MATRIX worldView = m_palette[0] * m_view;
        // Normals go through the inverse transpose, so scaled worlds keep them perpendicular.
        C_MATRIX normal = C_MATRIX::Identity();
        C_MATRIX inverse;
        // A matrix without an inverse, such as a world scaled to zero, leaves the normal matrix at
        // identity.
        if (MatrixInverse(worldView, &inverse)) {
            normal = MatrixTranspose(inverse);
        }
        m_gl.UniformMatrix4fv(p->worldView, 1, GL_FALSE, worldView.Data());
        m_gl.UniformMatrix4fv(p->normalMatrix, 1, GL_FALSE, normal.Data());
        m_gl.UniformMatrix4fv(p->view, 1, GL_FALSE, m_view.Data());
        m_gl.UniformMatrix4fv(p->projection, 1, GL_FALSE, m_projection.Data());
        p->seen[kGroupTransform] = m_generation[kGroupTransform];
    }
    if (p->ffp.blendMatrices > 0 && p->palette >= 0) {
        // The palette goes up to the highest matrix that changed since this program saw it.
        int last = -1;
        // Looks only at the matrices the shader declares. If 3 and 17 changed, matrices 0 to 17 go
        // up in one call that starts at the first.
        for (int i = 0; i < m_paletteSize; ++i) {
            if (m_paletteGeneration[i] > p->paletteSeen) {
                last = i;
            }
        }
        if (last >= 0) {
            m_gl.UniformMatrix4fv(p->palette, last + 1, GL_FALSE, m_palette[0].Data());
        }
        // Takes the running counter rather than the generation of the matrix found, so that every
        // later change has a higher number.
        p->paletteSeen = m_generationCounter;
    }

    if (p->seen[kGroupMaterial] != m_generation[kGroupMaterial]) {
        // Each call reads four floats from the address of r, so the colour's components have to be
        // adjacent and in r, g, b, a order.
        m_gl.Uniform4fv(p->materialDiffuse, 1, &m_material.diffuse.r);
        m_gl.Uniform4fv(p->materialAmbient, 1, &m_material.ambient.r);
        m_gl.Uniform4fv(p->materialSpecular, 1, &m_material.specular.r);
        m_gl.Uniform4fv(p->materialEmissive, 1, &m_material.emissive.r);
        m_gl.Uniform1f(p->materialPower, m_material.power);
        float ambient[4];
        ColorToFloats(m_renderStates[RS_AMBIENT], ambient);
        m_gl.Uniform4fv(p->ambient, 1, ambient);
        m_gl.Uniform1f(p->specularOn, m_renderStates[RS_SPECULARENABLE] != 0 ? 1.0f : 0.0f);
        p->seen[kGroupMaterial] = m_generation[kGroupMaterial];
    }
    if (p->ffp.lighting && p->seen[kGroupLights] != m_generation[kGroupLights]) {
        // The arrays start as zeros and are sent at full length, so entries past count keep
        // nothing of an earlier light.
        float position[kFfpMaxActiveLights][4] = {};
        float direction[kFfpMaxActiveLights][4] = {};
        float diffuse[kFfpMaxActiveLights][4] = {};
        float specular[kFfpMaxActiveLights][4] = {};
        float ambient[kFfpMaxActiveLights][4] = {};
        float attenuation[kFfpMaxActiveLights][4] = {};
        float spot[kFfpMaxActiveLights][4] = {};
        float on[kFfpMaxActiveLights] = {};
        uint32_t slots[kFfpMaxActiveLights];
        const int count = ListLights(slots);
        for (int n = 0; n < count; ++n) {
            const C_DEVICE_LIGHT& light = m_lights[slots[n]];
            // A disabled light keeps its place in the list with its values and is told apart by
            // this flag.
            on[n] = (m_enabledLights & (1u << slots[n])) != 0 ? 1.0f : 0.0f;
            // Lights are given in world space and evaluated in camera space.
            const C_VECTOR3 p3 = Vec3TransformCoord(light.position, m_view);
            const C_VECTOR3 d3 = Vec3Normalize(Vec3TransformNormal(light.direction, m_view));
            // One row for each array in targets, in the same order, so a new row has to be added
            // to both. The fourth component carries extra data: the kind beside the position, the
            // range beside the attenuation factors. The cone's cosines are worked out here rather
            // than per vertex; a theta of pi / 3 gives cos(pi / 6), about 0.866.
            const float values[7][4] = {
                {p3.x, p3.y, p3.z, float(LightKind(light.type))},
                {d3.x, d3.y, d3.z, 0.0f},
                {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a},
                {light.specular.r, light.specular.g, light.specular.b, light.specular.a},
                {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a},
                {light.attenuation0, light.attenuation1, light.attenuation2, light.range},
                {std::cos(light.theta / 2), std::cos(light.phi / 2), light.falloff, 0.0f},
            };
            float(*targets[7])[4] = {position, direction,   diffuse, specular,
                                     ambient,  attenuation, spot};
            for (int k = 0; k < 7; ++k) {
                std::copy(values[k], values[k] + 4, targets[k][n]);
            }
        }
        const GLsizei lights = kFfpMaxActiveLights;
        m_gl.Uniform1i(p->lightCount, count);
        m_gl.Uniform4fv(p->lightPosition, lights, &position[0][0]);
        m_gl.Uniform4fv(p->lightDirection, lights, &direction[0][0]);
        m_gl.Uniform4fv(p->lightDiffuse, lights, &diffuse[0][0]);
        m_gl.Uniform4fv(p->lightSpecular, lights, &specular[0][0]);
        m_gl.Uniform4fv(p->lightAmbient, lights, &ambient[0][0]);
        m_gl.Uniform4fv(p->lightAttenuation, lights, &attenuation[0][0]);
        m_gl.Uniform4fv(p->lightSpot, lights, &spot[0][0]);
        m_gl.Uniform1fv(p->lightOn, lights, on);
        p->seen[kGroupLights] = m_generation[kGroupLights];
    }
    // Stage operations, arguments and coordinate sources are compiled into the program.
    if (p->seen[kGroupTexCoords] != m_generation[kGroupTexCoords]) {
        // All four matrices go up in one call from the address of the first, so m_textureMatrix
        // has to hold them one after another.
        m_gl.UniformMatrix4fv(p->texMatrix, 4, GL_FALSE, m_textureMatrix[0].Data());
        p->seen[kGroupTexCoords] = m_generation[kGroupTexCoords];
    }
    if (p->seen[kGroupStages] != m_generation[kGroupStages]) {
        float factor[4];
        ColorToFloats(m_renderStates[RS_TEXTUREFACTOR], factor);
        m_gl.Uniform4fv(p->textureFactor, 1, factor);
        // The reference is sent on the 0..255 scale, not as a fraction, and only its low byte
        // counts.
        m_gl.Uniform1f(p->alphaRef, float(m_renderStates[RS_ALPHAREF] & 0xFF));
        p->seen[kGroupStages] = m_generation[kGroupStages];
    }
    if (p->seen[kGroupMisc] != m_generation[kGroupMisc]) {
        // The render state holds the bits of a float, so they are reinterpreted instead of
        // converted as a number.
        m_gl.Uniform1f(p->tweenFactor, BitsFloat(m_renderStates[RS_TWEENFACTOR]));
        m_gl.Uniform2f(p->viewportSize, float(m_backBufferWidth), float(m_backBufferHeight));
        p->seen[kGroupMisc] = m_generation[kGroupMisc];
    }
}

// Turns the render states into OpenGL calls and makes each call only when its value differs from
// m_shadow. Comparing this way stays correct only as long as every other place that changes one of
// these settings updates the shadow as well.
void C_GL_DEVICE::ApplyFixedStates() {
    const uint32_t* rs = m_renderStates;
    C_GL_SHADOW& s = m_shadow;
    auto toggle = [this](int* shadow, int wanted, GLenum cap) {
        if (*shadow != wanted) {
            *shadow = wanted;
            if (wanted) {
                m_gl.Enable(cap);
            } else {
                m_gl.Disable(cap);
            }
        }
    };
    // With the depth test off OpenGL does not write depth either, whatever the depth mask says.
    toggle(&s.depthTest, rs[RS_ZENABLE] != 0, GL_DEPTH_TEST);
    const int depthMask = rs[RS_ZWRITEENABLE] != 0;
    if (s.depthMask != depthMask) {
        s.depthMask = depthMask;
        m_gl.DepthMask(depthMask ? GL_TRUE : GL_FALSE);
    }
    const int depthFunc = int(CompareFunc(rs[RS_ZFUNC]));
    if (s.depthFunc != depthFunc) {
        s.depthFunc = depthFunc;
        m_gl.DepthFunc(GLenum(depthFunc));
    }

    toggle(&s.stencilTest, rs[RS_STENCILENABLE] != 0, GL_STENCIL_TEST);
    const int stencilFunc = int(CompareFunc(rs[RS_STENCILFUNC]));
    const int stencilRef = int(rs[RS_STENCILREF] & 0xFF);
    const int stencilMask = int(rs[RS_STENCILMASK] & 0xFF);
    // One call sets the function, the reference and the mask, so a change to any of them sends all
    // three.
    if (s.stencilFunc != stencilFunc || s.stencilRef != stencilRef ||
        s.stencilMask != stencilMask) {
        s.stencilFunc = stencilFunc;
        s.stencilRef = stencilRef;
        s.stencilMask = stencilMask;
        m_gl.StencilFunc(GLenum(stencilFunc), stencilRef, GLuint(stencilMask));
    }
    const int fail = int(StencilOp(rs[RS_STENCILFAIL]));
    const int zfail = int(StencilOp(rs[RS_STENCILZFAIL]));
    const int pass = int(StencilOp(rs[RS_STENCILPASS]));
    if (s.stencilFail != fail || s.stencilZFail != zfail || s.stencilPass != pass) {
        s.stencilFail = fail;
        s.stencilZFail = zfail;
        s.stencilPass = pass;
        m_gl.StencilOp(GLenum(fail), GLenum(zfail), GLenum(pass));
    }
    // This mask limits which bits are written; stencilMask above limits which bits are compared.
    const int writeMask = int(rs[RS_STENCILWRITEMASK] & 0xFF);
    if (s.stencilWriteMask != writeMask) {
        s.stencilWriteMask = writeMask;
        m_gl.StencilMask(GLuint(writeMask));
    }

    toggle(&s.blend, rs[RS_ALPHABLENDENABLE] != 0, GL_BLEND);
    int src = int(BlendFactor(rs[RS_SRCBLEND]));
    int dst = int(BlendFactor(rs[RS_DESTBLEND]));
    // The "both" factors of Direct3D set the destination from the source.
    if (rs[RS_SRCBLEND] == 12) {
        src = GL_SRC_ALPHA;
        dst = GL_ONE_MINUS_SRC_ALPHA;
    } else if (rs[RS_SRCBLEND] == 13) {
        src = GL_ONE_MINUS_SRC_ALPHA;
        dst = GL_SRC_ALPHA;
    }
    if (s.blendSrc != src || s.blendDst != dst) {
        s.blendSrc = src;
        s.blendDst = dst;
        m_gl.BlendFunc(GLenum(src), GLenum(dst));
    }
    const int blendOp = int(BlendEquation(rs[RS_BLENDOP]));
    if (s.blendOp != blendOp) {
        s.blendOp = blendOp;
        m_gl.BlendEquation(GLenum(blendOp));
    }

    // The shadow keeps the Direct3D value here, because both the switch and the culled side follow
    // from it. Front faces are the clockwise ones, so culling counter-clockwise faces means
    // GL_BACK.
    const int cull = int(rs[RS_CULLMODE]);
    if (s.cull != cull) {
        s.cull = cull;
        if (cull == CULL_CCW) {
            m_gl.Enable(GL_CULL_FACE);
            m_gl.CullFace(GL_BACK);
        } else if (cull == CULL_CW) {
            m_gl.Enable(GL_CULL_FACE);
            m_gl.CullFace(GL_FRONT);
        } else {
            m_gl.Disable(GL_CULL_FACE);
        }
    }
    const int polygonMode = rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                            : rs[RS_FILLMODE] == FILL_POINT   ? GL_POINT
                                                              : GL_FILL;
    if (s.polygonMode != polygonMode) {
        s.polygonMode = polygonMode;
        m_gl.PolygonMode(GL_FRONT_AND_BACK, GLenum(polygonMode));
    }
    const int colorMask = int(rs[RS_COLORWRITEENABLE] & 0xF);
    if (s.colorMask != colorMask) {
        s.colorMask = colorMask;
        // Bits 0 to 3 stand for red, green, blue and alpha, so 0x7 writes the colour and leaves
        // the alpha in the buffer alone.
        m_gl.ColorMask((colorMask & 1) != 0, (colorMask & 2) != 0, (colorMask & 4) != 0,
                       (colorMask & 8) != 0);
    }
}

// Runs at every draw for the stages its key uses. Units from stageCount on keep what was bound
// before.
void C_GL_DEVICE::BindStageTextures(int stageCount) {
    for (int stage = 0; stage < stageCount; ++stage) {
        const C_GL_TEXTURE* texture = m_textures[stage];
        const uint32_t id = texture != nullptr ? texture->Id() : m_whiteTexture;
        if (m_shadow.boundTexture[stage] != id) {
            m_shadow.boundTexture[stage] = id;
            m_gl.ActiveTexture(GL_TEXTURE0 + GLenum(stage));
            m_gl.BindTexture(GL_TEXTURE_2D, id);
        }
        const uint32_t* ss = m_stageStates[stage];
        // The sampler decides the filter, not the texture. A mipmap filter on a texture without
        // its mipmaps would make it incomplete, and OpenGL samples such a texture as black, so the
        // plain filters are used then.
        const bool mips =
            texture != nullptr && texture->HasMips() && ss[TSS_MIPFILTER] != TEXF_NONE;
        // Every filter from TEXF_LINEAR up counts as linear, the anisotropic one included.
        const bool linearMin = ss[TSS_MINFILTER] >= TEXF_LINEAR;
        const bool linearMip = ss[TSS_MIPFILTER] >= TEXF_LINEAR;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        if (mips) {
            // In these names the first filter works within a level and the last one between
            // levels. A linear minifying filter with a point mip filter gives
            // GL_LINEAR_MIPMAP_NEAREST.
            minFilter = linearMin
                            ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                            : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        }
        const GLint magFilter = ss[TSS_MAGFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
        const GLint u = AddressMode(ss[TSS_ADDRESSU]);
        const GLint v = AddressMode(ss[TSS_ADDRESSV]);
        const C_SAMPLER wanted = {minFilter, magFilter, u, v, ss[TSS_BORDERCOLOR], true};
        C_SAMPLER& current = m_shadow.sampler[stage];
        // The parameters are compared and sent as a set. Changing from a texture with mipmaps to
        // one without also lands here, because minFilter differs.
        if (!(current == wanted)) {
            current = wanted;
            const GLuint sampler = m_samplers[stage];
            m_gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
            m_gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
            m_gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, u);
            m_gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, v);
            float border[4];
            ColorToFloats(wanted.border, border);
            m_gl.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        }
    }
}

// Brings OpenGL in line with the stored states for one draw; after false nothing may be drawn. It
// also leaves m_layout built, which the draw calls need for AvailableVertices. The dirty flags are
// cleared only once their state is applied, so a refused draw leaves that work to the next one.
bool C_GL_DEVICE::PrepareDraw() {
    if (!m_inScene) {
        return false;
    }
    if (m_layoutDirty) {
        if (!BuildLayout(&m_layout)) {
            return false;
        }
    }
    const uint32_t blend = m_renderStates[RS_VERTEXBLEND];
    C_FFP_KEY key;
    key.pretransformed = m_layout.pretransformed;
    // Pretransformed vertices are already in pixels and are never lit, whatever RS_LIGHTING says.
    key.lighting = m_renderStates[RS_LIGHTING] != 0 && !key.pretransformed;
    // Tweening needs a second position. Without one the draw falls back to the plain world matrix,
    // since the blend value matches none of the cases below either.
    key.tween = blend == VBF_TWEENING && m_layout.present[kAttrPosition2];
    if (!key.pretransformed && !key.tween) {
        const bool indexed = m_renderStates[RS_INDEXEDVERTEXBLENDENABLE] != 0;
        if (blend >= VBF_1WEIGHTS && blend <= VBF_3WEIGHTS) {
            // So many weights blend one matrix more, the last one taking what is left up to 1:
            // VBF_1WEIGHTS gives 2 matrices and VBF_3WEIGHTS gives 4.
            key.blendMatrices = uint8_t(blend + 1);
        } else if (blend == VBF_0WEIGHTS && indexed) {
            // With indices but no weights each vertex follows the single matrix its index picks.
            key.blendMatrices = 1;
        }
        // Without indexed blending the weights pick world matrices 0..3, which the default
        // index attribute gives.
        if (!indexed && m_layout.indexedBlend) {
            m_layout.present[kAttrBlendIndices] = false;
            m_layoutDirty = true;
        }
    }
    uint8_t stages = 0;
    // The first disabled stage ends the chain whatever the later ones hold: with stage 1 disabled,
    // the count is 1 even if stage 2 has an operation.
    while (stages < kMaxTextureStages && m_stageStates[stages][TSS_COLOROP] != TOP_DISABLE) {
        ++stages;
    }
    // A test that always passes is left out, and alphaFunc is zero without a test. Draws that
    // differ only in a setting without effect then have equal keys and share a program.
    key.alphaTest =
        m_renderStates[RS_ALPHATESTENABLE] != 0 && m_renderStates[RS_ALPHAFUNC] != CMP_ALWAYS;
    key.alphaFunc = key.alphaTest ? uint8_t(m_renderStates[RS_ALPHAFUNC] & 0xFF) : 0;
    key.specular = key.lighting || m_renderStates[RS_SPECULARENABLE] != 0;
    key.depthOnly = (m_renderStates[RS_COLORWRITEENABLE] & 0xF) == 0;
    key.normalizeNormals = m_renderStates[RS_NORMALIZENORMALS] != 0;
    if (key.lighting) {
        // Scenes have directional and point lights, a level one kind, the next both: programs
        // always have the code of the two, so that levels share them, and that of spot
        // lights, which cost the most, only where there are some.
        key.lightKinds = uint8_t(1u << LIGHT_DIRECTIONAL | 1u << LIGHT_POINT);
        uint32_t slots[kFfpMaxActiveLights];
        // Disabled lights in the list count too, so a spot light that was given early has its code
        // in the program before it is switched on.
        const int count = ListLights(slots);
        for (int i = 0; i < count; ++i) {
            key.lightKinds = uint8_t(key.lightKinds | 1u << LightKind(m_lights[slots[i]].type));
        }
        // Vertex colours stand in for material colours only when the vertices carry them.
        const bool colorVertex = m_renderStates[RS_COLORVERTEX] != 0;
        // The order has to be that of materialSource: diffuse, ambient, specular, emissive.
        const uint32_t states[4] = {RS_DIFFUSEMATERIALSOURCE, RS_AMBIENTMATERIALSOURCE,
                                    RS_SPECULARMATERIALSOURCE, RS_EMISSIVEMATERIALSOURCE};
        for (int k = 0; k < 4; ++k) {
            const uint32_t value = m_renderStates[states[k]];
            key.materialSource[k] =
                colorVertex && value == MCS_COLOR1 && m_layout.present[kAttrDiffuse]    ? 1
                : colorVertex && value == MCS_COLOR2 && m_layout.present[kAttrSpecular] ? 2
                                                                                        : 0;
        }
        key.localViewer = m_renderStates[RS_LOCALVIEWER] != 0;
    }
    // With an alpha test the stages have to stay, because their alpha decides which pixels reach
    // the depth buffer.
    if (key.depthOnly && !key.alphaTest) {
        // Nothing but the position matters to a draw that writes no colour.
        key.lighting = false;
        key.specular = false;
        stages = 0;
    }
    key.stageCount = stages;
    // Only active stages are filled in. The others keep their default values, so leftover states
    // of disabled stages do not lead to separate programs.
    for (uint32_t s = 0; s < stages; ++s) {
        const uint32_t* ss = m_stageStates[s];
        C_FFP_STAGE& stage = key.stages[s];
        stage.color =
            state_word::MakeStageOp(ss[TSS_COLOROP], ss[TSS_COLORARG1], ss[TSS_COLORARG2]);
        stage.alpha =
            state_word::MakeStageOp(ss[TSS_ALPHAOP], ss[TSS_ALPHAARG1], ss[TSS_ALPHAARG2]);
        stage.resultTemp = ss[TSS_RESULTARG] == TA_TEMP;
        const uint32_t index = ss[TSS_TEXCOORDINDEX];
        const uint32_t flags = ss[TSS_TEXTURETRANSFORMFLAGS];
        // The low half of the word is the coordinate set and the high half the way coordinates are
        // generated: 0x00020001 means set 1 and generation 2, the position. Sets above 3 are read
        // as 3.
        stage.texCoordSet = uint8_t(std::min(index & 0xFFFFu, 3u));
        stage.texCoordGen = uint8_t((index >> 16) & 3);
        // The low three bits hold the number of coordinates, and 5 to 7 are taken as 4. Projection
        // counts only together with a transform.
        stage.transformCount = uint8_t(std::min(flags & 7u, 4u));
        stage.projected = stage.transformCount > 0 && (flags & TTFF_PROJECTED) != 0;
    }

    C_PROGRAM* program = ProgramFor(key);
    if (program == nullptr) {
        return false;
    }
    // The program has to be in use before UploadUniforms runs, because uniforms are written to the
    // program in use.
    if (program != m_currentProgram) {
        m_gl.UseProgram(program->id);
        m_currentProgram = program;
    }
    if (m_layoutDirty) {
        ApplyLayout(m_layout);
        m_layoutDirty = false;
    }
    UploadUniforms(program);
    if (m_fixedDirty) {
        ApplyFixedStates();
        m_fixedDirty = false;
    }
    BindStageTextures(stages);
    return true;
}

E_RESULT C_GL_DEVICE::DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                    uint32_t primitiveCount) {
    // Drawing nothing succeeds for every primitive type; otherwise only triangle lists are
    // accepted.
    if (primitiveType != PT_TRIANGLELIST || primitiveCount == 0) {
        return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    }
    if (!PrepareDraw()) {
        return ERR_INVALIDCALL;
    }
    // Computed in 64 bits, so a large count cannot wrap round to a small end: 4 triangles from
    // vertex 6 end at 18. The check follows PrepareDraw, which builds m_layout, and the INT32_MAX
    // limit keeps the casts in the draw call exact.
    const uint64_t end = uint64_t(startVertex) + 3ull * primitiveCount;
    if (end > AvailableVertices(m_layout) || end > uint64_t(INT32_MAX)) {
        return ERR_INVALIDCALL;
    }
    m_gl.DrawArrays(GL_TRIANGLES, GLint(startVertex), GLsizei(3 * primitiveCount));
    ++m_drawCalls;
    ++m_counters.draws;
    return OK;
}

// The caller's minimum index and vertex count are ignored; the range is checked against the
// indices themselves.
E_RESULT C_GL_DEVICE::DrawIndexedPrimitive(uint32_t primitiveType, uint32_t /*minIndex*/,
                                           uint32_t /*vertexCount*/, uint32_t startIndex,
                                           uint32_t primitiveCount) {
    if (primitiveType != PT_TRIANGLELIST || primitiveCount == 0) {
        return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    }
    // The index buffer is looked at before PrepareDraw, so a draw without one is refused before
    // any OpenGL state changes.
    if (m_indices == nullptr || !m_indices->Uploaded() || !PrepareDraw()) {
        return ERR_INVALIDCALL;
    }
    const uint64_t indexEnd = uint64_t(startIndex) + 3ull * primitiveCount;
    if (indexEnd > m_indices->IndexCount()) {
        return ERR_INVALIDCALL;
    }
    // Every index the draw reads must name a vertex the streams hold: the whole buffer's
    // largest index settles it at once, otherwise the drawn range is looked at.
    const uint64_t available = AvailableVertices(m_layout);
    // With a base vertex of 100 and a largest index of 50, 151 vertices pass at once, as 150 is
    // below 151. With 150 vertices the drawn indices are read one by one, and the draw still
    // passes if none of them is 50.
    if (uint64_t(m_baseVertexIndex) + m_indices->MaxIndex() >= available) {
        const uint8_t* bytes = m_indices->Bytes();
        for (uint64_t i = startIndex; i < indexEnd; ++i) {
            // Indices are stored low byte first, so the bytes 0x34 and 0x12 read as 0x1234.
            const uint32_t value = bytes[2 * i] | uint32_t(bytes[2 * i + 1]) << 8;
            if (uint64_t(m_baseVertexIndex) + value >= available) {
                return ERR_INVALIDCALL;
            }
        }
    }
    // The start is given as a byte offset into the element buffer that ApplyLayout bound, two
    // bytes for each index: index 6 starts at byte 12.
    m_gl.DrawElementsBaseVertex(GL_TRIANGLES, GLsizei(3 * primitiveCount), GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(uintptr_t(startIndex) * 2),
                                GLint(m_baseVertexIndex));
    ++m_drawCalls;
    ++m_counters.draws;
    return OK;
}

// ---- resources -----------------------------------------------------------------------------

std::unique_ptr<C_DEVICE_BUFFER> C_GL_DEVICE::CreateVertexBuffer(uint32_t lengthBytes,
                                                                 uint32_t /*usage*/,
                                                                 uint32_t /*fvf*/,
                                                                 uint32_t /*pool*/) {
    m_window->MakeCurrent();
    // Usage, vertex format and pool have no influence on the buffer; a length of zero gives null.
    if (lengthBytes == 0) {
        return nullptr;
    }
    return std::make_unique<C_GL_BUFFER>(this, lengthBytes, false);
}

std::unique_ptr<C_DEVICE_BUFFER> C_GL_DEVICE::CreateIndexBuffer(uint32_t lengthBytes,
                                                                uint32_t /*usage*/, uint32_t format,
                                                                uint32_t /*pool*/) {
    m_window->MakeCurrent();
    // Only 16-bit indices are accepted, because DrawIndexedPrimitive reads two bytes for each
    // index and draws with GL_UNSIGNED_SHORT.
    if (lengthBytes == 0 || format != FMT_INDEX16) {
        return nullptr;
    }
    return std::make_unique<C_GL_BUFFER>(this, lengthBytes, true);
}

std::unique_ptr<C_DEVICE_TEXTURE> C_GL_DEVICE::CreateTexture(uint32_t width, uint32_t height,
                                                             uint32_t levels, uint32_t /*usage*/,
                                                             uint32_t format, uint32_t /*pool*/) {
    m_window->MakeCurrent();
    C_GL_TEXTURE_FORMAT glFormat{};
    GLint maxSize = 0;
    m_gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The sizes are compared with the driver's limit first. GlTextureFormat comes last and fills
    // glFormat, which the texture is then created with; a format it does not know gives null.
    if (width == 0 || height == 0 || width > uint32_t(maxSize) || height > uint32_t(maxSize) ||
        !GlTextureFormat(format, &glFormat)) {
        return nullptr;
    }
    return std::make_unique<C_GL_TEXTURE>(this, width, height, levels, format, glFormat);
}
