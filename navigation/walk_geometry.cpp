#include "navigation/walk_geometry.h"

#include <algorithm>

#include "navigation/road_network.h"

namespace {

// How far above and below its ends a wall stops straight lines.
constexpr float kWallHeightMargin = 10.0f;

float Cross(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}

// Whether P lies on the x/z segment A -> A + D (D not zero).
bool PointOnSegment(const C_VECTOR3& p, const C_VECTOR3& a, float dx, float dz) {
    const float wx = p.x - a.x;
    const float wz = p.z - a.z;
    if (Cross(wx, wz, dx, dz) != 0.0f) {
        return false;
    }
    const float along = wx * dx + wz * dz;
    return along >= 0.0f && along <= dx * dx + dz * dz;
}

// The x/z segments S -> E and A -> B meet, ends included.
bool SegmentsMeet(const C_VECTOR3& s, const C_VECTOR3& e, const C_VECTOR3& a, const C_VECTOR3& b) {
    const float d1x = e.x - s.x, d1z = e.z - s.z;
    const float d2x = b.x - a.x, d2z = b.z - a.z;
    const float wx = a.x - s.x, wz = a.z - s.z;
    const float den = Cross(d1x, d1z, d2x, d2z);
    if (den == 0.0f) {
        // A segment without length is a point: it meets what it lies on. Without this, a wall
        // whose ends share x and z would lie "on the line" of every straight line.
        const bool line = d1x != 0.0f || d1z != 0.0f;
        const bool wall = d2x != 0.0f || d2z != 0.0f;
        if (!line && !wall) {
            return wx == 0.0f && wz == 0.0f;
        }
        if (!line) {
            return PointOnSegment(s, a, d2x, d2z);
        }
        if (!wall) {
            return PointOnSegment(a, s, d1x, d1z);
        }
        return Cross(wx, wz, d1x, d1z) == 0.0f;
    }
    const float t = Cross(wx, wz, d2x, d2z) / den;
    const float u = Cross(wx, wz, d1x, d1z) / den;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

bool StrictlyInside(float y, float low, float high) {
    return low < y && y < high;
}

// The x/z plane as the x/y plane of the line tools of the math library, height in z.
C_VECTOR3 Flat(const C_VECTOR3& v) {
    return {v.x, v.z, v.y};
}

}  // namespace

bool IsStraightLineClear(const C_ROAD_NETWORK& roads, const C_VECTOR3& from, const C_VECTOR3& to) {
    for (const C_ROAD* wall : roads.Walls()) {
        const C_VECTOR3& a = wall->a->position;
        const C_VECTOR3& b = wall->b->position;
        const float low = std::min(a.y, b.y) - kWallHeightMargin;
        const float high = std::max(a.y, b.y) + kWallHeightMargin;
        if (!StrictlyInside(from.y, low, high) && !StrictlyInside(to.y, low, high)) {
            continue;
        }
        if (SegmentsMeet(from, to, a, b)) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<C_LANDMARK_PATH> StraightenPath(const C_ROAD_NETWORK& roads,
                                                const C_LANDMARK_PATH& path) {
    auto result = std::make_unique<C_LANDMARK_PATH>(path.Graph());
    const std::size_t count = path.Count();
    if (count == 0) {
        return result;
    }
    result->AppendFrom(path, 0);
    std::size_t p = 0;
    std::size_t anchor = 0;
    for (std::size_t q = 1; q < count; ++q) {
        for (;;) {
            if (path.At(p)->IsRail(path.At(q))) {
                if (p != anchor) {
                    result->AppendFrom(path, p);
                }
                result->AppendFrom(path, q);
                p = anchor = q;
                break;
            }
            if (IsStraightLineClear(roads, path.PositionAt(anchor), path.PositionAt(q))) {
                p = q;
                break;
            }
            if (p == anchor) {
                break;  // even the anchor's next point is hidden: it is passed over
            }
            result->AppendFrom(path, p);
            anchor = p;
        }
    }
    if (count > 1 && anchor != count - 1) {
        result->AppendFrom(path, count - 1);
    }
    return result;
}

C_VECTOR3 ProjectOnRail(const C_LANDMARK& goal, const C_VECTOR3& camera, const C_VECTOR3& target) {
    if (!goal.HasRailEdge()) {
        return target;
    }
    const C_VECTOR3 eye{camera.x, camera.z, 0.0f};
    const C_VECTOR3 sight{target.x - camera.x, target.z - camera.z, 0.0f};
    C_VECTOR3 walkTarget = goal.position;
    bool valid = true;
    for (const C_LANDMARK_EDGE& edge : goal.edges) {
        C_VECTOR3 hit;
        float t = 0.0f;
        if (!IntersectLineSegment(eye, sight, Flat(goal.position), Flat(edge.target->position),
                                  &hit, &t)) {
            continue;
        }
        const C_VECTOR3 q = Flat(hit);  // swaps back
        if (Vec3Length(q - target) < 1000000.0f) {
            if (edge.rail != 0) {
                walkTarget = q;
                valid = true;
            } else {
                valid = false;
            }
        }
    }
    return valid ? walkTarget : target;
}
