/*
 * Collects materials, a tree of frames with meshes, and animations, and writes them as a DirectX
 * .x file in text form. Frames are added parent first; a wrong index given to AddFrame or SetMesh
 * is only remembered in m_badParent and makes the later Text call fail. Text runs Check over the
 * whole model before writing, so the writing code below relies on names, indices and list sizes
 * being right. It then puts out materials, the frame tree through the recursive WriteFrame, and
 * the animations, which refer to frames by name.
 */
#include "tools/demogen/x_writer.h"

#include <charconv>
#include <cstring>
#include <unordered_set>

namespace {

// The reader splits tokens at these (and takes braces as tokens): a name holding one would
// read as something else. Its token limit is 512 characters.
bool IsWritableName(const std::string& name) {
    if (name.empty() || name.size() >= 512 || name == "{" || name == "}") {
        return false;
    }
    return name.find_first_of(" ,;\"\t\r\n{}") == std::string::npos;
}

// Matches anywhere in the name and minds the case: "Dummy_Door" counts, "DUMMY_DOOR" does not.
// Check refuses a mesh on a frame with such a name.
bool IsSkeletonName(const std::string& name) {
    return name.find("Bip") != std::string::npos || name.find("Dummy") != std::string::npos;
}

// Shortest text that reads back as exactly V; no negative zero, so equal poses give equal text.
void Number(std::string* out, float v) {
    // Negative zero compares equal to zero, so both come out as "0".
    if (v == 0.0f) {
        out->push_back('0');
        return;
    }
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is always a point, and it writes no
    // terminating zero, hence the append up to result.ptr. The longest shortest-form float, such
    // as -1.17549435e-38, fits easily in 32 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out->append(buffer, result.ptr);
}

void Integer(std::string* out, int64_t v) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out->append(buffer, result.ptr);
}

void Indent(std::string* out, int depth) {
    out->append(static_cast<size_t>(depth) * 2, ' ');
}

// N floats separated by commas, ending with ";".
void Floats(std::string* out, const float* v, int n) {
    // Three values 1, 0.5 and 0 become "1,0.5,0;".
    for (int i = 0; i < n; ++i) {
        Number(out, v[i]);
        out->push_back(i + 1 < n ? ',' : ';');
    }
}

void Matrix(std::string* out, const C_MATRIX& m, int depth) {
    for (int row = 0; row < 4; ++row) {
        Indent(out, depth);
        Floats(out, m.m[row], 4);
        out->push_back('\n');
    }
}

// "3;a,b,c;" records of a face list, shared by the mesh and its normals.
void FaceList(std::string* out, const std::vector<C_FACE>& faces, int depth) {
    // The leading 3 of a record is its number of corners. Faces (0,1,2) and (0,2,3) give "2;",
    // then "3;0,1,2;," and "3;0,2,3;;": a comma between records and a semicolon after the last. An
    // empty list is just "0;".
    Indent(out, depth);
    Integer(out, static_cast<int64_t>(faces.size()));
    out->append(";\n");
    // Records are not indented: they are most of a file.
    for (size_t i = 0; i < faces.size(); ++i) {
        out->append("3;");
        for (int k = 0; k < 3; ++k) {
            Integer(out, faces[i].v[k]);
            out->push_back(k < 2 ? ',' : ';');
        }
        out->append(i + 1 < faces.size() ? ",\n" : ";\n");
    }
}

void VectorList(std::string* out, const std::vector<C_VECTOR3>& list, int depth) {
    Indent(out, depth);
    Integer(out, static_cast<int64_t>(list.size()));
    out->append(";\n");
    for (size_t i = 0; i < list.size(); ++i) {
        // Copied into an array because Floats steps through consecutive floats.
        const float v[3] = {list[i].x, list[i].y, list[i].z};
        Floats(out, v, 3);
        out->append(i + 1 < list.size() ? ",\n" : ";\n");
    }
}

