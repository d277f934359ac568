#pragma once
// Landmark re-positioning ("recalage.vni"): each line names a landmark of the roads and a
// graphic resource of the level; the landmark moves to where the resource stands, so the road
// graph follows objects the graphic-resource script placed or moved.

#include <cstdint>
#include <functional>
#include <string_view>

class C_NODE;
class C_ROAD_NETWORK;

// The level's graphic-resource node of a name, or null.
using F_RESOURCE_LOOKUP = std::function<C_NODE*(const char* name)>;

// Moves the landmarks of ROADS that the file NAME (a game path) pairs with a resource that
// LOOKUP finds onto the translation of that resource's local matrix. False only when the file
// cannot be opened. A landmark or resource name that resolves to nothing is told on the warning
// channel.
bool LoadRecalage(const char* name, C_ROAD_NETWORK& roads, const F_RESOURCE_LOOKUP& lookup);
// The same over a file's bytes in memory (not kept), read as the file FILE_NAME.
void LoadRecalageFromMemory(const char* data, uint32_t size, C_ROAD_NETWORK& roads,
                            const F_RESOURCE_LOOKUP& lookup, std::string_view fileName = {});
