// Setting, copying and clearing tagged values.
#include "Foundation/CorePropertyValue.h"

namespace {

// Even zero bytes yield a real allocation, because Assign takes a null pointer to mean there is
// nothing to copy. Clear frees the result as an array of uint8_t.
uint8_t* CopyBytes(const void* source, size_t size) {
    uint8_t* copy = new uint8_t[size == 0 ? 1 : size];
    if (size != 0) {
        std::memcpy(copy, source, size);
    }
    return copy;
}

} // namespace

// Assign sizes array copies with this. A type that can form arrays needs its width here, since 0
// would copy no elements.
uint32_t CCorePropertyValue::ElementSize(uint32_t type) {
    switch (type) {
    case kByte:
    case kUChar:
    case kChar:
        return 1;
    case kUShort:
    case kShort:
        return 2;
    case kUInt:
    case kInt:
    case kFloat:
        return 4;
    case kUInt64:
    case kInt64:
    case kDouble:
        return 8;
    case kGuid:
        return sizeof(CoreGuid);
    case kInterface:
        return sizeof(ICoreUnknown*);
    default:
        return 0;
    }
}

void CCorePropertyValue::SetScalar(uint32_t type, const void* bytes, size_t size) {
    // Clear also zeroes the whole scalar, so the bytes beyond a narrow value are 0. The size must
    // not exceed the 8 bytes of m_scalar.
    Clear();
    std::memcpy(&m_scalar, bytes, size);
    m_type = type;
    m_count = 1;
}

void CCorePropertyValue::SetArray(uint32_t type, const void* elements, uint32_t count, uint32_t elementSize) {
    Clear();
    if (elements == nullptr || count == 0) {
        return;
    }
    // A single element is kept in m_scalar, where an identifier does not fit; SetGuidArray
    // therefore sends a lone one to SetGuid before getting here.
    if (count == 1) {
        SetScalar(type, elements, elementSize);
        return;
    }
    // Widened before multiplying: 0x40000000 elements of 4 bytes would come to 0 in 32-bit
    // arithmetic.
    m_pointer = CopyBytes(elements, size_t(count) * elementSize);
    m_type = type | kArrayFlag;
    m_count = count;
}

void CCorePropertyValue::SetGuid(const CoreGuid& guid) {
    Clear();
    // An identifier is wider than m_scalar, so even a single one lives in owned storage and counts
    // as bytes in Assign and Clear.
    m_pointer = CopyBytes(&guid, sizeof(CoreGuid));
    m_type = kGuid;
    m_count = 1;
}

void CCorePropertyValue::SetGuidArray(const CoreGuid* guids, uint32_t count) {
    if (guids == nullptr) {
        Clear();
        return;
    }
    if (count == 0) {
        return;
    }
    if (count == 1) {
        SetGuid(guids[0]);
        return;
    }
    SetArray(kGuid, guids, count, sizeof(CoreGuid));
}

void CCorePropertyValue::SetInterface(ICoreUnknown* object) {
    Clear();
    if (object == nullptr) {
        return;
    }
    object->AddRef();
    m_pointer = object;
    m_type = kInterface;
    m_count = 1;
}

void CCorePropertyValue::SetInterfaceArray(ICoreUnknown* const* objects, uint32_t count) {
    Clear();
    if (objects == nullptr || count == 0) {
        return;
    }
    // A lone null therefore leaves the value empty, while a null within a longer array keeps its
    // place and is counted.
    if (count == 1) {
        SetInterface(objects[0]);
        return;
    }
    auto** copy = new ICoreUnknown*[count];
    for (uint32_t i = 0; i < count; ++i) {
        copy[i] = objects[i];
        if (copy[i] != nullptr) {
            copy[i]->AddRef();
        }
    }
    m_pointer = copy;
    m_type = kInterface | kArrayFlag;
    m_count = count;
}

void CCorePropertyValue::SetBuffer(const void* data, uint32_t length) {
    Clear();
    if (data == nullptr) {
        return;
    }
    // A non-null pointer with length 0 still makes a kBuffer value of count 0, which is not the
    // same as an empty one.
    m_pointer = CopyBytes(data, length);
    m_type = kBuffer;
    m_count = length;
}

