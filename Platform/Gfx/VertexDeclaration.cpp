// Vertex declarations and their conversions to and from flexible vertex formats.
#include "Platform/Gfx/VertexDeclaration.h"

#include "Platform/Gfx/GfxTypes.h"

#include <algorithm>
#include <new>

namespace gfx {

// Translates between two descriptions of a vertex, a list of elements and a packed format code,
// and builds checked declaration objects from lists. The byte sizes here drive the rest: offsets,
// vertex sizes and the overlap test come from them, and 0 marks a type that Create refuses.
// DeclaratorFromFVF lays elements out in one fixed order and FVFFromDeclarator accepts just that
// order, so the two must change together. Create validates a list, copies it without its end
// marker and stores the matching format code if there is one.
uint32_t ElementTypeSize(uint8_t type) {
    switch (type) {
    case elemtype::Float1:
    case elemtype::Color:
    case elemtype::UByte4:
    case elemtype::Short2:
    case elemtype::UByte4N:
    case elemtype::Short2N:
    case elemtype::UShort2N:
    case elemtype::Float16x2:
        return 4;
    case elemtype::Float2:
    case elemtype::Short4:
    case elemtype::Short4N:
    case elemtype::UShort4N:
    case elemtype::Float16x4:
        return 8;
    case elemtype::Float3:
        return 12;
    case elemtype::Float4:
        return 16;
    default:
        return 0;
    }
}

// A null list has length 0. The scan stops at 64 elements even if no marker was met, so a result
// of 64 does not prove the list is terminated; Create looks at the element at that index to find
// out.
uint32_t DeclLength(const VertexElement* decl) {
    uint32_t n = 0;
    while (decl != nullptr && n < kMaxDeclLength - 1 && !IsDeclEnd(decl[n])) {
        ++n;
    }
    return n;
}

// Takes the largest end offset, not the sum of sizes, so gaps count and element order does not
// matter. A Float3 at 0 and a Float2 at 16 give max(12, 24) = 24.
uint32_t DeclVertexSize(const VertexElement* decl, uint32_t stream) {
    uint32_t size = 0;
    for (uint32_t i = 0, n = DeclLength(decl); i < n; ++i) {
        if (decl[i].stream == stream) {
            size = std::max(size, decl[i].offset + ElementTypeSize(decl[i].type));
        }
    }
    return size;
}

namespace {

// Data type of texture coordinate set i of a format.
uint8_t TexCoordType(uint32_t fvfCode, uint32_t set) {
    // Indexed by the two-bit size code, not by the number of floats: code 0 means two floats and
    // code 3 means one. Set 0 has its code in bits 16 and 17, set 1 in bits 18 and 19.
    static const uint8_t kTypes[4] = {elemtype::Float2, elemtype::Float3, elemtype::Float4, elemtype::Float1};
    return kTypes[(fvfCode >> (16 + 2 * set)) & 3];
}

} // namespace

// At most 13 elements are written (position, normal, point size, two colours, eight texture sets)
// plus the marker, so the output array cannot overflow. On failure the array is left untouched.
Result DeclaratorFromFVF(uint32_t code, VertexElement out[kMaxDeclLength]) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    uint32_t position = code & fvf::PositionMask;
    uint32_t texCount = (code & fvf::TexCountMask) >> fvf::TexCountShift;
    if ((position != fvf::Xyz && position != fvf::XyzRhw) || texCount > 8) {
        return kInvalidCall;
    }
    uint32_t n = 0;
    uint16_t offset = 0;
    // Elements are packed in the order of the calls below, since each one starts where the last
    // ended. Position, normal, diffuse and one two-float texture set land at 0, 12, 24 and 28, for
    // a vertex of 36 bytes.
    auto add = [&](uint8_t type, uint8_t usage, uint8_t index) {
        out[n++] = VertexElement{0, offset, type, elemmethod::Default, usage, index};
        offset = static_cast<uint16_t>(offset + ElementTypeSize(type));
    };
    if (position == fvf::Xyz) {
        add(elemtype::Float3, elemusage::Position, 0);
    } else {
        add(elemtype::Float4, elemusage::PositionT, 0);
    }
    if (code & fvf::Normal) {
        add(elemtype::Float3, elemusage::Normal, 0);
    }
    if (code & fvf::PSize) {
        add(elemtype::Float1, elemusage::PSize, 0);
    }
    if (code & fvf::Diffuse) {
        add(elemtype::Color, elemusage::Color, 0);
    }
    if (code & fvf::Specular) {
        add(elemtype::Color, elemusage::Color, 1);
    }
    for (uint32_t i = 0; i < texCount; ++i) {
        add(TexCoordType(code, i), elemusage::TexCoord, static_cast<uint8_t>(i));
    }
    out[n] = kDeclEnd;
    return kOk;
}

