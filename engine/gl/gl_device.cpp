/*
 * Runs a Direct3D 8 style fixed-function device on OpenGL 3.3. Setters record state and mark what
 * changed, mostly without touching OpenGL; a draw then goes through PrepareDraw, which turns the
 * vertex format into attributes, picks or builds a shader program for the current state, and sends
 * what is out of date. Uniform groups carry generation numbers that programs compare with the ones
 * they last saw, while other OpenGL state is compared with a shadow copy. Calls must run in the
 * order Create, Initialize, BeginScene, draws, EndScene, Present; draws outside a scene are
 * refused.
 */
#include "engine/gl/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/gl/ffp_program.h"
#include "engine/gl/gl_resources.h"
#include "platform/window.h"

using namespace d3d;

// ---- programs and declarations -------------------------------------------------------------

struct C_GL_DEVICE::C_DECLARATION {
    // Order matters here: BuildLayout derives the byte offset of an element from the sizes of the
    // elements before it on the same stream.
    std::vector<C_VERTEX_ELEMENT> elements;
};

// One linked shader program with the state it was last sent. OpenGL keeps uniform values per
// program, so what is up to date must be tracked per program too, not once for the device.
struct C_GL_DEVICE::C_PROGRAM {
    // The packed form of the state key, compared by ProgramFor to find the program again. It is
    // set for programs that failed to build as well.
    uint32_t key = 0;
    C_FFP_KEY ffp;
    // Zero marks a program that failed to build; ProgramFor answers null for it and the destructor
    // has nothing to delete.
    GLuint id = 0;
    // The generation of each uniform group when this program last received it. A group is sent
    // again when its number differs from the device's, so a change made while another program was
    // in use is still caught later.
    uint64_t seen[kGroupCount] = {};
    // The device's generationCounter_ at the last palette upload. Matrices with a higher number
    // than this have changed since then.
    uint64_t paletteSeen = 0;
    // Uniform locations.
    GLint worldView, normalMatrix, view, projection, palette, tweenFactor, viewportSize,
        normalizeNormals;
    // A location is -1 when the linker dropped the uniform as unused, and OpenGL ignores writes to
    // -1, so the uploads need no check for it.
    GLint materialDiffuse, materialAmbient, materialSpecular, materialEmissive, materialPower,
        materialSource, ambient, localViewer;
    GLint lightCount, lightPosition, lightDirection, lightDiffuse, lightSpecular, lightAmbient,
        lightAttenuation, lightSpot;
    GLint texCoordSet, texCoordGen, texTransformCount, texProjected, texMatrix;
    GLint colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2, resultTemp, textureFactor,
        alphaFunc, alphaRef;
};

namespace {

// Splits a Direct3D colour, alpha in the top byte, into red, green, blue, alpha in the 0 to 1
// range. For example 0x80FF4000 gives 1.0, 0.251, 0.0, 0.502.
void ColorToFloats(uint32_t argb, float out[4]) {
    out[0] = float((argb >> 16) & 0xFF) / 255.0f;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f;
    out[2] = float(argb & 0xFF) / 255.0f;
    out[3] = float(argb >> 24) / 255.0f;
}

// Serves both the depth and the stencil test. The alpha test does not pass through here: the
// program gets the Direct3D value itself. Unknown values, zero included, let everything pass.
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

// The names cross over: Direct3D's saturating forms are OpenGL's plain GL_INCR and GL_DECR, which
// stop at the ends of the range, while Direct3D's plain forms wrap round and need the _WRAP
// variants.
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

// BLEND_ONE and unknown values both come out as GL_ONE. The two combined source factors, 12 and
// 13, also fall through to it; ApplyFixedStates replaces the result for them, since they fix the
// destination factor as well.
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

// OpenGL 3.3 has no mode that mirrors once and then clamps, so that mode shares the endlessly
// mirrored one. Unknown values repeat the texture.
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

// Adapter between the loader's plain callback and the window's member function. The pointer must
// be the window that Start hands to gl_.Load, as the cast is unchecked.
void* GetProc(const char* name, void* window) {
    return static_cast<platform::C_GL_WINDOW*>(window)->GetProcAddress(name);
}

}  // namespace

// ---- set-up --------------------------------------------------------------------------------

C_GL_DEVICE::C_GL_DEVICE(platform::C_GL_WINDOW* window, bool offscreen)
    : window_(window), offscreen_(offscreen) {}

// Gives a device that has a working context and default states but no back buffer yet; Initialize
// must succeed before Clear or BeginScene are accepted. On failure the result is null, and the
// reason is written when the caller passed a place for it.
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

bool C_GL_DEVICE::Start(std::string* error) {
    const char* missing = nullptr;
    // The context must be current before entry points are looked up, so the order of the two calls
    // matters. When MakeCurrent fails, Load is not run and missing stays null, which is how the
    // message below tells the two failures apart.
    if (!window_->MakeCurrent() || !gl_.Load(GetProc, window_, &missing)) {
        if (error != nullptr) {
            *error = std::string("OpenGL 3.3 entry point missing: ") +
                     (missing != nullptr ? missing : "no current context");
        }
        return false;
    }
    GLint major = 0;
    GLint minor = 0;
    gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl_.GetIntegerv(GL_MINOR_VERSION, &minor);
    // Major and minor are joined into one number: 3.3 gives 33 and passes, 3.2 gives 32 and is
    // refused, 4.1 gives 41 and passes.
    if (major * 10 + minor < 33) {
        if (error != nullptr) {
            *error = "OpenGL 3.3 is not available";
        }
        return false;
    }
    // The palette gets what the uniform space leaves after the other uniforms (about 100
    // vectors); llvmpipe and current GPUs hold all 256 matrices.
    GLint components = 0;
    gl_.GetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    // Four components make a vector and four vectors a matrix, with 128 vectors held back. A limit
    // of 1024 components gives (256 - 128) / 4 = 32 matrices, 4096 gives 224, and 16384 gives 992,
    // cut to kWorldMatrixCount. The lower bound of 1 keeps the shader's array valid. ProgramFor
    // builds programs with this size, so it must be settled before the first draw.
    paletteSize_ = std::clamp((components / 4 - 128) / 4, 1, int(kWorldMatrixCount));

    // The core profile draws nothing without a vertex array object. One is enough, because
    // ApplyLayout rewrites its attributes whenever the layout changes.
    gl_.GenVertexArrays(1, &vertexArray_);
    gl_.BindVertexArray(vertexArray_);
    gl_.GenSamplers(GLsizei(kMaxTextureStages), samplers_);
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        // A bound sampler object overrides the filter and wrap settings stored in the texture.
        // That matches Direct3D, where these belong to the stage, so one texture can sit on two
        // stages with different filters.
        gl_.BindSampler(stage, samplers_[stage]);
    }
    const uint32_t white = 0xFFFFFFFFu;
    // Stands in for a stage that has no texture set. White leaves the other factor unchanged when
    // a stage modulates by it.
    gl_.GenTextures(1, &whiteTexture_);
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
    // The texture has a single level. Without this limit OpenGL would expect the smaller levels
    // too and treat the texture as incomplete under a mipmapping filter.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // Front faces are the ones that appear clockwise on screen, in both conventions (the
    // y flip between Direct3D's screen and OpenGL's window space changes coordinates, not the
    // picture).
    gl_.FrontFace(GL_CW);

    for (C_MATRIX& m : palette_) {
        m = C_MATRIX::Identity();
    }
    view_ = C_MATRIX::Identity();
    projection_ = C_MATRIX::Identity();
    for (C_MATRIX& m : textureMatrix_) {
        m = C_MATRIX::Identity();
    }
    // Must come after the entry points are loaded and the matrices are set, as it marks the
    // uniform groups changed and the first draw then sends the values in place.
    SetDefaultStates();
    return true;
}

