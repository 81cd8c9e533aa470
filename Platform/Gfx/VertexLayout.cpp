// Flexible vertex formats to element offsets.
#include "Platform/Gfx/VertexLayout.h"

#include "Platform/Gfx/GfxTypes.h"

namespace gfx {

VertexLayout LayoutOf(uint32_t format) {
    VertexLayout l;
    uint32_t position = format & fvf::PositionMask;
    if (position == fvf::Xyz) {
        l.size = 12;
    } else if (position == fvf::XyzRhw) {
        l.size = 16;
        l.pretransformed = true;
    } else {
        return l;
    }
    if (format & fvf::Normal) {
        l.normal = static_cast<int32_t>(l.size);
        l.size += 12;
    }
    if (format & fvf::PSize) {
        l.pointSize = static_cast<int32_t>(l.size);
        l.size += 4;
    }
    if (format & fvf::Diffuse) {
        l.diffuse = static_cast<int32_t>(l.size);
        l.size += 4;
    }
    if (format & fvf::Specular) {
        l.specular = static_cast<int32_t>(l.size);
        l.size += 4;
    }
    l.texCount = (format & fvf::TexCountMask) >> fvf::TexCountShift;
    if (l.texCount > 8) {
        return l;
    }
    static const uint32_t kDims[4] = {2, 3, 4, 1};
    for (uint32_t i = 0; i < l.texCount; ++i) {
        l.texOffset[i] = static_cast<int32_t>(l.size);
        l.texDims[i] = kDims[(format >> (16 + 2 * i)) & 3];
        l.size += 4 * l.texDims[i];
    }
    l.valid = true;
    return l;
}

} // namespace gfx
