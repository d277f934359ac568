/*
 * Turns arrays of positions, faces and optional attributes into device buffers and draws them.
 * Geometry setters store an array in the geometry mesh (an instance's source, or the mesh itself)
 * and drop the buffers; the next Draw has Build choose a vertex layout from the filled arrays,
 * upload it, and then issues the triangles. State words, material and textures belong to each mesh
 * separately, so instances share a shape but not a look. The view remembers the last mesh drawn,
 * which lets a repeated draw skip state it has already sent.
 */
#include "engine/render/mesh.h"

#include <cstring>
#include <string_view>
#include <unordered_map>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"

namespace {

const std::vector<C_VECTOR2> kNoTexCoords;

// Byte sizes of the stream components, in writing order.
constexpr uint32_t kPositionBytes = 12;
constexpr uint32_t kWeightsBytes = 4 * C_MESH::kBoneWeights;
constexpr uint32_t kIndicesBytes = 4;
constexpr uint32_t kNormalBytes = 12;
constexpr uint32_t kColorBytes = 4;
constexpr uint32_t kTexCoordBytes = 8;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Must count the same components that WriteVertices writes, or vertices after the first land at
// wrong offsets. A skinned vertex with a normal and one texture set takes 12 + 12 + 4 + 12 + 8 =
// 48 bytes.
uint32_t ComponentStride(uint32_t components) {
    uint32_t stride = 0;
    if (components & C_MESH::ComponentPosition) {
        stride += kPositionBytes;
    }
    if (components & C_MESH::ComponentWeights) {
        stride += kWeightsBytes;
    }
    if (components & C_MESH::ComponentBoneIndices) {
        stride += kIndicesBytes;
    }
    if (components & C_MESH::ComponentNormal) {
        stride += kNormalBytes;
    }
    if (components & C_MESH::ComponentColor) {
        stride += kColorBytes;
    }
    for (uint32_t set = 0; set < C_MESH::kMaxTexCoordSets; ++set) {
        if (components & (C_MESH::ComponentTexCoord0 << set)) {
            stride += kTexCoordBytes;
        }
    }
    return stride;
}

// The vertex format that describes a stream of these components.
uint32_t ComponentFvf(uint32_t components) {
    uint32_t fvf = 0;
    const bool weights = (components & C_MESH::ComponentWeights) != 0;
    const bool indices = (components & C_MESH::ComponentBoneIndices) != 0;
    if (weights && indices) {
        // XYZB4 means a position and four blend values. The last one is not a float here but the
        // four packed bone indices, so this part of the vertex is 12 + 12 + 4 bytes.
        fvf = d3d::FVF_XYZB4 | d3d::FVF_LASTBETA_UBYTE4;
    } else if (weights) {
        fvf = d3d::FVF_XYZB3;
    } else if (components & C_MESH::ComponentPosition) {
        fvf = d3d::FVF_XYZ;
    }
    if (components & C_MESH::ComponentNormal) {
        fvf |= d3d::FVF_NORMAL;
    }
    if (components & C_MESH::ComponentColor) {
        fvf |= d3d::FVF_DIFFUSE;
    }
    // The format states how many sets there are, not which. With sets 0 and 2 in use the count is
    // 3, which fits the stream because Components adds set 1.
    uint32_t sets = 0;
    for (uint32_t set = 0; set < C_MESH::kMaxTexCoordSets; ++set) {
        if (components & (C_MESH::ComponentTexCoord0 << set)) {
            sets = set + 1;
        }
    }
    return fvf | (sets << d3d::FVF_TEXCOUNT_SHIFT);
}

// Returns the position just past the value, so writes can be chained. memcpy is used because OUT
// need not be aligned for T.
template <class T>
uint8_t* Put(uint8_t* out, const T& value) {
    std::memcpy(out, &value, sizeof value);
    return out + sizeof value;
}

}  // namespace

// ---- life ----------------------------------------------------------------------------------

C_MESH* C_MESH::New() {
    return new C_MESH();
}

