#pragma once
// The OpenGL 3.3 core back end of the render device. It emulates the Direct3D 8
// fixed-function pipeline with its own shaders (engine/gl/ffp_shaders.h): lights, materials,
// texture stages, alpha test and blending, depth and stencil, culling in the left-handed
// convention, indexed vertex blending over the world-matrix palette and tweening.
//
// The device draws into the window's framebuffer, or into a framebuffer of its own when it is
// created offscreen (tests, tools), whose pixels ReadBackBuffer returns. The window and its
// context must outlive the device; everything it creates must be destroyed before it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/ffp_shaders.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_resources.h"
#include "engine/render/render_device.h"

namespace platform {
class C_GL_WINDOW;
}

class C_GL_DEVICE final : public C_RENDER_DEVICE, public C_GL_RESOURCE_OWNER {
public:
    // window: not owned, its context current. offscreen: draw into a framebuffer of the back
    // buffer's size instead of the window. Null when the context lacks OpenGL 3.3 core or an
    // entry point; *error (when given) says why.
    static std::unique_ptr<C_GL_DEVICE> Create(platform::C_GL_WINDOW* window, bool offscreen,
                                               std::string* error = nullptr);
    ~C_GL_DEVICE() override;

    C_DISPLAY_MODE GetDisplayMode() const override;
    d3d::E_RESULT Initialize(const C_PRESENT_PARAMETERS& parameters) override;
    d3d::E_RESULT Reset(const C_PRESENT_PARAMETERS& parameters) override;
    uint32_t BackBufferWidth() const override { return m_backBufferWidth; }
    uint32_t BackBufferHeight() const override { return m_backBufferHeight; }

    d3d::E_RESULT Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    d3d::E_RESULT BeginScene() override;
    d3d::E_RESULT EndScene() override;
    d3d::E_RESULT Present() override;
    void Finish() override;
    // Offscreen devices only: the copy is a framebuffer of the back buffer's formats, so
    // copying is a plain blit in both directions.
    bool SaveBackBuffer() override;
    bool RestoreBackBuffer() override;

    void SetRenderState(d3d::E_RENDER_STATE state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value) override;
    void SetTransform(uint32_t transform, const C_MATRIX& matrix) override;
    void SetMaterial(const C_DEVICE_MATERIAL& material) override;
    void SetLight(uint32_t index, const C_DEVICE_LIGHT& light) override;
    void LightEnable(uint32_t index, bool enable) override;
    void SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) override;

    uint32_t CreateVertexShader(const C_VERTEX_ELEMENT* elements, uint32_t count) override;
    void DeleteVertexShader(uint32_t handle) override;
    void SetVertexShader(uint32_t handleOrFvf) override;
    void SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                         uint32_t strideBytes) override;
    void SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) override;

    std::unique_ptr<C_DEVICE_BUFFER> CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage,
                                                        uint32_t fvf, uint32_t pool) override;
    std::unique_ptr<C_DEVICE_BUFFER> CreateIndexBuffer(uint32_t lengthBytes, uint32_t usage,
                                                       uint32_t format, uint32_t pool) override;
    std::unique_ptr<C_DEVICE_TEXTURE> CreateTexture(uint32_t width, uint32_t height,
                                                    uint32_t levels, uint32_t usage,
                                                    uint32_t format, uint32_t pool) override;

    d3d::E_RESULT DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                uint32_t primitiveCount) override;
    d3d::E_RESULT DrawIndexedPrimitive(uint32_t primitiveType, uint32_t minIndex,
                                       uint32_t vertexCount, uint32_t startIndex,
                                       uint32_t primitiveCount) override;

    // The back buffer as width x height RGBA pixels, top row first. Call between EndScene and
    // Present. False when nothing could be read.
    bool ReadBackBuffer(std::vector<uint8_t>* rgba);
    // An offscreen device that shows its frames: Present scales the back buffer into the
    // window's drawable with the aspect kept (black bars, platform/letterbox.h) and swaps. The
    // back buffer stays readable after Present.
    void SetShowOnWindow(bool show) { m_showOnWindow = show; }
    bool ShowsOnWindow() const { return m_showOnWindow; }
    // Draw calls that reached OpenGL since the last BeginScene.
    uint32_t DrawCallCount() const { return m_drawCalls; }
    // Programs compiled so far, and the one the last draw used (0 before any): for tests.
    size_t ProgramCount() const { return m_programs.size(); }
    uint32_t CurrentProgramId() const;
    // The wait is Present's: the finish of an offscreen frame, or the swap of a window's.
    C_DEVICE_COUNTERS Counters() const override { return m_counters; }

    // Resources tell their device when they go, so that nothing set on it dangles.
    void ForgetBuffer(const C_GL_BUFFER* buffer) override;
    void ForgetTexture(const C_GL_TEXTURE* texture) override;
    uint64_t NextGeneration() override { return ++m_generations; }
    const C_GL_API& Gl() const override { return m_gl; }
    // Makes the window's context current, for work outside a scene (a program may have a
    // device per window).
    void MakeCurrent() const override;

