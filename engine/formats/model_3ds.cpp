#include "engine/formats/model_3ds.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <compare>
#include <memory>
#include <numeric>
#include <unordered_map>
#include <utility>

#include "engine/animation/animation_track.h"
#include "engine/formats/ase_reader.h"
#include "engine/formats/model_bytes.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/camera.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "io/warnings.h"
#include "platform/ascii.h"

namespace {

enum E_CHUNK : uint16_t {
    kColor24 = 0x0011,
    kMain = 0x4D4D,
    kObjectMesh = 0x3D3D,
    kObjectBlock = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kFaceMaterial = 0x4130,
    kMappingList = 0x4140,
    kSmoothingList = 0x4150,
    kLocalMatrix = 0x4160,
    kCamera = 0x4700,
    kMaterialName = 0xA000,
    kAmbient = 0xA010,
    kDiffuse = 0xA020,
    kSpecular = 0xA030,
    kTextureMap = 0xA200,
    kMapFileName = 0xA300,
    kMaterialBlock = 0xAFFF,
    kKeyframer = 0xB000,
    kObjectNode = 0xB002,
    kFrames = 0xB008,
    kNodeName = 0xB010,
    kPivot = 0xB013,
    kPositionTrack = 0xB020,
    kRotationTrack = 0xB021,
    kScaleTrack = 0xB022,
    kHierarchy = 0xB030,
};

// Chunks of the published layout the reader passes over on purpose: they are no unknown
// chunks. (Version words, scales, backgrounds and atmosphere, lights, material parameters,
// the keyframer's header and its other node kinds and tracks.)
bool IsKnownSkipped(uint16_t id) {
    switch (id) {
        case 0x0002:  // file version
        case 0x0010:  // colour as floats
        case 0x0012:  // gamma colour
        case 0x0013:
        case 0x0030:  // percentage
        case 0x0031:
        case 0x0100:  // master scale
        case 0x3D3E:  // mesh version
        case 0x4111:  // vertex flags
        case 0x4165:  // mesh colour
        case 0x4600:  // light
        case 0x4610:  // spot light
        case 0x4620:  // light off
        case 0xB001:  // ambient node
        case 0xB003:  // camera node
        case 0xB004:  // target node
        case 0xB005:  // light node
        case 0xB006:  // light target node
        case 0xB007:  // spot light node
        case 0xB009:  // current frame
        case 0xB00A:  // keyframer header
        case 0xB011:  // instance name
        case 0xB014:  // bounding box
        case 0xB015:  // morph smoothing
        case 0xB023:  // field of view track
        case 0xB024:  // roll track
        case 0xB025:  // colour track
        case 0xB026:  // morph track
        case 0xB027:  // hot spot track
        case 0xB028:  // fall-off track
        case 0xB029:  // hide track
            return true;
        default:
            // Backgrounds and atmosphere (0x1100..0x2FFF), material parameters (0xA040..0xA3FF),
            // viewports and the editor's other settings (0x7000..0x7FFF).
            return (id >= 0x1100 && id < 0x3000) || (id >= 0xA040 && id < 0xA400) ||
                   (id >= 0x7000 && id < 0x8000);
    }
}

constexpr size_t kChunkHeader = 6;
// Sound files nest five deep; deeper containers are skipped rather than followed down the stack.
constexpr int kMaxDepth = 16;
constexpr size_t kMaxName = C_NODE::kNameCapacity - 1;
constexpr size_t kTrackHeader = 10;
// Keyframer hierarchies of sound files are a few levels deep; the engine walks trees
// recursively, so a file may not nest its nodes deeper than this.
constexpr int kMaxTreeDepth = 256;
constexpr size_t kMinKeySize = 4 + 2;  // frame and spline flags
constexpr float kCameraAspect = C_ASE_CAMERA_READER::kAspect;
constexpr float kDegrees = 0.017453292f;
// Faces whose normal is farther than this from a vertex's sum stay out of it (54 degrees).
constexpr float kSmoothingAngle = 0.9424778f;
constexpr float kSamePosition = 0.001f;
// Faces of nearby vertices looked at for one vertex's normal, at most (see C_POSITION_CELLS).
constexpr uint32_t kMaxFaceVisits = 4096;

// The engine order (x, z, y) of a keyframer vector.
C_VECTOR3 Swizzle(float x, float y, float z) {
    return {x, z, y};
}

// A material group of a face list: the file's face numbers that take the material.
struct C_FACE_GROUP {
    C_MATERIAL* material = nullptr;
    std::vector<uint16_t> faces;
};

// A triangle mesh chunk as read; it becomes the object's main mesh (and its material groups'
// extra meshes) when the chunk ends.
struct C_TRIANGLES {
    std::vector<C_VECTOR3> positions;
    std::vector<C_VECTOR2> mapping;
    std::vector<C_FACE> faces;
    bool mappingBeforeFaces = false;
    bool smoothing = false;
    std::vector<uint32_t> smoothingMasks;
    std::vector<C_FACE_GROUP> groups;
};

// A node's main mesh until the end of the reading, with the smoothing group of each face.
struct C_MESH_RECORD {
    C_GRO3D* node = nullptr;
    TM_REF<C_MESH> mesh;
    bool smoothing = false;
    std::vector<uint8_t> groups;
    std::vector<C_MESH*> extras;  // the material-group meshes cut from it, owned by the node
};

// The vertices whose positions differ from a vertex's by less than kSamePosition on each axis,
// found through a grid of cells that size. A file of thousands of vertices piled on one spot
// would make the smoothing quadratic: past kMaxNearTests candidates of one vertex the rest are
// not looked at (sound models share a position among a handful of vertices).
class C_POSITION_CELLS {
public:
    explicit C_POSITION_CELLS(const std::vector<C_VECTOR3>& positions) : m_positions(positions) {
        m_sorted.reserve(positions.size());
        for (uint32_t v = 0; v < positions.size(); ++v) {
            C_CELL cell;
            if (CellOf(positions[v], &cell)) {
                m_sorted.push_back({cell, v});
            }
        }
        std::sort(m_sorted.begin(), m_sorted.end());
    }