// The instance refers to the root geometry even when made from another instance, so GeometryMesh
// never follows more than one link. Texture transforms are copied and can change separately. A
// morph attachment is not carried over: the new instance starts detached.
C_MESH* C_MESH::NewInstance() {
    C_MESH* instance = new C_MESH();
    instance->m_source = TM_REF<C_MESH>(GeometryMesh());
    instance->m_states = m_states;
    instance->m_material = m_material;
    instance->m_textures = m_textures;
    if (m_textureTransform) {
        instance->m_textureTransform = std::make_unique<C_MATRIX>(*m_textureTransform);
    }
    instance->m_textureTransforms = m_textureTransforms;
    instance->m_keepBuffers = m_keepBuffers;
    instance->m_pickable = m_pickable;
    instance->m_tweenFlags = m_tweenFlags;
    instance->m_bounds = m_bounds;
    return instance;
}

C_MESH::C_MESH() : TM_REF_COUNTED<C_MESH>(1) {}

// Members are destroyed in reverse order of declaration, which would let go of m_source first; the
// explicit resets set the order instead.
C_MESH::~C_MESH() {
    // Textures first, then the material, then the source.
    for (TM_REF<C_TEXTURE>& texture : m_textures) {
        texture.Reset();
    }
    m_material.Reset();
    m_source.Reset();
}

// ---- geometry ------------------------------------------------------------------------------

const std::vector<C_VECTOR2>& C_MESH::TexCoords(uint32_t set) const {
    return set < kMaxTexCoordSets ? GeometryMesh()->m_texCoords[set] : kNoTexCoords;
}

// Called on an instance, this also drops the buffers that its source and the source's other
// instances draw from. Clearing m_built makes the next Build start over from the arrays, which
// stay untouched.
void C_MESH::ReleaseBuffers() {
    C_MESH* g = GeometryMesh();
    for (C_STREAM_BUFFER& stream : g->m_streams) {
        stream = C_STREAM_BUFFER{};
    }
    g->m_streamCount = 0;
    g->m_indices.reset();
    g->m_built = 0;
}

void C_MESH::SetPositions(std::vector<C_VECTOR3> positions) {
    GeometryMesh()->m_positions = std::move(positions);
    ReleaseBuffers();
}

void C_MESH::SetFaces(std::vector<C_FACE> faces) {
    GeometryMesh()->m_faces = std::move(faces);
    ReleaseBuffers();
}

// The count is compared with the positions present now, so positions have to be set first. With 8
// positions, 8 normals are per vertex and 12 are taken as one per face.
void C_MESH::SetNormals(std::vector<C_VECTOR3> normals) {
    C_MESH* g = GeometryMesh();
    g->m_normals = std::move(normals);
    g->m_normalsPerFace = g->m_normals.size() != g->m_positions.size() ? 1 : 0;
    ReleaseBuffers();
    UpdateLightingWord();
}

void C_MESH::SetColors(std::vector<uint32_t> colors) {
    C_MESH* g = GeometryMesh();
    g->m_colors = std::move(colors);
    g->m_colorsHaveAlpha = 0;
    for (uint32_t color : g->m_colors) {
        if (color >> 24) {
            g->m_colorsHaveAlpha = 1;
            break;
        }
    }
    ReleaseBuffers();
}

void C_MESH::SetTexCoords(uint32_t set, std::vector<C_VECTOR2> coords) {
    if (set >= kMaxTexCoordSets) {
        return;
    }
    GeometryMesh()->m_texCoords[set] = std::move(coords);
    ReleaseBuffers();
}

void C_MESH::SetSkin(std::vector<float> weights, std::vector<uint8_t> indices) {
    C_MESH* g = GeometryMesh();
    g->m_boneWeights = std::move(weights);
    g->m_boneIndices = std::move(indices);
    ReleaseBuffers();
}

// For 100 positions this asks for 300 weights and 400 indices. WriteVertices reads both arrays
// without checking their sizes and relies on this test, made through Components.
bool C_MESH::HasSkin() const {
    const C_MESH* g = GeometryMesh();
    const size_t n = g->m_positions.size();
    return n > 0 && g->m_boneWeights.size() == n * kBoneWeights && g->m_boneIndices.size() == n * 4;
}

// ---- normals and lighting ------------------------------------------------------------------

