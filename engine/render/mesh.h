#pragma once
// C_MESH: triangles with their vertex attributes, state words, material and textures, drawn
// through the view. The device buffers are built on the first draw from the arrays held here
// and, unless the mesh keeps its buffers, released again after each draw.
//
// Ownership: meshes are reference-counted (TM_REF_COUNTED). A new mesh has one reference, its
// creator's; every holder (node, registry) that keeps a pointer keeps it in a TM_REF, and the
// last reference given back deletes the mesh. Never delete a mesh directly. A mesh holds a
// reference on its material, its textures and (for an instance) its source.
//
// An instance (NewInstance) shares its source's geometry and device buffers and has its own
// state words, material, textures and flags (copied from the source when it is made). Geometry
// setters and getters of an instance act on the source.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref_counted.h"
#include "engine/math/math.h"
#include "engine/render/render_device.h"
#include "engine/render/state_words.h"

class C_MATERIAL;
class C_TEXTURE;
class C_VIEW;

// One triangle: three indices into the vertex arrays, clockwise front faces.
struct C_FACE {
    uint16_t v[3] = {0, 0, 0};
};

class C_MESH : public TM_REF_COUNTED<C_MESH> {
public:
    static constexpr uint32_t kMaxTexCoordSets = 4;
    static constexpr uint32_t kMaxStreams = 4;
    // Palette slot of bone index i in the vertex data is i + kBoneIndexBias.
    static constexpr uint32_t kBoneIndexBias = 4;
    // Blend weights stored per vertex for skinned meshes (the fourth is implied).
    static constexpr uint32_t kBoneWeights = 3;

    // Components of a vertex stream, in the order they are written into a vertex.
    enum E_COMPONENT : uint32_t {
        ComponentPosition = 1u << 0,
        ComponentWeights = 1u << 1,      // kBoneWeights floats
        ComponentBoneIndices = 1u << 2,  // four bytes, each index + kBoneIndexBias
        ComponentNormal = 1u << 3,
        ComponentColor = 1u << 4,      // ARGB word
        ComponentTexCoord0 = 1u << 5,  // set s is ComponentTexCoord0 << s
    };

    // A new empty mesh with one reference.
    static C_MESH* New();
    // A new instance sharing this mesh's geometry (or its source's), with one reference.
    C_MESH* NewInstance();

    // The mesh whose geometry this one uses: the source of an instance, else this mesh.
    C_MESH* GeometryMesh() { return m_source ? m_source.Get() : this; }
    const C_MESH* GeometryMesh() const { return m_source ? m_source.Get() : this; }
    bool IsInstance() const { return m_source != nullptr; }

    // ---- geometry (each setter releases the device buffers so the next draw rebuilds) ----
    const std::vector<C_VECTOR3>& Positions() const { return GeometryMesh()->m_positions; }
    const std::vector<C_FACE>& Faces() const { return GeometryMesh()->m_faces; }
    // Per vertex, or per face when their count differs from the vertex count.
    const std::vector<C_VECTOR3>& Normals() const { return GeometryMesh()->m_normals; }
    // ARGB per vertex; empty when the mesh has no vertex colours.
    const std::vector<uint32_t>& Colors() const { return GeometryMesh()->m_colors; }
    bool ColorsHaveAlpha() const { return GeometryMesh()->m_colorsHaveAlpha != 0; }
    // Per vertex, or per face corner (3 x face count); empty when the set is unused.
    const std::vector<C_VECTOR2>& TexCoords(uint32_t set) const;
    // kBoneWeights floats and four bone indices per vertex; empty for an unskinned mesh.
    const std::vector<float>& BoneWeights() const { return GeometryMesh()->m_boneWeights; }
    const std::vector<uint8_t>& BoneIndices() const { return GeometryMesh()->m_boneIndices; }