bool MeshIsSound(const C_X_MESH& mesh, const std::unordered_set<std::string>& materials,
                 const std::unordered_set<std::string>& frames) {
    const size_t n = mesh.positions.size();
    // Face corners are 16-bit, so 65536 vertices is the most they can address. Normals and texture
    // coordinates may be left out, but when present there must be one per vertex, since they share
    // the positions' indices.
    if (n == 0 || n > 65536 || (!mesh.normals.empty() && mesh.normals.size() != n) ||
        (!mesh.texCoords.empty() && mesh.texCoords.size() != n)) {
        return false;
    }
    for (const C_FACE& f : mesh.faces) {
        for (const uint16_t v : f.v) {
            if (v >= n) {
                return false;
            }
        }
    }
    // Without materials the face list is not written.
    if (!mesh.materials.empty()) {
        if (!mesh.faceMaterials.empty() && mesh.faceMaterials.size() != mesh.faces.size()) {
            return false;
        }
        // A face holds an index into this mesh's own material list, not into the writer's.
        for (const uint32_t m : mesh.faceMaterials) {
            if (m >= mesh.materials.size()) {
                return false;
            }
        }
    }
    // The mesh refers to its materials by name, so each must be one the writer defines at the top
    // of the file.
    for (const std::string& m : mesh.materials) {
        if (materials.count(m) == 0) {
            return false;
        }
    }
    // Bone indices are bytes in the engine.
    if (mesh.skin.size() > 256 || (!mesh.skin.empty() && mesh.materials.size() > 1)) {
        return false;
    }
    // Counts the bones acting on each vertex across all skin entries. A byte is enough, as the
    // check stops at the fifth; a vertex listed twice under one bone counts twice.
    std::vector<uint8_t> influences(n, 0);
    for (const C_X_SKIN_WEIGHTS& s : mesh.skin) {
        // A bone must be a frame of this same model, and its vertices and weights are parallel
        // lists, so their lengths must agree.
        if (frames.count(s.bone) == 0 || s.vertices.size() != s.weights.size()) {
            return false;
        }
        for (const uint32_t v : s.vertices) {
            // A fifth influence of a vertex is dropped by the reader.
            if (v >= n || ++influences[v] > 4) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// PARENT must be kRoot or the index of a frame added earlier. This keeps parents before children
// and makes a cycle impossible, which FrameWorld and WriteFrame need in order to end. With a bad
// parent the frame is still added, at the top, so the returned index stays usable while the model
// is marked as unwritable.
int32_t C_X_WRITER::AddFrame(int32_t parent, std::string name, const C_MATRIX& local) {
    const int32_t index = static_cast<int32_t>(m_frames.size());
    if (parent != kRoot && (parent < 0 || parent >= index)) {
        m_badParent = true;
        parent = kRoot;
    }
    C_FRAME frame;
    frame.name = std::move(name);
    frame.local = local;
    frame.parent = parent;
    // Appended before the parent's child list is looked up, because growing m_frames may move its
    // elements and leave an earlier reference dangling.
    m_frames.push_back(std::move(frame));
    (parent == kRoot ? m_topFrames : m_frames[parent].children).push_back(index);
    return index;
}

// A frame holds one mesh; setting another replaces it.
void C_X_WRITER::SetMesh(int32_t frame, C_X_MESH mesh) {
    if (!IsFrame(frame)) {
        m_badParent = true;
        return;
    }
    m_frames[frame].hasMesh = true;
    m_frames[frame].mesh = std::move(mesh);
}

// Searches in order of adding and returns the first match, or -1 when there is none.
int32_t C_X_WRITER::FindFrame(const std::string& name) const {
    for (size_t i = 0; i < m_frames.size(); ++i) {
        if (m_frames[i].name == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

// An index that is not a frame gives the identity matrix.
C_MATRIX C_X_WRITER::FrameWorld(int32_t frame) const {
    C_MATRIX world = C_MATRIX::Identity();
    if (!IsFrame(frame)) {
        return world;
    }
    // Parents always come before their children, so the walk ends at the top.
    for (int32_t f = frame; f != kRoot; f = m_frames[f].parent) {
        // The child's matrix stands on the left: for frame 2 under 1 under 0 the result is local2
        // * local1 * local0, so a point goes through the innermost transform first.
        world = world * m_frames[f].local;
    }
    return world;
}

bool C_X_WRITER::Check() const {
    if (m_badParent) {
        return false;
    }
    std::unordered_set<std::string> materials;
    for (const C_X_MATERIAL& m : m_materials) {
        // The insert fails on a name already in the set, which refuses duplicates; references in
        // the file go by name and would be ambiguous.
        if (!IsWritableName(m.name) || !materials.insert(m.name).second ||
            // Quoted in the file: a quote, or a backslash before the closing one, would end
            // the name elsewhere; subfolders ("Maps\\wood.bmp") are fine.
            m.texture.find_first_of("\"\r\n") != std::string::npos ||
            (!m.texture.empty() && m.texture.back() == '\\') || m.texture.size() >= 512) {
            return false;
        }
    }
    // All the frame names are gathered before any mesh is checked, because a skin may name a bone
    // that was added after the mesh's frame.
    std::unordered_set<std::string> frames;
    for (const C_FRAME& f : m_frames) {
        if (!IsWritableName(f.name) || !frames.insert(f.name).second) {
            return false;
        }
    }
    for (const C_FRAME& f : m_frames) {
        if (f.hasMesh && (IsSkeletonName(f.name) || !MeshIsSound(f.mesh, materials, frames))) {
            return false;
        }
    }
    for (const C_X_ANIMATION& a : m_animations) {
        if (frames.count(a.frame) == 0) {
            return false;
        }
    }
    return true;
}

// The file is built in a local string and moved to OUT only at the end, so OUT keeps its old
// content when Check fails.
bool C_X_WRITER::Text(std::string* out) const {
    if (!Check()) {
        return false;
    }
    // The .x signature: format 03.03, text encoding, 32-bit floats.
    std::string text = "xof 0303txt 0032\n";
    for (const C_X_MATERIAL& m : m_materials) {
        text += "\nMaterial " + m.name + " {\n  ";
        // Floats ends the list with one semicolon and the next append adds a second, which closes
        // the colour: "1,1,1,1;;".
        const float face[4] = {m.diffuse.x, m.diffuse.y, m.diffuse.z, m.diffuse.w};
        Floats(&text, face, 4);
        text += ";\n  ";
        Number(&text, m.power);
        text += ";\n  ";
        const float specular[3] = {m.specular.x, m.specular.y, m.specular.z};
        Floats(&text, specular, 3);
        text += ";\n  ";
        const float emissive[3] = {m.emissive.x, m.emissive.y, m.emissive.z};
        Floats(&text, emissive, 3);
        text += ";\n";
        if (!m.texture.empty()) {
            // Backslashes in the path are written singly, without escaping.
            text += "  TextureFilename {\n    \"" + m.texture + "\";\n  }\n";
        }
        text += "}\n";
    }
    for (const int32_t f : m_topFrames) {
        text.push_back('\n');
        WriteFrame(&text, f, 0);
    }
    if (!m_animations.empty()) {
        text += "\nAnimationSet Anim {\n";
        for (const C_X_ANIMATION& a : m_animations) {
            text += "  Animation {\n    { " + a.frame + " }\n";
            // Writes one key block, or nothing for an empty list, so an animation need not have
            // every kind of key. A rotation key at time 0 comes out as "0;4;1,0,0,0;;,": time,
            // number of values, the values, then the end of the record; the last record ends in
            // ";;;".
            auto keys = [&](int type, size_t count, auto&& write) {
                if (count == 0) {
                    return;
                }
                text += "    AnimationKey {\n      ";
                Integer(&text, type);
                text += ";\n      ";
                Integer(&text, static_cast<int64_t>(count));
                text += ";\n";
                for (size_t i = 0; i < count; ++i) {
                    text += "      ";
                    write(i);
                    text += i + 1 < count ? ";,\n" : ";;\n";
                }
                text += "    }\n";
            };
            auto head = [&](int32_t time, int values) {
                Integer(&text, time);
                text.push_back(';');
                Integer(&text, values);
                text.push_back(';');
            };
            keys(0, a.rotations.size(), [&](size_t i) {
                const C_ROTATION_KEY& k = a.rotations[i];
                head(k.time, 4);
                // The quaternion goes out with w first, whatever its order in memory.
                const float v[4] = {k.value.w, k.value.x, k.value.y, k.value.z};
                Floats(&text, v, 4);
            });
            keys(1, a.scales.size(), [&](size_t i) {
                const C_SCALE_KEY& k = a.scales[i];
                head(k.time, 3);
                const float v[3] = {k.value.x, k.value.y, k.value.z};
                Floats(&text, v, 3);
            });
            keys(2, a.positions.size(), [&](size_t i) {
                const C_POSITION_KEY& k = a.positions[i];
                head(k.time, 3);
                const float v[3] = {k.value.x, k.value.y, k.value.z};
                Floats(&text, v, 3);
            });
            keys(4, a.matrices.size(), [&](size_t i) {
                const C_MATRIX_KEY& k = a.matrices[i];
                head(k.time, 16);
                // The sixteen floats are read straight through from the first element, row after
                // row, so the matrix must stay a contiguous 4 x 4 array.
                Floats(&text, &k.matrix.m[0][0], 16);
            });
            text += "  }\n";
        }
        text += "}\n";
    }
    *out = std::move(text);
    return true;
}

// Children are written inside their parent's braces, and each matrix is relative to that parent.
// The index is used unchecked, and the recursion goes as deep as the tree.
void C_X_WRITER::WriteFrame(std::string* out, int32_t index, int depth) const {
    const C_FRAME& frame = m_frames[index];
    Indent(out, depth);
    *out += "Frame " + frame.name + " {\n";
    Indent(out, depth + 1);
    *out += "FrameTransformMatrix {\n";
    Matrix(out, frame.local, depth + 2);
    Indent(out, depth + 1);
    *out += "}\n";
    if (frame.hasMesh) {
        const C_X_MESH& mesh = frame.mesh;
        const int d = depth + 1;
        Indent(out, d);
        *out += "Mesh {\n";
        VectorList(out, mesh.positions, d + 1);
        FaceList(out, mesh.faces, d + 1);
        if (!mesh.materials.empty()) {
            Indent(out, d + 1);
            *out += "MeshMaterialList {\n";
            Indent(out, d + 2);
            Integer(out, static_cast<int64_t>(mesh.materials.size()));
            *out += ";\n";
            Indent(out, d + 2);
            // One material index follows for each face, so this count must equal the face count
            // above.
            Integer(out, static_cast<int64_t>(mesh.faces.size()));
            *out += ";\n";
            for (size_t i = 0; i < mesh.faces.size(); ++i) {
                // An empty faceMaterials gives every face the mesh's first material.
                Integer(out, mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials[i]);
                *out += i + 1 < mesh.faces.size() ? ",\n" : ";\n";
            }
            for (const std::string& m : mesh.materials) {
                Indent(out, d + 2);
                *out += "{ " + m + " }\n";
            }
            Indent(out, d + 1);
            *out += "}\n";
        }
        if (!mesh.normals.empty()) {
            Indent(out, d + 1);
            *out += "MeshNormals {\n";
            VectorList(out, mesh.normals, d + 2);
            // The same faces again: normal i belongs to position i, so a hard edge needs its
            // vertices doubled.
            FaceList(out, mesh.faces, d + 2);
            Indent(out, d + 1);
            *out += "}\n";
        }
        if (!mesh.texCoords.empty()) {
            Indent(out, d + 1);
            *out += "MeshTextureCoords {\n";
            Indent(out, d + 2);
            Integer(out, static_cast<int64_t>(mesh.texCoords.size()));
            *out += ";\n";
            for (size_t i = 0; i < mesh.texCoords.size(); ++i) {
                const float uv[2] = {mesh.texCoords[i].x, mesh.texCoords[i].y};
                Floats(out, uv, 2);
                *out += i + 1 < mesh.texCoords.size() ? ",\n" : ";\n";
            }
            Indent(out, d + 1);
            *out += "}\n";
        }
        for (const C_X_SKIN_WEIGHTS& s : mesh.skin) {
            Indent(out, d + 1);
            *out += "SkinWeights {\n";
            Indent(out, d + 2);
            *out += "\"" + s.bone + "\";\n";
            Indent(out, d + 2);
            Integer(out, static_cast<int64_t>(s.vertices.size()));
            *out += ";\n";
            // All the vertex indices come first and then all the weights in the same order, so
            // weight i belongs to vertex i of this bone.
            for (size_t i = 0; i < s.vertices.size(); ++i) {
                Integer(out, s.vertices[i]);
                *out += i + 1 < s.vertices.size() ? ",\n" : ";\n";
            }
            for (size_t i = 0; i < s.weights.size(); ++i) {
                Number(out, s.weights[i]);
                *out += i + 1 < s.weights.size() ? ",\n" : ";\n";
            }
            Matrix(out, s.offset, d + 2);
            Indent(out, d + 1);
            *out += "}\n";
        }
        Indent(out, d);
        *out += "}\n";
    }
    for (const int32_t child : frame.children) {
        WriteFrame(out, child, depth + 1);
    }
    Indent(out, depth);
    *out += "}\n";
}