void C_MESH::ComputeNormalsByFaces() {
    // Uses the positions and faces as they are now; later changes to them do not refresh the
    // normals. The vertex order decides the side: a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0)
    // gives (0, 0, 1).
    C_MESH* g = GeometryMesh();
    const size_t n = g->m_positions.size();
    std::vector<C_VECTOR3> normals;
    normals.reserve(g->m_faces.size());
    for (const C_FACE& face : g->m_faces) {
        if (face.v[0] >= n || face.v[1] >= n || face.v[2] >= n) {
            // An invalid face still gets an entry, as normal i must belong to face i; leaving it
            // out would shift the normals of the faces after it.
            normals.push_back({});
            continue;
        }
        const C_VECTOR3& a = g->m_positions[face.v[0]];
        const C_VECTOR3& b = g->m_positions[face.v[1]];
        const C_VECTOR3& c = g->m_positions[face.v[2]];
        normals.push_back(Vec3Normalize(Vec3Cross(b - a, c - a)));
    }
    g->m_normals = std::move(normals);
    // Per face even when the face count happens to equal the vertex count.
    g->m_normalsPerFace = 1;
    ReleaseBuffers();
    UpdateLightingWord();
}

void C_MESH::RemoveNormals() {
    C_MESH* g = GeometryMesh();
    g->m_normals.clear();
    g->m_normalsPerFace = 0;
    ReleaseBuffers();
    UpdateLightingWord();
}

// Lasts until UpdateLightingWord runs again, which a new material or a change of normals causes.
void C_MESH::SwitchLightingOff() {
    m_states.lighting &= ~(state_word::kLighting | state_word::kSpecular);
}

// Rewrites two bits and keeps the rest of the word. The word belongs to this mesh while the
// normals may belong to its source, so changing normals through one mesh leaves the words of
// others sharing the geometry as they were until this runs on them.
void C_MESH::UpdateLightingWord() {
    const bool normals = !Normals().empty();
    uint32_t word = m_states.lighting & ~(state_word::kLighting | state_word::kSpecular);
    if (m_material) {
        word |= state_word::kLighting;
        if (normals && m_material->HasSpecular()) {
            word |= state_word::kSpecular;
        }
    } else if (normals) {
        word |= state_word::kLighting;
    }
    m_states.lighting = word;
}

// ---- appearance ----------------------------------------------------------------------------

void C_MESH::SetMaterial(C_MATERIAL* material) {
    m_material = TM_REF<C_MATERIAL>(material);
    UpdateLightingWord();
}

void C_MESH::SetTexture(uint32_t stage, C_TEXTURE* texture) {
    if (stage >= d3d::kMaxTextureStages) {
        return;
    }
    m_textures[stage] = TM_REF<C_TEXTURE>(texture);
    using namespace state_word;
    if (!texture) {
        m_states.stageColor[stage] = kStageDisabled;
        m_states.stageAlpha[stage] = kStageDisabled;
        m_states.blend &= ~(kBlendAlphaTest | kBlendAlphaBlend);
        return;
    }
    m_states.stageColor[stage] = kStageModulateTexture;
    if (texture->HasAlpha()) {
        // There is one blend word for the mesh, not one per stage, so a texture with alpha on one
        // stage turns on testing and blending for the whole mesh.
        m_states.blend = MakeBlend(kBlendAlphaTest | kBlendAlphaBlend, d3d::BLEND_SRCALPHA,
                                   d3d::BLEND_INVSRCALPHA);
        m_states.stageAlpha[stage] = kStageModulateTexture;
        m_states.stageSampler[stage] = WithFilters(m_states.stageSampler[stage], d3d::TEXF_POINT);
    } else {
        m_states.stageAlpha[stage] = kStageDisabled;
        m_states.stageSampler[stage] = WithFilters(m_states.stageSampler[stage], d3d::TEXF_LINEAR);
    }
}

C_TEXTURE* C_MESH::Texture(uint32_t stage) const {
    return stage < d3d::kMaxTextureStages ? m_textures[stage].Get() : nullptr;
}

void C_MESH::SetTextureTransform(const C_MATRIX* transform) {
    if (transform) {
        m_textureTransform = std::make_unique<C_MATRIX>(*transform);
    } else {
        m_textureTransform.reset();
    }
}

void C_MESH::SetTextureTransforms(std::vector<C_MATRIX> transforms) {
    if (transforms.size() > d3d::kMaxTextureStages) {
        transforms.resize(d3d::kMaxTextureStages);
    }
    m_textureTransforms = std::move(transforms);
}