    // The other vertices near vertex V, in index order.
    void Near(uint32_t v, std::vector<uint32_t>* out) const {
        out->clear();
        const C_VECTOR3& at = m_positions[v];
        C_CELL centre;
        if (!CellOf(at, &centre)) {
            return;  // a NaN is near nothing
        }
        uint32_t tests = 0;
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                for (int64_t dz = -1; dz <= 1; ++dz) {
                    const C_CELL cell{centre.x + dx, centre.y + dy, centre.z + dz};
                    auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), C_ENTRY{cell, 0});
                    for (; it != m_sorted.end() && it->cell == cell && tests < kMaxNearTests;
                         ++it, ++tests) {
                        const C_VECTOR3& q = m_positions[it->vertex];
                        if (it->vertex != v && std::fabs(q.x - at.x) < kSamePosition &&
                            std::fabs(q.y - at.y) < kSamePosition &&
                            std::fabs(q.z - at.z) < kSamePosition) {
                            out->push_back(it->vertex);
                        }
                    }
                }
            }
        }
        std::sort(out->begin(), out->end());
    }

private:
    static constexpr uint32_t kMaxNearTests = 1024;
    // Far beyond any model; keeps the cell numbers of huge coordinates in range.
    static constexpr double kFarthest = 1e12;

    struct C_CELL {
        int64_t x = 0;
        int64_t y = 0;
        int64_t z = 0;
        auto operator<=>(const C_CELL&) const = default;
    };
    struct C_ENTRY {
        C_CELL cell;
        uint32_t vertex = 0;
        auto operator<=>(const C_ENTRY&) const = default;
    };

    static bool CellOf(const C_VECTOR3& p, C_CELL* cell) {
        if (std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) {
            return false;
        }
        auto axis = [](float c) {
            return static_cast<int64_t>(
                std::floor(std::clamp<double>(c, -kFarthest, kFarthest) / kSamePosition));
        };
        *cell = {axis(p.x), axis(p.y), axis(p.z)};
        return true;
    }

    const std::vector<C_VECTOR3>& m_positions;
    std::vector<C_ENTRY> m_sorted;
};

class C_3DS_READER {
public:
    C_3DS_READER(C_RENDER_CONTEXT& context, uint32_t size, const char* path)
        : m_context(context), m_size(size), m_path(path ? path : "") {}

    std::unique_ptr<C_GRO3D> Read(const uint8_t* data) {
        m_data = data;
        C_BYTE_CURSOR file(data, m_size);
        uint16_t id = 0;
        uint32_t length = 0;
        if (!file.U16(&id) || !file.U32(&length) || id != kMain) {
            WarnAtLine(m_path, 0, "not a 3DS file: it does not begin with the main chunk 4D4D");
            return nullptr;
        }
        if (length > m_size) {
            WarnAtOffset(m_path, 0, "the main chunk's length %u is past the file's %u bytes",
                         length, m_size);
        }
        m_root = std::make_unique<C_GRO3D>();
        C_BYTE_CURSOR body = file.Take(length < kChunkHeader ? 0 : length - kChunkHeader);
        ReadContainer(body, 1);
        MoveByPivots();
        FinishMeshes();
        return std::move(m_root);
    }

private:
    // ---- chunks ----