// Walks the list once, offering each element the format could hold next, in the order
// DeclaratorFromFVF writes them. After the null check the output is 0 until the whole list has
// matched.
Result FVFFromDeclarator(const VertexElement* decl, uint32_t* out) {
    if (decl == nullptr || out == nullptr) {
        return kInvalidCall;
    }
    *out = 0;
    uint32_t n = DeclLength(decl), i = 0, offset = 0, code = 0;
    // Takes the next element when it is the one the format would hold at this place.
    auto take = [&](uint8_t type, uint8_t usage, uint8_t index) {
        // Comparing with the running offset is what rejects gaps and reordered elements. The
        // method field is not compared.
        if (i < n && decl[i].stream == 0 && decl[i].offset == offset && decl[i].type == type &&
            decl[i].usage == usage && decl[i].usageIndex == index) {
            offset += ElementTypeSize(type);
            ++i;
            return true;
        }
        return false;
    };
    if (take(elemtype::Float3, elemusage::Position, 0)) {
        code = fvf::Xyz;
    } else if (take(elemtype::Float4, elemusage::PositionT, 0)) {
        code = fvf::XyzRhw;
    } else {
        return kInvalidCall;
    }
    if (take(elemtype::Float3, elemusage::Normal, 0)) {
        code |= fvf::Normal;
    }
    if (take(elemtype::Float1, elemusage::PSize, 0)) {
        code |= fvf::PSize;
    }
    if (take(elemtype::Color, elemusage::Color, 0)) {
        code |= fvf::Diffuse;
    }
    if (take(elemtype::Color, elemusage::Color, 1)) {
        code |= fvf::Specular;
    }
    // The inverse of kTypes in TexCoordType: Float1 has value 0 and maps to code 3, where kTypes
    // holds Float1.
    static const uint32_t kSizeCodes[4] = {3, 0, 1, 2}; // Float1 .. Float4
    uint32_t sets = 0;
    while (sets < 8 && i < n) {
        uint8_t type = decl[i].type;
        // The type must be tested first, because it indexes the four-entry kSizeCodes below. The
        // set number must match too, so sets have to run 0, 1, 2 without a hole.
        if (type > elemtype::Float4 || !take(type, elemusage::TexCoord, static_cast<uint8_t>(sets))) {
            break;
        }
        code |= kSizeCodes[type] << (16 + 2 * sets);
        ++sets;
    }
    // Anything left over is an element the format cannot express at that place, so a partial match
    // is refused.
    if (i != n) {
        return kInvalidCall;
    }
    *out = code | (sets << fvf::TexCountShift);
    return kOk;
}

uint32_t FVFVertexSize(uint32_t code) {
    VertexElement decl[kMaxDeclLength];
    if (Failed(DeclaratorFromFVF(code, decl))) {
        return 0;
    }
    return DeclVertexSize(decl, 0);
}

Result VertexDeclaration::Create(const VertexElement* elements, VertexDeclaration** out) {
    if (out == nullptr) {
        return kInvalidCall;
    }
    *out = nullptr;
    if (elements == nullptr) {
        return kInvalidCall;
    }
    uint32_t n = DeclLength(elements);
    // The index is at most 64, the last place a marker may stand.
    if (!IsDeclEnd(elements[n])) {
        return kInvalidCall;
    }
    for (uint32_t i = 0; i < n; ++i) {
        const VertexElement& e = elements[i];
        if (ElementTypeSize(e.type) == 0 || e.stream >= 16) {
            return kInvalidCall;
        }
        for (uint32_t j = 0; j < i; ++j) {
            const VertexElement& o = elements[j];
            // Byte ranges are half open: a Float3 at 0 ends at 12, so an element at 12 is accepted
            // and one at 8 overlaps.
            bool overlap = o.stream == e.stream && o.offset < e.offset + ElementTypeSize(e.type) &&
                           e.offset < o.offset + ElementTypeSize(o.type);
            // Unlike overlap, a repeated usage and index is refused even when the two elements are
            // in different streams.
            bool sameMeaning = o.usage == e.usage && o.usageIndex == e.usageIndex;
            if (overlap || sameMeaning) {
                return kInvalidCall;
            }
        }
    }
    auto* decl = new (std::nothrow) VertexDeclaration();
    if (decl == nullptr) {
        return kOutOfMemory;
    }
    decl->m_elements.assign(elements, elements + n);
    uint32_t code = 0;
    // Having no equivalent format is not an error; m_fvf then stays 0.
    if (Succeeded(FVFFromDeclarator(elements, &code))) {
        decl->m_fvf = code;
    }
    *out = decl;
    return kOk;
}

// Call with a null out to learn the count, then again with room for that many elements. The
// incoming value of count is not read, so a short buffer is not detected.
Result VertexDeclaration::GetDeclaration(VertexElement* out, uint32_t* count) const {
    if (count == nullptr) {
        return kInvalidCall;
    }
    *count = static_cast<uint32_t>(m_elements.size()) + 1;
    if (out != nullptr) {
        std::copy(m_elements.begin(), m_elements.end(), out);
        out[m_elements.size()] = kDeclEnd;
    }
    return kOk;
}

} // namespace gfx