// The stream layout depends on this flag, so buffers built for the other layout cannot be used
// again.
void C_MESH::SetTweenDrawing(bool tween) {
    if (tween) {
        m_tweenFlags |= kTweenDrawing;
    } else {
        m_tweenFlags &= static_cast<uint8_t>(~kTweenDrawing);
    }
    ReleaseBuffers();
}

void C_MESH::AttachMorph(C_MESH* from, C_MESH* to, float factor) {
    // Half a pair cannot be blended, so one null pointer clears both.
    m_morphFrom = from && to ? from : nullptr;
    m_morphTo = from && to ? to : nullptr;
    m_morphFactor = factor;
}

void C_MESH::ComputeBounds() {
    const std::vector<C_VECTOR3>& positions = Positions();
    BoundsFromPositions(positions.data(), positions.size(), sizeof(C_VECTOR3), &m_bounds);
}

// ---- building ------------------------------------------------------------------------------

uint32_t C_MESH::VertexFormat() const {
    return ComponentFvf(Components());
}

// Decides the layout from which arrays are filled; the position is always part of it. If only set
// 1 has coordinates, set 0 is included too, so that the format's count of 2 fits the data.
uint32_t C_MESH::Components() const {
    const C_MESH* g = GeometryMesh();
    uint32_t components = ComponentPosition;
    if (HasSkin()) {
        components |= ComponentWeights | ComponentBoneIndices;
    }
    if (!g->m_normals.empty()) {
        components |= ComponentNormal;
    }
    if (!g->m_colors.empty()) {
        components |= ComponentColor;
    }
    // The vertex format counts sets, so the sets below the last used one are written too.
    uint32_t sets = 0;
    for (uint32_t set = 0; set < kMaxTexCoordSets; ++set) {
        if (!g->m_texCoords[set].empty()) {
            sets = set + 1;
        }
    }
    for (uint32_t set = 0; set < sets; ++set) {
        components |= ComponentTexCoord0 << set;
    }
    return components;
}

// An index picks a whole vertex, so an attribute that is not per vertex forces the corners to be
// written out. A cube with 8 positions and 12 face normals becomes 36 vertices. The flag is tested
// besides the size because the 4 face normals of a tetrahedron would pass for normals of its 4
// vertices.
bool C_MESH::Expanded() const {
    const C_MESH* g = GeometryMesh();
    const size_t n = g->m_positions.size();
    const bool normals = !g->m_normals.empty() && (g->m_normalsPerFace || g->m_normals.size() != n);
    const bool coords = !g->m_texCoords[0].empty() && g->m_texCoords[0].size() != n;
    const bool colors = !g->m_colors.empty() && g->m_colors.size() != n;
    return normals || coords || colors;
}

bool C_MESH::FacesValid() const {
    const C_MESH* g = GeometryMesh();
    const size_t n = g->m_positions.size();
    for (const C_FACE& face : g->m_faces) {
        if (face.v[0] >= n || face.v[1] >= n || face.v[2] >= n) {
            return false;
        }
    }
    return true;
}

uint32_t C_MESH::DrawVertexCount() const {
    const C_MESH* g = GeometryMesh();
    if (g->m_built) {
        return g->m_vertexCount;
    }
    return static_cast<uint32_t>(Expanded() ? 3 * g->m_faces.size() : g->m_positions.size());
}

