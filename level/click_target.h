#pragma once
// FindClickTarget: the ground point a click on the screen sends the character to, found by
// walking the click map to walkable ground and then picking the level's ground nodes along the
// camera's ray through that pixel. The camera and the ground lists stay with their owners:
// they come in as a ray callback and a view of the lists.

#include <cstdint>
#include <functional>
#include <span>

#include "engine/math/math.h"

class C_GRO3D;
class C_CLICK_MAP;

// Writes the world-space ray through view pixel (X, Y); false when there is no camera.
using F_SCREEN_RAY =
    std::function<bool(int32_t x, int32_t y, C_VECTOR3* origin, C_VECTOR3* direction)>;
// The height of the ground below (X, Z) seen from START_HEIGHT (the level's GroundHeightBelow).
using F_GROUND_HEIGHT = std::function<float(float x, float z, float startHeight)>;

// The nodes a click may land on, none of them owned here.
struct C_CLICK_GROUNDS {
    std::span<C_GRO3D* const> clickGrounds;   // tested first, in list order
    std::span<C_GRO3D* const> heightGrounds;  // a click-ground hit on one of these keeps its height
    C_GRO3D* ground = nullptr;                // tested when no click-ground node is hit
    F_GROUND_HEIGHT heightBelow;              // empty: click-ground hits keep their height
};

// The ground pick along the ray: the first click-ground node hit gives the point (its height
// from HEIGHT_BELOW at hit height + 5 unless the node is also a height ground); with none hit,
// the ground node's hit. A hit too far away to carry a point counts as a miss. False when
// nothing is hit.
bool PickClickGround(const C_VECTOR3& origin, const C_VECTOR3& direction,
                     const C_CLICK_GROUNDS& grounds, C_VECTOR3* target);

// The click-map walk from view pixel (X, Y) (GREY_AS_WHITE: the running game's flag), then the
// ground pick with RAY's ray through the pixel where the walk ended. False without a map or a
// ray, when the walk finds no ground, or when the pick hits nothing.
bool FindClickTarget(const C_CLICK_MAP* map, int32_t x, int32_t y, bool greyAsWhite,
                     const F_SCREEN_RAY& ray, const C_CLICK_GROUNDS& grounds, C_VECTOR3* target);