// The states of a freshly created Direct3D 8 device.
void C_GL_DEVICE::SetDefaultStates() {
    uint32_t* rs = renderStates_;
    // Clears the table first, so the assignments below name just the states whose default is not
    // zero; blending, alpha test, stencil test and fog-like switches not named here start off.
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
    rs[RS_DIFFUSEMATERIALSOURCE] = MCS_COLOR1;
    rs[RS_SPECULARMATERIALSOURCE] = MCS_COLOR2;
    rs[RS_AMBIENTMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_EMISSIVEMATERIALSOURCE] = MCS_MATERIAL;
    rs[RS_COLORWRITEENABLE] = 0xF;
    rs[RS_BLENDOP] = BLENDOP_ADD;
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        uint32_t* ss = stageStates_[stage];
        std::fill(ss, ss + kStageStateCount, 0u);
        // Stage 0 is on and the others are disabled. PrepareDraw counts stages up to the first
        // disabled one, so a fresh device draws with a single texture stage.
        ss[TSS_COLOROP] = stage == 0 ? TOP_MODULATE : TOP_DISABLE;
        ss[TSS_COLORARG1] = TA_TEXTURE;
        ss[TSS_COLORARG2] = TA_CURRENT;
        ss[TSS_ALPHAOP] = stage == 0 ? TOP_SELECTARG1 : TOP_DISABLE;
        ss[TSS_ALPHAARG1] = TA_TEXTURE;
        ss[TSS_ALPHAARG2] = TA_CURRENT;
        ss[TSS_TEXCOORDINDEX] = stage;
        ss[TSS_ADDRESSU] = TADDRESS_WRAP;
        ss[TSS_ADDRESSV] = TADDRESS_WRAP;
        ss[TSS_ADDRESSW] = TADDRESS_WRAP;
        ss[TSS_MAGFILTER] = TEXF_POINT;
        ss[TSS_MINFILTER] = TEXF_POINT;
        ss[TSS_MIPFILTER] = TEXF_NONE;
        ss[TSS_RESULTARG] = TA_CURRENT;
        // Stage states are 32-bit words, so a float is stored by its bit pattern, not converted to
        // an integer.
        ss[TSS_BUMPENVMAT00] = FloatBits(1.0f);
        ss[TSS_BUMPENVMAT11] = FloatBits(1.0f);
    }
    material_ = C_DEVICE_MATERIAL{};
    // Marks the groups as changed, so programs send their uniforms even if no setter is called
    // before the first draw.
    for (uint32_t group = 0; group < kGroupCount; ++group) {
        Touch(E_GROUP(group));
    }
    fixedDirty_ = true;
}

// The context must be current for the deletions to reach the right objects. The programs are
// deleted by hand because C_PROGRAM holds a bare id and has no destructor that would do it.
C_GL_DEVICE::~C_GL_DEVICE() {
    window_->MakeCurrent();
    for (const std::unique_ptr<C_PROGRAM>& program : programs_) {
        if (program->id != 0) {
            gl_.DeleteProgram(program->id);
        }
    }
    ReleaseFramebuffer();
    gl_.DeleteTextures(1, &whiteTexture_);
    gl_.DeleteSamplers(GLsizei(kMaxTextureStages), samplers_);
    gl_.DeleteVertexArrays(1, &vertexArray_);
}

void C_GL_DEVICE::MakeCurrent() const {
    window_->MakeCurrent();
}

// When the desktop mode cannot be read, size and refresh rate keep the values C_DISPLAY_MODE
// starts with. The format is reported as FMT_X8R8G8B8 in either case.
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

// Can be called when there is nothing to release: framebuffer_ is the flag for the three objects,
// which are made together, and zeroing them makes a second call harmless. The context must be
// current.
void C_GL_DEVICE::ReleaseFramebuffer() {
    if (framebuffer_ != 0) {
        gl_.DeleteFramebuffers(1, &framebuffer_);
        gl_.DeleteRenderbuffers(1, &colorBuffer_);
        gl_.DeleteRenderbuffers(1, &depthBuffer_);
        framebuffer_ = colorBuffer_ = depthBuffer_ = 0;
    }
}

// Makes the drawing target for Initialize and Reset. On screen the window's own framebuffer is
// used, so this sets its size and vsync; offscreen it builds a framebuffer object with colour and
// depth-stencil storage. The stored back buffer size feeds the viewport, the viewport uniform and
// ReadBackBuffer.
E_RESULT C_GL_DEVICE::SetUpBackBuffer(const C_PRESENT_PARAMETERS& parameters) {
    window_->MakeCurrent();
    uint32_t width = parameters.backBufferWidth;
    uint32_t height = parameters.backBufferHeight;
    if (!offscreen_) {
        if (parameters.windowed) {
            window_->SetClientSize(int(width), int(height));
        }
        // The default interval waits for the display, as Direct3D's does; "immediate" does not.
        window_->SetVsync(parameters.presentationInterval != PRESENT_INTERVAL_IMMEDIATE);
        // The size is read back from the window, as the drawable may differ in pixels from the
        // size asked for. The lower bound of 1 avoids an empty viewport, for example when a
        // minimised window reports 0.
        backBufferWidth_ = uint32_t(std::max(window_->DrawableWidth(), 1));
        backBufferHeight_ = uint32_t(std::max(window_->DrawableHeight(), 1));
        return OK;
    }
    // Zero means the size of the window, decided for width and height separately: a request of 0
    // by 600 takes the window's width and keeps 600.
    if (width == 0) {
        width = uint32_t(std::max(window_->DrawableWidth(), 1));
    }
    if (height == 0) {
        height = uint32_t(std::max(window_->DrawableHeight(), 1));
    }
    GLint maxSize = 0;
    gl_.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    // Checked before the old framebuffer is released, so a size that is too large leaves the
    // existing objects in place. The callers still mark the device uninitialised.
    if (width > uint32_t(maxSize) || height > uint32_t(maxSize)) {
        return ERR_INVALIDCALL;
    }
    ReleaseFramebuffer();
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.GenRenderbuffers(1, &colorBuffer_);
    gl_.GenRenderbuffers(1, &depthBuffer_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(width), GLsizei(height));
    gl_.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    // Depth and stencil share one buffer. Its 8 stencil bits are why reference values and masks
    // are cut to 0xFF elsewhere.
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                colorBuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depthBuffer_);
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers refuse a combination of formats or sizes that passed the limit check. The
        // half-made objects are dropped and the window's framebuffer is bound again, so no deleted
        // name stays in use.
        ReleaseFramebuffer();
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return ERR_OUTOFVIDEOMEMORY;
    }
    backBufferWidth_ = width;
    backBufferHeight_ = height;
    return OK;
}

// Works once: after a success further changes must go through Reset. A failed call leaves the
// device uninitialised, so it may be tried again with other parameters.
E_RESULT C_GL_DEVICE::Initialize(const C_PRESENT_PARAMETERS& parameters) {
    if (initialized_) {
        return ERR_INVALIDCALL;
    }
    const E_RESULT result = SetUpBackBuffer(parameters);
    initialized_ = result == OK;
    return result;
}

// Refused inside a scene, before anything is touched, because the draws of that scene count on the
// current target and size. Past that check a failure takes the device back to uninitialised, and
// Clear, BeginScene and Present refuse until another Reset or Initialize succeeds. Render states,
// textures and lights are kept, as nothing here resets them.
E_RESULT C_GL_DEVICE::Reset(const C_PRESENT_PARAMETERS& parameters) {
    if (inScene_) {
        return ERR_INVALIDCALL;
    }
    const E_RESULT result = SetUpBackBuffer(parameters);
    initialized_ = result == OK;
    return result;
}

// ---- frame ---------------------------------------------------------------------------------

E_RESULT C_GL_DEVICE::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    window_->MakeCurrent();
    if (!initialized_) {
        return ERR_INVALIDCALL;
    }
    // Clear is allowed outside a scene, so it cannot rely on BeginScene having bound the target
    // and must do it itself.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? framebuffer_ : 0);
    gl_.Viewport(0, 0, GLsizei(backBufferWidth_), GLsizei(backBufferHeight_));
    // Clearing ignores the write masks in Direct3D; OpenGL honours them, so they are opened
    // here and set again by the next draw.
    GLbitfield mask = 0;
    if (flags & CLEAR_TARGET) {
        float color[4];
        ColorToFloats(argb, color);
        gl_.ClearColor(color[0], color[1], color[2], color[3]);
        gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // The shadow must follow the mask just opened. Otherwise ApplyFixedStates would compare
        // with the old value, see no difference and leave colour writes open.
        shadow_.colorMask = 0xF;
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & CLEAR_ZBUFFER) {
        // OpenGL's depth range ends at 0 and 1, so a value such as 1.5 is stored as 1.0.
        gl_.ClearDepth(std::clamp(z, 0.0f, 1.0f));
        gl_.DepthMask(GL_TRUE);
        shadow_.depthMask = 1;
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & CLEAR_STENCIL) {
        gl_.ClearStencil(GLint(stencil & 0xFF));
        gl_.StencilMask(0xFF);
        shadow_.stencilWriteMask = 0xFF;
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // No render state changed, so this flag is what makes the next draw run ApplyFixedStates and
    // put the caller's masks back.
    fixedDirty_ = true;
    if (mask != 0) {
        gl_.Clear(mask);
    }
    return OK;
}