// OUT must hold the vertex count times the stride of COMPONENTS, and the face indices must be in
// range, which Build checks beforehand. Components follow each other without gaps in the order the
// vertex format expects.
void C_MESH::WriteVertices(uint8_t* out, uint32_t components, bool expanded) const {
    const C_MESH* g = this;  // called on the geometry mesh
    const size_t n = g->m_positions.size();
    const uint32_t vertexCount = static_cast<uint32_t>(expanded ? 3 * g->m_faces.size() : n);
    const bool perVertexNormals = !g->m_normalsPerFace && g->m_normals.size() == n;
    for (uint32_t i = 0; i < vertexCount; ++i) {
        // The vertex, and for expanded writing the face and corner it stands for.
        const size_t face = expanded ? i / 3 : 0;
        const size_t corner = expanded ? i : 0;
        // With 2 faces over 4 positions, i = 4 is corner 4, in face 1, and v is that face's second
        // index. Per-vertex data is read at v, face normals at face, and the remaining colours and
        // coordinates at corner.
        const size_t v = expanded ? g->m_faces[face].v[i % 3] : i;
        if (components & ComponentPosition) {
            out = Put(out, g->m_positions[v]);
        }
        if (components & ComponentWeights) {
            for (uint32_t w = 0; w < kBoneWeights; ++w) {
                out = Put(out, g->m_boneWeights[v * kBoneWeights + w]);
            }
        }
        if (components & ComponentBoneIndices) {
            for (uint32_t b = 0; b < 4; ++b) {
                // Bone 0 goes to slot 4. The slot has to fit a byte: index 251 gives 255, and
                // higher ones are held at 255 rather than wrapping round to low slots.
                const uint32_t slot = g->m_boneIndices[v * 4 + b] + kBoneIndexBias;
                *out++ = static_cast<uint8_t>(slot > 255 ? 255 : slot);
            }
        }
        if (components & ComponentNormal) {
            C_VECTOR3 normal;
            if (perVertexNormals) {
                normal = g->m_normals[v];
            } else if (expanded && face < g->m_normals.size()) {
                normal = g->m_normals[face];
            }
            out = Put(out, normal);
        }
        if (components & ComponentColor) {
            uint32_t color = kOpaqueWhite;
            // An array as long as the positions is read per vertex even when expanded; only
            // another length is read per corner. Corners past the end of a short array stay white.
            if (g->m_colors.size() == n) {
                color = g->m_colors[v];
            } else if (expanded && corner < g->m_colors.size()) {
                color = g->m_colors[corner];
            }
            out = Put(out, color);
        }
        for (uint32_t set = 0; set < kMaxTexCoordSets; ++set) {
            if (!(components & (ComponentTexCoord0 << set))) {
                continue;
            }
            const std::vector<C_VECTOR2>& coords = g->m_texCoords[set];
            C_VECTOR2 uv;
            if (coords.size() == n) {
                uv = coords[v];
            } else if (expanded && corner < coords.size()) {
                uv = coords[corner];
            }
            out = Put(out, uv);
        }
    }
}

// Needs m_vertexCount and the stream's stride set beforehand. The size is computed in 64 bits, so
// a product too large for the device call is refused instead of cut off. After a failure Build
// releases the streams already made.
bool C_MESH::UploadStream(C_VIEW& view, C_STREAM_BUFFER& stream, const uint8_t* bytes,
                          bool expanded) {
    const uint64_t size = uint64_t{m_vertexCount} * stream.stride;
    if (m_vertexCount == 0 || size > UINT32_MAX) {
        return false;
    }
    if (!stream.buffer) {
        stream.buffer =
            view.Device().CreateVertexBuffer(static_cast<uint32_t>(size), d3d::USAGE_WRITEONLY,
                                             ComponentFvf(stream.components), d3d::POOL_MANAGED);
        if (!stream.buffer) {
            return false;
        }
    }
    if (stream.buffer->SizeBytes() < size) {
        return false;
    }
    uint8_t* out = stream.buffer->Lock();
    if (!out) {
        return false;
    }
    if (bytes) {
        std::memcpy(out, bytes, static_cast<size_t>(size));
    } else {
        WriteVertices(out, stream.components, expanded);
    }
    stream.buffer->Unlock();
    return true;
}

