/*
 * Turns a clicked pixel into a world point in two stages. The click map first moves the pixel onto
 * walkable ground, then a ray through the moved pixel is tested against the ground nodes. Among
 * the click grounds list order decides, not distance, so the first node hit wins even when a later
 * one is nearer.
 */
#include "level/click_target.h"

#include <algorithm>

#include "engine/scene/gro3d.h"
#include "level/click_map.h"

namespace {

// How far above a click-ground hit the height search starts.
constexpr float kHeightSearchLift = 5.0f;

// The node's nearest hit along the ray; a hit that gives no point is no use as a target.
bool PickPoint(C_GRO3D* node, const C_VECTOR3& origin, const C_VECTOR3& direction,
               C_VECTOR3* point) {
    // Starts negative, so a pick that reports a hit without setting a distance counts as a miss.
    float distance = -1.0f;
    return node != nullptr &&
           node->Pick(origin, direction, point, &distance, true, nullptr, nullptr) &&
           distance >= 0.0f;
}

}  // namespace

bool PickClickGround(const C_VECTOR3& origin, const C_VECTOR3& direction,
                     const C_CLICK_GROUNDS& grounds, C_VECTOR3* target) {
    for (C_GRO3D* node : grounds.clickGrounds) {
        C_VECTOR3 hit;
        if (!PickPoint(node, origin, direction, &hit)) {
            continue;
        }
        const bool keepsHeight =
            std::find(grounds.heightGrounds.begin(), grounds.heightGrounds.end(), node) !=
            grounds.heightGrounds.end();
        // A hit at height 2 searches downwards from 7, so ground slightly above the click surface
        // is still found.
        if (!keepsHeight && grounds.heightBelow) {
            hit.y = grounds.heightBelow(hit.x, hit.z, hit.y + kHeightSearchLift);
        }
        *target = hit;
        return true;
    }
    return PickPoint(grounds.ground, origin, direction, target);
}

bool FindClickTarget(const C_CLICK_MAP* map, int32_t x, int32_t y, bool greyAsWhite,
                     const F_SCREEN_RAY& ray, const C_CLICK_GROUNDS& grounds, C_VECTOR3* target) {
    int32_t groundX = 0, groundY = 0;
    if (map == nullptr || !ray || !map->Walk(x, y, greyAsWhite, &groundX, &groundY)) {
        return false;
    }
    C_VECTOR3 origin, direction;
    return ray(groundX, groundY, &origin, &direction) &&
           PickClickGround(origin, direction, grounds, target);
}
