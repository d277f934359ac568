/*
 * Builds simple solids and appends them to a mesh that may already hold others. Each builder works
 * out points, normals and texture coordinates in its own space and passes them to a C_EMITTER,
 * which places them, keeps the mesh's parallel arrays in step and settles the winding of the
 * triangles. The builders return the index of the first vertex they added, so the new part runs
 * from there to the end of the mesh.
 */
#include "tools/demogen/model_kit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends vertices placed through PLACE and triangles wound clockwise from the side their
// vertex normals face, whatever order a builder lists them in (PLACE may mirror).
class C_EMITTER {
public:
    // Notes the vertex count before anything is added, then pads the mesh's shorter arrays.
    // Without the padding, a normal or material pushed later would land at the index of an older
    // vertex or face. Older faces without a material get 0.
    C_EMITTER(C_X_MESH* mesh, const C_MATRIX& place, const C_KIT_SURFACE& surface)
        : m_mesh(mesh),
          m_place(place),
          m_surface(surface),
          m_first(static_cast<uint32_t>(mesh->positions.size())) {
        // The mesh gets every attribute once the kit adds to it.
        m_mesh->normals.resize(m_mesh->positions.size());
        m_mesh->texCoords.resize(m_mesh->positions.size());
        if (m_mesh->faceMaterials.size() < m_mesh->faces.size()) {
            m_mesh->faceMaterials.resize(m_mesh->faces.size(), 0);
        }
    }

    uint32_t First() const { return m_first; }

    // The normal goes through PLACE without its translation and is brought back to unit length in
    // case PLACE scales. Indices are 16 bits wide, which limits a mesh to 65536 vertices.
    uint16_t Vertex(const C_VECTOR3& p, const C_VECTOR3& n, float u, float v) {
        const uint16_t index = static_cast<uint16_t>(m_mesh->positions.size());
        m_mesh->positions.push_back(Vec3TransformCoord(p, m_place));
        m_mesh->normals.push_back(Vec3Normalize(Vec3TransformNormal(n, m_place)));
        m_mesh->texCoords.push_back({m_surface.uvOrigin.x + u * m_surface.uvScale.x,
                                     m_surface.uvOrigin.y + v * m_surface.uvScale.y});
        return index;
    }

    // The cross product is compared with the sum of the three vertex normals, and b and c change
    // places when the two disagree. For (0,0,0), (1,0,0), (0,0,1) it is (0,-1,0); with normals
    // pointing up the dot product is -3, so the face is stored as a, c, b. The vertices must
    // already be in the mesh.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        const std::vector<C_VECTOR3>& p = m_mesh->positions;
        const std::vector<C_VECTOR3>& n = m_mesh->normals;
        const C_VECTOR3 face = Vec3Cross(p[b] - p[a], p[c] - p[a]);
        // The limit applies to the squared length after placing, so very small faces go too: a
        // right triangle whose short sides are both under about 0.0003 is dropped.
        if (Vec3LengthSq(face) < 1e-14f) {
            return;  // degenerate (a pole or a zero radius): nothing to draw
        }
        if (Vec3Dot(face, n[a] + n[b] + n[c]) < 0.0f) {
            std::swap(b, c);
        }
        m_mesh->faces.push_back({{a, b, c}});
        m_mesh->faceMaterials.push_back(m_surface.material);
    }

    // The corners must follow one another round the edge, as the split runs from a to c. If two
    // neighbouring corners coincide, one half vanishes and the other is still drawn.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

private:
    C_X_MESH* m_mesh;
    C_MATRIX m_place;
    C_KIT_SURFACE m_surface;
    uint32_t m_first;
};

}  // namespace

