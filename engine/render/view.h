#pragma once
// C_VIEW: the render view. It owns the render device, draws its list of (camera, scene root)
// pairs each frame, and stands between everything that draws and the device: the state cache
// sends a render state, stage state, device texture, material, vertex shader or light switch
// only when it differs from the last one sent. It also keeps the lost-device state machine,
// the matrix stack of the render traversal and the shared quad index buffer.
//
// The view knows nothing of textures and lights beyond their device side: its cache compares
// device textures, and it asks a C_VIEW_LIGHTS (the render context that owns it, see
// render_context.h) which light slots its masks can switch and to send the lights to a new or
// reset device. Textures, lights and particles reach the device through the context's view.
// Cameras and scene roots of the pairs are not owned.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/draw_capture.h"
#include "engine/render/render_device.h"
#include "engine/render/state_words.h"
#include "engine/render/view_interfaces.h"

class C_MESH;
class C_VIEW;

// The matrix stack of the render traversal. Allocation-free once it has reached the depth of
// the deepest tree drawn.
class C_MATRIX_STACK {
public:
    C_MATRIX_STACK();
    // Back to a single identity entry.
    void Reset();
    // Duplicates the top.
    void Push();
    // Drops the top; the last entry is never dropped.
    void Pop();
    // top := m x top (m applied first, on the local side).
    void MultiplyLocal(const C_MATRIX& m);
    const C_MATRIX& Top() const { return m_entries[m_depth]; }
    size_t Depth() const { return m_depth; }

private:
    std::vector<C_MATRIX> m_entries;
    size_t m_depth = 0;
};

// How the game asks for its view: windowed (width and height of the client area, 0 keeps the
// window's) or full screen in a mode (width 0: the desktop's size).
struct C_VIEW_SETTINGS {
    bool fullScreen = false;
    uint32_t width = 1024;
    uint32_t height = 768;
    uint32_t format = d3d::FMT_X8R8G8B8;  // full screen only
    uint32_t refreshRate = 0;             // full screen only
};

class C_VIEW {
public:
    // Text and caption of the message a program shows when no device can be had (Create
    // returned null).
    static constexpr const char* kDeviceFailureText =
        "Unable to initialize device !\nUnsupported video card.";
    static constexpr const char* kDeviceFailureCaption = "Error";

    // Initialises DEVICE (taken over) for SETTINGS, creates the declarations, sends the
    // lights of LIGHTS (not owned, may be null: no lights are switched) and sets the default
    // states. Null when the device is null or refuses.
    static std::unique_ptr<C_VIEW> Create(std::unique_ptr<C_RENDER_DEVICE> device,
                                          const C_VIEW_SETTINGS& settings,
                                          const C_VIEW_LIGHTS* lights = nullptr);
    // The presentation parameters for SETTINGS on a desktop in DESKTOP mode.
    static C_PRESENT_PARAMETERS PresentParameters(const C_VIEW_SETTINGS& settings,
                                                  const C_DISPLAY_MODE& desktop);

    ~C_VIEW();
    C_VIEW(const C_VIEW&) = delete;
    C_VIEW& operator=(const C_VIEW&) = delete;

    C_RENDER_DEVICE& Device() { return *m_device; }
    const C_PRESENT_PARAMETERS& Parameters() const { return m_parameters; }

    // ---- the draw list ----
    // Pairs are drawn in insertion order; a null camera keeps the transforms set before.
    void AddPair(C_VIEW_CAMERA* camera, C_VIEW_SCENE* scene);
    void RemoveLastPair();
    void RemoveAllPairs();
    size_t PairCount() const { return m_pairs.size(); }
    // The first COUNT pairs draw a background that the device keeps a copy of: in a frame
    // where they send the same draws, states and resource contents as in the frame before,
    // the copy is put back instead of clearing and drawing them (their traversal still runs,
    // held back from the device, to tell). 0, the default, draws every pair every frame.
    // Removing pairs takes the removed ones out of the count.
    void SetBackgroundPairs(size_t count) { m_backgroundPairs = count; }
    size_t BackgroundPairs() const { return m_backgroundPairs; }

    // ---- the frame ----
    // Nothing is drawn until the application says the view is ready.
    void SetReady(bool ready) { m_ready = ready ? 1 : 0; }
    bool Ready() const { return m_ready != 0; }
    bool Lost() const { return m_lost != 0; }
    void SetClearColor(uint32_t argb) { m_clearColor = argb; }
    // Clears, draws every pair and presents. While the device is lost it only tries to
    // recover (pausing after a failed reset) and draws nothing.
    void DrawFrame();
    // The pause after a failed reset (500 ms by default); tests set a pause that does not
    // sleep. Null restores the default.
    using F_PAUSE = void (*)(uint32_t milliseconds);
    void SetPause(F_PAUSE pause);
    // Draws every pair once, hidden nodes too, into the back buffer without presenting it, so
    // that what those draws need of the device (programs for their states) is made now, while
    // a level loads, and not in a frame of play. The next frame clears what it drew.
    void PrepareFrame();
    // True while PrepareFrame draws: nodes draw even when hidden.
    bool DrawsHidden() const { return m_drawsHidden != 0; }
    // Statistics of the last frame.
    uint32_t TrianglesDrawn() const { return m_triangles; }
    uint32_t NodesDrawn() const { return m_nodes; }
    void CountTriangles(uint32_t count) { m_triangles += count; }
    void CountNode() { ++m_nodes; }