// Makes the context current and binds the target for the draws that follow. PrepareDraw does
// neither, so the context has to stay current until the scene ends. A second call without EndScene
// between is refused.
E_RESULT C_GL_DEVICE::BeginScene() {
    window_->MakeCurrent();
    if (!initialized_ || inScene_) {
        return ERR_INVALIDCALL;
    }
    inScene_ = true;
    drawCalls_ = 0;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, offscreen_ ? framebuffer_ : 0);
    gl_.Viewport(0, 0, GLsizei(backBufferWidth_), GLsizei(backBufferHeight_));
    gl_.BindVertexArray(vertexArray_);
    // The viewport size is sent with this group, and Reset may have changed it since the last
    // scene; without this, programs already built would keep the old size.
    Touch(kGroupMisc);
    return OK;
}

E_RESULT C_GL_DEVICE::EndScene() {
    if (!inScene_) {
        return ERR_INVALIDCALL;
    }
    inScene_ = false;
    return OK;
}

// Refused between BeginScene and EndScene. Offscreen there is nothing to swap, so the commands are
// just pushed to the driver; the picture stays in the framebuffer for ReadBackBuffer.
E_RESULT C_GL_DEVICE::Present() {
    window_->MakeCurrent();
    if (!initialized_ || inScene_) {
        return ERR_INVALIDCALL;
    }
    if (offscreen_) {
        gl_.Flush();
    } else {
        window_->SwapBuffers();
    }
    return OK;
}

// Copies the back buffer as tightly packed RGBA with the top row first. A 4 by 3 buffer gives 48
// bytes: 3 rows of 16. The caller's vector is replaced whatever it held, and it is left alone when
// the device is not initialised.
bool C_GL_DEVICE::ReadBackBuffer(std::vector<uint8_t>* rgba) {
    window_->MakeCurrent();
    if (!initialized_ || rgba == nullptr) {
        return false;
    }
    const size_t rowBytes = size_t(backBufferWidth_) * 4;
    rgba->assign(rowBytes * backBufferHeight_, 0);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, offscreen_ ? framebuffer_ : 0);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, GLsizei(backBufferWidth_), GLsizei(backBufferHeight_), GL_RGBA,
                   GL_UNSIGNED_BYTE, rgba->data());
    // OpenGL's rows run bottom-up.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from both ends towards the middle through one spare row. With 3 rows the loop
    // runs once, trading rows 0 and 2, and the middle row stays where it is.
    for (uint32_t y = 0; y < backBufferHeight_ / 2; ++y) {
        uint8_t* top = rgba->data() + y * rowBytes;
        uint8_t* bottom = rgba->data() + (backBufferHeight_ - 1 - y) * rowBytes;
        std::copy(top, top + rowBytes, row.data());
        std::copy(bottom, bottom + rowBytes, top);
        std::copy(row.data(), row.data() + rowBytes, bottom);
    }
    return gl_.GetError() == GL_NO_ERROR;
}

// ---- states --------------------------------------------------------------------------------

void C_GL_DEVICE::SetRenderState(E_RENDER_STATE state, uint32_t value) {
    // An unchanged value returns early, which spares the uploads that a marked group would cause.
    // The range check protects the table from states this device does not know.
    if (state >= kRenderStateCount || renderStates_[state] == value) {
        return;
    }
    renderStates_[state] = value;
    // Sorts the state by who consumes it: uniform groups, the attribute layout, or fixed OpenGL
    // state. A new state that ends up in a uniform must get a case here, or programs will go on
    // using its old value.
    switch (state) {
        case RS_AMBIENT:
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
        // These two decide whether blend indices are taken from the vertices. PrepareDraw may have
        // switched that attribute off in the stored layout, so the layout has to be built afresh.
        case RS_VERTEXBLEND:
        case RS_INDEXEDVERTEXBLENDENABLE:
            layoutDirty_ = true;
            break;
        // Also reached by states that choose the program, such as lighting or specular.
        // PrepareDraw reads those from the table on each draw, so for them the flag costs a pass
        // of comparisons and changes nothing.
        default:
            fixedDirty_ = true;
            break;
    }
}

void C_GL_DEVICE::SetTextureStageState(uint32_t stage, E_STAGE_STATE state, uint32_t value) {
    if (stage >= kMaxTextureStages || state >= kStageStateCount ||
        stageStates_[stage][state] == value) {
        return;
    }
    stageStates_[stage][state] = value;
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
            // Nothing to mark: BindStageTextures compares the sampler settings with its shadow on
            // each draw and picks up the change there.
            break;
        default:
            Touch(kGroupStages);
            break;
    }
}

// Stores a matrix and marks what is derived from it. Transform numbers outside the known ranges
// are ignored. Matrices are recorded without a comparison, so setting the same one again still
// causes an upload.
void C_GL_DEVICE::SetTransform(uint32_t transform, const C_MATRIX& matrix) {
    if (transform == TS_VIEW) {
        view_ = matrix;
        Touch(kGroupTransform);
        // Lights are sent in camera space, so moving the camera changes their uniforms even if no
        // light was touched.
        Touch(kGroupLights);
    } else if (transform == TS_PROJECTION) {
        projection_ = matrix;
        Touch(kGroupTransform);
    } else if (transform >= TS_TEXTURE0 && transform < TS_TEXTURE0 + kMaxTextureStages) {
        textureMatrix_[transform - TS_TEXTURE0] = matrix;
        Touch(kGroupTexCoords);
    } else if (transform >= TS_WORLD && transform < TS_WORLDMATRIX(kWorldMatrixCount)) {
        const uint32_t index = transform - TS_WORLD;
        palette_[index] = matrix;
        // The number comes from one counter shared by the palette, so programs can tell changed
        // matrices by comparing with a single remembered value. If the counter stands at 7, the
        // matrix gets 8, and a program that last saw 7 sends it.
        paletteGeneration_[index] = ++generationCounter_;
        // World matrix 0 is also the plain world transform used without blending, so it is part of
        // the combined world-view matrix as well as of the palette.
        if (index == 0) {
            Touch(kGroupTransform);
        }
    }
}

void C_GL_DEVICE::SetMaterial(const C_DEVICE_MATERIAL& material) {
    material_ = material;
    Touch(kGroupMaterial);
}

void C_GL_DEVICE::SetLight(uint32_t index, const C_DEVICE_LIGHT& light) {
    if (index >= kMaxLights) {
        return;
    }
    lights_[index] = light;
    // A light that is off can be changed without an upload. LightEnable marks the group when it is
    // switched on, and the values stored here are sent then.
    if (enabledLights_ & (1u << index)) {
        Touch(kGroupLights);
    }
}

void C_GL_DEVICE::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) {
        return;
    }
    const uint32_t bit = 1u << index;
    const uint32_t mask = enable ? (enabledLights_ | bit) : (enabledLights_ & ~bit);
    if (mask != enabledLights_) {
        enabledLights_ = mask;
        Touch(kGroupLights);
    }
}

// Keeps a bare pointer without owning the texture; ForgetTexture clears it when the texture goes
// away. Null is allowed and selects the white texture. No mark is needed, as the binding is
// compared on each draw.
void C_GL_DEVICE::SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) {
    if (stage >= kMaxTextureStages) {
        return;
    }
    // Every texture of this device is a C_GL_TEXTURE.
    textures_[stage] = static_cast<const C_GL_TEXTURE*>(texture);
}

// ---- vertex input --------------------------------------------------------------------------

