#pragma once
// The A* search over any graph of NODE values (pointers to the graph's own node objects):
// TM_SEARCH_GRAPH is what a graph gives the search, TM_SEARCH_PATH what a search returns, and
// TM_PATHFINDER_ASTAR the search itself, with the open list's order and tie-break of the game:
// among open nodes of equal f, the one inserted last is expanded first.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math/math.h"

template <typename NODE>
class TM_SEARCH_GRAPH {
public:
    // The search's estimate of the cost from A to B; never above the true cost.
    virtual float Heuristic(NODE a, NODE b) const = 0;
    // Starts the enumeration of NODE's neighbours; NextNeighbour gives one per call, with the
    // cost of the step, and false when there are no more.
    virtual void BeginNeighbours(NODE node) = 0;
    virtual bool NextNeighbour(NODE* neighbour, float* cost) = 0;
    virtual ~TM_SEARCH_GRAPH() = default;
    virtual C_VECTOR3 GetPosition(NODE node) const = 0;
};

// An ordered list of nodes with a read cursor. Besides the graph's nodes it can hold plain
// points (start and target positions of a walk), which it creates and owns; they have no
// edges. NODE must then be a pointer to a type constructible from a C_VECTOR3.
template <typename NODE>
class TM_SEARCH_PATH {
public:
    // GRAPH (not owned) must outlive the path.
    explicit TM_SEARCH_PATH(const TM_SEARCH_GRAPH<NODE>* graph) : m_graph(graph) {}
    TM_SEARCH_PATH(const TM_SEARCH_PATH&) = delete;
    TM_SEARCH_PATH& operator=(const TM_SEARCH_PATH&) = delete;

    const TM_SEARCH_GRAPH<NODE>* Graph() const { return m_graph; }
    std::size_t Count() const { return m_nodes.size(); }
    bool Empty() const { return m_nodes.empty(); }
    // Index must be below Count().
    NODE At(std::size_t index) const { return m_nodes[index]; }
    C_VECTOR3 PositionAt(std::size_t index) const { return m_graph->GetPosition(m_nodes[index]); }
    const std::vector<NODE>& Nodes() const { return m_nodes; }

    // INDEX is clamped to Count().
    void Insert(std::size_t index, NODE node) {
        if (m_nodes.size() == m_nodes.capacity()) {
            m_nodes.reserve(m_nodes.capacity() + kGrowthStep);
        }
        m_nodes.insert(m_nodes.begin() + static_cast<std::ptrdiff_t>(std::min(index, Count())),
                       node);
    }
    void Append(NODE node) { Insert(Count(), node); }
    // A new plain point at POSITION, owned by the path.
    NODE InsertPoint(std::size_t index, const C_VECTOR3& position) {
        m_points.push_back(std::make_unique<std::remove_pointer_t<NODE>>(position));
        NODE point = m_points.back().get();
        Insert(index, point);
        return point;
    }
    NODE AppendPoint(const C_VECTOR3& position) { return InsertPoint(Count(), position); }
    // Whether NODE is one of this path's own plain points.
    bool IsPoint(NODE node) const {
        for (const auto& point : m_points) {
            if (point.get() == node) {
                return true;
            }
        }
        return false;
    }
    // Appends element INDEX of OTHER: a graph node as it is, a plain point as a point of
    // this path at the same position (so the copy does not depend on OTHER living on).
    void AppendFrom(const TM_SEARCH_PATH& other, std::size_t index) {
        const NODE node = other.At(index);
        if (other.IsPoint(node)) {
            AppendPoint(other.PositionAt(index));
        } else {
            Append(node);
        }
    }
    // Keeps the first COUNT elements.
    void Truncate(std::size_t count) {
        if (count < m_nodes.size()) {
            m_nodes.resize(count);
        }
    }

    void Rewind() { m_cursor = 0; }
    // The element at the cursor, which then moves on; false past the end.
    bool Next(NODE* node) {
        if (m_cursor >= m_nodes.size()) {
            return false;
        }
        *node = m_nodes[m_cursor++];
        return true;
    }

private:
    static constexpr std::size_t kGrowthStep = 32;

