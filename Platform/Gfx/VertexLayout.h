// Where each element of a vertex lies, whether the vertex is described by a flexible vertex format
// or by a declaration, and the attribute slot each element feeds in the device's shaders.
#pragma once

#include "Platform/Gfx/VertexDeclaration.h"

#include <cstdint>

namespace gfx {

// Shader attribute slots: position, normal, point size, diffuse, specular, eight texture coordinate
// sets, tangent and binormal. The last slot carries the draw's index.
namespace attrib {
enum : uint32_t {
    Position = 0,
    Normal = 1,
    PointSize = 2,
    Diffuse = 3,
    Specular = 4,
    TexCoord0 = 5,
    Tangent = 13,
    Binormal = 14,
    DrawIndex = 15,
    Count = 16
};
}

struct VertexLayout {
    bool valid = false;
    bool pretransformed = false; // x, y, z, rhw in screen pixels
    uint32_t size = 0;           // bytes of one vertex
    int32_t position = 0;        // byte offsets, -1 when absent
    int32_t normal = -1;
    int32_t pointSize = -1;
    int32_t diffuse = -1;
    int32_t specular = -1;
    uint32_t texCount = 0; // texture coordinate sets 0 .. texCount - 1 that are present
    int32_t texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t texDims[8] = {};
    int32_t tangent = -1;
    int32_t binormal = -1;
    // Data type (elemtype) of the element in each attribute slot; Unused where there is none.
    uint8_t types[attrib::Count] = {elemtype::Unused, elemtype::Unused, elemtype::Unused, elemtype::Unused,
                                    elemtype::Unused, elemtype::Unused, elemtype::Unused, elemtype::Unused,
                                    elemtype::Unused, elemtype::Unused, elemtype::Unused, elemtype::Unused,
                                    elemtype::Unused, elemtype::Unused, elemtype::Unused, elemtype::Unused};

    // Byte offset of the element in an attribute slot, -1 when absent.
    int32_t OffsetOf(uint32_t slot) const;
};

// The layout of a format; not valid for a format without a plain or pre-transformed position.
VertexLayout LayoutOf(uint32_t fvf);
// The layout of stream 0 of a declaration; not valid without a position. Elements the pipeline
// has no slot for (blend weights, fog, ...) are ignored.
VertexLayout LayoutOf(const VertexElement* decl);

} // namespace gfx