// Writes the mesh per corner, then merges corners whose bytes are equal, so 0.0 and -0.0 stay
// apart. A cube with flat normals has 36 corners but 24 distinct vertices, provided the two
// triangles of a side have bit-equal normals. On false the outputs are only partly filled and
// Build ignores them.
bool C_MESH::ShareCorners(const C_STREAM_BUFFER& stream, std::vector<uint8_t>* vertices,
                          std::vector<uint16_t>* indices) const {
    const uint32_t stride = stream.stride;
    const size_t corners = 3 * m_faces.size();
    // The map below is keyed by views into this buffer, so it must not be resized while the map is
    // in use.
    std::vector<uint8_t> expanded(corners * stride);
    WriteVertices(expanded.data(), stream.components, true);
    // Corners with the same bytes become one vertex, numbered in the order of first use.
    std::unordered_map<std::string_view, uint16_t> shared;
    shared.reserve(corners);
    vertices->clear();
    indices->assign(corners, 0);
    for (size_t c = 0; c < corners; ++c) {
        const std::string_view bytes(reinterpret_cast<const char*>(expanded.data()) + c * stride,
                                     stride);
        // 65536 vertices use up the indices 0 to 65535. A corner matching a known vertex is still
        // accepted then; only one that needs a new number ends the sharing.
        if (!shared.contains(bytes) && shared.size() == kMaxIndexedVertices) {
            return false;
        }
        const auto [at, added] = shared.emplace(bytes, static_cast<uint16_t>(shared.size()));
        if (added) {
            vertices->insert(vertices->end(), bytes.begin(), bytes.end());
        }
        (*indices)[c] = at->second;
    }
    return true;
}

bool C_MESH::BuildIndices(C_VIEW& view, const uint16_t* indices, size_t count) {
    const uint64_t bytes = uint64_t{count} * sizeof(uint16_t);
    if (bytes == 0 || bytes > UINT32_MAX) {
        return false;
    }
    if (!m_indices) {
        m_indices =
            view.Device().CreateIndexBuffer(static_cast<uint32_t>(bytes), d3d::USAGE_WRITEONLY,
                                            d3d::FMT_INDEX16, d3d::POOL_MANAGED);
        if (!m_indices) {
            return false;
        }
    }
    uint8_t* out = m_indices->Lock();
    // A buffer that is too short has already been locked here and must be unlocked before giving
    // up.
    if (!out || m_indices->SizeBytes() < bytes) {
        if (out) {
            m_indices->Unlock();
        }
        return false;
    }
    std::memcpy(out, indices, static_cast<size_t>(bytes));
    m_indices->Unlock();
    return true;
}

// Returns at once when the buffers exist, so Draw can call it every time. An instance hands the
// work to its source. m_built is set last and a failure releases what was made, so a half-built
// mesh is not drawn and the next call tries again.
bool C_MESH::Build(C_VIEW& view) {
    C_MESH* g = GeometryMesh();
    if (g != this) {
        return g->Build(view);
    }
    if (m_built) {
        return true;
    }
    // A face naming a vertex that does not exist would make the device read past the
    // buffers: such a mesh is not drawn.
    if (m_positions.empty() || m_faces.empty() || !FacesValid()) {
        return false;
    }
    const bool expanded = Expanded();
    const uint32_t components = Components();
    // The split lets a morph replace the shape stream while the coordinates still come from this
    // mesh. A shape vertex takes 24 bytes and a coordinate vertex 8; colours, skin and further
    // texture sets are not written.
    if (TweenDrawing()) {
        // Stream 0 always has a normal, as the tween declarations read one.
        m_streams[0].components = ComponentPosition | ComponentNormal;
        m_streamCount = 1;
        if (components & ComponentTexCoord0) {
            m_streams[1].components = ComponentTexCoord0;
            m_streamCount = 2;
        }
    } else {
        m_streams[0].components = components;
        m_streamCount = 1;
    }
    for (uint32_t s = 0; s < m_streamCount; ++s) {
        m_streams[s].stride = ComponentStride(m_streams[s].components);
    }
    // Attributes per face corner would have every corner shaded on its own. A mesh drawn
    // from kept buffers shares the corners that match (position, normal, coordinates and
    // all): the sharing is paid once, the smaller vertex count at every draw. Tween meshes
    // stay per corner, as their morph targets must line up with them vertex for vertex.
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    const bool shared = expanded && m_keepBuffers && !TweenDrawing() &&
                        ShareCorners(m_streams[0], &vertices, &indices);
    // UploadStream sizes the buffers from this count, so it has to be settled first. With a
    // 32-byte stride, 768 merged bytes make 24 vertices.
    m_vertexCount = static_cast<uint32_t>(shared     ? vertices.size() / m_streams[0].stride
                                          : expanded ? 3 * m_faces.size()
                                                     : m_positions.size());
    bool made = true;
    for (uint32_t s = 0; s < m_streamCount && made; ++s) {
        // The merged bytes are laid out for stream 0 alone, which is enough because sharing is
        // limited to the single-stream layout.
        made = UploadStream(view, m_streams[s], shared ? vertices.data() : nullptr, expanded);
    }
    if (made && shared) {
        made = BuildIndices(view, indices.data(), indices.size());
    } else if (made && !expanded) {
        // C_FACE holds nothing but three 16-bit indices, so the face array can be copied as one
        // flat index list. Expanded vertices that were not shared already lie in drawing order and
        // get no indices.
        made = BuildIndices(view, reinterpret_cast<const uint16_t*>(m_faces.data()),
                            3 * m_faces.size());
    }
    if (!made) {
        ReleaseBuffers();
        return false;
    }
    m_expanded = expanded && !shared ? 1 : 0;
    m_built = 1;
    return true;
}

