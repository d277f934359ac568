#include "engine/formats/model_xml.h"

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/gro3d.h"
#include "engine/scene/mesh_ops.h"
#include "engine/scene/node.h"
#include "io/text_scanner.h"
#include "io/warnings.h"

namespace {

constexpr uint32_t kInfluences = 4;
constexpr double kLargest = std::numeric_limits<float>::max();
// The fewest characters a face element can take ("face" and three name/value pairs), used to
// keep the reservation of a face list within what the text can hold.
constexpr uint32_t kMinFaceText = 16;

// The tokens of an XML mesh text: element names, attribute names and values.
class C_XML_TOKENS {
public:
    C_XML_TOKENS(const char* text, uint32_t length, std::string_view fileName)
        : m_scanner(text, length), m_fileName(fileName) {
        m_scanner.SetSeparators(" </>\"=\t\r\n");
    }

    // Steps to the next token; false once the reading has ended.
    bool Next() {
        if (m_held) {
            m_held = false;
            return true;
        }
        if (m_ended) {
            return false;
        }
        const uint32_t from = m_scanner.Position();
        if (!m_scanner.ReadWord(m_token, sizeof m_token)) {
            m_ended = true;
            if (!m_scanner.OnlySeparatorsFrom(from)) {
                m_tooLong = true;
                WarnInText(m_fileName, m_scanner, m_scanner.Position(),
                           "a token of %u characters or more ends the reading", kMaxXmlToken);
            }
            return false;
        }
        m_tokenStart = m_scanner.Position() - static_cast<uint32_t>(std::strlen(m_token));
        return true;
    }
    // Whether the reading ended at a token too long rather than at the end of the text.
    bool EndedAtLongToken() const { return m_tooLong; }
    // Whether the current token opens an element ("<name").
    bool OpensElement() const {
        return m_tokenStart > 0 && m_scanner.Start()[m_tokenStart - 1] == '<';
    }
    // A warning at the line of byte AT (TokenStart() for the current token's).
    [[gnu::cold, gnu::format(printf, 3, 4)]] void TellAt(uint32_t at, const char* format,
                                                         ...) const {
        va_list arguments;
        va_start(arguments, format);
        WarnInTextV(m_fileName, m_scanner, at, format, arguments);
        va_end(arguments);
    }
    uint32_t TokenStart() const { return m_tokenStart; }
    std::string_view FileName() const { return m_fileName; }

private:
    // The element at byte AT, its name NAME_LENGTH characters long, lacks one of its COUNT
    // numeric values.
    [[gnu::cold]] void TellDropped(uint32_t at, int nameLength, size_t count) const {
        WarnInText(m_fileName, m_scanner, at,
                   "%.*s without its %zu numbers: the element is dropped", nameLength,
                   m_scanner.Start() + at, count);
    }

public:
    // The next Next() gives the current token again.
    void Hold() { m_held = true; }
    bool Is(const char* word) const { return NamesEqual(m_token, word); }
    const char* Token() const { return m_token; }
    uint32_t Remaining() const { return m_scanner.Length() - m_scanner.Position(); }