uint32_t C_GL_DEVICE::CreateVertexShader(const C_VERTEX_ELEMENT* elements, uint32_t count) {
    // Zero is the failure value and cannot be a real handle, as handles are odd. The limits
    // checked below match what BuildLayout relies on: four streams in its offset table, and one to
    // four floats per attribute, which is what OpenGL accepts.
    if (elements == nullptr || count == 0 || count > 16) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (elements[i].stream >= 4 || elements[i].floatCount == 0 || elements[i].floatCount > 4) {
            return 0;
        }
    }
    auto declaration = std::make_unique<C_DECLARATION>();
    declaration->elements.assign(elements, elements + count);
    // A freed slot is taken again so that handles stay small.
    for (size_t i = 0; i < declarations_.size(); ++i) {
        if (declarations_[i] == nullptr) {
            declarations_[i] = std::move(declaration);
            // Handles are odd so that they share one number space with flexible vertex formats,
            // whose lowest bit is not used. Slot 0 becomes 1 and slot 3 becomes 7; halving the
            // handle gives the slot back, 7 / 2 = 3.
            return uint32_t(2 * i + 1);
        }
    }
    declarations_.push_back(std::move(declaration));
    return uint32_t(2 * (declarations_.size() - 1) + 1);
}

// Even numbers are vertex formats, not handles, and are ignored along with slots that do not
// exist. Deleting the same handle twice does no harm while its slot has not been taken again.
void C_GL_DEVICE::DeleteVertexShader(uint32_t handle) {
    if ((handle & 1) == 0 || handle / 2 >= declarations_.size()) {
        return;
    }
    declarations_[handle / 2].reset();
    // The slot may be given to another declaration under the same handle, so the current shader
    // must not go on naming it. Zero has no position bits, which makes BuildLayout fail and draws
    // be refused until a new shader is set.
    if (vertexShader_ == handle) {
        vertexShader_ = 0;
        layoutDirty_ = true;
    }
}

// Takes a declaration handle or a vertex format without checking it. A bad value shows at the next
// draw, when BuildLayout fails.
void C_GL_DEVICE::SetVertexShader(uint32_t handleOrFvf) {
    if (vertexShader_ != handleOrFvf) {
        vertexShader_ = handleOrFvf;
        layoutDirty_ = true;
    }
}

void C_GL_DEVICE::SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                                  uint32_t strideBytes) {
    if (stream >= 4) {
        return;
    }
    streams_[stream].buffer = static_cast<const C_GL_BUFFER*>(buffer);
    streams_[stream].stride = strideBytes;
    layoutDirty_ = true;
}

void C_GL_DEVICE::SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) {
    indices_ = static_cast<const C_GL_BUFFER*>(indices);
    baseVertexIndex_ = baseVertexIndex;
    layoutDirty_ = true;
}

// Removes a buffer from the streams and the index binding, so no draw follows a pointer to one
// that is gone. The same buffer can be bound to several streams, so the loop does not stop at the
// first match.
void C_GL_DEVICE::ForgetBuffer(const C_GL_BUFFER* buffer) {
    for (C_STREAM& stream : streams_) {
        if (stream.buffer == buffer) {
            stream.buffer = nullptr;
            layoutDirty_ = true;
        }
    }
    if (indices_ == buffer) {
        indices_ = nullptr;
        layoutDirty_ = true;
    }
}

void C_GL_DEVICE::ForgetTexture(const C_GL_TEXTURE* texture) {
    // Null: a texture upload borrowed unit 0, whose binding must be made again.
    if (texture == nullptr) {
        shadow_.boundTexture[0] = 0;
        return;
    }
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        if (textures_[stage] == texture) {
            textures_[stage] = nullptr;
        }
        // OpenGL may give the name of a deleted texture to a new one. If the shadow kept the old
        // name, BindStageTextures would take the new texture for already bound and skip binding
        // it.
        if (shadow_.boundTexture[stage] == texture->Id()) {
            shadow_.boundTexture[stage] = 0;
        }
    }
}

