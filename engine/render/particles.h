#pragma once
// C_PARTICLE_SYSTEM: a particle emitter drawn as an extra mesh of a node. It carries the mesh
// state words and a texture (set them with the C_MESH operations); each live particle is drawn
// as a quad facing the camera, through the view's shared quad index buffer (so at most that
// many particles are drawn). Reference-counted like every mesh. A prepared frame (C_VIEW::
// PrepareFrame) draws an emitter without live particles as one invisible particle.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

class C_RENDER_CONTEXT;
class C_VIEW_CAMERA;

class C_PARTICLE_SYSTEM : public C_MESH {
public:
    // The vertex of a particle corner: position, ARGB colour, one texture-coordinate pair.
    static constexpr uint32_t kVertexFormat = d3d::FVF_XYZ | d3d::FVF_DIFFUSE | d3d::FVF_TEX1;
    static constexpr uint32_t kVertexBytes = 24;
    // Larger capacities are cut to this (the shared quad indices cannot cover more).
    static constexpr uint32_t kMaxCapacity = 16384;

    // A new emitter for CAPACITY particles with one reference (null for capacity 0). Its
    // vertex buffer is made now on the device of CONTEXT's view, or on the first draw when the
    // context has no view.
    static C_PARTICLE_SYSTEM* New(const C_RENDER_CONTEXT& context, uint32_t capacity);

    // ---- parameters, set by the owner ----
    C_VECTOR3 position;
    uint32_t rate = 0;      // particles per second
    C_VECTOR3 spread;       // velocity per axis: (rand - 16383) x spread / 32767, per update
    float lifetime = 1.0f;  // seconds
    float emissionDuration = 10000000.0f;  // seconds
    float startSize = 1.0f;
    float endSize = 1.0f;
    uint32_t startColor = 0x00FFFFFF;  // 0x00RRGGBB
    uint32_t endColor = 0x00FFFFFF;
    float startAlpha = 1.0f;
    float endAlpha = 1.0f;
    // The camera the particles face (not owned; null: they face the -z axis).
    const C_VIEW_CAMERA* camera = nullptr;
    // Seed of the emitter's own 15-bit random numbers (the same seed gives the same spray).
    void SetRandomSeed(uint32_t seed) { m_random = seed; }

    // ---- running ----
    // Starts at NOW (game milliseconds): the emission clock restarts and the per-second
    // rates of size, colour and alpha are taken from the parameters.
    virtual void Start(uint32_t now);
    // Advances to NOW: emits, ages, moves and retires particles. Nothing before Start.
    virtual void Update(uint32_t now);
    // True once started (the time of the previous update is not 0).
    virtual bool IsStarted() const { return m_previousUpdate != 0; }
    bool Emitting() const { return m_emitting != 0; }

    uint32_t Capacity() const { return m_capacity; }
    uint32_t LiveCount() const { return static_cast<uint32_t>(m_live.size()); }

    void Draw(C_VIEW& view) override;

    struct C_PARTICLE {
        C_VECTOR3 position;
        C_VECTOR3 velocity;
        float age = 0.0f;
        float size = 0.0f;
        uint32_t color = 0;  // ARGB
    };
    // The particle in slot I (for tests and tools).
    const C_PARTICLE& Particle(uint32_t slot) const { return m_particles[slot]; }
    const std::vector<uint32_t>& LiveSlots() const { return m_live; }

protected:
    C_PARTICLE_SYSTEM(const C_RENDER_CONTEXT& context, uint32_t capacity);
    ~C_PARTICLE_SYSTEM() override = default;

private:
    bool MakeBuffer(C_RENDER_DEVICE& device);
    uint32_t Random15();

    uint32_t m_capacity;
    std::vector<C_PARTICLE> m_particles;
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_live;
    std::unique_ptr<C_DEVICE_BUFFER> m_buffer;
    uint32_t m_previousUpdate = 0;
    float m_emissionTime = 0.0f;
    // Fractional particles left over from the previous update, per emitter.
    float m_carry = 0.0f;
    uint8_t m_emitting = 0;
    float m_sizeRate = 0.0f;
    float m_colorRate[3] = {};
    float m_alphaRate = 0.0f;
    uint32_t m_random = 1;
};
