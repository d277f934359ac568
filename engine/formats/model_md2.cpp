/*
 * Turns the bytes of an MD2 file into a node with one mesh per animation frame. The header's
 * counts are read first, then one cursor walks skin names, texture coordinates, triangles and
 * frames in that fixed order, so each part must be consumed exactly for the next to be found.
 * Every count is cut to the whole records left in the data. A cut before the frames ends the
 * reading with a root that has no meshes, while a cut among the frames keeps the whole ones. Faces
 * and coordinates are built once and given to each frame's mesh.
 */
#include "engine/formats/model_md2.h"

#include <cstring>
#include <memory>
#include <utility>

#include "engine/formats/model_bytes.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "io/warnings.h"

namespace {

// Seventeen fields of four bytes.
constexpr size_t kHeaderSize = 68;
constexpr int32_t kVersion = 8;
constexpr size_t kSkinNameSize = 64;
constexpr size_t kTexCoordSize = 4;
constexpr size_t kTriangleSize = 12;
// Six floats (scale and translation, 24 bytes) and a 16-byte name.
constexpr size_t kFrameHeaderSize = 40;
constexpr size_t kFrameVertexSize = 4;

// The fields the reader uses. Counts stay signed as in the file, so a negative one can be taken as
// none.
struct C_MD2_HEADER {
    int32_t skinWidth = 0;
    int32_t skinHeight = 0;
    int32_t skins = 0;
    int32_t vertices = 0;
    int32_t texCoords = 0;
    int32_t triangles = 0;
    int32_t frames = 0;
};

// Field I of the header (identifier 0, version 1, skin width 2 ...).
int32_t HeaderField(const uint8_t* data, size_t i) {
    // The caller must have checked that the data holds a whole header; field 10, for example, is
    // bytes 40 to 43.
    return static_cast<int32_t>(ReadLe32(data, i * 4));
}

// How many of COUNT records of SIZE bytes the cursor holds whole (a negative count holds none).
size_t WholeRecords(const C_BYTE_CURSOR& in, int32_t count, size_t size) {
    if (count <= 0) {
        return 0;
    }
    // Dividing the bytes left avoids a product of COUNT and SIZE that could overflow. With 100
    // bytes left, 10 triangles of 12 bytes give 8. The cursor doesn't move.
    const size_t fit = in.Remaining() / size;
    return static_cast<size_t>(count) < fit ? static_cast<size_t>(count) : fit;
}

// The faces and their per-corner coordinates, each stored in reversed corner order.
struct C_MD2_FACES {
    std::vector<C_FACE> faces;
    std::vector<C_VECTOR2> texCoords;
};

C_MD2_FACES ReadTriangles(C_BYTE_CURSOR& in, size_t count, const C_MD2_HEADER& header,
                          const std::vector<C_VECTOR2>& st) {
    C_MD2_FACES out;
    // COUNT was already cut to what the file holds, so a false header count can't make this
    // reservation huge.
    out.faces.reserve(count);
    out.texCoords.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // Both index triples are read before any test, so a dropped triangle still leaves the
        // cursor at the next record.
        uint16_t v[3] = {};
        uint16_t t[3] = {};
        for (uint16_t& index : v) {
            in.U16(&index);
        }
        for (uint16_t& index : t) {
            in.U16(&index);
        }
        // Skips the face and its coordinates together, which keeps texCoords at exactly three
        // entries per kept face.
        if (v[0] >= header.vertices || v[1] >= header.vertices || v[2] >= header.vertices) {
            continue;
        }
        C_FACE face;
        for (int c = 0; c < 3; ++c) {
            // Vertices 4, 7, 9 become 9, 7, 4. The coordinate index is taken from the same
            // reversed place, so each corner keeps its own.
            face.v[c] = v[2 - c];
            const uint16_t s = t[2 - c];
            // A missing coordinate gets a default value rather than costing the face.
            out.texCoords.push_back(s < st.size() ? st[s] : C_VECTOR2{});
        }
        out.faces.push_back(face);
    }
    return out;
}

std::vector<C_VECTOR3> ReadFramePositions(C_BYTE_CURSOR& in, size_t vertexCount) {
    float scale[3] = {};
    float translate[3] = {};
    for (float& f : scale) {
        in.F32(&f);
    }
    for (float& f : translate) {
        in.F32(&f);
    }
    in.Skip(16);  // the frame's name
    std::vector<C_VECTOR3> positions(vertexCount);
    for (C_VECTOR3& p : positions) {
        uint8_t x = 0, y = 0, z = 0, normalIndex = 0;
        in.U8(&x);
        in.U8(&y);
        in.U8(&z);
        // Not used, but read so that the cursor reaches the next vertex.
        in.U8(&normalIndex);
        p = {scale[0] * x + translate[0], scale[1] * y + translate[1], scale[2] * z + translate[2]};
    }
    return positions;
}

