/*
 * Keeps a fixed pool of particles on the CPU and writes them as camera-facing quads into one
 * vertex buffer. Each slot number sits in either the free list or the live list: Update takes
 * slots from the first to emit and gives them back when a particle outlives its lifetime. Start
 * must come first, since it sets the clock and the rates of change that Update multiplies by each
 * particle's age. Draw reads the live list, expands each slot to four vertices and leaves the
 * particle data untouched.
 */
#include "engine/render/particles.h"

#include <cmath>
#include <cstring>

#include "engine/render/render_context.h"

namespace {

// Shift 16 picks red, 8 green and 0 blue: 0x00FF8000 with shift 8 gives 128.0.
float Channel(uint32_t rgb, int shift) {
    return static_cast<float>((rgb >> shift) & 0xFF);
}

// The negated test also sends NaN to 0, and the upper test comes before the cast because
// converting an out-of-range float is undefined. Fractions are cut: 254.9 gives 254.
uint32_t ClampByte(float value) {
    if (!(value > 0.0f)) {
        return 0;
    }
    return value >= 255.0f ? 255u : static_cast<uint32_t>(value);
}

}  // namespace

C_PARTICLE_SYSTEM* C_PARTICLE_SYSTEM::New(const C_RENDER_CONTEXT& context, uint32_t capacity) {
    if (capacity == 0) {
        return nullptr;
    }
    return new C_PARTICLE_SYSTEM(context, capacity < kMaxCapacity ? capacity : kMaxCapacity);
}

C_PARTICLE_SYSTEM::C_PARTICLE_SYSTEM(const C_RENDER_CONTEXT& context, uint32_t capacity)
    : m_capacity(capacity), m_particles(capacity) {
    // The two lists together hold each slot exactly once, so neither grows past this reservation.
    m_free.reserve(capacity);
    m_live.reserve(capacity);
    // Taken from the back: slot 0 is used first.
    for (uint32_t i = capacity; i-- > 0;) {
        m_free.push_back(i);
    }
    // The result can be ignored here, because Draw tries again while there is no buffer.
    if (C_VIEW* view = context.View()) {
        MakeBuffer(view->Device());
    }
}

bool C_PARTICLE_SYSTEM::MakeBuffer(C_RENDER_DEVICE& device) {
    // Four vertices of 24 bytes per particle: capacity 100 takes 9600 bytes.
    m_buffer = device.CreateVertexBuffer(m_capacity * 4 * kVertexBytes, d3d::USAGE_WRITEONLY,
                                         kVertexFormat, d3d::POOL_MANAGED);
    return m_buffer != nullptr;
}

// A linear congruential step that relies on unsigned wrap-around, returning bits 16 to 30 (0 to
// 32767). From seed 1 the state becomes 2745024 and the result is 41.
uint32_t C_PARTICLE_SYSTEM::Random15() {
    m_random = m_random * 214013u + 2531011u;
    return (m_random >> 16) & 0x7FFF;
}

void C_PARTICLE_SYSTEM::Start(uint32_t now) {
    m_previousUpdate = now;
    m_emissionTime = 0.0f;
    m_emitting = 1;
    m_carry = 0.0f;
    // A lifetime of 0 would give infinite rates; its particles die on their first update.
    const float life = lifetime > 0.0f ? lifetime : 0.0f;
    // Change per second: size 1 to 3 over a lifetime of 2 gives a rate of 1.
    const auto rateOf = [life](float from, float to) {
        return life > 0.0f ? (to - from) / life : 0.0f;
    };
    m_sizeRate = rateOf(startSize, endSize);
    for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        m_colorRate[c] = rateOf(Channel(startColor, shift), Channel(endColor, shift));
    }
    m_alphaRate = rateOf(startAlpha, endAlpha);
}

