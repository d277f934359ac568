#pragma once
// The walkable ground of a level: the ground node made from the scene-mesh parts that
// "Grounds.vni" names, and the two ordered lists of further ground nodes that clicks
// (click-ground list) and the characters' height following (height-ground list) consult. The
// level owns this object; the ground node belongs to the scene mesh it hangs under, and the
// listed nodes belong to whoever made them.

#include <cstdint>
#include <string_view>
#include <vector>

class C_GRO3D;

class C_LEVEL_GROUNDS {
public:
    // What GroundHeightBelow gives where there is no ground: the largest float.
    static constexpr float kNoGround = 3.4028235e38f;

    // Reads the part names of the file NAME (a game path), makes a new ground node under
    // SCENE_MESH and moves the named parts under it, in file order, keeping where they stand.
    // The ground node is made whenever SCENE_MESH is given, even when the file is missing or
    // names nothing that exists; true when at least one part was moved. A name that is no part
    // is told on the warning channel.
    bool LoadGrounds(const char* name, C_GRO3D* sceneMesh);
    // The same over a file's bytes in memory (not kept), read as the file FILE_NAME.
    bool LoadGroundsFromMemory(const char* data, uint32_t size, C_GRO3D* sceneMesh,
                               std::string_view fileName = {});

    // Makes NODE the ground node (the level does so with "gLevel.x" when "Grounds.vni" gave
    // none); not owned.
    void SetGround(C_GRO3D* node) { m_ground = node; }
    // Null until LoadGrounds or SetGround.
    C_GRO3D* Ground() const { return m_ground; }

    // Appends NODE to the click-ground list when CLICKABLE and to the height-ground list when
    // HEIGHT. False, and nothing added, for a null node.
    bool AddGround(C_GRO3D* node, bool clickable, bool height);
    const std::vector<C_GRO3D*>& ClickGrounds() const { return m_clickGrounds; }
    const std::vector<C_GRO3D*>& HeightGrounds() const { return m_heightGrounds; }

    // The height of the ground below (X, Z) seen from START_HEIGHT down: the higher of the
    // first height-ground node hit and the ground node's hit, or kNoGround when neither lies
    // below.
    float GroundHeightBelow(float x, float z, float startHeight) const;

    // Forgets the ground node and both lists (nothing is deleted).
    void Clear();

private:
    C_GRO3D* m_ground = nullptr;
    std::vector<C_GRO3D*> m_clickGrounds;
    std::vector<C_GRO3D*> m_heightGrounds;
};