// The attributes of the current vertex shader: a flexible vertex format on stream 0, or a
// declaration. False when there is no position to draw.
bool C_GL_DEVICE::BuildLayout(C_LAYOUT* layout) const {
    *layout = C_LAYOUT{};
    auto add = [layout](uint32_t attr, uint32_t stream, uint32_t offset, int size, GLenum type,
                        bool normalized, uint32_t bytes) {
        C_ATTRIBUTE& a = layout->attributes[attr];
        a.stream = stream;
        a.offset = offset;
        a.size = size;
        a.type = type;
        a.normalized = normalized;
        a.bytes = bytes;
        layout->present[attr] = true;
    };
    // An odd value is a declaration handle. Its slot may be empty after a delete, or the number
    // may be past the table, and then there is nothing to draw with.
    if (vertexShader_ & 1) {
        const uint32_t index = vertexShader_ / 2;
        if (index >= declarations_.size() || declarations_[index] == nullptr) {
            return false;
        }
        // One running offset per stream: elements lie packed in declaration order. Position and
        // normal of three floats on stream 0 land at 0 and 12, while a second position on stream 1
        // starts at 0 again.
        uint32_t offsets[4] = {};
        for (const C_VERTEX_ELEMENT& element : declarations_[index]->elements) {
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
        return layout->present[kAttrPosition];
    }
    // A flexible vertex format fixes the order of the parts, so the blocks below must stay in this
    // order, with the offset moving past each part present. Position, normal and one texture set
    // land at 0, 12 and 24, making 32 bytes.
    const uint32_t fvf = vertexShader_;
    const uint32_t position = fvf & FVF_POSITION_MASK;
    if (position == 0) {
        return false;
    }
    uint32_t offset = 0;
    // Vertices already in screen space carry a fourth position value and have no blend weights.
    // The flag makes PrepareDraw leave out lighting and blending for them.
    if (position == FVF_XYZRHW) {
        add(kAttrPosition, 0, 0, 4, GL_FLOAT, false, 16);
        layout->pretransformed = true;
        offset = 16;
    } else {
        add(kAttrPosition, 0, 0, 3, GL_FLOAT, false, 12);
        offset = 12;
        const uint32_t betas = FvfBetaCount(fvf);
        // With this flag the last beta is not a weight but four matrix indices in bytes. Four
        // betas then mean three weights at offset 12 and the indices at 24, so a normal would
        // follow at 28.
        const bool packed = (fvf & FVF_LASTBETA_UBYTE4) != 0 && betas > 0;
        const uint32_t weights = packed ? betas - 1 : betas;
        if (weights > 0) {
            add(kAttrBlendWeights, 0, offset, int(std::min(weights, 4u)), GL_FLOAT, false,
                4 * std::min(weights, 4u));
        }
        // Moves past the weights stored in the vertex, not just those read. With five plain betas
        // the attribute takes four floats, but the next part still starts 20 bytes on.
        offset += 4 * weights;
        if (packed) {
            // Not normalised, so the shader receives the bytes as the floats 0 to 255 and can use
            // them as matrix numbers.
            add(kAttrBlendIndices, 0, offset, 4, GL_UNSIGNED_BYTE, false, 4);
            layout->indexedBlend = true;
            offset += 4;
        }
    }
    if (fvf & FVF_NORMAL) {
        add(kAttrNormal, 0, offset, 3, GL_FLOAT, false, 12);
        offset += 12;
    }
    // The point size is not passed to the shader, but its four bytes must be skipped or the parts
    // after it would be read from the wrong place.
    if (fvf & FVF_PSIZE) {
        offset += 4;
    }
    if (fvf & FVF_DIFFUSE) {
        // A Direct3D colour lies in memory as blue, green, red, alpha. Passing GL_BGRA in place of
        // a component count makes OpenGL swap them into RGBA order; it requires normalised bytes.
        add(kAttrDiffuse, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, true, 4);
        offset += 4;
    }
    if (fvf & FVF_SPECULAR) {
        add(kAttrSpecular, 0, offset, GL_BGRA, GL_UNSIGNED_BYTE, true, 4);
        offset += 4;
    }
    const uint32_t sets = std::min((fvf & FVF_TEXCOUNT_MASK) >> FVF_TEXCOUNT_SHIFT, 4u);
    for (uint32_t set = 0; set < sets; ++set) {
        add(kAttrTexCoord0 + set, 0, offset, 2, GL_FLOAT, false, 8);
        offset += 8;
    }
    return true;
}

// The number of whole vertices every enabled stream holds; 0 without positions.
uint32_t C_GL_DEVICE::AvailableVertices(const C_LAYOUT& layout) const {
    const C_STREAM& positions = streams_[layout.attributes[kAttrPosition].stream];
    if (positions.buffer == nullptr || !positions.buffer->Uploaded()) {
        return 0;
    }
    uint32_t available = UINT32_MAX;
    for (uint32_t attr = 0; attr < kAttrCount; ++attr) {
        if (!layout.present[attr]) {
            continue;
        }
        const C_ATTRIBUTE& a = layout.attributes[attr];
        const C_STREAM& stream = streams_[a.stream];
        // ApplyLayout feeds a constant to an attribute whose stream has no buffer, so such an
        // attribute puts no limit on the vertex count.
        if (stream.buffer == nullptr) {
            continue;
        }
        const uint32_t size = stream.buffer->SizeBytes();
        const uint32_t end = a.offset + a.bytes;
        uint32_t count = 0;
        if (size >= end) {
            // The last vertex needs to reach no further than the end of this attribute, not a full
            // stride. With 100 bytes, a stride of 32 and an attribute ending at 32, the count is
            // (100 - 32) / 32 + 1 = 3. The smallest count over the attributes wins.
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
    // The attribute number picks the row of the table above, so the rows must stay in the order of
    // the kAttr values.
    for (uint32_t attr = 0; attr < kAttrCount; ++attr) {
        const C_ATTRIBUTE& a = layout.attributes[attr];
        const C_STREAM& stream = streams_[a.stream];
        if (layout.present[attr] && stream.buffer != nullptr && stream.buffer->Uploaded()) {
            // VertexAttribPointer records the buffer bound at that moment, so the bind must come
            // first. For the same reason unbinding after the loop does not disturb the attributes.
            gl_.BindBuffer(GL_ARRAY_BUFFER, stream.buffer->Id());
            gl_.VertexAttribPointer(attr, a.size, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                                    GLsizei(stream.stride),
                                    reinterpret_cast<const void*>(uintptr_t(a.offset)));
            gl_.EnableVertexAttribArray(attr);
        } else {
            // With the array switched off, the shader reads the constant set next for all
            // vertices. That constant must be set here as it is not tied to the vertex array.
            gl_.DisableVertexAttribArray(attr);
            gl_.VertexAttrib4f(attr, kDefaults[attr][0], kDefaults[attr][1], kDefaults[attr][2],
                               kDefaults[attr][3]);
        }
    }
    gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
    // This binding belongs to the vertex array object and stays for the draws that follow, which
    // is why SetIndices marks the layout as changed.
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER,
                   indices_ != nullptr && indices_->Uploaded() ? indices_->Id() : 0);
}

// ---- programs ------------------------------------------------------------------------------

C_GL_DEVICE::C_PROGRAM* C_GL_DEVICE::ProgramFor(const C_FFP_KEY& key) {
    const uint32_t packed = key.Packed();
    // Consecutive draws tend to share their state, so the program in use is tried before the list
    // is searched.
    if (currentProgram_ != nullptr && currentProgram_->key == packed) {
        return currentProgram_;
    }
    for (const std::unique_ptr<C_PROGRAM>& program : programs_) {
        if (program->key == packed) {
            return program->id != 0 ? program.get() : nullptr;
        }
    }
    // A program that failed is remembered with id 0, so it is not compiled again every draw.
    auto failed = [this, packed]() -> C_PROGRAM* {
        auto entry = std::make_unique<C_PROGRAM>();
        entry->key = packed;
        programs_.push_back(std::move(entry));
        return nullptr;
    };
    std::string log;
    const GLuint id = LinkFfpProgram(gl_, key, paletteSize_, &log);
    if (id == 0) {
        std::fprintf(stderr, "fixed-function program does not build: %s\n", log.c_str());
        return failed();
    }
    auto program = std::make_unique<C_PROGRAM>();
    program->key = packed;
    // The unpacked key is kept so that UploadUniforms can tell whether this program blends or
    // lights at all.
    program->ffp = key;
    program->id = id;
    auto loc = [this, id](const char* name) { return gl_.GetUniformLocation(id, name); };
    program->worldView = loc("uWorldView");
    program->normalMatrix = loc("uNormalMatrix");
    program->view = loc("uView");
    program->projection = loc("uProjection");
    program->palette = loc("uPalette");
    program->tweenFactor = loc("uTweenFactor");
    program->viewportSize = loc("uViewportSize");
    program->normalizeNormals = loc("uNormalizeNormals");
    program->materialDiffuse = loc("uMaterialDiffuse");
    program->materialAmbient = loc("uMaterialAmbient");
    program->materialSpecular = loc("uMaterialSpecular");
    program->materialEmissive = loc("uMaterialEmissive");
    program->materialPower = loc("uMaterialPower");
    program->materialSource = loc("uMaterialSource");
    program->ambient = loc("uAmbient");
    program->localViewer = loc("uLocalViewer");
    program->lightCount = loc("uLightCount");
    program->lightPosition = loc("uLightPosition");
    program->lightDirection = loc("uLightDirection");
    program->lightDiffuse = loc("uLightDiffuse");
    program->lightSpecular = loc("uLightSpecular");
    program->lightAmbient = loc("uLightAmbient");
    program->lightAttenuation = loc("uLightAttenuation");
    program->lightSpot = loc("uLightSpot");
    program->texCoordSet = loc("uTexCoordSet");
    program->texCoordGen = loc("uTexCoordGen");
    program->texTransformCount = loc("uTexTransformCount");
    program->texProjected = loc("uTexProjected");
    program->texMatrix = loc("uTexMatrix");
    program->colorOp = loc("uColorOp");
    program->colorArg1 = loc("uColorArg1");
    program->colorArg2 = loc("uColorArg2");
    program->alphaOp = loc("uAlphaOp");
    program->alphaArg1 = loc("uAlphaArg1");
    program->alphaArg2 = loc("uAlphaArg2");
    program->resultTemp = loc("uResultTemp");
    program->textureFactor = loc("uTextureFactor");
    program->alphaFunc = loc("uAlphaFunc");
    program->alphaRef = loc("uAlphaRef");
    // Uniform writes go to the program in use, so the new one must be made current before its
    // sampler units are set. Clearing currentProgram_ then makes PrepareDraw bind its choice again
    // instead of trusting a stale pointer.
    gl_.UseProgram(id);
    currentProgram_ = nullptr;
    const char* samplers[4] = {"uTexture0", "uTexture1", "uTexture2", "uTexture3"};
    for (GLint unit = 0; unit < 4; ++unit) {
        // Texture unit numbers match stage numbers and do not change, so they are set once here
        // and not in UploadUniforms.
        gl_.Uniform1i(loc(samplers[unit]), unit);
    }
    programs_.push_back(std::move(program));
    return programs_.back().get();
}

// Sends the uniform groups this program has not seen in their current form. The program must
// already be in use, as the writes go to the current one. A new program has seen nothing, so it
// receives the groups it uses on its first draw.
void C_GL_DEVICE::UploadUniforms(C_PROGRAM* p, const C_LAYOUT& layout) {
    if (p->seen[kGroupTransform] != generation_[kGroupTransform]) {
        const C_MATRIX worldView = palette_[0] * view_;
        // Normals go through the inverse transpose, so scaled worlds keep them perpendicular.
        C_MATRIX normal = C_MATRIX::Identity();
        C_MATRIX inverse;
        // A world-view matrix that cannot be inverted, such as one scaled to zero on an axis,
        // leaves the normal matrix as identity.
        if (MatrixInverse(worldView, &inverse)) {
            normal = MatrixTranspose(inverse);
        }
        gl_.UniformMatrix4fv(p->worldView, 1, GL_FALSE, worldView.Data());
        gl_.UniformMatrix4fv(p->normalMatrix, 1, GL_FALSE, normal.Data());
        gl_.UniformMatrix4fv(p->view, 1, GL_FALSE, view_.Data());
        gl_.UniformMatrix4fv(p->projection, 1, GL_FALSE, projection_.Data());
        p->seen[kGroupTransform] = generation_[kGroupTransform];
    }
    // A program without blending skips this and keeps its old paletteSeen, which is harmless
    // because it does not read the palette.
    if (p->ffp.blendMatrices > 0 && p->palette >= 0) {
        // The palette goes up to the highest matrix that changed since this program saw it.
        int last = -1;
        for (int i = 0; i < paletteSize_; ++i) {
            // The search keeps the last hit, and the upload starts at matrix 0. If matrices 2 and
            // 5 changed, six matrices are sent in one call. Matrices past paletteSize_ do not fit
            // the shader's array and are not looked at.
            if (paletteGeneration_[i] > p->paletteSeen) {
                last = i;
            }
        }
        if (last >= 0) {
            gl_.UniformMatrix4fv(p->palette, last + 1, GL_FALSE, palette_[0].Data());
        }
        p->paletteSeen = generationCounter_;
    }

    // Vertex colours stand in for material colours only when the vertices carry them.
    const bool colorVertex = renderStates_[RS_COLORVERTEX] != 0;
    // Resolves a material source to 0 for the material, 1 for the vertex diffuse colour or 2 for
    // the vertex specular colour. If a state asks for the diffuse colour but the vertices have
    // none, the result is 0.
    auto source = [&](uint32_t state) {
        const uint32_t value = renderStates_[state];
        if (colorVertex && value == MCS_COLOR1 && layout.present[kAttrDiffuse]) {
            return 1;
        }
        if (colorVertex && value == MCS_COLOR2 && layout.present[kAttrSpecular]) {
            return 2;
        }
        return 0;
    };
    const int sources[4] = {source(RS_DIFFUSEMATERIALSOURCE), source(RS_AMBIENTMATERIALSOURCE),
                            source(RS_SPECULARMATERIALSOURCE), source(RS_EMISSIVEMATERIALSOURCE)};
    // The result depends on the vertex layout too, so it can change between draws with no setter
    // called. The comparison catches that, and marking the group makes other programs send the new
    // sources as well. It has to run before the material group is checked below.
    if (!std::equal(sources, sources + 4, resolvedMaterialSource_)) {
        std::copy(sources, sources + 4, resolvedMaterialSource_);
        Touch(kGroupMaterial);
    }
    if (p->seen[kGroupMaterial] != generation_[kGroupMaterial]) {
        gl_.Uniform4fv(p->materialDiffuse, 1, &material_.diffuse.r);
        gl_.Uniform4fv(p->materialAmbient, 1, &material_.ambient.r);
        gl_.Uniform4fv(p->materialSpecular, 1, &material_.specular.r);
        gl_.Uniform4fv(p->materialEmissive, 1, &material_.emissive.r);
        gl_.Uniform1f(p->materialPower, material_.power);
        gl_.Uniform4iv(p->materialSource, 1, resolvedMaterialSource_);
        float ambient[4];
        ColorToFloats(renderStates_[RS_AMBIENT], ambient);
        gl_.Uniform4fv(p->ambient, 1, ambient);
        gl_.Uniform1i(p->localViewer, renderStates_[RS_LOCALVIEWER] != 0);
        gl_.Uniform1i(p->normalizeNormals, renderStates_[RS_NORMALIZENORMALS] != 0);
        p->seen[kGroupMaterial] = generation_[kGroupMaterial];
    }
    // A program without lighting does not record the group as seen, and as its key is fixed it has
    // no use for these values.
    if (p->ffp.lighting && p->seen[kGroupLights] != generation_[kGroupLights]) {
        float position[kFfpMaxActiveLights][4] = {};
        float direction[kFfpMaxActiveLights][4] = {};
        float diffuse[kFfpMaxActiveLights][4] = {};
        float specular[kFfpMaxActiveLights][4] = {};
        float ambient[kFfpMaxActiveLights][4] = {};
        float attenuation[kFfpMaxActiveLights][4] = {};
        float spot[kFfpMaxActiveLights][4] = {};
        int count = 0;
        // Enabled lights are packed to the front in index order: lights 1 and 4 become entries 0
        // and 1. Once kFfpMaxActiveLights are gathered, enabled lights with higher numbers are
        // left out.
        for (uint32_t i = 0; i < kMaxLights && count < kFfpMaxActiveLights; ++i) {
            if ((enabledLights_ & (1u << i)) == 0) {
                continue;
            }
            const C_DEVICE_LIGHT& light = lights_[i];
            // Lights are given in world space and evaluated in camera space.
            const C_VECTOR3 p3 = Vec3TransformCoord(light.position, view_);
            // The direction is turned by the view but not moved by it, unlike the position, and is
            // made unit length again in case the caller's was not.
            const C_VECTOR3 d3 = Vec3Normalize(Vec3TransformNormal(light.direction, view_));
            const float values[7][4] = {
                {p3.x, p3.y, p3.z, float(light.type)},
                {d3.x, d3.y, d3.z, 0.0f},
                {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a},
                {light.specular.r, light.specular.g, light.specular.b, light.specular.a},
                {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a},
                {light.attenuation0, light.attenuation1, light.attenuation2, light.range},
                {std::cos(light.theta / 2), std::cos(light.phi / 2), light.falloff, 0.0f},
            };
            // Points each row of values at its uniform array, so the two lists must keep the same
            // order. The cone angles in the last row are full angles, so a phi of 90 degrees is
            // sent as the cosine of 45, about 0.707.
            float(*targets[7])[4] = {position, direction,   diffuse, specular,
                                     ambient,  attenuation, spot};
            for (int k = 0; k < 7; ++k) {
                std::copy(values[k], values[k] + 4, targets[k][count]);
            }
            ++count;
        }
        gl_.Uniform1i(p->lightCount, count);
        gl_.Uniform4fv(p->lightPosition, kFfpMaxActiveLights, &position[0][0]);
        gl_.Uniform4fv(p->lightDirection, kFfpMaxActiveLights, &direction[0][0]);
        gl_.Uniform4fv(p->lightDiffuse, kFfpMaxActiveLights, &diffuse[0][0]);
        gl_.Uniform4fv(p->lightSpecular, kFfpMaxActiveLights, &specular[0][0]);
        gl_.Uniform4fv(p->lightAmbient, kFfpMaxActiveLights, &ambient[0][0]);
        gl_.Uniform4fv(p->lightAttenuation, kFfpMaxActiveLights, &attenuation[0][0]);
        gl_.Uniform4fv(p->lightSpot, kFfpMaxActiveLights, &spot[0][0]);
        p->seen[kGroupLights] = generation_[kGroupLights];
    }
    if (p->seen[kGroupTexCoords] != generation_[kGroupTexCoords]) {
        GLint set[4], gen[4], count[4], projected[4];
        for (uint32_t s = 0; s < 4; ++s) {
            const uint32_t index = stageStates_[s][TSS_TEXCOORDINDEX];
            const uint32_t flags = stageStates_[s][TSS_TEXTURETRANSFORMFLAGS];
            // The low half of the state is the vertex's texture set and the bits above it choose
            // generated coordinates. For example 0x20001 gives set 1 and generation mode 2.
            set[s] = GLint(index & 0xFFFF);
            gen[s] = GLint((index >> 16) & 3);
            // The low three bits hold the number of coordinates to transform, with 0 for no
            // transform; the projected flag is separate. 0x103 gives a count of 3 and projected
            // set.
            count[s] = GLint(flags & 7);
            projected[s] = (flags & TTFF_PROJECTED) != 0;
        }
        gl_.Uniform4iv(p->texCoordSet, 1, set);
        gl_.Uniform4iv(p->texCoordGen, 1, gen);
        gl_.Uniform4iv(p->texTransformCount, 1, count);
        gl_.Uniform4iv(p->texProjected, 1, projected);
        gl_.UniformMatrix4fv(p->texMatrix, 4, GL_FALSE, textureMatrix_[0].Data());
        p->seen[kGroupTexCoords] = generation_[kGroupTexCoords];
    }
    if (p->seen[kGroupStages] != generation_[kGroupStages]) {
        // Turned on its side against the state table: one row per state with the four stages
        // across, so a row goes out as a single four-part uniform.
        GLint values[7][4];
        const E_STAGE_STATE states[6] = {TSS_COLOROP, TSS_COLORARG1, TSS_COLORARG2,
                                         TSS_ALPHAOP, TSS_ALPHAARG1, TSS_ALPHAARG2};
        for (uint32_t s = 0; s < 4; ++s) {
            for (int k = 0; k < 6; ++k) {
                values[k][s] = GLint(stageStates_[s][states[k]]);
            }
            values[6][s] = stageStates_[s][TSS_RESULTARG] == TA_TEMP;
        }
        const GLint locations[7] = {p->colorOp,   p->colorArg1, p->colorArg2, p->alphaOp,
                                    p->alphaArg1, p->alphaArg2, p->resultTemp};
        for (int k = 0; k < 7; ++k) {
            gl_.Uniform4iv(locations[k], 1, values[k]);
        }
        float factor[4];
        ColorToFloats(renderStates_[RS_TEXTUREFACTOR], factor);
        gl_.Uniform4fv(p->textureFactor, 1, factor);
        gl_.Uniform1i(p->alphaFunc, GLint(renderStates_[RS_ALPHAFUNC]));
        gl_.Uniform1f(p->alphaRef, float(renderStates_[RS_ALPHAREF] & 0xFF));
        p->seen[kGroupStages] = generation_[kGroupStages];
    }
    if (p->seen[kGroupMisc] != generation_[kGroupMisc]) {
        // The tween factor is a float stored by its bits in a 32-bit state; a plain cast would
        // turn 0.5 into 1056964608.
        gl_.Uniform1f(p->tweenFactor, BitsFloat(renderStates_[RS_TWEENFACTOR]));
        gl_.Uniform2f(p->viewportSize, float(backBufferWidth_), float(backBufferHeight_));
        p->seen[kGroupMisc] = generation_[kGroupMisc];
    }
}

// Brings depth, stencil, blend, cull, fill and colour mask state in line with the render states.
// Values are compared with the shadow copy in their OpenGL form, and calls are made where they
// differ. Code elsewhere that changes one of these settings must update the shadow too, as Clear
// does.
void C_GL_DEVICE::ApplyFixedStates() {
    const uint32_t* rs = renderStates_;
    C_GL_SHADOW& s = shadow_;
    auto toggle = [this](int* shadow, int wanted, GLenum cap) {
        if (*shadow != wanted) {
            *shadow = wanted;
            if (wanted) {
                gl_.Enable(cap);
            } else {
                gl_.Disable(cap);
            }
        }
    };
    toggle(&s.depthTest, rs[RS_ZENABLE] != 0, GL_DEPTH_TEST);
    const int depthMask = rs[RS_ZWRITEENABLE] != 0;
    if (s.depthMask != depthMask) {
        s.depthMask = depthMask;
        gl_.DepthMask(depthMask ? GL_TRUE : GL_FALSE);
    }
    const int depthFunc = int(CompareFunc(rs[RS_ZFUNC]));
    if (s.depthFunc != depthFunc) {
        s.depthFunc = depthFunc;
        gl_.DepthFunc(GLenum(depthFunc));
    }

    toggle(&s.stencilTest, rs[RS_STENCILENABLE] != 0, GL_STENCIL_TEST);
    const int stencilFunc = int(CompareFunc(rs[RS_STENCILFUNC]));
    const int stencilRef = int(rs[RS_STENCILREF] & 0xFF);
    const int stencilMask = int(rs[RS_STENCILMASK] & 0xFF);
    // OpenGL sets these three in one call, so a change in one sends them together.
    if (s.stencilFunc != stencilFunc || s.stencilRef != stencilRef ||
        s.stencilMask != stencilMask) {
        s.stencilFunc = stencilFunc;
        s.stencilRef = stencilRef;
        s.stencilMask = stencilMask;
        gl_.StencilFunc(GLenum(stencilFunc), stencilRef, GLuint(stencilMask));
    }
    const int fail = int(StencilOp(rs[RS_STENCILFAIL]));
    const int zfail = int(StencilOp(rs[RS_STENCILZFAIL]));
    const int pass = int(StencilOp(rs[RS_STENCILPASS]));
    if (s.stencilFail != fail || s.stencilZFail != zfail || s.stencilPass != pass) {
        s.stencilFail = fail;
        s.stencilZFail = zfail;
        s.stencilPass = pass;
        gl_.StencilOp(GLenum(fail), GLenum(zfail), GLenum(pass));
    }
    const int writeMask = int(rs[RS_STENCILWRITEMASK] & 0xFF);
    if (s.stencilWriteMask != writeMask) {
        s.stencilWriteMask = writeMask;
        gl_.StencilMask(GLuint(writeMask));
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
        gl_.BlendFunc(GLenum(src), GLenum(dst));
    }
    const int blendOp = int(BlendEquation(rs[RS_BLENDOP]));
    if (s.blendOp != blendOp) {
        s.blendOp = blendOp;
        gl_.BlendEquation(GLenum(blendOp));
    }

    const int cull = int(rs[RS_CULLMODE]);
    if (s.cull != cull) {
        s.cull = cull;
        // Start made clockwise faces the front ones, so culling counter-clockwise faces means
        // culling GL_BACK, and culling clockwise ones means GL_FRONT.
        if (cull == CULL_CCW) {
            gl_.Enable(GL_CULL_FACE);
            gl_.CullFace(GL_BACK);
        } else if (cull == CULL_CW) {
            gl_.Enable(GL_CULL_FACE);
            gl_.CullFace(GL_FRONT);
        } else {
            gl_.Disable(GL_CULL_FACE);
        }
    }
    const int polygonMode = rs[RS_FILLMODE] == FILL_WIREFRAME ? GL_LINE
                            : rs[RS_FILLMODE] == FILL_POINT   ? GL_POINT
                                                              : GL_FILL;
    if (s.polygonMode != polygonMode) {
        s.polygonMode = polygonMode;
        gl_.PolygonMode(GL_FRONT_AND_BACK, GLenum(polygonMode));
    }
    const int colorMask = int(rs[RS_COLORWRITEENABLE] & 0xF);
    if (s.colorMask != colorMask) {
        s.colorMask = colorMask;
        // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha. A mask of 7 writes colour and
        // leaves the alpha in the target alone.
        gl_.ColorMask((colorMask & 1) != 0, (colorMask & 2) != 0, (colorMask & 4) != 0,
                      (colorMask & 8) != 0);
    }
}

// Binds textures and sampler settings for the active stages; higher stages keep what they had,
// since the program does not sample them. Running on each draw is what lets SetTexture and the
// filter states skip marking anything.
void C_GL_DEVICE::BindStageTextures(int stageCount) {
    for (int stage = 0; stage < stageCount; ++stage) {
        const C_GL_TEXTURE* texture = textures_[stage];
        const uint32_t id = texture != nullptr ? texture->Id() : whiteTexture_;
        if (shadow_.boundTexture[stage] != id) {
            shadow_.boundTexture[stage] = id;
            gl_.ActiveTexture(GL_TEXTURE0 + GLenum(stage));
            gl_.BindTexture(GL_TEXTURE_2D, id);
        }
        const uint32_t* ss = stageStates_[stage];
        // A mipmapping filter is chosen when the texture has smaller levels and the stage asks for
        // them. Linear filtering within a level and point choice between levels gives
        // GL_LINEAR_MIPMAP_NEAREST.
        const bool mips =
            texture != nullptr && texture->HasMips() && ss[TSS_MIPFILTER] != TEXF_NONE;
        // The comparison takes in the filter kinds numbered above linear, such as anisotropic, and
        // treats them as linear.
        const bool linearMin = ss[TSS_MINFILTER] >= TEXF_LINEAR;
        const bool linearMip = ss[TSS_MIPFILTER] >= TEXF_LINEAR;
        GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        if (mips) {
            minFilter = linearMin
                            ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                            : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        }
        const GLint magFilter = ss[TSS_MAGFILTER] >= TEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
        const GLint u = AddressMode(ss[TSS_ADDRESSU]);
        const GLint v = AddressMode(ss[TSS_ADDRESSV]);
        const C_SAMPLER wanted = {minFilter, magFilter, u, v, ss[TSS_BORDERCOLOR], true};
        C_SAMPLER& current = shadow_.sampler[stage];
        if (!(current == wanted)) {
            current = wanted;
            const GLuint sampler = samplers_[stage];
            gl_.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
            gl_.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, magFilter);
            gl_.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, u);
            gl_.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, v);
            float border[4];
            ColorToFloats(wanted.border, border);
            gl_.SamplerParameterfv(sampler, GL_TEXTURE_BORDER_COLOR, border);
        }
    }
}