// A part of COUNT records of which the file holds only WHOLE, ending at byte AT.
[[gnu::cold]] void TellCutPart(std::string_view fileName, size_t at, const char* part,
                               int32_t count, size_t whole) {
    WarnAtOffset(fileName, at,
                 "the file ends inside the %s: %zu of %d whole; the later parts are not there",
                 part, whole, count);
}

// The model in a file of at least a header's size, its cut parts told as faults of FILE_NAME.
std::unique_ptr<C_GRO3D> ReadParts(C_RENDER_CONTEXT& context, const uint8_t* data, uint32_t size,
                                   std::string_view fileName) {
    C_MD2_HEADER header;
    header.skinWidth = HeaderField(data, 2);
    header.skinHeight = HeaderField(data, 3);
    header.skins = HeaderField(data, 5);
    // Clamped here because the count is later made unsigned to size a frame, where a negative
    // value would become enormous.
    header.vertices = HeaderField(data, 6) < 0 ? 0 : HeaderField(data, 6);
    header.texCoords = HeaderField(data, 7);
    header.triangles = HeaderField(data, 8);
    header.frames = HeaderField(data, 10);

    auto root = std::make_unique<C_GRO3D>();
    // Positions of this cursor count from the end of the header, so the warnings add kHeaderSize
    // to get file offsets.
    C_BYTE_CURSOR in(data + kHeaderSize, size - kHeaderSize);

    // The parts follow one another; once one is cut short the later ones are not there.
    const size_t skins = WholeRecords(in, header.skins, kSkinNameSize);
    in.Skip(skins * kSkinNameSize);
    if (skins < static_cast<size_t>(header.skins > 0 ? header.skins : 0)) {
        TellCutPart(fileName, kHeaderSize + in.Position(), "skin names", header.skins, skins);
        return root;
    }
    if (header.skinWidth <= 0 || header.skinHeight <= 0) {
        // Offset 8 is the skin width, field 2 of the header.
        WarnAtOffset(fileName, 8, "a skin size of %d x %d: the coordinates stay in texels",
                     header.skinWidth, header.skinHeight);
    }

    // A skin size of zero or less would divide by zero: the coordinates stay in texels then.
    const float width = header.skinWidth > 0 ? static_cast<float>(header.skinWidth) : 1.0f;
    const float height = header.skinHeight > 0 ? static_cast<float>(header.skinHeight) : 1.0f;
    std::vector<C_VECTOR2> st(WholeRecords(in, header.texCoords, kTexCoordSize));
    for (C_VECTOR2& uv : st) {
        int16_t s = 0, t = 0;
        uint16_t bits = 0;
        in.U16(&bits);
        // The file's 16 bits are signed: 0xFFFF is -1. On a skin 256 wide, 128 becomes 0.5.
        s = static_cast<int16_t>(bits);
        in.U16(&bits);
        t = static_cast<int16_t>(bits);
        uv = {s / width, t / height};
    }
    if (st.size() < static_cast<size_t>(header.texCoords > 0 ? header.texCoords : 0)) {
        TellCutPart(fileName, kHeaderSize + in.Position(), "texture coordinates", header.texCoords,
                    st.size());
        return root;
    }

    const size_t triangles = WholeRecords(in, header.triangles, kTriangleSize);
    // Taken before the triangles are read, so that the warning on dropped ones points at the start
    // of their list.
    const size_t trianglesAt = kHeaderSize + in.Position();
    const C_MD2_FACES faces = ReadTriangles(in, triangles, header, st);
    if (faces.faces.size() < triangles) {
        WarnAtOffset(fileName, trianglesAt,
                     "%zu of %zu triangles name a vertex past the %d vertices: dropped",
                     triangles - faces.faces.size(), triangles, header.vertices);
    }
    if (triangles < static_cast<size_t>(header.triangles > 0 ? header.triangles : 0)) {
        TellCutPart(fileName, kHeaderSize + in.Position(), "triangles", header.triangles,
                    triangles);
        return root;
    }

    const size_t vertexCount = static_cast<size_t>(header.vertices);
    const size_t frameSize = kFrameHeaderSize + kFrameVertexSize * vertexCount;
    // With 100 vertices a frame takes 440 bytes. The frame header keeps the size above zero even
    // without vertices, so the division in WholeRecords holds.
    const size_t frames = WholeRecords(in, header.frames, frameSize);
    const size_t meshBytes = kMeshOverheadBytes + vertexCount * sizeof(C_VECTOR3) +
                             faces.faces.size() * sizeof(C_FACE) +
                             faces.texCoords.size() * sizeof(C_VECTOR2);
    // Each mesh has its own faces and coordinates, so many frames can multiply a small file. A
    // file of 10000 bytes gets 640000; at 30000 bytes a mesh, 21 frames are made.
    const size_t budget = kMeshBytesPerFileByte * size_t{size};

    // Fetched once for all frames and handed to the root to own; when it is null the meshes go
    // without a texture.
    C_TEXTURE* texture = C_TEXTURE::Get(context, kMd2Texture);
    if (texture) {
        root->AddOwnedTexture(texture);
    }
    const size_t framesAt = kHeaderSize + in.Position();
    if (frames < static_cast<size_t>(header.frames > 0 ? header.frames : 0)) {
        // No return here, unlike the earlier parts: the whole frames still become meshes.
        TellCutPart(fileName, framesAt, "frames", header.frames, frames);
    }
    size_t used = 0;
    size_t f = 0;
    // Tested before a mesh is made, so the total never passes the budget, and even the first frame
    // can be refused.
    for (; f < frames && used + meshBytes <= budget; ++f, used += meshBytes) {
        // The handle holds the new mesh's reference until Detach passes it on below.
        TM_REF<C_MESH> mesh = TM_REF<C_MESH>::Adopt(C_MESH::New());
        mesh->SetPositions(ReadFramePositions(in, vertexCount));
        mesh->SetFaces(faces.faces);
        mesh->SetTexCoords(0, faces.texCoords);
        if (texture) {
            mesh->SetTexture(0, texture);
        }
        // The first frame is the node's own mesh; the later ones are added in frame order, which
        // Md2FrameMeshes depends on.
        if (f == 0) {
            AttachOwnedMesh(root.get(), mesh.Detach());
        } else {
            root->AddOwnedResource(new C_MESH_HOLDER(mesh.Detach()));
        }
    }
    if (f < frames) {
        // F is the first frame not made, and frames have equal size, so this is the offset where
        // it starts.
        WarnAtOffset(fileName, framesAt + f * frameSize,
                     "frames %zu to %zu are left out: their meshes are more than a file of %u "
                     "bytes is allowed",
                     f, frames - 1, size);
    }
    return root;
}

}  // namespace