    const TM_SEARCH_GRAPH<NODE>* m_graph;
    std::vector<NODE> m_nodes;
    std::vector<std::unique_ptr<std::remove_pointer_t<NODE>>> m_points;
    std::size_t m_cursor = 0;
};

template <typename NODE>
class TM_PATHFINDER_ASTAR {
public:
    using PATH = TM_SEARCH_PATH<NODE>;

    // GRAPH (not owned) must outlive the pathfinder.
    explicit TM_PATHFINDER_ASTAR(TM_SEARCH_GRAPH<NODE>* graph) : m_graph(graph) {}
    TM_PATHFINDER_ASTAR(const TM_PATHFINDER_ASTAR&) = delete;
    TM_PATHFINDER_ASTAR& operator=(const TM_PATHFINDER_ASTAR&) = delete;

    // The cheapest path from START to GOAL, both included, or null when GOAL cannot be
    // reached. The path belongs to the pathfinder and lives until the next search.
    virtual PATH* FindPath(NODE start, NODE goal);
    virtual ~TM_PATHFINDER_ASTAR() = default;

    TM_SEARCH_GRAPH<NODE>* Graph() const { return m_graph; }
    PATH* LastPath() const { return m_path.get(); }

private:
    struct C_SEARCH_NODE {
        NODE node;
        float g;  // cost from the start
        float f;  // g + heuristic to the goal
        C_SEARCH_NODE* parent;
        uint32_t order;  // when it was opened
        bool open;       // still in the open list (a better node replaces it)
        // The next closed node of the same graph node (see C_MEMBERSHIP).
        C_SEARCH_NODE* nextClosedSame;
    };
    // Where a graph node stands in the lists. A node has at most one open search node; the
    // closed list may hold more than one for a node that is its own neighbour, and the first
    // of them in list order is the one that counts.
    struct C_MEMBERSHIP {
        C_SEARCH_NODE* open = nullptr;
        C_SEARCH_NODE* closedFirst = nullptr;
        C_SEARCH_NODE* closedLast = nullptr;
    };
    struct C_SLOT {
        NODE node{};
        uint32_t search = 0;  // the search that filled the slot; others count as empty
        C_MEMBERSHIP member;
    };

    // The open list of the game is held sorted by f from the highest to the lowest, a new node
    // going before the first (from the front) with a smaller f, and the last one is expanded:
    // the lowest f, and among equal f the one opened last. A heap on (f, opening order) gives
    // the same order without the list's linear insertion; replaced nodes stay in the heap,
    // marked closed to the search, and are passed over when they come up.
    static bool ExpandedAfter(const C_SEARCH_NODE* a, const C_SEARCH_NODE* b) {
        return a->f > b->f || (a->f == b->f && a->order < b->order);
    }
    void Open(C_SEARCH_NODE* n, C_MEMBERSHIP& member) {
        n->order = m_opened++;
        n->open = true;
        member.open = n;
        m_heap.push_back(n);
        std::push_heap(m_heap.begin(), m_heap.end(), ExpandedAfter);
    }
    // The best open node, or null.
    C_SEARCH_NODE* TakeBest() {
        while (!m_heap.empty()) {
            std::pop_heap(m_heap.begin(), m_heap.end(), ExpandedAfter);
            C_SEARCH_NODE* const n = m_heap.back();
            m_heap.pop_back();
            if (n->open) {
                n->open = false;
                return n;
            }
        }
        return nullptr;
    }
    static void AppendClosed(C_SEARCH_NODE* n, C_MEMBERSHIP& member) {
        n->nextClosedSame = nullptr;
        (member.closedLast ? member.closedLast->nextClosedSame : member.closedFirst) = n;
        member.closedLast = n;
    }
    static void RemoveFirstClosed(C_MEMBERSHIP& member) {
        member.closedFirst = member.closedFirst->nextClosedSame;
        if (member.closedFirst == nullptr) {
            member.closedLast = nullptr;
        }
    }