    void SetPositions(std::vector<C_VECTOR3> positions);
    void SetFaces(std::vector<C_FACE> faces);
    // Also recomputes the lighting word.
    void SetNormals(std::vector<C_VECTOR3> normals);
    // A colour with a non-zero alpha byte marks the colours as having alpha.
    void SetColors(std::vector<uint32_t> colors);
    // Sets beyond kMaxTexCoordSets are ignored.
    void SetTexCoords(uint32_t set, std::vector<C_VECTOR2> coords);
    // Both arrays per vertex (kBoneWeights and 4 entries); empty arrays remove the skin.
    void SetSkin(std::vector<float> weights, std::vector<uint8_t> indices);
    // True when both skin arrays have one entry set per vertex (otherwise the skin is ignored).
    bool HasSkin() const;
    // Releases the device buffers, for callers that changed what the arrays describe.
    void ReleaseBuffers();

    // ---- normals and lighting ----
    // One normal per face, normalize((b - a) x (c - a)): flat shading, drawn expanded.
    void ComputeNormalsByFaces();
    // Deletes the normals (the vertex format loses its normal).
    void RemoveNormals();
    // Clears the lighting and specular bits of the lighting word.
    void SwitchLightingOff();
    // With a material: lighting on, specular on when there are normals and the material has a
    // specular colour. Without: lighting on exactly when there are normals.
    void UpdateLightingWord();

    // ---- appearance ----
    C_STATE_WORDS& States() { return m_states; }
    const C_STATE_WORDS& States() const { return m_states; }
    // Takes a reference on the material (null removes it); recomputes the lighting word.
    void SetMaterial(C_MATERIAL* material);
    C_MATERIAL* Material() const { return m_material.Get(); }
    // Puts TEXTURE on STAGE (taking a reference) and sets that stage's words: modulate texture
    // by current; with an alpha texture also alpha test and blending on and point filtering,
    // otherwise the alpha operation disabled and linear filtering. Null disables the stage and
    // switches alpha test and blending off. Stages past the last are ignored.
    void SetTexture(uint32_t stage, C_TEXTURE* texture);
    C_TEXTURE* Texture(uint32_t stage) const;
    // Texture transform of stage 0 (null removes it), and transforms of stages 0.. that take
    // precedence over it for the stages they cover.
    void SetTextureTransform(const C_MATRIX* transform);
    void SetTextureTransforms(std::vector<C_MATRIX> transforms);

    // ---- flags ----
    bool KeepBuffers() const { return m_keepBuffers != 0; }
    void SetKeepBuffers(bool keep) { m_keepBuffers = keep ? 1 : 0; }
    bool Pickable() const { return m_pickable != 0; }
    void SetPickable(bool pickable) { m_pickable = pickable ? 1 : 0; }
    // Tween drawing: position/normal and texture coordinates in separate streams so that a
    // morph can blend this mesh's shape between two others (see AttachMorph).
    bool TweenDrawing() const { return (m_tweenFlags & kTweenDrawing) != 0; }
    void SetTweenDrawing(bool tween);
    // While attached, the mesh is drawn with FROM's and TO's positions and normals blended by
    // FACTOR (0 = FROM). Both must be tween meshes with this mesh's vertex count and must
    // outlive the attachment; they are not owned. Null FROM detaches.
    void AttachMorph(C_MESH* from, C_MESH* to, float factor);
    void SetMorphFactor(float factor) { m_morphFactor = factor; }
    float MorphFactor() const { return m_morphFactor; }

    // ---- bounds ----
    // Box and sphere of the positions; a mesh without vertices keeps its bounds.
    void ComputeBounds();
    const C_BOUNDS& Bounds() const { return m_bounds; }
    void SetBounds(const C_BOUNDS& bounds) { m_bounds = bounds; }

    // ---- device data ----
    // The flexible vertex format of the mesh's single stream (position code, normal, diffuse,
    // texture sets, LASTBETA_UBYTE4 for skinned meshes).
    uint32_t VertexFormat() const;
    // True once the buffers exist (of the source, for an instance).
    bool Built() const { return GeometryMesh()->m_built != 0; }
    // Attributes not one per vertex (see Build): the vertices are written per face corner,
    // drawn without indices or, for a mesh that keeps its buffers and is not a tween mesh,
    // with the corners that match shared through indices.
    bool Expanded() const;
    // Vertices in the buffers once built (the shared corners of an expanded mesh); before,
    // 3 x face count when expanded, else the vertex count.
    uint32_t DrawVertexCount() const;
    // Builds the buffers now; false when the device refused one (nothing is drawn then).
    bool Build(C_VIEW& view);

