// The flat ring strip.
#include "Graphics/RingStrip.h"

#include "Platform/Gfx/GfxMath.h"

namespace {

// The member order must follow kFvf: position, normal, then one texture pair.
struct RingStripVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(RingStripVertex) == CRingStrip::kStride);

} // namespace

// The segment count stays, so callers test the buffer to learn whether a strip exists.
void CRingStrip::Release() {
    if (m_vertices != nullptr) {
        m_vertices->Release();
        m_vertices = nullptr;
    }
}

gfx::Result CRingStrip::Build(gfx::Device* device, int32_t segments, float innerRadius, float outerRadius) {
    if (device == nullptr || segments < 1) {
        return gfx::kInvalidArg;
    }
    Release();
    m_segments = segments;
    // One extra pair repeats the first position to close the circle: 64 segments need 65 pairs,
    // 130 vertices or 4160 bytes.
    uint32_t count = static_cast<uint32_t>(segments + 1) * 2;
    gfx::Result r = device->CreateVertexBuffer(count * kStride, 0, kFvf, gfx::Pool::Managed, &m_vertices);
    if (gfx::Failed(r)) {
        m_vertices = nullptr;
        return r;
    }
    void* bits = nullptr;
    r = m_vertices->Lock(0, 0, &bits, 0);
    if (gfx::Failed(r)) {
        return r;
    }
    auto* out = static_cast<RingStripVertex*>(bits);
    // A full turn in radians, divided by the segments.
    const float step = 6.2831855f / static_cast<float>(segments);
    for (int32_t i = 0; i <= segments; ++i) {
        gfx::Matrix rotation;
        gfx::MatrixRotationY(&rotation, static_cast<float>(i) * step);
        gfx::Vec3 unit(1, 0, 0), d;
        gfx::Vec3TransformCoord(&d, &unit, &rotation);
        // The normal points up the Y axis. u runs from 0 at the inner edge to 1 at the outer and v
        // stays 0, so the picture is read along the radius only.
        out[2 * i] = {innerRadius * d.x, innerRadius * d.y, innerRadius * d.z, 0, 1, 0, 0, 0};
        out[2 * i + 1] = {outerRadius * d.x, outerRadius * d.y, outerRadius * d.z, 0, 1, 0, 1, 0};
    }
    return m_vertices->Unlock();
}

gfx::Result CRingStrip::Draw(gfx::Device* device) {
    if (device == nullptr || m_vertices == nullptr) {
        return gfx::kInvalidCall;
    }
    device->SetFVF(kFvf);
    device->SetStreamSource(0, m_vertices, 0, kStride);
    // A strip of n vertices makes n - 2 triangles: 130 give 128, twice the segments.
    return device->DrawPrimitive(gfx::PrimitiveType::TriangleStrip, 0, static_cast<uint32_t>(m_segments * 2));
}
