#pragma once
// The engine's one ownership vocabulary for shared objects.
//
// TM_REF_COUNTED<T> is the intrusive count that every shared class derives from (T is the
// class itself). Each class says where its count starts: meshes, materials, textures, lights
// and animations start at 1 (their creator holds the first reference); nodes start at 0 (a new
// node belongs to its parent's owned-children list until a registry takes a reference). A
// Release that brings the count from 1 to 0 deletes the object; a Release at 0 does nothing.
//
// TM_REF<T> is the handle that holders keep: it takes a reference when it is given an object
// and gives it back when it lets go, so no holder calls AddRef or Release by hand. Adopt takes
// over a reference the caller already holds (what the creation functions hand out).
//
// Objects with a single owner are held by std::unique_ptr instead.

#include <cstdint>
#include <utility>

template <class T>
class TM_REF_COUNTED {
public:
    TM_REF_COUNTED(const TM_REF_COUNTED&) = delete;
    TM_REF_COUNTED& operator=(const TM_REF_COUNTED&) = delete;

    void AddRef() { ++m_refCount; }
    // The new count; at 0 the object is gone (then `this` must not be used).
    std::int32_t Release() {
        if (m_refCount <= 0) {
            return 0;
        }
        if (--m_refCount == 0) {
            delete static_cast<T*>(this);
            return 0;
        }
        return m_refCount;
    }
    std::int32_t RefCount() const { return m_refCount; }

protected:
    explicit TM_REF_COUNTED(std::int32_t startCount) : m_refCount(startCount) {}
    ~TM_REF_COUNTED() = default;

private:
    std::int32_t m_refCount;
};

template <class T>
class TM_REF {
public:
    TM_REF() = default;
    // Takes a reference to OBJECT (null holds nothing).
    explicit TM_REF(T* object) : m_object(object) {
        if (m_object) {
            m_object->AddRef();
        }
    }
    // Takes over the reference the caller holds to OBJECT.
    static TM_REF Adopt(T* object) {
        TM_REF ref;
        ref.m_object = object;
        return ref;
    }
    TM_REF(const TM_REF& other) : TM_REF(other.m_object) {}
    TM_REF(TM_REF&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    TM_REF& operator=(TM_REF other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~TM_REF() { Reset(); }

    // Gives the reference back and holds nothing.
    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) {
            object->Release();
        }
    }
    // Hands the reference over to the caller and holds nothing.
    [[nodiscard]] T* Detach() { return std::exchange(m_object, nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    friend bool operator==(const TM_REF& a, const TM_REF& b) { return a.m_object == b.m_object; }
    friend bool operator==(const TM_REF& a, const T* b) { return a.m_object == b; }

private:
    T* m_object = nullptr;
};
