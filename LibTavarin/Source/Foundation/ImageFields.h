// A flat record's saved layout, described once as a table of its fields with the versions each
// lives in, and walked by both the writer and the reader. A record names its fields by member:
//
//     constexpr ImageField<classStar> kStarFields[] = {
//         Field<&classStar::m_starType>(),
//         Field<&classStar::m_pattern>(kVersionPattern), // images before it have no pattern
//     };
//     WriteFields(writer, star, kStarFields);
//     ok = ReadFields(reader, star, kStarFields, version);
//
// Field types: 4-byte integers and floats, bytes, texts (std::string or a char field, both as a
// 4-byte count and the characters), std::array of those (each entry in turn), and with
// TableField a std::array of int32_t preceded by its width in bytes. A field missing from an
// older image starts as zero or empty; a TrailingField may be missing from the end of a short
// image and then starts as zero too. Irregular layouts (spills, swapped triples, nested blocks)
// stay hand-written steps between two tables.
#pragma once

#include "Foundation/SavedImage.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

// Version bounds of a field: the first version that has it, the first that no longer has it.
constexpr int32_t kFirstImageVersion = std::numeric_limits<int32_t>::min();
constexpr int32_t kNoLastImageVersion = std::numeric_limits<int32_t>::max();

template <class Record> struct ImageField {
    void (*write)(ImageWriter& out, const Record& record);
    bool (*read)(ImageReader& in, Record& record);
    // What the field starts as when the image lacks it.
    void (*absent)(Record& record);
    int32_t since = kFirstImageVersion;
    int32_t before = kNoLastImageVersion;

    bool LivesIn(int32_t version) const { return version >= since && version < before; }
    bool LivesNow() const { return before == kNoLastImageVersion; }
};

namespace image_fields {

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <Scalar T> void Write(ImageWriter& out, const T& value) {
    out.Value(value);
}
template <Scalar T> bool Read(ImageReader& in, T& value) {
    return in.Value(value);
}
template <Scalar T> void Clear(T& value) {
    value = T{};
}

inline void Write(ImageWriter& out, const std::string& text) {
    out.Text(text);
}
inline bool Read(ImageReader& in, std::string& text) {
    return in.Text(text);
}
inline void Clear(std::string& text) {
    text.clear();
}

template <size_t N> void Write(ImageWriter& out, const char (&field)[N]) {
    out.TextField(field);
}
template <size_t N> bool Read(ImageReader& in, char (&field)[N]) {
    return in.TextField(field, N);
}
template <size_t N> void Clear(char (&field)[N]) {
    std::memset(field, 0, N);
}

template <class T, size_t N> void Write(ImageWriter& out, const std::array<T, N>& values) {
    for (const T& value : values) {
        Write(out, value);
    }
}
template <class T, size_t N> bool Read(ImageReader& in, std::array<T, N>& values) {
    bool ok = true;
    for (T& value : values) {
        ok = Read(in, value) && ok;
    }
    return ok;
}
template <class T, size_t N> void Clear(std::array<T, N>& values) {
    for (T& value : values) {
        Clear(value);
    }
}

// A scalar read only when its bytes are left; else zero.
template <Scalar T> bool ReadTrailing(ImageReader& in, T& value) {
    if (in.Failed() || in.Remaining() < sizeof(T)) {
        value = T{};
        return true;
    }
    return in.Value(value);
}
template <class T, size_t N> bool ReadTrailing(ImageReader& in, std::array<T, N>& values) {
    bool ok = true;
    for (T& value : values) {
        ok = ReadTrailing(in, value) && ok;
    }
    return ok;
}

template <class> struct MemberOf;
template <class R, class T> struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};
template <auto Member> using RecordOf = typename MemberOf<decltype(Member)>::Record;

} // namespace image_fields

// A field of the record in every version from since up to (not including) before. FieldOf names
// the record where the member is inherited from a base class.
template <class R, auto Member>
constexpr ImageField<R> FieldOf(int32_t since = kFirstImageVersion, int32_t before = kNoLastImageVersion) {
    return {[](ImageWriter& out, const R& record) { image_fields::Write(out, record.*Member); },
            [](ImageReader& in, R& record) { return image_fields::Read(in, record.*Member); },
            [](R& record) { image_fields::Clear(record.*Member); }, since, before};
}
template <auto Member>
constexpr ImageField<image_fields::RecordOf<Member>> Field(int32_t since = kFirstImageVersion,
                                                           int32_t before = kNoLastImageVersion) {
    return FieldOf<image_fields::RecordOf<Member>, Member>(since, before);
}

// A std::array<int32_t, N> preceded by its width in bytes; a width that does not fit the table
// or the image fails the read.
template <auto Member>
constexpr ImageField<image_fields::RecordOf<Member>> TableField(int32_t since = kFirstImageVersion,
                                                                int32_t before = kNoLastImageVersion) {
    using R = image_fields::RecordOf<Member>;
    return {[](ImageWriter& out, const R& record) { out.Table((record.*Member).data(), (record.*Member).size()); },
            [](ImageReader& in, R& record) { return in.ReadTable((record.*Member).data(), (record.*Member).size()); },
            [](R& record) { image_fields::Clear(record.*Member); }, since, before};
}

// A field that short images leave out at their end: read when its bytes are left, else zero.
template <auto Member> constexpr ImageField<image_fields::RecordOf<Member>> TrailingField() {
    using R = image_fields::RecordOf<Member>;
    return {[](ImageWriter& out, const R& record) { image_fields::Write(out, record.*Member); },
            [](ImageReader& in, R& record) { return image_fields::ReadTrailing(in, record.*Member); },
            [](R& record) { image_fields::Clear(record.*Member); }, kFirstImageVersion, kNoLastImageVersion};
}

// Writes the fields of today's layout.
template <class Record>
void WriteFields(ImageWriter& out, const Record& record, std::span<const ImageField<Record>> fields) {
    for (const ImageField<Record>& field : fields) {
        if (field.LivesNow()) {
            field.write(out, record);
        }
    }
}

// Reads the fields of that version's layout; a field the version lacks starts as zero or empty.
// False when a field could not be read (the record then holds what was read, zero past it).
template <class Record>
bool ReadFields(ImageReader& in, Record& record, std::span<const ImageField<Record>> fields, int32_t version) {
    bool ok = true;
    for (const ImageField<Record>& field : fields) {
        if (field.LivesIn(version)) {
            ok = field.read(in, record) && ok;
        } else {
            field.absent(record);
        }
    }
    return ok;
}

template <class Record, size_t N>
void WriteFields(ImageWriter& out, const Record& record, const ImageField<Record> (&fields)[N]) {
    WriteFields(out, record, std::span<const ImageField<Record>>(fields));
}
template <class Record, size_t N>
bool ReadFields(ImageReader& in, Record& record, const ImageField<Record> (&fields)[N], int32_t version) {
    return ReadFields(in, record, std::span<const ImageField<Record>>(fields), version);
}