// Gets OpenGL ready for a draw with the recorded state; false means the draw must not be made. The
// steps depend on one another: the key needs the layout, the uniforms need the program in use, and
// the stage count comes from the key. A dirty flag is cleared after its work is done, so a draw
// refused early leaves it set for the next.
bool C_GL_DEVICE::PrepareDraw() {
    if (!inScene_) {
        return false;
    }
    if (layoutDirty_) {
        if (!BuildLayout(&layout_)) {
            return false;
        }
    }
    const uint32_t blend = renderStates_[RS_VERTEXBLEND];
    C_FFP_KEY key;
    key.pretransformed = layout_.pretransformed;
    // Vertices in screen space already carry their final colours, so lighting is left out for them
    // even when the state is on.
    key.lighting = renderStates_[RS_LIGHTING] != 0 && !key.pretransformed;
    key.tween = blend == VBF_TWEENING && layout_.present[kAttrPosition2];
    if (!key.pretransformed && !key.tween) {
        const bool indexed = renderStates_[RS_INDEXEDVERTEXBLENDENABLE] != 0;
        if (blend >= VBF_1WEIGHTS && blend <= VBF_3WEIGHTS) {
            // The weight count is one less than the matrix count, because the last weight is what
            // the others leave to 1. VBF_2WEIGHTS therefore blends three matrices.
            key.blendMatrices = uint8_t(blend + 1);
        } else if (blend == VBF_0WEIGHTS && indexed) {
            // No weights but indexed blending on means each vertex follows one palette matrix,
            // picked by its index, at full strength.
            key.blendMatrices = 1;
        }
        // Without indexed blending the weights pick world matrices 0..3, which the default
        // index attribute gives.
        if (!indexed && layout_.indexedBlend) {
            layout_.present[kAttrBlendIndices] = false;
            layoutDirty_ = true;
        }
    }
    uint8_t stages = 0;
    // The first disabled stage ends the chain, as in Direct3D. If stage 1 is disabled, stage 2 has
    // no effect whatever its states say.
    while (stages < kMaxTextureStages && stageStates_[stages][TSS_COLOROP] != TOP_DISABLE) {
        ++stages;
    }
    key.stageCount = stages;
    // A test that passes everything is treated as no test, which avoids a separate program for it.
    key.alphaTest =
        renderStates_[RS_ALPHATESTENABLE] != 0 && renderStates_[RS_ALPHAFUNC] != CMP_ALWAYS;
    key.specular = renderStates_[RS_SPECULARENABLE] != 0;

    C_PROGRAM* program = ProgramFor(key);
    if (program == nullptr) {
        return false;
    }
    if (program != currentProgram_) {
        gl_.UseProgram(program->id);
        currentProgram_ = program;
    }
    // Checked again because the blending step above may have set the flag after the layout was
    // built.
    if (layoutDirty_) {
        ApplyLayout(layout_);
        layoutDirty_ = false;
    }
    UploadUniforms(program, layout_);
    if (fixedDirty_) {
        ApplyFixedStates();
        fixedDirty_ = false;
    }
    BindStageTextures(stages);
    return true;
}