std::unique_ptr<C_GRO3D> ReadMd2Model(C_RENDER_CONTEXT& context, const uint8_t* data, uint32_t size,
                                      std::string_view fileName) {
    if (!data || size == 0) {
        WarnAtLine(fileName, 0, "empty file; expected an MD2 model");
        return nullptr;
    }
    // Also needed by ReadParts, whose unsigned size - kHeaderSize would wrap for a shorter file.
    if (size < kHeaderSize) {
        WarnAtLine(fileName, 0, "not an MD2 model: shorter than its %zu-byte header", kHeaderSize);
        return nullptr;
    }
    if (std::memcmp(data, "IDP2", 4) != 0 || HeaderField(data, 1) != kVersion) {
        // Such a file is still read for what its header's counts find, as the game reads it;
        // it is told in one line (not as a refusal), and what those parts hold goes untold.
        WarnAtOffset(fileName, 0,
                     "the header does not begin with \"IDP2\" and version %d; read as an MD2 "
                     "model all the same",
                     kVersion);
        // Made after the warning above, which it would otherwise silence too, and in force until
        // ReadParts has returned.
        const C_WARNING_SCOPE quiet(nullptr);
        return ReadParts(context, data, size, fileName);
    }
    return ReadParts(context, data, size, fileName);
}

// Picks the mesh holders out of the root's owned resources and skips other objects. The pointers
// stay the root's, so they must not be used after it is deleted.
std::vector<C_MESH*> Md2FrameMeshes(const C_GRO3D& root) {
    std::vector<C_MESH*> meshes;
    if (const auto* resources = root.OwnedResources()) {
        for (C_OBJECT* object : *resources) {
            if (const auto* holder = dynamic_cast<const C_MESH_HOLDER*>(object)) {
                meshes.push_back(holder->Mesh());
            }
        }
    }
    return meshes;
}
