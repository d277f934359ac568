#pragma once
// TM_SPSC_RING: a fixed ring of N slots between one producer thread and one consumer thread,
// without locks or allocation once made (what the audio callback may touch). The producer fills
// the slot Back() gives and publishes it with Push; the consumer reads Front() and frees it with
// Pop. Slots are reused in place, so a T may hold large buffers made once.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

template <class T, size_t N>
class TM_SPSC_RING {
    static_assert(N > 0 && (N & (N - 1)) == 0, "the ring's size is a power of two");

public:
    // Producer: the free slot to fill, or null while the ring is full.
    T* Back() {
        const uint32_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail - m_head.load(std::memory_order_acquire) == N) {
            return nullptr;
        }
        return &m_slots[tail & (N - 1)];
    }
    // Producer: publishes the slot Back() gave.
    void Push() {
        m_tail.store(m_tail.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

    // Consumer: the oldest published slot, or null while the ring is empty.
    T* Front() {
        const uint32_t head = m_head.load(std::memory_order_relaxed);
        if (head == m_tail.load(std::memory_order_acquire)) {
            return nullptr;
        }
        return &m_slots[head & (N - 1)];
    }
    // Consumer: frees the slot Front() gave.
    void Pop() {
        m_head.store(m_head.load(std::memory_order_relaxed) + 1, std::memory_order_release);
    }

private:
    std::array<T, N> m_slots{};
    std::atomic<uint32_t> m_head{0};
    std::atomic<uint32_t> m_tail{0};
};
