// Reference counting shared by the layer's objects (devices, textures, surfaces, matrix stacks): an
// object starts with one reference owned by its creator and deletes itself when the last is released.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace gfx {

class RefCounted {
public:
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    // The count after the increment.
    virtual uint32_t AddRef() { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    // The count after the decrement; the object is deleted when it reaches 0.
    virtual uint32_t Release() {
        uint32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    uint32_t RefCount() const { return m_refs.load(std::memory_order_relaxed); }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;

private:
    std::atomic<uint32_t> m_refs{1};
};

// Holds one reference to a counted object.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Takes over a reference the caller already owns (what a creation function hands out).
    static Ref Adopt(T* p) {
        Ref r;
        r.m_p = p;
        return r;
    }
    // Adds a reference of its own.
    static Ref Share(T* p) {
        if (p != nullptr) {
            p->AddRef();
        }
        return Adopt(p);
    }
    Ref(const Ref& o) : m_p(o.m_p) {
        if (m_p != nullptr) {
            m_p->AddRef();
        }
    }
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    Ref& operator=(Ref o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset() {
        if (T* p = std::exchange(m_p, nullptr)) {
            p->Release();
        }
    }
    // Releases what is held and gives the address to an out-parameter of a creation function.
    T** Out() {
        Reset();
        return &m_p;
    }
    // Gives up the reference without releasing it.
    T* Detach() { return std::exchange(m_p, nullptr); }

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const Ref& o) const { return m_p == o.m_p; }
    bool operator==(const T* p) const { return m_p == p; }

private:
    T* m_p = nullptr;
};

} // namespace gfx