private:
    struct C_PROGRAM;
    struct C_DECLARATION;
    struct C_STREAM {
        const C_GL_BUFFER* buffer = nullptr;
        uint32_t stride = 0;
    };
    // One attribute of the current input layout.
    struct C_ATTRIBUTE {
        uint32_t stream = 0;
        uint32_t offset = 0;
        int size = 0;  // components; GL_BGRA for colours
        uint32_t type = 0;
        bool normalized = false;
        uint32_t bytes = 0;  // bytes the attribute occupies in a vertex
    };
    struct C_LAYOUT {
        C_ATTRIBUTE attributes[kAttrCount];
        bool present[kAttrCount] = {};
        bool pretransformed = false;
        bool indexedBlend = false;  // the vertices carry palette indices
    };
    // Direct3D calls a state change cheap; groups of uniforms are uploaded to a program only
    // when their generation moved since that program last saw them.
    enum E_GROUP : uint32_t {
        kGroupTransform,
        kGroupMaterial,
        kGroupLights,
        kGroupTexCoords,
        kGroupStages,
        kGroupMisc,
        kGroupCount,
    };

    C_GL_DEVICE(platform::C_GL_WINDOW* window, bool offscreen);
    bool Start(std::string* error);
    d3d::E_RESULT SetUpBackBuffer(const C_PRESENT_PARAMETERS& parameters);
    void ReleaseFramebuffer();
    // Copies the whole back buffer (colour, depth and stencil) from one framebuffer to another.
    void CopyFramebuffer(uint32_t from, uint32_t to);
    void ShowBackBuffer();
    void SetDefaultStates();
    // Adds the time since START to the finish wait.
    void CountWait(std::chrono::steady_clock::time_point start);

    bool BuildLayout(C_LAYOUT* layout) const;
    void ApplyLayout(const C_LAYOUT& layout);
    uint32_t AvailableVertices(const C_LAYOUT& layout) const;
    C_PROGRAM* ProgramFor(const C_FFP_KEY& key);
    void UploadUniforms(C_PROGRAM* program);
    // The lights a lit program evaluates, in index order, into SLOTS (kFfpMaxActiveLights of
    // them); returns their count. They are every light the device was given, so that nodes'
    // light masks switching lights on and off change uniform data, not the program; when an
    // enabled light lies beyond the first kFfpMaxActiveLights given, the enabled ones.
    int ListLights(uint32_t* slots) const;
    void ApplyFixedStates();
    void BindStageTextures(int stageCount);
    bool PrepareDraw();
    void Touch(E_GROUP group) { m_generation[group] = ++m_generationCounter; }

    platform::C_GL_WINDOW* m_window;
    const bool m_offscreen;
    bool m_showOnWindow = false;
    C_GL_API m_gl;
    int m_paletteSize = 0;

    uint32_t m_framebuffer = 0;
    uint32_t m_colorBuffer = 0;
    uint32_t m_depthBuffer = 0;
    // The kept copy of the back buffer (SaveBackBuffer), made on first use.
    uint32_t m_savedFramebuffer = 0;
    uint32_t m_savedColor = 0;
    uint32_t m_savedDepth = 0;
    bool m_saved = false;
    uint64_t m_generations = 0;
    uint32_t m_vertexArray = 0;
    uint32_t m_whiteTexture = 0;
    uint32_t m_samplers[d3d::kMaxTextureStages] = {};
    uint32_t m_backBufferWidth = 0;
    uint32_t m_backBufferHeight = 0;
    bool m_initialized = false;
    bool m_inScene = false;
    uint32_t m_drawCalls = 0;
    C_DEVICE_COUNTERS m_counters;

    uint32_t m_renderStates[d3d::kRenderStateCount] = {};
    uint32_t m_stageStates[d3d::kMaxTextureStages][d3d::kStageStateCount] = {};
    C_MATRIX m_view;
    C_MATRIX m_projection;
    C_MATRIX m_textureMatrix[d3d::kMaxTextureStages];
    C_MATRIX m_palette[d3d::kWorldMatrixCount];
    uint64_t m_paletteGeneration[d3d::kWorldMatrixCount] = {};
    C_DEVICE_MATERIAL m_material;
    C_DEVICE_LIGHT m_lights[d3d::kMaxLights];
    uint32_t m_enabledLights = 0;
    uint32_t m_givenLights = 0;  // slots SetLight has filled
    const C_GL_TEXTURE* m_textures[d3d::kMaxTextureStages] = {};

    std::vector<std::unique_ptr<C_DECLARATION>> m_declarations;  // handle = 2 * index + 1
    uint32_t m_vertexShader = 0;
    C_STREAM m_streams[4];
    const C_GL_BUFFER* m_indices = nullptr;
    uint32_t m_baseVertexIndex = 0;

    uint64_t m_generation[kGroupCount] = {};
    uint64_t m_generationCounter = 0;
    bool m_layoutDirty = true;
    bool m_fixedDirty = true;
    C_LAYOUT m_layout;

    // The programs made so far, one per key: each is compiled the first time a draw needs it.
    std::unordered_map<C_FFP_KEY, std::unique_ptr<C_PROGRAM>, C_FFP_KEY_HASH> m_programs;
    C_PROGRAM* m_currentProgram = nullptr;

    // The OpenGL parameters of one stage's sampler.
    struct C_SAMPLER {
        int minFilter = 0, magFilter = 0, wrapU = 0, wrapV = 0;
        uint32_t border = 0;
        bool valid = false;
        bool operator==(const C_SAMPLER&) const = default;
    };
    // What OpenGL was last told, so that draws change only what differs.
    struct C_GL_SHADOW {
        int depthTest = -1, depthMask = -1, depthFunc = -1;
        int stencilTest = -1, stencilFunc = -1, stencilRef = -1, stencilMask = -1;
        int stencilFail = -1, stencilZFail = -1, stencilPass = -1, stencilWriteMask = -1;
        int blend = -1, blendSrc = -1, blendDst = -1, blendOp = -1;
        int cull = -1, polygonMode = -1, colorMask = -1;
        uint32_t boundTexture[d3d::kMaxTextureStages] = {};
        C_SAMPLER sampler[d3d::kMaxTextureStages];
    } m_shadow;
};