// ---- drawing -------------------------------------------------------------------------------

void C_MESH::ApplyAppearance(C_VIEW& view) const {
    view.ApplyStates(m_states);
    // Empty stages are set to null too, so that a texture of the mesh drawn before does not stay
    // bound.
    for (uint32_t stage = 0; stage < d3d::kMaxTextureStages; ++stage) {
        view.SetTexture(stage, m_textures[stage] ? m_textures[stage]->DeviceTexture() : nullptr);
    }
    // A lit mesh without a material is lit with the default material rather than with
    // whatever the mesh before it left on the device (unlit meshes do not use one).
    if (m_material) {
        view.SetMaterial(m_material->Data());
    } else if (m_states.lighting & state_word::kLighting) {
        view.SetMaterial(C_MATERIAL::DefaultData());
    }
    C_RENDER_DEVICE& device = view.Device();
    if (m_textureTransform) {
        device.SetTransform(d3d::TS_TEXTURE0, *m_textureTransform);
    }
    // Sent after the single transform, so that entry 0 replaces it on stage 0.
    for (size_t i = 0; i < m_textureTransforms.size(); ++i) {
        device.SetTransform(d3d::TS_TEXTURE0 + static_cast<uint32_t>(i), m_textureTransforms[i]);
    }
}

void C_MESH::SetStreams(C_VIEW& view) const {
    const C_MESH* g = GeometryMesh();
    C_RENDER_DEVICE& device = view.Device();
    for (uint32_t s = 0; s < g->m_streamCount; ++s) {
        device.SetStreamSource(s, g->m_streams[s].buffer.get(), g->m_streams[s].stride);
    }
}

// Keeps the device from reading past a target's buffer: to draw 100 vertices with a 24-byte
// stride, each target needs at least 2400 bytes in stream 0. When a test fails, Draw shows the
// mesh's own shape unblended.
bool C_MESH::MorphUsable() const {
    if (!m_morphFrom || !m_morphTo) {
        return false;
    }
    const uint32_t vertices = DrawVertexCount();
    for (const C_MESH* target : {m_morphFrom, m_morphTo}) {
        const C_MESH* g = target->GeometryMesh();
        if (!target->TweenDrawing() || !g->m_built || g->m_streamCount == 0 ||
            g->m_streams[0].buffer->SizeBytes() < uint64_t{vertices} * g->m_streams[0].stride) {
            return false;
        }
    }
    return true;
}