    // ---- the render traversal ----
    C_MATRIX_STACK& MatrixStack() { return m_matrixStack; }
    void SetWorldTransform(const C_MATRIX& world);
    uint32_t LightMask() const { return m_lightMask; }
    // Switches exactly the lights whose bit differs from the current mask.
    void SetLightMask(uint32_t mask);
    // Switches light INDEX off and clears its bit of the mask (a light being destroyed).
    void SwitchLightOff(uint32_t index);
    // Fill, depth and stencil words that replace every mesh's own until popped (nodes' render
    // state overrides). Nested pushes stack.
    void PushStateOverride(uint32_t fill, uint32_t depth, uint32_t stencil);
    void PopStateOverride();

    // ---- the state cache (for meshes) ----
    // Sends what differs of WORDS (with the active override and the depth override of the
    // special word applied).
    void ApplyStates(const C_STATE_WORDS& words);
    void SetRenderState(d3d::E_RENDER_STATE state, uint32_t value);
    void SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value);
    // Null clears the stage.
    void SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture);
    void SetMaterial(const C_DEVICE_MATERIAL& material);
    void SetVertexShader(uint32_t handleOrFvf);
    // Forgets what was sent for TEXTURE (called when it is destroyed, so a later texture at
    // the same address is not mistaken for it).
    void ForgetTexture(const C_DEVICE_TEXTURE* texture);
    // The mesh whose states and streams are still set (null after a frame starts or after the
    // states changed behind the meshes' back).
    const C_MESH* LastMesh() const { return m_lastMesh; }
    void SetLastMesh(const C_MESH* mesh) { m_lastMesh = mesh; }
    uint32_t TweenDeclaration() const { return m_tweenDeclaration; }
    uint32_t PlainDeclaration() const { return m_plainDeclaration; }

    // ---- shared quad indices: quad i is (4i, 4i+1, 4i+3), (4i+1, 4i+2, 4i+3) ----
    bool PrepareQuadIndices(uint32_t quadCount);
    void ReleaseQuadIndices();
    const C_DEVICE_BUFFER* QuadIndices() const { return m_quadIndices.get(); }
    uint32_t QuadIndexCount() const { return m_quadCount; }

    // Re-sends every state of the device's default set and forgets the cache.
    void SetDefaultStates();

private:
    struct C_PAIR {
        C_VIEW_CAMERA* camera;
        C_VIEW_SCENE* scene;
    };
    struct C_OVERRIDE {
        uint32_t fill, depth, stencil;
    };

    C_VIEW(std::unique_ptr<C_RENDER_DEVICE> device, const C_VIEW_LIGHTS* lights);
    bool CreateDeclarations();
    void DeleteDeclarations();
    void Recover();
    // Runs the background pairs' traversal with the draws held back; true when they draw
    // what the kept copy shows.
    bool CaptureBackground();
    // Draws the pairs from FIRST on between BeginScene and EndScene (the ones before were
    // captured and their copy put back); from the first, the background is copied once drawn.
    void DrawPairs(size_t first = 0);
    void DrawPair(const C_PAIR& pair);
    // Raw sends through the cache of single states (the packed words are not touched).
    void SendRenderState(d3d::E_RENDER_STATE state, uint32_t value);
    void SendStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value);
    void SendFill(uint32_t word);
    void SendDepth(uint32_t word);
    void SendStencil(uint32_t word);
    void SendBlend(uint32_t word);
    void SendLighting(uint32_t word);
    void SendVertexBlend(uint32_t vertexBlend, uint32_t special);
    void SendStage(uint32_t stage, uint32_t color, uint32_t alpha, uint32_t sampler);

    std::unique_ptr<C_RENDER_DEVICE> m_ownedDevice;
    // Everything reaches the device through the capture.
    std::unique_ptr<C_DRAW_CAPTURE> m_device;
    const C_VIEW_LIGHTS* m_lights;
    C_PRESENT_PARAMETERS m_parameters;
    std::vector<C_PAIR> m_pairs;
    size_t m_backgroundPairs = 0;
    // The device holds a copy of the background the last capture describes.
    bool m_backgroundKept = false;
    // The packed words last applied (kUnknown: must be sent); vertexBlend holds the vertex
    // blend and special words together.
    C_STATE_WORDS m_words;
    uint32_t m_wordSpecial = 0;
    uint32_t m_wordsKnown = 0;  // one bit per word, see view.cpp
    // The raw values last sent, with a flag telling whether anything was sent since the cache
    // was last forgotten.
    uint32_t m_renderStates[d3d::kRenderStateCount] = {};
    uint8_t m_renderStateKnown[d3d::kRenderStateCount] = {};
    uint32_t m_stageStates[d3d::kMaxTextureStages][d3d::kStageStateCount] = {};
    uint8_t m_stageStateKnown[d3d::kMaxTextureStages][d3d::kStageStateCount] = {};
    const C_DEVICE_TEXTURE* m_textures[d3d::kMaxTextureStages] = {};
    uint8_t m_textureKnown[d3d::kMaxTextureStages] = {};
    C_DEVICE_MATERIAL m_material;
    uint8_t m_materialKnown = 0;
    uint32_t m_vertexShader = 0;
    uint8_t m_vertexShaderKnown = 0;
    uint32_t m_tweenDeclaration = 0;
    uint32_t m_plainDeclaration = 0;
    const C_MESH* m_lastMesh = nullptr;
    C_MATRIX_STACK m_matrixStack;
    std::vector<C_OVERRIDE> m_overrides;
    uint32_t m_clearColor = 0;
    uint32_t m_lightMask = 0;
    uint32_t m_triangles = 0;
    uint32_t m_nodes = 0;
    std::unique_ptr<C_DEVICE_BUFFER> m_quadIndices;
    uint32_t m_quadCount = 0;
    F_PAUSE m_pause = nullptr;
    uint8_t m_lost = 0;
    uint8_t m_ready = 0;
    uint8_t m_drawsHidden = 0;
};