    // The next chunk of IN: its id and its body. False at the end, or at a length too short to
    // find the chunk after it. A chunk running past its parent is read up to the parent's end.
    bool NextChunk(C_BYTE_CURSOR& in, uint16_t* id, C_BYTE_CURSOR* body) {
        uint32_t length = 0;
        if (in.Remaining() == 0) {
            return false;
        }
        const size_t at = Offset(in);
        if (in.Remaining() < kChunkHeader || !in.U16(id) || !in.U32(&length)) {
            WarnAtOffset(m_path, at, "the block ends inside a chunk header");
            return false;
        }
        if (length < kChunkHeader) {
            WarnAtOffset(m_path, at,
                         "chunk %04X has a length of %u, shorter than its header; "
                         "the rest of the block is skipped",
                         *id, length);
            return false;
        }
        if (length - kChunkHeader > in.Remaining()) {
            WarnAtOffset(m_path, at,
                         "chunk %04X of %u bytes runs past its block; read as far as "
                         "it goes",
                         *id, length);
        }
        *body = in.Take(length - kChunkHeader);
        return true;
    }

    size_t Offset(const C_BYTE_CURSOR& in) const { return static_cast<size_t>(in.Here() - m_data); }

    // A count of records of RECORD_SIZE bytes each that announces more than IN holds.
    void CheckCount(const C_BYTE_CURSOR& in, const char* what, size_t count, size_t recordSize) {
        if (count > in.Remaining() / recordSize) {
            WarnAtOffset(m_path, Offset(in), "%s: the count %zu is larger than the %zu that follow",
                         what, count, in.Remaining() / recordSize);
        }
    }

    void ReadContainer(C_BYTE_CURSOR& in, int depth) {
        if (depth > kMaxDepth) {
            return;
        }
        uint16_t id = 0;
        C_BYTE_CURSOR body;
        while (NextChunk(in, &id, &body)) {
            ReadChunk(id, body, depth);
        }
    }

    void ReadChunk(uint16_t id, C_BYTE_CURSOR& in, int depth) {
        switch (id) {
            case kMain:
            case kObjectMesh:
            case kKeyframer:
            case kObjectNode:
                ReadContainer(in, depth + 1);
                break;
            case kObjectBlock:
                ReadObjectBlock(in, depth);
                break;
            case kTriangleMesh:
                ReadTriangleMesh(in, depth);
                break;
            case kVertexList:
                ReadVertices(in);
                break;
            case kFaceList:
                ReadFaces(in, depth);
                break;
            case kFaceMaterial:
                ReadFaceMaterial(in);
                break;
            case kMappingList:
                ReadMapping(in);
                break;
            case kSmoothingList:
                ReadSmoothing(in);
                break;
            case kLocalMatrix:
                ReadLocalMatrix(in);
                break;
            case kCamera:
                ReadCamera(in);
                break;
            case kMaterialBlock: {
                C_MATERIAL* const outer = m_material;
                m_material = new C_MATERIAL();
                m_root->AddOwnedMaterial(m_material);
                ReadContainer(in, depth + 1);
                m_material = outer;
                break;
            }
            case kMaterialName:
                ReadMaterialName(in);
                break;
            case kAmbient:
            case kDiffuse:
            case kSpecular:
                ReadColor(id, in);
                break;
            case kTextureMap:
                ReadTextureMap(in);
                break;
            case kFrames:
                in.I32(&m_startFrame);
                in.I32(&m_endFrame);
                break;
            case kNodeName:
                ReadNodeName(in);
                break;
            case kPivot:
                ReadPivot(in);
                break;
            case kPositionTrack:
                ReadPositionTrack(in);
                break;
            case kRotationTrack:
                ReadRotationTrack(in);
                break;
            case kScaleTrack:
                ReadScaleTrack(in);
                break;
            case kHierarchy: {
                uint16_t index = 0;
                if (in.U16(&index)) {
                    m_pendingHierarchy = static_cast<int16_t>(index);
                    m_hasPendingHierarchy = true;
                }
                break;
            }
            default:
                // Skipped by its length.
                if (!IsKnownSkipped(id)) {
                    WarnAtOffset(m_path, Offset(in) - kChunkHeader,
                                 "unknown chunk %04X of %zu bytes skipped", id,
                                 in.Remaining() + kChunkHeader);
                }
                break;
        }
    }

    void ReadObjectBlock(C_BYTE_CURSOR& in, int depth) {
        std::string name;
        if (!in.String(&name, kMaxName)) {
            return;
        }
        C_GRO3D* node = NewNode(name, m_root.get());
        m_objects[platform::AsciiLowered(name)] = node;
        C_GRO3D* const outer = m_object;
        m_object = node;
        ReadContainer(in, depth + 1);
        m_object = outer;
    }

    void ReadTriangleMesh(C_BYTE_CURSOR& in, int depth) {
        if (!m_object) {
            return;
        }
        // Chunks nested where they do not belong must not change whose mesh this is.
        C_GRO3D* const object = m_object;
        C_TRIANGLES* const outer = m_triangles;
        C_TRIANGLES triangles;
        m_triangles = &triangles;
        ReadContainer(in, depth + 1);
        m_triangles = outer;
        m_object = object;
        BuildMeshes(object, std::move(triangles));
    }

