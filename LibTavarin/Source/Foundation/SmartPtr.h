// The reference-counting pointer that shares processes. A plain pointer is wrapped once; every
// further holder copies the smart pointer. The count is a plain integer: a smart pointer and what
// it holds are used by one thread at a time.
#pragma once

#include <cstdint>
#include <utility>

template <class T> class SmartPtr {
public:
    SmartPtr() = default;
    explicit SmartPtr(T* object) {
        if (object != nullptr) {
            m_counter = new RefCounter(object);
        }
    }
    SmartPtr(const SmartPtr& other) : m_counter(other.m_counter) {
        if (m_counter) {
            m_counter->AddRef();
        }
    }
    SmartPtr(SmartPtr&& other) noexcept : m_counter(std::exchange(other.m_counter, nullptr)) {}
    virtual ~SmartPtr() { Release(); }

    SmartPtr& operator=(const SmartPtr& other) {
        if (other.m_counter) {
            other.m_counter->AddRef();
        }
        Release();
        m_counter = other.m_counter;
        return *this;
    }
    SmartPtr& operator=(SmartPtr&& other) noexcept {
        if (this != &other) {
            Release();
            m_counter = std::exchange(other.m_counter, nullptr);
        }
        return *this;
    }

    // Wraps a new plain pointer (the new counter is made before the old one is released).
    void Reset(T* object = nullptr) {
        RefCounter* fresh = object ? new RefCounter(object) : nullptr;
        Release();
        m_counter = fresh;
    }

    T* Get() const { return m_counter ? m_counter->Get() : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int32_t UseCount() const { return m_counter ? m_counter->Count() : 0; }

private:
    class RefCounter {
    public:
        explicit RefCounter(T* object) : m_object(object) {}
        ~RefCounter() { delete m_object; }
        void AddRef() { ++m_count; }
        // Deletes the counter, and the object with it, on the last release.
        void Release() {
            if (--m_count <= 0) {
                delete this;
            }
        }
        T* Get() const { return m_object; }
        int32_t Count() const { return m_count; }

    private:
        int32_t m_count = 1;
        T* m_object;
    };

    void Release() {
        if (m_counter) {
            std::exchange(m_counter, nullptr)->Release();
        }
    }

    RefCounter* m_counter = nullptr;
};

template <class T> bool operator==(const SmartPtr<T>& a, const SmartPtr<T>& b) {
    return a.Get() == b.Get();
}
