#pragma once
// C_DRAW_CAPTURE: the device the view sends through. It passes every call on to the device it
// stands for and keeps a copy of every state it passed, so that while it captures it can hold
// the draws back and write each one down with everything its pixels depend on: the states,
// transforms, material, lights, vertex input and the generations of the buffers and textures
// it reads. Two captures with the same record draw the same pixels, which lets the view copy
// a background it kept instead of drawing it again (C_VIEW::SetBackgroundPairs).
//
// Resources are written down as they are set (address and content generation), never looked
// at later, so one that goes while set leaves nothing dangling here. Contents that change
// while a resource stays set are seen only when it is set again: the view sends its textures
// anew at the start of every capture, and meshes set their streams at every draw.
//
// The device is not owned and must outlive the capture.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_device.h"

class C_DRAW_CAPTURE final : public C_RENDER_DEVICE {
public:
    explicit C_DRAW_CAPTURE(C_RENDER_DEVICE& device);

    // From here on draws are written down instead of drawn.
    void BeginCapture();
    // Draws reach the device again. True when this capture wrote down the same draws as the
    // one before it (with no ForgetRecord in between).
    bool EndCapture();
    bool Capturing() const { return m_capturing; }
    // The next capture matches nothing (the device was reset, its states are undefined).
    void ForgetRecord();

    C_DISPLAY_MODE GetDisplayMode() const override { return m_device.GetDisplayMode(); }
    d3d::E_RESULT Initialize(const C_PRESENT_PARAMETERS& parameters) override;
    d3d::E_RESULT Reset(const C_PRESENT_PARAMETERS& parameters) override;
    uint32_t BackBufferWidth() const override { return m_device.BackBufferWidth(); }
    uint32_t BackBufferHeight() const override { return m_device.BackBufferHeight(); }
    d3d::E_RESULT Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    d3d::E_RESULT BeginScene() override { return m_device.BeginScene(); }
    d3d::E_RESULT EndScene() override { return m_device.EndScene(); }
    d3d::E_RESULT Present() override { return m_device.Present(); }
    void Finish() override { m_device.Finish(); }
    bool SaveBackBuffer() override { return m_device.SaveBackBuffer(); }
    bool RestoreBackBuffer() override { return m_device.RestoreBackBuffer(); }

    void SetRenderState(d3d::E_RENDER_STATE state, uint32_t value) override;
    void SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state, uint32_t value) override;
    void SetTransform(uint32_t transform, const C_MATRIX& matrix) override;
    void SetMaterial(const C_DEVICE_MATERIAL& material) override;
    void SetLight(uint32_t index, const C_DEVICE_LIGHT& light) override;
    void LightEnable(uint32_t index, bool enable) override;
    void SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) override;

    uint32_t CreateVertexShader(const C_VERTEX_ELEMENT* elements, uint32_t count) override {
        return m_device.CreateVertexShader(elements, count);
    }
    void DeleteVertexShader(uint32_t handle) override;
    void SetVertexShader(uint32_t handleOrFvf) override;
    void SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                         uint32_t strideBytes) override;
    void SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) override;

    std::unique_ptr<C_DEVICE_BUFFER> CreateVertexBuffer(uint32_t lengthBytes, uint32_t usage,
                                                        uint32_t fvf, uint32_t pool) override {
        return m_device.CreateVertexBuffer(lengthBytes, usage, fvf, pool);
    }
    std::unique_ptr<C_DEVICE_BUFFER> CreateIndexBuffer(uint32_t lengthBytes, uint32_t usage,
                                                       uint32_t format, uint32_t pool) override {
        return m_device.CreateIndexBuffer(lengthBytes, usage, format, pool);
    }
    std::unique_ptr<C_DEVICE_TEXTURE> CreateTexture(uint32_t width, uint32_t height,
                                                    uint32_t levels, uint32_t usage,
                                                    uint32_t format, uint32_t pool) override {
        return m_device.CreateTexture(width, height, levels, usage, format, pool);
    }

    d3d::E_RESULT DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                uint32_t primitiveCount) override;
    d3d::E_RESULT DrawIndexedPrimitive(uint32_t primitiveType, uint32_t minIndex,
                                       uint32_t vertexCount, uint32_t startIndex,
                                       uint32_t primitiveCount) override;

    C_DEVICE_COUNTERS Counters() const override { return m_device.Counters(); }

private:
    // A resource as a record names it: its address and the generation of its contents.
    struct C_RESOURCE {
        const void* address = nullptr;
        uint64_t generation = 0;
    };
    template <class T>
    static C_RESOURCE Resource(const T* resource) {
        return resource ? C_RESOURCE{resource, resource->Generation()} : C_RESOURCE{};
    }
    // A draw that reads a resource of unknown contents (generation 0) is written down with a
    // number never written before, so that no other capture matches it.
    void WriteUnknownContents(const C_RESOURCE& resource);

    template <class T>
    void Write(const T& value);
    // Writes down a draw with everything it reads.
    void WriteDraw(const uint32_t (&call)[6]);

    C_RENDER_DEVICE& m_device;
    bool m_capturing = false;
    bool m_hasPrevious = false;
    uint64_t m_unknownContents = 0;
    std::vector<uint8_t> m_record;
    std::vector<uint8_t> m_previous;

    // What the device was last sent.
    uint32_t m_renderStates[d3d::kRenderStateCount] = {};
    uint32_t m_stageStates[d3d::kMaxTextureStages][d3d::kStageStateCount] = {};
    C_MATRIX m_view;
    C_MATRIX m_projection;
    C_MATRIX m_textureMatrices[d3d::kMaxTextureStages];
    C_MATRIX m_palette[d3d::kWorldMatrixCount];
    C_DEVICE_MATERIAL m_material;
    C_DEVICE_LIGHT m_lights[d3d::kMaxLights];
    uint32_t m_enabledLights = 0;
    C_RESOURCE m_textures[d3d::kMaxTextureStages];
    uint32_t m_vertexShader = 0;
    C_RESOURCE m_streams[4];
    uint32_t m_strides[4] = {};
    C_RESOURCE m_indices;
    uint32_t m_baseVertexIndex = 0;
};
