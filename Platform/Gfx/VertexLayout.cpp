// Vertex formats and declarations to element offsets and attribute slots.
#include "Platform/Gfx/VertexLayout.h"

#include "Platform/Gfx/GfxTypes.h"

namespace gfx {

// Turns a vertex description into byte offsets that can be looked up by shader attribute slot. A
// format code is first expanded to an element list, so both kinds of input go through the same
// loop over stream 0. That loop fills the named offset fields and the per-slot types together, and
// this lookup maps a slot back to its field. A new slot therefore needs a case in both places.
int32_t VertexLayout::OffsetOf(uint32_t slot) const {
    switch (slot) {
    case attrib::Position:
        return position;
    case attrib::Normal:
        return normal;
    case attrib::PointSize:
        return pointSize;
    case attrib::Diffuse:
        return diffuse;
    case attrib::Specular:
        return specular;
    case attrib::Tangent:
        return tangent;
    case attrib::Binormal:
        return binormal;
    default:
        if (slot >= attrib::TexCoord0 && slot < attrib::TexCoord0 + 8) {
            return texOffset[slot - attrib::TexCoord0];
        }
        return -1;
    }
}

// A refused format yields a default layout, whose valid flag is false.
VertexLayout LayoutOf(uint32_t format) {
    VertexElement decl[kMaxDeclLength];
    if (Failed(DeclaratorFromFVF(format, decl))) {
        return VertexLayout();
    }
    return LayoutOf(decl);
}

// If two elements share a usage and index, the later one overwrites the earlier.
VertexLayout LayoutOf(const VertexElement* decl) {
    VertexLayout l;
    bool hasPosition = false;
    uint32_t texPresent = 0;
    for (uint32_t i = 0, n = DeclLength(decl); i < n; ++i) {
        const VertexElement& e = decl[i];
        if (e.stream != 0) {
            continue;
        }
        auto offset = static_cast<int32_t>(e.offset);
        // Stays -1 for elements without a slot, which keeps them out of the types array.
        int32_t slot = -1;
        switch (e.usage) {
        case elemusage::Position:
        case elemusage::PositionT:
            if (e.usageIndex == 0) {
                slot = attrib::Position;
                l.position = offset;
                l.pretransformed = e.usage == elemusage::PositionT;
                hasPosition = true;
            }
            break;
        case elemusage::Normal:
            if (e.usageIndex == 0) {
                slot = attrib::Normal;
                l.normal = offset;
            }
            break;
        case elemusage::PSize:
            slot = attrib::PointSize;
            l.pointSize = offset;
            break;
        case elemusage::Color:
            if (e.usageIndex == 0) {
                slot = attrib::Diffuse;
                l.diffuse = offset;
            } else if (e.usageIndex == 1) {
                slot = attrib::Specular;
                l.specular = offset;
            }
            break;
        case elemusage::TexCoord:
            if (e.usageIndex < 8) {
                slot = static_cast<int32_t>(attrib::TexCoord0 + e.usageIndex);
                l.texOffset[e.usageIndex] = offset;
                // Float1 to Float4 have values 0 to 3, so the value plus one is the component
                // count; other types are recorded as 2.
                l.texDims[e.usageIndex] = e.type <= elemtype::Float4 ? e.type + 1u : 2u;
                texPresent |= 1u << e.usageIndex;
            }
            break;
        case elemusage::Tangent:
            if (e.usageIndex == 0) {
                slot = attrib::Tangent;
                l.tangent = offset;
            }
            break;
        case elemusage::Binormal:
            if (e.usageIndex == 0) {
                slot = attrib::Binormal;
                l.binormal = offset;
            }
            break;
        default:
            break;
        }
        if (slot >= 0) {
            l.types[slot] = e.type;
        }
    }
    // Counts the unbroken run from set 0. With sets 0, 1 and 3 present the count is 2, though the
    // offset of set 3 is still recorded.
    while (l.texCount < 8 && (texPresent & (1u << l.texCount)) != 0) {
        ++l.texCount;
    }
    // Skipped elements of stream 0 count here as well, because they still take up room between
    // vertices.
    l.size = DeclVertexSize(decl, 0);
    l.valid = hasPosition;
    return l;
}

} // namespace gfx
