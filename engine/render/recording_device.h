#pragma once
// C_RECORDING_DEVICE: the render device of tests and benchmarks. It draws nothing; it logs
// every call as one text line ("SetRenderState ZENABLE 1", "LightEnable 2 1", ...), counts
// calls, remembers what is currently set, keeps the bytes of its buffers and textures, and
// can simulate the failures of a real device (creation refused, device lost on Present,
// failing Reset and BeginScene, resources refused).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/render/render_device.h"

class C_RECORDING_DEVICE : public C_RENDER_DEVICE {
public:
    explicit C_RECORDING_DEVICE(const C_DISPLAY_MODE& desktop = {1920, 1080, 60,
                                                                 d3d::FMT_X8R8G8B8});
    ~C_RECORDING_DEVICE() override;

    // ---- the log ----
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    // Lines that start with PREFIX.
    size_t CountLines(std::string_view prefix) const;
    // With logging off only the counters run (benchmarks): draws are then not checked index
    // by index against the vertex range.
    void SetLogging(bool logging) { m_logging = logging; }
    // Every call since construction (or the last ResetCounters), and the state calls among
    // them (render states, stage states, textures, materials, vertex shaders, light switches).
    uint64_t CallCount() const { return m_calls; }
    uint64_t StateCallCount() const { return m_stateCalls; }
    uint64_t DrawCallCount() const { return m_drawCalls; }
    void ResetCounters() { m_calls = m_stateCalls = m_drawCalls = 0; }

    // ---- simulated failures ----
    void FailInitialize(bool fail) { m_failInitialize = fail; }
    // The next COUNT presents report a lost device.
    void LoseDeviceOnPresent(uint32_t count = 1) { m_losePresents = count; }
    // The next COUNT resets fail (the device stays lost).
    void FailResets(uint32_t count) { m_failResets = count; }
    void FailBeginScenes(uint32_t count) { m_failBeginScenes = count; }
    // While set, buffer, texture and declaration creation fails.
    void FailCreation(bool fail) { m_failCreation = fail; }

    // ---- what is set now ----
    uint32_t RenderState(d3d::E_RENDER_STATE state) const;
    uint32_t StageState(uint32_t stage, d3d::E_STAGE_STATE state) const;
    const C_MATRIX& Transform(uint32_t transform) const;
    bool LightEnabled(uint32_t index) const;
    const C_DEVICE_LIGHT& Light(uint32_t index) const;
    const C_DEVICE_MATERIAL& Material() const { return m_material; }
    const C_DEVICE_TEXTURE* Texture(uint32_t stage) const;
    const C_DEVICE_BUFFER* StreamSource(uint32_t stream) const;
    uint32_t StreamStride(uint32_t stream) const;
    const C_DEVICE_BUFFER* Indices() const { return m_indices; }
    uint32_t VertexShader() const { return m_vertexShader; }
    // The bytes of a buffer or texture made by this device.
    static const std::vector<uint8_t>& Bytes(const C_DEVICE_BUFFER& buffer);
    static const std::vector<uint8_t>& Bytes(const C_DEVICE_TEXTURE& texture);
    // The id a resource shows in the log ("#3"); 0 for null.
    static uint32_t Id(const C_DEVICE_BUFFER* buffer);
    static uint32_t Id(const C_DEVICE_TEXTURE* texture);
    // Buffers and textures alive.
    uint32_t LiveBuffers() const { return m_liveBuffers; }
    uint32_t LiveTextures() const { return m_liveTextures; }

    // Name of a render state or stage state as the log writes it ("ZENABLE"), or its number.
    static std::string RenderStateName(uint32_t state);
    static std::string StageStateName(uint32_t state);

    // ---- C_RENDER_DEVICE ----
    C_DISPLAY_MODE GetDisplayMode() const override { return m_desktop; }
    d3d::E_RESULT Initialize(const C_PRESENT_PARAMETERS& parameters) override;
    d3d::E_RESULT Reset(const C_PRESENT_PARAMETERS& parameters) override;
    uint32_t BackBufferWidth() const override { return m_width; }
    uint32_t BackBufferHeight() const override { return m_height; }
    d3d::E_RESULT Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    d3d::E_RESULT BeginScene() override;
    d3d::E_RESULT EndScene() override;
    d3d::E_RESULT Present() override;
    void Finish() override;
    // Logged; a copy is kept from the first save in a scene until the next Reset.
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
    // Nothing is waited for: the wait stays 0.
    C_DEVICE_COUNTERS Counters() const override { return {m_drawCalls, m_stateCalls, 0}; }

private:
    class C_BUFFER;
    class C_TEXTURE_IMAGE;
    friend class C_BUFFER;
    friend class C_TEXTURE_IMAGE;

    void Record(std::string line);
    uint64_t NextGeneration() { return ++m_generations; }
    bool Logging() const { return m_logging; }
    void Forget(const C_DEVICE_BUFFER* buffer);
    void Forget(const C_DEVICE_TEXTURE* texture);
    d3d::E_RESULT CheckDraw(uint32_t primitiveType, uint32_t vertexEnd, bool indexed,
                            uint32_t startIndex, uint32_t primitiveCount);

    C_DISPLAY_MODE m_desktop;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::vector<std::string> m_log;
    bool m_logging = true;
    uint64_t m_calls = 0;
    uint64_t m_stateCalls = 0;
    uint64_t m_drawCalls = 0;
    bool m_failInitialize = false;
    uint32_t m_losePresents = 0;
    uint32_t m_failResets = 0;
    uint32_t m_failBeginScenes = 0;
    bool m_failCreation = false;
    bool m_lost = false;
    bool m_inScene = false;
    bool m_backBufferSaved = false;
    uint64_t m_generations = 0;
    uint32_t m_renderStates[d3d::kRenderStateCount] = {};
    uint32_t m_stageStates[d3d::kMaxTextureStages][d3d::kStageStateCount] = {};
    std::vector<C_MATRIX> m_transforms;
    C_DEVICE_LIGHT m_lights[d3d::kMaxLights];
    bool m_lightEnabled[d3d::kMaxLights] = {};
    C_DEVICE_MATERIAL m_material;
    const C_DEVICE_TEXTURE* m_textures[d3d::kMaxTextureStages] = {};
    const C_DEVICE_BUFFER* m_streams[4] = {};
    uint32_t m_strides[4] = {};
    const C_DEVICE_BUFFER* m_indices = nullptr;
    uint32_t m_vertexShader = 0;
    uint32_t m_nextShader = 1;
    uint32_t m_nextId = 0;
    std::vector<uint32_t> m_shaders;
    uint32_t m_liveBuffers = 0;
    uint32_t m_liveTextures = 0;
    // Resources alive, so that the device can cut their link to it when it goes first.
    std::unordered_set<C_BUFFER*> m_buffers;
    std::unordered_set<C_TEXTURE_IMAGE*> m_textureImages;
};