// Draws triangle lists; other primitive types are refused. Zero primitives count as success
// without any checks, even outside a scene.
E_RESULT C_GL_DEVICE::DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                    uint32_t primitiveCount) {
    if (primitiveType != PT_TRIANGLELIST || primitiveCount == 0) {
        return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    }
    if (!PrepareDraw()) {
        return ERR_INVALIDCALL;
    }
    // Summed in 64 bits, since 3 * 1431655766 would wrap to 2 in 32 bits and pass the check. The
    // comparison comes after PrepareDraw because layout_ is up to date only then. The second limit
    // keeps the values within OpenGL's signed integers.
    const uint64_t end = uint64_t(startVertex) + 3ull * primitiveCount;
    if (end > AvailableVertices(layout_) || end > uint64_t(INT32_MAX)) {
        return ERR_INVALIDCALL;
    }
    gl_.DrawArrays(GL_TRIANGLES, GLint(startVertex), GLsizei(3 * primitiveCount));
    ++drawCalls_;
    return OK;
}

// The caller's vertex range is ignored; the indices themselves are checked instead, so a wrong
// range cannot let a draw read past the streams.
E_RESULT C_GL_DEVICE::DrawIndexedPrimitive(uint32_t primitiveType, uint32_t /*minIndex*/,
                                           uint32_t /*vertexCount*/, uint32_t startIndex,
                                           uint32_t primitiveCount) {
    if (primitiveType != PT_TRIANGLELIST || primitiveCount == 0) {
        return primitiveCount == 0 ? OK : ERR_INVALIDCALL;
    }
    if (indices_ == nullptr || !indices_->Uploaded() || !PrepareDraw()) {
        return ERR_INVALIDCALL;
    }
    const uint64_t indexEnd = uint64_t(startIndex) + 3ull * primitiveCount;
    // Also bounds the byte offset passed to the draw and the loop below, which reads the index
    // bytes up to indexEnd.
    if (indexEnd > indices_->IndexCount()) {
        return ERR_INVALIDCALL;
    }
    // Every index the draw reads must name a vertex the streams hold: the whole buffer's
    // largest index settles it at once, otherwise the drawn range is looked at.
    const uint64_t available = AvailableVertices(layout_);
    // With 24 vertices and a base of 20, a largest index of 3 reaches 23 and the scan is skipped.
    // A largest index of 10 may lie outside the drawn range, so the indices from startIndex up to
    // indexEnd are then read one by one.
    if (uint64_t(baseVertexIndex_) + indices_->MaxIndex() >= available) {
        const uint8_t* bytes = indices_->Bytes();
        for (uint64_t i = startIndex; i < indexEnd; ++i) {
            // Indices are stored low byte first: 0x34 followed by 0x12 is 0x1234.
            const uint32_t value = bytes[2 * i] | uint32_t(bytes[2 * i + 1]) << 8;
            if (uint64_t(baseVertexIndex_) + value >= available) {
                return ERR_INVALIDCALL;
            }
        }
    }
    gl_.DrawElementsBaseVertex(GL_TRIANGLES, GLsizei(3 * primitiveCount), GL_UNSIGNED_SHORT,
                               reinterpret_cast<const void*>(uintptr_t(startIndex) * 2),
                               GLint(baseVertexIndex_));
    ++drawCalls_;
    return OK;
}

