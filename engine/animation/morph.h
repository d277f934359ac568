#pragma once
// C_MORPH: a morph (see formats/morph_file.h for the file that describes one): key-framed
// whole-mesh targets that a mesh is drawn blended between (tween drawing). The morph owns the
// target models it loaded; its keys point at their meshes. The mesh it is attached to is not owned
// and must outlive the attachment.

#include <cstdint>
#include <memory>
#include <vector>

class C_GRO3D;
class C_MESH;
class C_NODE;

// The mesh a morph target model gives: the node's main mesh, else its first extra mesh, else
// the first found in its children, depth-first. Null when the tree has none.
C_MESH* FirstMesh(C_NODE* node);

class C_MORPH {
public:
    static constexpr float kRate = 30.0f;  // frames per second

    struct C_KEY {
        float time = 0.0f;       // frames
        C_MESH* mesh = nullptr;  // null: target 0, the morphed mesh itself
    };

    // A morph over TARGETS (the mesh of each target, null for target 0) with KEYS ending at
    // END_TIME; it takes over MODELS, the target models that hold those meshes.
    static std::unique_ptr<C_MORPH> Make(std::vector<std::unique_ptr<C_GRO3D>> models,
                                         std::vector<C_MESH*> targets, std::vector<C_KEY> keys,
                                         float endTime, int32_t vertexCount);

    ~C_MORPH();
    C_MORPH(const C_MORPH&) = delete;
    C_MORPH& operator=(const C_MORPH&) = delete;

    // Draws MESH tweened with this morph from its start: time 0, key 0, factor 0.
    void Attach(C_MESH* mesh);
    // Advances by SECONDS and updates the attached mesh's blend.
    void Advance(float seconds);

    const std::vector<C_KEY>& Keys() const { return m_keys; }
    size_t TargetModelCount() const { return m_models.size(); }
    // The mesh of each target read, by target number (target 0, the morphed mesh, is null).
    const std::vector<C_MESH*>& Targets() const { return m_targets; }
    float EndTime() const { return m_endTime; }
    float CurrentTime() const { return m_time; }
    size_t CurrentKey() const { return m_key; }
    float Factor() const { return m_factor; }
    // The pair being blended; null stands for the attached mesh.
    C_MESH* MeshA() const { return m_meshA; }
    C_MESH* MeshB() const { return m_meshB; }
    bool Finished() const { return m_finished != 0; }
    bool Repeat() const { return m_repeat != 0; }
    void SetRepeat(bool repeat) { m_repeat = repeat ? 1 : 0; }
    int32_t VertexCount() const { return m_vertexCount; }

private:
    C_MORPH() = default;
    void Apply();
    C_MESH* KeyMesh(size_t key) const;

    std::vector<std::unique_ptr<C_GRO3D>> m_models;
    std::vector<C_MESH*> m_targets;
    std::vector<C_KEY> m_keys;
    float m_endTime = 0.0f;
    float m_time = 0.0f;
    size_t m_key = 0;
    uint8_t m_repeat = 0;
    uint8_t m_finished = 0;
    C_MESH* m_mesh = nullptr;
    C_MESH* m_meshA = nullptr;
    C_MESH* m_meshB = nullptr;
    float m_factor = 0.0f;
    int32_t m_vertexCount = -1;
};