    void ReadVertices(C_BYTE_CURSOR& in) {
        uint16_t count = 0;
        if (!m_triangles || !in.U16(&count)) {
            return;
        }
        CheckCount(in, "vertex list", count, 12);
        std::vector<C_VECTOR3>& positions = m_triangles->positions;
        positions.assign(std::min<size_t>(count, in.Remaining() / 12), C_VECTOR3{});
        for (C_VECTOR3& p : positions) {
            in.F32(&p.x);
            in.F32(&p.y);
            in.F32(&p.z);
        }
    }

    void ReadFaces(C_BYTE_CURSOR& in, int depth) {
        uint16_t count = 0;
        if (!m_triangles || !in.U16(&count)) {
            return;
        }
        CheckCount(in, "face list", count, 8);
        std::vector<C_FACE>& faces = m_triangles->faces;
        faces.assign(std::min<size_t>(count, in.Remaining() / 8), C_FACE{});
        for (C_FACE& f : faces) {
            uint16_t flags = 0;
            in.U16(&f.v[0]);
            in.U16(&f.v[1]);
            in.U16(&f.v[2]);
            in.U16(&flags);
        }
        m_triangles->mappingBeforeFaces = !m_triangles->mapping.empty();
        ReadContainer(in, depth + 1);
    }

    void ReadFaceMaterial(C_BYTE_CURSOR& in) {
        std::string name;
        uint16_t count = 0;
        if (!m_triangles || !in.String(&name, kMaxName) || !in.U16(&count)) {
            return;
        }
        CheckCount(in, "face material", count, 2);
        C_FACE_GROUP group;
        const auto found = m_materials.find(platform::AsciiLowered(name));
        group.material = found == m_materials.end() ? nullptr : found->second;
        group.faces.resize(std::min<size_t>(count, in.Remaining() / 2));
        for (uint16_t& f : group.faces) {
            in.U16(&f);
        }
        m_triangles->groups.push_back(std::move(group));
    }

    void ReadMapping(C_BYTE_CURSOR& in) {
        uint16_t count = 0;
        if (!m_triangles || !in.U16(&count)) {
            return;
        }
        CheckCount(in, "mapping list", count, 8);
        std::vector<C_VECTOR2>& mapping = m_triangles->mapping;
        mapping.assign(std::min<size_t>(count, in.Remaining() / 8), C_VECTOR2{});
        for (C_VECTOR2& uv : mapping) {
            in.F32(&uv.x);
            in.F32(&uv.y);
            uv.y = 1.0f - uv.y;
        }
    }

    void ReadSmoothing(C_BYTE_CURSOR& in) {
        if (!m_triangles) {
            return;
        }
        std::vector<uint32_t>& masks = m_triangles->smoothingMasks;
        masks.assign(std::min(m_triangles->faces.size(), in.Remaining() / 4), 0);
        for (uint32_t& mask : masks) {
            in.U32(&mask);
        }
        m_triangles->smoothing = true;
    }

