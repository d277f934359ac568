#pragma once
// The growable pointer array of the engine's child lists, owned-object lists, mesh lists and
// registries. It does not own what it points to. It grows in fixed steps (32 for every list
// the engine creates) and always keeps one slot free; removal moves the last entry into the
// freed slot, so it does not keep order. The built-in cursor (First/Next) is one per array:
// iteration with it is not re-entrant; index loops and range-for are.

#include <cstdint>
#include <memory>

class C_OBJECT_ARRAY {
public:
    static constexpr std::int32_t kDefaultGrowthStep = 32;

    explicit C_OBJECT_ARRAY(std::int32_t growthStep = kDefaultGrowthStep);
    C_OBJECT_ARRAY(const C_OBJECT_ARRAY&) = delete;
    C_OBJECT_ARRAY& operator=(const C_OBJECT_ARRAY&) = delete;
    // Moving leaves the source empty (and usable).
    C_OBJECT_ARRAY(C_OBJECT_ARRAY&& other) noexcept;
    C_OBJECT_ARRAY& operator=(C_OBJECT_ARRAY&& other) noexcept;
    ~C_OBJECT_ARRAY() = default;

    // Index of the new entry, or -1 when the array cannot grow any further.
    std::int32_t Append(void* item);
    // Swap-removes the first entry equal to item; false when it is not stored.
    bool Remove(const void* item);
    // Swap-removes the entry at index; false when index is out of range.
    bool RemoveAt(std::int32_t index);
    // Index of the first entry equal to item, or -1.
    std::int32_t Find(const void* item) const;
    // Forgets every entry (keeps the allocated slots).
    void Clear();

    std::int32_t Count() const { return m_count; }
    std::int32_t Capacity() const { return m_capacity; }
    std::int32_t GrowthStep() const { return m_growthStep; }
    bool Empty() const { return m_count == 0; }
    // Null for an index out of range.
    void* At(std::int32_t index) const;
    void* const* begin() const { return m_items.get(); }
    void* const* end() const { return m_items.get() + m_count; }

    // Cursor iteration: First() restarts, Next() steps; both return null past the end.
    void* First();
    void* Next();

private:
    std::int32_t m_count = 0;
    std::int32_t m_capacity = 0;
    std::unique_ptr<void*[]> m_items;
    std::int32_t m_cursor = 0;
    std::int32_t m_growthStep = kDefaultGrowthStep;
};

// Typed view of C_OBJECT_ARRAY for lists of one kind of object (T may be incomplete).
template <class T>
class TM_OBJECT_ARRAY {
public:
    explicit TM_OBJECT_ARRAY(std::int32_t growthStep = C_OBJECT_ARRAY::kDefaultGrowthStep)
        : m_array(growthStep) {}

    std::int32_t Append(T* item) { return m_array.Append(item); }
    bool Remove(const T* item) { return m_array.Remove(item); }
    bool RemoveAt(std::int32_t index) { return m_array.RemoveAt(index); }
    std::int32_t Find(const T* item) const { return m_array.Find(item); }
    void Clear() { m_array.Clear(); }

    std::int32_t Count() const { return m_array.Count(); }
    std::int32_t Capacity() const { return m_array.Capacity(); }
    bool Empty() const { return m_array.Empty(); }
    T* At(std::int32_t index) const { return static_cast<T*>(m_array.At(index)); }
    class C_ITERATOR {
    public:
        explicit C_ITERATOR(void* const* slot) : m_slot(slot) {}
        T* operator*() const { return static_cast<T*>(*m_slot); }
        C_ITERATOR& operator++() {
            ++m_slot;
            return *this;
        }
        bool operator!=(const C_ITERATOR& other) const { return m_slot != other.m_slot; }

    private:
        void* const* m_slot;
    };
    C_ITERATOR begin() const { return C_ITERATOR(m_array.begin()); }
    C_ITERATOR end() const { return C_ITERATOR(m_array.end()); }
    T* First() { return static_cast<T*>(m_array.First()); }
    T* Next() { return static_cast<T*>(m_array.Next()); }

private:
    C_OBJECT_ARRAY m_array;
};
