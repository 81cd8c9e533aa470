// Bounding boxes and the x-y plane helpers.
#include "Rendra/BoundBox.h"

#include "Platform/Gfx/GfxMath.h"
#include "Platform/Gfx/Mesh.h"

#include <algorithm>
#include <cstring>

// Keeps an axis-aligned box as two corners and a separate empty flag, and builds boxes by uniting
// points. The flag decides whether the corners count: Union starts afresh from its first point
// while the flag is set, and Set clears it. TransformBy and InitFromMeshSubset rely on this by
// marking the box empty and then feeding it points. The x-y helpers compare the stored corners
// without looking at the flag, so callers must test for an empty box themselves.
CBoundBox& CBoundBox::Set(const gfx::Vec3& low, const gfx::Vec3& high) {
    m_lo = low;
    m_hi = high;
    m_empty = false;
    return *this;
}

gfx::Vec3 CBoundBox::Mid() const {
    return (m_lo + m_hi) * 0.5f;
}

CBoundBox& CBoundBox::Offset(const gfx::Vec3& v) {
    m_lo += v;
    m_hi += v;
    m_empty = false;
    return *this;
}

float CBoundBox::Range(int axis) const {
    switch (axis) {
    case 0:
        return m_hi.x - m_lo.x;
    case 1:
        return m_hi.y - m_lo.y;
    default:
        // An axis other than 0 or 1 gives the z extent.
        return m_hi.z - m_lo.z;
    }
}

void CBoundBox::GetCornerPoints(gfx::Vec3 out[8]) const {
    const gfx::Vec3& l = m_lo;
    const gfx::Vec3& h = m_hi;
    out[0] = {l.x, l.y, l.z};
    out[1] = {h.x, l.y, l.z};
    out[2] = {h.x, h.y, l.z};
    out[3] = {l.x, h.y, l.z};
    out[4] = {l.x, l.y, h.z};
    out[5] = {h.x, l.y, h.z};
    out[6] = {h.x, h.y, h.z};
    out[7] = {l.x, h.y, h.z};
}

void CBoundBox::GetAxisEndpoints(gfx::Vec3 out[6]) const {
    gfx::Vec3 mid = Mid();
    out[0] = {m_hi.x, mid.y, mid.z};
    out[1] = {m_lo.x, mid.y, mid.z};
    out[2] = {mid.x, m_hi.y, mid.z};
    out[3] = {mid.x, m_lo.y, mid.z};
    out[4] = {mid.x, mid.y, m_hi.z};
    out[5] = {mid.x, mid.y, m_lo.z};
}

CBoundBox& CBoundBox::Union(const gfx::Vec3& point) {
    if (m_empty) {
        // The old corners of an empty box must not enter the minimum and maximum below, so the
        // point replaces both.
        return Set(point, point);
    }
    m_lo.x = std::min(m_lo.x, point.x);
    m_lo.y = std::min(m_lo.y, point.y);
    m_lo.z = std::min(m_lo.z, point.z);
    m_hi.x = std::max(m_hi.x, point.x);
    m_hi.y = std::max(m_hi.y, point.y);
    m_hi.z = std::max(m_hi.z, point.z);
    return *this;
}

CBoundBox& CBoundBox::Union(const CBoundBox& other) {
    if (other.m_empty) {
        return *this;
    }
    // Two opposite corners are enough, since together they hold the lowest and highest value on
    // each axis. If this box is empty, the first call seeds it and the second stretches it.
    Union(other.m_lo);
    return Union(other.m_hi);
}

CBoundBox& CBoundBox::Scale(const gfx::Vec3& factors) {
    gfx::Vec3 mid = Mid();
    // Works on half extents around the centre: 2 to 6 with factor 2 has centre 4 and half extent
    // 2, which becomes 4, giving 0 to 8. A factor of 0 flattens the box onto its centre on that
    // axis.
    gfx::Vec3 half = (m_hi - m_lo) * 0.5f;
    gfx::Vec3 scaled(half.x * factors.x, half.y * factors.y, half.z * factors.z);
    return Set(mid - scaled, mid + scaled);
}

CBoundBox& CBoundBox::TransformBy(const gfx::Matrix* matrix) {
    // Transforming the meaningless corners of an empty box would invent bounds out of nothing.
    if (matrix == nullptr || m_empty) {
        return *this;
    }
    // All eight corners are needed because a rotation can make a different one outermost on each
    // axis. A square from -1 to 1 turned 45 degrees about z comes out as about -1.414 to 1.414, so
    // repeated turns can make the box grow.
    gfx::Vec3 corners[8];
    GetCornerPoints(corners);
    // Set after the corners were copied out, so that the first Union drops the old bounds instead
    // of growing them.
    m_empty = true;
    for (const gfx::Vec3& corner : corners) {
        gfx::Vec3 moved;
        gfx::Vec3TransformCoord(&moved, &corner, matrix);
        Union(moved);
    }
    return *this;
}