    // The next token as a number; a token that is none is held for the main loop.
    bool Number(double* value) {
        if (!Next()) {
            return false;
        }
        char* end = nullptr;
        const double number = std::strtod(m_token, &end);
        // Beyond the float range a value could not be stored (and converting it would be
        // undefined): it counts as no number.
        if (end == m_token || *end != '\0' || !(std::fabs(number) <= kLargest)) {
            Hold();
            return false;
        }
        *value = number;
        return true;
    }
    // True for a value "true"; a value that is neither "true" nor "false" is held.
    bool True() {
        if (!Next()) {
            return false;
        }
        if (Is("true")) {
            return true;
        }
        if (!Is("false")) {
            Hold();
        }
        return false;
    }
    // An attribute name (not compared) and its numeric value.
    bool Pair(double* value) { return Next() && Number(value); }
    // N pairs; false when one of them is missing (the values read are then dropped).
    // N pairs after the element name that is the current token; false when one of them is
    // missing (the values read are then dropped, and that is told).
    template <size_t N>
    bool Pairs(std::array<double, N>* values) {
        const uint32_t element = m_tokenStart;
        const int nameLength = static_cast<int>(std::strlen(m_token));
        for (double& v : *values) {
            if (!Pair(&v)) {
                TellDropped(element, nameLength, N);
                return false;
            }
        }
        return true;
    }

private:
    C_TEXT_SCANNER m_scanner;
    std::string_view m_fileName;
    char m_token[kMaxXmlToken] = {};
    uint32_t m_tokenStart = 0;
    bool m_held = false;
    bool m_ended = false;
    bool m_tooLong = false;
};

// The elements of the format that carry nothing the reader keeps, and the processing
// instruction and comment openers: none of them is told as unknown.
bool IsQuietElement(const char* name) {
    static constexpr const char* kQuiet[] = {"submeshes", "geometry", "vertexbuffer", "vertex"};
    if (name[0] == '?' || name[0] == '!') {
        return true;
    }
    for (const char* quiet : kQuiet) {
        if (NamesEqual(name, quiet)) {
            return true;
        }
    }
    return false;
}

struct C_BONE_ASSIGNMENT {
    double vertex = 0;
    double bone = 0;
    float weight = 0.0f;
};

// One submesh as read; turned into its mesh when the reading ends.
struct C_SUBMESH {
    C_MESH* mesh = nullptr;  // kept by the root
    bool hasFaces = false;
    std::vector<std::array<double, 3>> faces;
    // Each array exists (its capacity set) once its declaration was read; entries beyond the
    // declared vertex count are dropped.
    size_t positionCapacity = 0;
    std::vector<C_VECTOR3> positions;
    size_t normalCapacity = 0;
    std::vector<C_VECTOR3> normals;
    size_t texCoordCapacity = 0;
    std::vector<C_VECTOR2> texCoords;
    // Where the vertexcount behind the capacities was read, and whether an entry beyond a
    // capacity was told (positions, normals, coordinates): the first one is, for each.
    uint32_t vertexCountAt = 0;
    bool toldBeyond[3] = {};
    bool skinned = false;
    std::vector<C_BONE_ASSIGNMENT> assignments;
    // The submesh's faces are over the mesh's shared vertices (usesharedvertices="true").
    bool usesShared = false;
};

bool IsIndex(double value, double limit) {
    return value >= 0 && value < limit && value == std::floor(value);
}

class C_XML_MESH_READER {
public:
    C_XML_MESH_READER(const char* text, uint32_t length, std::string_view fileName)
        : m_tokens(text, length, fileName) {}

