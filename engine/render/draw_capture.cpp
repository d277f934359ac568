/*
 * Setters store their argument in a member and forward it to the real device, so the members
 * mirror the state that a draw would use. Between BeginCapture and EndCapture a draw or clear does
 * not reach the device: its arguments, and for a draw the mirrored state too, are appended to one
 * byte vector. EndCapture compares that vector with the one of the capture before, byte for byte,
 * so the order of the draws counts as much as their content. Setters still reach the device during
 * a capture, which keeps it in step with the mirror.
 */
#include "engine/render/draw_capture.h"

#include <cstring>

C_DRAW_CAPTURE::C_DRAW_CAPTURE(C_RENDER_DEVICE& device) : m_device(device) {
    m_view = C_MATRIX::Identity();
    m_projection = C_MATRIX::Identity();
    for (C_MATRIX& m : m_textureMatrices) {
        m = C_MATRIX::Identity();
    }
    for (C_MATRIX& m : m_palette) {
        m = C_MATRIX::Identity();
    }
}

void C_DRAW_CAPTURE::BeginCapture() {
    // EndCapture swapped an older record in here. Clearing keeps the vector's capacity, so
    // captures can reuse the memory.
    m_record.clear();
    m_capturing = true;
}

bool C_DRAW_CAPTURE::EndCapture() {
    m_capturing = false;
    // The flag is needed because an emptied m_previous equals a capture without draws, and after
    // ForgetRecord even that must count as different.
    const bool same = m_hasPrevious && m_record == m_previous;
    m_previous.swap(m_record);
    m_hasPrevious = true;
    return same;
}

void C_DRAW_CAPTURE::ForgetRecord() {
    m_hasPrevious = false;
    m_previous.clear();
}

template <class T>
void C_DRAW_CAPTURE::Write(const T& value) {
    // Values go in as raw bytes without type or length, so T must be plain data.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    m_record.insert(m_record.end(), bytes, bytes + sizeof value);
}

void C_DRAW_CAPTURE::WriteUnknownContents(const C_RESOURCE& resource) {
    // The counter makes two records of the same resource differ: one gets 1, the next 2. An empty
    // slot has generation 0 as well but is not read, so the null address keeps it from spoiling a
    // match.
    if (resource.address != nullptr && resource.generation == 0) {
        Write(++m_unknownContents);
    }
}

void C_DRAW_CAPTURE::WriteDraw(const uint32_t (&call)[6]) {
    Write(call);
    for (const C_RESOURCE& texture : m_textures) {
        WriteUnknownContents(texture);
    }
    for (const C_RESOURCE& stream : m_streams) {
        WriteUnknownContents(stream);
    }
    WriteUnknownContents(m_indices);
    // Whole arrays are written without asking which entries the draw uses. A change in an unused
    // one merely costs a match, while a missed change would let a stale picture pass as equal.
    Write(m_renderStates);
    Write(m_stageStates);
    Write(m_view);
    Write(m_projection);
    Write(m_palette[0]);
    Write(m_textureMatrices);
    Write(m_material);
    Write(m_textures);
    Write(m_vertexShader);
    Write(m_streams);
    Write(m_strides);
    Write(m_indices);
    Write(m_baseVertexIndex);
    if (m_renderStates[d3d::RS_LIGHTING] != 0) {
        // The mask tells which lights follow: mask 5 is followed by lights 0 and 2. A change to a
        // light that is off, or to any light under an unlit draw, leaves the record the same.
        Write(m_enabledLights);
        for (uint32_t i = 0; i < d3d::kMaxLights; ++i) {
            if (m_enabledLights & (1u << i)) {
                Write(m_lights[i]);
            }
        }
    }
    // Without blending only matrix 0 of the palette matters, and it is already written above.
    if (m_renderStates[d3d::RS_VERTEXBLEND] != d3d::VBF_DISABLE) {
        Write(m_palette);
    }
}

// ---- passed on, with a copy kept ------------------------------------------------------------

d3d::E_RESULT C_DRAW_CAPTURE::Initialize(const C_PRESENT_PARAMETERS& parameters) {
    return m_device.Initialize(parameters);
}

d3d::E_RESULT C_DRAW_CAPTURE::Reset(const C_PRESENT_PARAMETERS& parameters) {
    // Comes before the call, so the record is dropped even when the device fails to reset.
    ForgetRecord();
    return m_device.Reset(parameters);
}

d3d::E_RESULT C_DRAW_CAPTURE::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    // A clear among the captured draws is written down and held back like a draw.
    if (m_capturing) {
        // The leading 0 marks a clear, as 1 and 2 mark the two kinds of draw. The depth goes in as
        // its bit pattern to fit the integer array.
        const uint32_t call[6] = {0, flags, argb, d3d::FloatBits(z), stencil, 0};
        Write(call);
        return d3d::OK;
    }
    return m_device.Clear(flags, argb, z, stencil);
}