    // The object's placement as exported: its vertices are brought back into its own space.
    void ReadLocalMatrix(C_BYTE_CURSOR& in) {
        if (!m_triangles || !m_object || in.Remaining() < 48) {
            return;
        }
        C_MATRIX m = C_MATRIX::Identity();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                in.F32(&m.m[row][column]);
            }
        }
        const C_MATRIX inverse = MatrixInverse(m);
        for (C_VECTOR3& p : m_triangles->positions) {
            p = Vec3TransformCoord(p, inverse);
        }
        m_object->SetLocalMatrix(C_MATRIX::Identity());
    }

    void ReadCamera(C_BYTE_CURSOR& in) {
        float v[8] = {};  // position, target, bank, lens
        if (in.Remaining() < sizeof v) {
            return;
        }
        for (float& f : v) {
            in.F32(&f);
        }
        const float lens = v[7];
        if (!(lens > 0.0f) || !std::isfinite(lens)) {
            return;  // no field of view to make
        }
        const float horizontal = 2400.0f / lens * kDegrees;
        auto camera = std::make_unique<C_CAMERA>();
        camera->SetPerspective(C_ASE_CAMERA_READER::VerticalFov(horizontal), kCameraAspect, 1.0f,
                               1000.0f);
        camera->SetView(MatrixLookAtLH(Swizzle(v[0], v[1], v[2]), Swizzle(v[3], v[4], v[5]),
                                       {0.0f, 1.0f, 0.0f}));
        m_root->AddOwnedResource(camera.release());
    }

    void ReadMaterialName(C_BYTE_CURSOR& in) {
        std::string name;
        if (m_material && in.String(&name, kMaxName)) {
            m_materials[platform::AsciiLowered(name)] = m_material;
        }
    }

    void ReadColor(uint16_t id, C_BYTE_CURSOR& in) {
        if (!m_material) {
            return;
        }
        uint16_t sub = 0;
        C_BYTE_CURSOR body;
        while (NextChunk(in, &sub, &body)) {
            uint8_t rgb[3] = {};
            if (sub != kColor24 || !body.U8(&rgb[0]) || !body.U8(&rgb[1]) || !body.U8(&rgb[2])) {
                continue;
            }
            const C_COLOR_VALUE c{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f};
            if (id == kAmbient) {
                m_material->SetAmbient(c);
            } else if (id == kDiffuse) {
                m_material->SetDiffuse(c);
            } else {
                m_material->SetSpecular(c);
                m_material->SetPower(16.0f);
            }
        }
    }

    void ReadTextureMap(C_BYTE_CURSOR& in) {
        if (!m_material) {
            return;
        }
        uint16_t sub = 0;
        C_BYTE_CURSOR body;
        while (NextChunk(in, &sub, &body)) {
            std::string name;
            if (sub != kMapFileName || !body.String(&name, kMaxName)) {
                continue;  // the percentage and the mapping parameters
            }
            for (const std::string& candidate : Texture3dsCandidates(m_path, name)) {
                if (C_TEXTURE* texture = C_TEXTURE::Get(m_context, candidate)) {
                    m_root->AddOwnedTexture(texture);
                    m_textures[m_material] = texture;
                    break;
                }
            }
        }
    }

    // ---- keyframer ----

    void ReadNodeName(C_BYTE_CURSOR& in) {
        std::string name;
        uint16_t flags[2] = {};
        uint16_t parentIndex = 0;
        if (!in.String(&name, kMaxName) || !in.U16(&flags[0]) || !in.U16(&flags[1]) ||
            !in.U16(&parentIndex)) {
            return;
        }
        const auto found = m_objects.find(platform::AsciiLowered(name));
        C_GRO3D* node = found != m_objects.end() ? found->second : NewNode(name, m_root.get());
        const int32_t index = m_hasPendingHierarchy ? m_pendingHierarchy : m_keyframeNodes;
        m_hasPendingHierarchy = false;
        ++m_keyframeNodes;

        C_NODE* parent = m_root.get();
        const auto p = m_hierarchy.find(static_cast<int16_t>(parentIndex));
        if (static_cast<int16_t>(parentIndex) != -1 && p != m_hierarchy.end()) {
            parent = p->second;
        }
        // Refused (the node stays where it is) when it would make a cycle or a tree deeper than
        // the engine's recursive walks should go.
        if (node->Parent() != parent && Depth(parent) < kMaxTreeDepth) {
            node->Attach(parent);
        }
        m_hierarchy[index] = node;
        m_keyframeNode = node;
    }

    // Moves the node's vertices (its main mesh and the material groups made from it). The
    // moves are summed and made once at the end, so that a file repeating the chunk costs no
    // more than one pass over the vertices.
    void ReadPivot(C_BYTE_CURSOR& in) {
        float p[3] = {};
        if (!m_keyframeNode || !in.F32(&p[0]) || !in.F32(&p[1]) || !in.F32(&p[2])) {
            return;
        }
        C_VECTOR3& offset = m_pivots[m_keyframeNode];
        offset = offset + Swizzle(p[0], p[1], p[2]);
    }

    void MoveByPivots() {
        for (const auto& pivot : m_pivots) {
            C_GRO3D* const node = pivot.first;
            const C_VECTOR3 offset = pivot.second;
            auto move = [&offset](C_MESH* mesh) {
                std::vector<C_VECTOR3> positions = mesh->Positions();
                for (C_VECTOR3& v : positions) {
                    v = v - offset;
                }
                mesh->SetPositions(std::move(positions));
            };
            if (C_MESH* mesh = node->Mesh()) {
                move(mesh);
            }
            if (const auto* extra = node->ExtraMeshes()) {
                for (C_MESH* mesh : *extra) {
                    move(mesh);
                }
            }
        }
    }

    // The header and the key count of a track; false when the keys cannot be there.
    static bool TrackHeader(C_BYTE_CURSOR& in, uint32_t* count, bool* ignored) {
        uint8_t first = 0;
        if (!in.U8(&first) || !in.Skip(kTrackHeader - 1) || !in.U32(count)) {
            return false;
        }
        *ignored = first != 0;
        return true;
    }

    // A key's frame and spline flags, and the spline values those flags announce.
    static bool KeyHeader(C_BYTE_CURSOR& in, int32_t* frame) {
        uint16_t flags = 0;
        if (!in.I32(frame) || !in.U16(&flags)) {
            return false;
        }
        return in.Skip(4 * static_cast<size_t>(std::popcount(static_cast<uint16_t>(flags & 0x1F))));
    }

    C_ANIM_TRACK* Track(C_GRO3D* node) {
        C_ANIM_CONTROLLER& controller = node->Animation();
        if (!controller.track) {
            auto track = std::make_unique<C_ANIM_TRACK>();
            track->firstKey = m_startFrame;
            track->lastKey = m_endFrame;
            const int64_t span = int64_t{m_endFrame} - m_startFrame;
            track->wrapLength = static_cast<int32_t>(std::clamp<int64_t>(span + 1, 1, INT32_MAX));
            track->duration =
                static_cast<float>(span > 0 ? span : 0) * C_ANIM_TRACK::kFileKeyDuration;
            controller.track = track.get();
            node->SetMsPerKey(C_ANIM_TRACK::kFileKeyDuration);
            node->AddOwnedResource(track.release());
        }
        return controller.track;
    }

    // The keys of a track chunk of the current keyframer node: after each key's frame and spline
    // values, VALUES floats handed to ADD with the frame.
    template <size_t VALUES, class F_ADD>
    void ReadTrackKeys(C_BYTE_CURSOR& in, const char* what, F_ADD add) {
        uint32_t count = 0;
        bool ignored = false;
        if (!m_keyframeNode || !TrackHeader(in, &count, &ignored)) {
            return;
        }
        CheckCount(in, what, count, kMinKeySize + 4 * VALUES);
        Track(m_keyframeNode);
        for (uint32_t k = 0; k < count; ++k) {
            int32_t frame = 0;
            float v[VALUES] = {};
            if (!KeyHeader(in, &frame)) {
                return;
            }
            for (float& f : v) {
                if (!in.F32(&f)) {
                    return;
                }
            }
            add(frame, v);
        }
    }

    // Position, rotation and scale keys go to their own lists of the node's track, which
    // sampling combines: the rotation (about the pivot, the node's origin) and the scale, then
    // the position.
    void ReadPositionTrack(C_BYTE_CURSOR& in) {
        ReadTrackKeys<3>(in, "position track", [this](int32_t frame, const float* v) {
            C_POSITION_KEY key;
            key.time = frame;
            key.value = Swizzle(v[0], v[1], v[2]);
            Track(m_keyframeNode)->positionKeys.push_back(key);
            if (frame == 0) {
                m_keyframeNode->LocalMatrix().SetTranslation(key.value);
            }
        });
    }

    void ReadRotationTrack(C_BYTE_CURSOR& in) {
        {
            C_BYTE_CURSOR header = in;
            uint32_t count = 0;
            bool ignored = false;
            if (TrackHeader(header, &count, &ignored) && ignored) {
                return;
            }
        }
        C_MATRIX rotation = C_MATRIX::Identity();
        ReadTrackKeys<4>(in, "rotation track", [this, &rotation](int32_t frame, const float* v) {
            // Each key (angle, axis) turns on from the one before it.
            rotation = rotation * MatrixRotationAxis(Swizzle(v[1], v[2], v[3]), v[0]);
            C_ROTATION_KEY key;
            key.time = frame;
            key.value = QuaternionRotationMatrix(rotation);
            Track(m_keyframeNode)->rotationKeys.push_back(key);
            if (frame == 0) {
                C_MATRIX& local = m_keyframeNode->LocalMatrix();
                for (int row = 0; row < 3; ++row) {
                    for (int column = 0; column < 3; ++column) {
                        local.m[row][column] = rotation.m[row][column];
                    }
                }
            }
        });
    }

    void ReadScaleTrack(C_BYTE_CURSOR& in) {
        ReadTrackKeys<3>(in, "scale track", [this](int32_t frame, const float* v) {
            C_SCALE_KEY key;
            key.time = frame;
            key.value = Swizzle(v[0], v[1], v[2]);
            Track(m_keyframeNode)->scaleKeys.push_back(key);
        });
    }

    // Levels above NODE, counted up to kMaxTreeDepth.
    static int Depth(const C_NODE* node) {
        int depth = 0;
        for (; node && depth < kMaxTreeDepth; node = node->Parent()) {
            ++depth;
        }
        return depth;
    }

    // ---- meshes ----

    C_GRO3D* NewNode(const std::string& name, C_GRO3D* parent) {
        auto* node = new C_GRO3D();
        m_root->AddOwnedChild(node);
        node->SetName(name);
        node->Attach(parent);
        return node;
    }

    // Room for one more mesh of BYTES in the file's budget.
    bool Afford(size_t bytes) {
        const size_t budget = kMeshBytesPerFileByte * size_t{m_size};
        if (m_meshBytes + bytes > budget) {
            return false;
        }
        m_meshBytes += bytes;
        return true;
    }

    void SetAppearance(C_MESH* mesh, C_MATERIAL* material) const {
        mesh->SetMaterial(material);
        const auto texture = m_textures.find(material);
        if (texture != m_textures.end()) {
            mesh->SetTexture(0, texture->second);
        }
    }

    void BuildMeshes(C_GRO3D* node, C_TRIANGLES t) {
        const size_t vertexCount = t.positions.size();
        // Faces naming a vertex that is not there are dropped; the material groups and the
        // smoothing masks count the faces of the file.
        std::vector<int32_t> stored(t.faces.size(), -1);
        std::vector<C_FACE> faces;
        std::vector<uint8_t> groups;
        for (size_t i = 0; i < t.faces.size(); ++i) {
            const C_FACE& f = t.faces[i];
            if (f.v[0] < vertexCount && f.v[1] < vertexCount && f.v[2] < vertexCount) {
                stored[i] = static_cast<int32_t>(faces.size());
                faces.push_back(f);
                const uint32_t mask = i < t.smoothingMasks.size() ? t.smoothingMasks[i] : 0;
                groups.push_back(static_cast<uint8_t>(std::bit_width(mask)));
            }
        }
        std::vector<C_VECTOR2> corners;
        if (t.mappingBeforeFaces) {
            corners.reserve(faces.size() * 3);
            for (const C_FACE& f : faces) {
                for (uint16_t v : f.v) {
                    corners.push_back(v < t.mapping.size() ? t.mapping[v] : C_VECTOR2{});
                }
            }
        }
        const size_t positionBytes = vertexCount * sizeof(C_VECTOR3) * 2;  // with normals
        if (!Afford(kMeshOverheadBytes + positionBytes +
                    faces.size() * (sizeof(C_FACE) + 3 * sizeof(C_VECTOR2)))) {
            return;
        }
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
        mesh->SetPositions(t.positions);
        mesh->SetFaces(faces);
        if (!corners.empty()) {
            mesh->SetTexCoords(0, corners);
        }
        std::vector<C_MESH*> extras;
        for (const C_FACE_GROUP& group : t.groups) {
            if (group.faces.size() == t.faces.size()) {
                SetAppearance(mesh.Get(), group.material);
                continue;
            }
            std::vector<C_FACE> groupFaces;
            std::vector<C_VECTOR2> groupCorners;
            for (uint16_t number : group.faces) {
                if (number >= stored.size() || stored[number] < 0) {
                    continue;
                }
                const size_t s = static_cast<size_t>(stored[number]);
                groupFaces.push_back(faces[s]);
                if (!corners.empty()) {
                    groupCorners.insert(groupCorners.end(), corners.begin() + 3 * s,
                                        corners.begin() + 3 * s + 3);
                }
            }
            // A group without a face would only take the node's geometry away.
            if (groupFaces.empty() ||
                !Afford(kMeshOverheadBytes + positionBytes +
                        groupFaces.size() * (sizeof(C_FACE) + 3 * sizeof(C_VECTOR2)))) {
                continue;
            }
            TM_REF<C_MESH> extra = TM_REF<C_MESH>::Adopt(C_MESH::New());
            extra->SetPositions(t.positions);
            extra->SetFaces(std::move(groupFaces));
            if (!groupCorners.empty()) {
                extra->SetTexCoords(0, std::move(groupCorners));
            }
            SetAppearance(extra.Get(), group.material);
            extras.push_back(extra.Get());
            AttachOwnedExtraMesh(node, extra.Detach());
        }
        node->SetMesh(mesh.Get());
        m_meshes.push_back(
            {node, std::move(mesh), t.smoothing, std::move(groups), std::move(extras)});
    }

    // ---- after the reading ----

    // Normals for every node of the tree with a main mesh (pre-order); the main mesh then goes
    // to its node, or away when material groups carry the faces. Main meshes no node holds
    // any more (an object with two mesh chunks) are released with their records.
    void FinishMeshes() {
        std::vector<C_GRO3D*> pending{m_root.get()};  // no recursion: the keyframer may nest deep
        while (!pending.empty()) {
            C_GRO3D* node = pending.back();
            pending.pop_back();
            FinishMesh(node);
            const auto& children = node->Children();
            for (int32_t i = children.Count() - 1; i >= 0; --i) {
                C_OBJECT* child = children.At(i);
                if (C_GRO3D* g = child ? child->AsGRO3D() : nullptr) {
                    pending.push_back(g);
                }
            }
        }
    }

    // Every mesh chunk of the node gives its normals to the group meshes cut from it: with two
    // chunks, each group keeps the vertices of its own chunk.
    void FinishMesh(C_GRO3D* node) {
        const auto* extra = node->ExtraMeshes();
        const bool groupsCarryFaces = extra && !extra->Empty();
        for (C_MESH_RECORD& record : m_meshes) {
            if (record.node != node || !record.mesh) {
                continue;
            }
            std::vector<C_VECTOR3> normals = VertexNormals(*record.mesh, record);
            for (C_MESH* e : record.extras) {
                e->SetNormals(normals);
            }
            if (node->Mesh() != record.mesh.Get()) {
                continue;  // a later chunk took its place; it goes with the record
            }
            if (groupsCarryFaces) {
                node->SetMesh(nullptr);
                record.mesh.Reset();
            } else {
                record.mesh->SetNormals(std::move(normals));
                AttachOwnedMesh(node, record.mesh.Detach());
            }
        }
    }

    static std::vector<C_VECTOR3> VertexNormals(const C_MESH& mesh, const C_MESH_RECORD& record) {
        const std::vector<C_VECTOR3>& p = mesh.Positions();
        const std::vector<C_FACE>& faces = mesh.Faces();
        const size_t n = p.size();
        std::vector<C_VECTOR3> faceNormals(faces.size());
        std::vector<C_VECTOR3> sums(n);
        for (size_t f = 0; f < faces.size(); ++f) {
            const C_FACE& face = faces[f];
            faceNormals[f] =
                Vec3Normalize(Vec3Cross(p[face.v[1]] - p[face.v[0]], p[face.v[2]] - p[face.v[0]]));
            for (uint16_t v : face.v) {
                sums[v] = sums[v] + faceNormals[f];
            }
        }
        if (record.smoothing) {
            Smooth(p, faces, faceNormals, record.groups, &sums);
        }
        for (C_VECTOR3& s : sums) {
            s = Vec3Normalize(s);
        }
        return sums;
    }

    // Adds to each vertex's sum the faces of the same smoothing group that meet at its position
    // through other vertices, unless they turn too far from it.
    static void Smooth(const std::vector<C_VECTOR3>& p, const std::vector<C_FACE>& faces,
                       const std::vector<C_VECTOR3>& faceNormals,
                       const std::vector<uint8_t>& groups, std::vector<C_VECTOR3>* sums) {
        const size_t n = p.size();
        // The faces of every vertex, in face order.
        std::vector<uint32_t> start(n + 1, 0);
        for (const C_FACE& face : faces) {
            for (uint16_t v : face.v) {
                ++start[v + 1];
            }
        }
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<uint32_t> facesOf(start[n]);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t f = 0; f < faces.size(); ++f) {
            for (uint16_t v : faces[f].v) {
                facesOf[fill[v]++] = static_cast<uint32_t>(f);
            }
        }
        const C_POSITION_CELLS cells(p);
        std::vector<uint32_t> near;
        for (size_t v = 0; v < n; ++v) {
            if (start[v] == start[v + 1]) {
                continue;  // no face uses it
            }
            const uint8_t group = groups[facesOf[start[v]]];
            cells.Near(static_cast<uint32_t>(v), &near);
            uint32_t visits = 0;
            for (const uint32_t w : near) {
                for (uint32_t i = start[w]; i < start[w + 1] && visits < kMaxFaceVisits; ++i) {
                    ++visits;
                    const uint32_t f = facesOf[i];
                    if (groups[f] != group) {
                        continue;
                    }
                    C_VECTOR3& sum = (*sums)[v];
                    const float length = Vec3Length(sum);
                    if (!(length > 0.0f)) {
                        continue;
                    }
                    const float c = std::clamp(Vec3Dot(faceNormals[f], sum) / length, -1.0f, 1.0f);
                    if (std::acos(c) < kSmoothingAngle) {
                        sum = sum + faceNormals[f];
                    }
                }
            }
        }
    }

    C_RENDER_CONTEXT& m_context;
    uint32_t m_size;
    std::string m_path;
    const uint8_t* m_data = nullptr;
    std::unique_ptr<C_GRO3D> m_root;
    size_t m_meshBytes = 0;

    C_GRO3D* m_object = nullptr;
    C_TRIANGLES* m_triangles = nullptr;
    C_MATERIAL* m_material = nullptr;
    std::unordered_map<std::string, C_GRO3D*> m_objects;
    std::unordered_map<std::string, C_MATERIAL*> m_materials;
    std::unordered_map<const C_MATERIAL*, C_TEXTURE*> m_textures;
    std::vector<C_MESH_RECORD> m_meshes;

    int32_t m_startFrame = 0;
    int32_t m_endFrame = 0;
    std::unordered_map<int32_t, C_GRO3D*> m_hierarchy;
    int32_t m_pendingHierarchy = 0;
    bool m_hasPendingHierarchy = false;
    int32_t m_keyframeNodes = 0;
    C_GRO3D* m_keyframeNode = nullptr;
    std::unordered_map<C_GRO3D*, C_VECTOR3> m_pivots;
};

bool EndsWithGif(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot != std::string_view::npos && platform::AsciiLowered(name.substr(dot + 1)) == "gif";
}

}  // namespace

std::unique_ptr<C_GRO3D> Read3dsModel(C_RENDER_CONTEXT& context, const uint8_t* data, uint32_t size,
                                      const char* path) {
    if (!data) {
        return nullptr;
    }
    return C_3DS_READER(context, size, path).Read(data);
}

std::vector<std::string> Texture3dsCandidates(std::string_view modelPath, std::string_view name) {
    std::string file(name);
    if (EndsWithGif(file)) {
        file.replace(file.size() - 3, 3, "bmp");
    }
    std::vector<std::string> candidates{file};
    const size_t slash = modelPath.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        const std::string folder(modelPath.substr(0, slash));
        candidates.push_back(folder + "\\" + file);
        candidates.push_back(folder + "\\..\\TGA\\" + file);
        candidates.push_back(folder + "\\..\\BMP\\" + file);
    }
    return candidates;
}
