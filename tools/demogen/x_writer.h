#pragma once
// C_X_WRITER: writes a DirectX text file (.x) in exactly the subset engine/xfile_reader.h reads:
// materials (with a texture file), a frame tree with local matrices, one mesh per frame with
// triangles, per-vertex normals and texture coordinates, a material per face, skin weights, and
// animation keys. The text is the same bytes for the same content (numbers are written in their
// shortest exact form), so generated files are deterministic.
//
// The writer holds plain values; Text refuses (false) content the reader would misread rather
// than write a file that loads differently from what was built.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation_track.h"
#include "engine/math/math.h"
#include "engine/render/mesh.h"

struct C_X_MATERIAL {
    std::string name;  // unique in the file; no blanks or quotes
    C_VECTOR4 diffuse{1.0f, 1.0f, 1.0f, 1.0f};
    float power = 0.0f;
    C_VECTOR3 specular;
    C_VECTOR3 emissive;
    std::string texture;  // file name relative to the .x file's folder; empty for none
};

// The vertices one bone moves, with their weights, and the bone's offset matrix (mesh space to
// bone space: the inverse of the bone's world matrix in the bind pose).
struct C_X_SKIN_WEIGHTS {
    std::string bone;  // a frame name of the same file
    std::vector<uint32_t> vertices;
    std::vector<float> weights;  // one per vertex
    C_MATRIX offset = C_MATRIX::Identity();
};

struct C_X_MESH {
    std::vector<C_VECTOR3> positions;  // at most 65536
    std::vector<C_FACE> faces;
    std::vector<C_VECTOR3> normals;    // empty, or one per position
    std::vector<C_VECTOR2> texCoords;  // empty, or one per position
    // Materials by name, and one index into them per face (empty: material 0 everywhere).
    // The reader gives a skinned mesh only a single material: skinned meshes use one.
    std::vector<std::string> materials;
    std::vector<uint32_t> faceMaterials;
    std::vector<C_X_SKIN_WEIGHTS> skin;  // empty for a rigid mesh
};

// The keys of one frame, in key numbers (C_ANIM_TRACK::kFileKeyDuration ms each). Matrix keys
// use time and matrix only.
struct C_X_ANIMATION {
    std::string frame;
    std::vector<C_ROTATION_KEY> rotations;
    std::vector<C_POSITION_KEY> positions;
    std::vector<C_SCALE_KEY> scales;
    std::vector<C_MATRIX_KEY> matrices;
};

class C_X_WRITER {
public:
    static constexpr int32_t kRoot = -1;

    // Materials are written before every frame (the reader takes none inside a skeleton
    // frame, one whose name holds "Bip" or "Dummy").
    void AddMaterial(C_X_MATERIAL material) { m_materials.push_back(std::move(material)); }
    // A frame under PARENT (kRoot or an index AddFrame returned); returns its index.
    int32_t AddFrame(int32_t parent, std::string name,
                     const C_MATRIX& local = C_MATRIX::Identity());
    // Gives FRAME its mesh (a frame holds one; a second call replaces the first). Skeleton
    // frames ("Bip", "Dummy" in the name) cannot hold one: Text fails.
    void SetMesh(int32_t frame, C_X_MESH mesh);
    void AddAnimation(C_X_ANIMATION animation) { m_animations.push_back(std::move(animation)); }

    // The whole file. False (and OUT untouched) when a name is empty, holds a separator, brace
    // or quote, or repeats; a face or skin index is outside its vertices; an attribute array's
    // size is not the vertex count; a material or bone name resolves to nothing; a frame index
    // is unknown.
    bool Text(std::string* out) const;

    // The frame index of NAME, or -1.
    int32_t FindFrame(const std::string& name) const;
    int32_t FrameCount() const { return static_cast<int32_t>(m_frames.size()); }
    bool IsFrame(int32_t frame) const { return frame >= 0 && frame < FrameCount(); }
    // FRAME's matrix in file space (its local matrix times its parents'); the identity for an
    // index that is not a frame.
    C_MATRIX FrameWorld(int32_t frame) const;

private:
    struct C_FRAME {
        std::string name;
        C_MATRIX local;
        int32_t parent = kRoot;
        bool hasMesh = false;
        C_X_MESH mesh;
        std::vector<int32_t> children;
    };

    bool Check() const;
    void WriteFrame(std::string* out, int32_t frame, int depth) const;

    std::vector<C_X_MATERIAL> m_materials;
    std::vector<C_FRAME> m_frames;
    std::vector<int32_t> m_topFrames;
    std::vector<C_X_ANIMATION> m_animations;
    bool m_badParent = false;
};
