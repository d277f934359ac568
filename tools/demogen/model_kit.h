#pragma once
// Procedural modelling kit for the demo data: appends simple solids (boxes, cylinders and
// cones, spheres and ellipsoids, extruded outlines) to a C_X_MESH with normals and texture
// coordinates. Each builder places its solid through PLACE (a local-to-mesh matrix), tags its
// faces with SURFACE's material index and maps its texture coordinates into SURFACE's rectangle
// (an atlas cell or a tiling range). Each returns the index of its first new vertex, so callers
// can skin or recolour the range [first, positions.size()).
//
// Faces are clockwise seen from outside (the engine's front faces).

#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "tools/demogen/x_writer.h"

struct C_KIT_SURFACE {
    uint32_t material = 0;  // index into the mesh's materials
    // Texture coordinates are uvOrigin + t * uvScale for the solid's own t in 0..1.
    C_VECTOR2 uvOrigin{0.0f, 0.0f};
    C_VECTOR2 uvScale{1.0f, 1.0f};
};

// A box of SIZE centred on the origin, flat-shaded (four vertices per side).
uint32_t AddBox(C_X_MESH* mesh, const C_MATRIX& place, const C_VECTOR3& size,
                const C_KIT_SURFACE& surface);
// A cylinder or cone along +Y from y = 0 to HEIGHT, radius BOTTOM at the base and TOP at the
// top, smooth around its SEGMENTS (at least 3), with flat caps where the radius is not zero.
uint32_t AddCylinder(C_X_MESH* mesh, const C_MATRIX& place, float bottom, float top, float height,
                     uint32_t segments, const C_KIT_SURFACE& surface);
// An ellipsoid of RADII centred on the origin, smooth, RINGS (at least 2) from pole to pole and
// SEGMENTS (at least 3) around Y.
uint32_t AddSphere(C_X_MESH* mesh, const C_MATRIX& place, const C_VECTOR3& radii, uint32_t rings,
                   uint32_t segments, const C_KIT_SURFACE& surface);
// The closed OUTLINE (x, y points, counter-clockwise, convex or star-shaped about its first
// point's centroid) extruded along +Z from 0 to DEPTH, flat sides and caps.
uint32_t AddExtrusion(C_X_MESH* mesh, const C_MATRIX& place, const std::vector<C_VECTOR2>& outline,
                      float depth, const C_KIT_SURFACE& surface);
// A flat rectangle of SIZE (x, z) facing +Y, centred on the origin: floors, ceilings, decals.
uint32_t AddQuad(C_X_MESH* mesh, const C_MATRIX& place, const C_VECTOR2& size,
                 const C_KIT_SURFACE& surface);

// Appends SOURCE's geometry (positions, normals, texture coordinates, faces with their
// materials; not its skin) to MESH; returns the first new vertex.
uint32_t AppendMesh(C_X_MESH* mesh, const C_X_MESH& source);
