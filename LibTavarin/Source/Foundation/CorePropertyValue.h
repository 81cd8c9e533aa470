// A small tagged value: a number of one of several widths, a float or double, a byte buffer, a
// 128-bit identifier, a counted interface or a string, the numbers and identifiers also as
// arrays. The value owns what it points to; copies duplicate it (interfaces gain a reference).
#pragma once

#include "Foundation/CoreRefCount.h"

#include <cstdint>
#include <cstring>
#include <string>

class CCorePropertyValue {
public:
    // Type codes. The pairs of one width differ only by their code; the unsigned one comes first.
    enum Type : uint32_t {
        kEmpty = 0,
        kBuffer = 1,
        kByte = 2,   // uint8_t
        kUChar = 3,  // uint8_t
        kChar = 4,   // int8_t
        kUShort = 5, // uint16_t
        kShort = 6,  // int16_t
        kUInt = 7,   // uint32_t
        kInt = 8,    // int32_t: the integers of the improvement definitions
        kUInt64 = 9,
        kInt64 = 10,
        kFloat = 11,
        kDouble = 12,
        kGuid = 13,
        kInterface = 14,
        kString = 15,
    };
    // Marks an array in the stored code.
    static constexpr uint32_t kArrayFlag = 0x80000000u;

    CCorePropertyValue() = default;
    CCorePropertyValue(const CCorePropertyValue& other) { Assign(other); }
    explicit CCorePropertyValue(const std::string& text) { SetString(text); }
    CCorePropertyValue& operator=(const CCorePropertyValue& other) {
        Assign(other);
        return *this;
    }
    virtual ~CCorePropertyValue() { Clear(); }

    // The code without the array flag.
    uint32_t GetType() const { return m_type & ~kArrayFlag; }
    bool IsArray() const { return (m_type & kArrayFlag) != 0; }
    // 1 for a scalar, the length of a string or buffer, the elements of an array, 0 when empty.
    uint32_t GetCount() const { return m_count; }

    void SetByte(uint8_t value) { SetScalar(kByte, &value, sizeof(value)); }
    void SetUChar(uint8_t value) { SetScalar(kUChar, &value, sizeof(value)); }
    void SetChar(int8_t value) { SetScalar(kChar, &value, sizeof(value)); }
    void SetUShort(uint16_t value) { SetScalar(kUShort, &value, sizeof(value)); }
    void SetShort(int16_t value) { SetScalar(kShort, &value, sizeof(value)); }
    void SetUInt(uint32_t value) { SetScalar(kUInt, &value, sizeof(value)); }
    void SetInt(int32_t value) { SetScalar(kInt, &value, sizeof(value)); }
    void SetUInt64(uint64_t value) { SetScalar(kUInt64, &value, sizeof(value)); }
    void SetInt64(int64_t value) { SetScalar(kInt64, &value, sizeof(value)); }
    void SetFloat(float value) { SetScalar(kFloat, &value, sizeof(value)); }
    void SetDouble(double value) { SetScalar(kDouble, &value, sizeof(value)); }
    void SetGuid(const CoreGuid& guid);
    // Holds one reference on the object; null leaves the value empty.
    void SetInterface(ICoreUnknown* object);
    // An owned copy of the bytes; a null pointer leaves the value empty.
    void SetBuffer(const void* data, uint32_t length);
    void SetString(const std::string& text);

    // Arrays: a null pointer or a count of 0 leaves the value empty, one element gives the
    // scalar form, more an owned copy marked as an array.
    void SetByteArray(const uint8_t* values, uint32_t count) { SetArray(kByte, values, count, 1); }
    void SetUCharArray(const uint8_t* values, uint32_t count) { SetArray(kUChar, values, count, 1); }
    void SetCharArray(const int8_t* values, uint32_t count) { SetArray(kChar, values, count, 1); }
    void SetUShortArray(const uint16_t* values, uint32_t count) { SetArray(kUShort, values, count, 2); }
    void SetShortArray(const int16_t* values, uint32_t count) { SetArray(kShort, values, count, 2); }
    void SetUIntArray(const uint32_t* values, uint32_t count) { SetArray(kUInt, values, count, 4); }
    void SetIntArray(const int32_t* values, uint32_t count) { SetArray(kInt, values, count, 4); }
    void SetUInt64Array(const uint64_t* values, uint32_t count) { SetArray(kUInt64, values, count, 8); }
    void SetInt64Array(const int64_t* values, uint32_t count) { SetArray(kInt64, values, count, 8); }
    void SetFloatArray(const float* values, uint32_t count) { SetArray(kFloat, values, count, 4); }
    void SetDoubleArray(const double* values, uint32_t count) { SetArray(kDouble, values, count, 8); }
    // Unlike the others, a non-null pointer with a count of 0 leaves the previous value as it was.
    void SetGuidArray(const CoreGuid* guids, uint32_t count);
    // Each non-null element gains a reference.
    void SetInterfaceArray(ICoreUnknown* const* objects, uint32_t count);

    // Copies the text out of a string value; false for any other value.
    bool GetString(std::string& out) const;
    // The scalar's bytes read as T (T no wider than 8 bytes); meaningful for codes 2-12.
    template <class T> T GetScalar() const {
        static_assert(sizeof(T) <= sizeof(uint64_t));
        T value;
        std::memcpy(&value, &m_scalar, sizeof(T));
        return value;
    }
    // The stored bytes: the scalar itself, or the owned buffer, identifier or array.
    const void* GetData() const;
    // The interface of a code 14 scalar, without a new reference; null otherwise.
    ICoreUnknown* GetInterface() const;

    // Becomes a copy of the other value.
    void Assign(const CCorePropertyValue& other);
    // Frees what the value owns (releasing interfaces) and makes it empty.
    void Clear();

private:
    void SetScalar(uint32_t type, const void* bytes, size_t size);
    void SetArray(uint32_t type, const void* elements, uint32_t count, uint32_t elementSize);
    static uint32_t ElementSize(uint32_t type);

    uint64_t m_scalar = 0;
    void* m_pointer = nullptr; // owned storage: bytes, an identifier, an interface array or a string
    uint32_t m_type = kEmpty;
    uint32_t m_count = 0;
};
