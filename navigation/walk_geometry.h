#pragma once
// The geometry of a walk over a level's roads: whether a straight line crosses a wall, the
// string pulling that straightens a found path, and the projection of a click onto a rail.
// The level offers the first two as its walk operations; the character's walk planning
// calls them with the level's road network.

#include <memory>

#include "engine/math/math.h"
#include "navigation/landmark_graph.h"

class C_ROAD_NETWORK;

// Whether the x/z segment FROM -> TO crosses none of the walls (roads of user type 1) of
// ROADS. A wall counts only when FROM or TO lies strictly inside its height band (its ends'
// heights widened by 10). Ends touching count as crossing; so does a line that runs along the
// same line as a wall, even beside it, while parallel lines apart never cross.
bool IsStraightLineClear(const C_ROAD_NETWORK& roads, const C_VECTOR3& from, const C_VECTOR3& to);

// PATH with the points left out that a walker can pass by in a straight line (string pulling
// from an anchor); rail edges are kept as they are. A new path over the same graph, never null;
// PATH's plain points are copied, so the result does not depend on PATH.
std::unique_ptr<C_LANDMARK_PATH> StraightenPath(const C_ROAD_NETWORK& roads,
                                                const C_LANDMARK_PATH& path);

// Where a walk to TARGET goes when GOAL (the landmark nearest to it) has rail edges: the point
// where the line of sight from CAMERA through TARGET, in the x/z plane, meets one of GOAL's
// rails, or GOAL itself when it meets none; TARGET when it meets one of GOAL's other roads
// after the last rail, and when GOAL has no rail at all.
C_VECTOR3 ProjectOnRail(const C_LANDMARK& goal, const C_VECTOR3& camera, const C_VECTOR3& target);
