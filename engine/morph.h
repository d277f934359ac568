#pragma once
// C_MORPH: a morph read from a morph file: key-framed whole-mesh targets that a mesh is drawn
// blended between (tween drawing). The morph owns the target models it loaded; its keys point
// at their meshes. The mesh it is attached to is not owned and must outlive the attachment.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class C_GRO3D;
class C_MESH;
class C_NODE;

// The mesh a morph target model gives: the node's main mesh, else its first extra mesh, else
// the first found in its children, depth-first. Null when the tree has none.
C_MESH* FirstMesh(C_NODE* node);

// Where the model file NAME named by a morph file lies, given the morph file's folder (with
// its trailing separator) and path. The application installs its rule; null restores the
// default (folder + name).
using F_MORPH_TARGET_PATH = std::string (*)(std::string_view name, std::string_view folder,
                                            std::string_view morphPath);
void SetMorphTargetPathRule(F_MORPH_TARGET_PATH rule);
// The path under the installed rule (or the default).
std::string MorphTargetPath(std::string_view name, std::string_view folder,
                            std::string_view morphPath);

class C_MORPH {
public:
    static constexpr float kRate = 30.0f;  // frames per second

    struct C_KEY {
        float time = 0.0f;       // frames
        C_MESH* mesh = nullptr;  // null: target 0, the morphed mesh itself
    };

    // Reads the morph file PATH (a game path); null when it cannot be read or stops before
    // MorphKeyNumber.
    static std::unique_ptr<C_MORPH> ReadFile(const char* path);
    // The same over TEXT of LENGTH bytes (not kept) read as the file PATH.
    static std::unique_ptr<C_MORPH> ReadText(std::string_view path, const char* text,
                                             uint32_t length);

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

    std::vector<C_GRO3D*> m_models;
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