void C_MESH::Draw(C_VIEW& view) {
    const C_MESH* g = GeometryMesh();
    if (g->m_faces.empty()) {
        return;
    }
    const bool last = view.LastMesh() == this;
    if (!last) {
        ApplyAppearance(view);
    }
    if (!Build(view)) {
        return;
    }
    C_RENDER_DEVICE& device = view.Device();
    // A tween mesh sets its streams at every draw, even twice in a row, because the targets or the
    // factor may have changed in between.
    if (TweenDrawing()) {
        device.SetStreamSource(1, g->m_streamCount > 1 ? g->m_streams[1].buffer.get() : nullptr,
                               g->m_streams[1].stride);
        // The targets may not have been drawn themselves and so may lack buffers. The results are
        // not looked at here, as MorphUsable checks what came of it.
        if (m_morphFrom && m_morphTo) {
            m_morphFrom->Build(view);
            m_morphTo->Build(view);
        }
        if (MorphUsable()) {
            const C_MESH* from = m_morphFrom->GeometryMesh();
            const C_MESH* to = m_morphTo->GeometryMesh();
            // Stream 0 carries the start shape and stream 2 the end shape, while stream 1 stays on
            // this mesh's coordinates. The factor travels as the bit pattern of the float: 0.5
            // becomes 0x3F000000.
            view.SetVertexShader(view.TweenDeclaration());
            device.SetStreamSource(0, from->m_streams[0].buffer.get(), from->m_streams[0].stride);
            device.SetStreamSource(2, to->m_streams[0].buffer.get(), to->m_streams[0].stride);
            view.SetRenderState(d3d::RS_VERTEXBLEND, d3d::VBF_TWEENING);
            view.SetRenderState(d3d::RS_TWEENFACTOR, d3d::FloatBits(m_morphFactor));
        } else {
            view.SetVertexShader(view.PlainDeclaration());
            device.SetStreamSource(0, g->m_streams[0].buffer.get(), g->m_streams[0].stride);
            device.SetStreamSource(2, nullptr, 0);
            view.SetRenderState(d3d::RS_VERTEXBLEND, d3d::VBF_DISABLE);
            view.SetRenderState(d3d::RS_TWEENFACTOR, d3d::FloatBits(0.0f));
        }
    } else if (!last) {
        view.SetVertexShader(VertexFormat());
        view.SetRenderState(d3d::RS_TWEENFACTOR, d3d::FloatBits(0.0f));
        // A tween mesh drawn earlier may have left its buffers on these streams.
        device.SetStreamSource(1, nullptr, 0);
        device.SetStreamSource(2, nullptr, 0);
        SetStreams(view);
    }
    const uint32_t faceCount = static_cast<uint32_t>(g->m_faces.size());
    const auto drawFaces = [&]() {
        if (g->m_indices) {
            device.DrawIndexedPrimitive(d3d::PT_TRIANGLELIST, 0, g->m_vertexCount, 0, faceCount);
        } else {
            device.DrawPrimitive(d3d::PT_TRIANGLELIST, 0, faceCount);
        }
    };
    if (g->m_indices && (!last || TweenDrawing())) {
        device.SetIndices(g->m_indices.get(), 0);
    }
    drawFaces();
    const bool lit = (m_states.lighting & state_word::kLighting) != 0;
    // Only tween meshes and lit meshes with normals are prepared. A mesh with a usable morph is
    // left out, since the draw above has just used the tween declaration.
    const bool prepareMorph = view.DrawsHidden() && !MorphUsable() && g->m_streamCount > 0 &&
                              (TweenDrawing() || (lit && !g->m_normals.empty()));
    if (prepareMorph) {
        // The view prepares its frames: a morph may come later (a lit mesh becomes a tween
        // mesh when one starts), and its draw must find its program made. The mesh stands
        // for both of its morph targets; what the draw shows is cleared unseen.
        const C_STREAM_BUFFER& shape = g->m_streams[0];
        const C_STREAM_BUFFER& coords =
            TweenDrawing() && g->m_streamCount > 1 ? g->m_streams[1] : shape;
        view.SetVertexShader(view.TweenDeclaration());
        device.SetStreamSource(0, shape.buffer.get(), shape.stride);
        device.SetStreamSource(1, coords.buffer.get(), coords.stride);
        device.SetStreamSource(2, shape.buffer.get(), shape.stride);
        view.SetRenderState(d3d::RS_VERTEXBLEND, d3d::VBF_TWEENING);
        drawFaces();
        // Streams 1 and 2 and the blend state are put back, but the shader and stream 0 are not.
        // Ending below with no last mesh makes the next draw set those again.
        device.SetStreamSource(1, nullptr, 0);
        device.SetStreamSource(2, nullptr, 0);
        view.SetRenderState(d3d::RS_VERTEXBLEND, d3d::VBF_DISABLE);
    }
    view.CountTriangles(faceCount);
    // An instance and its source use the same buffers, so a wish to keep them from either one
    // counts.
    if ((m_keepBuffers || g->m_keepBuffers) && !prepareMorph) {
        view.SetLastMesh(this);
    } else {
        // Rebuilt buffers are new device objects: the next draw must set its streams again.
        if (!m_keepBuffers && !g->m_keepBuffers) {
            ReleaseBuffers();
        }
        view.SetLastMesh(nullptr);
    }
}
