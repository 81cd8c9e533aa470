// Where each element of a flexible-vertex-format vertex lies.
#pragma once

#include <cstdint>

namespace gfx {

struct VertexLayout {
    bool valid = false;
    bool pretransformed = false; // x, y, z, rhw in screen pixels
    uint32_t size = 0;           // bytes of one vertex
    int32_t normal = -1;         // byte offsets, -1 when absent
    int32_t pointSize = -1;
    int32_t diffuse = -1;
    int32_t specular = -1;
    uint32_t texCount = 0;
    int32_t texOffset[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    uint32_t texDims[8] = {};
};

// The layout of a format; not valid for a format without a plain or pre-transformed position.
VertexLayout LayoutOf(uint32_t fvf);

} // namespace gfx