    std::unique_ptr<C_GRO3D> Read() {
        bool closed = false;
        while (m_tokens.Next()) {
            if (!Word()) {
                closed = true;
                break;
            }
        }
        if (!m_root) {
            if (!m_tokens.EndedAtLongToken()) {
                WarnAtLine(m_tokens.FileName(), 0, "not an XML mesh: it has no mesh element");
            }
            return nullptr;
        }
        if (!closed && !m_tokens.EndedAtLongToken()) {
            WarnAtLine(m_tokens.FileName(), 0,
                       "the file ends inside the mesh element; what was read is kept");
        }
        if (WarningsWanted()) {
            TellShort(m_shared, "the shared geometry");
            for (const C_SUBMESH& s : m_submeshes) {
                TellShort(s, "submesh " + std::to_string(&s - m_submeshes.data()));
            }
        }
        for (C_SUBMESH& s : m_submeshes) {
            if (s.usesShared) {
                // The shared vertices, with their normals, coordinates and bone assignments.
                s.positionCapacity = m_shared.positionCapacity;
                s.positions = m_shared.positions;
                s.normalCapacity = m_shared.normalCapacity;
                s.normals = m_shared.normals;
                s.texCoordCapacity = m_shared.texCoordCapacity;
                s.texCoords = m_shared.texCoords;
                s.skinned = m_shared.skinned;
                s.assignments = m_shared.assignments;
            }
            Build(s, static_cast<size_t>(&s - m_submeshes.data()));
        }
        return std::move(m_root);
    }

private:
    // Handles the current token; false at the closing `mesh`.
    bool Word() {
        if (m_tokens.Is("mesh")) {
            m_inMesh = !m_inMesh;
            if (!m_inMesh) {
                return !m_root;  // the closing tag ends the reading
            }
            if (!m_root) {
                m_root = std::make_unique<C_GRO3D>();
            }
        } else if (!m_root) {
            // Before the mesh opens nothing is read, nor does a block word toggle its block.
        } else if (m_tokens.Is("sharedgeometry")) {
            m_inShared = !m_inShared;
        } else if (m_tokens.Is("usesharedvertices")) {
            if (m_tokens.True() && m_inSubmesh && !m_submeshes.empty()) {
                m_submeshes.back().usesShared = true;
            }
        } else if (m_tokens.Is("submesh")) {
            m_inSubmesh = !m_inSubmesh;
            if (m_inSubmesh) {
                m_submeshes.emplace_back();
                m_submeshes.back().mesh = C_MESH::New();
                AttachOwnedExtraMesh(m_root.get(), m_submeshes.back().mesh);
            }
        } else if (m_tokens.Is("faces")) {
            m_inFaces = !m_inFaces;
            if (m_inFaces && Current()) {
                Current()->hasFaces = true;
            }
        } else if (m_tokens.Is("count")) {
            double count = 0;
            if (m_tokens.Number(&count) && Current() && Current()->hasFaces && count > 0) {
                const double fit = m_tokens.Remaining() / kMinFaceText;
                Current()->faces.reserve(static_cast<size_t>(count < fit ? count : fit));
            }
        } else if (m_tokens.Is("face")) {
            std::array<double, 3> v{};
            if (m_tokens.Pairs(&v) && Current() && Current()->hasFaces) {
                Current()->faces.push_back(v);
            }
        } else if (m_tokens.Is("vertexcount")) {
            double n = 0;
            if (m_tokens.Number(&n)) {
                m_vertexCountAt = m_tokens.TokenStart();
                m_vertexCount =
                    n > 0 ? static_cast<size_t>(n < 4294967295.0 ? n : 4294967295.0) : 0;
            }
        } else if (m_tokens.Is("positions")) {
            if (m_tokens.True() && Current()) {
                Current()->positionCapacity = m_vertexCount;
                Current()->vertexCountAt = m_vertexCountAt;
            }
        } else if (m_tokens.Is("normals")) {
            if (m_tokens.True() && Current()) {
                Current()->normalCapacity = m_vertexCount;
                Current()->vertexCountAt = m_vertexCountAt;
            }
        } else if (m_tokens.Is("texture_coords")) {
            double sets = 0;
            if (m_tokens.Number(&sets) && sets == 1 && Current()) {
                Current()->texCoordCapacity = m_vertexCount;
                Current()->vertexCountAt = m_vertexCountAt;
            }
        } else if (m_tokens.Is("position")) {
            const uint32_t at = m_tokens.TokenStart();
            std::array<double, 3> p{};
            if (m_tokens.Pairs(&p) && Current()) {
                Keep(Current()->positions, Current()->positionCapacity, Vector(p), at, 0);
            }
        } else if (m_tokens.Is("normal")) {
            const uint32_t at = m_tokens.TokenStart();
            std::array<double, 3> n{};
            if (m_tokens.Pairs(&n) && Current()) {
                Keep(Current()->normals, Current()->normalCapacity, Vector(n), at, 1);
            }
        } else if (m_tokens.Is("texcoord")) {
            const uint32_t at = m_tokens.TokenStart();
            std::array<double, 2> uv{};
            if (m_tokens.Pairs(&uv) && Current()) {
                Keep(Current()->texCoords, Current()->texCoordCapacity,
                     C_VECTOR2{static_cast<float>(uv[0]), static_cast<float>(uv[1])}, at, 2);
            }
        } else if (m_tokens.Is("boneassignments")) {
            // Outside a submesh these belong to the shared vertices.
            if (!m_inSubmesh) {
                m_hasSharedAssignments = !m_hasSharedAssignments;
            }
        } else if (m_tokens.Is("vertexboneassignment")) {
            std::array<double, 3> a{};
            if (m_tokens.Pairs(&a) && Current()) {
                Current()->skinned = true;
                Current()->assignments.push_back({a[0], a[1], static_cast<float>(a[2])});
            }
        } else if (m_tokens.OpensElement() && !IsQuietElement(m_tokens.Token())) {
            m_tokens.TellAt(m_tokens.TokenStart(), "unknown element %s skipped", m_tokens.Token());
        }
        return true;
    }

    // The vertex data being read: the shared geometry's, a submesh's, or, outside both, the
    // bone assignments of the shared vertices (written after the submeshes).
    C_SUBMESH* Current() {
        if (m_inShared || (!m_inSubmesh && m_hasSharedAssignments)) {
            return &m_shared;
        }
        return m_submeshes.empty() ? nullptr : &m_submeshes.back();
    }

    // The names of a submesh's vertex arrays, as its toldBeyond flags index them.
    static constexpr const char* kArrayNames[3] = {"positions", "normals", "texture coordinates"};

    // Appends VALUE, read from the element at byte AT, to VALUES while they are fewer than
    // CAPACITY; the first one beyond it is told (array ARRAY), and it and the later are dropped.
    template <typename T>
    void Keep(std::vector<T>& values, size_t capacity, const T& value, uint32_t at, int array) {
        if (values.size() < capacity) {
            values.push_back(value);
            return;
        }
        bool& told = Current()->toldBeyond[array];
        if (!told) {
            told = true;
            m_tokens.TellAt(at, "%s beyond the %zu vertices the geometry declares: dropped",
                            kArrayNames[array], capacity);
        }
    }

    // Tells of each vertex array of S that is shorter than the vertexcount it was declared
    // with; LABEL names S.
    void TellShort(const C_SUBMESH& s, const std::string& label) const {
        const size_t read[3] = {s.positions.size(), s.normals.size(), s.texCoords.size()};
        const size_t declared[3] = {s.positionCapacity, s.normalCapacity, s.texCoordCapacity};
        for (int i = 0; i < 3; ++i) {
            if (read[i] < declared[i]) {
                m_tokens.TellAt(s.vertexCountAt,
                                "%s: vertexcount declares %zu vertices, but %zu %s follow",
                                label.c_str(), declared[i], read[i], kArrayNames[i]);
            }
        }
    }

