#pragma once
// The passages of a level ("passages.vni"): named links between two landmarks of the road
// graph that the scenario opens and closes, and that may ask for an action when crossed. The
// level owns the table; the graph it links to belongs to the level too and must outlive it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class C_LANDMARK;
class C_LANDMARK_GRAPH;
class C_ROAD_NETWORK;

struct C_PASSAGE {
    std::string name;
    std::string landmark1, landmark2;
    bool initiallyOpen = true;
    // One-way, from landmark 1 to landmark 2, when set.
    bool oriented = false;
    // Actions asked for when crossing from 1 to 2 and from 2 to 1; empty for none.
    std::string use1To2, use2To1;
    bool simpleGo = false;
    bool open = true;
    // The graph nodes of the two landmarks; null until linked, or when the roads lack one.
    C_LANDMARK* node1 = nullptr;
    C_LANDMARK* node2 = nullptr;
};

class C_PASSAGE_TABLE {
public:
    // Replaces the table with the passages of the file NAME (a game path). False only when the
    // file cannot be opened; the table is then empty.
    bool LoadPassages(const char* name);
    // The same over a file's bytes in memory (not kept), read as the file FILE_NAME. Words it
    // skips are told on the warning channel.
    void LoadFromMemory(const char* data, uint32_t size, std::string_view fileName = {});

    // Finds the graph nodes of every passage whose two landmarks the roads name, and remembers
    // GRAPH for SetPassageOpen.
    void LinkPassages(const C_ROAD_NETWORK& roads, C_LANDMARK_GRAPH& graph);
    // Closes every passage that starts blocked (done once the level is loaded and linked).
    void CloseBlockedPassages();
    // Opens or closes a passage: an oriented one only from its first landmark to its second,
    // any other both ways. An index out of range does nothing.
    void SetPassageOpen(int32_t index, bool open);

    int32_t PassageCount() const { return static_cast<int32_t>(m_passages.size()); }
    // Null for an index out of range.
    const C_PASSAGE* PassageAt(int32_t index) const;
    // The index of the passage named exactly NAME (letter case counts), or -1.
    int32_t PassageIndex(const char* name) const;
    void Clear();

private:
    std::vector<C_PASSAGE> m_passages;
    C_LANDMARK_GRAPH* m_graph = nullptr;
};