    // The membership of NODE in this search, added when it has none. Open addressing over a
    // table of at least twice as many slots as entries; a reference stays valid until the
    // next node is added.
    C_MEMBERSHIP& Member(NODE node) {
        if (2 * (m_members + 1) > m_slots.size()) {
            Grow();
        }
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = Hash(node) & mask;; i = (i + 1) & mask) {
            C_SLOT& slot = m_slots[i];
            if (slot.search != m_search) {
                slot = {node, m_search, {}};
                ++m_members;
                return slot.member;
            }
            if (slot.node == node) {
                return slot.member;
            }
        }
    }
    static std::size_t Hash(NODE node) {
        const uint64_t h = static_cast<uint64_t>(std::hash<NODE>()(node));
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> 20);
    }
    void Grow() {
        std::vector<C_SLOT> old(std::max<std::size_t>(64, m_slots.size() * 2));
        old.swap(m_slots);
        const uint32_t search = m_search;
        m_members = 0;
        for (const C_SLOT& slot : old) {
            if (slot.search == search) {
                Member(slot.node) = slot.member;
            }
        }
    }

    C_SEARCH_NODE* NewNode(NODE node, float g, float f, C_SEARCH_NODE* parent) {
        if (m_used == m_pool.size() * kChunk) {
            m_pool.push_back(std::make_unique<C_SEARCH_NODE[]>(kChunk));
        }
        C_SEARCH_NODE* const n = &m_pool[m_used / kChunk][m_used % kChunk];
        ++m_used;
        *n = {node, g, f, parent, 0, false, nullptr};
        return n;
    }
    // The search's nodes all go at once; the pool's chunks and the tables stay for the next
    // search.
    void BeginSearch() {
        m_heap.clear();
        m_used = 0;
        m_opened = 0;
        m_members = 0;
        if (++m_search == 0) {
            // The stamps wrapped: every slot must read as empty again.
            for (C_SLOT& slot : m_slots) {
                slot.search = 0;
            }
            m_search = 1;
        }
    }

    static constexpr std::size_t kChunk = 256;

    TM_SEARCH_GRAPH<NODE>* m_graph;
    std::unique_ptr<PATH> m_path;
    std::vector<std::unique_ptr<C_SEARCH_NODE[]>> m_pool;
    std::size_t m_used = 0;
    std::vector<C_SEARCH_NODE*> m_heap;
    uint32_t m_opened = 0;
    std::vector<C_SLOT> m_slots;
    std::size_t m_members = 0;
    uint32_t m_search = 0;
};

template <typename NODE>
typename TM_PATHFINDER_ASTAR<NODE>::PATH* TM_PATHFINDER_ASTAR<NODE>::FindPath(NODE start,
                                                                              NODE goal) {
    m_path.reset();
    if (m_graph == nullptr) {
        return nullptr;
    }
    BeginSearch();
    Open(NewNode(start, 0.0f, m_graph->Heuristic(start, goal), nullptr), Member(start));
    while (C_SEARCH_NODE* const n = TakeBest()) {
        Member(n->node).open = nullptr;
        if (n->node == goal) {
            std::size_t length = 0;
            for (const C_SEARCH_NODE* p = n; p != nullptr; p = p->parent) {
                ++length;
            }
            std::vector<NODE> nodes(length);
            for (const C_SEARCH_NODE* p = n; p != nullptr; p = p->parent) {
                nodes[--length] = p->node;
            }
            m_path = std::make_unique<PATH>(m_graph);
            for (const NODE node : nodes) {
                m_path->Append(node);
            }
            return m_path.get();
        }
        m_graph->BeginNeighbours(n->node);
        NODE m{};
        float cost = 0.0f;
        while (m_graph->NextNeighbour(&m, &cost)) {
            const float g = n->g + cost;
            const float f = g + m_graph->Heuristic(m, goal);
            // A cost or estimate that is not a number would leave the open order undefined and
            // could keep the search going round; such a step is not taken.
            if (std::isnan(f)) {
                continue;
            }
            C_MEMBERSHIP& member = Member(m);
            if (member.open != nullptr && member.open->g <= g) {
                continue;
            }
            if (member.closedFirst != nullptr) {
                // With a heuristic that never overestimates, a closed node already has its
                // lowest cost; one that does not is dropped and not opened again.
                if (member.closedFirst->g > g) {
                    RemoveFirstClosed(member);
                }
                continue;
            }
            if (member.open != nullptr) {
                member.open->open = false;
            }
            Open(NewNode(m, g, f, n), member);
        }
        AppendClosed(n, Member(n->node));
    }
    return nullptr;
}
