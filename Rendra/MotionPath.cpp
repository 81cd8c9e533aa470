// Segment paths and the Bezier curve functions.
#include "Rendra/MotionPath.h"

#include "Platform/Gfx/GfxMath.h"

#include <cmath>
#include <new>

namespace {

// Line pieces drawn for each Bezier segment.
constexpr int kCurvePieces = 1000;

float Distance(const gfx::Vec3& a, const gfx::Vec3& b) {
    gfx::Vec3 d = b - a;
    return gfx::Vec3Length(&d);
}

gfx::Vec3 Normalised(const gfx::Vec3& v) {
    gfx::Vec3 out;
    gfx::Vec3Normalize(&out, &v);
    return out;
}

// Callers must keep t within 0 to 1, since CubicBezierCurve writes nothing for a value below or
// above that range.
gfx::Vec3 CurveAt(const MotionPathSegment& s, float t) {
    gfx::Vec3 p;
    CubicBezierCurve(&p, t, &s.start, &s.control1, &s.control2, &s.end);
    return p;
}

} // namespace

gfx::Vec3* CubicBezierCurve(gfx::Vec3* out, float t, const gfx::Vec3* p0, const gfx::Vec3* p1, const gfx::Vec3* p2,
                            const gfx::Vec3* p3) {
    if (out == nullptr || p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr || t < 0.0f || t > 1.0f) {
        return nullptr;
    }
    float s = 1.0f - t;
    // The four weights add up to 1: t = 0.5 gives 0.125, 0.375, 0.375 and 0.125, while t = 0
    // leaves only p0 and t = 1 only p3. The new point is complete before it is assigned, so out
    // may be one of the input points.
    float b0 = s * s * s, b1 = 3.0f * t * s * s, b2 = 3.0f * t * t * s, b3 = t * t * t;
    *out = {b0 * p0->x + b1 * p1->x + b2 * p2->x + b3 * p3->x, b0 * p0->y + b1 * p1->y + b2 * p2->y + b3 * p3->y,
            b0 * p0->z + b1 * p1->z + b2 * p2->z + b3 * p3->z};
    return out;
}

float CubicBezierCurveLength(const gfx::Vec3* p0, const gfx::Vec3* p1, const gfx::Vec3* p2, const gfx::Vec3* p3) {
    if (p0 == nullptr || p1 == nullptr || p2 == nullptr || p3 == nullptr) {
        return 0.0f;
    }
    // For (0,0,0), (0,1,0), (1,1,0), (1,0,0) the polygon measures 3 and the chord 1, which gives
    // 2.
    return (Distance(*p0, *p1) + Distance(*p1, *p2) + Distance(*p2, *p3) + Distance(*p0, *p3)) / 2.0f;
}

IMotionPath* CreateMotionPath() {
    auto* path = new (std::nothrow) CMotionPath();
    if (path != nullptr) {
        path->AddRef();
    }
    return path;
}

gfx::Result CMotionPath::AddSegment(const MotionPathSegment* segment) {
    if (segment == nullptr) {
        return gfx::kPointer;
    }
    Segment s{*segment, 0.0f};
    // Every kind other than kBezier is measured as a straight line. The segment is stored as a
    // copy, and its start is not compared with the end of the one before.
    s.length = segment->kind == MotionPathSegment::kBezier
                   ? CubicBezierCurveLength(&segment->start, &segment->control1, &segment->control2, &segment->end)
                   : Distance(segment->start, segment->end);
    m_segments.push_back(s);
    m_totalLength += s.length;
    // Rebuilds the lines of all segments, not just the new one, so each add costs more as curves
    // gather.
    RebuildDebugLines();
    return gfx::kOk;
}

void CMotionPath::RebuildDebugLines() {
    // A line gives its two ends; a curve gives pairs of consecutive points along its own curve, so
    // every vertex pair of the list is one piece of this segment.
    m_debugLines.clear();
    LITCOLOREDVERTEX v;
    v.color = m_debugColor;
    auto add = [&](const gfx::Vec3& p) {
        v.x = p.x, v.y = p.y, v.z = p.z;
        m_debugLines.push_back(v);
    };
    for (const Segment& s : m_segments) {
        if (s.shape.kind == MotionPathSegment::kBezier) {
            gfx::Vec3 previous = s.shape.start;
            // The last step is 1000 / 1000, exactly 1, so the drawn curve reaches its end without
            // leaving the range CurveAt accepts. Each curve adds 2000 vertices.
            for (int k = 1; k <= kCurvePieces; ++k) {
                gfx::Vec3 next = CurveAt(s.shape, static_cast<float>(k) / kCurvePieces);
                add(previous);
                add(next);
                previous = next;
            }
        } else {
            add(s.shape.start);
            add(s.shape.end);
        }
    }
}

