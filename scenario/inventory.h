#pragma once
// C_INVENTORY: the objects the characters carry, for the whole game: pairs of object number
// (into the object list) and count. It keeps its content from level to level.

#include <cstddef>
#include <cstdint>
#include <vector>

class C_INVENTORY {
public:
    struct C_ENTRY {
        int32_t object = -1;
        int32_t count = 0;
    };

    bool Contains(int32_t object) const { return Find(object) >= 0; }
    // The count of OBJECT, 0 when absent.
    int32_t CountOf(int32_t object) const;
    // One more unit of OBJECT: its count grows, or it is appended with count 1. Negative
    // numbers are no object and are ignored.
    void Add(int32_t object);
    // One unit less: an entry of count 1 is removed by moving the last entry into its place.
    // An absent object is ignored.
    void Remove(int32_t object);
    void Clear() { m_entries.clear(); }

    // In presentation order (the order of the arrays).
    const std::vector<C_ENTRY>& Entries() const { return m_entries; }

private:
    int32_t Find(int32_t object) const;

    std::vector<C_ENTRY> m_entries;
};