void C_DRAW_CAPTURE::SetRenderState(d3d::E_RENDER_STATE state, uint32_t value) {
    // The bound protects the array only: a state beyond it is forwarded but not mirrored.
    if (state < d3d::kRenderStateCount) {
        m_renderStates[state] = value;
    }
    m_device.SetRenderState(state, value);
}

void C_DRAW_CAPTURE::SetTextureStageState(uint32_t stage, d3d::E_STAGE_STATE state,
                                          uint32_t value) {
    if (stage < d3d::kMaxTextureStages && state < d3d::kStageStateCount) {
        m_stageStates[stage][state] = value;
    }
    m_device.SetTextureStageState(stage, state, value);
}

void C_DRAW_CAPTURE::SetTransform(uint32_t transform, const C_MATRIX& matrix) {
    if (transform == d3d::TS_VIEW) {
        m_view = matrix;
    } else if (transform == d3d::TS_PROJECTION) {
        m_projection = matrix;
    } else if (transform >= d3d::TS_TEXTURE0 &&
               transform < d3d::TS_TEXTURE0 + d3d::kMaxTextureStages) {
        // Subtracting the start of the range gives the slot: TS_TEXTURE0 + 2 fills slot 2.
        m_textureMatrices[transform - d3d::TS_TEXTURE0] = matrix;
    } else if (transform >= d3d::TS_WORLD &&
               transform < d3d::TS_WORLDMATRIX(d3d::kWorldMatrixCount)) {
        m_palette[transform - d3d::TS_WORLD] = matrix;
    }
    m_device.SetTransform(transform, matrix);
}

void C_DRAW_CAPTURE::SetMaterial(const C_DEVICE_MATERIAL& material) {
    m_material = material;
    m_device.SetMaterial(material);
}

void C_DRAW_CAPTURE::SetLight(uint32_t index, const C_DEVICE_LIGHT& light) {
    if (index < d3d::kMaxLights) {
        m_lights[index] = light;
    }
    m_device.SetLight(index, light);
}

void C_DRAW_CAPTURE::LightEnable(uint32_t index, bool enable) {
    if (index < d3d::kMaxLights) {
        // One bit per light, so kMaxLights must not exceed 32. Enabling light 2 sets the value 4.
        m_enabledLights =
            enable ? (m_enabledLights | 1u << index) : (m_enabledLights & ~(1u << index));
    }
    m_device.LightEnable(index, enable);
}

void C_DRAW_CAPTURE::SetTexture(uint32_t stage, const C_DEVICE_TEXTURE* texture) {
    if (stage < d3d::kMaxTextureStages) {
        // The generation is read now. A null texture becomes an empty entry, so the one set before
        // it leaves the record.
        m_textures[stage] = Resource(texture);
    }
    m_device.SetTexture(stage, texture);
}

void C_DRAW_CAPTURE::DeleteVertexShader(uint32_t handle) {
    // A later declaration may get the same handle with other elements.
    ForgetRecord();
    m_device.DeleteVertexShader(handle);
}

void C_DRAW_CAPTURE::SetVertexShader(uint32_t handleOrFvf) {
    m_vertexShader = handleOrFvf;
    m_device.SetVertexShader(handleOrFvf);
}

void C_DRAW_CAPTURE::SetStreamSource(uint32_t stream, const C_DEVICE_BUFFER* buffer,
                                     uint32_t strideBytes) {
    // The bound is the length of m_streams and m_strides.
    if (stream < 4) {
        m_streams[stream] = Resource(buffer);
        m_strides[stream] = strideBytes;
    }
    m_device.SetStreamSource(stream, buffer, strideBytes);
}

void C_DRAW_CAPTURE::SetIndices(const C_DEVICE_BUFFER* indices, uint32_t baseVertexIndex) {
    m_indices = Resource(indices);
    m_baseVertexIndex = baseVertexIndex;
    m_device.SetIndices(indices, baseVertexIndex);
}

d3d::E_RESULT C_DRAW_CAPTURE::DrawPrimitive(uint32_t primitiveType, uint32_t startVertex,
                                            uint32_t primitiveCount) {
    if (m_capturing) {
        // Unused words are zero, so each call has the same six. The caller gets OK although the
        // device has not seen the draw.
        WriteDraw({1, primitiveType, startVertex, primitiveCount, 0, 0});
        return d3d::OK;
    }
    return m_device.DrawPrimitive(primitiveType, startVertex, primitiveCount);
}

d3d::E_RESULT C_DRAW_CAPTURE::DrawIndexedPrimitive(uint32_t primitiveType, uint32_t minIndex,
                                                   uint32_t vertexCount, uint32_t startIndex,
                                                   uint32_t primitiveCount) {
    if (m_capturing) {
        WriteDraw({2, primitiveType, minIndex, vertexCount, startIndex, primitiveCount});
        return d3d::OK;
    }
    return m_device.DrawIndexedPrimitive(primitiveType, minIndex, vertexCount, startIndex,
                                         primitiveCount);
}