    // Draws the mesh with the view's current world transform. Nothing is drawn without faces.
    virtual void Draw(C_VIEW& view);

protected:
    friend class TM_REF_COUNTED<C_MESH>;  // deletes it at the last Release

    C_MESH();
    virtual ~C_MESH();

    // Sends the state words, textures, material and texture transforms (the part of a draw
    // skipped when this mesh was the last one drawn).
    void ApplyAppearance(C_VIEW& view) const;

private:
    static constexpr uint8_t kTweenDrawing = 1u << 1;
    static constexpr size_t kMaxIndexedVertices = 65536;

    struct C_STREAM_BUFFER {
        uint32_t components = 0;
        uint32_t stride = 0;
        std::unique_ptr<C_DEVICE_BUFFER> buffer;
    };

    uint32_t Components() const;
    bool FacesValid() const;
    bool MorphUsable() const;
    // Writes the COMPONENTS of every vertex (every face corner when EXPANDED) into OUT.
    void WriteVertices(uint8_t* out, uint32_t components, bool expanded) const;
    // Fills STREAM's buffer with m_vertexCount vertices: BYTES, or (null) the mesh's vertices.
    bool UploadStream(C_VIEW& view, C_STREAM_BUFFER& stream, const uint8_t* bytes, bool expanded);
    // The distinct corner vertices of STREAM and an index per corner; false when there are
    // more than 16-bit indices can name.
    bool ShareCorners(const C_STREAM_BUFFER& stream, std::vector<uint8_t>* vertices,
                      std::vector<uint16_t>* indices) const;
    bool BuildIndices(C_VIEW& view, const uint16_t* indices, size_t count);
    void SetStreams(C_VIEW& view) const;

    std::vector<C_VECTOR3> m_positions;
    std::vector<C_FACE> m_faces;
    std::vector<uint32_t> m_colors;
    uint8_t m_colorsHaveAlpha = 0;
    std::array<std::vector<C_VECTOR2>, kMaxTexCoordSets> m_texCoords;
    TM_REF<C_MATERIAL> m_material;
    std::vector<C_VECTOR3> m_normals;
    uint8_t m_normalsPerFace = 0;
    std::vector<float> m_boneWeights;
    std::vector<uint8_t> m_boneIndices;
    std::unique_ptr<C_MATRIX> m_textureTransform;
    std::vector<C_MATRIX> m_textureTransforms;
    std::array<C_STREAM_BUFFER, kMaxStreams> m_streams;
    uint32_t m_streamCount = 0;
    std::unique_ptr<C_DEVICE_BUFFER> m_indices;
    uint32_t m_vertexCount = 0;  // in the buffers
    uint8_t m_expanded = 0;
    uint8_t m_built = 0;
    uint8_t m_keepBuffers = 0;
    uint8_t m_pickable = 1;
    C_BOUNDS m_bounds;
    C_STATE_WORDS m_states;
    std::array<TM_REF<C_TEXTURE>, d3d::kMaxTextureStages> m_textures;
    uint8_t m_tweenFlags = 0;
    C_MESH* m_morphFrom = nullptr;
    C_MESH* m_morphTo = nullptr;
    float m_morphFactor = 0.0f;
    TM_REF<C_MESH> m_source;
};

// An entry of a node's owned-resource list that keeps one reference to a mesh: deleting the
// holder releases it. It takes over the reference it is given.
class C_MESH_HOLDER : public C_OBJECT {
public:
    explicit C_MESH_HOLDER(C_MESH* mesh) : m_mesh(TM_REF<C_MESH>::Adopt(mesh)) {}
    C_MESH* Mesh() const { return m_mesh.Get(); }

private:
    TM_REF<C_MESH> m_mesh;
};
