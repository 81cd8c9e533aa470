// Uniform cubic B-spline paths.
#include "Rendra/BSplineMotionPath.h"

#include "Platform/Gfx/GfxMath.h"

#include <algorithm>
#include <new>

// Keeps control points in fixed-size blocks and evaluates the curve one cubic piece at a time.
// GetPosition turns a distance into a piece and a parameter t by using up the stored lengths, and
// PiecePoint blends four neighbouring points there; RenderDebug samples the same blend. AddPoint
// and RemovePoints adjust m_count and m_totalLength together, so a change to one must keep the
// other in step.
IBSplineMotionPath* CreateBSplineMotionPath() {
    auto* path = new (std::nothrow) CBSplineMotionPath();
    if (path != nullptr) {
        path->AddRef();
    }
    return path;
}

void CBSplineMotionPath::AddPoint(const gfx::Vec3* position, float length) {
    if (position == nullptr) {
        return;
    }
    // Removing points frees no block, so a new one is needed when the held ones are full: at
    // counts 0, 4096, 8192 and so on.
    if (m_count == m_blocks.size() * kBlockPoints) {
        m_blocks.push_back(std::make_unique<SplinePoint[]>(kBlockPoints));
    }
    Point(m_count++) = {*position, length};
    m_totalLength += length;
}

void CBSplineMotionPath::RemovePoints(uint32_t n) {
    size_t k = std::min<size_t>(n, m_count);
    for (size_t i = 0; i < k; ++i) {
        m_totalLength -= Point(--m_count).length;
    }
}

// Needs at least one point, as the clamp has no valid range on an empty path. The weights are 1/6,
// 4/6, 1/6, 0 at t = 0 and 0, 1/6, 4/6, 1/6 at t = 1, so a piece ends where the next begins.
gfx::Vec3 CBSplineMotionPath::PiecePoint(int piece, float t) const {
    int last = static_cast<int>(m_count) - 1;
    auto at = [&](int k) -> const gfx::Vec3& { return Point(static_cast<size_t>(std::clamp(k, 0, last))).position; };
    float t2 = t * t, t3 = t2 * t, s = 1.0f - t;
    float b0 = s * s * s / 6.0f;
    float b1 = (3.0f * t3 - 6.0f * t2 + 4.0f) / 6.0f;
    float b2 = (-3.0f * t3 + 3.0f * t2 + 3.0f * t + 1.0f) / 6.0f;
    float b3 = t3 / 6.0f;
    return at(piece - 2) * b0 + at(piece - 1) * b1 + at(piece) * b2 + at(piece + 1) * b3;
}

void CBSplineMotionPath::GetPosition(float distance, gfx::Vec3* outPosition, gfx::Vec3* outDirection,
                                     float* outSquaredLength) {
    if (outPosition == nullptr || m_count == 0) {
        return;
    }
    size_t i = 0;
    float s = distance;
    // With lengths 0, 0, 10, 10 and distance 15 this stops at i = 3 with s = 5, so t is 0.5.
    while (i < m_count && s > Point(i).length) {
        s -= Point(i).length;
        ++i;
    }
    if (i == m_count) {
        return;
    }
    int piece = static_cast<int>(i);
    float length = Point(i).length;
    float t = length > 0.000001f ? s / length : s;
    *outPosition = PiecePoint(piece, t);
    if (outDirection == nullptr) {
        return;
    }
    gfx::Vec3 direction;
    if (t > 0.00001f) {
        // A backward difference; for t below 0.1 it extends this piece's cubic below 0 instead of
        // entering the previous piece.
        direction = *outPosition - PiecePoint(piece, t - 0.1f);
    } else if (m_count >= 2) {
        direction = Point(1).position - Point(0).position;
    } else {
        *outDirection = {};
        if (outSquaredLength != nullptr) {
            *outSquaredLength = 0.0f;
        }
        return;
    }
    if (outSquaredLength != nullptr) {
        *outSquaredLength = gfx::Vec3LengthSq(&direction);
    }
    gfx::Vec3Normalize(outDirection, &direction);
}

void CBSplineMotionPath::GetPoint(uint32_t index, gfx::Vec3* out) {
    if (out != nullptr && index < m_count) {
        *out = Point(index).position;
    }
}

void CBSplineMotionPath::Reverse() {
    for (size_t i = 0, j = m_count; i + 1 < j; ++i, --j) {
        std::swap(Point(i), Point(j - 1));
    }
}

gfx::Result CBSplineMotionPath::RenderDebug(gfx::Device* device) {
    if (device == nullptr) {
        return gfx::kPointer;
    }
    int n = static_cast<int>(m_count);
    if (n >= 5) {
        m_debugStrip.clear();
        const gfx::Color white(1, 1, 1, 1);
        for (int piece = 2; piece <= n - 2; ++piece) {
            // Ten samples, t from 0 by 0.1 while t + 0.1 stays below 1.
            float t = 0.0f;
            for (int k = 0; k < 10; ++k, t += 0.1f) {
                LITCOLOREDVERTEX v;
                v.Set(PiecePoint(piece, t), white);
                m_debugStrip.push_back(v);
            }
        }
    }
    device->SetTexture(0, nullptr);
    if (m_debugStrip.size() < 2) {
        return gfx::kOk;
    }
    // A strip has one line fewer than vertices: five points give pieces 2 and 3, 20 vertices and
    // 19 lines.
    return device->DrawPrimitiveUP(gfx::PrimitiveType::LineStrip, static_cast<uint32_t>(m_debugStrip.size() - 1),
                                   m_debugStrip.data(), sizeof(LITCOLOREDVERTEX));
}
