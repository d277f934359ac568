/*
 * Stores untyped pointers in one block that is reallocated when room runs out. Append fills the
 * slot after the last entry and removal closes gaps from the end, so the first m_count slots are
 * the live ones.
 */
#include "engine/core/object_array.h"

#include <algorithm>
#include <limits>
#include <utility>

C_OBJECT_ARRAY::C_OBJECT_ARRAY(std::int32_t growthStep)
    : m_growthStep(growthStep > 0 ? growthStep : kDefaultGrowthStep) {}

// Count and capacity are zeroed along with the storage, so the next Append on the source allocates
// afresh.
C_OBJECT_ARRAY::C_OBJECT_ARRAY(C_OBJECT_ARRAY&& other) noexcept
    : m_count(std::exchange(other.m_count, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_items(std::move(other.m_items)),
      m_cursor(std::exchange(other.m_cursor, 0)),
      m_growthStep(other.m_growthStep) {}

C_OBJECT_ARRAY& C_OBJECT_ARRAY::operator=(C_OBJECT_ARRAY&& other) noexcept {
    if (this != &other) {
        m_count = std::exchange(other.m_count, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_items = std::move(other.m_items);
        m_cursor = std::exchange(other.m_cursor, 0);
        m_growthStep = other.m_growthStep;
    }
    return *this;
}

std::int32_t C_OBJECT_ARRAY::Append(void* item) {
    // Grows one entry early: at step 32 the first append allocates 32 slots and the 32nd, with
    // count 31, moves to 64.
    if (m_count + 1 >= m_capacity) {
        // Compared by subtraction, since the sum could overflow.
        if (m_capacity > std::numeric_limits<std::int32_t>::max() - m_growthStep) {
            return -1;
        }
        const std::int32_t newCapacity = m_capacity + m_growthStep;
        auto grown = std::make_unique<void*[]>(static_cast<std::size_t>(newCapacity));
        std::copy(m_items.get(), m_items.get() + m_count, grown.get());
        m_items = std::move(grown);
        m_capacity = newCapacity;
    }
    m_items[m_count] = item;
    return m_count++;
}

bool C_OBJECT_ARRAY::Remove(const void* item) {
    // A failed Find gives -1, which RemoveAt rejects.
    return RemoveAt(Find(item));
}

bool C_OBJECT_ARRAY::RemoveAt(std::int32_t index) {
    if (index < 0 || index >= m_count) {
        return false;
    }
    --m_count;
    // The last entry now sits at index, so a forward loop that removes must visit index again.
    m_items[index] = m_items[m_count];
    m_items[m_count] = nullptr;
    return true;
}

std::int32_t C_OBJECT_ARRAY::Find(const void* item) const {
    for (std::int32_t i = 0; i < m_count; ++i) {
        if (m_items[i] == item) {
            return i;
        }
    }
    return -1;
}

void C_OBJECT_ARRAY::Clear() {
    m_count = 0;
    m_cursor = 0;
}

void* C_OBJECT_ARRAY::At(std::int32_t index) const {
    return index >= 0 && index < m_count ? m_items[index] : nullptr;
}

void* C_OBJECT_ARRAY::First() {
    m_cursor = 0;
    return At(0);
}

void* C_OBJECT_ARRAY::Next() {
    if (m_cursor < m_count) {
        ++m_cursor;
    }
    return At(m_cursor);
}