    static C_VECTOR3 Vector(const std::array<double, 3>& v) {
        return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    }

    void Build(C_SUBMESH& s, size_t number) const {
        const size_t n = s.positions.size();
        const double limit = static_cast<double>(n < 65536 ? n : 65536);
        std::vector<C_FACE> faces;
        faces.reserve(s.faces.size());
        for (const auto& f : s.faces) {
            if (IsIndex(f[0], limit) && IsIndex(f[1], limit) && IsIndex(f[2], limit)) {
                faces.push_back({{static_cast<uint16_t>(f[0]), static_cast<uint16_t>(f[1]),
                                  static_cast<uint16_t>(f[2])}});
            }
        }
        if (faces.size() < s.faces.size()) {
            WarnAtLine(m_tokens.FileName(), 0,
                       "submesh %zu: %zu faces name a vertex past its %zu: dropped", number,
                       s.faces.size() - faces.size(), n);
        }
        if (!s.texCoords.empty()) {
            std::vector<C_VECTOR2> corners;
            corners.reserve(faces.size() * 3);
            for (const C_FACE& f : faces) {
                for (uint16_t v : f.v) {
                    corners.push_back(v < s.texCoords.size() ? s.texCoords[v] : C_VECTOR2{});
                }
            }
            s.mesh->SetTexCoords(0, std::move(corners));
        }
        if (s.skinned && n > 0) {
            const size_t dropped = SetSkin(s, n);
            if (dropped != 0) {
                WarnAtLine(m_tokens.FileName(), 0,
                           "submesh %zu: %zu bone assignments past bone 255, its %zu vertices "
                           "or a vertex's fourth influence: dropped",
                           number, dropped, n);
            }
        }
        s.mesh->SetPositions(std::move(s.positions));
        s.mesh->SetFaces(std::move(faces));
        if (!s.normals.empty() && s.normals.size() == n) {
            s.mesh->SetNormals(std::move(s.normals));
        } else if (!s.normals.empty()) {
            WarnAtLine(m_tokens.FileName(), 0,
                       "submesh %zu: %zu normals for %zu positions: the normals are dropped",
                       number, s.normals.size(), n);
        }
    }

    // Each vertex's influences in reading order, filled to four with weight 0 and the vertex's
    // first bone; the mesh stores the first three weights (the fourth is implied). Returns how
    // many assignments were dropped.
    static size_t SetSkin(C_SUBMESH& s, size_t n) {
        size_t dropped = 0;
        std::vector<uint8_t> counts(n, 0);
        std::vector<uint8_t> bones(n * kInfluences, 0);
        std::vector<float> weights(n * kInfluences, 0.0f);
        for (const C_BONE_ASSIGNMENT& a : s.assignments) {
            if (!IsIndex(a.vertex, static_cast<double>(n)) || !IsIndex(a.bone, 256.0)) {
                ++dropped;
                continue;
            }
            const size_t v = static_cast<size_t>(a.vertex);
            if (counts[v] == kInfluences) {
                ++dropped;
                continue;
            }
            bones[v * kInfluences + counts[v]] = static_cast<uint8_t>(a.bone);
            weights[v * kInfluences + counts[v]] = a.weight;
            ++counts[v];
        }
        std::vector<float> meshWeights(n * C_MESH::kBoneWeights);
        for (size_t v = 0; v < n; ++v) {
            for (uint32_t i = counts[v]; i < kInfluences; ++i) {
                bones[v * kInfluences + i] = bones[v * kInfluences];
            }
            for (uint32_t i = 0; i < C_MESH::kBoneWeights; ++i) {
                meshWeights[v * C_MESH::kBoneWeights + i] = weights[v * kInfluences + i];
            }
        }
        s.mesh->SetSkin(std::move(meshWeights), std::move(bones));
        return dropped;
    }

    C_XML_TOKENS m_tokens;
    std::unique_ptr<C_GRO3D> m_root;
    std::vector<C_SUBMESH> m_submeshes;
    size_t m_vertexCount = 0;
    uint32_t m_vertexCountAt = 0;
    bool m_inMesh = false;
    bool m_inSubmesh = false;
    bool m_inFaces = false;
    C_SUBMESH m_shared;
    bool m_inShared = false;
    bool m_hasSharedAssignments = false;
};

}  // namespace

std::unique_ptr<C_GRO3D> ReadXmlMesh(const char* text, uint32_t length, std::string_view fileName) {
    if (!text || length == 0) {
        WarnAtLine(fileName, 0, "empty file; expected an XML mesh");
        return nullptr;
    }
    return C_XML_MESH_READER(text, length, fileName).Read();
}