namespace {

// Below low gives low, above high gives high (tested in that order, so unordered corners still
// give one of them).
float ClampAxis(float v, float low, float high) {
    if (v < low) {
        return low;
    }
    return v > high ? high : v;
}

} // namespace

gfx::Vec3 ClosestPointInBox(const gfx::Vec3& point, const CBoundBox& box) {
    return {ClampAxis(point.x, box.Lo().x, box.Hi().x), ClampAxis(point.y, box.Lo().y, box.Hi().y),
            ClampAxis(point.z, box.Lo().z, box.Hi().z)};
}

gfx::Vec3 ClosestPointInBoxXY(const gfx::Vec3& point, const CBoundBox& box) {
    gfx::Vec3 clamped = ClosestPointInBox(point, box);
    clamped.z = point.z;
    return clamped;
}

bool ContainsXY(const gfx::Vec3& point, const CBoundBox& box) {
    return point.x >= box.Lo().x && point.x <= box.Hi().x && point.y >= box.Lo().y && point.y <= box.Hi().y;
}

bool ContainsXY(const CBoundBox& a, const CBoundBox& b) {
    // Testing two opposite corners covers the whole of a, provided its corners are ordered low to
    // high.
    return ContainsXY(a.Lo(), b) && ContainsXY(a.Hi(), b);
}

bool IntersectsXY(const CBoundBox& a, const CBoundBox& b) {
    const gfx::Vec3& l = a.Lo();
    const gfx::Vec3& h = a.Hi();
    // The z of 0 is a filler; ContainsXY does not read it.
    return ContainsXY(gfx::Vec3(l.x, l.y, 0), b) || ContainsXY(gfx::Vec3(h.x, l.y, 0), b) ||
           ContainsXY(gfx::Vec3(l.x, h.y, 0), b) || ContainsXY(gfx::Vec3(h.x, h.y, 0), b);
}

bool CalcOffsetToFitXY(const CBoundBox& a, const CBoundBox& b, gfx::Vec3* out) {
    gfx::Vec3 offset;
    // With a at 8 to 12 and b at 0 to 10 in x, only the high side sticks out and the offset is 10
    // - 12 = -2. When a is no larger than b, at most one of the two tests per axis applies, so the
    // sums hold a single term.
    if (a.Lo().x < b.Lo().x) {
        offset.x = b.Lo().x - a.Lo().x;
    }
    if (a.Lo().y < b.Lo().y) {
        offset.y += b.Lo().y - a.Lo().y;
    }
    if (a.Hi().x > b.Hi().x) {
        offset.x += b.Hi().x - a.Hi().x;
    }
    if (a.Hi().y > b.Hi().y) {
        offset.y += b.Hi().y - a.Hi().y;
    }
    if (out != nullptr) {
        *out = offset;
    }
    return true;
}

gfx::Result InitFromMeshSubset(gfx::Mesh* mesh, uint32_t first, uint32_t count, CBoundBox* box) {
    if (box != nullptr) {
        // Emptied before the checks, so that each failure return leaves an empty box and not the
        // caller's old bounds.
        box->SetEmpty();
    }
    // Testing first on its own keeps the subtraction from wrapping below zero, and comparing count
    // with the remainder avoids an overflowing first + count. With 100 vertices and first 90, a
    // count of 10 passes and 11 is refused. A count of 0 passes and leaves the box empty with kOk.
    if (mesh == nullptr || box == nullptr || first > mesh->GetNumVertices() || count > mesh->GetNumVertices() - first) {
        return gfx::kInvalidArg;
    }
    void* data = nullptr;
    gfx::Result r = mesh->LockVertexBuffer(gfx::lock::ReadOnly, &data);
    if (gfx::Failed(r)) {
        return r;
    }
    uint32_t stride = mesh->GetNumBytesPerVertex();
    for (uint32_t v = first; v < first + count; ++v) {
        gfx::Vec3 p;
        // The stride comes from the mesh, so the position is copied out as bytes from the start of
        // each vertex. The offset is computed in size_t, which is wider than 32 bits on 64-bit
        // builds.
        std::memcpy(&p, static_cast<const uint8_t*>(data) + static_cast<size_t>(v) * stride, sizeof p);
        box->Union(p);
    }
    mesh->UnlockVertexBuffer();
    return gfx::kOk;
}

gfx::Result InitFromMesh(gfx::Mesh* mesh, CBoundBox* box) {
    // The null mesh has to be caught here, because its vertex count is read before
    // InitFromMeshSubset can make its own check.
    if (mesh == nullptr || box == nullptr) {
        if (box != nullptr) {
            box->SetEmpty();
        }
        return gfx::kInvalidArg;
    }
    return InitFromMeshSubset(mesh, 0, mesh->GetNumVertices(), box);
}
