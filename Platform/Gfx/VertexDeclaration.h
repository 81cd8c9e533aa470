// Vertex declarations: a vertex described element by element (stream, byte offset, data type and
// what the element means), the conversions to and from flexible vertex formats, and the
// declaration object the device draws with.
#pragma once

#include "Platform/Gfx/GfxResult.h"
#include "Platform/Gfx/RefCounted.h"

#include <cstdint>
#include <vector>

namespace gfx {

// Data types of an element.
namespace elemtype {
enum : uint8_t {
    Float1 = 0,
    Float2 = 1,
    Float3 = 2,
    Float4 = 3,
    Color = 4, // 32-bit ARGB, read as four normalised channels
    UByte4 = 5,
    Short2 = 6,
    Short4 = 7,
    UByte4N = 8,
    Short2N = 9,
    Short4N = 10,
    UShort2N = 11,
    UShort4N = 12,
    Float16x2 = 15,
    Float16x4 = 16,
    Unused = 17
};
}

// What an element means to the pipeline.
namespace elemusage {
enum : uint8_t {
    Position = 0,
    BlendWeight = 1,
    BlendIndices = 2,
    Normal = 3,
    PSize = 4,
    TexCoord = 5,
    Tangent = 6,
    Binormal = 7,
    TessFactor = 8,
    PositionT = 9,
    Color = 10,
    Fog = 11,
    Depth = 12,
    Sample = 13
};
}

// How a tessellator would make the element; drawing reads every element as stored.
namespace elemmethod {
enum : uint8_t { Default = 0, PartialU = 1, PartialV = 2, CrossUV = 3, UV = 4, Lookup = 5, LookupPresampled = 6 };
}

struct VertexElement {
    uint16_t stream = 0;
    uint16_t offset = 0;
    uint8_t type = elemtype::Float3;
    uint8_t method = elemmethod::Default;
    uint8_t usage = elemusage::Position;
    uint8_t usageIndex = 0;
    bool operator==(const VertexElement&) const = default;
};

// The element that ends every declaration.
constexpr VertexElement kDeclEnd = {0xFF, 0, elemtype::Unused, 0, 0, 0};
// Elements a declaration may hold, its end marker included.
constexpr uint32_t kMaxDeclLength = 65;

inline bool IsDeclEnd(const VertexElement& e) {
    return e.stream == 0xFF && e.type == elemtype::Unused;
}

// Bytes of an element of a type; 0 for an unknown type.
uint32_t ElementTypeSize(uint8_t type);
// Elements before the end marker (at most kMaxDeclLength - 1 are looked at).
uint32_t DeclLength(const VertexElement* decl);
// Bytes of one vertex of a stream: the end of its furthest element.
uint32_t DeclVertexSize(const VertexElement* decl, uint32_t stream);
// The declaration of a flexible vertex format, end marker included; kInvalidCall for a format
// without a position or with more than eight texture coordinate sets.
Result DeclaratorFromFVF(uint32_t fvf, VertexElement out[kMaxDeclLength]);
// The flexible vertex format a declaration is the layout of; kInvalidCall when it is none (other
// order, gaps, types or usages a format cannot express).
Result FVFFromDeclarator(const VertexElement* decl, uint32_t* fvf);
// Bytes of one vertex of a format; 0 for a format without a position.
uint32_t FVFVertexSize(uint32_t fvf);

class VertexDeclaration : public RefCounted {
public:
    // kInvalidCall for a null list, a missing end marker, an unknown type or overlapping elements.
    static Result Create(const VertexElement* elements, VertexDeclaration** out);

    // Copies the elements and the end marker into out (when given) and their count, marker
    // included, into count.
    Result GetDeclaration(VertexElement* out, uint32_t* count) const;
    const std::vector<VertexElement>& Elements() const { return m_elements; }
    // The equivalent flexible vertex format, or 0 when there is none.
    uint32_t Fvf() const { return m_fvf; }

private:
    VertexDeclaration() = default;
    std::vector<VertexElement> m_elements; // without the end marker
    uint32_t m_fvf = 0;
};

} // namespace gfx