gfx::Result CMotionPath::GetPosition(float fraction, gfx::Vec3* outPosition, gfx::Vec3* outDirection) {
    if (m_segments.empty()) {
        if (outPosition != nullptr) {
            *outPosition = {};
        }
        if (outDirection != nullptr) {
            *outDirection = {};
        }
        return gfx::kFail;
    }
    // Wrapping takes away whole laps at once (1 itself stays 1), so that a huge fraction cannot
    // keep a lap-by-lap loop going; before the start the path gives its start.
    if (m_looping && fraction > 1.0f && std::isfinite(fraction)) {
        // 2.25 becomes 2.25 - 3 + 1 = 0.25, and 2 becomes 2 - 2 + 1 = 1, the end of the lap rather
        // than its start.
        fraction = fraction - std::ceil(fraction) + 1.0f;
    }
    if (fraction < 0.0f) {
        fraction = 0.0f;
    }
    float d = fraction * m_totalLength;
    for (const Segment& s : m_segments) {
        // With lengths 2 and 3, fraction 0.6 gives d = 3; the first segment takes 2, and the
        // remaining 1 lies a third of the way along the second. Because an equal distance also
        // moves on, a segment of length 0 is passed over and never divides below. Fraction 1 uses
        // up both segments and is answered after the loop.
        if (d >= s.length) {
            d -= s.length;
            continue;
        }
        float u = d / s.length;
        const MotionPathSegment& shape = s.shape;
        gfx::Vec3 position, direction;
        if (shape.kind == MotionPathSegment::kBezier) {
            // Here u is the curve's own parameter, not a measured distance, so equal steps of the
            // fraction need not cover equal distances along a curve.
            position = CurveAt(shape, u);
            if (outDirection != nullptr) {
                // The heading points to a spot one percent further on: u = 0.5 looks at 0.505.
                // From 0.99 upward it looks at 1, which keeps the parameter in range.
                gfx::Vec3 ahead = CurveAt(shape, u < 0.99f ? u * 1.01f : 1.0f);
                gfx::Vec3 step = ahead - position;
                // A step too short to give a reliable direction yields the positive z axis instead
                // of being normalised.
                direction = gfx::Vec3Length(&step) > 0.000001f ? Normalised(step) : gfx::Vec3(0, 0, 1);
            }
        } else {
            position = shape.start + (shape.end - shape.start) * u;
            direction = Normalised(shape.end - shape.start);
        }
        if (outPosition != nullptr) {
            *outPosition = position;
        }
        if (outDirection != nullptr) {
            *outDirection = direction;
        }
        return gfx::kOk;
    }
    // Past the end: the last segment's end and its heading there.
    const MotionPathSegment& last = m_segments.back().shape;
    if (outPosition != nullptr) {
        *outPosition = last.end;
    }
    // Nothing lies ahead of the end, so a curve's heading is taken from the point at 0.999 to the
    // end point.
    if (outDirection != nullptr) {
        *outDirection = last.kind == MotionPathSegment::kBezier
                            ? Normalised(CurveAt(last, 1.0f) - CurveAt(last, 0.999f))
                            : Normalised(last.end - last.start);
    }
    return gfx::kFail;
}

MotionPathSegment* CMotionPath::GetSegment(MotionPathSegment* out, uint32_t index) {
    if (out == nullptr) {
        return nullptr;
    }
    if (index < m_segments.size()) {
        *out = m_segments[index].shape;
    } else {
        *out = MotionPathSegment();
        // A default segment is a line, so the kind has to be set for the caller to tell a missing
        // index from a real segment.
        out->kind = MotionPathSegment::kNone;
    }
    return out;
}

float CMotionPath::GetSegmentLength(uint32_t index) {
    return index < m_segments.size() ? m_segments[index].length : 0.0f;
}

gfx::Result CMotionPath::RenderDebug(gfx::Device* device) {
    if (device == nullptr) {
        return gfx::kPointer;
    }
    gfx::Result r = device->SetTexture(0, nullptr);
    // Two vertices make one line. The texture call's result is returned only when there is nothing
    // to draw.
    uint32_t lines = static_cast<uint32_t>(m_debugLines.size() / 2);
    if (lines == 0) {
        return r;
    }
    return device->DrawPrimitiveUP(gfx::PrimitiveType::LineList, lines, m_debugLines.data(), sizeof(LITCOLOREDVERTEX));
}

// The looping flag and the debug colour survive, so segments added afterwards use them again.
void CMotionPath::Clear() {
    m_segments.clear();
    m_totalLength = 0.0f;
    m_debugLines.clear();
}

int CMotionPath::SetDebugColor(uint32_t argb) {
    // Remembered as well as applied, since the next rebuild creates its vertices from this colour.
    m_debugColor = argb;
    for (LITCOLOREDVERTEX& v : m_debugLines) {
        v.color = argb;
    }
    return static_cast<int>(m_debugLines.size());
}