// The box is centred on the origin of PLACE. Its sides share no vertices, because each needs its
// own normal and its own full span of the texture: 24 vertices and 12 triangles.
uint32_t AddBox(C_X_MESH* mesh, const C_MATRIX& place, const C_VECTOR3& size,
                const C_KIT_SURFACE& surface) {
    C_EMITTER e(mesh, place, surface);
    const C_VECTOR3 h = size * 0.5f;
    // Each side: its normal and two axes spanning it.
    const struct {
        C_VECTOR3 n, u, v;
    } kSides[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    // Stretches a unit axis to the half size. For a size of (2,4,6), h is (1,2,3) and the first
    // side has its centre at (1,0,0), with axes (0,0,3) and (0,2,0), so its first corner is
    // (1,-2,-3).
    auto scaled = [&h](const C_VECTOR3& v) { return C_VECTOR3{v.x * h.x, v.y * h.y, v.z * h.z}; };
    for (const auto& side : kSides) {
        const C_VECTOR3 c = scaled(side.n);
        const C_VECTOR3 u = scaled(side.u);
        const C_VECTOR3 v = scaled(side.v);
        const uint16_t a = e.Vertex(c - u - v, side.n, 0, 1);
        const uint16_t b = e.Vertex(c + u - v, side.n, 1, 1);
        const uint16_t d = e.Vertex(c + u + v, side.n, 1, 0);
        const uint16_t f = e.Vertex(c - u + v, side.n, 0, 0);
        e.Quad(a, b, d, f);
    }
    return e.First();
}

// Stands on y = 0 and rises to HEIGHT. With one radius zero it becomes a cone: the quads at the
// tip lose one triangle and that end gets no cap.
uint32_t AddCylinder(C_X_MESH* mesh, const C_MATRIX& place, float bottom, float top, float height,
                     uint32_t segments, const C_KIT_SURFACE& surface) {
    segments = std::max<uint32_t>(segments, 3);
    C_EMITTER e(mesh, place, surface);
    // The side's normal leans by the slope of the radius.
    const float slope = height != 0.0f ? (bottom - top) / height : 0.0f;
    std::vector<uint16_t> lower;
    std::vector<uint16_t> upper;
    // The last column repeats the first in place but has u = 1 instead of 0. Sharing one column
    // would squeeze the whole texture backwards into the last segment.
    for (uint32_t i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float a = t * 2.0f * kPi;
        const float c = std::cos(a);
        const float s = std::sin(a);
        const C_VECTOR3 n = Vec3Normalize({c, slope, s});
        lower.push_back(e.Vertex({c * bottom, 0, s * bottom}, n, t, 1));
        upper.push_back(e.Vertex({c * top, height, s * top}, n, t, 0));
    }
    for (uint32_t i = 0; i < segments; ++i) {
        e.Quad(lower[i], lower[i + 1], upper[i + 1], upper[i]);
    }
    const struct { float radius, y, ny; } kCaps[2] = {{bottom, 0.0f, -1.0f}, {top, height, 1.0f}};
    for (const auto& cap : kCaps) {
        if (cap.radius <= 0.0f) {
            continue;
        }
        // The caps have vertices of their own, since their normals point straight up or down while
        // those of the side point outwards. The texture is used as a disc round its middle.
        const uint16_t centre = e.Vertex({0, cap.y, 0}, {0, cap.ny, 0}, 0.5f, 0.5f);
        std::vector<uint16_t> ring;
        for (uint32_t i = 0; i <= segments; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
            ring.push_back(e.Vertex({std::cos(a) * cap.radius, cap.y, std::sin(a) * cap.radius},
                                    {0, cap.ny, 0}, 0.5f + 0.5f * std::cos(a),
                                    0.5f + 0.5f * std::sin(a)));
        }
        for (uint32_t i = 0; i < segments; ++i) {
            e.Triangle(centre, ring[i], ring[i + 1]);
        }
    }
    return e.First();
}

// The rings run from the pole at +y (v = 0) to the one at -y (v = 1). At least 2 rings and 3
// segments are used, whatever the caller asks for, as fewer would enclose no volume.
uint32_t AddSphere(C_X_MESH* mesh, const C_MATRIX& place, const C_VECTOR3& radii, uint32_t rings,
                   uint32_t segments, const C_KIT_SURFACE& surface) {
    rings = std::max<uint32_t>(rings, 2);
    segments = std::max<uint32_t>(segments, 3);
    C_EMITTER e(mesh, place, surface);
    std::vector<uint16_t> grid;
    for (uint32_t r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * kPi;
        for (uint32_t s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float a = u * 2.0f * kPi;
            const C_VECTOR3 unit{std::sin(polar) * std::cos(a), std::cos(polar),
                                 std::sin(polar) * std::sin(a)};
            // The radii must not be zero, because the normal divides by them. With radii (2,1,1),
            // the unit point (0.71,0.71,0) moves to (1.41,0.71,0), while its normal leans towards
            // y, in proportion to (0.35,0.71,0).
            const C_VECTOR3 p{unit.x * radii.x, unit.y * radii.y, unit.z * radii.z};
            // The ellipsoid's normal is the gradient of its equation.
            const C_VECTOR3 n =
                Vec3Normalize({unit.x / radii.x, unit.y / radii.y, unit.z / radii.z});
            grid.push_back(e.Vertex(p, n, u, v));
        }
    }
    // A ring holds one point more than it has segments, for the repeated seam. With 8 segments a
    // row is 9 long, and point 3 of ring 2 is grid[21].
    const uint32_t row = segments + 1;
    for (uint32_t r = 0; r < rings; ++r) {
        for (uint32_t s = 0; s < segments; ++s) {
            e.Quad(grid[r * row + s], grid[r * row + s + 1], grid[(r + 1) * row + s + 1],
                   grid[(r + 1) * row + s]);
        }
    }
    return e.First();
}

// OUTLINE lies in the xy plane and is drawn out along z from 0 to DEPTH. It must run
// counter-clockwise, or the side normals point inwards. The caps are fans round the mean of the
// points, so that mean must see every edge from inside. Fewer than three points add nothing.
uint32_t AddExtrusion(C_X_MESH* mesh, const C_MATRIX& place, const std::vector<C_VECTOR2>& outline,
                      float depth, const C_KIT_SURFACE& surface) {
    C_EMITTER e(mesh, place, surface);
    const size_t n = outline.size();
    if (n < 3) {
        return e.First();
    }
    C_VECTOR2 lo = outline[0];
    C_VECTOR2 hi = outline[0];
    C_VECTOR2 centre{0, 0};
    for (const C_VECTOR2& p : outline) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        centre = {centre.x + p.x / static_cast<float>(n), centre.y + p.y / static_cast<float>(n)};
    }
    // Keeps the texture divisions below finite when the outline has no width or no height.
    const float w = std::max(hi.x - lo.x, 1e-6f);
    const float h = std::max(hi.y - lo.y, 1e-6f);
    for (size_t i = 0; i < n; ++i) {
        const C_VECTOR2 a = outline[i];
        // The remainder joins the last point back to the first.
        const C_VECTOR2 b = outline[(i + 1) % n];
        // Outward for a counter-clockwise outline: the edge turned a quarter clockwise.
        const C_VECTOR3 normal = Vec3Normalize({b.y - a.y, a.x - b.x, 0});
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(n);
        e.Quad(e.Vertex({a.x, a.y, 0}, normal, t, 0), e.Vertex({b.x, b.y, 0}, normal, t1, 0),
               e.Vertex({b.x, b.y, depth}, normal, t1, 1),
               e.Vertex({a.x, a.y, depth}, normal, t, 1));
    }
    const struct { float z, nz; } kCaps[2] = {{0.0f, -1.0f}, {depth, 1.0f}};
    for (const auto& cap : kCaps) {
        // The outline's bounding box is spread over the whole texture. The y axis is turned over,
        // so the highest point of the outline gets v = 0.
        const uint16_t c = e.Vertex({centre.x, centre.y, cap.z}, {0, 0, cap.nz},
                                    (centre.x - lo.x) / w, (hi.y - centre.y) / h);
        std::vector<uint16_t> ring;
        for (const C_VECTOR2& p : outline) {
            ring.push_back(
                e.Vertex({p.x, p.y, cap.z}, {0, 0, cap.nz}, (p.x - lo.x) / w, (hi.y - p.y) / h));
        }
        for (size_t i = 0; i < n; ++i) {
            e.Triangle(c, ring[i], ring[(i + 1) % n]);
        }
    }
    return e.First();
}

