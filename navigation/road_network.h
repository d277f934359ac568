#pragma once
// C_ROAD_NETWORK: a level's hand-made landmarks and the roads between them, as read from its
// "Roads.VRD". The level owns the network; the landmark graph and the walk geometry read it.
// User types say what a landmark or road is: 0 an ordinary graph node or two-way road, 1 a
// point outside the graph or a wall, 2 a graph node or a rail road; others count as neither.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/math.h"

class C_ROAD;

enum : int32_t {
    kRoadUserTypeNone = -1,  // no USERTYPE entry was read
    kRoadUserTypeNormal = 0,
    kRoadUserTypeWall = 1,  // landmark: not a graph node; road: a wall, not an edge
    kRoadUserTypeRail = 2,
};

class C_ROAD_LANDMARK {
public:
    C_VECTOR3 position;  // y is the height
    int32_t userType = kRoadUserTypeNormal;
    int32_t uniqueId = 0;
    std::string properties;  // at most 255 characters
    // The roads that touch this landmark, in file order; owned by the network.
    std::vector<C_ROAD*> roads;
};

class C_ROAD {
public:
    // Both ends belong to the same network and differ; never null.
    C_ROAD_LANDMARK* a = nullptr;
    C_ROAD_LANDMARK* b = nullptr;
    int32_t userType = kRoadUserTypeNormal;
    std::string properties;
};

struct C_ROAD_USERTYPE {
    std::string name;
    uint32_t color = 0x00FF00;  // 24-bit RGB
};

class C_ROAD_NETWORK {
public:
    // The most user types a file can make the reader append as "Unamed" padding: a single
    // large USERTYPE value must not make it allocate billions of them.
    static constexpr int32_t kMaxPaddedUserTypes = 4096;

    C_ROAD_NETWORK() = default;
    C_ROAD_NETWORK(const C_ROAD_NETWORK&) = delete;
    C_ROAD_NETWORK& operator=(const C_ROAD_NETWORK&) = delete;

    // Replaces the network with the file NAME (a game path). False only when the file cannot
    // be opened; the network is then empty.
    bool LoadFromFile(const char* name);
    // The same over a file's bytes in memory (not kept). Reads as far as the data is sound and
    // tells on the warning channel, under FILE, the entries and blocks it skips.
    void LoadFromMemory(const char* data, uint32_t size, std::string_view file = {});
    void Clear();

    // The first landmark in file order whose properties are not empty and contain NAME
    // (case-sensitive); null when there is none.
    C_ROAD_LANDMARK* FindLandmarkByName(const char* name) const;
    // The landmark the id map gives for ID (the last one read with it), or null.
    C_ROAD_LANDMARK* FindLandmarkById(int32_t id) const;
    // Moves LANDMARK (of this network); a position that is not finite is refused (false), as it
    // would make every distance and intersection meaningless.
    bool SetLandmarkPosition(C_ROAD_LANDMARK* landmark, float x, float y, float z);

    const std::vector<std::unique_ptr<C_ROAD_LANDMARK>>& Landmarks() const { return m_landmarks; }
    const std::vector<std::unique_ptr<C_ROAD>>& Roads() const { return m_roads; }
    // The roads of user type 1 in file order: what blocks straight lines.
    const std::vector<const C_ROAD*>& Walls() const { return m_walls; }
    const std::vector<C_ROAD_USERTYPE>& UserTypes() const { return m_userTypes; }

private:
    class C_READER;

    std::vector<std::unique_ptr<C_ROAD_LANDMARK>> m_landmarks;
    std::unordered_map<int32_t, C_ROAD_LANDMARK*> m_landmarksById;
    std::vector<std::unique_ptr<C_ROAD>> m_roads;
    std::vector<const C_ROAD*> m_walls;
    std::vector<C_ROAD_USERTYPE> m_userTypes;
};