void CCorePropertyValue::SetString(const std::string& text) {
    Clear();
    m_pointer = new std::string(text);
    m_type = kString;
    m_count = static_cast<uint32_t>(text.size());
}

bool CCorePropertyValue::GetString(std::string& out) const {
    if (m_type != kString) {
        return false;
    }
    out = *static_cast<const std::string*>(m_pointer);
    return true;
}

// The result points into this value or at what it holds, so it is good only until the value
// changes. For one interface it is the object's own pointer; for an interface array it is the
// array of pointers.
const void* CCorePropertyValue::GetData() const {
    if (m_type == kString) {
        return static_cast<const std::string*>(m_pointer)->data();
    }
    if (IsArray() || m_type == kBuffer || m_type == kGuid || m_type == kInterface) {
        return m_pointer;
    }
    return m_type == kEmpty ? nullptr : &m_scalar;
}

ICoreUnknown* CCorePropertyValue::GetInterface() const {
    // Compares the stored code with its flag, so an interface array answers null.
    return m_type == kInterface ? static_cast<ICoreUnknown*>(m_pointer) : nullptr;
}

void CCorePropertyValue::Assign(const CCorePropertyValue& other) {
    // Without this check Clear would wipe the source before it is copied.
    if (&other == this) {
        return;
    }
    Clear();
    const uint32_t type = other.GetType();
    // Interface arrays cannot be copied as bytes, because each element needs a reference of its
    // own.
    if (other.IsArray() && type == kInterface) {
        SetInterfaceArray(static_cast<ICoreUnknown* const*>(other.m_pointer), other.m_count);
        return;
    }
    if (other.IsArray() || type == kBuffer || type == kGuid) {
        if (other.m_pointer == nullptr) {
            return;
        }
        // An array of three kShort values takes 3 * 2 = 6 bytes; a buffer's count is already its
        // length in bytes.
        size_t size = other.IsArray() ? size_t(other.m_count) * ElementSize(type)
                                      : (type == kBuffer ? other.m_count : sizeof(CoreGuid));
        m_pointer = CopyBytes(other.m_pointer, size);
    } else if (type == kString) {
        if (other.m_pointer == nullptr) {
            return;
        }
        m_pointer = new std::string(*static_cast<const std::string*>(other.m_pointer));
    } else if (type == kInterface) {
        if (other.m_pointer == nullptr) {
            return;
        }
        // The object itself is shared, not duplicated; the added reference is the one Clear
        // releases.
        m_pointer = other.m_pointer;
        static_cast<ICoreUnknown*>(m_pointer)->AddRef();
    } else {
        // All 8 bytes are copied whatever the width, which also covers an empty source.
        m_scalar = other.m_scalar;
    }
    // Takes the stored code rather than type, which has lost the array flag. It is set last, so
    // the early returns above leave this value empty.
    m_type = other.m_type;
    m_count = other.m_count;
}

void CCorePropertyValue::Clear() {
    // The value is emptied before anything is released, so that a release that reaches back
    // into this value finds it empty.
    const uint32_t type = GetType();
    const bool isArray = IsArray();
    const uint32_t count = m_count;
    void* pointer = m_pointer;
    m_pointer = nullptr;
    m_scalar = 0;
    m_type = kEmpty;
    m_count = 0;

    // Must be tested before the general array case below: the elements need releasing, and the
    // storage was allocated as pointers, not bytes.
    if (isArray && type == kInterface) {
        auto** objects = static_cast<ICoreUnknown**>(pointer);
        for (uint32_t i = 0; i < count; ++i) {
            if (objects[i] != nullptr) {
                objects[i]->Release();
            }
        }
        delete[] objects;
    } else if (isArray || type == kBuffer || type == kGuid) {
        // Matches the allocation in CopyBytes, where numeric arrays, buffers and identifiers all
        // come from.
        delete[] static_cast<uint8_t*>(pointer);
    } else if (type == kInterface) {
        if (pointer != nullptr) {
            static_cast<ICoreUnknown*>(pointer)->Release();
        }
    } else if (type == kString) {
        delete static_cast<std::string*>(pointer);
    }
}