void C_PARTICLE_SYSTEM::Update(uint32_t now) {
    if (!IsStarted()) {
        return;
    }
    // The unsigned difference stays right when the millisecond clock wraps.
    const float dt = static_cast<float>(now - m_previousUpdate) / 1000.0f;
    m_previousUpdate = now;

    if (m_emitting) {
        m_emissionTime += dt;
        // Time is added before this test, so the update that reaches the duration emits nothing.
        if (!(m_emissionTime < emissionDuration)) {
            m_emitting = 0;
        }
    }
    if (m_emitting) {
        // The carry keeps slow rates exact: rate 10 with steps of 0.25 s wants 2.5, emits 2 and
        // carries 0.5, then the next step emits 3.
        const float wanted = static_cast<float>(rate) * dt + m_carry;
        const float whole = std::floor(wanted);
        m_carry = wanted - whole;
        // Never more than the free list holds, however long the pause was.
        const uint32_t count = whole < static_cast<float>(m_free.size())
                                   ? static_cast<uint32_t>(whole)
                                   : static_cast<uint32_t>(m_free.size());
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t slot = m_free.back();
            m_free.pop_back();
            C_PARTICLE& p = m_particles[slot];
            p.position = position;
            // The offset centres the range at -16383 to 16384, so an axis gets at most about half
            // its spread either way. Separate statements fix the order in which x, y and z draw
            // their numbers.
            const float rx = static_cast<float>(static_cast<int32_t>(Random15()) - 16383);
            const float ry = static_cast<float>(static_cast<int32_t>(Random15()) - 16383);
            const float rz = static_cast<float>(static_cast<int32_t>(Random15()) - 16383);
            p.velocity = {rx * spread.x / 32767.0f, ry * spread.y / 32767.0f,
                          rz * spread.z / 32767.0f};
            p.age = 0.0f;
            p.size = startSize;
            // The loop below handles the new slot in this same update, which gives it its colour
            // before it can be drawn.
            m_live.push_back(slot);
        }
    }

    for (size_t i = 0; i < m_live.size();) {
        const uint32_t slot = m_live[i];
        C_PARTICLE& p = m_particles[slot];
        p.age += dt;
        if (p.age > lifetime) {
            m_free.push_back(slot);
            // The last entry fills the gap, so i stays put and that entry is handled next. The
            // order of the live list is not kept.
            m_live[i] = m_live.back();
            m_live.pop_back();
            continue;
        }
        // Velocity is a distance per update and is not scaled by dt.
        p.position = p.position + p.velocity;
        p.size = startSize + p.age * m_sizeRate;
        const uint32_t r = ClampByte(Channel(startColor, 16) + p.age * m_colorRate[0]);
        const uint32_t g = ClampByte(Channel(startColor, 8) + p.age * m_colorRate[1]);
        const uint32_t b = ClampByte(Channel(startColor, 0) + p.age * m_colorRate[2]);
        // Alpha runs from 0 to 1, unlike the colour channels: 0.5 becomes 127.
        const uint32_t a = ClampByte((startAlpha + p.age * m_alphaRate) * 255.0f);
        p.color = (a << 24) | (r << 16) | (g << 8) | b;
        ++i;
    }
}

void C_PARTICLE_SYSTEM::Draw(C_VIEW& view) {
    // A prepared frame draws an emitter that has not emitted yet as one invisible particle at
    // its position: its first particles must find the device's programs for its states made.
    const bool standIn = m_live.empty() && view.DrawsHidden();
    if (m_live.empty() && !standIn) {
        return;
    }
    if (!m_buffer && !MakeBuffer(view.Device())) {
        return;
    }
    // An emitter larger than the shared quad indices draws only what they cover.
    uint32_t count = standIn ? 1 : static_cast<uint32_t>(m_live.size());
    if (count > view.QuadIndexCount()) {
        count = view.QuadIndexCount();
    }
    if (count == 0 || !view.QuadIndices()) {
        return;
    }
    // Its default size and colour are 0, so the four corners coincide and the alpha is 0.
    C_PARTICLE invisible;
    invisible.position = position;
    C_VECTOR3 right{1.0f, 0.0f, 0.0f};
    C_VECTOR3 up{0.0f, 1.0f, 0.0f};
    if (camera) {
        const C_MATRIX v = camera->ViewMatrix();
        // The first two columns of the view matrix are the camera's right and up axes in world
        // space.
        right = {v.m[0][0], v.m[1][0], v.m[2][0]};
        up = {v.m[0][1], v.m[1][1], v.m[2][1]};
    }
    uint8_t* out = m_buffer->Lock();
    if (!out) {
        return;
    }
    static constexpr C_VECTOR2 kCornerCoords[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (uint32_t i = 0; i < count; ++i) {
        const C_PARTICLE& p = standIn ? invisible : m_particles[m_live[i]];
        const C_VECTOR3 r = right * (p.size * 0.5f);
        const C_VECTOR3 u = up * (p.size * 0.5f);
        // Size 2 at the origin gives (-1, -1), (-1, 1), (1, 1), (1, -1) along right and up.
        const C_VECTOR3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u,
                                      p.position + r - u};
        for (int c = 0; c < 4; ++c) {
            std::memcpy(out, &corners[c], 12);
            std::memcpy(out + 12, &p.color, 4);
            std::memcpy(out + 16, &kCornerCoords[c], 8);
            out += kVertexBytes;
        }
    }
    m_buffer->Unlock();

    ApplyAppearance(view);
    C_RENDER_DEVICE& device = view.Device();
    view.SetVertexShader(kVertexFormat);
    view.SetRenderState(d3d::RS_TWEENFACTOR, d3d::FloatBits(0.0f));
    device.SetStreamSource(1, nullptr, 0);
    device.SetStreamSource(2, nullptr, 0);
    device.SetStreamSource(0, m_buffer.get(), kVertexBytes);
    device.SetIndices(view.QuadIndices(), 0);
    // Ten particles declare 40 vertices and 20 triangles.
    device.DrawIndexedPrimitive(d3d::PT_TRIANGLELIST, 0, 4 * count, 0, 2 * count);
    view.CountTriangles(2 * count);
    // The streams and indices are the emitter's, not a mesh's.
    view.SetLastMesh(nullptr);
}