// ---- resources -----------------------------------------------------------------------------

std::unique_ptr<C_DEVICE_BUFFER> C_GL_DEVICE::CreateVertexBuffer(uint32_t lengthBytes,
                                                                 uint32_t /*usage*/,
                                                                 uint32_t /*fvf*/,
                                                                 uint32_t /*pool*/) {
    // The context is made current first, as creation may happen outside a scene. Usage, format and
    // pool are accepted to fit the Direct3D call but have no effect here.
    window_->MakeCurrent();
    if (lengthBytes == 0) {
        return nullptr;
    }
    return std::make_unique<C_GL_BUFFER>(this, lengthBytes, false);
}

std::unique_ptr<C_DEVICE_BUFFER> C_GL_DEVICE::CreateIndexBuffer(uint32_t lengthBytes,
                                                                uint32_t /*usage*/, uint32_t format,
                                                                uint32_t /*pool*/) {
    window_->MakeCurrent();
    // Other index sizes are refused because DrawIndexedPrimitive reads two bytes per index and
    // draws with GL_UNSIGNED_SHORT.
    if (lengthBytes == 0 || format != FMT_INDEX16) {
        return nullptr;
    }
    return std::make_unique<C_GL_BUFFER>(this, lengthBytes, true);
}

std::unique_ptr<C_DEVICE_TEXTURE> C_GL_DEVICE::CreateTexture(uint32_t width, uint32_t height,
                                                             uint32_t levels, uint32_t /*usage*/,
                                                             uint32_t format, uint32_t /*pool*/) {
    window_->MakeCurrent();
    C_GL_TEXTURE_FORMAT glFormat{};
    GLint maxSize = 0;
    gl_.GetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // The size is checked against the driver's limit and the format against what GlTextureFormat
    // can translate, which also fills glFormat for the texture. Null is the answer when one of
    // these checks fails.
    if (width == 0 || height == 0 || width > uint32_t(maxSize) || height > uint32_t(maxSize) ||
        !GlTextureFormat(format, &glFormat)) {
        return nullptr;
    }
    return std::make_unique<C_GL_TEXTURE>(this, width, height, levels, format, glFormat);
}