// Lies flat at y = 0 and faces up, centred on the origin. The second size runs along z, and v
// falls from 1 to 0 as z grows.
uint32_t AddQuad(C_X_MESH* mesh, const C_MATRIX& place, const C_VECTOR2& size,
                 const C_KIT_SURFACE& surface) {
    C_EMITTER e(mesh, place, surface);
    const float x = size.x * 0.5f;
    const float z = size.y * 0.5f;
    const C_VECTOR3 up{0, 1, 0};
    e.Quad(e.Vertex({-x, 0, -z}, up, 0, 1), e.Vertex({-x, 0, z}, up, 0, 0),
           e.Vertex({x, 0, z}, up, 1, 0), e.Vertex({x, 0, -z}, up, 1, 1));
    return e.First();
}

// Copies SOURCE as it stands, with no placing and no change of winding. Material numbers are kept
// too, so both meshes must number their materials alike. SOURCE must be a different mesh, because
// a vector cannot insert a range of itself.
uint32_t AppendMesh(C_X_MESH* mesh, const C_X_MESH& source) {
    const uint32_t first = static_cast<uint32_t>(mesh->positions.size());
    const size_t n = source.positions.size();
    mesh->normals.resize(first);
    mesh->texCoords.resize(first);
    mesh->faceMaterials.resize(mesh->faces.size(), 0);
    mesh->positions.insert(mesh->positions.end(), source.positions.begin(), source.positions.end());
    for (size_t i = 0; i < n; ++i) {
        // Attributes that SOURCE lacks are filled with defaults, so the arrays stay as long as the
        // positions.
        mesh->normals.push_back(i < source.normals.size() ? source.normals[i] : C_VECTOR3{});
        mesh->texCoords.push_back(i < source.texCoords.size() ? source.texCoords[i] : C_VECTOR2{});
    }
    for (size_t f = 0; f < source.faces.size(); ++f) {
        C_FACE face = source.faces[f];
        for (uint16_t& v : face.v) {
            // Moves the indices past the vertices already there: the face 0, 1, 2 added to a mesh
            // of 10 vertices becomes 10, 11, 12.
            v = static_cast<uint16_t>(v + first);
        }
        mesh->faces.push_back(face);
        mesh->faceMaterials.push_back(f < source.faceMaterials.size() ? source.faceMaterials[f]
                                                                      : 0);
    }
    return first;
}
