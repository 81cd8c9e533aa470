// Reference counting for objects that several owners share, and the base interface through
// which such objects are handed out and asked for their other interfaces by a 128-bit
// identifier. A new object has count 0; each holder takes a reference and gives it back; the
// release that brings the count to 0 deletes the object. Counts are not atomic: an object is
// counted by one thread at a time.
#pragma once

#include <cstdint>
#include <utility>

// A 128-bit interface identifier, written {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
struct CoreGuid {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    uint8_t data4[8] = {};

    // Parses the 36-character form without braces, at compile time: a malformed text does not
    // compile.
    static consteval CoreGuid FromString(const char* text) {
        CoreGuid guid;
        int pos = 0;
        auto hex = [&](int digits) {
            uint32_t value = 0;
            for (int i = 0; i < digits; ++i, ++pos) {
                char c = text[pos];
                uint32_t nibble = (c >= '0' && c <= '9')   ? uint32_t(c - '0')
                                  : (c >= 'A' && c <= 'F') ? uint32_t(c - 'A' + 10)
                                  : (c >= 'a' && c <= 'f') ? uint32_t(c - 'a' + 10)
                                                           : throw "not a hexadecimal digit";
                value = value * 16 + nibble;
            }
            return value;
        };
        auto dash = [&] {
            if (text[pos++] != '-') {
                throw "missing dash";
            }
        };
        guid.data1 = hex(8);
        dash();
        guid.data2 = static_cast<uint16_t>(hex(4));
        dash();
        guid.data3 = static_cast<uint16_t>(hex(4));
        dash();
        guid.data4[0] = static_cast<uint8_t>(hex(2));
        guid.data4[1] = static_cast<uint8_t>(hex(2));
        dash();
        for (int i = 2; i < 8; ++i) {
            guid.data4[i] = static_cast<uint8_t>(hex(2));
        }
        return guid;
    }

    friend constexpr bool operator==(const CoreGuid&, const CoreGuid&) = default;
};

// {2FF1584D-DACF-4B42-BE0C-A9490BAF4D02}: answered by every reference-counted interface.
inline constexpr CoreGuid IID_ICoreUnknown = CoreGuid::FromString("2FF1584D-DACF-4B42-BE0C-A9490BAF4D02");

// The base of every interface a shared object is handed out through.
class ICoreUnknown {
public:
    // Sets out to the object as the asked interface, with a reference added, and answers true;
    // for an identifier the object does not answer, out becomes null and the count is unchanged.
    virtual bool QueryInterface(const CoreGuid& iid, void** out) = 0;
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    // Objects are destroyed by their last Release, never through an interface pointer.
    ~ICoreUnknown() = default;
};

// The count itself. Classes handed out through an interface derive from the interface first
// and from this second (CoreRefCounted below does that), so that both act on one count.
class CCoreRefCount {
public:
    CCoreRefCount() = default;
    virtual ~CCoreRefCount() = default;
    CCoreRefCount(const CCoreRefCount&) = delete;
    CCoreRefCount& operator=(const CCoreRefCount&) = delete;

    // The new count.
    virtual int32_t AddRef() { return ++m_refCount; }
    // The new count; at 0 the object deletes itself and the result is 0.
    virtual int32_t Release() {
        int32_t count = --m_refCount;
        if (count == 0) {
            delete this;
        }
        return count;
    }

    int32_t GetRefCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;
};

// An interface implemented on CCoreRefCount: the interface's AddRef and Release are the count's.
template <class Interface> class CoreRefCounted : public Interface, public CCoreRefCount {
public:
    int32_t AddRef() override { return CCoreRefCount::AddRef(); }
    int32_t Release() override { return CCoreRefCount::Release(); }

protected:
    // The usual QueryInterface body: the object answers the base identifier and its own.
    bool AnswerInterface(const CoreGuid& iid, const CoreGuid& own, void** out) {
        if (out == nullptr) {
            return false;
        }
        *out = nullptr;
        if (iid == own || iid == IID_ICoreUnknown) {
            *out = static_cast<Interface*>(this);
            AddRef();
        }
        return *out != nullptr;
    }
};

// Holds one reference for as long as it lives: a holder that stores a counted pointer.
template <class T> class CoreRef {
public:
    CoreRef() = default;
    // Takes a new reference on the object.
    explicit CoreRef(T* object) : m_object(object) {
        if (m_object != nullptr) {
            m_object->AddRef();
        }
    }
    // Takes over a reference the caller already holds (a factory's or a getter's result).
    static CoreRef Adopt(T* object) {
        CoreRef ref;
        ref.m_object = object;
        return ref;
    }
    CoreRef(const CoreRef& other) : CoreRef(other.m_object) {}
    CoreRef(CoreRef&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    CoreRef& operator=(CoreRef other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~CoreRef() { Reset(); }

    void Reset() {
        if (T* object = std::exchange(m_object, nullptr)) {
            object->Release();
        }
    }
    // Hands the reference to the caller, who releases it.
    T* Detach() { return std::exchange(m_object, nullptr); }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};
