// Vertex record setters.
#include "Rendra/VertexRecords.h"

namespace {

// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The range tests come
// first because converting a NaN or an out-of-range float to unsigned is undefined. The result
// stays within 0 to 255, so PackColor can shift the channels together without masking.
uint32_t PackChannel(float c) {
    if (c >= 1.0f) {
        return 255;
    }
    if (!(c > 0.0f)) { // zero, negative or not a number
        return 0;
    }
    return static_cast<uint32_t>(c * 255.0f + 0.5f);
}

} // namespace

uint32_t PackColor(const gfx::Color& color) {
    // Opaque red (a 1, r 1, g 0, b 0) packs to 0xFFFF0000.
    return PackChannel(color.a) << 24 | PackChannel(color.r) << 16 | PackChannel(color.g) << 8 | PackChannel(color.b);
}

void UNLITVERTEX::Set(const gfx::Vec3& position, const gfx::Vec3& normal, const gfx::Color& colour,
                      const gfx::Vec2& uv) {
    x = position.x, y = position.y, z = position.z;
    nx = normal.x, ny = normal.y, nz = normal.z;
    color = PackColor(colour);
    u = uv.x, v = uv.y;
}

void LITVERTEX::Set(const gfx::Vec3& position, const gfx::Color& colour, const gfx::Vec2& uv) {
    x = position.x, y = position.y, z = position.z;
    color = PackColor(colour);
    u = uv.x, v = uv.y;
}

void LITCOLOREDVERTEX::Set(const gfx::Vec3& position, const gfx::Color& colour) {
    x = position.x, y = position.y, z = position.z;
    color = PackColor(colour);
}

void VERTEX2D::Set(const gfx::Vec2& position, float w, const gfx::Color& colour, const gfx::Vec2& uv) {
    Set(position.x, position.y, 0.0f, w, colour, uv.x, uv.y);
}

void VERTEX2D::Set(float px, float py, float pz, float w, const gfx::Color& colour, float pu, float pv) {
    // The w argument is stored as it comes, so the caller passes the reciprocal already worked
    // out.
    x = px, y = py, z = pz, rhw = w;
    color = PackColor(colour);
    u = pu, v = pv;
}

void VERTEX2D::SetUV(const gfx::Vec2& uv) {
    u = uv.x, v = uv.y;
}
